/*
 * Collects an employee, a date range, a branch and a report style, then runs the leave query and
 * passes the result to a report template. Listele and Tasarla share one path through calistir and
 * differ in the mode they give it: preview or design. The style radio decides both the query and
 * the template, so the two must stay in step. The query and the lookup lists work in the dialog's
 * own transaction.
 */
#include "staff/tfrmraporpersonelizin.h"

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "finance/finansortak.h"
#include "finance/raporortak.h"
#include "reporting/engine/report.h"
#include "staff/personelkurallari.h"
#include "ui/editors.h"
#include "ui/enternavigation.h"
#include "ui/guard.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QString s(const char *utf8) {
  return QString::fromUtf8(utf8);
}

} // namespace

TfrmRaporPersonelIzin::TfrmRaporPersonelIzin(fb::Connection &db, QWidget *parent)
    : QDialog(parent), m_tr(db) {
  setWindowTitle(s("Personel İzin Raporu"));
  setAccessibleName(windowTitle());
  m_izin = new fb::Dataset(m_tr, this);
  auto *v = new QVBoxLayout(this);
  auto *f = new QFormLayout;
  // The list is built once from the session's branch and leaves out employees with a leaving date.
  m_personel = finans::secimKutusu(
      this, m_tr,
      QStringLiteral("select ID, ADISOYADI from PERSONEL where SUBENO = :sube and AYRILISTARIHI"
                     " is null order by ADISOYADI"),
      {{QStringLiteral("sube"), kres::session().branch}}, QStringLiteral("ADISOYADI"),
      s("Personel Adı"));
  m_personel->setMinimumWidth(260);
  f->addRow(s("Personel Adı"), m_personel);
  m_t1 = finans::tarihKutusu(this, s("Başlangıç Tarihi"));
  m_t2 = finans::tarihKutusu(this, s("Bitiş Tarihi"));
  f->addRow(s("Başlangıç Tarihi"), m_t1);
  f->addRow(s("Bitiş Tarihi"), m_t2);
  // A branch without a name is listed under its number: SUBE null with SUBENO "02" shows "02".
  m_sube = finans::secimKutusu(this, m_tr,
                               QStringLiteral("select ID, SUBENO, coalesce(SUBE, SUBENO) as SUBE"
                                              " from KURUM order by SUBENO"),
                               {}, QStringLiteral("SUBE"), s("Şube"));
  f->addRow(s("Şube"), m_sube);
  // Only a user with every right reports on another branch.
  if (!kres::hak(QStringLiteral("TAMYETKI"))) {
    // The combo is hidden and not left out because calistir reads m_sube for every user. Its label
    // is a separate widget of the form layout and has to be hidden too.
    m_sube->hide();
    f->labelForField(m_sube)->hide();
  }
  v->addLayout(f);
  auto *secim = new QHBoxLayout;
  m_liste = new QRadioButton(s("Liste"), this);
  m_liste->setAccessibleName(m_liste->text());
  m_liste->setChecked(true);
  m_aylik = new QRadioButton(s("Aylık Rapor"), this);
  m_aylik->setAccessibleName(m_aylik->text());
  secim->addWidget(m_liste);
  secim->addWidget(m_aylik);
  secim->addStretch(1);
  v->addLayout(secim);
  auto *h = new QHBoxLayout;
  h->addStretch(1);
  finans::raporDugmesi(this, h, s("Listele"), [this] { Listele(); });
  finans::raporDugmesi(this, h, s("Tasarla"), [this] { Tasarla(); });
  finans::raporDugmesi(this, h, s("Kapat"), [this] { reject(); });
  v->addLayout(h);
  setMinimumWidth(420);
  ui::installEnterNavigation(this);
}

// The dataset must go before m_tr, a member that is destroyed earlier than the children deleted by
// the QObject base.
TfrmRaporPersonelIzin::~TfrmRaporPersonelIzin() {
  delete m_izin;
}

// Reads the same radio that sets k.aylik in calistir, so the monthly layout is matched with the
// monthly query.
QString TfrmRaporPersonelIzin::sablon() const {
  return m_aylik->isChecked() ? QStringLiteral("izinlisteaylik.fr3")
                              : QStringLiteral("izinliste.fr3");
}

// Nothing is queried unless the date range passes the check; Tasarla keeps the same rule because
// the designer also gets real rows.
void TfrmRaporPersonelIzin::Listele() {
  if (finans::aralikGecerli(this, s("Tarih Aralığı"), m_t1, m_t2))
    calistir(finans::RaporModu::Onizleme);
}

void TfrmRaporPersonelIzin::Tasarla() {
  if (finans::aralikGecerli(this, s("Tarih Aralığı"), m_t1, m_t2))
    calistir(finans::RaporModu::Tasarim);
}

void TfrmRaporPersonelIzin::calistir(finans::RaporModu mod) {
  finans::komut(this, [&] {
    personel::IzinRaporuKosulu k;
    k.baslangic = m_t1->date();
    k.bitis = m_t2->date();
    k.personelId = finans::secilenId(m_personel);
    const QString sube = finans::secilenDeger(m_sube, QStringLiteral("SUBENO")).toString();
    // An empty branch choice falls back to the session's branch, so the condition is not left
    // without one when the user picks nothing.
    k.sube = sube.isEmpty() ? kres::session().branch : sube;
    k.aylik = m_aylik->isChecked();
    // The dataset is reused between runs, so the previous result is closed before the new query
    // and its parameters are applied.
    m_izin->close();
    kres::queries::apply(*m_izin, personel::izinRaporu(k));
    m_izin->open();
    report::Report rapor;
    // Without a template there is nothing to run, and the command ends with the query open until
    // the next run closes it.
    if (!finans::sablonYukle(rapor, sablon(), this))
      return;
    // The source wraps m_izin itself, so the dataset has to stay open until raporCalistir returns.
    // The name is the one under which the template finds its rows.
    rapor.addDataSource(
        std::make_shared<finans::DatasetKaynagi>(QStringLiteral("rpPersonelizin"), m_izin));
    rapor.addDataSource(finans::kurumKaynagi(m_tr));
    finans::oturumDegiskenleri(rapor, m_tr);
    finans::raporCalistir(rapor, mod, this);
  });
}
