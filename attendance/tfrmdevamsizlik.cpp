/*
 * Edits one student's absences through a dataset and a grid that share one transaction, and
 * creates runs of days through a second dialog that borrows both. Edits are posted into the
 * transaction first and become permanent at a commit. The flag m_kapandi records that the
 * transaction has been dealt with: Kaydet sets it after its commit, done() sets it before its
 * rollback, and the destructor rolls back if neither has happened. The second dialog collects its
 * input in a one-row memory dataset, leaves the row making to topluOlustur and commits with the
 * transaction retained, so the first screen can go on working.
 */
#include "attendance/tfrmdevamsizlik.h"

#include "attendance/devamsizlik.h"
#include "attendance/ortak.h"
#include "data/fb/dataset.h"
#include "data/fb/error.h"
#include "data/fb/query.h"
#include "ui/enternavigation.h"
#include "ui/fieldform.h"
#include "ui/grid.h"
#include "ui/gridexport.h"
#include "ui/guard.h"
#include "ui/msg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

using namespace devamsizlik;

TfrmDevamsizlik::TfrmDevamsizlik(fb::Connection &db, qint64 ogrenciId, QWidget *parent)
    : QDialog(parent), m_tr(db), m_ogrenciId(ogrenciId) {
  setWindowTitle(QStringLiteral("Devamsızlık Giriş Ekranı"));
  setAccessibleName(windowTitle());
  setModal(true);

  m_tbl = new fb::Dataset(m_tr, this);
  m_tbl->setSelectSql(QStringLiteral(
      "select * from DEVAMSIZLIK where OGRENCIID = :oid and DONEM = :donem order by ID"));
  m_tbl->setTableName(QStringLiteral("DEVAMSIZLIK"));
  m_tbl->setGeneratorName(QStringLiteral("GEN_DEVAMSIZLIK_ID"));
  // One copy of the session serves the select's term and the new-row handler, so added rows get
  // their defaults from the same session values the list was opened with.
  const Oturum o = oturum();
  m_tbl->setParam(QStringLiteral("oid"), ogrenciId);
  m_tbl->setParam(QStringLiteral("donem"), o.donem);
  QVariant okulNo;
  // If this lookup fails, okulNo stays an invalid QVariant and the screen is still built.
  ui::guard(this, [&] {
    okulNo = fb::Query::scalar(m_tr, QStringLiteral("select OKULNO from OGRENCI where ID = :id"),
                               {{QStringLiteral("id"), ogrenciId}});
  });
  // The lambda copies okulNo, so it has to be created after the lookup above; created earlier, it
  // would hand an empty school number to every new row.
  m_tbl->onNewRow = [o, ogrenciId, okulNo](fb::AbstractDataset &d) {
    yeniSatirDegerleri(d, o, ogrenciId, okulNo);
  };

  auto *v = new QVBoxLayout(this);
  auto *sayac = new QHBoxLayout;
  for (int i = 0; i < 4; ++i) {
    auto *l = new QLabel(this);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    m_sayac << l;
    sayac->addWidget(l);
    sayac->addSpacing(24);
  }
  sayac->addStretch();
  v->addLayout(sayac);

  m_grid = new ui::Grid(this);
  m_grid->setCaption(windowTitle());
  m_grid->setColumns({{QStringLiteral("Tarih"), QStringLiteral("TARIH"), ui::ColumnFormat::Date},
                      {QStringLiteral("Devamsızlık Sebebi"),
                       QStringLiteral("DEVAMSIZLIKSEBEBI"),
                       ui::ColumnFormat::Text,
                       {.width = 280}},
                      {QStringLiteral("Saat"), QStringLiteral("SAAT"), ui::ColumnFormat::Number},
                      {QStringLiteral("Devamsızlık Türü"),
                       QStringLiteral("DEVAMSIZLIKTURU"),
                       ui::ColumnFormat::Text,
                       {.width = 130, .items = turler()}}});
  m_grid->setDataset(m_tbl);
  m_grid->setReadOnly(false);
  m_grid->setAllowAppend(true);
  m_grid->setColumnsFillWidth(true);
  v->addWidget(m_grid, 1);

  auto *h = new QHBoxLayout;
  komut(this, h, QStringLiteral("Yeni Kayıt"), [this] { YeniKayit(); });
  komut(this, h, QStringLiteral("Kaydet"), [this] { Kaydet(); });
  komut(this, h, QStringLiteral("Sil"), [this] { Sil(); });
  komut(this, h, QStringLiteral("Toplu Devamsızlık Gir"), [this] { TopluDevamsizlikGir(); });
  komut(this, h, QStringLiteral("Excel'e Aktar"), [this] { ExceleAktar(); });
  h->addStretch();
  komut(this, h, QStringLiteral("Kapat"), [this] { reject(); });
  v->addLayout(h);
  resize(760, 480);

  // Opening the rows and filling the counters share one guard: when open() fails, the four labels
  // stay blank.
  ui::guard(this, [this] {
    m_tbl->open();
    const QStringList metin = sayacEtiketleri(sayacHesapla(m_tr, m_ogrenciId));
    // The labels are filled by position, so sayacEtiketleri must return at least as many texts as
    // there are labels, which is four; at() does not accept an index past the end.
    for (int i = 0; i < m_sayac.size(); ++i) {
      m_sayac[i]->setText(metin.at(i));
      m_sayac[i]->setAccessibleName(metin.at(i));
    }
  });
}

