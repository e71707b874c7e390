#include "students/tfrmogrenci.h"

#include "data/dmodulkres.h"
#include "data/fb/connection.h"
#include "data/fb/dataset.h"
#include "data/fb/error.h"
#include "data/fb/query.h"
#include "data/helpers.h"
#include "students/belgeformlar.h"
#include "students/kartsayfasi.h"
#include "students/ogrencikurallari.h"
#include "students/ogrencisutunlari.h"
#include "students/tfrmdonemogrenci.h"
#include "students/tfrmogrencigecmisi.h"
#include "ui/editors.h"
#include "ui/enternavigation.h"
#include "ui/fieldform.h"
#include "ui/grid.h"
#include "ui/msg.h"
#include "ui/resimkutusu.h"
#include "ui/turkish.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCollator>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kYeniKayit = QStringLiteral("Yeni Kayıt");
const QString kDuzenleme = QStringLiteral("Düzenleme");
const QString kDevamEdiyor = QStringLiteral("Devam Ediyor");

QString s(const char *utf8) {
  return QString::fromUtf8(utf8);
}

QLineEdit *aramaKutusu(const QString &ad, QWidget *parent) {
  auto *e = new QLineEdit(parent);
  e->setAccessibleName(ad);
  e->setMaxLength(60);
  return e;
}

QComboBox *secimKutusu(const QString &ad, const QStringList &ogeler, QWidget *parent) {
  auto *c = new QComboBox(parent);
  c->setAccessibleName(ad);
  c->addItem(QString());
  c->addItems(ogeler);
  return c;
}

bool degerVar(const QVariant &v) {
  return v.isValid() && !v.isNull();
}

QString adSoyad(const fb::AbstractDataset &ds, int row) {
  return QString(ds.value(row, QStringLiteral("ADI")).toString() + QLatin1Char(' ') +
                 ds.value(row, QStringLiteral("SOYADI")).toString());
}

} // namespace

// ---------------------------------------------------------------- construction

TfrmOgrenci::TfrmOgrenci(fb::Connection &db, QWidget *parent)
    : QWidget(parent, Qt::Window), m_db(db), m_tr(db) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(s("Öğrenci Kartı"));
  setAccessibleName(windowTitle());

  m_tblOgrenci = new fb::Dataset(m_tr, this);
  m_tblOgrenci->setTableName(QStringLiteral("OGRENCI"));
  m_tblOgrenci->setGeneratorName(QStringLiteral("GEN_OGRENCI_ID"));
  m_tblOgrenci->onNewRow = [](fb::AbstractDataset &ds) {
    ds.setValue(QStringLiteral("SUBENO"), kres::session().branch);
    ds.setValue(QStringLiteral("KAYDIALAN"), kres::session().userName);
  };
  m_tblEgitim = new fb::Dataset(m_tr, this);
  // The latest row of the term, the one the lists join.
  m_tblEgitim->setSelectSql(QStringLiteral(
      "select * from EGITIMLER where OGRENCIID = :oid and DONEMI = :donem order by ID desc"));
  m_tblEgitim->setTableName(QStringLiteral("EGITIMLER"));
  m_tblSiniflar = new fb::Dataset(m_tr, this);
  m_tblSiniflar->setSelectSql(
      QStringLiteral("select ID, SINIFADI from SINIFLAR where (DURUMU = 1 or DURUMU is null)"
                     " and (DONEMID is null or DONEMID = :donem) order by SINIFADI"));
  m_tblOgrenimSekli = new fb::Dataset(m_tr, this);
  m_tblOgrenimSekli->setSelectSql(
      QStringLiteral("select ID, OGRENIMSEKLI from OGRENIMSEKLI order by OGRENIMSEKLI"));
  m_tblGuzergah = new fb::Dataset(m_tr, this);
  m_tblGuzergah->setSelectSql(
      QStringLiteral("select IZAHAT from GENELTANIMLAR where TURU = :turu order by IZAHAT"));
  m_tblGuzergah->setParam(QStringLiteral("turu"), s("Güzergah"));

  // The lookups are open before the fields that show them are made.
  lookuplariAc();
  kur();

  connect(m_tblOgrenci, &fb::AbstractDataset::currentRowChanged, this,
          &TfrmOgrenci::ogrenciDegisti);
  // Values set by the program count as shown too (a page copying data, a
  // status set by a command).
  connect(m_tblEgitim, &QAbstractItemModel::dataChanged, this,
          &TfrmOgrenci::durumAlanlariniGuncelle);
  connect(m_tblOgrenci, &QAbstractItemModel::dataChanged, this,
          &TfrmOgrenci::servisGuzergahiniGuncelle);
  kres::acikOgrenciKartiRef() = this;
}

TfrmOgrenci::~TfrmOgrenci() {
  m_yikiliyor = true;
  if (kres::acikOgrenciKartiRef() == this)
    kres::acikOgrenciKartiRef() = nullptr;
  for (kres::OgrenciKartiSayfasi *p : std::as_const(m_ekSayfalar))
    delete p;
  m_ekSayfalar.clear();
  // The datasets go before the transaction they run on.
  delete m_liste;
  delete m_sayfalar;
  for (fb::Dataset *ds :
       {m_tblOgrenci, m_tblEgitim, m_tblSiniflar, m_tblOgrenimSekli, m_tblGuzergah})
    delete ds;
}

QString TfrmOgrenci::sadeceAktifAyari() {
  return QStringLiteral("TfrmOgrenci/SadeceAktif");
}

