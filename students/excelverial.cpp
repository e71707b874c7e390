/*
 * Drives the import of students from a spreadsheet, from the choice of columns to the final
 * commit. The constructor builds one number box per field of aktarim::alanlar(), and ayar() packs
 * the boxes into an Ayar by the same index, so that order is shared by the boxes, the settings and
 * the cells of the preview. Aktar() checks those settings, reads the chosen file into rows, has
 * onizle() ask for consent and then writes. Lookups, checking and writing each use a transaction
 * of their own, so the preview waits without holding the one that writes.
 */
#include "students/excelverial.h"

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "data/fb/error.h"
#include "formats/reader.h"
#include "formats/table.h"
#include "students/ekranparcalari.h"
#include "ui/dialogs.h"
#include "ui/editors.h"
#include "ui/msg.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressDialog>
#include <QTableWidget>
#include <QVBoxLayout>

using kres::parca::dugme;
using kres::parca::s;
namespace aktarim = kres::aktarim;

namespace {

// The database is looked up when the screen is opened, not while this static object is being built
// at program start.
const kres::ScreenRegistration kayit(QStringLiteral("TfrmExcelVeriAl"),
                                     {[](QWidget *parent, const QVariantMap &) -> QWidget * {
                                        return new TfrmExcelVeriAl(TdModulKres::instance()->db,
                                                                   parent);
                                      },
                                      {}});

// A function-local static is built on first use, so a setter running early still finds it. While
// it is empty, onizle() shows the real dialog.
TfrmExcelVeriAl::OnizlemeCevabi &onizlemeCevabi() {
  static TfrmExcelVeriAl::OnizlemeCevabi cevap;
  return cevap;
}

// Limits only what the preview shows; the import still takes all rows.
const int kOnizlenenSatir = 50;

// Restores the cursor on each way out of the scope. When an exception is thrown, the destructor
// runs before the catch block, so the error message appears with the normal cursor.
struct BeklemeImleci {
  BeklemeImleci() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BeklemeImleci() { QApplication::restoreOverrideCursor(); }
};

} // namespace

void TfrmExcelVeriAl::setOnizlemeCevabi(OnizlemeCevabi cevap) {
  onizlemeCevabi() = std::move(cevap);
}

TfrmExcelVeriAl::TfrmExcelVeriAl(fb::Connection &db, QWidget *parent)
    : QDialog(parent), m_db(db), m_tr(db) {
  setWindowTitle(s("Excel'den Öğrenci Aktar"));
  setAccessibleName(windowTitle());
  m_siniflar = new fb::Dataset(m_tr, this);
  m_siniflar->setSelectSql(
      QStringLiteral("select ID, SINIFADI from SINIFLAR where (DURUMU = 1 or DURUMU is null)"
                     " and (DONEMID is null or DONEMID = :donem) order by SINIFADI"));
  // The term is bound once here, so the class list stays that of the session's term at the time
  // the dialog was opened.
  m_siniflar->setParam(QStringLiteral("donem"), kres::session().term);
  m_sekiller = new fb::Dataset(m_tr, this);
  m_sekiller->setSelectSql(
      QStringLiteral("select ID, OGRENIMSEKLI from OGRENIMSEKLI order by OGRENIMSEKLI"));

  auto *v = new QVBoxLayout(this);
  auto *baslik = new QLabel(s("Excel' Sayfasındaki \nsütün numarası"), this);
  baslik->setAlignment(Qt::AlignCenter);
  v->addWidget(baslik);
  auto *h = new QHBoxLayout;
  auto *sol = new QGroupBox(s("Öğrenci Bilgileri"), this);
  auto *sag = new QGroupBox(s("Veli Bilgileri"), this);
  auto *solG = new QGridLayout(sol);
  auto *sagG = new QGridLayout(sag);
  const QList<aktarim::Alan> &alanlar = aktarim::alanlar();
  for (const aktarim::Alan &a : alanlar) {
    const bool ogrenci = a.tablo == aktarim::Tablo::Ogrenci;
    QGridLayout *g = ogrenci ? solG : sagG;
    // Taken before anything is added, rowCount() is the next row of whichever box the field
    // belongs to, so both grids fill downwards independently.
    const int r = g->rowCount();
    g->addWidget(new QLabel(a.baslik, this), r, 0);
    auto *e = new ui::IntEdit(1, 16384, this);
    e->setAccessibleName(a.baslik);
    // An empty box means the field is not imported: ayar() turns it into 0, and onizle() shows
    // only columns above 0.
    e->setNumber(std::nullopt);
    g->addWidget(e, r, 1);
    if (a.sutun == QLatin1String("SERVISLI"))
      g->addWidget(new QLabel(s("(1-0 şeklinde)"), this), r, 2);
    // Each field must append exactly one box here, whichever side it is shown on, or the indexes
    // no longer match alanlar().
    m_sutunlar << e;
  }
  m_sutunlar.at(aktarim::alanSirasi(QStringLiteral("ADI")))->setNumber(1);
  m_sutunlar.at(aktarim::alanSirasi(QStringLiteral("SOYADI")))->setNumber(2);

  int r = sagG->rowCount();
  sagG->addWidget(new QLabel(s("Aktarım Başlangıç Satırı"), this), r, 0);
  m_baslangic = new ui::IntEdit(1, 1048576, this);
  m_baslangic->setAccessibleName(s("Aktarım Başlangıç Satırı"));
  m_baslangic->setNumber(1);
  sagG->addWidget(m_baslangic, r, 1);
  m_sinif = new ui::LookupCombo(this);
  m_sinif->setAccessibleName(s("Sınıf"));
  m_sinif->setLookup(m_siniflar, QStringLiteral("SINIFADI"));
  sagG->addWidget(new QLabel(s("Sınıf"), this), ++r, 0);
  sagG->addWidget(m_sinif, r, 1, 1, 2);
  m_sekil = new ui::LookupCombo(this);
  m_sekil->setAccessibleName(s("Öğrenim Şekli"));
  m_sekil->setLookup(m_sekiller, QStringLiteral("OGRENIMSEKLI"));
  sagG->addWidget(new QLabel(s("Öğrenim Şekli"), this), ++r, 0);
  sagG->addWidget(m_sekil, r, 1, 1, 2);
  sagG->setRowStretch(r + 1, 1);
  h->addWidget(sol);
  h->addWidget(sag);
  v->addLayout(h, 1);
  auto *alt = new QHBoxLayout;
  alt->addStretch(1);
  dugme(this, alt, s("Aktar"), [this] { Aktar(); });
  dugme(this, alt, s("Kapat"), [this] { reject(); });
  v->addLayout(alt);

  // If either list cannot be read, the dialog still opens after the message, with that choice left
  // empty.
  try {
    m_siniflar->open();
    m_sekiller->open();
  } catch (const fb::Error &e) {
    ui::msg::hata(e, this);
  }
  // Done after the lists are open, so that no class or education type counts as chosen until the
  // user picks one.
  m_sinif->setCurrentIndex(-1);
  m_sekil->setCurrentIndex(-1);
}

