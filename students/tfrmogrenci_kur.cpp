// The student card's widgets: the fields of its main page and the search area
// under the pages.

#include "students/tfrmogrenci.h"

#include "data/fb/dataset.h"
#include "data/fb/error.h"
#include "students/ekranparcalari.h"
#include "students/kartsayfasi.h"
#include "students/ogrencikurallari.h"
#include "students/ogrencisutunlari.h"
#include "students/tfrmogrenci_p.h"
#include "ui/editors.h"
#include "ui/enternavigation.h"
#include "ui/fieldform.h"
#include "ui/grid.h"
#include "ui/msg.h"
#include "ui/resimkutusu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using kres::kart::adSoyad;
using kres::parca::s;

namespace {

// The limit of 60 equals that of the name fields on the main page; boxes for shorter values lower
// it after the call.
QLineEdit *aramaKutusu(const QString &ad, QWidget *parent) {
  auto *e = new QLineEdit(parent);
  e->setAccessibleName(ad);
  e->setMaxLength(60);
  return e;
}

// The empty first entry is what the box shows at the start and lets the user take a choice back.
// It shifts the others by one: the first of ogeler has index 1.
QComboBox *secimKutusu(const QString &ad, const QStringList &ogeler, QWidget *parent) {
  auto *c = new QComboBox(parent);
  c->setAccessibleName(ad);
  c->addItem(QString());
  c->addItems(ogeler);
  return c;
}

} // namespace