void TfrmOgrenci::kur() {
  auto *ana = new QVBoxLayout(this);

  m_sayfalar = new QTabWidget(this);
  m_sayfalar->setAccessibleName(s("Öğrenci Sayfaları"));
  m_anaSayfa = new QWidget;
  m_anaSayfa->setAccessibleName(s("Öğrenci Bilgileri - Temel"));
  anaSayfayiKur(m_anaSayfa);
  // On a low screen the fields scroll; the buttons below stay in sight.
  auto *kaydirma = new QScrollArea;
  kaydirma->setWidget(m_anaSayfa);
  kaydirma->setWidgetResizable(true);
  kaydirma->setFrameShape(QFrame::NoFrame);
  kaydirma->setFocusPolicy(Qt::NoFocus);
  m_sayfalar->addTab(kaydirma, s("Öğrenci Bilgileri - Temel"));
  sayfalariEkle();
  connect(m_sayfalar, &QTabWidget::currentChanged, this, [this](int i) {
    // Pages going away with the card are not shown on their way out.
    if (m_yikiliyor || i == m_gosterilenSayfa)
      return;
    if (!sayfaDegisiyor(i)) {
      QSignalBlocker b(m_sayfalar);
      m_sayfalar->setCurrentIndex(0);
      m_gosterilenSayfa = 0;
      return;
    }
    m_gosterilenSayfa = i;
  });
  ana->addWidget(m_sayfalar, 3);

  auto *arama = new QGroupBox(s("Öğrenci Sorgulama Alanı"), this);
  arama->setAccessibleName(arama->title());
  m_aramaAlani = arama;
  aramaAlaniniKur(arama);
  ana->addWidget(arama, 2);

  auto *dugmeler = new QHBoxLayout;
  auto dugme = [this, dugmeler](const QString &metin, auto yap) {
    auto *b = new QPushButton(metin, this);
    b->setAccessibleName(QString(metin).remove(QLatin1Char('&')));
    // The fields keep the focus: a date half typed stays for the checks.
    b->setFocusPolicy(Qt::TabFocus);
    dugmeler->addWidget(b);
    connect(b, &QPushButton::clicked, this, yap);
    return b;
  };
  dugme(s("&Kaydet"), [this] { Kaydet(); });
  dugme(s("Kapa&t"), [this] { close(); });
  dugme(s("Öğrenci &Sil"), [this] { OgrenciSil(); });
  dugme(s("&Yeni Öğrenci"), [this] { YeniOgrenci(); });
  dugmeler->addStretch(1);
  auto *belge = new QPushButton(s("Belge ve &Formlar"), this);
  belge->setAccessibleName(s("Belge ve Formlar"));
  m_belgeMenusu = new QMenu(belge);
  belge->setMenu(m_belgeMenusu);
  kres::belgeMenusunuKur(*this, m_belgeMenusu);
  dugmeler->addWidget(belge);
  ana->addLayout(dugmeler);

  auto *f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
  f10->setContext(Qt::WindowShortcut);
  connect(f10, &QShortcut::activated, this, [this] { EgitimLogYaz(); });

  resize(1100, 780);
}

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
    FieldOptions sinif;
    sinif.lookup = m_tblSiniflar;
    sinif.lookupDisplay = QStringLiteral("SINIFADI");
    FieldOptions ogrenim;
    ogrenim.lookup = m_tblOgrenimSekli;
    ogrenim.lookupDisplay = QStringLiteral("OGRENIMSEKLI");
    FieldOptions durum;
    durum.items = kres::egitimDurumlari();
    FieldOptions sebep;
    sebep.maxLength = 250;
    m_sinif->setFields({{s("Sınıfı"), "SINIFI", FieldKind::Lookup, sinif},
                        {s("Öğrenim Şekli"), "OGRENIMSEKLI", FieldKind::Lookup, ogrenim},
                        {s("Durumu"), "DURUMU", FieldKind::Choice, durum},
                        {s("Tarih"), "AYRILISTARIHI", FieldKind::Date},
                        {s("Sebebi"), "AYRILISNEDENI", FieldKind::Text, sebep}});
  }
  m_sinif->setDataset(m_tblEgitim);
  auto tanimDugmesi = [this](const QString &ipucu, const QString &ekran, fb::Dataset *liste) {
    auto *b = new QPushButton(QStringLiteral("---"), this);
    b->setToolTip(ipucu);
    b->setAccessibleName(ipucu);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("----")) + 14);
    connect(b, &QPushButton::clicked, this, [this, ekran, liste] {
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
    auto uzunluk = [](int n, bool zorunlu = false, bool buyuk = false) {
      FieldOptions o;
      o.maxLength = n;
      o.required = zorunlu;
      o.upperCase = buyuk;
      return o;
    };
    FieldOptions cinsiyet;
    cinsiyet.items = {QStringLiteral("Erkek"), s("Kız")};
    FieldOptions kan;
    kan.items = kres::kanGruplari();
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
  m_yas->setMinimumWidth(m_yas->fontMetrics().horizontalAdvance(s(" 10 Yaş  11 Ay 29 Gün ")));
  m_genel->addBeside(QStringLiteral("DOGUMTARIHI"), m_yas);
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
  m_notlar->label("ACIKLAMALAR")->hide();
  m_notlar->setDataset(m_tblOgrenci);
  (new QVBoxLayout(notKutu))->addWidget(m_notlar);

  // The service and the other check boxes.
  m_servis = new ui::FieldForm(sayfa);
  {
    FieldOptions guzergah;
    guzergah.lookup = m_tblGuzergah;
    guzergah.lookupKey = QStringLiteral("IZAHAT");
    guzergah.lookupDisplay = QStringLiteral("IZAHAT");
    m_servis->setFields({{s("Servis Hizmeti Alacak"), "SERVISLI", FieldKind::Flag},
                         {s("Servis Güzergahı"), "SERVISGUZERGAHI", FieldKind::Lookup, guzergah},
                         {s("Tanıdığımız kişi mi?"), "TANIDIKMI", FieldKind::Flag},
                         {s("Süt Kullanıyor"), "OZELALAN2", FieldKind::Flag}});
  }
  m_servis->setDataset(m_tblOgrenci);
  connect(m_servis, &ui::FieldForm::edited, this,
          [this](const QString &) { servisGuzergahiniGuncelle(); });

  grid->addWidget(sinifKutu, 0, 0);
  grid->addWidget(notKutu, 1, 0);
  grid->addWidget(m_servis, 2, 0);
  // The photo group of the student is added here by the page that owns it.
  m_fotoAlani = new QWidget(sayfa);
  m_fotoAlani->setAccessibleName(s("Öğrenci Resmi"));
  auto *foto = new QVBoxLayout(m_fotoAlani);
  foto->setContentsMargins(0, 0, 0, 0);
  foto->addWidget(new ui::ResimKutusu(*m_tblOgrenci, QStringLiteral("RESMI"), s("Öğrenci Resmi"),
                                      {}, m_fotoAlani));
  grid->addWidget(genelKutu, 0, 1, 3, 1);
  grid->addWidget(iletisimKutu, 0, 2, 2, 1);
  grid->addWidget(m_fotoAlani, 2, 2);
  grid->setColumnStretch(0, 3);
  grid->setColumnStretch(1, 4);
  grid->setColumnStretch(2, 4);
  grid->setRowStretch(1, 1);

  // One field after the other, across the groups, for Enter and the arrows.
  ui::installEnterNavigation(sayfa);
  QWidgetList sira;
  for (ui::FieldForm *f : {m_sinif, m_genel, m_iletisim, m_notlar, m_servis})
    for (const QString &c : f->columns())
      sira << f->editor(c);
  for (int i = 1; i < sira.size(); ++i)
    QWidget::setTabOrder(sira.at(i - 1), sira.at(i));

  // Leaving these fields runs their checks.
  m_soyadiKutu = m_genel->editor("SOYADI");
  m_tcKutu = m_genel->editor("TCKIMLIKNO");
  m_soyadiKutu->installEventFilter(this);
  m_tcKutu->installEventFilter(this);
}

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
  m_araSinif->setModelColumn(1);
  m_araOgrenimSekli = new ui::LookupCombo(ara);
  m_araOgrenimSekli->setAccessibleName(s("Öğrenim Şekli"));
  m_araOgrenimSekli->setModel(m_tblOgrenimSekli);
  m_araOgrenimSekli->setModelColumn(1);
  for (ui::LookupCombo *c : {m_araSinif, m_araOgrenimSekli}) {
    c->setCurrentIndex(-1); // no class chosen until the user picks one
    connect(c, &ui::LookupCombo::cleared, c, [c] { c->setCurrentIndex(-1); });
    connect(c->model(), &QAbstractItemModel::modelReset, c, [c] { c->setCurrentIndex(-1); });
  }
  m_araOkulNo = aramaKutusu(s("Öğrenci No"), ara);
  m_araOkulNo->setMaxLength(20);
  m_araAdi = aramaKutusu(s("Adı"), ara);
  m_araSoyadi = aramaKutusu(s("Soyadı"), ara);
  m_araKayitDurumu = secimKutusu(s("Kayıt Durumu"), kres::egitimDurumlari(), ara);
  m_sadeceAktif = new QCheckBox(s("Sadece Aktif Öğrencilerde Göster"), ara);
  m_sadeceAktif->setAccessibleName(m_sadeceAktif->text());
  m_sadeceAktif->setChecked(QSettings().value(sadeceAktifAyari(), false).toBool());
  connect(m_sadeceAktif, &QCheckBox::toggled, this,
          [](bool on) { QSettings().setValue(sadeceAktifAyari(), on); });
  f1->addRow(s("Sınıfı"), m_araSinif);
  f1->addRow(s("Öğrenim Şekli"), m_araOgrenimSekli);
  f1->addRow(s("Öğrenci No"), m_araOkulNo);
  f1->addRow(s("Adı"), m_araAdi);
  f1->addRow(s("Soyadı"), m_araSoyadi);
  f1->addRow(s("Kayıt Durumu"), m_araKayitDurumu);
  f1->addRow(m_sadeceAktif);
  for (QLineEdit *e : {m_araOkulNo, m_araAdi, m_araSoyadi})
    connect(e, &QLineEdit::returnPressed, this, [this, e] {
      Ara();
      e->setFocus();
    });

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
  m_liste->setColumns(kres::ogrenciListesiSutunlari());
  m_liste->setFilterRowVisible(false);
  m_liste->setFooterVisible(true);
  m_liste->setDataset(m_tblOgrenci);
  m_liste->view()->horizontalHeader()->setStretchLastSection(true);
  m_liste->view()->installEventFilter(this);
  m_liste->view()->setContextMenuPolicy(Qt::CustomContextMenu);
  // The card's own menu replaces the grid's, so that a right click opens one.
  disconnect(m_liste->view(), &QWidget::customContextMenuRequested, m_liste, nullptr);
  m_listeMenusu = new QMenu(m_liste);
  connect(m_liste->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
    m_listeMenusu->popup(m_liste->view()->viewport()->mapToGlobal(p));
  });
  connect(m_listeMenusu, &QMenu::aboutToShow, this, [this] {
    m_listeMenusu->clear();
    auto ekle = [this](const QString &metin, auto yap) {
      connect(m_listeMenusu->addAction(metin), &QAction::triggered, this, yap);
    };
    // Every item is offered; one whose screen is not in the program yet says
    // so, as the main window's commands do.
    ekle(s("Seçili Öğrenciye Sms Gönder"), [this] {
      if (!ekranHazir(QStringLiteral("TfrmSmsGonder")) || !kayitliOgrenciVar(false))
        return;
      smsGonder({smsAlicisi(m_tblOgrenci->currentRow())});
    });
    ekle(s("Listedeki Tüm Öğrencilere Sms Gönder"), [this] {
      if (!ekranHazir(QStringLiteral("TfrmSmsGonder")))
        return;
      kres::SmsAliciListesi alicilar;
      for (int r = 0; r < m_tblOgrenci->rowCount(); ++r)
        alicilar << smsAlicisi(r);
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
      if (ekranAc(QStringLiteral("TfrmExcelVeriAl"), {}))
        TumOgrencileriListele();
    });
  });
  v->addWidget(m_liste);
  h->addWidget(listeKutu, 3);
}

