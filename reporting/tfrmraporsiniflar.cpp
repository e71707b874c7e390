/*
 * Lists classes in one of three modes and prints the result through a template file or, for the
 * gender mode, a layout built in code. The chosen radio decides the query, the layout and whether
 * SMS is offered. One dataset holds the last listing; the design and SMS actions use it without
 * querying again. Both kinds of layout address that dataset by the same name,
 * rpSinifOgrenciSayisi, which therefore has to agree in the data source and in every field
 * expression.
 */
#include "reporting/tfrmraporsiniflar.h"

#include "data/fb/dataset.h"
#include "finance/finansortak.h"
#include "finance/raporortak.h"
#include "reporting/engine/report.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

using raporlar::SinifModu;

TfrmRaporSiniflar::TfrmRaporSiniflar(fb::Connection &db, QWidget *parent)
    : QDialog(parent), m_tr(db) {
  setWindowTitle(QStringLiteral("Sınıf Raporu"));
  setAccessibleName(windowTitle());
  m_liste = new fb::Dataset(m_tr, this);

  raporlar::RaporCercevesi cerceve;
  // The captions must follow the order of the SinifModu values, because setMod() and mod() convert
  // directly between the enum and the button id.
  cerceve.kur(this, m_tr, m_filtreler,
              {QStringLiteral("Sınıf Listesi"), QStringLiteral("Sınıf Öğrenci Listesi"),
               QStringLiteral("Sınıf Listesi-Cinsiyet")},
              int(SinifModu::SinifOgrenciListesi),
              {[this] { Listele(); }, [this] { Tasarla(); }, [this] { SmsGonder(); }}, {},
              [this](QVBoxLayout *sag) {
                m_iletisim = new QCheckBox(QStringLiteral("İletişim Telefonuna"), this);
                m_iletisim->setAccessibleName(m_iletisim->text());
                m_iletisim->setChecked(true);
                sag->addWidget(m_iletisim);
              });
  m_mod = cerceve.sekil;
  m_sms = cerceve.sms;
}

// Deleted here because m_tr, which the dataset uses, is destroyed before QObject would delete its
// children.
TfrmRaporSiniflar::~TfrmRaporSiniflar() {
  delete m_liste;
}

void TfrmRaporSiniflar::setMod(SinifModu mod) {
  m_mod->button(int(mod))->setChecked(true);
}

SinifModu TfrmRaporSiniflar::mod() const {
  return SinifModu(std::max(0, m_mod->checkedId()));
}

namespace {
// Every mode other than SinifListesi gets the student template, Cinsiyet too. Both callers
// therefore deal with Cinsiyet before they ask for a file.
QString sablonu(SinifModu mod) {
  return mod == SinifModu::SinifListesi ? QStringLiteral("sinifraporu.fr3")
                                        : QStringLiteral("sinifraporuOgrencili.fr3");
}
} // namespace

void TfrmRaporSiniflar::Listele() {
  finans::komut(this, [this] {
    m_liste->close();
    kres::queries::apply(*m_liste, raporlar::sinifRaporu(m_filtreler.oku(), mod()));
    m_liste->open();
    // The plain class list has no students to write to, so the button is off in that mode. It is
    // set after open(), so it describes the rows just listed.
    m_sms->setEnabled(mod() != SinifModu::SinifListesi);
    // Shared by both paths below, so the built-in layout and the template files see the same two
    // data sources.
    auto hazirla = [this](report::Report &r) {
      r.addDataSource(raporlar::kaynak(QStringLiteral("rpSinifOgrenciSayisi"), m_liste));
      r.addDataSource(raporlar::rpKurum(m_tr));
    };
    if (mod() == SinifModu::Cinsiyet) {
      report::Report r;
      r.setTemplate(cinsiyetSablonu());
      hazirla(r);
      raporlar::hazirCalistir(this, r);
      return;
    }
    raporlar::sablonCalistir(this, m_tr, sablonu(mod()), false, hazirla);
  });
}

void TfrmRaporSiniflar::Tasarla() {
  if (mod() == SinifModu::Cinsiyet)
    return; // the built-in layout has no file
  finans::komut(this, [this] {
    raporlar::sablonCalistir(this, m_tr, sablonu(mod()), true, [this](report::Report &r) {
      r.addDataSource(raporlar::kaynak(QStringLiteral("rpSinifOgrenciSayisi"), m_liste));
      r.addDataSource(raporlar::rpKurum(m_tr));
    });
  });
}

void TfrmRaporSiniflar::SmsGonder() {
  // The radios may have been changed since the listing, so the test looks at the open dataset
  // itself: without the OGRENCICEPTEL field there are no numbers to collect.
  if (!m_liste->isOpen() || !m_liste->hasField(QStringLiteral("OGRENCICEPTEL")))
    return;
  raporlar::smsGonder(this,
                      raporlar::smsAlicilari(*m_liste, false, false, m_iletisim->isChecked()));
}