// Builds the five forms of the main page in three columns. The datasets must exist before the
// call, since the forms, the lookups and the picture box are bound to them here.
void TfrmOgrenci::anaSayfayiKur(QWidget *sayfa) {
  using ui::Field;
  using ui::FieldKind;
  using ui::FieldOptions;
  auto *grid = new QGridLayout(sayfa);

  // "Sınıf Bilgisi": the EGITIMLER row of the active term.
  auto *sinifKutu = new QGroupBox(s("Sınıf Bilgisi"), sayfa);
  sinifKutu->setAccessibleName(sinifKutu->title());
  m_sinif = new ui::FieldForm(sinifKutu);
  {
    // The class and education type fields take their choices from datasets and show a name column
    // of them. No lookupKey is set, so the kit's default key applies, unlike the route field
    // further down.
    FieldOptions sinif;
    sinif.lookup = m_tblSiniflar;
    sinif.lookupDisplay = QStringLiteral("SINIFADI");
    FieldOptions ogrenim;
    ogrenim.lookup = m_tblOgrenimSekli;
    ogrenim.lookupDisplay = QStringLiteral("OGRENIMSEKLI");
    FieldOptions durum;
    // The same list fills the status box of the search area, so both offer the same statuses.
    durum.items = kres::egitimDurumlari();
    FieldOptions sebep;
    sebep.maxLength = 250;
    // The order of the fields matters beyond their layout: the Enter and Tab order at the end of
    // this method follows it.
    m_sinif->setFields({{s("Sınıfı"), "SINIFI", FieldKind::Lookup, sinif},
                        {s("Öğrenim Şekli"), "OGRENIMSEKLI", FieldKind::Lookup, ogrenim},
                        {s("Durumu"), "DURUMU", FieldKind::Choice, durum},
                        {s("Tarih"), "AYRILISTARIHI", FieldKind::Date},
                        {s("Sebebi"), "AYRILISNEDENI", FieldKind::Text, sebep}});
  }
  m_sinif->setDataset(m_tblEgitim);
  // Makes the small button beside a lookup that opens the screen where its entries are defined.
  // The screen name and the list are captured by value, because the click comes long after this
  // method has returned.
  auto tanimDugmesi = [this](const QString &ipucu, const QString &ekran, fb::Dataset *liste) {
    auto *b = new QPushButton(QStringLiteral("---"), this);
    b->setToolTip(ipucu);
    b->setAccessibleName(ipucu);
    // Without focus the button stays out of the Tab order, and a click does not take the focus
    // from the field being edited.
    b->setFocusPolicy(Qt::NoFocus);
    // The width is measured for four dashes plus 14 pixels, while the text has three, so the text
    // fits in any font.
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("----")) + 14);
    connect(b, &QPushButton::clicked, this, [this, ekran, liste] {
      // The lookup list is read again only when the screen reports success; a new class can then
      // be chosen at once.
      if (!ekranAc(ekran, {}))
        return;
      try {
        liste->refresh();
      } catch (const fb::Error &e) {
        ui::msg::hata(e, this);
      }
    });
    return b;
  };
  m_sinif->addBeside(
      QStringLiteral("SINIFI"),
      tanimDugmesi(s("Sınıf Ekle"), QStringLiteral("TfrmTanimSinif"), m_tblSiniflar));
  m_sinif->addBeside(QStringLiteral("OGRENIMSEKLI"),
                     tanimDugmesi(s("Öğrenim Şekli Ekle"), QStringLiteral("TfrmTanimOgrenimSekli"),
                                  m_tblOgrenimSekli));
  // The signal comes for each column of the form, but only the status decides which of the other
  // fields apply. The name is compared without regard to case.
  connect(m_sinif, &ui::FieldForm::edited, this, [this](const QString &column) {
    if (column.compare(QStringLiteral("DURUMU"), Qt::CaseInsensitive) == 0)
      durumAlanlariniGuncelle();
  });
  (new QVBoxLayout(sinifKutu))->addWidget(m_sinif);

  // "Genel Bilgiler"
  auto *genelKutu = new QGroupBox(s("Genel Bilgiler"), sayfa);
  genelKutu->setAccessibleName(genelKutu->title());
  m_genel = new ui::FieldForm(genelKutu);
  {
    // Shorthand for text options: uzunluk(60, true) is a required field of 60 characters,
    // uzunluk(100, false, true) an optional one of 100 in upper case.
    auto uzunluk = [](int n, bool zorunlu = false, bool buyuk = false) {
      FieldOptions o;
      o.maxLength = n;
      o.required = zorunlu;
      o.upperCase = buyuk;
      return o;
    };
    FieldOptions cinsiyet;
    // The search area has a gender box with the same two texts written out again; a change here
    // must be made there too.
    cinsiyet.items = {QStringLiteral("Erkek"), s("Kız")};
    FieldOptions kan;
    kan.items = kres::kanGruplari();
    // The field labelled "Kayıt Tarihi" edits KRESBASLANGICTARIHI. The F10 log and "Kayıt Bilgisi"
    // read another column, KAYITTARIHI, so a change made here does not show in them.
    m_genel->setFields({{s("Öğrenci No"), "OKULNO", FieldKind::Text, uzunluk(20)},
                        {s("Adı"), "ADI", FieldKind::Text, uzunluk(60, true)},
                        {s("Soyadı"), "SOYADI", FieldKind::Text, uzunluk(60, true)},
                        {s("TC Kimlik No"), "TCKIMLIKNO", FieldKind::Text, uzunluk(11)},
                        {s("Doğum Tarihi"), "DOGUMTARIHI", FieldKind::Date},
                        {s("Doğum Yeri"), "DOGUMYERI", FieldKind::Text, uzunluk(60)},
                        {s("Cinsiyeti"), "CINSIYETI", FieldKind::Choice, cinsiyet},
                        {s("Kayıt Tarihi"), "KRESBASLANGICTARIHI", FieldKind::Date},
                        {s("Referansı"), "REFERANSI", FieldKind::Text, uzunluk(100)},
                        {s("Kan Grubu"), "KANGRUBU", FieldKind::Choice, kan},
                        {s("Özel Alan"), "OZELALAN3", FieldKind::Text, uzunluk(100, false, true)}});
  }
  m_genel->setDataset(m_tblOgrenci);
  m_yas = new QLabel(genelKutu);
  m_yas->setAccessibleName(s("Yaş"));
  // The width is reserved for a long sample text, so the fields beside the label do not move as
  // the age changes.
  m_yas->setMinimumWidth(m_yas->fontMetrics().horizontalAdvance(s(" 10 Yaş  11 Ay 29 Gün ")));
  m_genel->addBeside(QStringLiteral("DOGUMTARIHI"), m_yas);
  // Keeps the age in step while the birth date is being edited, without waiting for a save.
  connect(m_genel, &ui::FieldForm::edited, this, [this](const QString &column) {
    if (column.compare(QStringLiteral("DOGUMTARIHI"), Qt::CaseInsensitive) == 0)
      yasEtiketiniGuncelle();
  });
  (new QVBoxLayout(genelKutu))->addWidget(m_genel);

  // "İletişim Bilgileri"
  auto *iletisimKutu = new QGroupBox(s("İletişim Bilgileri"), sayfa);
  iletisimKutu->setAccessibleName(iletisimKutu->title());
  m_iletisim = new ui::FieldForm(iletisimKutu);
  {
    FieldOptions tel;
    // 30 characters leave room for spaces and punctuation in a phone number; the list's SMS
    // commands clean the number when they read it.
    tel.maxLength = 30;
    FieldOptions mahalle;
    mahalle.maxLength = 100;
    m_iletisim->setFields({{s("Ev Telefonu"), "OGRENCIEVTEL", FieldKind::Text, tel},
                           {s("İş Telefonu"), "OGRENCIISTEL", FieldKind::Text, tel},
                           {s("Cep Telefonu"), "OGRENCICEPTEL", FieldKind::Text, tel},
                           {s("Mahallesi"), "OGRENCIMAHALLE", FieldKind::Text, mahalle},
                           {s("Adresi"), "OGRENCIADRES", FieldKind::Memo}});
  }
  m_iletisim->setDataset(m_tblOgrenci);
  {
    // The SMS button beside the student's mobile number.
    QToolButton *sms = kres::smsDugmesi(m_iletisim);
    // Name and number are read at the click, not when the button is built, so they belong to the
    // student who is current then. Without a current row there is nothing to read and the click
    // does nothing.
    connect(sms, &QToolButton::clicked, this, [this] {
      if (m_tblOgrenci->currentRow() < 0)
        return;
      kres::smsEkraniAc(*this, adSoyad(*m_tblOgrenci, m_tblOgrenci->currentRow()),
                        m_tblOgrenci->value("OGRENCICEPTEL").toString());
    });
    m_iletisim->addBeside(QStringLiteral("OGRENCICEPTEL"), sms);
  }
  (new QVBoxLayout(iletisimKutu))->addWidget(m_iletisim);

  // "Notlar"
  auto *notKutu = new QGroupBox(s("Notlar"), sayfa);
  notKutu->setAccessibleName(notKutu->title());
  m_notlar = new ui::FieldForm(notKutu);
  m_notlar->setFields({{s("Notlar"), "ACIKLAMALAR", FieldKind::Memo}});
  // The title of the group already says "Notlar", so the field's own label would repeat it.
  m_notlar->label("ACIKLAMALAR")->hide();
  m_notlar->setDataset(m_tblOgrenci);
  (new QVBoxLayout(notKutu))->addWidget(m_notlar);

  // The service and the other check boxes.
  m_servis = new ui::FieldForm(sayfa);
  {
    FieldOptions guzergah;
    guzergah.lookup = m_tblGuzergah;
    // Key and display are the same column, so the student row holds the text of the route and not
    // a number. Renaming a route therefore does not change the students who already have it.
    guzergah.lookupKey = QStringLiteral("IZAHAT");
    guzergah.lookupDisplay = QStringLiteral("IZAHAT");
    m_servis->setFields({{s("Servis Hizmeti Alacak"), "SERVISLI", FieldKind::Flag},
                         {s("Servis Güzergahı"), "SERVISGUZERGAHI", FieldKind::Lookup, guzergah},
                         {s("Tanıdığımız kişi mi?"), "TANIDIKMI", FieldKind::Flag},
                         {s("Süt Kullanıyor"), "OZELALAN2", FieldKind::Flag}});
  }
  m_servis->setDataset(m_tblOgrenci);
  // Any change in this small form runs the update; the column is not looked at.
  connect(m_servis, &ui::FieldForm::edited, this,
          [this](const QString &) { servisGuzergahiniGuncelle(); });

  grid->addWidget(sinifKutu, 0, 0);
  grid->addWidget(notKutu, 1, 0);
  grid->addWidget(m_servis, 2, 0);
  // The photo group of the student is added here by the page that owns it.
  m_fotoAlani = new QWidget(sayfa);
  // The area gets its picture box right here, bound to the RESMI column of the current student.
  // The layout has no margins, so the box lines up with the groups around it.
  m_fotoAlani->setAccessibleName(s("Öğrenci Resmi"));
  auto *foto = new QVBoxLayout(m_fotoAlani);
  foto->setContentsMargins(0, 0, 0, 0);
  foto->addWidget(new ui::ResimKutusu(*m_tblOgrenci, QStringLiteral("RESMI"), s("Öğrenci Resmi"),
                                      {}, m_fotoAlani));
  // The general group spans all three rows of the middle column. The contact group spans the upper
  // two on the right, which leaves the third for the photo.
  grid->addWidget(genelKutu, 0, 1, 3, 1);
  grid->addWidget(iletisimKutu, 0, 2, 2, 1);
  grid->addWidget(m_fotoAlani, 2, 2);
  // The columns share the width 3 to 4 to 4: of 1100 pixels they get roughly 300, 400 and 400, as
  // far as their minimum sizes allow. Spare height goes to row 1, where the notes are.
  grid->setColumnStretch(0, 3);
  grid->setColumnStretch(1, 4);
  grid->setColumnStretch(2, 4);
  grid->setRowStretch(1, 1);

  // One field after the other, across the groups, for Enter and the arrows.
  ui::installEnterNavigation(sayfa);
  // Collects the editors form by form, beginning with the class, where the focus is also put for a
  // new student. The order then crosses the groups: after "Sebebi" comes "Öğrenci No", and after
  // "Özel Alan" the home telephone.
  QWidgetList sira;
  for (ui::FieldForm *f : {m_sinif, m_genel, m_iletisim, m_notlar, m_servis})
    for (const QString &c : f->columns())
      sira << f->editor(c);
  // Each call links one editor to the one before it, so the loop starts at 1, and the calls must
  // run from front to back to form one chain.
  for (int i = 1; i < sira.size(); ++i)
    QWidget::setTabOrder(sira.at(i - 1), sira.at(i));

  // Leaving these fields runs their checks.
  m_soyadiKutu = m_genel->editor("SOYADI");
  // The two editors are kept in members so that eventFilter() can tell which of them an event
  // belongs to.
  m_tcKutu = m_genel->editor("TCKIMLIKNO");
  m_soyadiKutu->installEventFilter(this);
  m_tcKutu->installEventFilter(this);
}