// The combos go before the datasets they list, and the datasets before m_tr. Left to QObject's
// child cleanup, the datasets would outlive m_tr, because members are destroyed before the base
// class.
TfrmExcelVeriAl::~TfrmExcelVeriAl() {
  delete m_sinif;
  delete m_sekil;
  delete m_siniflar;
  delete m_sekiller;
}

aktarim::Ayar TfrmExcelVeriAl::ayar() const {
  aktarim::Ayar a;
  for (int i = 0; i < m_sutunlar.size(); ++i)
    a.sutunlar[i] = m_sutunlar.at(i)->number().value_or(0);
  a.baslangic = m_baslangic->number().value_or(0);
  // The position in the combo is used as the row number in the dataset, so both must keep the same
  // order. With nothing chosen, Ayar keeps its default.
  if (m_sinif->currentIndex() >= 0)
    a.sinif = m_siniflar->value(m_sinif->currentIndex(), QStringLiteral("ID")).toInt();
  if (m_sekil->currentIndex() >= 0)
    a.ogrenimSekli = m_sekiller->value(m_sekil->currentIndex(), QStringLiteral("ID")).toInt();
  return a;
}

bool TfrmExcelVeriAl::onizle(const QList<aktarim::Satir> &satirlar, const aktarim::Ayar &ayar) {
  if (onizlemeCevabi())
    return onizlemeCevabi()(satirlar);
  // Counted over all rows, so the text can name more matches than there are yellow rows among
  // those shown.
  int ayni = 0;
  for (const aktarim::Satir &st : satirlar)
    ayni += st.kayitliAyni ? 1 : 0;
  QDialog d(this);
  d.setObjectName(QStringLiteral("aktarimOnizleme"));
  d.setWindowTitle(s("Aktarılacak Öğrenciler"));
  d.setAccessibleName(d.windowTitle());
  auto *v = new QVBoxLayout(&d);
  QString bilgi = s("%1 öğrenci aktarılacak.").arg(satirlar.size());
  if (ayni > 0)
    bilgi += QLatin1Char(' ') +
             s("%1 satırdaki ad, soyad ve doğum tarihi bu dönemde kayıtlı bir öğrencide var "
               "(sarı satırlar).")
                 .arg(ayni);
  if (satirlar.size() > kOnizlenenSatir)
    bilgi += QLatin1Char(' ') + s("İlk %1 satır gösteriliyor.").arg(kOnizlenenSatir);
  auto *etiket = new QLabel(bilgi, &d);
  etiket->setWordWrap(true);
  v->addWidget(etiket);
  const QList<aktarim::Alan> &alanlar = aktarim::alanlar();
  // Holds field indexes, not spreadsheet column numbers. With only name and surname set it has two
  // entries, and the table gets four columns: row number, the two fields and the status.
  QList<int> sutunlar;
  QStringList basliklar{s("Satır")};
  for (int i = 0; i < alanlar.size(); ++i)
    if (ayar.sutunlar.at(i) > 0) {
      sutunlar << i;
      basliklar << alanlar.at(i).baslik;
    }
  basliklar << s("Durum");
  // 120 rows give 50 table rows, 12 give 12.
  const int n = int(std::min<qsizetype>(satirlar.size(), kOnizlenenSatir));
  auto *t = new QTableWidget(n, int(basliklar.size()), &d);
  t->setAccessibleName(d.windowTitle());
  t->setHorizontalHeaderLabels(basliklar);
  t->verticalHeader()->hide();
  t->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (int r = 0; r < n; ++r) {
    const aktarim::Satir &st = satirlar.at(r);
    auto hucre = [&](int c, const QString &metin) {
      auto *it = new QTableWidgetItem(metin);
      if (st.kayitliAyni)
        it->setBackground(QColor(255, 242, 160));
      // The table takes ownership of the item.
      t->setItem(r, c, it);
    };
    hucre(0, QString::number(st.satir));
    for (int c = 0; c < sutunlar.size(); ++c)
      hucre(c + 1, formats::Sheet::cellText(st.degerler.at(sutunlar.at(c))));
    hucre(int(basliklar.size()) - 1, st.kayitliAyni ? s("Bu dönemde kayıtlı") : QString());
  }
  t->resizeColumnsToContents();
  v->addWidget(t, 1);
  auto *h = new QHBoxLayout;
  h->addStretch(1);
  dugme(&d, h, s("Aktar"), [&d] { d.accept(); })->setDefault(true);
  dugme(&d, h, s("Vazgeç"), [&d] { d.reject(); });
  v->addLayout(h);
  d.resize(900, 500);
  return d.exec() == QDialog::Accepted;
}

