#pragma once

#include <QLocale>
#include <QString>

class QApplication;

namespace ui {

// Switches the program to Turkish: the default locale (dates, numbers) and
// Qt's own texts (standard buttons, dialogs) from qtbase_tr.qm.
void installTurkish(QApplication &app);

QLocale turkishLocale();

// Case mapping under Turkish rules: i <-> İ, ı <-> I.
QString turkishUpper(const QString &text);
QString turkishLower(const QString &text);

} // namespace ui