void TfrmOgrenci::sayfalariEkle() {
  QList<kres::OgrenciKartiSayfaKaydi> kayitlar = kres::ogrenciKartiSayfalari();
  std::stable_sort(kayitlar.begin(), kayitlar.end(),
                   [](const auto &a, const auto &b) { return a.sira < b.sira; });
  for (const auto &k : std::as_const(kayitlar)) {
    if (!k.olustur)
      continue;
    kres::OgrenciKartiSayfasi *p = k.olustur(*this);
    if (!p)
      continue;
    m_ekSayfalar << p;
    m_sayfalar->addTab(p->widget(), p->baslik());
  }
}

void TfrmOgrenci::lookuplariAc() {
  try {
    m_tblSiniflar->setParam(QStringLiteral("donem"), kres::session().term);
    m_tblSiniflar->refresh();
    m_tblOgrenimSekli->refresh();
    m_tblGuzergah->refresh();
  } catch (const fb::Error &e) {
    ui::msg::hata(e, this);
  }
}

QComboBox *TfrmOgrenci::araSinif() const {
  return m_araSinif;
}
QComboBox *TfrmOgrenci::araOgrenimSekli() const {
  return m_araOgrenimSekli;
}

QDate TfrmOgrenci::bugun() const {
  return m_bugun.isValid() ? m_bugun : QDate::currentDate();
}

// ---------------------------------------------------------------- events

void TfrmOgrenci::showEvent(QShowEvent *e) {
  QWidget::showEvent(e);
  if (!e->spontaneous())
    lookuplariAc();
}

void TfrmOgrenci::closeEvent(QCloseEvent *e) {
  m_kayitdurum = kDuzenleme;
  duzenlemeleriBirak();
  geriAl();
  e->accept();
}

