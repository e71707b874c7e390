#pragma once

// What the attendance screens share: their command buttons and the joins of
// their student lists.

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

// Joins to the student O: the term's (:donem) latest education row E with its
// class S and kind of education OS, the first mother A and father B.
QString egitimVeVeliJoinleri();

} // namespace devamsizlik