// Puts the search tabs on the left and the student list on the right. The search combos and the
// grid use the card's own datasets as their models, so these must exist before the call.
void TfrmOgrenci::aramaAlaniniKur(QWidget *alan) {
  auto *h = new QHBoxLayout(alan);
  auto *sekmeler = new QTabWidget(alan);
  sekmeler->setAccessibleName(s("Arama Seçenekleri"));

  // Tab "Ara"
  auto *ara = new QWidget;
  ara->setAccessibleName(s("Ara"));
  auto *f1 = new QFormLayout(ara);
  m_araSinif = new ui::LookupCombo(ara);
  m_araSinif->setAccessibleName(s("Sınıfı"));
  m_araSinif->setModel(m_tblSiniflar);
  // The column is chosen by position, not by name: column 1 of the dataset is what the user sees.
  // A change in the column order of either query would change the text in the box.
  m_araSinif->setModelColumn(1);
  m_araOgrenimSekli = new ui::LookupCombo(ara);
  m_araOgrenimSekli->setAccessibleName(s("Öğrenim Şekli"));
  m_araOgrenimSekli->setModel(m_tblOgrenimSekli);
  m_araOgrenimSekli->setModelColumn(1);
  for (ui::LookupCombo *c : {m_araSinif, m_araOgrenimSekli}) {
    c->setCurrentIndex(-1); // no class chosen until the user picks one
    connect(c, &ui::LookupCombo::cleared, c, [c] { c->setCurrentIndex(-1); });
    // A reset of the model, for example when the list is read again, makes the old row number
    // meaningless; the box goes back to no choice instead of pointing at some other row. The combo
    // is the context of both connections, so they end with it.
    connect(c->model(), &QAbstractItemModel::modelReset, c, [c] { c->setCurrentIndex(-1); });
  }
  m_araOkulNo = aramaKutusu(s("Öğrenci No"), ara);
  // The same limit as the school number field on the main page.
  m_araOkulNo->setMaxLength(20);
  m_araAdi = aramaKutusu(s("Adı"), ara);
  m_araSoyadi = aramaKutusu(s("Soyadı"), ara);
  m_araKayitDurumu = secimKutusu(s("Kayıt Durumu"), kres::egitimDurumlari(), ara);
  m_sadeceAktif = new QCheckBox(s("Sadece Aktif Öğrencilerde Göster"), ara);
  m_sadeceAktif->setAccessibleName(m_sadeceAktif->text());
  // The remembered value is set before toggled is connected, so loading it does not write it back.
  // Without a stored value the box starts unchecked.
  m_sadeceAktif->setChecked(QSettings().value(sadeceAktifAyari(), false).toBool());
  // The choice is stored at each change and does not depend on how the card is closed.
  connect(m_sadeceAktif, &QCheckBox::toggled, this,
          [](bool on) { QSettings().setValue(sadeceAktifAyari(), on); });
  f1->addRow(s("Sınıfı"), m_araSinif);
  f1->addRow(s("Öğrenim Şekli"), m_araOgrenimSekli);
  f1->addRow(s("Öğrenci No"), m_araOkulNo);
  f1->addRow(s("Adı"), m_araAdi);
  f1->addRow(s("Soyadı"), m_araSoyadi);
  f1->addRow(s("Kayıt Durumu"), m_araKayitDurumu);
  f1->addRow(m_sadeceAktif);
  // Enter in one of these boxes searches at once. The focus is put back afterwards, so the user
  // can correct the text and press Enter again.
  for (QLineEdit *e : {m_araOkulNo, m_araAdi, m_araSoyadi})
    connect(e, &QLineEdit::returnPressed, this, [this, e] {
      Ara();
      e->setFocus();
    });

  // Builds the button row that both tabs have. "Tüm Öğrencileri Listele" does the same in each,
  // while the search is passed in, because each tab has its own. The returned layout has no parent
  // until addRow() takes it over.
  auto dugmeSatiri = [this](QWidget *sekme, auto araYap) {
    auto *satir = new QHBoxLayout;
    auto *listele = new QPushButton(s("Tüm Öğrencileri Listele"), sekme);
    listele->setAccessibleName(listele->text());
    auto *araB = new QPushButton(s("Ara"), sekme);
    araB->setAccessibleName(araB->text());
    connect(listele, &QPushButton::clicked, this, [this] { TumOgrencileriListele(); });
    connect(araB, &QPushButton::clicked, this, araYap);
    satir->addWidget(listele);
    satir->addWidget(araB);
    return satir;
  };
  f1->addRow(dugmeSatiri(ara, [this] { Ara(); }));
  sekmeler->addTab(ara, s("Ara"));

  // Tab "Diğer Arama Seçenekleri"
  auto *diger = new QWidget;
  diger->setAccessibleName(s("Diğer Arama Seçenekleri"));
  auto *f2 = new QFormLayout(diger);
  m_kayitBas = new ui::DateEdit(diger);
  m_kayitBas->setAccessibleName(s("Kayıt Tarih Aralığı Başlangıç"));
  m_kayitBit = new ui::DateEdit(diger);
  m_kayitBit->setAccessibleName(s("Kayıt Tarih Aralığı Bitiş"));
  auto *aralik = new QHBoxLayout;
  aralik->addWidget(m_kayitBas);
  aralik->addWidget(new QLabel(QStringLiteral("-"), diger));
  aralik->addWidget(m_kayitBit);
  aralik->addStretch(1);
  m_araTc = aramaKutusu(s("TC Kimlik No"), diger);
  // The same limit as the identity number field on the main page.
  m_araTc->setMaxLength(11);
  m_araCinsiyet = secimKutusu(s("Cinsiyet"), {QStringLiteral("Erkek"), s("Kız")}, diger);
  m_araKanGrubu = secimKutusu(s("Kan Grubu"), kres::kanGruplari(), diger);
  m_iptalleriGoster = new QCheckBox(s("İptalleride Göster"), diger);
  m_iptalleriGoster->setAccessibleName(m_iptalleriGoster->text());
  f2->addRow(s("Kayıt Tarih Aralığı"), aralik);
  f2->addRow(s("TC Kimlik No"), m_araTc);
  f2->addRow(s("Cinsiyet"), m_araCinsiyet);
  f2->addRow(s("Kan Grubu"), m_araKanGrubu);
  f2->addRow(m_iptalleriGoster);
  f2->addRow(dugmeSatiri(diger, [this] { DigerAra(); }));
  sekmeler->addTab(diger, s("Diğer Arama Seçenekleri"));
  // Enter and the arrows move between the search boxes too; Enter in "Öğrenci
  // No", "Adı" and "Soyadı" searches instead (the arrows still move there).
  ui::installEnterNavigation(sekmeler);
  // These three boxes are taken out of the Enter navigation, otherwise Enter would move on as well
  // as search. The card's own event filter is installed on them to look after their keys.
  for (QLineEdit *e : {m_araOkulNo, m_araAdi, m_araSoyadi}) {
    ui::setEnterNavigation(e, false);
    e->installEventFilter(this);
  }
  h->addWidget(sekmeler, 2);

  // The list "Öğrenciler"
  auto *listeKutu = new QGroupBox(s("Öğrenciler"), alan);
  listeKutu->setAccessibleName(listeKutu->title());
  auto *v = new QVBoxLayout(listeKutu);
  m_liste = new ui::Grid(listeKutu);
  m_liste->setAccessibleName(s("Öğrenciler"));
  // The grid is bound to the same dataset as the student's forms, so list and card work on one set
  // of rows, and a value changed on the page belongs to a row of this list.
  m_liste->setColumns(kres::ogrenciListesiSutunlari());
  m_liste->setFilterRowVisible(false);
  m_liste->setFooterVisible(true);
  m_liste->setDataset(m_tblOgrenci);
  m_liste->view()->horizontalHeader()->setStretchLastSection(true);
  // Lets the card notice the focus entering the list, which it handles in grdOgrenciEnter().
  m_liste->view()->installEventFilter(this);
  // Qt sends customContextMenuRequested only under this policy.
  m_liste->view()->setContextMenuPolicy(Qt::CustomContextMenu);
  // The card's own menu replaces the grid's, so that a right click opens one.
  disconnect(m_liste->view(), &QWidget::customContextMenuRequested, m_liste, nullptr);
  m_listeMenusu = new QMenu(m_liste);
  // For a scroll area such as this table the position is given in viewport coordinates. Mapping it
  // from the view itself would open the menu too high by the height of the header.
  connect(m_liste->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
    m_listeMenusu->popup(m_liste->view()->viewport()->mapToGlobal(p));
  });
  // The menu is filled anew each time it opens. clear() must come first, or each opening would add
  // all items once more; it also deletes the old actions and their connections, since the menu
  // owns them.
  connect(m_listeMenusu, &QMenu::aboutToShow, this, [this] {
    m_listeMenusu->clear();
    // Adds one item and connects it. The action belongs to the menu and lives until the next
    // clear().
    auto ekle = [this](const QString &metin, auto yap) {
      connect(m_listeMenusu->addAction(metin), &QAction::triggered, this, yap);
    };
    // Every item is offered; one whose screen is not in the program yet says
    // so, as the main window's commands do.
    ekle(s("Seçili Öğrenciye Sms Gönder"), [this] {
      // The screen is checked before the student, so the not-ready note does not depend on whether
      // a row is selected.
      if (!ekranHazir(QStringLiteral("TfrmSmsGonder")) || !kayitliOgrenciVar(false))
        return;
      smsGonder({smsAlicisi(m_tblOgrenci->currentRow())});
    });
    ekle(s("Listedeki Tüm Öğrencilere Sms Gönder"), [this] {
      if (!ekranHazir(QStringLiteral("TfrmSmsGonder")))
        return;
      kres::SmsAliciListesi alicilar;
      // Takes every row of the list, whichever is selected, and reads by row number, so the
      // current student does not change during the loop.
      for (int r = 0; r < m_tblOgrenci->rowCount(); ++r)
        alicilar << smsAlicisi(r);
      // The list then goes to its first row before the screen opens. An empty list has no first
      // row to go to, and the screen is handed an empty set of recipients.
      if (!m_tblOgrenci->isEmpty())
        m_tblOgrenci->first();
      smsGonder(alicilar);
    });
    m_listeMenusu->addSeparator();
    ekle(s("Öğrencinin Dönemleri"), [this] { OgrencininDonemleri(); });
    ekle(s("Eğitim Geçmişi"), [this] { EgitimGecmisi(); });
    ekle(s("Kurumlar Arası Transfer"), [this] { KurumlarArasiTransfer(); });
    ekle(s("Ön Kayda Gönder"), [this] { OnKaydaGonder(); });
    ekle(s("Kayıt Bilgisi"), [this] { KayitBilgisi(); });
    m_listeMenusu->addSeparator();
    ekle(s("Excel'den Veri Al"), [this] {
      // After an import all students are listed instead of repeating the last search, which might
      // leave the new ones out.
      if (ekranAc(QStringLiteral("TfrmExcelVeriAl"), {}))
        TumOgrencileriListele();
    });
  });
  v->addWidget(m_liste);
  // The list gets three parts of the width and the search tabs two: of 1000 pixels about 600 and
  // 400.
  h->addWidget(listeKutu, 3);
}
