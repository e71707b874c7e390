/*
 * Fills the variables of a contract template from a dialog and opens the result in the preview or
 * the designer. The constructor sets starting values from the student's card, the current contract
 * and its notes, and nothing here writes the boxes back to those datasets. Both commands go
 * through calistir, which checks the dates, loads the template named by sablon(), hands over the
 * texts from degiskenler() and then runs the report. The boxes are read afresh on each run, so the
 * user can change a value and print again without closing the dialog.
 */
#include "finance/tfrmsozlesmeyazdir.h"

#include "data/dmodulkres.h"
#include "data/fb/abstractdataset.h"
#include "data/ogrencikarti.h"
#include "finance/finansortak.h"
#include "finance/kartraporu.h"
#include "reporting/engine/report.h"
#include "ui/editors.h"
#include "ui/enternavigation.h"

#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// baslik is the text on the radio button; dosya is the key that sablon() returns and that
// setSablon() and the photo step in calistir compare with, so a renamed template must be changed
// in those places too.
struct Secenek {
  const char *baslik;
  const char *dosya;
};
// The order matters: the buttons appear in this order and the constructor checks the last one, so
// a template appended here would become the default.
const Secenek kSablonlar[] = {{"Sözleşme-1", "sozlesme.fr3"},
                              {"Sözleşme-2", "sozlesme_hususi.fr3"},
                              {"Sözleşme-3", "sozlesme3.fr3"},
                              {"Sözleşme MEB", "sozlesme_meb.fr3"}};

// An empty or invalid date prints as nothing; 5 March 2024 becomes "05.03.2024".
QString tarihMetni(const ui::DateEdit *e) {
  const QDate d = e->date();
  return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

// A box without an amount gives empty text, which keeps "not entered" apart from a zero amount.
QString tutarMetni(const ui::MoneyEdit *e) {
  const auto m = e->money();
  return m ? m->toDisplay() : QString();
}

} // namespace

// The transaction, the card and both datasets are only referred to, not owned, so they must
// outlive the dialog. The card may be null; the person's name and the photo are then left out.
TfrmSozlesmeYazdir::TfrmSozlesmeYazdir(fb::Transaction &t, kres::OgrenciKarti *kart,
                                       fb::AbstractDataset &sozlesmeler,
                                       fb::AbstractDataset &senetler, QWidget *parent)
    : QDialog(parent), m_t(t), m_kart(kart), m_sozlesmeler(sozlesmeler), m_senetler(senetler) {
  setWindowTitle(QStringLiteral("Sözleşme Yazdır"));
  setAccessibleName(windowTitle());
  auto *v = new QVBoxLayout(this);
  auto *alanlar = new QWidget(this);
  auto *f = new QFormLayout(alanlar);
  // The three helpers add a labelled row each, so the order of the calls below is the order of the
  // boxes on the form.
  auto tarih = [&](const QString &baslik) {
    auto *e = new ui::DateEdit(alanlar);
    e->setAccessibleName(baslik);
    f->addRow(baslik, e);
    return e;
  };
  auto tutar = [&](const QString &baslik) {
    auto *e = new ui::MoneyEdit(alanlar);
    e->setAccessibleName(baslik);
    f->addRow(baslik, e);
    return e;
  };
  auto metin = [&](const QString &baslik) {
    auto *e = new QLineEdit(alanlar);
    e->setAccessibleName(baslik);
    f->addRow(baslik, e);
    return e;
  };
  m_baslama = tarih(QStringLiteral("Sözleşme Başlama Tarihi"));
  m_bitis = tarih(QStringLiteral("Bitiş Tarihi"));
  m_tamGun = tutar(QStringLiteral("Tam Gün İçin Aylık Ücret"));
  m_yarimGun = tutar(QStringLiteral("Yarım Gün İçin Aylık Ücret"));
  m_duzenleme = tarih(QStringLiteral("Düzenleme Tarihi"));
  m_kisi = metin(QStringLiteral("Sözleşmenin Düzenlendiği Kişi"));
  m_tutar = tutar(QStringLiteral("Tutarı"));
  m_indirimli = tutar(QStringLiteral("İndirimli Tutarı"));
  m_vadeSayisi = metin(QStringLiteral("Vade Sayısı"));
  m_sonGun = metin(QStringLiteral("Son Ödeme Günü (Her Ayın)"));
  m_sonTarih = tarih(QStringLiteral("Son Ödeme Tarihi"));
  v->addWidget(alanlar);
  ui::installEnterNavigation(alanlar);

  m_duzenleme->setDate(QDate::currentDate());
  if (m_kart)
    m_kisi->setText(finans::adSoyad(m_kart->ogrenci().value(QStringLiteral("ADI")),
                                    m_kart->ogrenci().value(QStringLiteral("SOYADI"))));
  m_tutar->setMoney(finans::para(m_sozlesmeler.value(QStringLiteral("TOPLAMTUTAR"))));
  // Copied by hand because the connection that follows is not yet made when the total is first
  // set.
  m_indirimli->setMoney(m_tutar->money());
  // The link runs one way: editing the total overwrites the discounted amount, while editing the
  // discounted amount leaves the total alone.
  connect(m_tutar, &ui::MoneyEdit::userEdited, this,
          [this](std::optional<Money> m) { m_indirimli->setMoney(m); });
  // With 10 notes the box shows "10" and the last payment date comes from row 9, the last in the
  // dataset's own order. Without notes the box shows "0" and the date is not set.
  m_vadeSayisi->setText(QString::number(m_senetler.rowCount()));
  if (m_senetler.rowCount() > 0)
    m_sonTarih->setDate(
        m_senetler.value(m_senetler.rowCount() - 1, QStringLiteral("VADETARIHI")).toDate());

  auto *secim = new QGroupBox(QStringLiteral("Sözleşme"), this);
  auto *sh = new QHBoxLayout(secim);
  for (const Secenek &s : kSablonlar) {
    auto *r = new QRadioButton(QString::fromUtf8(s.baslik), secim);
    r->setAccessibleName(r->text());
    // The file name travels with the button as a property, so the choice can be read back without
    // relying on the caption or position.
    r->setProperty("dosya", QString::fromUtf8(s.dosya));
    sh->addWidget(r);
    m_sablonlar << r;
  }
  // Must agree with the fallback in sablon(), which names the same template.
  m_sablonlar.last()->setChecked(true);
  v->addWidget(secim);

  auto *h = new QHBoxLayout;
  h->addStretch();
  for (const auto &[yazi, yap] : std::initializer_list<std::pair<QString, std::function<void()>>>{
           {QStringLiteral("Yazdır"), [this] { Yazdir(); }},
           {QStringLiteral("Tasarla"), [this] { Tasarla(); }},
           {QStringLiteral("Kapat"), [this] { reject(); }}}) {
    auto *b = new QPushButton(yazi, this);
    b->setAccessibleName(yazi);
    // In a QDialog, Enter would otherwise press an auto-default button and could start printing
    // while the boxes are being filled in.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, yap);
    h->addWidget(b);
  }
  v->addLayout(h);
}