bool TfrmOgrenci::eventFilter(QObject *watched, QEvent *event) {
  if (m_yikiliyor)
    return false;
  if (m_liste && watched == m_liste->view() && event->type() == QEvent::FocusIn) {
    grdOgrenciEnter();
    return false;
  }
  if (event->type() == QEvent::KeyPress &&
      (watched == m_araOkulNo || watched == m_araAdi || watched == m_araSoyadi)) {
    const auto *tus = static_cast<QKeyEvent *>(event);
    if ((tus->key() == Qt::Key_Down || tus->key() == Qt::Key_Up) &&
        !(tus->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier))) {
      focusNextPrevChild(tus->key() == Qt::Key_Down);
      return true;
    }
    return false;
  }
  if (event->type() != QEvent::FocusOut)
    return QWidget::eventFilter(watched, event);
  const auto reason = static_cast<QFocusEvent *>(event)->reason();
  // A box or menu of our own taking the focus is not leaving the field.
  if (m_soruda || reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
    return false;
  if (watched == m_soyadiKutu)
    edtSoyadiExit();
  else if (watched == m_tcKutu)
    edtTcKimlikNoExit();
  return false;
}

void TfrmOgrenci::edtSoyadiExit() {
  if (m_kayitdurum != kYeniKayit || m_tblOgrenci->currentRow() < 0)
    return;
  const QString adi = m_tblOgrenci->value("ADI").toString();
  const QString soyadi = m_tblOgrenci->value("SOYADI").toString();
  if (adi.isEmpty() || soyadi.isEmpty())
    return;
  try {
    const int n = fb::Query::scalar(m_tr,
                                    QStringLiteral("select count(*) from OGRENCI where ADI = :adi"
                                                   " and SOYADI = :soyadi and ID <> :id"),
                                    {{QStringLiteral("adi"), adi},
                                     {QStringLiteral("soyadi"), soyadi},
                                     {QStringLiteral("id"), m_tblOgrenci->currentId()}})
                      .toInt();
    if (n == 0)
      return;
  } catch (const fb::Error &e) {
    ui::msg::hata(e, this);
    return;
  }
  m_soruda = true;
  const bool devam =
      ui::msg::sor(s("Onay"), kres::ayniIsimSorusu(adi, soyadi), ui::msg::Icon::Question, this);
  m_soruda = false;
  if (!devam)
    odakla(QStringLiteral("SOYADI"));
}

void TfrmOgrenci::edtTcKimlikNoExit() {
  if (m_tblOgrenci->currentRow() < 0)
    return;
  const QString tc = m_tblOgrenci->value("TCKIMLIKNO").toString();
  if (tc.isEmpty() || TckimlikDogrumu(tc))
    return;
  m_soruda = true;
  ui::msg::uyari(s("TC Kimlik Numarasını Yanlış Girdiniz!"), this);
  m_soruda = false;
  odakla(QStringLiteral("TCKIMLIKNO"));
}

void TfrmOgrenci::grdOgrenciEnter() {
  if (m_tblOgrenci->currentRow() < 0)
    return;
  const QString adi = m_tblOgrenci->value("ADI").toString();
  if (adi.isEmpty() || m_kayitdurum != kYeniKayit) {
    duzenlemeleriBirak();
    m_kayitdurum = kDuzenleme;
    return;
  }
  m_soruda = true;
  const bool kaydet =
      ui::msg::onay(s("Kaydedilmemiş Bilgileriniz Mevcut!\rKaydetmek İstiyor musunuz?"), this);
  m_soruda = false;
  if (kaydet) {
    Kaydet();
    return;
  }
  duzenlemeleriBirak();
  geriAl();
  m_kayitdurum = kDuzenleme;
}

bool TfrmOgrenci::sayfaDegisiyor(int yeniSayfa) {
  if (yeniSayfa <= 0 || yeniSayfa > m_ekSayfalar.size())
    return true;
  kres::OgrenciKartiSayfasi *p = m_ekSayfalar.at(yeniSayfa - 1);
  if (p->kayitliOgrenciGerekir() && !kayitliOgrenciVar(false)) {
    ui::msg::uyari(s("Öncelikle Öğrenciyi Kaydetmelisiniz!"), this);
    return false;
  }
  try {
    p->gosteriliyor();
  } catch (const fb::Error &e) {
    ui::msg::hata(e, this);
  }
  return true;
}

// ---------------------------------------------------------------- the current student

void TfrmOgrenci::ogrenciDegisti() {
  egitimSatiriniOku();
  const qint64 id = ogrenciId();
  for (kres::OgrenciKartiSayfasi *p : std::as_const(m_ekSayfalar)) {
    try {
      p->ogrenciDegisti(id);
    } catch (const fb::Error &e) {
      ui::msg::hata(e, this);
    }
  }
  gorunumuGuncelle();
}

void TfrmOgrenci::egitimSatiriniOku() {
  try {
    if (m_tblEgitim->isModified())
      m_tblEgitim->cancel();
    m_tblEgitim->setParam(QStringLiteral("oid"), ogrenciId());
    m_tblEgitim->setParam(QStringLiteral("donem"), kres::session().term);
    m_tblEgitim->refresh();
    // A student without a row in the term gets one to fill in; "Kaydet"
    // stores it. New rows start as attending.
    if (m_tblEgitim->isEmpty() && ogrenciId() != 0) {
      m_tblEgitim->append();
      m_tblEgitim->setValue(QStringLiteral("DURUMU"), kDevamEdiyor);
    }
  } catch (const fb::Error &e) {
    ui::msg::hata(e, this);
  }
  m_sinif->refresh();
  durumAlanlariniGuncelle();
}

void TfrmOgrenci::gorunumuGuncelle() {
  yasEtiketiniGuncelle();
  if (m_tblOgrenci->currentRow() >= 0)
    setWindowTitle(kres::kartBasligi(m_tblOgrenci->value("ADI").toString(),
                                     m_tblOgrenci->value("SOYADI").toString()));
  else
    setWindowTitle(s("Öğrenci Kartı"));
  durumAlanlariniGuncelle();
  servisGuzergahiniGuncelle();
}

QString TfrmOgrenci::yasMetni() const {
  if (m_tblOgrenci->currentRow() < 0)
    return {};
  const QDate dogum = m_tblOgrenci->value("DOGUMTARIHI").toDate();
  if (!dogum.isValid())
    return {};
  return yasEtiketi(YasHesapla(bugun(), dogum));
}

void TfrmOgrenci::yasEtiketiniGuncelle() {
  m_yas->setText(yasMetni());
}

QString TfrmOgrenci::ogrenciSayisiMetni() const {
  return m_liste->footerText(QStringLiteral("ADI"));
}

