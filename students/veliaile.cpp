/*
 * Builds the student card page for the guardian, both parents, a third contact person, siblings
 * and household members. The page registers five tables in groups numbered like its inner tabs,
 * and opening a tab reads the group of that number. The three persons share one field list and one
 * form builder; a Kisi value picks the right form and dataset in each action. The guardian choice,
 * the living-together flag and the guardian's picture belong to the student record shared with the
 * card, so the page follows that dataset's signals to keep the radio buttons current.
 */
#include "students/veliaile.h"

#include "data/fb/dataset.h"
#include "data/fb/error.h"
#include "data/helpers.h"
#include "ui/enternavigation.h"
#include "ui/fieldform.h"
#include "ui/grid.h"
#include "ui/msg.h"
#include "ui/resimkutusu.h"

#include <QButtonGroup>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <tuple>

namespace {

QString s(const char *utf8) {
  return QString::fromUtf8(utf8);
}

const QString kAnne = QStringLiteral("ANNEBILGISI");
const QString kBaba = QStringLiteral("BABABILGISI");
const QString kUcuncu = QStringLiteral("OGRENCI_UCUNCUKISI");
const QString kKardesler = QStringLiteral("KARDESLERI");
const QString kBirlikte = QStringLiteral("BIRLIKTEYASADIKLARI");
const QString kEmail = QStringLiteral("EMAILADRESI");

ui::FieldOptions secenek(int uzunluk, const QString &grup = {}, bool genis = false) {
  ui::FieldOptions o;
  o.maxLength = uzunluk;
  o.group = grup;
  o.wide = genis;
  return o;
}

// The scroll area takes ownership of the content. It is itself returned without a parent, so the
// caller has to place it, here through addTab. Taking no focus keeps the area from being an extra
// stop between the fields.
QWidget *kaydirilan(QWidget *icerik) {
  auto *alan = new QScrollArea;
  alan->setWidgetResizable(true);
  alan->setFrameShape(QFrame::NoFrame);
  alan->setFocusPolicy(Qt::NoFocus);
  alan->setWidget(icerik);
  return alan;
}

// Both the sibling and the household list use these columns, so a field named here must exist in
// both tables.
QList<ui::GridColumn> yakinSutunlari() {
  ui::GridColumnOptions uveyOz;
  uveyOz.items = {s("Öz"), s("Üvey")};
  return {{s("Adı Soyadı"), QStringLiteral("ADISOYADI")},
          {s("Üvey - Öz"), QStringLiteral("UVEYOZ"), ui::ColumnFormat::Text, uveyOz},
          {s("Yaşı"), QStringLiteral("YASI")},
          {s("Açıklama"), QStringLiteral("ACIKLAMA")}};
}

} // namespace