QString TfrmSozlesmeYazdir::sablon() const {
  for (QRadioButton *r : m_sablonlar)
    if (r->isChecked())
      return r->property("dosya").toString();
  return QStringLiteral("sozlesme_meb.fr3");
}

// An unknown file name matches no button and leaves the present choice as it is. The buttons share
// one parent, so checking one unchecks the others.
void TfrmSozlesmeYazdir::setSablon(const QString &dosya) {
  for (QRadioButton *r : m_sablonlar)
    if (r->property("dosya").toString() == dosya)
      r->setChecked(true);
}

// All the keys are present on every call; an empty box gives empty text under its key instead of
// dropping it.
QVariantMap TfrmSozlesmeYazdir::degiskenler() const {
  return {{QStringLiteral("baslamatar"), tarihMetni(m_baslama)},
          {QStringLiteral("bitistar"), tarihMetni(m_bitis)},
          {QStringLiteral("tamgunucret"), tutarMetni(m_tamGun)},
          {QStringLiteral("yarimgunucret"), tutarMetni(m_yarimGun)},
          {QStringLiteral("duzenlemetarihi"), tarihMetni(m_duzenleme)},
          {QStringLiteral("duzenlenenkisi"), m_kisi->text()},
          {QStringLiteral("geneltutar"), tutarMetni(m_tutar)},
          {QStringLiteral("indirimlitutar"), tutarMetni(m_indirimli)},
          {QStringLiteral("vadesayisi"), m_vadeSayisi->text()},
          {QStringLiteral("sonodemegunu"), m_sonGun->text()},
          {QStringLiteral("sonodemetarihi"), tarihMetni(m_sonTarih)}};
}

void TfrmSozlesmeYazdir::calistir(bool tasarim) {
  if (!ui::checkDates(this))
    return;
  finans::komut(this, [&] {
    report::Report rapor;
    if (!finans::sablonYukle(rapor, sablon(), this))
      return;
    // The data source stays alive in this scope until raporCalistir has returned. The values of
    // the boxes are given to it before kur ties it to the report.
    finans::KartRaporu kaynak(m_t, m_kart, &m_sozlesmeler, &m_senetler);
    kaynak.setYazdirmaDegerleri(degiskenler());
    kaynak.kur(rapor);
    // The first contract layout shows the child's photo.
    if (sablon() == QLatin1String("sozlesme.fr3") && m_kart) {
      const QString resim = m_kart->ogrenci().value(QStringLiteral("RESMI")).toString();
      if (!resim.isEmpty()) {
        // A missing or unreadable picture file gives a null image, and the template's own picture
        // is then left untouched.
        const QImage foto(QDir(kres::session().pictureFolder).filePath(resim));
        if (!foto.isNull())
          rapor.setPicture(QStringLiteral("Picture1"), foto);
      }
    }
    finans::raporCalistir(rapor, tasarim ? finans::RaporModu::Tasarim : finans::RaporModu::Onizleme,
                          this);
  });
}

// Opens the preview, not the printer directly.
void TfrmSozlesmeYazdir::Yazdir() {
  calistir(false);
}
void TfrmSozlesmeYazdir::Tasarla() {
  calistir(true);
}