bool TfrmOgrenci::ayrilisTarihiGorunur() const {
  return kres::ayrilisTarihiGorunur(
      m_tblEgitim->currentRow() < 0 ? QString() : m_tblEgitim->value("DURUMU").toString());
}

bool TfrmOgrenci::ayrilisNedeniGorunur() const {
  return kres::ayrilisNedeniGorunur(
      m_tblEgitim->currentRow() < 0 ? QString() : m_tblEgitim->value("DURUMU").toString());
}

void TfrmOgrenci::durumAlanlariniGuncelle() {
  m_sinif->setFieldVisible(QStringLiteral("AYRILISTARIHI"), ayrilisTarihiGorunur());
  m_sinif->setFieldVisible(QStringLiteral("AYRILISNEDENI"), ayrilisNedeniGorunur());
}

bool TfrmOgrenci::servisGuzergahiEtkin() const {
  return m_tblOgrenci->currentRow() >= 0 && m_tblOgrenci->value("SERVISLI").toInt() == 1;
}

void TfrmOgrenci::servisGuzergahiniGuncelle() {
  m_servis->setFieldEnabled(QStringLiteral("SERVISGUZERGAHI"), servisGuzergahiEtkin());
}

void TfrmOgrenci::anaSayfayiGoster() {
  if (m_sayfalar->currentIndex() != 0)
    m_sayfalar->setCurrentIndex(0);
}

void TfrmOgrenci::odakla(const QString &alan) {
  for (ui::FieldForm *f : {m_sinif, m_genel, m_iletisim, m_notlar, m_servis})
    if (f->columns().contains(alan)) {
      f->focusField(alan);
      return;
    }
}

bool TfrmOgrenci::kayitliOgrenciVar(bool uyar) {
  const bool var = m_tblOgrenci->currentRow() >= 0 && m_kayitdurum != kYeniKayit &&
                   m_tblOgrenci->state() != fb::AbstractDataset::State::Insert;
  if (!var && uyar)
    ui::msg::uyari(s("Öncelikle Öğrenciyi Kaydetmelisiniz!"), this);
  return var;
}

// ---------------------------------------------------------------- OgrenciKarti

fb::AbstractDataset &TfrmOgrenci::ogrenci() {
  return *m_tblOgrenci;
}

qint64 TfrmOgrenci::ogrenciId() const {
  if (m_tblOgrenci->currentRow() < 0)
    return 0;
  return m_tblOgrenci->value("ID").toLongLong();
}

bool TfrmOgrenci::yeniKayit() const {
  return m_kayitdurum == kYeniKayit;
}

fb::AbstractDataset &TfrmOgrenci::egitim() {
  return *m_tblEgitim;
}

QString TfrmOgrenci::sinifAdi() const {
  if (m_tblEgitim->currentRow() < 0)
    return {};
  const QVariant sinif = m_tblEgitim->value("SINIFI");
  if (!degerVar(sinif))
    return {};
  for (int r = 0; r < m_tblSiniflar->rowCount(); ++r)
    if (m_tblSiniflar->value(r, "ID").toLongLong() == sinif.toLongLong())
      return m_tblSiniflar->value(r, "SINIFADI").toString();
  // A class no longer offered for the term still has its name.
  try {
    return fb::Query::scalar(const_cast<fb::Transaction &>(m_tr),
                             QStringLiteral("select SINIFADI from SINIFLAR where ID = :id"),
                             {{QStringLiteral("id"), sinif}})
        .toString();
  } catch (const fb::Error &) {
    return {};
  }
}

fb::AbstractDataset *TfrmOgrenci::sayfaVerisi(const QString &tablo) {
  if (tablo.compare(QStringLiteral("OGRENCI"), Qt::CaseInsensitive) == 0)
    return m_tblOgrenci;
  if (tablo.compare(QStringLiteral("EGITIMLER"), Qt::CaseInsensitive) == 0)
    return m_tblEgitim;
  for (kres::OgrenciKartiSayfasi *p : std::as_const(m_ekSayfalar))
    if (fb::AbstractDataset *ds = p->veri(tablo))
      return ds;
  return nullptr;
}

// ---------------------------------------------------------------- listing

kres::queries::StudentListFilter TfrmOgrenci::temelFiltre() const {
  kres::queries::StudentListFilter f;
  f.sube = kres::session().branch;
  f.donem = kres::session().term;
  f.sinifKisiti = kres::session().classRestriction;
  f.sadeceAktif = m_sadeceAktif->isChecked();
  f.iptalleriGoster = m_iptalleriGoster->isChecked();
  return f;
}

bool TfrmOgrenci::yeniOgrenciBirakilsinMi() {
  if (m_kayitdurum != kYeniKayit || m_tblOgrenci->currentRow() < 0 ||
      m_tblOgrenci->value("ADI").toString().isEmpty())
    return true;
  return ui::msg::onay(s("Kaydedilmemiş Bilgileriniz Mevcut!\rDevam Etmek İstiyor musunuz?"), this);
}

void TfrmOgrenci::duzenlemeleriBirak() {
  if (m_tblOgrenci->isModified()) {
    const bool yeni = m_tblOgrenci->state() == fb::AbstractDataset::State::Insert;
    m_tblOgrenci->cancel();
    if (!yeni)
      ogrenciDegisti();
  } else if (m_tblEgitim->state() == fb::AbstractDataset::State::Edit) {
    egitimSatiriniOku();
  }
}

void TfrmOgrenci::geriAl() {
  try {
    if (m_tr.isActive())
      m_tr.rollback();
  } catch (const fb::Error &e) {
    ui::msg::hata(e, this);
  }
  for (kres::OgrenciKartiSayfasi *p : std::as_const(m_ekSayfalar))
    p->geriAlindi();
  if (m_yazilmamisIs) {
    // Rows the card wrote before the rollback are gone: read the list again.
    m_yazilmamisIs = false;
    try {
      if (m_tblOgrenci->isOpen())
        m_tblOgrenci->refresh();
    } catch (const fb::Error &e) {
      ui::msg::hata(e, this);
    }
  }
}

