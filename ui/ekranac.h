#pragma once

#include <QString>
#include <QVariantMap>
#include <functional>

class QDialog;
class QWidget;

namespace ui {

// Opens the registered screen `formClass` from `sahip` with the session's
// arguments ("sube", "donem", "secilidonem", "bugun") and `args`, which win
// over them. A dialog runs modally through `calistir` (its own exec() when
// none is given) and is deleted afterwards; any other window opens on its own,
// application-modal, and deletes itself when closed. A screen the program does
// not have yet gives the note "Bu ekran henüz hazır değil."; an error while
// the screen is made is shown with its message. True when the screen opened.
bool ekranAc(QWidget *sahip, const QString &formClass, const QVariantMap &args = {},
             const std::function<int(QDialog &)> &calistir = {});

} // namespace ui
