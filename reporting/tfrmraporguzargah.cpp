/*
 * Prints students by bus route, either as a list or as labels. Listele turns the filters, route
 * and sort choice into a query, fills m_liste and runs the template that sablon() names. Tasarla
 * opens the same template in design mode, and both supply its data through hazirla, so the
 * designer and the printed report see the same source names. The term comes from the filters, but
 * the branch comes from the session.
 */
#include "reporting/tfrmraporguzargah.h"

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "finance/finansortak.h"
#include "finance/raporortak.h"
#include "reporting/engine/report.h"
#include "ui/editors.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

TfrmRaporGuzargah::TfrmRaporGuzargah(fb::Connection &db, QWidget *parent)
    : QDialog(parent), m_tr(db) {
  setWindowTitle(QStringLiteral("Güzergah Raporu"));
  setAccessibleName(windowTitle());
  m_liste = new fb::Dataset(m_tr, this);
  auto *v = new QVBoxLayout(this);
  auto *form = new QFormLayout;
  using F = raporlar::Filtreler;
  m_filtreler.kur(this, m_tr, form, F::Donem | F::Sinif | F::OgrenimSekli);
  // The choices are the GENELTANIMLAR rows whose TURU is "Güzergah", sorted by their text in
  // IZAHAT.
  m_guzergah = finans::secimKutusu(
      this, m_tr,
      QStringLiteral("select ID, IZAHAT from GENELTANIMLAR where TURU = :turu order by IZAHAT"),
      {{QStringLiteral("turu"), QStringLiteral("Güzergah")}}, QStringLiteral("IZAHAT"),
      QStringLiteral("Güzergah"));
  form->addRow(QStringLiteral("Güzergah"), m_guzergah);
  v->addLayout(form);
  auto *h1 = new QHBoxLayout;
  // The option order matters in both groups: id 1 means sorting by student name here and printing
  // labels in the next group, as the setters, sablon and Listele assume.
  m_sira = raporlar::secenekGrubu(
      this, h1, {},
      {QStringLiteral("Güzergaha Göre Sırala"), QStringLiteral("Öğrenci Adına Göre Sırala")});
  m_cikti = raporlar::secenekGrubu(
      this, h1, {}, {QStringLiteral("Liste Yazdır"), QStringLiteral("Etiket Yazdır")});
  v->addLayout(h1);
  auto *h = new QHBoxLayout;
  finans::raporDugmesi(this, h, QStringLiteral("Listele"), [this] { Listele(); });
  finans::raporDugmesi(this, h, QStringLiteral("Tasarla"), [this] { Tasarla(); });
  h->addStretch();
  finans::raporDugmesi(this, h, QStringLiteral("Kapat"), [this] { reject(); });
  v->addLayout(h);
}

TfrmRaporGuzargah::~TfrmRaporGuzargah() {
  // Deleted by hand because m_tr, on which the dataset works, is destroyed before QObject removes
  // its children.
  delete m_liste;
}

void TfrmRaporGuzargah::setAdaGore(bool adaGore) {
  m_sira->button(adaGore ? 1 : 0)->setChecked(true);
}

void TfrmRaporGuzargah::setEtiket(bool etiket) {
  m_cikti->button(etiket ? 1 : 0)->setChecked(true);
}

QString TfrmRaporGuzargah::sablon() const {
  // Anything but id 1, including -1 for no checked button, falls back to the list template.
  return m_cikti->checkedId() == 1 ? QStringLiteral("guzergah_etiket.fr3")
                                   : QStringLiteral("guzergah.fr3");
}

void TfrmRaporGuzargah::hazirla(report::Report &r) {
  // Templates refer to the data by this name, so renaming it here would cut existing templates off
  // from their rows.
  r.addDataSource(raporlar::kaynak(QStringLiteral("rpGuzergah"), m_liste));
  r.addDataSource(raporlar::rpKurum(m_tr));
}

void TfrmRaporGuzargah::Listele() {
  finans::komut(this, [this] {
    const raporlar::OgrenciFiltresi o = m_filtreler.oku();
    raporlar::GuzergahFiltresi f;
    f.sube = kres::session().branch;
    f.donem = o.donem;
    f.sinif = o.sinif;
    f.ogrenimSekli = o.ogrenimSekli;
    // The route is matched by its text rather than its ID. With nothing selected the index is -1
    // and an empty string is passed.
    f.guzergah = m_guzergah->currentIndex() >= 0 ? m_guzergah->currentText() : QString();
    f.adaGore = m_sira->checkedId() == 1;
    m_liste->close();
    kres::queries::apply(*m_liste, raporlar::guzergah(f));
    m_liste->open();
    raporlar::sablonCalistir(this, m_tr, sablon(), false,
                             [this](report::Report &r) { hazirla(r); });
  });
}

void TfrmRaporGuzargah::Tasarla() {
  finans::komut(this, [this] {
    // The flag true is what separates designing from printing. The student query is not run here,
    // so m_liste stays as the last Listele left it.
    raporlar::sablonCalistir(this, m_tr, sablon(), true, [this](report::Report &r) { hazirla(r); });
  });
}
