#pragma once

// What the attendance screens share: their command buttons.

#include <QString>
#include <functional>

class QBoxLayout;
class QPushButton;
class QWidget;

namespace devamsizlik {

// A push button with its caption as accessible name, added to the row; Enter
// in a field never presses it.
QPushButton *komut(QWidget *ekran, QBoxLayout *satir, const QString &metin,
                   const std::function<void()> &yap);

} // namespace devamsizlik
