/*
 * Builds the filter controls of the report screens, reads them back into an OgrenciFiltresi, and
 * runs the report or hands its recipients to SMS sending. RaporCercevesi::kur lays out the window
 * and has Filtreler::kur create the controls; later Filtreler::oku turns their state into the
 * filter, falling back to the session's branch and term. sablonCalistir loads a template, lets the
 * screen attach its data through a callback, and only then runs it. Controls a screen did not ask
 * for stay null, so the reading methods test each pointer first.
 */
#include "reporting/raporfiltreleri.h"

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "data/helpers.h"
#include "finance/finansortak.h"
#include "finance/raporortak.h"
#include "reporting/dmodulrapor.h"
#include "reporting/engine/report.h"
#include "ui/editors.h"
#include "ui/msg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace raporlar {

// `kutular` is a sum of Kutu flags: Sinif | Sube is 9 and creates just those two controls. The
// checks run in a fixed order, which also fixes the order of the form rows.
void Filtreler::kur(QWidget *ekran, fb::Transaction &tr, QFormLayout *form, int kutular) {
  // The class list is bound to the session's term, not to the one picked in the "Dönem" box;
  // picking another term there does not reload it here.
  const QVariantMap dp{{QStringLiteral("donem"), kres::session().term}};
  if (kutular & Sinif) {
    // Classes that are active or have no state, of no term or the active one.
    sinif = finans::secimKutusu(
        ekran, tr,
        QStringLiteral("select ID, SINIFADI from SINIFLAR where COALESCE(DURUMU, 1) = 1"
                       " and (DONEMID is null or DONEMID = 0 or DONEMID = :donem)"
                       " order by SINIFADI"),
        dp, QStringLiteral("SINIFADI"), QStringLiteral("Sınıf"));
    form->addRow(QStringLiteral("Sınıf"), sinif);
  }
  if (kutular & OgrenimSekli) {
    ogrenimSekli = finans::secimKutusu(
        ekran, tr,
        QStringLiteral("select ID, OGRENIMSEKLI from OGRENIMSEKLI order by OGRENIMSEKLI"), {},
        QStringLiteral("OGRENIMSEKLI"), QStringLiteral("Öğrenim Şekli"));
    form->addRow(QStringLiteral("Öğrenim Şekli"), ogrenimSekli);
  }
  if (kutular & KayitDurumu) {
    kayitDurumu = new QComboBox(ekran);
    kayitDurumu->setAccessibleName(QStringLiteral("Kayıt Durumu"));
    kayitDurumu->addItems(kayitDurumlari());
    form->addRow(QStringLiteral("Kayıt Durumu"), kayitDurumu);
  }
  if (kutular & Sube) {
    sube = finans::secimKutusu(ekran, tr,
                               QStringLiteral("select ID, SUBE, SUBENO from KURUM order by SUBENO"),
                               {}, QStringLiteral("SUBE"), QStringLiteral("Şube No"));
    // Without the right the box still exists but gets no form row, and hide() marks it so that
    // secilenSube() ignores it.
    if (kres::hak(QStringLiteral("TAMYETKI")))
      form->addRow(QStringLiteral("Şube No"), sube);
    else
      sube->hide();
  }
  if (kutular & Donem) {
    // Lists the terms of the session's branch, whatever "Şube No" shows.
    donem = finans::secimKutusu(ekran, tr,
                                QStringLiteral("select ID, DONEMADI from DONEM where SUBENO = :sube"
                                               " order by DONEMADI"),
                                {{QStringLiteral("sube"), kres::session().branch}},
                                QStringLiteral("DONEMADI"), QStringLiteral("Dönem"));
    form->addRow(QStringLiteral("Dönem"), donem);
  }
  if (kutular & OzelAlan) {
    ozelAlan = new QLineEdit(ekran);
    ozelAlan->setAccessibleName(QStringLiteral("Özel Alan"));
    ozelAlan->setMaxLength(100); // OGRENCI.OZELALAN3
    form->addRow(QStringLiteral("Özel Alan"), ozelAlan);
  }
  if (kutular & Sirala) {
    sirala = new QComboBox(ekran);
    sirala->setAccessibleName(QStringLiteral("Sırala"));
    // The empty first entry stands for no sorting. oku() passes the shown text to siralamaOf, so a
    // caption changed here has to stay one that function knows.
    sirala->addItems({QString(), QStringLiteral("Adına Göre"), QStringLiteral("Soyadına Göre"),
                      QStringLiteral("Öğrenci Numarasına Göre")});
    form->addRow(QStringLiteral("Sırala"), sirala);
    sinifBagimsiz = new QCheckBox(QStringLiteral("Sınıf Bağımsız Sırala"), ekran);
    sinifBagimsiz->setAccessibleName(sinifBagimsiz->text());
    form->addRow(QString(), sinifBagimsiz);
  }
}