// Covers a dialog destroyed without passing through done(). The error is swallowed because an
// exception leaving a destructor would terminate the program.
TfrmDevamsizlik::~TfrmDevamsizlik() {
  if (!m_kapandi && m_tr.isActive()) {
    try {
      m_tr.rollback();
    } catch (const fb::Error &) {
    }
  }
}

QStringList TfrmDevamsizlik::sayacMetinleri() const {
  QStringList l;
  for (QLabel *e : m_sayac)
    l << e->text();
  return l;
}

bool TfrmDevamsizlik::YeniKayit() {
  return ui::guard(this, [this] {
    // The row being edited is posted before a new one is appended. If the post fails, its
    // exception skips the append and the unfinished row stays current. Nothing is committed here.
    if (m_tbl->isModified())
      m_tbl->post();
    m_tbl->append();
    m_grid->view()->setFocus();
  });
}

bool TfrmDevamsizlik::Kaydet() {
  const bool ok = ui::guard(this, [this] {
    if (m_tbl->isModified())
      m_tbl->post();
    m_tr.commit();
  });
  // After a failed post or commit the dialog stays open with m_kapandi still false, so the user
  // can correct the row and a later close still rolls back.
  if (!ok)
    return false;
  // Must be set before accept(), which calls done(); otherwise done() would take the screen for
  // unsaved and go into its cancel and rollback branch.
  m_kapandi = true;
  accept();
  return true;
}

bool TfrmDevamsizlik::Sil() {
  return ui::guard(this, [this] {
    // Having no current row or declining the question is a normal return from the lambda, so the
    // method's true means that no error occurred, not that a row was deleted.
    if (m_tbl->currentRow() < 0 || !ui::msg::silmeOnayi(this))
      return;
    // Committed at once, with the rows stored before it.
    m_tbl->remove();
    // Retaining keeps the transaction going, so the open dataset and later edits can continue in
    // it.
    m_tr.commitRetaining();
  });
}

void TfrmDevamsizlik::TopluDevamsizlikGir() {
  ui::guard(this, [this] {
    // The pending row is stored first because the dialog below adds rows through the same dataset.
    // exec() blocks until that dialog closes, so its references to m_tr and m_tbl stay valid
    // throughout.
    if (m_tbl->isModified())
      m_tbl->post();
    TfrmDevamsizlik_Coklu d(m_tr, *m_tbl, m_ogrenciId, this);
    d.exec();
  });
}

bool TfrmDevamsizlik::ExceleAktar() {
  return ui::guard(this, [this] { ui::exportGrid(*m_grid, QStringLiteral("xls"), this); });
}

