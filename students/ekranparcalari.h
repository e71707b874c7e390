#pragma once

// Small pieces the dialogs of this library are built from.

#include <QBoxLayout>
#include <QPushButton>
#include <QString>
#include <functional>

namespace kres::parca {

inline QString s(const char *utf8) {
  return QString::fromUtf8(utf8);
}

// A push button with its caption as its accessible name, added to the layout,
// running `komut` when clicked.
inline QPushButton *dugme(QWidget *parent, QBoxLayout *yerlesim, const QString &baslik,
                          const std::function<void()> &komut) {
  auto *b = new QPushButton(baslik, parent);
  b->setAccessibleName(baslik);
  b->setAutoDefault(false);
  QObject::connect(b, &QPushButton::clicked, parent, [komut] { komut(); });
  if (yerlesim)
    yerlesim->addWidget(b);
  return b;
}

} // namespace kres::parca