// Builds the page from five bands on a width of 190. The data band's name, Veri, is used inside
// the COUNT and SUM expressions of the summary, so renaming it means changing those texts as well.
report::Template TfrmRaporSiniflar::cinsiyetSablonu() {
  using namespace report;
  Template t = Template::blank();
  t.title = QStringLiteral("Sınıf Raporu");
  PageSpec &p = t.pages.first();
  // Makes a framed cell at the top of its band, 7 high. Callers change the height, the font or the
  // frame afterwards where a band needs something else.
  auto metin = [](const QString &ad, double x, double w, const QString &icerik, bool kalin,
                  HAlign h = HAlign::Left) {
    ReportObject o;
    o.name = ad;
    o.rect = QRectF(x, 0, w, 7);
    o.text = icerik;
    o.font.size = 9;
    o.font.bold = kalin;
    o.frame.setAll(true);
    o.hAlign = h;
    o.vAlign = VAlign::Center;
    return o;
  };
  Band baslik;
  baslik.type = BandType::ReportTitle;
  baslik.name = QStringLiteral("Baslik");
  baslik.height = 12;
  ReportObject b = metin(QStringLiteral("BaslikYazi"), 0, 190, QStringLiteral("SINIF RAPORU"), true,
                         HAlign::Center);
  b.rect.setHeight(10);
  b.font.size = 14;
  b.frame.setAll(false);
  baslik.objects << b;
  // Six edges bound five columns: column i runs from x[i] to x[i + 1], so the widths are 16, 60,
  // 50, 30 and 34, 190 together. A new column needs another edge, a heading, a field and a higher
  // loop limit.
  const double x[] = {0, 16, 76, 126, 156, 190};
  const char *basliklar[] = {"Sıra No", "Sınıf Adı", "Öğrenim Şekli", "Öğrenci Sayısı",
                             "Cinsiyeti"};
  const char *alanlar[] = {
      "[LINE#]", "[rpSinifOgrenciSayisi.\"SINIFADI\"]", "[rpSinifOgrenciSayisi.\"OGRENIMSEKLIX\"]",
      "[rpSinifOgrenciSayisi.\"OGRENCISAYISI\"]", "[rpSinifOgrenciSayisi.\"CINSIYETI\"]"};
  Band ust;
  ust.type = BandType::Header;
  ust.name = QStringLiteral("Sutunlar");
  ust.height = 7;
  Band veri;
  veri.type = BandType::MasterData;
  veri.name = QStringLiteral("Veri");
  veri.height = 7;
  veri.dataSet = QStringLiteral("rpSinifOgrenciSayisi");
  for (int i = 0; i < 5; ++i) {
    ust.objects << metin(QStringLiteral("Sutun%1").arg(i), x[i], x[i + 1] - x[i],
                         QString::fromUtf8(basliklar[i]), true);
    veri.objects << metin(QStringLiteral("Alan%1").arg(i), x[i], x[i + 1] - x[i],
                          QString::fromUtf8(alanlar[i]), false);
  }
  Band ozet;
  ozet.type = BandType::ReportSummary;
  ozet.name = QStringLiteral("Toplam");
  ozet.height = 8;
  ReportObject toplam = metin(QStringLiteral("ToplamYazi"), 0, 126,
                              QStringLiteral("Toplam Sınıf Sayısı : [COUNT(Veri)]"), true);
  toplam.frame.setAll(false);
  // Placed at 126 with width 30, exactly under the student count column, so the sum lines up with
  // the figures it adds.
  ReportObject sayi =
      metin(QStringLiteral("ToplamSayi"), 126, 30,
            QStringLiteral("[SUM(<rpSinifOgrenciSayisi.\"OGRENCISAYISI\">, Veri)]"), true);
  sayi.frame.setAll(false);
  ozet.objects << toplam << sayi;
  Band alt;
  alt.type = BandType::PageFooter;
  alt.name = QStringLiteral("SayfaAlti");
  alt.height = 7;
  ReportObject sayfa =
      metin(QStringLiteral("Sayfa"), 0, 95, QStringLiteral("Sayfa : [PAGE#]"), false);
  ReportObject tarih =
      metin(QStringLiteral("Tarih"), 95, 95, QStringLiteral("[DATE] [TIME]"), false, HAlign::Right);
  sayfa.frame.setAll(false);
  tarih.frame.setAll(false);
  alt.objects << sayfa << tarih;
  // The bands are copied into the page here, so objects added to the local variables after this
  // line would not be printed.
  p.bands << baslik << ust << veri << ozet << alt;
  return t;
}
