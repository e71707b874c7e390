/*
 * Runs the lesson log's list window: one dataset over MUFREDAT feeds the grid, and the commands
 * work on that dataset and its current row. The constructor wires the dataset, buttons and grid,
 * then opens the full list; Sorgula reopens the same dataset with a narrower select. New and
 * existing entries share one route, editorAc, which lends the dataset and the transaction to the
 * editor and cancels whatever it leaves unposted. A delete is committed here and a saved entry in
 * the editor, both with commitRetaining, which keeps the transaction usable for the open list.
 */
#include "education/tfrmmufredat.h"

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "education/tfrmmufredatekle.h"
#include "education/zenginmetin.h"
#include "finance/finansortak.h"
#include "finance/raporortak.h"
#include "ui/editors.h"
#include "ui/grid.h"
#include "ui/gridexport.h"
#include "ui/guard.h"
#include "ui/msg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>
#include <QVBoxLayout>

namespace {

// ID settles the order of entries with the same date; Sorgula ends its select with the same order,
// so a range lists its entries as the full list does.
const QString kHepsi = QStringLiteral("select * from MUFREDAT order by TARIH, ID");

} // namespace

TfrmMufredat::TfrmMufredat(fb::Connection &db, QWidget *parent) : QDialog(parent), m_tr(db) {
  setWindowTitle(QStringLiteral("Günlük İşlenen Dersler"));
  setAccessibleName(windowTitle());
  m_tbl = new fb::Dataset(m_tr, this);
  m_tbl->setSelectSql(kHepsi);
  m_tbl->setTableName(QStringLiteral("MUFREDAT"));
  m_tbl->setGeneratorName(QStringLiteral("GEN_MUFREDAT_ID"));
  // Branch and term have no field in the editor, so a new entry gets them here from the session.
  // The list's select does not filter on either one.
  m_tbl->onNewRow = [](fb::AbstractDataset &d) {
    const kres::Session &s = kres::session();
    d.setValue(QStringLiteral("TARIH"), QDate::currentDate());
    d.setValue(QStringLiteral("SUBENO"), s.branch);
    d.setValue(QStringLiteral("DONEMID"), s.term);
  };

  auto *v = new QVBoxLayout(this);
  auto *ust = new QHBoxLayout;
  ust->addWidget(new QLabel(QStringLiteral("Tarih Aralığı"), this));
  m_tarih1 = finans::tarihKutusu(this, QStringLiteral("Tarih Aralığı"));
  m_tarih2 = finans::tarihKutusu(this, QStringLiteral("Tarih Aralığı"));
  ust->addWidget(m_tarih1);
  ust->addWidget(m_tarih2);
  finans::raporDugmesi(this, ust, QStringLiteral("Sorgula"), [this] { Sorgula(); });
  ust->addStretch();
  v->addLayout(ust);
  auto *komutlar = new QHBoxLayout;
  finans::raporDugmesi(this, komutlar, QStringLiteral("Yeni Kayıt"), [this] { YeniKayit(); });
  finans::raporDugmesi(this, komutlar, QStringLiteral("İncele"), [this] { Incele(); });
  finans::raporDugmesi(this, komutlar, QStringLiteral("Sil"), [this] { Sil(); });
  finans::raporDugmesi(this, komutlar, QStringLiteral("Yazdır"), [this] { Yazdir(); });
  finans::raporDugmesi(this, komutlar, QStringLiteral("Excel'e Aktar"), [this] { ExceleAktar(); });
  komutlar->addStretch();
  finans::raporDugmesi(this, komutlar, QStringLiteral("Kapat"), [this] { reject(); });
  v->addLayout(komutlar);

  using ui::ColumnFormat;
  m_grid = new ui::Grid(this);
  m_grid->setCaption(windowTitle());
  m_grid->setStorageName(QStringLiteral("TfrmMufredat"));
  m_grid->setColumns({
      {QStringLiteral("Tarih"),
       QStringLiteral("TARIH"),
       ColumnFormat::Date,
       {.width = 100, .summary = ui::Summary::Count, .summaryCaption = QStringLiteral("Kayıt: ")}},
      {QStringLiteral("Öğretmen"), QStringLiteral("OGRETMEN"), ColumnFormat::Text, {.width = 200}},
      {QStringLiteral("Konu"), QStringLiteral("KONU")},
  });
  m_grid->setColumnsFillWidth(true);
  m_grid->setFooterVisible(true);
  m_grid->setDataset(m_tbl);
  // Long topics wrap; rows grow to fit them.
  m_grid->view()->setWordWrap(true);
  m_grid->view()->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  connect(m_grid, &ui::Grid::rowDoubleClicked, this, [this] { Incele(); });
  v->addWidget(m_grid, 1);

  // Opened last, once the grid is bound to the dataset. If this fails the dataset stays closed,
  // which is why the commands test isOpen() first.
  ui::guard(this, [this] { m_tbl->open(); });
  resize(820, 560);
}