void TfrmOgrenci::listele(const kres::queries::StudentListFilter &filtre) {
  if (!yeniOgrenciBirakilsinMi())
    return;
  const bool yeniVardi = m_tblOgrenci->state() == fb::AbstractDataset::State::Insert;
  duzenlemeleriBirak();
  if (yeniVardi || m_kayitdurum == kYeniKayit) {
    geriAl();
    m_kayitdurum = kDuzenleme;
  }
  try {
    kres::queries::apply(*m_tblOgrenci, kres::queries::studentList(filtre));
    m_tblOgrenci->open();
    m_sonFiltre = filtre;
    m_listelendi = true;
  } catch (const fb::Error &e) {
    ui::msg::hata(e, this);
    // A search the database refused (a character it cannot hold) leaves the
    // list shown before.
    if (m_listelendi && !m_tblOgrenci->isOpen()) {
      try {
        kres::queries::apply(*m_tblOgrenci, kres::queries::studentList(m_sonFiltre));
        m_tblOgrenci->open();
      } catch (const fb::Error &) {
      }
    }
    return;
  }
  anaSayfayiGoster();
}

void TfrmOgrenci::TumOgrencileriListele() {
  listele(temelFiltre());
}

void TfrmOgrenci::Ara() {
  kres::queries::StudentListFilter f = temelFiltre();
  f.ogrenciSubesi = true;
  if (m_araSinif->currentIndex() >= 0)
    f.sinif = m_tblSiniflar->value(m_araSinif->currentIndex(), "ID").toInt();
  if (m_araOgrenimSekli->currentIndex() >= 0)
    f.ogrenimSekli = m_tblOgrenimSekli->value(m_araOgrenimSekli->currentIndex(), "ID").toInt();
  f.okulNo = m_araOkulNo->text().trimmed();
  f.adi = m_araAdi->text().trimmed();
  f.soyadi = m_araSoyadi->text().trimmed();
  f.kayitDurumu = m_araKayitDurumu->currentText();
  listele(f);
}

void TfrmOgrenci::DigerAra() {
  if (!ui::checkDates(m_kayitBas->parentWidget()))
    return;
  kres::queries::StudentListFilter f = temelFiltre();
  f.ogrenciSubesi = true;
  f.turkishOrder = false;
  // The first tab's status box does not filter here; a chosen status only
  // lifts the "İptal" exclusion.
  if (!m_araKayitDurumu->currentText().isEmpty())
    f.iptalleriGoster = true;
  f.kayitBaslangic = m_kayitBas->date();
  f.kayitBitis = m_kayitBit->date();
  f.tcKimlikNo = m_araTc->text().trimmed();
  f.cinsiyeti = m_araCinsiyet->currentText();
  f.kanGrubu = m_araKanGrubu->currentText();
  listele(f);
}

void TfrmOgrenci::ac() {
  TumOgrencileriListele();
  if (m_tblOgrenci->isOpen() && m_tblOgrenci->isEmpty())
    YeniOgrenci();
  show();
  raise();
  activateWindow();
}

// ---------------------------------------------------------------- new, save, delete

void TfrmOgrenci::YeniOgrenci() {
  anaSayfayiGoster();
  if (!yeniOgrenciBirakilsinMi())
    return;
  duzenlemeleriBirak();
  geriAl();
  try {
    if (!m_tblOgrenci->isOpen()) {
      kres::queries::StudentListFilter f = temelFiltre();
      kres::queries::apply(*m_tblOgrenci, kres::queries::studentList(f));
      m_tblOgrenci->open();
      m_sonFiltre = f;
    }
    m_tblOgrenci->append();
  } catch (const fb::Error &e) {
    ui::msg::hata(e, this);
    return;
  }
  m_kayitdurum = kYeniKayit;
  odakla(QStringLiteral("SINIFI"));
}

bool TfrmOgrenci::gecersizTarihVar() {
  // The card's dates are on the first page; the kit's rule says which and
  // where.
  for (ui::FieldForm *f : {m_genel, m_sinif})
    if (!ui::checkDates(f))
      return true;
  return false;
}

void TfrmOgrenci::yerineTasi() {
  const int from = m_tblOgrenci->currentRow();
  if (from < 0)
    return;
  QCollator sira(ui::turkishLocale());
  auto once = [&](int a, int b) {
    for (const char *alan : {"ADI", "SOYADI"}) {
      const int k = sira.compare(m_tblOgrenci->value(a, QString::fromLatin1(alan)).toString(),
                                 m_tblOgrenci->value(b, QString::fromLatin1(alan)).toString());
      if (k != 0)
        return k < 0;
    }
    return m_tblOgrenci->value(a, "ID").toLongLong() < m_tblOgrenci->value(b, "ID").toLongLong();
  };
  int to = 0;
  for (int r = 0, n = m_tblOgrenci->rowCount(); r < n; ++r)
    if (r != from && once(r, from))
      ++to;
  m_tblOgrenci->moveRow(from, to);
}

bool TfrmOgrenci::Kaydet() {
  if (!m_tblOgrenci->isOpen() || m_tblOgrenci->currentRow() < 0)
    return false;
  if (gecersizTarihVar())
    return false;
  kres::KayitBilgisi b;
  b.adi = m_tblOgrenci->value("ADI").toString();
  b.soyadi = m_tblOgrenci->value("SOYADI").toString();
  if (m_tblEgitim->currentRow() >= 0) {
    b.durumu = m_tblEgitim->value("DURUMU").toString();
    b.ayrilisTarihi = m_tblEgitim->value("AYRILISTARIHI").toDate();
  }
  b.dogumTarihi = m_tblOgrenci->value("DOGUMTARIHI").toDate();
  if (const auto hata = kres::kaydetKontrolu(b, bugun())) {
    if (hata->anaSayfa)
      anaSayfayiGoster();
    ui::msg::goster(hata->baslik, hata->mesaj, ui::msg::Icon::Warning, this);
    switch (hata->odak) {
    case kres::KartAlani::Adi:
      odakla(QStringLiteral("ADI"));
      break;
    case kres::KartAlani::Soyadi:
      odakla(QStringLiteral("SOYADI"));
      break;
    case kres::KartAlani::Tarih:
      odakla(QStringLiteral("AYRILISTARIHI"));
      break;
    case kres::KartAlani::Durumu:
      odakla(QStringLiteral("DURUMU"));
      break;
    case kres::KartAlani::DogumTarihi:
      odakla(QStringLiteral("DOGUMTARIHI"));
      break;
    }
    return false;
  }

  const kres::Session &oturum = kres::session();
  bool yeni = false;
  try {
    // From the first write on, a rollback must read the list again.
    m_yazilmamisIs = true;
    yeni = m_tblOgrenci->state() == fb::AbstractDataset::State::Insert;
    m_tblOgrenci->post();
    const qint64 id = m_tblOgrenci->value("ID").toLongLong();

    if (m_tblEgitim->currentRow() < 0)
      m_tblEgitim->append();
    if (m_tblEgitim->state() == fb::AbstractDataset::State::Insert) {
      if (!degerVar(m_tblEgitim->value("ID")))
        m_tblEgitim->setValue(QStringLiteral("ID"), fb::nextId(m_tr, QStringLiteral("EGITIMLER")));
      m_tblEgitim->setValue(QStringLiteral("OGRENCIID"), id);
      m_tblEgitim->setValue(QStringLiteral("DONEMI"), oturum.term);
      m_tblEgitim->setValue(QStringLiteral("SUBENO"), oturum.branch);
      m_tblEgitim->setValue(QStringLiteral("KAYDIALAN"), oturum.userName);
      m_tblEgitim->setValue(QStringLiteral("OKULNO"), m_tblOgrenci->value("OKULNO"));
    }
    m_tblEgitim->post();

    for (kres::OgrenciKartiSayfasi *p : std::as_const(m_ekSayfalar))
      p->kaydet(id);

    const QVariantMap ikili{{QStringLiteral("donem"), oturum.term}, {QStringLiteral("id"), id}};
    if (fb::Query::scalar(m_tr,
                          QStringLiteral("select count(*) from DONEMOGRENCI"
                                         " where DONEM = :donem and OGRENCIID = :id"),
                          ikili)
            .toInt() == 0)
      fb::Query::execute(m_tr,
                         QStringLiteral("insert into DONEMOGRENCI (DONEM, OGRENCIID)"
                                        " values (:donem, :id)"),
                         ikili);
    m_tr.commit();
    m_yazilmamisIs = false;
    for (kres::OgrenciKartiSayfasi *p : std::as_const(m_ekSayfalar))
      p->kaydedildi();
  } catch (const fb::Error &e) {
    // Nothing is committed; the typed values stay and the user may save again.
    ui::msg::hata(e, this);
    return false;
  }

  if (yeni)
    yerineTasi();
  ogrenciDegisti();
  anaSayfayiGoster();
  odakla(QStringLiteral("SINIFI"));
  m_kayitdurum = kDuzenleme;
  ui::msg::goster(s("Bilgi"), s("Bilgiler Kaydedildi."), ui::msg::Icon::Warning, this);
  return true;
}

