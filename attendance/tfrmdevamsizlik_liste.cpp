/*
 * Lists absences with student, class and parent details in a grid, and reads the database without
 * writing to it. The constructor builds the date fields and the grid, restores the stored column
 * choices and runs the first listing. After that, Listele builds the select anew from the two
 * dates, binds its parameters and reopens the dataset the grid shows. The destructor writes the
 * column choices back to the settings.
 */
#include "attendance/tfrmdevamsizlik_liste.h"

#include "attendance/devamsizlik.h"
#include "attendance/ortak.h"
#include "data/fb/dataset.h"
#include "ui/enternavigation.h"
#include "ui/fieldform.h"
#include "ui/grid.h"
#include "ui/gridexport.h"
#include "ui/guard.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QSettings>
#include <QVBoxLayout>

using namespace devamsizlik;

TfrmDevamsizlik_Liste::TfrmDevamsizlik_Liste(fb::Connection &db, QWidget *parent)
    : QDialog(parent), m_tr(db) {
  setWindowTitle(QStringLiteral("Öğrenci Devamsızlık Listesi"));
  setAccessibleName(windowTitle());
  m_aralik = new fb::MemoryDataset({QStringLiteral("ILK"), QStringLiteral("SON")}, this);
  // Both dates start null, so the listing run by the constructor has no date limits and covers the
  // whole active term.
  m_aralik->appendRow({QVariant(), QVariant()});
  m_aralik->setCurrentRow(0);
  // The dataset gets no select here; Listele sets the text before each open, as it depends on
  // which dates are filled in.
  m_tbl = new fb::Dataset(m_tr, this);

  auto *v = new QVBoxLayout(this);
  auto *ust = new QHBoxLayout;
  auto *kutu = new QGroupBox(QStringLiteral("Sorgulanacak Tarih Aralığı"), this);
  kutu->setAccessibleName(kutu->title());
  auto *kl = new QHBoxLayout(kutu);
  auto *form = new ui::FieldForm(kutu);
  form->setColumns(2);
  form->setFields({{QStringLiteral("Başlangıç"), QStringLiteral("ILK"), ui::FieldKind::Date},
                   {QStringLiteral("Bitiş"), QStringLiteral("SON"), ui::FieldKind::Date}});
  form->setDataset(m_aralik);
  ui::installEnterNavigation(form);
  kl->addWidget(form);
  ust->addWidget(kutu);
  komut(this, ust, QStringLiteral("Listele"), [this] { Listele(); });
  ust->addStretch();
  v->addLayout(ust);

  m_grid = new ui::Grid(this);
  m_grid->setCaption(windowTitle());
  const ui::GridColumnOptions sayi{.decimals = 0};
  m_grid->setColumns({
      {QStringLiteral("Okul No"),
       QStringLiteral("OKULNO"),
       ui::ColumnFormat::Text,
       {.summary = ui::Summary::Count, .summaryCaption = QStringLiteral("Listelenen Kişi: ")}},
      {QStringLiteral("Sınıfı"), QStringLiteral("SINIFADI")},
      {QStringLiteral("Öğrenim Şekli"), QStringLiteral("OGRENIMSEKLIADI")},
      {QStringLiteral("Adı"), QStringLiteral("ADI")},
      {QStringLiteral("Soyadı"), QStringLiteral("SOYADI")},
      {QStringLiteral("Tarih"), QStringLiteral("TARIH"), ui::ColumnFormat::Date},
      {QStringLiteral("Devamsızlık Türü"), QStringLiteral("DEVAMSIZLIKTURU")},
      {QStringLiteral("Ev Telefonu"), QStringLiteral("OGRENCIEVTEL")},
      {QStringLiteral("Cep Telefonu"), QStringLiteral("OGRENCICEPTEL")},
      {QStringLiteral("Anne Adı"), QStringLiteral("ANNEADI")},
      {QStringLiteral("Anne Cep Tel"), QStringLiteral("ANNECEP")},
      {QStringLiteral("Baba Adı"), QStringLiteral("BABAADI")},
      {QStringLiteral("Baba Cep"), QStringLiteral("BABACEP")},
      {QStringLiteral("İzinli"), QStringLiteral("IZINLI"), ui::ColumnFormat::Number, sayi},
      {QStringLiteral("Raporlu"), QStringLiteral("RAPORLU"), ui::ColumnFormat::Number, sayi},
      {QStringLiteral("Mazeretsiz"), QStringLiteral("MAZERETSIZ"), ui::ColumnFormat::Number, sayi},
      {QStringLiteral("Toplam Devamsızlık"), QStringLiteral("TOPLAM"), ui::ColumnFormat::Number,
       sayi},
      {QStringLiteral("Saat"), QStringLiteral("SAAT"), ui::ColumnFormat::Number},
  });
  m_grid->setDataset(m_tbl);
  m_grid->setFilterRowVisible(true);
  m_grid->setFooterVisible(true);
  v->addWidget(m_grid, 1);

  auto *h = new QHBoxLayout;
  komut(this, h, QStringLiteral("Excel'e Aktar"), [this] { ExceleAktar(); });
  h->addStretch();
  komut(this, h, QStringLiteral("Kapat"), [this] { reject(); });
  v->addLayout(h);
  resize(1240, 640);

  // Has to follow setColumns, since visibility is applied to columns by name. Listele comes last,
  // when the dataset, the range row and the grid are all in place.
  ayarlariYukle();
  Listele();
}

