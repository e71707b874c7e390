/*
 * Lists the needs dated within a range, opens them in an editor and prints them grouped. Sorgula
 * fills m_liste from the two date boxes with the query of personel::ihtiyacListesi; grid and
 * editor then share that dataset and the transaction m_tr. YeniKayit and Incele meet in editoruAc,
 * which cancels what was not stored and reads the list again after a save. Yazdir does not use the
 * grid's rows but runs the same query in group order for the report.
 */
#include "staff/tfrmihtiyaclar.h"

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "finance/finansortak.h"
#include "finance/raporortak.h"
#include "reporting/dmodulrapor.h"
#include "reporting/engine/report.h"
#include "staff/personelkurallari.h"
#include "staff/tfrmihtiyaclarekle.h"
#include "ui/editors.h"
#include "ui/grid.h"
#include "ui/gridexport.h"
#include "ui/guard.h"
#include "ui/msg.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <tuple>

namespace {

QString s(const char *utf8) {
  return QString::fromUtf8(utf8);
}

// The built-in layout of the needs list.
const char kHazirSablon[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<YuvaReport version="1" title="İhtiyaç Listesi">
 <Page name="Page1">
  <Band type="ReportTitle" name="ReportTitle1" height="12">
   <Text name="Baslik" left="0" top="0" width="190" height="9" size="14" bold="1" valign="center">
    <Content>İHTİYAÇ LİSTESİ :</Content>
   </Text>
  </Band>
  <Band type="GroupHeader" name="GroupHeader1" height="8" condition="rpIhtiyacListesi.&quot;GRUPADI&quot;">
   <Text name="GrupAdi" left="0" top="1" width="190" height="6" size="10" bold="1" frame="B" valign="center">
    <Content>[rpIhtiyacListesi.&quot;GRUPADI&quot;]</Content>
   </Text>
  </Band>
  <Band type="MasterData" name="MasterData1" height="6" dataSet="rpIhtiyacListesi" canGrow="1">
   <Text name="Aciklama" left="6" top="0" width="184" height="6" size="9" canGrow="1" valign="center">
    <Content>- [rpIhtiyacListesi.&quot;ACIKLAMA&quot;]</Content>
   </Text>
  </Band>
 </Page>
</YuvaReport>
)";

} // namespace

// Parses the layout compiled in above. Its data set name and field names must match the source
// Yazdir adds, rpIhtiyacListesi, and the GRUPADI and ACIKLAMA columns of the query.
report::Template TfrmIhtiyaclar::hazirSablon() {
  report::Template t;
  QString hata;
  report::readTemplate(QByteArray(kHazirSablon), t, &hata);
  return t;
}

TfrmIhtiyaclar::TfrmIhtiyaclar(fb::Connection &db, QWidget *parent) : QDialog(parent), m_tr(db) {
  setWindowTitle(s("İhtiyaç Listesi"));
  setAccessibleName(windowTitle());
  setObjectName(QStringLiteral("ihtiyaclistesi"));
  m_liste = new fb::Dataset(m_tr, this);
  // The select text is set later, by Sorgula, and brings in the group's name from another table;
  // the table a need is stored in is therefore named here.
  m_liste->setTableName(QStringLiteral("IHTIYACLAR"));
  // A new need starts as not completed (DURUMU 0), dated today, with the session's branch and
  // term. The list itself is not narrowed by branch or term, only by date.
  m_liste->onNewRow = [](fb::AbstractDataset &d) {
    d.setValue(QStringLiteral("DURUMU"), 0);
    d.setValue(QStringLiteral("TARIH"), QDate::currentDate());
    d.setValue(QStringLiteral("SUBENO"), kres::session().branch);
    d.setValue(QStringLiteral("DONEMID"), kres::session().term);
  };

  auto *v = new QVBoxLayout(this);
  auto *ust = new QHBoxLayout;
  std::tie(m_t1, m_t2) = finans::islemTarihAraligi(this, ust);
  finans::raporDugmesi(this, ust, s("Sorgula"), [this] { Sorgula(); });
  ust->addStretch(1);
  v->addLayout(ust);

  m_grid = new ui::Grid(this);
  m_grid->setCaption(s("İhtiyaç Listesi"));
  m_grid->setReadOnly(true);
  m_grid->setFooterVisible(true);
  using C = ui::ColumnFormat;
  // DURUMU is shown as a text: 1 is completed, and any other value, an empty one included, reads
  // as a new need because toInt gives 0 for it.
  m_grid->setColumns({
      {s("Durumu"),
       QStringLiteral("DURUMU"),
       C::Custom,
       {.width = 110,
        .display = [](const QVariant &v,
                      int) { return v.toInt() == 1 ? s("✔ Tamamlandı") : s("● Yeni İhtiyaç"); }}},
      {s("Tarih"), QStringLiteral("TARIH"), C::Date},
      {s("Grup Adı"), QStringLiteral("GRUPADI"), C::Text, {.width = 150}},
      {s("Açıklama"),
       QStringLiteral("ACIKLAMA"),
       C::Text,
       {.width = 300, .summary = ui::Summary::Count, .summaryCaption = s("İhtiyaç Sayısı: ")}},
      {s("Miktarı"), QStringLiteral("MIKTARI"), C::Number, {.decimals = 2}},
      {s("Fiyatı"), QStringLiteral("FIYATI"), C::Money},
      {s("Tutarı"), QStringLiteral("TUTARI"), C::Money, {.summary = ui::Summary::Sum}},
  });
  m_grid->setStorageName(QStringLiteral("ihtiyaclistesi"));
  m_grid->setDataset(m_liste);
  connect(m_grid, &ui::Grid::rowDoubleClicked, this, [this](int) { Incele(); });
  v->addWidget(m_grid, 1);
  auto *h = new QHBoxLayout;
  h->addStretch(1);
  finans::raporDugmesi(this, h, s("Yeni Kayıt"), [this] { YeniKayit(); });
  finans::raporDugmesi(this, h, s("İncele"), [this] { Incele(); });
  finans::raporDugmesi(this, h, s("Sil"), [this] { Sil(); });
  finans::raporDugmesi(this, h, s("Yazdır"), [this] { Yazdir(); });
  finans::raporDugmesi(this, h, s("Excel'e Aktar"), [this] { ExceleAktar(); });
  finans::raporDugmesi(this, h, s("Kapat"), [this] { reject(); });
  v->addLayout(h);
  resize(1000, 600);
  // Runs last, since it needs the date boxes, the dataset and the grid built above.
  Sorgula();
}