AileSayfasi::AileSayfasi(kres::OgrenciKarti &kart)
    : KartSayfasi(kart, s("Veli ve Aile Bilgileri")) {
  // The last argument is the group number and has to match the position of the tab showing the
  // table: 0 for the parents, 1 for the two lists, 2 for the third person. Reordering the tabs
  // means renumbering here. The flag is true for tables edited as one person in a form and false
  // for the lists.
  fb::Dataset *anne = tabloEkle(kAnne, true, 0);
  fb::Dataset *baba = tabloEkle(kBaba, true, 0);
  fb::Dataset *kardes = tabloEkle(kKardesler, false, 1);
  fb::Dataset *birlikte = tabloEkle(kBirlikte, false, 1);
  fb::Dataset *ucuncu = tabloEkle(kUcuncu, true, 2);

  auto *v = new QVBoxLayout(this);
  v->setContentsMargins(4, 4, 4, 4);

  // The guardian: 1 = the mother, 0 = the father; nothing stored shows the
  // mother.
  auto *veli = new QHBoxLayout;
  m_veliAnne = new QRadioButton(s("Öğrenci Velisi Anne"), this);
  m_veliAnne->setAccessibleName(m_veliAnne->text());
  m_veliBaba = new QRadioButton(s("Öğrenci Velisi Baba"), this);
  m_veliBaba->setAccessibleName(m_veliBaba->text());
  // The button ids are the very values written to VELIANNEMI, so they can't be renumbered freely.
  auto *grup = new QButtonGroup(this);
  grup->addButton(m_veliAnne, 1);
  grup->addButton(m_veliBaba, 0);
  veli->addWidget(m_veliAnne);
  veli->addWidget(m_veliBaba);
  veli->addStretch(1);
  v->addLayout(veli);
  // idClicked comes from a user's click and not from setChecked. Storing the value may therefore
  // lead back to veliyiGoster through dataChanged without starting another write. A click on the
  // father's button stores 0.
  connect(grup, &QButtonGroup::idClicked, this, [this](int id) {
    if (this->kart().ogrenci().currentRow() < 0)
      return;
    try {
      this->kart().ogrenci().setValue(QStringLiteral("VELIANNEMI"), id);
    } catch (const fb::Error &e) {
      ui::msg::hata(e, this);
    }
  });
  fb::AbstractDataset &ogr = kart.ogrenci();
  // The buttons aren't bound to the field, so they are refreshed on each way the value can change:
  // another current row, a reload, and an edit.
  connect(&ogr, &fb::AbstractDataset::currentRowChanged, this, &AileSayfasi::veliyiGoster);
  connect(&ogr, &QAbstractItemModel::modelReset, this, &AileSayfasi::veliyiGoster);
  connect(&ogr, &QAbstractItemModel::dataChanged, this, &AileSayfasi::veliyiGoster);

  m_ic = new QTabWidget(this);
  m_ic->setAccessibleName(s("Veli ve Aile Sayfaları"));
  v->addWidget(m_ic, 1);

  // "Anne - Baba Bilgisi"
  {
    auto *icerik = new QWidget;
    auto *h = new QHBoxLayout(icerik);
    auto *babaKutu = new QGroupBox(s("Baba Bilgileri"), icerik);
    babaKutu->setAccessibleName(babaKutu->title());
    (new QVBoxLayout(babaKutu))->addWidget(m_baba = kisiFormu(Kisi::Baba, baba, babaKutu));
    auto *anneKutu = new QGroupBox(s("Anne Bilgileri"), icerik);
    anneKutu->setAccessibleName(anneKutu->title());
    auto *anneV = new QVBoxLayout(anneKutu);
    anneV->addWidget(m_anne = kisiFormu(Kisi::Anne, anne, anneKutu));
    // This flag sits in the mother's box but is a field of the student, hence a separate form
    // bound to the student dataset.
    m_ogrenciForm = new ui::FieldForm(anneKutu);
    m_ogrenciForm->setFields({{s("Anne - Baba Birlikte mi Yaşıyor?"),
                               QStringLiteral("ANNEBABADURUMU"), ui::FieldKind::Flag}});
    m_ogrenciForm->setDataset(&ogr);
    anneV->addWidget(m_ogrenciForm);
    auto *resimKutu = new QGroupBox(s("Veli Resmi"), icerik);
    resimKutu->setAccessibleName(resimKutu->title());
    m_resim = new ui::ResimKutusu(kart.ogrenci(), QStringLiteral("VELIRESMI"), s("Veli Resmi"),
                                  {.kamera = true, .silMetni = s("Sil")}, resimKutu);
    (new QVBoxLayout(resimKutu))->addWidget(m_resim);
    h->addWidget(babaKutu, 5);
    h->addWidget(anneKutu, 5);
    h->addWidget(resimKutu, 2, Qt::AlignTop);
    m_ic->addTab(kaydirilan(icerik), s("Anne - Baba Bilgisi"));
    ui::installEnterNavigation(icerik);
  }

  // "Kardeşleri ve Birlikte Yaşadıkları"
  {
    auto *icerik = new QWidget;
    auto *h = new QHBoxLayout(icerik);
    // One pass builds each list; the table name decides at the end which member keeps the grid.
    for (auto [tablo, baslik, ds] :
         {std::tuple{kKardesler, s("Kardeşleri"), kardes},
          std::tuple{kBirlikte, s("Evde Birlikte Yaşadıkları"), birlikte}}) {
      auto *kutu = new QGroupBox(baslik, icerik);
      kutu->setAccessibleName(baslik);
      new QVBoxLayout(kutu);
      ui::Grid *g = liste(tablo, baslik, kutu);
      g->setColumns(yakinSutunlari());
      g->setDataset(ds);
      (tablo == kKardesler ? m_kardesler : m_birlikte) = g;
      h->addWidget(kutu, 1);
    }
    m_ic->addTab(icerik, s("Kardeşleri ve Birlikte Yaşadıkları"));
  }

  // "Üçüncü Şahıs Bilgileri"
  {
    auto *icerik = new QWidget;
    auto *h = new QHBoxLayout(icerik);
    auto *kutu = new QGroupBox(s("Veliye ulaşılamayınca aranacak kişi"), icerik);
    kutu->setAccessibleName(kutu->title());
    (new QVBoxLayout(kutu))->addWidget(m_ucuncu = kisiFormu(Kisi::Ucuncu, ucuncu, kutu));
    h->addWidget(kutu, 3);
    h->addStretch(1);
    m_ic->addTab(kaydirilan(icerik), s("Üçüncü Şahıs Bilgileri"));
    ui::installEnterNavigation(icerik);
  }

  // Connected only after the tabs are added, because the first addTab already emits currentChanged
  // and would start a read while the page is still being built.
  connect(m_ic, &QTabWidget::currentChanged, this, [this](int i) {
    try {
      grupOku(i);
    } catch (const fb::Error &e) {
      ui::msg::hata(e, this);
    }
  });
}