TfrmDevamsizlik_Liste::~TfrmDevamsizlik_Liste() {
  // m_grid still exists at this point: child widgets are deleted by the base class destructor,
  // which runs after this body.
  ayarlariSakla();
}

// This is a group inside the application's default QSettings, so a stored key looks like
// "kres_ayardevamsizlik/OKULNO".
QString TfrmDevamsizlik_Liste::ayarDeposu() {
  return QStringLiteral("kres_ayardevamsizlik");
}

// Loading and saving both walk this list, and each entry is a settings key and a grid field name
// at once. Renaming a field here without doing so in setColumns breaks the link, and the user's
// stored choice under the old name is no longer read.
QStringList TfrmDevamsizlik_Liste::saklananSutunlar() {
  return {
      QStringLiteral("OKULNO"),       QStringLiteral("ADI"),           QStringLiteral("SOYADI"),
      QStringLiteral("OGRENCIEVTEL"), QStringLiteral("OGRENCICEPTEL"), QStringLiteral("ANNEADI"),
      QStringLiteral("ANNECEP"),      QStringLiteral("BABAADI"),       QStringLiteral("BABACEP")};
}

void TfrmDevamsizlik_Liste::ayarlariYukle() {
  QSettings s;
  s.beginGroup(ayarDeposu());
  // A column without a stored value keeps the grid's own default. Without the contains() test a
  // missing key would convert to false and hide the column on first use.
  for (const QString &sutun : saklananSutunlar())
    if (s.contains(sutun))
      m_grid->setColumnVisible(sutun, s.value(sutun).toBool());
  s.endGroup();
}

void TfrmDevamsizlik_Liste::ayarlariSakla() const {
  QSettings s;
  s.beginGroup(ayarDeposu());
  // Writes the visibility of every listed column, changed or not, so after the first close the
  // settings hold an explicit value for each.
  for (const QString &sutun : saklananSutunlar())
    s.setValue(sutun, m_grid->isColumnVisible(sutun));
  s.endGroup();
}

