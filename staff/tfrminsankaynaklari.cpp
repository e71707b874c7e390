/*
 * Lists job applicants, opens them in an editor and turns one into an employee. The grid and the
 * editor share the dataset m_liste in the transaction m_tr; listele rebuilds its query from
 * optional dates, and YeniKayit and Incele meet in formuAc, which cancels an edit left unposted.
 * Sil works in two stages: the database rows are deleted and committed first, and the files on
 * disk follow. PersonelKartinaEkle leaves the applicant in the list.
 */
#include "staff/tfrminsankaynaklari.h"

#include "data/dmodulkres.h"
#include "data/dosyadeposu.h"
#include "data/fb/dataset.h"
#include "data/fb/query.h"
#include "finance/finansortak.h"
#include "finance/raporortak.h"
#include "staff/listeraporu.h"
#include "staff/personelkurallari.h"
#include "staff/tfrminsankaynaklariekle.h"
#include "ui/editors.h"
#include "ui/grid.h"
#include "ui/gridexport.h"
#include "ui/guard.h"
#include "ui/msg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <tuple>

namespace {

QString s(const char *utf8) {
  return QString::fromUtf8(utf8);
}

} // namespace

TfrmInsanKaynaklari::TfrmInsanKaynaklari(fb::Connection &db, QWidget *parent)
    : QDialog(parent), m_tr(db) {
  setWindowTitle(s("İnsan Kaynakları"));
  setAccessibleName(windowTitle());
  m_liste = new fb::Dataset(m_tr, this);
  m_liste->setTableName(QStringLiteral("INSANKAYNAKLARI"));
  m_liste->setGeneratorName(QStringLiteral("GEN_INSANKAYNAKLARI_ID"));
  // An application is dated today by default. The date range filters on this column, so a need for
  // it goes beyond display: a row without it drops out of every dated query.
  m_liste->onNewRow = [](fb::AbstractDataset &d) {
    d.setValue(QStringLiteral("KAYITTARIHI"), QDate::currentDate());
  };

  auto *v = new QVBoxLayout(this);
  auto *ust = new QHBoxLayout;
  std::tie(m_t1, m_t2) = finans::islemTarihAraligi(this, ust);
  finans::raporDugmesi(this, ust, s("Sorgula"), [this] { Sorgula(); });
  ust->addStretch(1);
  v->addLayout(ust);

  m_grid = new ui::Grid(this);
  m_grid->setCaption(s("İnsan Kaynakları"));
  m_grid->setReadOnly(true);
  m_grid->setFooterVisible(true);
  using C = ui::ColumnFormat;
  // Shortens the plain text columns below; without a width it passes 0.
  const auto t = [](const char *baslik, const char *alan, int genislik = 0) {
    return ui::GridColumn{s(baslik), QString::fromLatin1(alan), C::Text, {.width = genislik}};
  };
  m_grid->setColumns({
      {s("Adı"),
       QStringLiteral("ADI"),
       C::Text,
       {.summary = ui::Summary::Count, .summaryCaption = s("Kayıt Sayısı: ")}},
      t("Soyadı", "SOYADI"),
      {s("Doğum Tarihi"), QStringLiteral("DOGUMTARIHI"), C::Date},
      t("Doğum Yeri", "DOGUMYERI"),
      t("Medeni Hali", "MEDENIHALI"),
      t("Ev Telefonu", "EVTEL"),
      t("Cep Telefonu", "CEPTEL"),
      t("Adresi", "ADRESI", 200),
      t("E-mail Adresi", "EMAILADRESI"),
      t("Referansları", "REFERANSLARINIZ", 160),
      t("İş Tecrübeleri", "ISTECRUBELERINIZ", 200),
      t("Kısa Özgeçmişi", "KISAOZGECMIS", 200),
      t("Yabancı Dil", "YABANCIDIL"),
      t("İlgilendiği Bölüm", "ILGILENDIGIBOLUM"),
      {s("İstediği Maaş"), QStringLiteral("ISTEDIGIMAAS"), C::Money},
      t("Açıklama", "ACIKLAMA", 200),
      {s("Kayıt Tarihi"), QStringLiteral("KAYITTARIHI"), C::Date},
  });
  m_grid->setDataset(m_liste);
  connect(m_grid, &ui::Grid::rowDoubleClicked, this, [this](int) { Incele(); });
  v->addWidget(m_grid, 1);

  auto *h = new QHBoxLayout;
  finans::raporDugmesi(this, h, s("<< Personel Kartına Ekle"), [this] { PersonelKartinaEkle(); });
  h->addStretch(1);
  finans::raporDugmesi(this, h, s("Yeni Kayıt"), [this] { YeniKayit(); });
  finans::raporDugmesi(this, h, s("İncele"), [this] { Incele(); });
  finans::raporDugmesi(this, h, s("Sil"), [this] { Sil(); });
  finans::raporDugmesi(this, h, s("Yazdır"), [this] { Yazdir(); });
  finans::raporDugmesi(this, h, s("Excel'e Aktar"), [this] { ExceleAktar(); });
  finans::raporDugmesi(this, h, s("Kapat"), [this] { reject(); });
  v->addLayout(h);
  resize(1200, 620);
  // Opens with all applicants, whatever the date boxes say; the range counts only from Sorgula on.
  listele({}, {});
}

// The grid and the dataset are deleted by hand so that both are gone before m_tr, which as a
// member is destroyed ahead of the child objects.
TfrmInsanKaynaklari::~TfrmInsanKaynaklari() {
  delete m_grid;
  delete m_liste;
}

