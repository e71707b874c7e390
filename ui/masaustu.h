#pragma once

#include <QStringList>

class QWidget;

// What the desktop opens for the program: a file with the program the
// computer associates with it, a "mailto:" address with the e-mail program.
namespace ui::masaustu {

// False when the desktop could not open it.
bool dosyaAc(const QString &yol);
bool adresAc(const QString &adres); // "mailto:...", "https://..."

// ---- test hooks: after script() nothing is opened; every request is
// recorded ("dosya:<path>" or the address as given).
void script();
QStringList acilanlar();
void endScript();

} // namespace ui::masaustu
