#pragma once

#include <QLocale>
#include <QString>

class QApplication;

namespace ui {

// Before the application object is made: dates that Qt writes in the
// desktop's own format (the file dialog's "Değiştirilme Tarihi") come out
// Turkish too, unless LC_ALL names a locale for everything.
void prepareTurkishEnvironment();

// Switches the program to Turkish: the default locale (dates, numbers) and
// Qt's own texts (standard buttons, dialogs, edit box menus) from
// qtbase_tr.qm, with our own Turkish for the few texts it leaves in English.
void installTurkish(QApplication &app);
// Our own Turkish for one of those texts; empty when we give none.
QString missingQtText(const char *context, const char *sourceText);

QLocale turkishLocale();

// Case mapping under Turkish rules: i <-> İ, ı <-> I.
QString turkishUpper(const QString &text);
QString turkishLower(const QString &text);

} // namespace ui