// An invalid date leaves that end open. With only t1 given the text becomes "where 1 = 1 and
// KAYITTARIHI >= :t1"; the constant condition lets both parts begin with "and". Once an end is
// given, applicants with an empty KAYITTARIHI are left out, as a comparison with null does not
// hold.
void TfrmInsanKaynaklari::listele(const QDate &t1, const QDate &t2) {
  ui::guard(this, [&] {
    QString sql = QStringLiteral("select * from INSANKAYNAKLARI where 1 = 1");
    QVariantMap p;
    if (t1.isValid()) {
      sql += QStringLiteral(" and KAYITTARIHI >= :t1");
      p.insert(QStringLiteral("t1"), t1);
    }
    if (t2.isValid()) {
      sql += QStringLiteral(" and KAYITTARIHI <= :t2");
      p.insert(QStringLiteral("t2"), t2);
    }
    m_liste->close();
    kres::queries::apply(*m_liste, {sql + QStringLiteral(" order by KAYITTARIHI, ID"), p});
    m_liste->open();
  });
}

void TfrmInsanKaynaklari::Sorgula() {
  if (finans::aralikGecerli(this, s("İşlem Tarih Aralığı"), m_t1, m_t2))
    listele(m_t1->date(), m_t2->date());
}

bool TfrmInsanKaynaklari::satirVar() const {
  return m_liste->isOpen() && m_liste->currentRow() >= 0 && m_grid->isCurrentRowListed();
}

// The form edits m_liste directly. A row still modified after it closed was not stored, so the
// edit or the appended row is dropped.
void TfrmInsanKaynaklari::formuAc() {
  TfrmInsanKaynaklariEkle form(*m_liste, this);
  finans::calistir(form);
  if (m_liste->isModified())
    m_liste->cancel();
}

// A list left closed by a failed query is opened again without dates. The form is not shown when
// the append fails.
void TfrmInsanKaynaklari::YeniKayit() {
  if (!m_liste->isOpen())
    listele({}, {});
  if (!ui::guard(this, [this] { m_liste->append(); }))
    return;
  formuAc();
}

void TfrmInsanKaynaklari::Incele() {
  if (satirVar())
    formuAc();
}

// Deletes the applicant together with its DOSYALAR rows in one commit, then the stored files that
// nothing refers to any more.
void TfrmInsanKaynaklari::Sil() {
  if (!satirVar())
    return;
  if (!ui::msg::sor(s("Onay"), s("Silmek İstiyor musunuz?"), ui::msg::Icon::Warning, this))
    return;
  // Taken before the removal, after which the dataset's current row is another one or none.
  const qint64 id = m_liste->currentId();
  QStringList dosyalar;
  const bool tamam = ui::guard(this, [&] {
    // The applicant's own files go with it.
    fb::Query q(m_tr, QStringLiteral("select DOSYAADI from DOSYALAR where REFERANS = :ref and"
                                     " REFERANS_ID = :id"));
    q.bindAll({{QStringLiteral("ref"), personel::basvuruDosyasi()}, {QStringLiteral("id"), id}});
    q.exec();
    // The names must be collected before the rows are deleted, since they are needed for the files
    // afterwards.
    while (q.next())
      dosyalar << q.value(0).toString();
    q.close();
    // REFERANS is part of the condition because an employee may have the same ID; by REFERANS_ID
    // alone that employee's file rows would be deleted too.
    fb::Query::execute(
        m_tr,
        QStringLiteral("delete from DOSYALAR where REFERANS = :ref and"
                       " REFERANS_ID = :id"),
        {{QStringLiteral("ref"), personel::basvuruDosyasi()}, {QStringLiteral("id"), id}});
    m_liste->remove();
    m_tr.commitRetaining();
  });
  // The file rows may already be deleted when removing the applicant fails. Without the rollback
  // that deletion would stay pending in m_tr and go in with the next commit.
  if (!tamam) {
    ui::guard(this, [this] { m_tr.rollbackRetaining(); });
    return;
  }
  // Files are deleted only after the commit, because a rollback cannot bring them back: done
  // earlier, a failed commit would leave rows naming files that are gone. An error here no longer
  // affects the deleted applicant.
  ui::guard(this, [&] {
    const kres::DosyaDeposu depo = kres::DosyaDeposu::ekDosyalar();
    // A file may be named by several DOSYALAR rows. It is deleted when the count is 0; if another
    // record still names it, the file stays.
    for (const QString &ad : dosyalar)
      if (fb::Query::scalar(m_tr,
                            QStringLiteral("select count(*) from DOSYALAR where DOSYAADI = :ad"),
                            {{QStringLiteral("ad"), ad}})
              .toInt() == 0)
        depo.sil(ad);
  });
}

void TfrmInsanKaynaklari::Yazdir() {
  personel::listeyiYazdir(*m_grid, s("İNSAN KAYNAKLARI LİSTESİ"), this);
}

void TfrmInsanKaynaklari::ExceleAktar() {
  ui::exportGrid(*m_grid, QStringLiteral("xls"), this);
}

void TfrmInsanKaynaklari::PersonelKartinaEkle() {
  if (!satirVar())
    return;
  const qint64 id = m_liste->currentId();
  // An ID of 0 gives no applicant to copy from, so nothing is done.
  if (id == 0)
    return;
  const bool tamam = ui::guard(this, [&] {
    // The new employee is put in the session's branch. personelKartinaEkle does not commit, so the
    // commit follows here, and the message appears only when both succeeded.
    personel::personelKartinaEkle(m_tr, id, kres::session().branch);
    m_tr.commitRetaining();
  });
  if (tamam)
    ui::msg::bilgi(s("Bilgileri Personel Kartına Aktarıldı"), this);
}
