/*
 * Edits the current row of a leave dataset that the caller owns. The form fields are bound to that
 * row, while the day count goes through a combo whose index is converted by gunDegeri and
 * gunSecenegi. Kaydet validates what the row holds, asks about an overlapping leave, posts the row
 * and then calls the owner's callback. The dataset is held by reference, so it must outlive the
 * dialog and stand on the wanted row before the constructor runs.
 */
#include "staff/tfrmpersonelizinekle.h"

#include "data/fb/dataset.h"
#include "finance/raporortak.h"
#include "staff/personelkurallari.h"
#include "ui/editors.h"
#include "ui/enternavigation.h"
#include "ui/fieldform.h"
#include "ui/guard.h"
#include "ui/msg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <cmath>

namespace {

QString s(const char *utf8) {
  return QString::fromUtf8(utf8);
}

} // namespace

QStringList TfrmPersonelIzinEkle::gunSecenekleri() {
  QStringList l{s("Tam Gün"), s("Yarım Gün")};
  // Starting at 2 makes the index equal to the number of days from here on: "2" sits at index 2
  // and "30" at index 30. gunDegeri and gunSecenegi rely on this, so an item inserted earlier
  // would shift their results.
  for (int g = 2; g <= 30; ++g)
    l << QString::number(g);
  return l;
}

// Index 0 gives 1.0, 1 gives 0.5 and 7 gives 7.0. A negative index, meaning no selection, also
// counts as a full day.
double TfrmPersonelIzinEkle::gunDegeri(int secenek) {
  if (secenek <= 0)
    return 1.0;
  if (secenek == 1)
    return 0.5;
  return double(secenek);
}

// Inverse of gunDegeri, comparing with a small tolerance because the value is a double. 0.5 gives
// 1, 1.0 gives 0 and 12.0 gives 12, while 0, 2.5 and 31 give -1.
int TfrmPersonelIzinEkle::gunSecenegi(double gun) {
  if (std::abs(gun - 0.5) < 1e-9)
    return 1;
  if (std::abs(gun - 1.0) < 1e-9)
    return 0;
  const double tam = std::round(gun);
  if (std::abs(gun - tam) < 1e-9 && tam >= 2 && tam <= 30)
    return int(tam);
  return -1;
}

TfrmPersonelIzinEkle::TfrmPersonelIzinEkle(fb::Dataset &izinler, const QString &personelAdi,
                                           std::function<void()> kaydedildi, QWidget *parent)
    : QDialog(parent), m_izinler(izinler), m_kaydedildi(std::move(kaydedildi)) {
  setWindowTitle(s("Personel İzin Formu"));
  setAccessibleName(windowTitle());
  auto *v = new QVBoxLayout(this);
  auto *ad = new QLabel(personelAdi, this);
  ad->setAccessibleName(s("Personel"));
  QFont f = ad->font();
  f.setBold(true);
  ad->setFont(f);
  v->addWidget(ad);
  m_form = new ui::FieldForm(this);
  using ui::FieldKind;
  m_form->setFields({
      {s("İzin Türü"),
       QStringLiteral("IZINTURU"),
       FieldKind::Choice,
       {.required = true,
        .items = {s("Hastalık"), s("Ücretli İzin"), s("Yakın Ölümü"), s("Ücretsiz İzin"),
                  s("Doğum"), s("Diğer")}}},
      {s("Tarih"), QStringLiteral("TARIH"), FieldKind::Date, {.required = true}},
      {s("İzin Gerekçesi"), QStringLiteral("GEREKCESI"), FieldKind::Memo},
  });
  m_form->setDataset(&m_izinler);
  v->addWidget(m_form, 1);
  auto *gun = new QFormLayout;
  m_gun = new QComboBox(this);
  m_gun->setAccessibleName(s("Gün Sayısı"));
  m_gun->addItems(gunSecenekleri());
  // A stored value that is not offered gives -1, which leaves the combo without a selection and
  // the row's value unchanged.
  m_gun->setCurrentIndex(gunSecenegi(m_izinler.value(QStringLiteral("GUNTURU")).toDouble()));
  // QComboBox emits activated for a user's choice and not for setCurrentIndex, so showing the
  // stored value does not write to the row.
  connect(m_gun, &QComboBox::activated, this, [this](int i) {
    ui::guard(this, [&] { m_izinler.setValue(QStringLiteral("GUNTURU"), gunDegeri(i)); });
  });
  gun->addRow(s("Gün Sayısı"), m_gun);
  v->addLayout(gun);
  auto *h = new QHBoxLayout;
  h->addStretch(1);
  finans::raporDugmesi(this, h, s("Kaydet"), [this] { Kaydet(); });
  finans::raporDugmesi(this, h, s("Kapat"), [this] { reject(); });
  v->addLayout(h);
  setMinimumWidth(420);
  ui::installEnterNavigation(this);
}

// The checks read the dataset and not the widgets, and the first that fails puts the focus on its
// field and returns false with the dialog still open.
bool TfrmPersonelIzinEkle::Kaydet() {
  if (!ui::checkDates(this))
    return false;
  if (m_izinler.value(QStringLiteral("IZINTURU")).toString().trimmed().isEmpty()) {
    ui::msg::uyari(s("İzin Türünü Seçmediniz!"), this);
    m_form->focusField(QStringLiteral("IZINTURU"));
    return false;
  }
  const QDate tarih = m_izinler.value(QStringLiteral("TARIH")).toDate();
  if (!tarih.isValid()) {
    ui::msg::uyari(s("İzin Tarihini Girmediniz!"), this);
    m_form->focusField(QStringLiteral("TARIH"));
    return false;
  }
  const double gun = m_izinler.value(QStringLiteral("GUNTURU")).toDouble();
  if (gun <= 0) {
    ui::msg::uyari(s("Gün Sayısını Seçmediniz!"), this);
    m_gun->setFocus();
    return false;
  }
  // Becomes true after both the post and the callback have finished. A declined overlap question
  // or an exception leaves it false, so the dialog is not accepted.
  bool kaydedildi = false;
  ui::guard(this, [&] {
    const QDate cakisan = personel::cakisanIzin(
        m_izinler.transaction(), m_izinler.value(QStringLiteral("PERSONELID")).toLongLong(), tarih,
        gun, m_izinler.currentId());
    if (cakisan.isValid() &&
        !ui::msg::onay(s("Personelin %1 tarihli izni bu izinle çakışıyor!\r"
                         "Yine de Kaydetmek İstiyor musunuz?")
                           .arg(cakisan.toString(QStringLiteral("dd.MM.yyyy"))),
                       this))
      return;
    // The post comes before the callback so that the owner's commit includes this row.
    m_izinler.post();
    if (m_kaydedildi)
      m_kaydedildi();
    kaydedildi = true;
  });
  if (kaydedildi)
    accept();
  return kaydedildi;
}