// The grid shows m_liste and m_liste works in m_tr, so they are deleted in that order before the
// member m_tr goes; as plain child objects they would be deleted after it.
TfrmIhtiyaclar::~TfrmIhtiyaclar() {
  delete m_grid;
  delete m_liste;
}

// A range that does not pass the check leaves the list as it was. Otherwise the dataset is closed
// before it gets the new text and parameters, then opened again.
void TfrmIhtiyaclar::Sorgula() {
  if (!finans::aralikGecerli(this, s("İşlem Tarih Aralığı"), m_t1, m_t2))
    return;
  ui::guard(this, [this] {
    m_liste->close();
    kres::queries::apply(*m_liste, personel::ihtiyacListesi(m_t1->date(), m_t2->date()));
    m_liste->open();
  });
}

// Asks for an open list, a current row and that the grid lists this row; Incele and Sil do nothing
// without all three.
bool TfrmIhtiyaclar::satirVar() const {
  return m_liste->isOpen() && m_liste->currentRow() >= 0 && m_grid->isCurrentRowListed();
}

void TfrmIhtiyaclar::editoruAc() {
  TfrmIhtiyaclarEkle editor(*m_liste, this);
  // The result is kept because the cancel comes first: a refresh is wanted only after a save, and
  // no unsaved edit may be pending when it runs.
  const bool kaydedildi = finans::calistir(editor) == QDialog::Accepted;
  if (m_liste->isModified())
    m_liste->cancel();
  // The group's name of a saved need comes from the groups table.
  if (kaydedildi)
    ui::guard(this, [this] { m_liste->refresh(); });
}

// The list can still be closed if its query failed before, so it is queried again first. When the
// append fails no editor opens, as it would otherwise edit whatever row is current.
void TfrmIhtiyaclar::YeniKayit() {
  if (!m_liste->isOpen())
    Sorgula();
  if (!ui::guard(this, [this] { m_liste->append(); }))
    return;
  editoruAc();
}

void TfrmIhtiyaclar::Incele() {
  if (satirVar())
    editoruAc();
}

void TfrmIhtiyaclar::Sil() {
  if (!satirVar())
    return;
  if (!ui::msg::sor(s("Onay"), s("Silmek İstiyor musunuz?"), ui::msg::Icon::Warning, this))
    return;
  ui::guard(this, [this] {
    m_liste->remove();
    m_tr.commitRetaining();
  });
}

// Builds the report in a fixed order: layout, the needs, the institution's data, the session's
// variables, then the preview.
void TfrmIhtiyaclar::Yazdir() {
  finans::komut(this, [this] {
    report::Report rapor;
    const QString sablon = QStringLiteral("ihtiyaclistesi.fr3");
    // A template file in the folder wins over the built-in layout. If that file exists but cannot
    // be loaded, printing stops instead of falling back to the built-in one.
    if (QFileInfo(kres::reports::templatePath(sablon, true)).isFile()) {
      if (!finans::sablonYukle(rapor, sablon, this))
        return;
    } else {
      rapor.setTemplate(hazirSablon());
    }
    // The last argument orders by group name and then date. The group band starts anew when
    // GRUPADI changes, so by date alone needs of groups A, B, A would print three headings instead
    // of two.
    const kres::queries::Sql q = personel::ihtiyacListesi(m_t1->date(), m_t2->date(), true);
    rapor.addDataSource(
        finans::sorguKaynagi(QStringLiteral("rpIhtiyacListesi"), m_tr, q.text, q.params));
    rapor.addDataSource(finans::kurumKaynagi(m_tr));
    finans::oturumDegiskenleri(rapor, m_tr);
    finans::raporCalistir(rapor, finans::RaporModu::Onizleme, this);
  });
}

void TfrmIhtiyaclar::ExceleAktar() {
  ui::exportGrid(*m_grid, QStringLiteral("xls"), this);
}