void TfrmOgrenci::OgrenciSil() {
  if (!m_tblOgrenci->isOpen() || m_tblOgrenci->isEmpty())
    return;
  if (!ui::msg::onay(s("Öğrenciyi Silmek İstiyor musunuz?"), this))
    return;
  const kres::Session &oturum = kres::session();
  if (m_tblOgrenci->state() == fb::AbstractDataset::State::Insert) {
    // A new student that was never stored: nothing to delete but the edits.
    duzenlemeleriBirak();
    geriAl();
    anaSayfayiGoster();
    m_kayitdurum = kDuzenleme;
    return;
  }
  const qint64 id = ogrenciId();
  try {
    const int fatura =
        fb::Query::scalar(m_tr,
                          QStringLiteral("select count(*) from FATURA where SUBENO = :sube"
                                         " and ILISKILIOGRENCI = :id"),
                          {{QStringLiteral("sube"), oturum.branch}, {QStringLiteral("id"), id}})
            .toInt();
    if (fatura > 0 &&
        !ui::msg::onay(s("Öğrencinin Faturaları Bulunmakta!\rYinede Silmek İstiyor musunuz?"),
                       this))
      return;
    const int donemSayisi =
        fb::Query::scalar(m_tr,
                          QStringLiteral("select count(*) from DONEMOGRENCI where OGRENCIID = :id"),
                          {{QStringLiteral("id"), id}})
            .toInt();
    if (m_tblEgitim->isModified())
      m_tblEgitim->cancel();
    if (donemSayisi < 2) {
      m_yazilmamisIs = true;
      m_tblOgrenci->remove();
      m_tr.commit();
      m_yazilmamisIs = false;
    } else {
      fb::Query::execute(m_tr,
                         QStringLiteral("delete from DONEMOGRENCI where OGRENCIID = :id"
                                        " and DONEM = :donem"),
                         {{QStringLiteral("id"), id}, {QStringLiteral("donem"), oturum.term}});
      m_tr.commit();
      m_yazilmamisIs = false;
      ui::msg::bilgi(s("Öğrenci aktif dönemden silindi."), this);
      m_kayitdurum = kDuzenleme;
      listele(m_listelendi ? m_sonFiltre : temelFiltre());
    }
  } catch (const fb::Error &e) {
    ui::msg::hata(e, this);
    return;
  }
  anaSayfayiGoster();
  m_kayitdurum = kDuzenleme;
}

// ---------------------------------------------------------------- F10 and the list menu