// Nothing is written until onizle() returns true. The dialog stays open afterwards, so another
// file can be imported with the same settings.
void TfrmExcelVeriAl::Aktar() {
  const aktarim::Ayar a = ayar();
  if (const auto m = aktarim::ayarKontrolu(a)) {
    ui::msg::uyari(*m, this);
    return;
  }
  const QString dosya =
      ui::dialogs::openFile(this, s("Excel Dosyası Seç"),
                            s("Excel Dosyaları (*.xls *.xlsx);;CSV Dosyaları (*.csv *.txt)"));
  if (dosya.isEmpty())
    return;
  QList<aktarim::Satir> satirlar;
  try {
    BeklemeImleci imlec;
    const formats::Sheet sayfa = formats::readFirstSheet(dosya);
    // This transaction ends with the try block, before the preview waits for the user.
    fb::Transaction tr(m_db);
    satirlar = aktarim::satirlariOku(sayfa, a, aktarim::sutunUzunluklari(tr));
    // Matches are only marked, for the preview to colour; no row is dropped here because of the
    // mark.
    aktarim::kayitlilariIsaretle(tr, satirlar, kres::session().term);
  } catch (const formats::Error &e) {
    ui::msg::uyari(e.message() + QLatin1Char('\r') + s("Hiçbir öğrenci aktarılmadı."), this);
    return;
  } catch (const aktarim::Hata &e) {
    ui::msg::uyari(e.mesaj(), this);
    return;
  } catch (const fb::Error &e) {
    ui::msg::hata(e, this);
    return;
  }
  if (!onizle(satirlar, a))
    return;

  const kres::Session &oturum = kres::session();
  fb::Transaction tr(m_db);
  QProgressDialog ilerleme(s("Öğrenciler aktarılıyor..."), s("İptal"), 0, int(satirlar.size()),
                           this);
  ilerleme.setWindowTitle(windowTitle());
  ilerleme.setWindowModality(Qt::WindowModal);
  ilerleme.setMinimumDuration(500);
  int yazilan = 0;
  try {
    BeklemeImleci imlec;
    yazilan = aktarim::yaz(tr, satirlar, a, oturum.term, oturum.branch, oturum.userName,
                           [&ilerleme](int n) {
                             if (n % 25 == 0)
                               ilerleme.setValue(n);
                             return !ilerleme.wasCanceled();
                           });
    // Either sign undoes everything: 40 rows written out of 100, or a cancel that came after the
    // last row. wasCanceled() has to be read before close(), since closing a QProgressDialog
    // counts as cancelling it.
    if (ilerleme.wasCanceled() || yazilan < satirlar.size()) {
      tr.rollback();
      ilerleme.close();
      ui::msg::bilgi(s("Aktarım iptal edildi. Hiçbir öğrenci aktarılmadı."), this);
      return;
    }
    // Inside the try, so a failing commit is rolled back and reported like a failing row.
    tr.commit();
  } catch (const aktarim::Hata &e) {
    // Rolled back before the message, so the transaction does not stay open while the user reads
    // it.
    tr.rollback();
    ilerleme.close();
    ui::msg::uyari(e.mesaj(), this);
    return;
  } catch (const fb::Error &e) {
    tr.rollback();
    ilerleme.close();
    ui::msg::uyari(e.message() + QLatin1Char('\r') + s("Hiçbir öğrenci aktarılmadı."), this);
    return;
  }
  ilerleme.close();
  ui::msg::bilgi(aktarim::tamamlandiMetni(yazilan), this);
}
