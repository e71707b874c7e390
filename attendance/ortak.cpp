/*
 * Appends wired buttons to a layout row and assembles join text for a larger select. That select
 * must name the student table O and bind :donem.
 */
#include "attendance/ortak.h"

#include "data/queries.h"

#include <QBoxLayout>
#include <QPushButton>

namespace devamsizlik {

QPushButton *komut(QWidget *ekran, QBoxLayout *satir, const QString &metin,
                   const std::function<void()> &yap) {
  auto *b = new QPushButton(metin, ekran);
  b->setAccessibleName(metin);
  b->setAutoDefault(false);
  // With ekran as the context object the connection ends when the screen is destroyed, so yap may
  // capture the screen's this.
  QObject::connect(b, &QPushButton::clicked, ekran, yap);
  satir->addWidget(b);
  return b;
}

QString egitimVeVeliJoinleri() {
  using kres::queries::parentRow;
  const QString o = QStringLiteral("O.ID");
  // The leading space lets the text follow a from clause directly. E comes first because S and OS
  // join on its columns; left joins keep a student who lacks any of these rows.
  return QStringLiteral(" left join EGITIMLER E on ") +
         kres::queries::latestEducation(QStringLiteral("E"), o, QStringLiteral(":donem")) +
         QStringLiteral(" left join SINIFLAR S on S.ID = E.SINIFI"
                        " left join OGRENIMSEKLI OS on OS.ID = E.OGRENIMSEKLI"
                        " left join ANNEBILGISI A on ") +
         parentRow(QStringLiteral("ANNEBILGISI"), QStringLiteral("A"), o, false) +
         QStringLiteral(" left join BABABILGISI B on ") +
         parentRow(QStringLiteral("BABABILGISI"), QStringLiteral("B"), o, false);
}

} // namespace devamsizlik
