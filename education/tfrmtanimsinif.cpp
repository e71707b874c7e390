/*
 * Maintains the classes in SINIFLAR, starting with those usable in one term and switching to all
 * classes on request. The term comes from the caller's arguments or the session, and it serves
 * both the query and the defaults of new rows. Two further datasets on the same transaction supply
 * teacher and term names for the lookup columns. Overrides block the deletion of classes in use
 * and reset the data module's shared class list.
 */
#include "education/tfrmtanimsinif.h"

#include "data/dmodulkres.h"
#include "data/helpers.h"
#include "ui/guard.h"
#include "ui/msg.h"

namespace {

// The parentheses are needed because "and" binds tighter than "or": without them, classes with
// DURUMU 1 would be listed for every term. With term 5, a class with a null DURUMU and DONEMID 5
// is listed, while DURUMU 2 or DONEMID 4 keeps a class out.
const QString kDonemSiniflari =
    QStringLiteral("select * from SINIFLAR where (DURUMU = 1 or DURUMU is null)"
                   " and (DONEMID is null or DONEMID = :donem) order by ID");
const QString kTumSiniflar = QStringLiteral("select * from SINIFLAR order by ID");

const kres::ScreenRegistration kayit(QStringLiteral("TfrmTanimSinif"),
                                     {[](QWidget *parent, const QVariantMap &args) -> QWidget * {
                                        const int donem =
                                            args.contains(QStringLiteral("donem"))
                                                ? args.value(QStringLiteral("donem")).toInt()
                                                : kres::session().term;
                                        return new TfrmTanimSinif(TdModulKres::instance()->db,
                                                                  donem, parent);
                                      },
                                      {}});

} // namespace

TfrmTanimSinif::TfrmTanimSinif(fb::Connection &db, int donem, QWidget *parent)
    : TanimEkrani(db, QStringLiteral("Sınıf Tanımları"), parent), m_donem(donem) {
  m_tbl->setSelectSql(kDonemSiniflari);
  m_tbl->setParam(QStringLiteral("donem"), donem);
  m_tbl->setTableName(QStringLiteral("SINIFLAR"));
  m_tbl->setGeneratorName(QStringLiteral("GEN_SINIFLAR_ID"));
  m_tbl->onNewRow = [this](fb::AbstractDataset &d) { tblSiniflarNewRecord(d, m_donem); };

  // Only working teachers can be chosen; a class whose teacher has left keeps
  // the stored id and shows an empty cell.
  m_tblOgretmen = new fb::Dataset(m_tr, this);
  m_tblOgretmen->setSelectSql(QStringLiteral(
      "select ID, ADISOYADI from PERSONEL where DURUMU = 0 and OGRETMENMI = 1 order by ADISOYADI"));
  m_tblDonem = new fb::Dataset(m_tr, this);
  m_tblDonem->setSelectSql(QStringLiteral("select ID, DONEMADI from DONEM order by ID"));

  using ui::ColumnFormat;
  ui::GridColumnOptions ogretmen;
  ogretmen.lookup = m_tblOgretmen;
  ogretmen.lookupDisplay = QStringLiteral("ADISOYADI");
  ogretmen.dropDownRows = 15;
  ui::GridColumnOptions aktif;
  // The tick box writes 1 or 2 into DURUMU. As kDonemSiniflari accepts 1 or null, an unticked
  // class drops out of the term's list at its next load and is then reached through kTumSiniflar.
  aktif.checked = 1;
  aktif.unchecked = 2;
  ui::GridColumnOptions donemSecimi;
  donemSecimi.lookup = m_tblDonem;
  donemSecimi.lookupDisplay = QStringLiteral("DONEMADI");
  kur({{QStringLiteral("Sınıf Adı"), QStringLiteral("SINIFADI")},
       {QStringLiteral("Öğretmen"), QStringLiteral("OGRETMEN"), ColumnFormat::Text, ogretmen},
       {QStringLiteral("Kapasitesi"), QStringLiteral("KAPASITE"), ColumnFormat::Number},
       {QStringLiteral("Notlar"), QStringLiteral("ACIKLAMA")},
       {QStringLiteral("Sınıf Durumu"), QStringLiteral("DURUMU")},
       {QStringLiteral("Aktif"), QStringLiteral("DURUMU"), ColumnFormat::Flag, aktif},
       {QStringLiteral("Dönem"), QStringLiteral("DONEMID"), ColumnFormat::Text, donemSecimi}});
  dugmeEkle(QStringLiteral("Tüm Kayıtlar"), [this] { tumKayitlar(); });

  // The lookup datasets are opened first so that names are there when the class rows arrive. An
  // exception from either one skips the class list as well.
  ui::guard(this, [this] {
    m_tblOgretmen->open();
    m_tblDonem->open();
    m_tbl->open();
  });
}

// The pending edit is posted before the query is replaced. If that throws, the SQL and m_tumu stay
// as they were, since the flag is set only after the full list has opened.
bool TfrmTanimSinif::tumKayitlar() {
  return ui::guard(this, [this] {
    postEt();
    m_tbl->setSelectSql(kTumSiniflar);
    m_tbl->open();
    m_tumu = true;
  });
}

// A row without an ID needs no special case: comparing SINIFI with null matches nothing in SQL, so
// the count is 0 and the row may go.
bool TfrmTanimSinif::silinebilir() {
  // Education rows of any term, also of long closed ones, keep the class.
  const int kullanan =
      satirSayisi(m_tr, QStringLiteral("select count(*) from EGITIMLER where SINIFI = :id"),
                  {{QStringLiteral("id"), m_tbl->value(QStringLiteral("ID"))}});
  if (kullanan > 0) {
    ui::msg::goster(QStringLiteral("Onay"),
                    QStringLiteral("Sınıfa Atanmış Öğrenciler Mevcut!\rÖncelikle Öğrenci "
                                   "Bilgilerini Silmelisiniz."),
                    ui::msg::Icon::Warning, this);
    return false;
  }
  return true;
}

void TfrmTanimSinif::yenileOrtakListeler() {
  // The shared class list always goes back to the classes of the active term.
  TdModulKres *dm = TdModulKres::instance();
  if (!dm || !dm->db.isOpen())
    return;
  fb::Dataset *ortak = dm->tblSiniflar;
  // If the list was opened for term 4 and the session is now in term 5, a refresh would only
  // reload term 4, so openSiniflar is called instead. It also opens the list when it was closed.
  if (ortak->isOpen() && ortak->param(QStringLiteral("donem")).toInt() == kres::session().term)
    ortak->refresh(); // keeps its current row
  else
    dm->openSiniflar(kres::session().term);
}
