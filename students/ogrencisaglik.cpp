/*
 * Lays out the student's allergies as a list beside a long form for one health record. The
 * constructor does all the work: it registers both tables with the base page, then binds the grid
 * and the form to the datasets it got back. The print link emits formYazdir and leaves the
 * printing to whoever is connected.
 */
#include "students/ogrencisaglik.h"

#include "data/fb/dataset.h"
#include "ui/enternavigation.h"
#include "ui/fieldform.h"
#include "ui/grid.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

QString s(const char *utf8) {
  return QString::fromUtf8(utf8);
}

// Options for a field inside a titled group. The check boxes below leave the length at 0, as they
// have no text to limit.
ui::FieldOptions secenek(const QString &grup, int uzunluk = 0) {
  ui::FieldOptions o;
  o.group = grup;
  o.maxLength = uzunluk;
  return o;
}

} // namespace

SaglikSayfasi::SaglikSayfasi(kres::OgrenciKarti &kart)
    : KartSayfasi(kart, s("Öğrenci Sağlık Bilgisi")) {
  using ui::FieldKind;
  // The second argument differs with the use: false for the table shown as a list of rows, true
  // for the one shown as a single record.
  fb::Dataset *alerji = tabloEkle(QStringLiteral("ALERJILERI"), false);
  fb::Dataset *saglik = tabloEkle(QStringLiteral("OGRENCI_SAGLIK"), true);

  auto *h = new QHBoxLayout(this);
  h->setContentsMargins(4, 4, 4, 4);

  // "Alerjileri"
  auto *alerjiKutu = new QGroupBox(s("Alerjileri"), this);
  alerjiKutu->setAccessibleName(alerjiKutu->title());
  auto *av = new QVBoxLayout(alerjiKutu);
  // Asked for under the same table name that was registered above; the two have to stay equal.
  m_alerjiler = liste(QStringLiteral("ALERJILERI"), s("Alerjileri"), alerjiKutu);
  m_alerjiler->setColumns({{s("Besin Adı"), QStringLiteral("BESIN")},
                           {s("İlac Adı"), QStringLiteral("ILAC")},
                           {s("Notlar"), QStringLiteral("ACIKLAMA")}});
  m_alerjiler->setDataset(alerji);
  auto *yazdir = new QLabel(
      QStringLiteral("<a href=\"yazdir\">%1</a>").arg(s("Öğrenci Sağlık Bilgisi Formu Yazdır")),
      alerjiKutu);
  yazdir->setAccessibleName(s("Öğrenci Sağlık Bilgisi Formu Yazdır"));
  yazdir->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  // A signal connected to a signal: the link's address is dropped, and formYazdir goes out without
  // arguments.
  connect(yazdir, &QLabel::linkActivated, this, &SaglikSayfasi::formYazdir);
  av->addWidget(yazdir);
  h->addWidget(alerjiKutu, 2);

  // "Sağlık Bilgileri", in the column order of OGRENCI_SAGLIK.
  auto *saglikKutu = new QGroupBox(s("Sağlık Bilgileri"), this);
  saglikKutu->setAccessibleName(saglikKutu->title());
  auto *alan = new QScrollArea(saglikKutu);
  // Lets the form follow the width of the box, so that scrolling is needed for its height.
  alan->setWidgetResizable(true);
  alan->setFrameShape(QFrame::NoFrame);
  // Keeps the scroll area out of the tab order, so the keyboard goes from field to field.
  alan->setFocusPolicy(Qt::NoFocus);
  // Created without a parent because setWidget below hands it to the scroll area, which then owns
  // it.
  m_saglik = new ui::FieldForm;
  // These two texts are both the title of a group and the key that ties a field to it. They are
  // kept in variables so that setGroupColumns and the fields use exactly the same string.
  const QString gecirdigi = s("Geçirdiği Hastalıklar");
  const QString asilar = s("Aşılar");
  m_saglik->setColumns(2);
  // Eight illnesses in four columns fill two rows; the five vaccinations in five columns fill one.
  m_saglik->setGroupColumns(gecirdigi, 4);
  m_saglik->setGroupColumns(asilar, 5);
  // Options for a field that takes the full width of the form. The memo fields pass 0 as length,
  // the one-line texts their limit.
  auto genis = [](int uzunluk) {
    ui::FieldOptions o;
    o.maxLength = uzunluk;
    o.wide = true;
    return o;
  };
  // Some captions occur twice and differ by group and column: "Kızamık" is KIZAMIK among the
  // illnesses and KIZAMIKASI among the vaccinations, "Hepatit B" is HEPATITBHASTALIK and HEPATITB.
  // Swapping the columns would store an illness as a vaccination without any visible sign.
  m_saglik->setFields({
      {s("Konuşma Bozukluğu Var mı?"), "KONUSMABOZUKLUGUVARMI", FieldKind::Flag},
      {s("Davranış Bozukluğu Var mı?"), "DAVRANISBOZUKLUGUVARMI", FieldKind::Flag},
      {s("Görme Bozukluğu Var mı?"), "GORMEBOZUKLUGUVARMI", FieldKind::Flag},
      {s("Yürüme Bozukluğu Var mı?"), "YURUMEBOZUKLUGUVARMI", FieldKind::Flag},
      {s("Sağlık Sigortası Var mı?"), "SAGLIKSIGORTASIVARMI", FieldKind::Flag},
      {s("Hastanede Yattı mı?"), "HASTANEDEYATTIMI", FieldKind::Flag},
      {s("Alerjisi Var mı?"), "ALERJISIVARMI", FieldKind::Flag},
      {s("Engeli Var mı?"), "ENGELIVARMI", FieldKind::Flag},
      {s("Kaza Geçirdi mi?"), "KAZAGECIRDIMI", FieldKind::Flag},
      {s("Gittiği Hastane"), "GITTIGIHASTANE", FieldKind::Text, genis(100)},
      {s("Gittiği Doktor"), "GITTIGIDOKTOR", FieldKind::Text, genis(100)},
      {s("Kronik Hastalıkları"), "KRONIKHASTALIKLARI", FieldKind::Memo, genis(0)},
      {s("Kullandığı Protez ve Cihazlar"), "KULLANDIGIPROTEZVECIHAZLAR", FieldKind::Memo, genis(0)},
      {s("Sağlık Durumu (Öğrencinin herhangi bir hastalığı var mı?)"), "SAGLIKDURUMU",
       FieldKind::Text, genis(250)},
      {s("Öğrencinin Geçirdiği Hastalıklar"), "GECIRDIGIHASTALIKLAR", FieldKind::Text, genis(250)},
      {s("Sürekli Kullanmak zorunda olduğu İlaçlar"), "KULLANDIGIILACLAR", FieldKind::Text,
       genis(250)},
      {s("Uyguladığı Diyetler"), "DIYET", FieldKind::Text, genis(250)},
      {s("Velinin Öğrenci İçin Dikkat Edilmesini İstediği Şeyler"), "ACIKLAMALAR", FieldKind::Memo,
       genis(0)},
      {s("Kızamık"), "KIZAMIK", FieldKind::Flag, secenek(gecirdigi)},
      {s("Kabakulak"), "KABAKULAK", FieldKind::Flag, secenek(gecirdigi)},
      {s("Su Çiçeği"), "SUCICEGI", FieldKind::Flag, secenek(gecirdigi)},
      {s("Hepatit B"), "HEPATITBHASTALIK", FieldKind::Flag, secenek(gecirdigi)},
      {s("Sarılık"), "SARILIK", FieldKind::Flag, secenek(gecirdigi)},
      {s("Zaturre"), "ZATURRE", FieldKind::Flag, secenek(gecirdigi)},
      {s("Hepatit A"), "HEPATITA", FieldKind::Flag, secenek(gecirdigi)},
      {s("Menenjit"), "MENENJIT", FieldKind::Flag, secenek(gecirdigi)},
      {s("Çocuk Felci"), "COCUKFELCI", FieldKind::Flag, secenek(asilar)},
      {s("Kızamık"), "KIZAMIKASI", FieldKind::Flag, secenek(asilar)},
      {s("BCG"), "BCG", FieldKind::Flag, secenek(asilar)},
      {s("BDT"), "BDT", FieldKind::Flag, secenek(asilar)},
      {s("Hepatit B"), "HEPATITB", FieldKind::Flag, secenek(asilar)},
  });
  m_saglik->setDataset(saglik);
  // The editors are looked up by column name, so this has to come after setFields, and a renamed
  // column must be changed here too. The height limit keeps the three memo fields from pushing the
  // rest of the form far down.
  for (const char *c : {"KRONIKHASTALIKLARI", "KULLANDIGIPROTEZVECIHAZLAR", "ACIKLAMALAR"})
    m_saglik->editor(QString::fromLatin1(c))->setMaximumHeight(54);
  alan->setWidget(m_saglik);
  (new QVBoxLayout(saglikKutu))->addWidget(alan);
  h->addWidget(saglikKutu, 5);
  // Installed on the form alone; the allergy grid keeps its own handling of the Enter key.
  ui::installEnterNavigation(m_saglik);
}