// The order of the list is the order handed to the form. Six personal fields come first, then the
// relationship for the third person only, then six contact fields under one group title, and last
// two flags for a parent. That makes 14 fields for the mother or father and 13 for the third
// person, whose table therefore needs no SAGMI or OZMU here.
QList<ui::Field> kres::veliAlanlari(AileSayfasi::Kisi kisi) {
  using Kisi = AileSayfasi::Kisi;
  using ui::FieldKind;
  const QString iletisim = s("İletişim Bilgileri");
  QList<ui::Field> alanlar = {
      {s("Adı Soyadı"), "ADISOYADI", FieldKind::Text, secenek(130)},
      {s("TC Kimlik No"), "TCKIMLIKNO", FieldKind::Text, secenek(20)},
      {s("Doğum Tarihi"), "DOGUMTARIHI", FieldKind::Date},
      {s("Mesleği"), "MESLEGI", FieldKind::Text, secenek(100)},
      {s("Eğitim Durumu"), "MEZUNIYETDURUMU", FieldKind::Text, secenek(60)},
      {s("Çalışma Saatleri"), "CALISMASAATLERI", FieldKind::Text, secenek(60)}};
  if (kisi == Kisi::Ucuncu)
    alanlar << ui::Field{s("Yakınlığı"), "YAKINLIGI", FieldKind::Text, secenek(60)};
  alanlar +=
      QList<ui::Field>{{s("Ev Telefonu"), "EVTELEFONU", FieldKind::Text, secenek(30, iletisim)},
                       {s("İş Telefonu"), "ISTELEFONU", FieldKind::Text, secenek(30, iletisim)},
                       {s("Cep Telefonu"), "CEPTELEFONU", FieldKind::Text, secenek(30, iletisim)},
                       {s("E-Mail Adresi"), "EMAILADRESI", FieldKind::Text, secenek(100, iletisim)},
                       {s("Ev Adresi"), "EVADRESI", FieldKind::Memo, secenek(0, iletisim)},
                       {s("İş Adresi"), "ISADRESI", FieldKind::Memo, secenek(0, iletisim)}};
  if (kisi == Kisi::Anne)
    alanlar += QList<ui::Field>{{s("Anne Sağ"), "SAGMI", FieldKind::Flag},
                                {s("Öz Annesi"), "OZMU", FieldKind::Flag}};
  else if (kisi == Kisi::Baba)
    alanlar += QList<ui::Field>{{s("Baba Sağ"), "SAGMI", FieldKind::Flag},
                                {s("Öz Babası"), "OZMU", FieldKind::Flag}};
  return alanlar;
}

// The fields must be set before the editors are looked up by column name below. The buttons and
// the link capture kisi rather than a value, so each click works on the record that is current at
// that moment.
ui::FieldForm *AileSayfasi::kisiFormu(Kisi kisi, fb::Dataset *ds, QWidget *parent) {
  const QList<ui::Field> alanlar = kres::veliAlanlari(kisi);
  auto *f = new ui::FieldForm(parent);
  f->setFields(alanlar);
  f->setDataset(ds);
  // Caps the two address memos at twice the height of a one-line editor, so a hint of 24 pixels
  // gives at most 48.
  for (const QString &c : {QStringLiteral("EVADRESI"), QStringLiteral("ISADRESI")})
    f->editor(c)->setMaximumHeight(f->editor(QStringLiteral("ADISOYADI"))->sizeHint().height() * 2);

  kres::mailDugmesi(f, kEmail)->setObjectName(QStringLiteral("mail"));
  QToolButton *sms = kres::smsDugmesi(f);
  connect(sms, &QToolButton::clicked, this, [this, kisi] { SmsGonder(kisi); });
  f->addBeside(QStringLiteral("CEPTELEFONU"), sms);
  // The third person gets neither the copy link nor the address check on leaving the field.
  if (kisi != Kisi::Ucuncu) {
    auto *al =
        new QLabel(QStringLiteral("<a href=\"al\">%1</a>").arg(s("Öğrenci Bilgilerinden Al")), f);
    al->setAccessibleName(s("Öğrenci Bilgilerinden Al"));
    // Keyboard access has to be asked for, since a label's links otherwise answer the mouse alone.
    // The target "al" is only a placeholder; the handler ignores it.
    al->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(al, &QLabel::linkActivated, this, [this, kisi] { OgrenciBilgilerindenAl(kisi); });
    f->addBeside(QStringLiteral("EVTELEFONU"), al);
    // Leaving a parent's address checks it.
    f->editor(kEmail)->installEventFilter(this);
  }
  return f;
}