void TfrmDevamsizlik::done(int result) {
  // Accept, reject, Esc and the window's close button all arrive here. The flag is set before the
  // rollback, so a failing one is not tried again in the destructor, and the dialog closes either
  // way.
  if (!m_kapandi) {
    m_kapandi = true;
    ui::guard(this, [this] {
      if (m_tbl->isModified())
        m_tbl->cancel();
      if (m_tr.isActive())
        m_tr.rollback();
    });
  }
  QDialog::done(result);
}

// ---------------------------------------------------------------------------

TfrmDevamsizlik_Coklu::TfrmDevamsizlik_Coklu(fb::Transaction &tr, fb::Dataset &tbl,
                                             qint64 ogrenciId, QWidget *parent)
    : QDialog(parent), m_tr(tr), m_tbl(tbl), m_ogrenciId(ogrenciId) {
  setWindowTitle(QStringLiteral("Devamsızlık Oluşturma Ekranı"));
  setAccessibleName(windowTitle());
  m_alanlar = new fb::MemoryDataset({QStringLiteral("BASLANGIC"), QStringLiteral("BITIS"),
                                     QStringLiteral("TUR"), QStringLiteral("SEBEP")},
                                    this);
  // The form edits this single row, and Olustur reads its input from row 0. All four fields start
  // null.
  m_alanlar->appendRow({QVariant(), QVariant(), QVariant(), QVariant()});
  m_alanlar->setCurrentRow(0);
  auto *v = new QVBoxLayout(this);
  m_form = new ui::FieldForm(this);
  m_form->setFields(
      {{QStringLiteral("Başlangıç Tarihi"), QStringLiteral("BASLANGIC"), ui::FieldKind::Date},
       {QStringLiteral("Bitiş Tarihi"), QStringLiteral("BITIS"), ui::FieldKind::Date},
       {QStringLiteral("Devamsızlık Türü"),
        QStringLiteral("TUR"),
        ui::FieldKind::Choice,
        {.items = topluGirisTurleri()}},
       {QStringLiteral("Devamsızlık Sebebi"),
        QStringLiteral("SEBEP"),
        ui::FieldKind::Text,
        {.maxLength = 250}}});
  m_form->setDataset(m_alanlar);
  v->addWidget(m_form);
  auto *h = new QHBoxLayout;
  h->addStretch();
  komut(this, h, QStringLiteral("Oluştur"), [this] { Olustur(); });
  komut(this, h, QStringLiteral("Kapat"), [this] { reject(); });
  v->addLayout(h);
  setMinimumWidth(420);
  ui::installEnterNavigation(this);
}

bool TfrmDevamsizlik_Coklu::Olustur() {
  // Kept apart from guard's own result, because the early returns below are normal ends for guard
  // while this method has to report them as false. They also leave before the commit.
  bool ok = false;
  ui::guard(this, [&] {
    const QDate bas = m_alanlar->value(0, QStringLiteral("BASLANGIC")).toDate();
    const QDate bit = m_alanlar->value(0, QStringLiteral("BITIS")).toDate();
    const TopluGiris g = topluOlustur(m_tr, m_tbl, m_ogrenciId, bas, bit,
                                      m_alanlar->value(0, QStringLiteral("TUR")).toString(),
                                      m_alanlar->value(0, QStringLiteral("SEBEP")).toString());
    if (g.sonuc == TopluSonuc::Eksik)
      return;
    if (g.sonuc == TopluSonuc::TersTarih) {
      ui::msg::uyari(QStringLiteral("Başlangıç Tarihi Bitiş Tarihinden Sonra Olamaz!"), this);
      return;
    }
    // This commits the whole shared transaction, including rows the absence screen had posted but
    // not yet committed. The dialog stays open for another range.
    m_tr.commitRetaining();
    ok = true;
    // A run without skipped days gives no message. With eklenen 3 and atlanan 2 the text says that
    // 3 days were created and 2 were skipped as already stored.
    if (g.atlanan > 0)
      ui::msg::bilgi(QStringLiteral("%1 gün için devamsızlık oluşturuldu.\r%2 gün zaten kayıtlı "
                                    "olduğu için atlandı.")
                         .arg(g.eklenen)
                         .arg(g.atlanan),
                     this);
  });
  return ok;
}