// isHidden() is true only after an explicit hide, so the choice also counts while the window
// itself is not yet shown. The result is the SUBENO text, not the row's ID; an empty one falls
// back to the session's branch.
QString Filtreler::secilenSube() const {
  if (sube && !sube->isHidden()) {
    const QString s = finans::secilenDeger(sube, QStringLiteral("SUBENO")).toString();
    if (!s.isEmpty())
      return s;
  }
  return kres::session().branch;
}

// An ID of 0 means nothing is chosen, as does a missing box; both give the session's term.
int Filtreler::secilenDonem() const {
  const int d = donem ? finans::secilenId(donem) : 0;
  return d ? d : kres::session().term;
}

// Class and education type stay unset when their ID is 0, so the filter carries no value instead
// of a search for 0. The session's class restriction is copied next to the chosen class, and the
// query decides between them.
OgrenciFiltresi Filtreler::oku() const {
  OgrenciFiltresi f;
  f.sube = secilenSube();
  f.donem = secilenDonem();
  f.sinifKisiti = kres::session().classRestriction;
  if (sinif && finans::secilenId(sinif))
    f.sinif = finans::secilenId(sinif);
  if (ogrenimSekli && finans::secilenId(ogrenimSekli))
    f.ogrenimSekli = finans::secilenId(ogrenimSekli);
  if (kayitDurumu)
    f.kayitDurumu = kayitDurumu->currentText();
  if (ozelAlan)
    f.ozelAlan = ozelAlan->text();
  if (sirala)
    f.siralama = siralamaOf(sirala->currentText());
  if (sinifBagimsiz)
    f.sinifBagimsiz = sinifBagimsiz->isChecked();
  return f;
}

QButtonGroup *secenekGrubu(QWidget *ekran, QBoxLayout *l, const QString &baslik,
                           const QStringList &metinler, int secili) {
  auto *kutu = new QGroupBox(baslik, ekran);
  auto *v = new QVBoxLayout(kutu);
  auto *g = new QButtonGroup(ekran);
  for (const QString &m : metinler) {
    auto *r = new QRadioButton(m, kutu);
    r->setAccessibleName(m);
    // The group's size before the add is the new id, so three texts get 0, 1 and 2. Callers can
    // use checkedId() as an index into `metinler`.
    g->addButton(r, int(g->buttons().size()));
    v->addWidget(r);
  }
  // A `secili` outside the list finds no button, and the group starts with nothing checked.
  if (QAbstractButton *b = g->button(secili))
    b->setChecked(true);
  l->addWidget(kutu);
  return g;
}

// `formaEkle` runs when the shared filters already exist, and `sagaEkle` when `sekil` is set too.
// `sms` is assigned after both, so neither callback may use it.
void RaporCercevesi::kur(QDialog *ekran, fb::Transaction &tr, Filtreler &filtreler,
                         const QStringList &sekiller, int secili, const Komutlar &komutlar,
                         const std::function<void(QFormLayout *form)> &formaEkle,
                         const std::function<void(QVBoxLayout *sag)> &sagaEkle) {
  auto *v = new QVBoxLayout(ekran);
  auto *ust = new QHBoxLayout;
  auto *form = new QFormLayout;
  using F = Filtreler;
  filtreler.kur(ekran, tr, form,
                F::Sinif | F::OgrenimSekli | F::KayitDurumu | F::Sube | F::Donem | F::OzelAlan |
                    F::Sirala);
  if (formaEkle)
    formaEkle(form);
  ust->addLayout(form, 1);
  auto *sag = new QVBoxLayout;
  sekil = secenekGrubu(ekran, sag, QStringLiteral("Rapor Şekli"), sekiller, secili);
  if (sagaEkle)
    sagaEkle(sag);
  sag->addStretch();
  ust->addLayout(sag);
  v->addLayout(ust, 1);

  auto *h = new QHBoxLayout;
  finans::raporDugmesi(ekran, h, QStringLiteral("Listele"), komutlar.listele);
  finans::raporDugmesi(ekran, h, QStringLiteral("Tasarla"), komutlar.tasarla);
  sms = finans::raporDugmesi(ekran, h, QStringLiteral("Sms Gönder"), komutlar.smsGonder);
  sms->setEnabled(false);
  h->addStretch();
  finans::raporDugmesi(ekran, h, QStringLiteral("Kapat"), [ekran] { ekran->reject(); });
  v->addLayout(h);
}