int TfrmOgrenci::EgitimLogYaz() {
  // The log is written in a transaction of its own: it commits the log rows
  // and nothing the user has pending on the card.
  const kres::Session &oturum = kres::session();
  const kres::queries::StudentListFilter filtre = m_listelendi ? m_sonFiltre : temelFiltre();
  int yazilan = 0;
  try {
    fb::Transaction t(m_db);
    fb::Query liste(t);
    kres::queries::apply(liste, kres::queries::studentList(filtre));
    liste.exec();
    struct Olay {
      QVariant ogrenci, tarih, sinif, ogrenimSekli;
      QString durumu;
    };
    QList<Olay> olaylar;
    fb::Query egitim(t, QStringLiteral("select SINIFI, OGRENIMSEKLI, DURUMU, AYRILISTARIHI"
                                       " from EGITIMLER where ID = :id"));
    QList<std::pair<QVariant, QVariant>> ogrenciler; // ID, KAYITTARIHI; EGITIMID
    QList<QVariant> egitimIdleri;
    while (liste.next()) {
      ogrenciler.append(
          {liste.value(QStringLiteral("ID")), liste.value(QStringLiteral("KAYITTARIHI"))});
      egitimIdleri.append(liste.value(QStringLiteral("EGITIMID")));
    }
    liste.close();
    for (int i = 0; i < ogrenciler.size(); ++i) {
      QVariant sinif, ogrenimSekli, ayrilis;
      QString durumu;
      if (degerVar(egitimIdleri.at(i))) {
        egitim.bind(QStringLiteral("id"), egitimIdleri.at(i));
        egitim.exec();
        if (egitim.next()) {
          sinif = egitim.value(0);
          ogrenimSekli = egitim.value(1);
          durumu = egitim.value(2).toString();
          ayrilis = egitim.value(3);
        }
        egitim.close();
      }
      olaylar.append(
          {ogrenciler.at(i).first, ogrenciler.at(i).second, sinif, ogrenimSekli, kDevamEdiyor});
      if (!durumu.isEmpty() && durumu != kDevamEdiyor)
        olaylar.append({ogrenciler.at(i).first, ayrilis, sinif, ogrenimSekli, durumu});
    }
    // An event already logged for the student, term, status and date is not
    // logged again, so pressing F10 twice does not count anyone twice.
    fb::Query var(t, QStringLiteral("select count(*) from EGITIMLOG where OGRENCIID = :ogr"
                                    " and DONEMI = :donem and DURUMU = :durumu"
                                    " and TARIH is not distinct from :tarih"));
    fb::Query ekle(
        t, QStringLiteral("insert into EGITIMLOG (OGRENCIID, TARIH, SINIFI, OGRENIMSEKLI, DURUMU,"
                          " DONEMI, SUBENO) values (:ogr, :tarih, :sinif, :ogrenimsekli, :durumu,"
                          " :donem, :sube)"));
    for (const Olay &o : std::as_const(olaylar)) {
      var.bind(QStringLiteral("ogr"), o.ogrenci)
          .bind(QStringLiteral("donem"), oturum.term)
          .bind(QStringLiteral("durumu"), o.durumu)
          .bind(QStringLiteral("tarih"), o.tarih);
      var.exec();
      const bool kayitli = var.next() && var.value(0).toInt() > 0;
      var.close();
      if (kayitli)
        continue;
      ekle.bind(QStringLiteral("ogr"), o.ogrenci)
          .bind(QStringLiteral("tarih"), o.tarih)
          .bind(QStringLiteral("sinif"), o.sinif)
          .bind(QStringLiteral("ogrenimsekli"), o.ogrenimSekli)
          .bind(QStringLiteral("durumu"), o.durumu)
          .bind(QStringLiteral("donem"), oturum.term)
          .bind(QStringLiteral("sube"), oturum.branch);
      ekle.exec();
      ++yazilan;
    }
    t.commit();
  } catch (const fb::Error &e) {
    ui::msg::hata(e, this);
    return 0;
  }
  // The list shows the rows again unless the user has something unsaved.
  if (m_listelendi && !m_tblOgrenci->isModified() && !m_tblEgitim->isModified()) {
    try {
      m_tblOgrenci->refresh();
    } catch (const fb::Error &e) {
      ui::msg::hata(e, this);
    }
  }
  return yazilan;
}

void TfrmOgrenci::OnKaydaGonder() {
  if (!kayitliOgrenciVar(true))
    return;
  if (!ui::msg::onay(s("Kişi Önkayıt Bölümüne Aktarılacak Onaylıyor musunuz?"), this))
    return;
  try {
    m_yazilmamisIs = true;
    m_tblOgrenci->setValue(QStringLiteral("KAYITTURU"), 0);
    m_tblOgrenci->post();
    m_tr.commit();
    m_yazilmamisIs = false;
    m_tblOgrenci->refresh();
  } catch (const fb::Error &e) {
    ui::msg::hata(e, this);
    return;
  }
  ui::msg::goster(s("Onay"), s("Kişi Aktarıldı."), ui::msg::Icon::Information, this);
}

void TfrmOgrenci::KayitBilgisi() {
  if (!kayitliOgrenciVar(false))
    return;
  QDialog d(this);
  d.setWindowTitle(s("Kayıt Bilgisi"));
  d.setAccessibleName(d.windowTitle());
  auto *f = new QFormLayout(&d);
  const QDate tarih = m_tblOgrenci->value("KAYITTARIHI").toDate();
  const QTime saat = m_tblOgrenci->value("KAYITSAATI").toTime();
  QString olusturma = tarih.isValid() ? tarih.toString(QStringLiteral("dd.MM.yyyy")) : QString();
  if (saat.isValid())
    olusturma += QLatin1Char(' ') + saat.toString(QStringLiteral("hh:mm"));
  auto *lt = new QLabel(olusturma, &d);
  lt->setAccessibleName(s("Oluşturulma Tarihi"));
  lt->setObjectName(QStringLiteral("olusturmaTarihi"));
  auto *lk = new QLabel(m_tblOgrenci->value("KAYDIALAN").toString(), &d);
  lk->setAccessibleName(s("Oluşturan Kullanıcı"));
  lk->setObjectName(QStringLiteral("olusturanKullanici"));
  f->addRow(s("Oluşturulma Tarihi"), lt);
  f->addRow(s("Oluşturan Kullanıcı"), lk);
  auto *bb = new QDialogButtonBox(&d);
  bb->addButton(s("Tamam"), QDialogButtonBox::AcceptRole);
  connect(bb, &QDialogButtonBox::accepted, &d, &QDialog::accept);
  f->addRow(bb);
  d.exec();
}

void TfrmOgrenci::OgrencininDonemleri() {
  if (!kayitliOgrenciVar(true))
    return;
  TfrmDonemOgrenci d(m_db, ogrenciId(), this);
  d.exec();
}

void TfrmOgrenci::EgitimGecmisi() {
  if (!kayitliOgrenciVar(true))
    return;
  TfrmOgrenciGecmisi d(m_db, ogrenciId(), this);
  d.exec();
}

void TfrmOgrenci::KurumlarArasiTransfer() {
  if (!m_tblOgrenci->isOpen() || m_tblOgrenci->isEmpty())
    return;
  if (!ekranHazir(QStringLiteral("TfrmKurumAktar")) || !kayitliOgrenciVar(true))
    return;
  if (ekranAc(QStringLiteral("TfrmKurumAktar"), {{QStringLiteral("ogrenciid"), ogrenciId()}}))
    listele(m_listelendi ? m_sonFiltre : temelFiltre());
}

kres::SmsAlici TfrmOgrenci::smsAlicisi(int row) const {
  kres::SmsAlici a;
  a.adisoyadi = adSoyad(*m_tblOgrenci, row);
  a.telefonu = telefonkarektertemizle(m_tblOgrenci->value(row, "OGRENCICEPTEL").toString());
  return a;
}

void TfrmOgrenci::smsGonder(const kres::SmsAliciListesi &alicilar) {
  ekranAc(QStringLiteral("TfrmSmsGonder"),
          {{QString(kres::kSmsAlicilari), QVariant::fromValue(alicilar)}});
}

bool TfrmOgrenci::ekranHazir(const QString &formClass) {
  if (kres::isScreenRegistered(formClass))
    return true;
  ui::msg::bilgi(s("Bu ekran henüz hazır değil."), this);
  return false;
}

bool TfrmOgrenci::ekranAc(const QString &formClass, const QVariantMap &args) {
  return kres::kartEkraniAc(*this, formClass, args);
}
