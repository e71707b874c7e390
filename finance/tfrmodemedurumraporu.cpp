/*
 * Prepares and previews a payment statement for one student, optionally narrowed to one term. The
 * student's ID drives the queries, while the name shown in the dialog is passed to the template as
 * a variable. Listele makes sure a student is chosen, then hazirla loads the template and attaches
 * the data sources, all reading through the dialog's own transaction.
 */
#include "finance/tfrmodemedurumraporu.h"

#include "data/dmodulkres.h"
#include "data/queries.h"
#include "finance/finansmetinleri.h"
#include "finance/finansortak.h"
#include "finance/raporortak.h"
#include "finance/senetraporlari.h"
#include "reporting/engine/report.h"
#include "ui/editors.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmOdemeDurumRaporu::TfrmOdemeDurumRaporu(fb::Connection &db, QWidget *parent)
    : QDialog(parent), m_tr(db) {
  setWindowTitle(QStringLiteral("Öğrenci Ödeme Durum Raporu"));
  setAccessibleName(windowTitle());
  auto *v = new QVBoxLayout(this);
  auto *f = new QFormLayout;
  auto *adSatiri = new QHBoxLayout;
  m_ad = new QLineEdit(this);
  m_ad->setAccessibleName(QStringLiteral("Öğrenci Adı"));
  m_ad->setReadOnly(true);
  m_ad->setMinimumWidth(260);
  adSatiri->addWidget(m_ad, 1);
  auto *sec = finans::raporDugmesi(this, adSatiri, QStringLiteral("..."), [this] { OgrenciSec(); });
  sec->setAccessibleName(QStringLiteral("Öğrenci Seç"));
  sec->setFixedWidth(32);
  f->addRow(QStringLiteral("Öğrenci Adı"), adSatiri);
  // Offers only the terms of the session's branch. Leaving it without a choice is valid and means
  // no restriction by term.
  m_donem = finans::secimKutusu(
      this, m_tr,
      QStringLiteral("select ID, DONEMADI from DONEM where SUBENO = :sube order by DONEMADI"),
      {{QStringLiteral("sube"), kres::session().branch}}, QStringLiteral("DONEMADI"),
      QStringLiteral("Dönem"));
  f->addRow(QStringLiteral("Dönem"), m_donem);
  v->addLayout(f);
  auto *h = new QHBoxLayout;
  h->addStretch();
  finans::raporDugmesi(this, h, QStringLiteral("Listele"), [this] { Listele(); });
  finans::raporDugmesi(this, h, QStringLiteral("Kapat"), [this] { reject(); });
  v->addLayout(h);
}

void TfrmOdemeDurumRaporu::setOgrenci(int id, const QString &adSoyad) {
  // ID and name have to change together, otherwise the report would carry one student's name above
  // another's figures.
  m_ogrenciId = id;
  m_ad->setText(adSoyad);
}

void TfrmOdemeDurumRaporu::OgrenciSec() {
  const std::optional<QVariantMap> secilen = finans::ogrenciSec(this);
  if (!secilen)
    return;
  const QVariantMap &o = *secilen;
  setOgrenci(o.value(QStringLiteral("ID")).toInt(),
             finans::adSoyad(o.value(QStringLiteral("ADI")), o.value(QStringLiteral("SOYADI"))));
}

bool TfrmOdemeDurumRaporu::hazirla(report::Report &rapor) {
  // The template comes first, so nothing is attached to a report that cannot be shown.
  if (!finans::sablonYukle(rapor, QStringLiteral("bakiyeraporu.fr3"), this))
    return false;
  std::optional<int> donem;
  // An ID of 0 stands for no selection; donem then stays empty and the queries are built without a
  // term.
  if (const int d = finans::secilenId(m_donem))
    donem = d;
  const kres::queries::Sql kasa = finans::ogrenciKasaSorgusu(m_ogrenciId, donem);
  rapor.addDataSource(finans::sorguKaynagi(QStringLiteral("rpKasa"), m_tr, kasa.text, kasa.params));
  const kres::queries::Sql senet = kres::queries::studentNotes(m_ogrenciId, donem);
  rapor.addDataSource(
      finans::sorguKaynagi(QStringLiteral("rpSenet"), m_tr, senet.text, senet.params));
  // The collections of the notes paid in more than one go, linked to their
  // note by REFERANSID.
  QVariantMap p{{QStringLiteral("ogrenciid"), m_ogrenciId},
                {QStringLiteral("sozlesme"), finans::sozlesmeSenetTahsilati()},
                {QStringLiteral("etkinlik"), finans::etkinlikSenetTahsilati()}};
  QString donemKosulu;
  if (donem) {
    // The term is tested on the note and not on the cash row, so a collection follows the term of
    // its note. The parameter is added only along with its condition.
    donemKosulu = QStringLiteral(" AND N.DONEMID = :donem");
    p.insert(QStringLiteral("donem"), *donem);
  }
  // A note collected as 100 and then 150 yields two rows here, while one collected in a single
  // payment yields none. The inner count uses the same two kinds as the join, so other cash rows
  // with an equal REFERANSID do not add to it.
  rapor.addDataSource(finans::sorguKaynagi(
      QStringLiteral("rpSenetdetay"), m_tr,
      QStringLiteral(
          "SELECT K.REFERANSID, K.ISLEMTARIHI, K.ISLEMTUTARI FROM SENETLER N"
          " JOIN KASA K ON K.REFERANSID = N.ID AND K.REFERANSTURU IN (:sozlesme, :etkinlik)"
          " WHERE N.OGRENCIID = :ogrenciid%1"
          " AND (SELECT COUNT(*) FROM KASA K2 WHERE K2.REFERANSID = N.ID"
          "      AND K2.REFERANSTURU IN (:sozlesme, :etkinlik)) > 1"
          " ORDER BY N.ID, K.ISLEMTARIHI, K.ID")
          .arg(donemKosulu),
      p));
  rapor.addDataSource(finans::kurumKaynagi(m_tr));
  finans::oturumDegiskenleri(rapor, m_tr);
  rapor.setVariable(QStringLiteral("isim"), m_ad->text());
  // The names already registered are kept and "isim" is appended to them; assigning a fresh list
  // would drop the others.
  rapor.setVariableNames(rapor.variableNames() << QStringLiteral("isim"));
  return true;
}

void TfrmOdemeDurumRaporu::Listele() {
  // The ID is tested a second time below because the selection may be cancelled, in which case no
  // report is made.
  if (!m_ogrenciId)
    OgrenciSec();
  if (!m_ogrenciId)
    return;
  finans::komut(this, [this] {
    report::Report rapor;
    if (hazirla(rapor))
      finans::raporCalistir(rapor, finans::RaporModu::Onizleme, this);
  });
}