bool sablonCalistir(QWidget *ekran, fb::Transaction &tr, const QString &dosya, bool tasarim,
                    const std::function<void(report::Report &)> &hazirla) {
  finans::yaziylaKur();
  report::Report rapor;
  if (tasarim) {
    const QString yol = kres::reports::templatePath(dosya, true);
    // In design mode a failed load stops the run only if the file exists, meaning it could not be
    // read. A file that is not there passes through with the report still empty.
    if (!rapor.load(yol) && QFileInfo::exists(yol)) {
      ui::msg::uyari(rapor.errorString(), ekran);
      return false;
    }
  } else if (!kres::reports::loadTemplate(rapor, dosya, true, ekran)) {
    return false;
  }
  // The data is attached after loading and before the run. `rapor` lives only until this function
  // returns, so the callback must not keep a reference to it.
  if (hazirla)
    hazirla(rapor);
  finans::oturumDegiskenleri(rapor, tr);
  finans::raporCalistir(rapor, tasarim ? finans::RaporModu::Tasarim : finans::RaporModu::Onizleme,
                        ekran);
  return true;
}

// Session variables are not set here, unlike in sablonCalistir; the caller passes a report that is
// already complete.
void hazirCalistir(QWidget *ekran, report::Report &rapor) {
  finans::raporCalistir(rapor, finans::RaporModu::Onizleme, ekran);
}

std::shared_ptr<report::DataSource> kaynak(const QString &ad, fb::AbstractDataset *ds) {
  return std::make_shared<finans::DatasetKaynagi>(ad, ds);
}

// Uses the session's branch, even if the filter form has another one chosen.
std::shared_ptr<report::DataSource> rpKurum(fb::Transaction &tr) {
  return finans::sorguKaynagi(
      QStringLiteral("rpKurum"), tr,
      QStringLiteral("select * from KURUM where SUBENO = :sube order by ID"),
      {{QStringLiteral("sube"), kres::session().branch}});
}

kres::SmsAliciListesi smsAlicilari(const fb::AbstractDataset &ds, bool anneye, bool babaya,
                                   bool iletisim) {
  kres::SmsAliciListesi l;
  // A column the dataset lacks reads as empty text. A list without OGRENCICEPTEL therefore yields
  // no contact recipients instead of failing.
  auto deger = [&ds](int r, const char *alan) {
    const int i = ds.fieldIndex(QString::fromLatin1(alan));
    return i < 0 ? QString() : ds.value(r, i).toString();
  };
  for (int r = 0; r < ds.rowCount(); ++r) {
    // Adds one recipient, or none when no number is left after cleaning. Numbers are not compared:
    // two listed siblings with the same mother give her two entries, each from its own row.
    auto ekle = [&](const QString &ad, const QString &tel) {
      // clean-up, trim, clean-up again: what the gateway takes
      const QString temiz = telefonkarektertemizle(telefonkarektertemizle(tel).trimmed());
      if (temiz.isEmpty())
        return;
      kres::SmsAlici a;
      a.adisoyadi = ad;
      a.telefonu = temiz;
      // Both parents' names go along whoever the recipient is, so an entry for the father also
      // carries the mother's name.
      a.anneadi = deger(r, "ANNEADI");
      a.babadi = deger(r, "BABAADI");
      l << a;
    };
    if (anneye)
      ekle(deger(r, "ANNEADI"), deger(r, "ANNECEP"));
    if (babaya)
      ekle(deger(r, "BABAADI"), deger(r, "BABACEP"));
    if (iletisim)
      ekle(finans::adSoyad(deger(r, "ADI"), deger(r, "SOYADI")), deger(r, "OGRENCICEPTEL"));
  }
  return l;
}

void smsGonder(QWidget *ekran, const kres::SmsAliciListesi &alicilar) {
  // The list travels inside a QVariant under kSmsAlicilari, so the receiving screen has to read it
  // back as the same SmsAliciListesi type. An empty list is passed on as well.
  finans::ekranAc(ekran, QStringLiteral("TfrmSmsGonder"),
                  {{QString(kres::kSmsAlicilari), QVariant::fromValue(alicilar)}});
}

} // namespace raporlar