// The counts in C have no term or date limit, unlike the listed rows. A student with 2 days in the
// range and 7 absences overall shows TOPLAM 7 on both rows. TOPLAM counts rows whatever their
// kind, so 2 izinli, 1 raporlu and 1 row of another kind give 2, 1, 0 and 4. The null test on
// E.DURUMU keeps students without an education row or status, because null <> :iptal is not true
// in SQL. D.ID ends the sort so that equal dates and names keep a fixed order.
QString TfrmDevamsizlik_Liste::sorgu(bool ilk, bool son) {
  // The %1 stands for a table alias, since the same limits are needed twice. With just ilk set,
  // the student subquery gets " and K.TARIH >= :ilk" and the outer where gets " and D.TARIH >=
  // :ilk". Both places must carry the same range, or C could lack a listed student and the inner
  // join would drop his rows. Both ends are inclusive.
  QString aralik;
  if (ilk)
    aralik += QStringLiteral(" and %1.TARIH >= :ilk");
  if (son)
    aralik += QStringLiteral(" and %1.TARIH <= :son");
  // Each listed student's counts over all of his absences are summed once
  // per student (the students of the chosen days first, then their rows
  // by index), not once per listed row; every listed row's student is among
  // them, so the join is an inner one. The parents are the first mother and
  // father rows, joined on their index.
  return QStringLiteral(
             "select D.ID, D.TARIH, D.DEVAMSIZLIKTURU, D.SAAT, O.OKULNO, O.ADI, O.SOYADI,"
             " O.OGRENCIEVTEL, O.OGRENCICEPTEL, S.SINIFADI,"
             " OS.OGRENIMSEKLI as OGRENIMSEKLIADI,"
             " A.ADISOYADI as ANNEADI, A.CEPTELEFONU as ANNECEP,"
             " B.ADISOYADI as BABAADI, B.CEPTELEFONU as BABACEP,"
             " C.IZINLI, C.RAPORLU, C.MAZERETSIZ, C.TOPLAM"
             " from DEVAMSIZLIK D join OGRENCI O on O.ID = D.OGRENCIID"
             " join (select X.OGRENCIID,"
             "   sum(iif(X.DEVAMSIZLIKTURU = :izinli, 1, 0)) as IZINLI,"
             "   sum(iif(X.DEVAMSIZLIKTURU = :raporlu, 1, 0)) as RAPORLU,"
             "   sum(iif(X.DEVAMSIZLIKTURU = :mazeretsiz, 1, 0)) as MAZERETSIZ,"
             "   count(*) as TOPLAM"
             "   from (select distinct K.OGRENCIID from DEVAMSIZLIK K where K.DONEM = :donem") +
         aralik.arg(QStringLiteral("K")) +
         QStringLiteral(") T join DEVAMSIZLIK X on X.OGRENCIID = T.OGRENCIID"
                        "   group by X.OGRENCIID) C on C.OGRENCIID = D.OGRENCIID") +
         devamsizlik::egitimVeVeliJoinleri() +
         QStringLiteral(" where D.DONEM = :donem and O.SUBENO = :sube"
                        " and exists (select 1 from DONEMOGRENCI DO where DO.OGRENCIID = O.ID"
                        "   and DO.DONEM = D.DONEM)"
                        " and (E.DURUMU is null or E.DURUMU <> :iptal)") +
         aralik.arg(QStringLiteral("D")) +
         QStringLiteral(" order by D.TARIH, O.ADI, O.SOYADI, D.ID");
}

bool TfrmDevamsizlik_Liste::Listele() {
  return ui::guard(this, [this] {
    // An empty field converts to an invalid QDate, and that validity decides below whether its
    // condition enters the select. One date alone gives a range open at the other end.
    const QDate ilk = m_aralik->value(0, QStringLiteral("ILK")).toDate();
    const QDate son = m_aralik->value(0, QStringLiteral("SON")).toDate();
    // The select text can differ from the last run, so the dataset is closed before it is replaced
    // and opened again once the parameters are bound.
    m_tbl->close();
    m_tbl->setSelectSql(sorgu(ilk.isValid(), son.isValid()));
    // Term and branch are read from the session at each listing, so a change there shows up the
    // next time the list is run.
    m_tbl->setParam(QStringLiteral("donem"), oturum().donem);
    m_tbl->setParam(QStringLiteral("sube"), oturum().sube);
    m_tbl->setParam(QStringLiteral("izinli"), kIzinli);
    m_tbl->setParam(QStringLiteral("raporlu"), kRaporlu);
    m_tbl->setParam(QStringLiteral("mazeretsiz"), kMazeretsiz);
    m_tbl->setParam(QStringLiteral("iptal"), QStringLiteral("İptal"));
    // Both dates are bound whatever the range. For an empty one, sorgu has left the parameter out
    // of the select, so this relies on the dataset accepting a name its text does not use.
    m_tbl->setParam(QStringLiteral("ilk"), ilk);
    m_tbl->setParam(QStringLiteral("son"), son);
    m_tbl->open();
  });
}

bool TfrmDevamsizlik_Liste::ExceleAktar() {
  return ui::guard(this, [this] { ui::exportGrid(*m_grid, QStringLiteral("xls"), this); });
}