// Group 0 is included whichever tab is open. On the third tab the result is {0, 2}; on the first
// it is {0, 0}, so a caller must accept a repeated number.
QList<int> AileSayfasi::gosterilenGruplar() const {
  return {0, m_ic->currentIndex()};
}

ui::FieldForm *AileSayfasi::form(Kisi kisi) const {
  return kisi == Kisi::Anne ? m_anne : kisi == Kisi::Baba ? m_baba : m_ucuncu;
}

fb::Dataset *AileSayfasi::kisiTablosu(Kisi kisi) const {
  return tablo(kisi == Kisi::Anne ? kAnne : kisi == Kisi::Baba ? kBaba : kUcuncu);
}

// Without a current student or with a null value the mother is shown, but nothing is written to
// the record. A stored 1 also means the mother, and any other number, such as 0, the father.
void AileSayfasi::veliyiGoster() {
  const fb::AbstractDataset &ogr = kart().ogrenci();
  const bool anne = ogr.currentRow() < 0 || ogr.value(QStringLiteral("VELIANNEMI")).isNull() ||
                    ogr.value(QStringLiteral("VELIANNEMI")).toInt() == 1;
  m_veliAnne->setChecked(anne);
  m_veliBaba->setChecked(!anne);
}

// Needs a current row on both sides and does nothing otherwise. The student's home, work and
// mobile numbers and the address go to the parent's matching fields; the work address is left
// alone. An error at one field ends the copy, so the later ones are not attempted.
void AileSayfasi::OgrenciBilgilerindenAl(Kisi kisi) {
  fb::Dataset *ds = kisiTablosu(kisi);
  fb::AbstractDataset &ogr = kart().ogrenci();
  if (!ds || ogr.currentRow() < 0 || ds->currentRow() < 0)
    return;
  try {
    // Every value is copied, an empty one too.
    ds->setValue(QStringLiteral("EVTELEFONU"), ogr.value(QStringLiteral("OGRENCIEVTEL")));
    ds->setValue(QStringLiteral("ISTELEFONU"), ogr.value(QStringLiteral("OGRENCIISTEL")));
    ds->setValue(QStringLiteral("CEPTELEFONU"), ogr.value(QStringLiteral("OGRENCICEPTEL")));
    ds->setValue(QStringLiteral("EVADRESI"), ogr.value(QStringLiteral("OGRENCIADRES")));
  } catch (const fb::Error &e) {
    ui::msg::hata(e, this);
  }
}

// With no current person mailAc is still called, with an empty address.
void AileSayfasi::MailGonder(Kisi kisi) {
  fb::Dataset *ds = kisiTablosu(kisi);
  kres::mailAc(ds && ds->currentRow() >= 0 ? ds->value(kEmail).toString() : QString());
}

// The SMS screen opens in either case; without a current person its name and number are empty.
void AileSayfasi::SmsGonder(Kisi kisi) {
  fb::Dataset *ds = kisiTablosu(kisi);
  if (!ds || ds->currentRow() < 0) {
    kres::smsEkraniAc(kart(), QString(), QString());
    return;
  }
  kres::smsEkraniAc(kart(), ds->value(QStringLiteral("ADISOYADI")).toString(),
                    ds->value(QStringLiteral("CEPTELEFONU")).toString());
}

// Returns false only for a non-blank address that fails the check. A missing row or an address of
// mere spaces passes, as the field is optional.
bool AileSayfasi::emailCikis(Kisi kisi) {
  fb::Dataset *ds = kisiTablosu(kisi);
  if (!ds || ds->currentRow() < 0)
    return true;
  const QString adres = ds->value(kEmail).toString().trimmed();
  if (adres.isEmpty() || emailgecerlimi(adres))
    return true;
  // The message takes the focus and can cause further focus-out events. The flag makes eventFilter
  // ignore them, so that one wrong address doesn't raise a second warning on top of the first.
  m_soruda = true;
  ui::msg::uyari(s("E-Mail Adresini Yanlış Girdiniz!"), this);
  m_soruda = false;
  form(kisi)->focusField(kEmail);
  return false;
}

// Switching to another window or opening a popup such as a context menu is not leaving the field,
// so those two reasons skip the check. The result of emailCikis is not used to block anything: the
// event goes on to the base class, and the editor handles its loss of focus normally.
bool AileSayfasi::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::FocusOut && !m_soruda) {
    const auto neden = static_cast<QFocusEvent *>(event)->reason();
    if (neden != Qt::ActiveWindowFocusReason && neden != Qt::PopupFocusReason) {
      if (watched == m_anne->editor(kEmail))
        emailCikis(Kisi::Anne);
      else if (watched == m_baba->editor(kEmail))
        emailCikis(Kisi::Baba);
    }
  }
  return KartSayfasi::eventFilter(watched, event);
}
