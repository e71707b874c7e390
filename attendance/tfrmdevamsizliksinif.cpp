/*
 * Lets the user mark a day's absences for many students in a memory table and then stores them in
 * one go. Listele fills the table from the filter row, the grid edits it, and Kaydet hands it to
 * yoklamaKaydet and commits. CihazdanVeriAl fills the table again, then passes a terminal's text
 * file through dosyaOku and iceAktar. Both ways use the same transaction, so one commit covers
 * marks and imported readings, and done() or the destructor rolls back what is left.
 */
#include "attendance/tfrmdevamsizliksinif.h"

#include "attendance/devamsizlik.h"
#include "attendance/ortak.h"
#include "data/fb/dataset.h"
#include "data/fb/error.h"
#include "ui/dialogs.h"
#include "ui/enternavigation.h"
#include "ui/fieldform.h"
#include "ui/grid.h"
#include "ui/gridexport.h"
#include "ui/guard.h"
#include "ui/msg.h"

#include <QApplication>
#include <QFile>
#include <QHBoxLayout>
#include <QTableView>
#include <QVBoxLayout>

using namespace devamsizlik;

namespace {

// The busy cursor for the length of a block.
struct MesgulImleci {
  // Override cursors form a stack, so each set needs exactly one restore. Tying the pair to an
  // object's lifetime restores the cursor even when a database error leaves the block by
  // exception.
  MesgulImleci() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~MesgulImleci() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TfrmDevamsizlikSinif::TfrmDevamsizlikSinif(fb::Connection &db, QWidget *parent)
    : QDialog(parent), m_tr(db) {
  setWindowTitle(QStringLiteral("Toplu Öğrenci Devamsızlık Girişi"));
  setAccessibleName(windowTitle());
  setModal(true);

  const Oturum o = oturum();
  m_siniflar = new fb::Dataset(m_tr, this);
  // The null tests are needed because a comparison with null is never true in SQL: classes without
  // a status or a term would otherwise be missing from the choice.
  m_siniflar->setSelectSql(
      QStringLiteral("select ID, SINIFADI from SINIFLAR where (DURUMU = 1 or DURUMU is null)"
                     " and (DONEMID is null or DONEMID = :donem) order by SINIFADI"));
  m_siniflar->setParam(QStringLiteral("donem"), o.donem);
  m_ogrenimSekli = new fb::Dataset(m_tr, this);
  m_ogrenimSekli->setSelectSql(
      QStringLiteral("select ID, OGRENIMSEKLI from OGRENIMSEKLI order by OGRENIMSEKLI"));
  // The lookups are opened before the form that refers to them is built. If opening fails, the
  // screen still appears.
  ui::guard(this, [this] {
    m_siniflar->open();
    m_ogrenimSekli->open();
  });

  m_filtre = new fb::MemoryDataset(
      {QStringLiteral("SINIF"), QStringLiteral("OGRENIMSEKLI"), QStringLiteral("TARIH")}, this);
  // The date starts as today, while class and education type start null, which means no narrowing
  // by them.
  m_filtre->appendRow({QVariant(), QVariant(), QDate::currentDate()});
  m_filtre->setCurrentRow(0);
  m_hafiza = new fb::MemoryDataset(hafizaAlanlari(), this);

  auto *v = new QVBoxLayout(this);
  auto *ust = new QHBoxLayout;
  m_form = new ui::FieldForm(this);
  m_form->setColumns(3);
  m_form->setFields({{QStringLiteral("Sınıf"),
                      QStringLiteral("SINIF"),
                      ui::FieldKind::Lookup,
                      {.lookup = m_siniflar, .lookupDisplay = QStringLiteral("SINIFADI")}},
                     {QStringLiteral("Öğrenim Şekli"),
                      QStringLiteral("OGRENIMSEKLI"),
                      ui::FieldKind::Lookup,
                      {.lookup = m_ogrenimSekli, .lookupDisplay = QStringLiteral("OGRENIMSEKLI")}},
                     {QStringLiteral("Tarih"), QStringLiteral("TARIH"), ui::FieldKind::Date}});
  m_form->setDataset(m_filtre);
  ui::installEnterNavigation(m_form);
  ust->addWidget(m_form, 1);
  komut(this, ust, QStringLiteral("Listele"), [this] { Listele(); });
  v->addLayout(ust);

  m_grid = new ui::Grid(this);
  m_grid->setCaption(windowTitle());
  // Who the row is about and its date cannot be edited; the reason, the hours and the kind stay
  // open for input.
  const ui::GridColumnOptions salt{.readOnly = true};
  m_grid->setColumns(
      {{QStringLiteral("Öğrenci No"), QStringLiteral("okulno"), ui::ColumnFormat::Text, salt},
       {QStringLiteral("Sınıfı"), QStringLiteral("sinifi"), ui::ColumnFormat::Text, salt},
       {QStringLiteral("Adı"), QStringLiteral("adi"), ui::ColumnFormat::Text, salt},
       {QStringLiteral("Soyadı"), QStringLiteral("soyadi"), ui::ColumnFormat::Text, salt},
       {QStringLiteral("Tarih"), QStringLiteral("tarih"), ui::ColumnFormat::Date, salt},
       {QStringLiteral("Devamsızlık Sebebi"),
        QStringLiteral("devamsizliksebebi"),
        ui::ColumnFormat::Text,
        {.width = 220}},
       {QStringLiteral("Saat"), QStringLiteral("saat"), ui::ColumnFormat::Number},
       {QStringLiteral("Devamsızlık Türü"),
        QStringLiteral("devamsizlikturu"),
        ui::ColumnFormat::Text,
        {.width = 130, .items = turler()}}});
  m_grid->setDataset(m_hafiza);
  m_grid->setReadOnly(false);
  m_grid->setFilterRowVisible(true);
  m_grid->setColumnsFillWidth(true);
  m_grid->setStorageName(QStringLiteral("TfrmDevamsizlikSinif"));
  v->addWidget(m_grid, 1);

  auto *h = new QHBoxLayout;
  komut(this, h, QStringLiteral("Kaydet"), [this] { Kaydet(); });
  komut(this, h, QStringLiteral("Cihazdan Veri Al"), [this] { CihazdanVeriAl(); });
  komut(this, h, QStringLiteral("Excel'e Aktar"), [this] { ExceleAktar(); });
  h->addStretch();
  komut(this, h, QStringLiteral("Kapat"), [this] { reject(); });
  v->addLayout(h);
  resize(1100, 640);
}

TfrmDevamsizlikSinif::~TfrmDevamsizlikSinif() {
  // Applies when the dialog is destroyed without done() having run. The catch keeps a failed
  // rollback from throwing out of the destructor.
  if (!m_kapandi && m_tr.isActive()) {
    try {
      m_tr.rollback();
    } catch (const fb::Error &) {
    }
  }
}

// Listele and CihazdanVeriAl both call this before any other work, so a cleared date field ends
// them with a warning and leaves the current list untouched.
bool TfrmDevamsizlikSinif::tarihVar() {
  if (m_filtre->value(0, QStringLiteral("TARIH")).toDate().isValid())
    return true;
  ui::msg::uyari(QStringLiteral("Tarih Seçmediniz!"), this);
  return false;
}

namespace {

// Class and education type are passed on as QVariant, so that an empty choice stays null and is
// not turned into an id of 0.
YoklamaFiltresi filtreOf(const fb::MemoryDataset &f) {
  return {f.value(0, QStringLiteral("TARIH")).toDate(), f.value(0, QStringLiteral("SINIF")),
          f.value(0, QStringLiteral("OGRENIMSEKLI"))};
}

} // namespace

bool TfrmDevamsizlikSinif::Listele() {
  if (!tarihVar())
    return false;
  return ui::guard(this, [this] {
    MesgulImleci imlec;
    // The settings are read at each listing, so a change to sifirSil takes effect with the next
    // one. The cursor moves to the kind column only when students were listed.
    const ParmakIziAyar ayar = ayarOku(m_tr);
    if (yoklamaListele(m_tr, *m_hafiza, filtreOf(*m_filtre), oturum(), ayar.sifirSil) > 0)
      turSutununaGit();
  });
}

void TfrmDevamsizlikSinif::turSutununaGit() {
  // The teacher goes down the kind column by keyboard.
  QTableView *v = m_grid->view();
  // With no rows, or when the column is not found, the model returns an invalid index and the
  // focus stays where it was.
  const QModelIndex i =
      v->model()->index(0, m_grid->columnIndex(QStringLiteral("devamsizlikturu")));
  if (i.isValid()) {
    v->setCurrentIndex(i);
    v->setFocus();
  }
}

bool TfrmDevamsizlikSinif::Kaydet() {
  return ui::guard(this, [this] {
    // An empty list ends here without writing, committing or showing the success message.
    if (m_hafiza->isEmpty())
      return;
    // The row still being edited is posted first, so that its last input is in the table when
    // yoklamaKaydet reads it.
    if (m_hafiza->isModified())
      m_hafiza->post();
    yoklamaKaydet(m_tr, *m_hafiza, oturum());
    // Reached only if yoklamaKaydet did not throw. Retaining the transaction lets the user list
    // and store another class in the same screen, and a later close then drops just what was done
    // after this commit.
    m_tr.commitRetaining();
    ui::msg::bilgi(QStringLiteral("Bilgiler Kaydedildi."), this);
  });
}

bool TfrmDevamsizlikSinif::CihazdanVeriAl() {
  if (!tarihVar())
    return false;
  return ui::guard(this, [this] {
    const ParmakIziAyar ayar = ayarOku(m_tr);
    // The column settings are checked before a file is asked for, as dosyaOku depends on them to
    // read it.
    if (!ayar.gecerli()) {
      ui::msg::uyari(QStringLiteral("Parmak izi okuyucu ayarlarındaki sütun numaraları 1 ile 5 "
                                    "arasında olmalıdır!"),
                     this);
      return;
    }
    const QString yol = ui::dialogs::openFile(this, QStringLiteral("Cihazdan Veri Al"),
                                              QStringLiteral("Metin Belgesi (*.txt)"));
    // Cancelling the file dialog gives an empty path and ends the import without a message or any
    // change to the list.
    if (yol.isEmpty())
      return;
    QFile dosya(yol);
    if (!dosya.open(QIODevice::ReadOnly)) {
      ui::msg::uyari(QStringLiteral("\"%1\" dosyası okunamadı: %2").arg(yol, dosya.errorString()),
                     this);
      return;
    }
    const QByteArray icerik = dosya.readAll();
    dosya.close();
    IceAktarma sonuc;
    {
      // The enclosing block ends before the result message, so the busy cursor is gone when the
      // message box opens.
      MesgulImleci imlec;
      // The filter is taken once, so the listing and the import work on the same day.
      const YoklamaFiltresi f = filtreOf(*m_filtre);
      // A pending edit is dropped, not posted, because the list is about to be filled again.
      if (m_hafiza->isModified())
        m_hafiza->cancel();
      // When the filter finds no students the table is emptied, so rows from an earlier listing
      // cannot be taken for this day's students by the import below.
      if (yoklamaListele(m_tr, *m_hafiza, f, oturum(), ayar.sifirSil) == 0)
        m_hafiza->clear();
      sonuc = iceAktar(m_tr, dosyaOku(icerik, ayar), f.tarih, *m_hafiza);
    }
    turSutununaGit();
    ui::msg::bilgi(sonuc.mesaj(), this);
  });
}

bool TfrmDevamsizlikSinif::ExceleAktar() {
  return ui::guard(this, [this] { ui::exportGrid(*m_grid, QStringLiteral("xls"), this); });
}

void TfrmDevamsizlikSinif::done(int result) {
  if (!m_kapandi) {
    // Set before the rollback, so the destructor does not try a second one. The marks live in a
    // memory dataset that goes away with the dialog, so only the transaction has to be undone.
    // After a Kaydet this still runs, because that method leaves the flag false.
    m_kapandi = true;
    ui::guard(this, [this] {
      if (m_tr.isActive())
        m_tr.rollback();
    });
  }
  QDialog::done(result);
}
