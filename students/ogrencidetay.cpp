/*
 * Lays out two forms side by side in a scroll area and binds each to a one-row table of the
 * current student. The constructor declares the tables, describes the fields and then attaches the
 * datasets; it reads no rows itself. Loading, following the student and saving are left to
 * KartSayfasi.
 */
#include "students/ogrencidetay.h"

#include "data/fb/dataset.h"
#include "ui/enternavigation.h"
#include "ui/fieldform.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QString s(const char *utf8) {
  return QString::fromUtf8(utf8);
}

// Sets only the length limit; the other options keep their defaults.
ui::FieldOptions uzunluk(int n) {
  ui::FieldOptions o;
  o.maxLength = n;
  return o;
}

} // namespace

DetaySayfasi::DetaySayfasi(kres::OgrenciKarti &kart)
    : KartSayfasi(kart, s("Öğrenci Bilgileri - Detay")) {
  using ui::FieldKind;
  // `true` marks a one-row table, so a student without a row gets a new one to fill in. Both
  // tables stay in the default group 0 and are thus read whenever the page is shown.
  fb::Dataset *kimlik = tabloEkle(QStringLiteral("OGRENCI_KIMLIK"), true);
  fb::Dataset *detay = tabloEkle(QStringLiteral("OGRENCI_DETAY"), true);

  auto *alan = new QScrollArea(this);
  // Lets the content grow with the page; otherwise it would keep its own preferred size.
  alan->setWidgetResizable(true);
  alan->setFrameShape(QFrame::NoFrame);
  // A scroll area accepts focus by default and would be an extra stop for the Tab key among the
  // fields.
  alan->setFocusPolicy(Qt::NoFocus);
  auto *icerik = new QWidget;
  auto *h = new QHBoxLayout(icerik);

  auto *kimlikKutu = new QGroupBox(s("Öğrencinin Nüfus Cüzdanı Bilgileri"), icerik);
  kimlikKutu->setAccessibleName(kimlikKutu->title());
  m_kimlik = new ui::FieldForm(kimlikKutu);
  ui::FieldOptions neden;
  neden.items = {s("Doğum"), s("Yenileme"), s("Kayıp")};
  // The second item of each entry is the column of the bound dataset that the field edits, and
  // uzunluk() gives the longest text it accepts.
  m_kimlik->setFields({{s("N.C Seri"), "NCSERI", FieldKind::Text, uzunluk(10)},
                       {s("N.C Seri No"), "NCSERINO", FieldKind::Text, uzunluk(20)},
                       {s("İl"), "NUFKAYIL", FieldKind::Text, uzunluk(60)},
                       {s("İlçe"), "NUFKAYILCE", FieldKind::Text, uzunluk(60)},
                       {s("Mahalle/Köy"), "NUFMAHKOY", FieldKind::Text, uzunluk(60)},
                       {s("Cilt No"), "NUFCILTNO", FieldKind::Text, uzunluk(20)},
                       {s("Aile S.No"), "NUFSERI", FieldKind::Text, uzunluk(20)},
                       {s("Sıra No"), "NUFSIRANO", FieldKind::Text, uzunluk(20)},
                       {s("Verildiği Yer"), "NUFVERYER", FieldKind::Text, uzunluk(60)},
                       {s("Veriliş Nedeni"), "NUFVERNEDENI", FieldKind::Choice, neden},
                       {s("Veriliş Tarihi"), "NUFVERTARIHI", FieldKind::Date},
                       {s("Kayıt No"), "NUFKAYITNO", FieldKind::Text, uzunluk(20)}});
  m_kimlik->setDataset(kimlik);
  (new QVBoxLayout(kimlikKutu))->addWidget(m_kimlik);

  auto *digerKutu = new QGroupBox(s("Diğer"), icerik);
  digerKutu->setAccessibleName(digerKutu->title());
  m_diger = new ui::FieldForm(digerKutu);
  m_diger->setFields({{s("Kirada mı Oturuyor ?"), "KIRADAMI", FieldKind::Flag},
                      {s("Odası Var mı?"), "ODASIVARMI", FieldKind::Flag},
                      {s("Kendisi Yemek Yiyebiliyor mu?"), "KENDISIYEMEKYIYORMU", FieldKind::Flag},
                      {s("Sevdiği Yemekler"), "SEVDIGIYEMEKLER", FieldKind::Memo},
                      {s("Sevmediği Yemekler"), "SEVMEDIGIYEMEKLER", FieldKind::Memo},
                      {s("Fobileri"), "FOBILERI", FieldKind::Memo},
                      {s("Sevdiği Şeyler"), "HOBILERI", FieldKind::Memo},
                      {s("Diğer Çocuklarla İletişimi"), "ILETISIMI", FieldKind::Memo}});
  m_diger->setDataset(detay);
  (new QVBoxLayout(digerKutu))->addWidget(m_diger);

  // Equal stretch factors share the spare width evenly between the two boxes.
  h->addWidget(kimlikKutu, 1);
  h->addWidget(digerKutu, 1);
  // The scroll area takes ownership of icerik, which was created without a parent.
  alan->setWidget(icerik);
  auto *v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->addWidget(alan);
  // Called on the common parent of both forms, once their fields are in place.
  ui::installEnterNavigation(icerik);
}