// The grid goes before the dataset it shows, and both go before m_tr, which is destroyed right
// after this body. Left to QDialog, the dataset would be deleted as a child later still and so
// outlive its transaction.
TfrmMufredat::~TfrmMufredat() {
  delete m_grid;
  delete m_tbl;
}

// Either date may be blank. With 01.03 and 31.03 the select gets both "TARIH >= :t1" and "TARIH <=
// :t2", so both days are included; with two blank dates it lists everything again.
void TfrmMufredat::Sorgula() {
  // A range refused here leaves the present list as it is, because nothing has been closed yet.
  if (!finans::aralikGecerli(this, QStringLiteral("Tarih Aralığı"), m_tarih1, m_tarih2))
    return;
  ui::guard(this, [this] {
    if (m_tbl->isModified())
      m_tbl->cancel();
    // The condition that is true for all rows lets both date parts begin with "and", whether none,
    // one or both of them follow.
    QString sql = QStringLiteral("select * from MUFREDAT where 1 = 1");
    m_tbl->close();
    // The parameter is set in the same branch that puts its name into the select, so a blank date
    // leaves no :t1 without a value.
    if (m_tarih1->date().isValid()) {
      sql += QStringLiteral(" and TARIH >= :t1");
      m_tbl->setParam(QStringLiteral("t1"), m_tarih1->date());
    }
    if (m_tarih2->date().isValid()) {
      sql += QStringLiteral(" and TARIH <= :t2");
      m_tbl->setParam(QStringLiteral("t2"), m_tarih2->date());
    }
    m_tbl->setSelectSql(sql + QStringLiteral(" order by TARIH, ID"));
    m_tbl->open();
  });
}

// The row to edit must be current before this call: YeniKayit appends it, Incele takes the
// selected one. The editor works on m_tbl itself, so the row's state afterwards shows whether it
// was posted.
void TfrmMufredat::editorAc() {
  TfrmMufredatEkle editor(*m_tbl, m_tr, this);
  finans::calistir(editor);
  if (m_tbl->isModified()) // closed by the window's own button
    m_tbl->cancel();
}

void TfrmMufredat::YeniKayit() {
  if (!m_tbl->isOpen())
    return;
  // When the append fails the editor must not open, or it would edit whichever row happens to be
  // current.
  if (!ui::guard(this, [this] {
        if (m_tbl->isModified())
          m_tbl->cancel();
        m_tbl->append();
      }))
    return;
  editorAc();
}

void TfrmMufredat::Incele() {
  // The dataset's current row need not be among the rows the grid lists, so both are tested;
  // otherwise an entry the user cannot see would open.
  if (!m_tbl->isOpen() || m_tbl->currentRow() < 0 || !m_grid->isCurrentRowListed())
    return;
  editorAc();
}

// Returns true when the row is deleted and committed; no usable row, a declined question or an
// error gives false.
bool TfrmMufredat::Sil() {
  if (!m_tbl->isOpen() || m_tbl->isEmpty() || m_tbl->currentRow() < 0 ||
      !m_grid->isCurrentRowListed())
    return false;
  if (!ui::msg::sor(QStringLiteral("Onay"), QStringLiteral("Silmek İstiyor musunuz?"),
                    ui::msg::Icon::Warning, this))
    return false;
  // Both steps share one guard, so a failed remove() skips the commit.
  return ui::guard(this, [this] {
    m_tbl->remove();
    m_tr.commitRetaining();
  });
}

