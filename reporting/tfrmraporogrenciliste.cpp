/*
 * Builds a filter dialog whose listing, template design and SMS actions share one dataset. The
 * constructor passes the common report frame its three actions and two callbacks that add this
 * window's own check boxes, then keeps the radio group and the SMS button it gets back. A listing
 * refills the dataset from the filters and previews it. Design and SMS do not query again, so they
 * work on whatever the last listing left.
 */
#include "reporting/tfrmraporogrenciliste.h"

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "data/helpers.h"
#include "finance/finansortak.h"
#include "finance/raporortak.h"
#include "reporting/engine/report.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The row number is the output number that cikti() and setCikti() use, so caption and template
// must stay in one row, and reordering rows changes what a stored number means.
const char *const kCiktilar[][2] = {
    {"Liste", "OgrenciListesi.fr3"},
    {"Adresli Liste", "OgrenciListesiAdresli_yatay.fr3"},
    {"Etiket Basım", "ogrencilistesietiket.fr3"},
    {"Telefonlu Liste", "ogrencilistesiTelefonlu.fr3"},
    {"Telefonlu Liste-2", "ogrencilistesiTelefonlu_2.fr3"},
    {"Sağlık Tarama Formu Listesi", "sagliktarama.fr3"},
    {"Meslek'li Liste", "ogrencilistesiMeslek.fr3"},
};
} // namespace

QStringList TfrmRaporOgrenciListe::ciktilar() {
  QStringList l;
  for (const auto &c : kCiktilar)
    l << QString::fromUtf8(c[0]);
  return l;
}

// Out-of-range numbers are clamped rather than rejected: with seven rows, -1 gives row 0 and 9
// gives row 6, the "Meslek'li Liste" template.
QString TfrmRaporOgrenciListe::sablon(int cikti) {
  return QString::fromUtf8(kCiktilar[qBound(0, cikti, int(std::size(kCiktilar)) - 1)][1]);
}

TfrmRaporOgrenciListe::TfrmRaporOgrenciListe(fb::Connection &db, QWidget *parent)
    : QDialog(parent), m_tr(db) {
  setWindowTitle(QStringLiteral("Öğrenci Raporu"));
  setAccessibleName(windowTitle());
  m_liste = new fb::Dataset(m_tr, this);

  raporlar::RaporCercevesi cerceve;
  cerceve.kur(
      this, m_tr, m_filtreler, ciktilar(), 0,
      {[this] { Listele(); }, [this] { Tasarla(); }, [this] { SmsGonder(); }},
      [this](QFormLayout *form) {
        m_sut = new QCheckBox(QStringLiteral("Süt Kullanıyor"), this);
        m_sut->setAccessibleName(m_sut->text());
        form->addRow(QString(), m_sut);
      },
      [this](QVBoxLayout *sag) {
        auto *sms = new QGroupBox(QStringLiteral("Sms Gönderilecekler"), this);
        auto *sv = new QVBoxLayout(sms);
        m_anneye = new QCheckBox(QStringLiteral("Anneye"), sms);
        m_babaya = new QCheckBox(QStringLiteral("Baba'ya"), sms);
        m_iletisim = new QCheckBox(QStringLiteral("İletişim Telefonuna"), sms);
        for (QCheckBox *c : {m_anneye, m_babaya, m_iletisim}) {
          c->setAccessibleName(c->text());
          sv->addWidget(c);
        }
        sag->addWidget(sms);
      });
  m_cikti = cerceve.sekil;
  m_sms = cerceve.sms;
}

// The dataset works on m_tr, and members are destroyed before QObject deletes its children.
// Deleting it here ends it while the transaction still exists.
TfrmRaporOgrenciListe::~TfrmRaporOgrenciListe() {
  delete m_liste;
}

void TfrmRaporOgrenciListe::setCikti(int i) {
  if (auto *b = m_cikti->button(i))
    b->setChecked(true);
}

// checkedId() is -1 when no radio is checked; that case counts as the first output.
int TfrmRaporOgrenciListe::cikti() const {
  return std::max(0, m_cikti->checkedId());
}

void TfrmRaporOgrenciListe::raporuHazirla(report::Report &r) {
  auto kaynak = raporlar::kaynak(QStringLiteral("rpOgrencirapor"), m_liste);
  r.addDataSource(kaynak);
  r.addDataSource(raporlar::rpKurum(m_tr));
  // "dogumtarihi": the age of the row being printed, " 5 Yaş 1 Ay 20 Gün".
  r.setVariableResolver([kaynak](const QString &ad) -> std::optional<QVariant> {
    if (ad.compare(QStringLiteral("dogumtarihi"), Qt::CaseInsensitive) != 0)
      return std::nullopt;
    const QDate d = kaynak->value(kaynak->currentRow(), QStringLiteral("DOGUMTARIHI")).toDate();
    if (!d.isValid())
      return QVariant();
    const Yas y = YasHesapla(QDate::currentDate(), d);
    return QStringLiteral(" %1 Yaş %2 Ay %3 Gün").arg(y.yil).arg(y.ay).arg(y.gun);
  });
  QStringList adlar = r.variableNames();
  adlar << QStringLiteral("dogumtarihi");
  r.setVariableNames(adlar);
}

void TfrmRaporOgrenciListe::Listele() {
  finans::komut(this, [this] {
    raporlar::OgrenciFiltresi f = m_filtreler.oku();
    f.sutKullaniyor = m_sut->isChecked();
    // The dataset is closed before its query is replaced. The SMS button is enabled only after
    // open(), because SmsGonder() reads the recipients from these rows.
    m_liste->close();
    kres::queries::apply(*m_liste, raporlar::ogrenciListesi(f));
    m_liste->open();
    m_sms->setEnabled(true);
    raporlar::sablonCalistir(this, m_tr, sablon(cikti()), false,
                             [this](report::Report &r) { raporuHazirla(r); });
  });
}

void TfrmRaporOgrenciListe::Tasarla() {
  finans::komut(this, [this] {
    raporlar::sablonCalistir(this, m_tr, sablon(cikti()), true,
                             [this](report::Report &r) { raporuHazirla(r); });
  });
}

void TfrmRaporOgrenciListe::SmsGonder() {
  if (!m_liste->isOpen())
    return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  const kres::SmsAliciListesi l = raporlar::smsAlicilari(
      *m_liste, m_anneye->isChecked(), m_babaya->isChecked(), m_iletisim->isChecked());
  // The wait cursor covers only the collecting of recipients and is taken off before smsGonder()
  // runs with the window as its parent.
  QApplication::restoreOverrideCursor();
  raporlar::smsGonder(this, l);
}
