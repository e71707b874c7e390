#include "attendance/ortak.h"

#include <QBoxLayout>
#include <QPushButton>

namespace devamsizlik {

QPushButton *komut(QWidget *ekran, QBoxLayout *satir, const QString &metin,
                   const std::function<void()> &yap) {
  auto *b = new QPushButton(metin, ekran);
  b->setAccessibleName(metin);
  b->setAutoDefault(false);
  QObject::connect(b, &QPushButton::clicked, ekran, yap);
  satir->addWidget(b);
  return b;
}

} // namespace devamsizlik