// Writes the current entry in full, if the grid lists it, and then a table of the listed rows. The
// table reads its values by row number, so the list's current row does not have to move.
void TfrmMufredat::yazdirmaBelgesi(QTextDocument &belge) const {
  belge.clear();
  QTextCursor c(&belge);
  QTextCharFormat baslik;
  baslik.setFontWeight(QFont::Bold);
  baslik.setFontPointSize(14);
  QTextCharFormat kalin;
  kalin.setFontWeight(QFont::Bold);
  // Passed explicitly because text inserted without a format would take over the bold of the label
  // before it.
  const QTextCharFormat duz;
  c.insertText(QStringLiteral("Günlük İşlenen Dersler"), baslik);
  const int satir = m_tbl->currentRow();
  if (satir >= 0 && m_grid->isCurrentRowListed()) {
    c.insertBlock();
    c.insertBlock();
    const auto alan = [&](const QString &ad, const QString &deger) {
      c.insertText(ad + QStringLiteral(": "), kalin);
      c.insertText(deger, duz);
      c.insertBlock();
    };
    alan(QStringLiteral("Tarih"),
         m_tbl->value(QStringLiteral("TARIH")).toDate().toString(QStringLiteral("dd.MM.yyyy")));
    alan(QStringLiteral("Öğretmen"), m_tbl->value(QStringLiteral("OGRETMEN")).toString());
    alan(QStringLiteral("Konu"), m_tbl->value(QStringLiteral("KONU")).toString());
    c.insertText(QStringLiteral("Açıklama"), kalin);
    c.insertBlock();
    // The description is first built in a document of its own and then inserted as a fragment,
    // which carries its formatting into the printout.
    QTextDocument aciklama;
    egitim::zengindenBelgeye(
        egitim::saklanandanZengin(m_tbl->value(QStringLiteral("ACIKLAMA")).toString()), aciklama);
    c.insertFragment(QTextDocumentFragment(&aciklama));
    // Starts a paragraph with default formats; a plain insertBlock() would carry the alignment or
    // indent of the description's last paragraph into what follows.
    c.insertBlock(QTextBlockFormat(), duz);
    const QString notlar = m_tbl->value(QStringLiteral("NOTLAR")).toString();
    // Empty notes leave out the label as well, unlike the fields above, whose labels are printed
    // even without a value.
    if (!notlar.isEmpty())
      alan(QStringLiteral("Notlar"), notlar);
  }
  c.insertBlock();
  // These are dataset row numbers of what the grid lists, so the printed table follows the grid
  // and not the whole dataset.
  const QList<int> satirlar = m_grid->listedRows();
  QTextTableFormat tf;
  tf.setCellPadding(3);
  tf.setCellSpacing(0);
  tf.setBorder(0.5);
  // Qt repeats the header row on further pages when the table breaks across them.
  tf.setHeaderRowCount(1);
  tf.setWidth(QTextLength(QTextLength::PercentageLength, 100));
  // Row 0 holds the headings and entry i goes into row i + 1, so 5 entries need 6 rows. With no
  // entries the heading row alone remains.
  QTextTable *tablo = c.insertTable(int(satirlar.size()) + 1, 3, tf);
  const QStringList basliklar{QStringLiteral("Tarih"), QStringLiteral("Öğretmen"),
                              QStringLiteral("Konu")};
  for (int k = 0; k < 3; ++k)
    tablo->cellAt(0, k).firstCursorPosition().insertText(basliklar[k], kalin);
  for (int i = 0; i < satirlar.size(); ++i) {
    const int r = satirlar[i];
    tablo->cellAt(i + 1, 0).firstCursorPosition().insertText(
        m_tbl->value(r, QStringLiteral("TARIH")).toDate().toString(QStringLiteral("dd.MM.yyyy")),
        duz);
    tablo->cellAt(i + 1, 1).firstCursorPosition().insertText(
        m_tbl->value(r, QStringLiteral("OGRETMEN")).toString(), duz);
    tablo->cellAt(i + 1, 2).firstCursorPosition().insertText(
        m_tbl->value(r, QStringLiteral("KONU")).toString(), duz);
  }
}

void TfrmMufredat::Yazdir() {
  if (!m_tbl->isOpen())
    return;
  QTextDocument belge;
  yazdirmaBelgesi(belge);
  egitim::belgeYazdir(belge, windowTitle(), this);
}

void TfrmMufredat::ExceleAktar() {
  ui::exportGrid(*m_grid, QStringLiteral("xls"), this);
}
