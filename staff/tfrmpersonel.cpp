/*
 * Lists the employees of the session's branch and edits the current one on six pages, using four
 * datasets in one transaction of the window's own. A move in the list, or a reset of it, goes
 * through personelDegisti to sayfayiOku, which loads the rows of the visible page; oku skips the
 * read if they already belong to that employee. Changes stay pending until isleriKaydet commits
 * the whole transaction, after a save, a deletion or from the leave form. Closing the window rolls
 * back the rest. m_yeniler holds the ids of employees appended but not yet committed, for whom
 * payments and new leaves are refused.
 */
#include "staff/tfrmpersonel.h"

#include "data/dmodulkres.h"
#include "data/dosyadeposu.h"
#include "data/fb/dataset.h"
#include "data/fb/error.h"
#include "data/helpers.h"
#include "finance/finansortak.h"
#include "finance/raporortak.h"
#include "reporting/dmodulrapor.h"
#include "staff/personelkurallari.h"
#include "staff/tfrmpersonelizinekle.h"
#include "ui/dosyapaneli.h"
#include "ui/editors.h"
#include "ui/enternavigation.h"
#include "ui/fieldform.h"
#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/msg.h"
#include "ui/resimkutusu.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString s(const char *utf8) {
  return QString::fromUtf8(utf8);
}

// The values are tab indexes and must follow the order of the addTab calls: sayfayiOku switches on
// them, and Kaydet opens the page of a wrong field through them.
enum Sayfa { Genel, Kimlik, Notlar, Odemeler, Izinler, Dosya };

// "Gün Türü" of a leave as the lists show it.
QString gunTuruMetni(const QVariant &v) {
  if (v.isNull())
    return {};
  // The number of days is compared with a tolerance, as it is a floating-point value. 1.0 gives
  // "Tam Gün", 0.5 gives "Yarım Gün", and another value is shown as a number, so 2.5 gives "2.5".
  const double gun = v.toDouble();
  if (qFuzzyCompare(gun, 1.0))
    return s("Tam Gün");
  if (qFuzzyCompare(gun, 0.5))
    return s("Yarım Gün");
  return QString::number(gun);
}

} // namespace

// Each pair is the menu text and the template name that SozlesmeYazdir receives when that entry is
// chosen.
QList<std::pair<QString, QString>> TfrmPersonel::sozlesmeler() {
  return {{s("Sözleşme Öğretmen"), QStringLiteral("personel_sozlesme.fr3")},
          {s("Sözleşme-2"), QStringLiteral("personel_sozlesme_ekmodel.fr3")},
          {s("Sözleşme Sekreter- Hizmetli"), QStringLiteral("personel_sozlesme_sekreter.fr3")},
          {s("Sözleşme Aşçı"), QStringLiteral("personel_sozlesme_asci.fr3")}};
}

TfrmPersonel::TfrmPersonel(fb::Connection &db, QWidget *parent)
    : QDialog(parent), m_db(db), m_tr(db) {
  setWindowTitle(s("Personel Kartı"));
  setAccessibleName(windowTitle());
  setObjectName(QStringLiteral("kres\\Personel"));

  m_personel = new fb::Dataset(m_tr, this);
  m_personel->setTableName(QStringLiteral("PERSONEL"));
  m_personel->setGeneratorName(QStringLiteral("GEN_PERSONEL_ID"));
  // Defaults for an appended employee. The list is queried for the session's branch, so the new
  // row is put in the same one.
  m_personel->onNewRow = [](fb::AbstractDataset &d) {
    d.setValue(QStringLiteral("SUBENO"), kres::session().branch);
    d.setValue(QStringLiteral("DURUMU"), personel::calisiyor);
    d.setValue(QStringLiteral("OGRETMENMI"), 0);
  };
  m_odemeler = new fb::Dataset(m_tr, this);
  // The left join keeps a payment whose ISLEM has no match in GIDERTAN; its "İşlem" column is then
  // empty. REFERANSID is tested together with REFERANSTURU, so a cash row with the same id but
  // another kind stays out.
  m_odemeler->setSelectSql(QStringLiteral(
      "select K.ID, K.ISLEMSEKLI, K.ISLEM, G.GIDERLER as ISLEMADI, K.ISLEMTARIHI,"
      " K.ISLEMTUTARI, K.BELGENO, K.ACIKLAMA from KASA K left join GIDERTAN G on G.ID = K.ISLEM"
      " where K.REFERANSID = :id and K.REFERANSTURU = :tur order by K.ISLEMTARIHI, K.ID"));
  m_odemeler->setParam(QStringLiteral("tur"), s("Personel Ödemesi"));
  m_izinler = new fb::Dataset(m_tr, this);
  m_izinler->setSelectSql(
      QStringLiteral("select * from PERSONELIZIN where PERSONELID = :id order by TARIH, ID"));
  m_izinler->setGeneratorName(QStringLiteral("GEN_PERSONELIZIN_ID"));
  // Runs while a leave is being appended, so the leave goes to the employee who is current at that
  // moment. It starts as today's date and one full day.
  m_izinler->onNewRow = [this](fb::AbstractDataset &d) {
    d.setValue(QStringLiteral("PERSONELID"), personelId());
    d.setValue(QStringLiteral("TARIH"), QDate::currentDate());
    d.setValue(QStringLiteral("GUNTURU"), 1.0);
  };
  m_dosyalar = new fb::Dataset(m_tr, this);
  m_dosyalar->setSelectSql(QStringLiteral("select * from DOSYALAR where REFERANS = :ref and"
                                          " REFERANS_ID = :id order by ID + 0"));
  m_dosyalar->setParam(QStringLiteral("ref"), personel::personelDosyasi());

  auto *ana = new QHBoxLayout(this);
  auto *bolucu = new QSplitter(this);
  ana->addWidget(bolucu);

  // ---- the list
  auto *sol = new QGroupBox(s("Personeller"), bolucu);
  sol->setAccessibleName(sol->title());
  auto *solv = new QVBoxLayout(sol);
  auto *araSatiri = new QHBoxLayout;
  araSatiri->addWidget(new QLabel(s("Adı Soyadı"), sol));
  m_aranan = new QLineEdit(sol);
  m_aranan->setAccessibleName(s("Adı Soyadı"));
  m_aranan->setMaxLength(130);
  connect(m_aranan, &QLineEdit::returnPressed, this, [this] { Ara(); });
  araSatiri->addWidget(m_aranan, 1);
  finans::raporDugmesi(sol, araSatiri, s("Ara"), [this] { Ara(); });
  solv->addLayout(araSatiri);
  auto *listeSatiri = new QHBoxLayout;
  finans::raporDugmesi(sol, listeSatiri, s("Tüm Personelleri Listele"),
                       [this] { TumPersonelleriListele(); });
  solv->addLayout(listeSatiri);
  m_ayrilanlar = new QCheckBox(s("Ayrılan Personelleride Göster"), sol);
  m_ayrilanlar->setAccessibleName(m_ayrilanlar->text());
  solv->addWidget(m_ayrilanlar);
  m_liste = new ui::Grid(sol);
  m_liste->setCaption(s("Personeller"));
  m_liste->setReadOnly(true);
  m_liste->setFilterRowVisible(false);
  m_liste->setColumnsFillWidth(true);
  m_liste->setFooterVisible(true);
  m_liste->setColumns(
      {{s("Adı"),
        QStringLiteral("ADISOYADI"),
        ui::ColumnFormat::Text,
        {.summary = ui::Summary::Count, .summaryCaption = s("Personel Sayısı: ")}}});
  m_liste->setDataset(m_personel);
  solv->addWidget(m_liste, 1);
  sol->setMinimumWidth(250);

  // ---- the commands and the pages
  auto *sag = new QWidget(bolucu);
  auto *sagv = new QVBoxLayout(sag);
  sagv->setContentsMargins(0, 0, 0, 0);
  auto *komutlar = new QHBoxLayout;
  finans::raporDugmesi(sag, komutlar, s("Yeni Personel"), [this] { YeniPersonel(); });
  finans::raporDugmesi(sag, komutlar, s("Kaydet"), [this] { Kaydet(); });
  finans::raporDugmesi(sag, komutlar, s("Sil"), [this] { Sil(); });
  auto *sozlesme = new QToolButton(sag);
  sozlesme->setText(s("Sözleşme Yazdır"));
  sozlesme->setAccessibleName(sozlesme->text());
  sozlesme->setPopupMode(QToolButton::InstantPopup);
  sozlesme->setToolButtonStyle(Qt::ToolButtonTextOnly);
  auto *menu = new QMenu(sozlesme);
  // sablon is captured by value because the list returned by sozlesmeler is gone after the loop,
  // while the menu entries live on.
  for (const auto &[metin, sablon] : sozlesmeler())
    connect(menu->addAction(metin), &QAction::triggered, this,
            [this, sablon] { SozlesmeYazdir(sablon); });
  sozlesme->setMenu(menu);
  komutlar->addWidget(sozlesme);
  finans::raporDugmesi(sag, komutlar, s("Personel Ödeme Raporu"),
                       [this] { PersonelOdemeRaporu(); });
  finans::raporDugmesi(sag, komutlar, s("İnsan Kaynakları"), [this] { InsanKaynaklari(); });
  komutlar->addStretch(1);
  finans::raporDugmesi(sag, komutlar, s("Kapat"), [this] { reject(); });
  sagv->addLayout(komutlar);

  m_sayfalar = new QTabWidget(sag);
  m_sayfalar->setAccessibleName(s("Personel Bilgileri"));
  sagv->addWidget(m_sayfalar, 1);
  using ui::FieldKind;

  // "Personel Bilgileri"
  auto *genel = new QWidget;
  auto *genelh = new QHBoxLayout(genel);
  m_genel = new ui::FieldForm(genel);
  m_genel->setColumns(2);
  // A lookup held in memory: DURUMU stores the code from ID, and the field shows the text from AD.
  auto *durumlar = new fb::MemoryDataset({QStringLiteral("ID"), QStringLiteral("AD")}, this);
  durumlar->appendRow({personel::calisiyor, s("Çalışıyor")});
  durumlar->appendRow({personel::ayrildi, s("Ayrıldı")});
  m_genel->setFields({
      {s("Adı Soyadı"), QStringLiteral("ADISOYADI"), FieldKind::Text, {.required = true}},
      {s("Ünvanı"), QStringLiteral("UNVAN")},
      {s("Ev Tel"), QStringLiteral("TEL")},
      {s("GSM"), QStringLiteral("GSM")},
      {s("E-Mail"), QStringLiteral("EMAIL")},
      {s("Öğretmen mi?"), QStringLiteral("OGRETMENMI"), FieldKind::Flag},
      {s("İşe Başlama Tarihi"), QStringLiteral("ISE_BAS_TARIHI"), FieldKind::Date},
      {s("Maaşı"), QStringLiteral("ALACAGIMAAS"), FieldKind::Money},
      {s("Ayrılış Tarihi"), QStringLiteral("AYRILISTARIHI"), FieldKind::Date},
      {s("Durumu"),
       QStringLiteral("DURUMU"),
       FieldKind::Lookup,
       {.lookup = durumlar, .lookupDisplay = QStringLiteral("AD")}},
      {s("Tahsili"), QStringLiteral("OGRENIMDURUMU")},
      {s("Çalışma Şekli"), QStringLiteral("CALISMASEKLI")},
      {s("Mukavele Baş."), QStringLiteral("MUKAVELEBASTAR"), FieldKind::Date},
      {s("Bitiş Tarihi"), QStringLiteral("MUKAVELEBITTAR"), FieldKind::Date},
      {s("Mesai Saatleri"), QStringLiteral("MESAISAATI")},
      {s("Adresi"), QStringLiteral("ADRES"), FieldKind::Memo, {.wide = true}},
  });
  m_genel->setDataset(m_personel);
  genelh->addWidget(m_genel, 1);
  auto *resimKutusu = new QGroupBox(s("Personel Resmi"), genel);
  resimKutusu->setAccessibleName(resimKutusu->title());
  auto *resimv = new QVBoxLayout(resimKutusu);
  m_resim = new ui::ResimKutusu(*m_personel, QStringLiteral("RESMI"), s("Personel Resmi"),
                                {.kamera = true, .silMetni = s("Resim Sil")}, resimKutusu);
  m_resim->setMinimumSize(170, 210);
  resimv->addWidget(m_resim);
  resimv->addStretch(1);
  genelh->addWidget(resimKutusu, 0, Qt::AlignTop);
  m_sayfalar->addTab(genel, s("Personel Bilgileri"));

  // "Kimlik Bilgileri"
  m_kimlik = new ui::FieldForm;
  m_kimlik->setColumns(2);
  const QString cuzdan = s("Nüfus Cüzdanı");
  const QString kayit = s("Nüfusa Kayıtlı Olduğu Yer");
  m_kimlik->setFields({
      {s("N.C Seri"), QStringLiteral("NCSERI"), FieldKind::Text, {.group = cuzdan}},
      {s("N.C Seri No"), QStringLiteral("NCSERINO"), FieldKind::Text, {.group = cuzdan}},
      {s("TC Kimlik No"), QStringLiteral("TCKIMLIKNO"), FieldKind::Text, {.group = cuzdan}},
      {s("Baba Adı"), QStringLiteral("BABAADI"), FieldKind::Text, {.group = cuzdan}},
      {s("Ana Adı"), QStringLiteral("ANAADI"), FieldKind::Text, {.group = cuzdan}},
      {s("Doğum Yeri"), QStringLiteral("DOGUMYERI"), FieldKind::Text, {.group = cuzdan}},
      {s("Doğum Tarihi"), QStringLiteral("DOGUMTARIHI"), FieldKind::Date, {.group = cuzdan}},
      {s("Medeni Hali"),
       QStringLiteral("MEDENIHALI"),
       FieldKind::Choice,
       {.items = {s("Evli"), s("Bekar"), s("Dul")}, .freeText = true, .group = cuzdan}},
      {s("Kan Grubu"),
       QStringLiteral("KANGRUBU"),
       FieldKind::Choice,
       {.items = {QStringLiteral("ARH+"), QStringLiteral("ARH-"), QStringLiteral("BRH+"),
                  QStringLiteral("BRH-"), QStringLiteral("ABRH+"), QStringLiteral("ABRH-"),
                  QStringLiteral("0RH+"), QStringLiteral("0RH-")},
        .group = cuzdan}},
      {s("İl"), QStringLiteral("NUFKAYIL"), FieldKind::Text, {.group = kayit}},
      {s("İlçe"), QStringLiteral("NUFKAYILCE"), FieldKind::Text, {.group = kayit}},
      {s("Mahalle/Köy"), QStringLiteral("NUFMAHKOY"), FieldKind::Text, {.group = kayit}},
      {s("Cilt No"), QStringLiteral("NUFCILTNO"), FieldKind::Text, {.group = kayit}},
      {s("Aile S.No"), QStringLiteral("NUFSERI"), FieldKind::Text, {.group = kayit}},
      {s("Sıra No"), QStringLiteral("NUFSIRANO"), FieldKind::Text, {.group = kayit}},
      {s("Verildiği Yer"), QStringLiteral("NUFVERYER"), FieldKind::Text, {.group = kayit}},
      {s("Veriliş Nedeni"),
       QStringLiteral("NUFVERNEDENI"),
       FieldKind::Choice,
       {.items = {s("Doğum"), s("Yenileme"), s("Kayıp")}, .freeText = true, .group = kayit}},
      {s("Veriliş Tarihi"), QStringLiteral("NUFVERTARIHI"), FieldKind::Date, {.group = kayit}},
      {s("Kayıt No"), QStringLiteral("NUFKAYITNO"), FieldKind::Text, {.group = kayit}},
  });
  m_kimlik->setDataset(m_personel);
  m_sayfalar->addTab(m_kimlik, s("Kimlik Bilgileri"));

  // "Notlar"
  m_notlar = new ui::FieldForm;
  m_notlar->setFields({{s("Notlar"), QStringLiteral("ACIKLAMA"), FieldKind::Memo}});
  m_notlar->setDataset(m_personel);
  m_sayfalar->addTab(m_notlar, s("Notlar"));

  // "Ödemeler"
  auto *odeme = new QWidget;
  auto *odemev = new QVBoxLayout(odeme);
  odemev->addWidget(new QLabel(s("Personele yapılan avans ve ödemeler."), odeme));
  m_odemeListesi = new ui::Grid(odeme);
  m_odemeListesi->setCaption(s("Ödemeler"));
  m_odemeListesi->setReadOnly(true);
  m_odemeListesi->setFilterRowVisible(false);
  m_odemeListesi->setFooterVisible(true);
  m_odemeListesi->setColumns({
      {s("İşlem Şekli"), QStringLiteral("ISLEMSEKLI")},
      {s("İşlem"), QStringLiteral("ISLEMADI"), ui::ColumnFormat::Text, {.width = 150}},
      {s("İşlem Tarihi"), QStringLiteral("ISLEMTARIHI"), ui::ColumnFormat::Date},
      {s("İşlem Tutarı"),
       QStringLiteral("ISLEMTUTARI"),
       ui::ColumnFormat::Money,
       {.width = 130, .summary = ui::Summary::Sum}},
      {s("Belge No"), QStringLiteral("BELGENO")},
      {s("Açıklama"), QStringLiteral("ACIKLAMA"), ui::ColumnFormat::Text, {.width = 240}},
  });
  m_odemeListesi->setDataset(m_odemeler);
  // The row number of the signal is not needed, since OdemeDuzenle works on the current row of the
  // dataset.
  connect(m_odemeListesi, &ui::Grid::rowDoubleClicked, this, [this](int) { OdemeDuzenle(); });
  odemev->addWidget(m_odemeListesi, 1);
  auto *odemeDugmeleri = new QHBoxLayout;
  finans::raporDugmesi(odeme, odemeDugmeleri, s("Yeni Ödeme"), [this] { YeniOdeme(); });
  finans::raporDugmesi(odeme, odemeDugmeleri, s("Düzenle"), [this] { OdemeDuzenle(); });
  odemeDugmeleri->addStretch(1);
  odemev->addLayout(odemeDugmeleri);
  m_sayfalar->addTab(odeme, s("Ödemeler"));

  // "İzinler"
  auto *izin = new QWidget;
  auto *izinv = new QVBoxLayout(izin);
  izinv->addWidget(new QLabel(s("Personele verilen izinleri buradan girebilirsiniz."), izin));
  m_izinListesi = new ui::Grid(izin);
  m_izinListesi->setCaption(s("İzinler"));
  m_izinListesi->setReadOnly(true);
  m_izinListesi->setFilterRowVisible(false);
  m_izinListesi->setFooterVisible(true);
  // GUNTURU is shown as words through gunTuruMetni but summed as a number of days: one "Tam Gün"
  // and one "Yarım Gün" add up to 1.5.
  m_izinListesi->setColumns({
      {s("İzin Türü"),
       QStringLiteral("IZINTURU"),
       ui::ColumnFormat::Text,
       {.width = 140, .summary = ui::Summary::Count, .summaryCaption = s("İzin Sayısı ")}},
      {s("Tarih"), QStringLiteral("TARIH"), ui::ColumnFormat::Date},
      {s("Gün Türü"),
       QStringLiteral("GUNTURU"),
       ui::ColumnFormat::Custom,
       {.width = 110,
        .decimals = 1,
        .display = [](const QVariant &v, int) { return gunTuruMetni(v); },
        .summary = ui::Summary::Sum,
        .summaryCaption = s("Toplam Gün: ")}},
      {s("Gerekçesi"), QStringLiteral("GEREKCESI"), ui::ColumnFormat::Text, {.width = 300}},
  });
  m_izinListesi->setDataset(m_izinler);
  connect(m_izinListesi, &ui::Grid::rowDoubleClicked, this, [this](int) { IzinDuzenle(); });
  izinv->addWidget(m_izinListesi, 1);
  auto *izinDugmeleri = new QHBoxLayout;
  finans::raporDugmesi(izin, izinDugmeleri, s("Yeni İzin"), [this] { YeniIzin(); });
  finans::raporDugmesi(izin, izinDugmeleri, s("Düzenle"), [this] { IzinDuzenle(); });
  finans::raporDugmesi(izin, izinDugmeleri, s("Sil"), [this] { IzinSil(); });
  izinDugmeleri->addStretch(1);
  izinv->addLayout(izinDugmeleri);
  m_sayfalar->addTab(izin, s("İzinler"));

  // "Dosya"
  m_dosya = new ui::DosyaPaneli(personel::personelDosyasi());
  m_dosya->setDosyaFiltresi(s("Tüm Dosyalar (*)"));
  m_dosya->setDataset(m_dosyalar);
  m_dosya->sahip = [this] { return m_personel->currentRow() >= 0 ? personelId() : 0; };
  m_dosya->hazirla = [this] { dosyalariOku(); };
  m_sayfalar->addTab(m_dosya, s("Dosya"));

  bolucu->setStretchFactor(0, 0);
  bolucu->setStretchFactor(1, 1);
  bolucu->setSizes({280, 900});
  ui::installEnterNavigation(m_sayfalar);

  // Connected after the pages are built, because the slots use the grids' datasets, the tab widget
  // and the file panel.
  connect(m_sayfalar, &QTabWidget::currentChanged, this, &TfrmPersonel::sayfaDegisti);
  connect(m_personel, &fb::AbstractDataset::currentRowChanged, this,
          &TfrmPersonel::personelDegisti);
  // A reset can put another employee on the same row number, so a change of the row is not the
  // only signal to follow.
  connect(m_personel, &QAbstractItemModel::modelReset, this, &TfrmPersonel::personelDegisti);
  resize(1200, 680);
  TumPersonelleriListele();
}

// geriAl runs while m_dosya, a child of m_sayfalar, still exists. It also sets m_kapaniyor, so
// signals sent while the widgets and datasets are torn down start no more reads.
TfrmPersonel::~TfrmPersonel() {
  geriAl();
  // The widgets let go of the datasets before these are destroyed.
  delete m_sayfalar;
  delete m_liste;
  delete m_personel;
  delete m_odemeler;
  delete m_izinler;
  delete m_dosyalar;
}

// 0 stands for no employee: listele tests for it before looking for the row again, and the page
// queries take it as their id.
qint64 TfrmPersonel::personelId() const {
  if (m_personel->currentRow() < 0)
    return 0;
  return m_personel->value(QStringLiteral("ID")).toLongLong();
}

// False as well when no row is current, so the callers need no separate test for that. A name made
// of spaces counts as empty.
bool TfrmPersonel::adiVar() const {
  return m_personel->currentRow() >= 0 &&
         !m_personel->value(QStringLiteral("ADISOYADI")).toString().trimmed().isEmpty();
}

// An employee is new in two phases. After append the dataset is in the state Insert; a search then
// posts the row through listele, which ends that state, but the id stays in m_yeniler until
// isleriKaydet commits.
bool TfrmPersonel::yeniKayit() const {
  if (m_personel->currentRow() < 0)
    return false;
  return m_personel->state() == fb::AbstractDataset::State::Insert ||
         m_yeniler.contains(personelId());
}

// Gives the warning itself, so a caller has nothing to do on false but return.
bool TfrmPersonel::kayitliMi() {
  if (!yeniKayit())
    return true;
  ui::msg::uyari(s("Öncelikle Personeli Kaydetmelisiniz!"), this);
  return false;
}

void TfrmPersonel::listele(const QString &aranan) {
  ui::guard(this, [&] {
    // Taken before close, since there is no current row to ask afterwards. The new result may hold
    // the employee at another position, so the way back is by id and not by row number.
    const qint64 id = personelId();
    // Posting keeps the edit in the transaction, still uncommitted, when the dataset is closed. If
    // the post fails, the close is not reached and the old list stays with its edit.
    if (m_personel->isModified())
      m_personel->post();
    m_personel->close();
    kres::queries::apply(*m_personel, personel::personelListesi(kres::session().branch,
                                                                m_ayrilanlar->isChecked(), aranan));
    m_personel->open();
    if (id)
      m_personel->locateId(id);
  });
  // Stands outside the guarded block, so the visible page is matched to the current employee even
  // when the list could not be read.
  personelDegisti();
}

void TfrmPersonel::TumPersonelleriListele() {
  listele({});
}

void TfrmPersonel::Ara() {
  listele(m_aranan->text());
}

// During closing the transaction is being rolled back or has ended, and a signal from a dataset
// must not start a new query on it.
void TfrmPersonel::personelDegisti() {
  if (m_kapaniyor)
    return;
  sayfayiOku();
}

void TfrmPersonel::sayfaDegisti(int sayfa) {
  if (m_kapaniyor)
    return;
  if (sayfa == Odemeler && yeniKayit()) {
    ui::msg::uyari(s("Öncelikle Personeli Kaydetmelisiniz!"), this);
    // This changes the tab again, so the slot runs a second time, nested, and sets m_sayfa to
    // Genel. The return keeps the outer call from overwriting that with Odemeler.
    m_sayfalar->setCurrentIndex(Genel);
    return;
  }
  m_sayfa = sayfa;
  // The files are read again each time their page is opened; the other pages are read again only
  // when the employee has changed.
  if (sayfa == Dosya)
    dosyalariOku(true);
  else
    sayfayiOku();
}

void TfrmPersonel::sayfayiOku() {
  switch (m_sayfalar->currentIndex()) {
  case Odemeler:
    odemeleriOku();
    break;
  case Izinler:
    izinleriOku();
    break;
  case Dosya:
    dosyalariOku();
    break;
  // The first three pages show fields of m_personel itself and have no rows of their own to load.
  default:
    break;
  }
}

namespace {

// Reads the rows of a page for an employee when not read for it yet.
void oku(QWidget *ekran, fb::Dataset *ds, qint64 id, bool yeniden) {
  // The id parameter tells whose rows are loaded. With the rows of 12 open, a call for 12 returns
  // here and a call for 15 reads again; yeniden forces a read for the same id, needed after
  // another window may have changed the rows.
  if (!yeniden && ds->isOpen() && ds->param(QStringLiteral("id")).toLongLong() == id)
    return;
  ui::guard(ekran, [&] {
    // An unfinished row is dropped and not posted, because the dataset is about to be closed and
    // may move on to another employee.
    if (ds->isModified())
      ds->cancel();
    ds->close();
    ds->setParam(QStringLiteral("id"), id);
    ds->open();
  });
}

} // namespace

void TfrmPersonel::odemeleriOku(bool yeniden) {
  // A new employee is read under id 0. Once a commit has cleared m_yeniler, the real id differs
  // from that 0, so the next call reads without being forced.
  oku(this, m_odemeler, yeniKayit() ? 0 : personelId(), yeniden);
}

void TfrmPersonel::izinleriOku(bool yeniden) {
  oku(this, m_izinler, personelId(), yeniden);
}

void TfrmPersonel::dosyalariOku(bool yeniden) {
  oku(this, m_dosyalar, personelId(), yeniden);
}

void TfrmPersonel::YeniPersonel() {
  ui::guard(this, [&] {
    m_personel->append();
    // Noted right after append, because the state Insert that marks the row as new ends with the
    // first post.
    m_yeniler.insert(personelId());
  });
  m_sayfalar->setCurrentIndex(Genel);
  m_genel->focusField(QStringLiteral("ADISOYADI"));
}

// Commits everything pending in the window, not just the change of the caller: storing a leave
// also commits an employee row that a search had posted. If the commit throws, m_yeniler keeps its
// ids and the panel is not told. Callers run it inside ui::guard, except for the leave form, which
// gets it as a callback.
void TfrmPersonel::isleriKaydet() {
  m_tr.commitRetaining();
  m_yeniler.clear();
  m_dosya->kaydedildi();
}

// The checks come before the post, so a refused save leaves the row as it was typed. A wrong name
// or number also opens its page and puts the focus on the field.
bool TfrmPersonel::Kaydet() {
  if (m_personel->currentRow() < 0)
    return false;
  if (!ui::checkDates(this))
    return false;
  if (!adiVar()) {
    ui::msg::uyari(s("Personelin Adını Soyadını Girmediniz!"), this);
    m_sayfalar->setCurrentIndex(Genel);
    m_genel->focusField(QStringLiteral("ADISOYADI"));
    return false;
  }
  const QString tc = m_personel->value(QStringLiteral("TCKIMLIKNO")).toString().trimmed();
  // The number is optional: empty or only spaces passes, anything else must satisfy
  // TckimlikDogrumu. The trimmed copy serves the test alone and is not written back.
  if (!tc.isEmpty() && !TckimlikDogrumu(tc)) {
    ui::msg::uyari(s("TC Kimlik Numarasını Yanlış Girdiniz!"), this);
    m_sayfalar->setCurrentIndex(Kimlik);
    m_kimlik->focusField(QStringLiteral("TCKIMLIKNO"));
    return false;
  }
  const bool tamam = ui::guard(this, [&] {
    // The post depends on an open edit, but the commit does not: file rows, or an employee posted
    // earlier by a search, can be pending while the current row is unmodified.
    if (m_personel->isModified())
      m_personel->post();
    isleriKaydet();
  });
  if (tamam)
    ui::msg::goster(s("Onay"), s("Bilgiler Kaydedildi."), ui::msg::Icon::Information, this);
  return tamam;
}

void TfrmPersonel::Sil() {
  if (m_personel->currentRow() < 0)
    return;
  if (!ui::msg::onay(s("Personeli Silmek İstiyor musunuz?"), this))
    return;
  ui::guard(this, [&] {
    // A row that was never posted is not in the database, so cancelling it is enough and there is
    // nothing to commit.
    if (m_personel->state() == fb::AbstractDataset::State::Insert) {
      m_personel->cancel();
      return;
    }
    // The text is the reason against deletion, and an empty one means there is none. The query
    // runs in the window's transaction, so it also sees rows not yet committed.
    const QString engel = personel::silmeEngeli(m_tr, personelId());
    if (!engel.isEmpty()) {
      ui::msg::bilgi(engel, this);
      return;
    }
    // Open edits are dropped first; they would go with the row anyway and must not be posted on
    // the way.
    if (m_personel->isModified())
      m_personel->cancel();
    m_personel->remove();
    isleriKaydet();
  });
  // The returns above leave just the lambda, so this line is reached after a cancelled insert and
  // a refused deletion too.
  personelDegisti();
}

void TfrmPersonel::SozlesmeYazdir(const QString &sablon) {
  if (m_personel->currentRow() < 0)
    return;
  ui::guard(this, [&] {
    TdmodulRapor modul;
    modul.setPersonel(m_personel);
    const kres::DosyaDeposu resimler = kres::DosyaDeposu::resimler();
    // RESMI holds a name in the picture store, not the picture itself. If the store has no such
    // file, the report gets no picture and is still printed.
    const QString resim = m_personel->value(QStringLiteral("RESMI")).toString();
    if (resimler.var(resim))
      modul.frxReport.setPicture(QStringLiteral("PersonelResmi"), QImage(resimler.yol(resim)));
    // The preview opens only if the template could be loaded.
    if (modul.yukle(sablon, true, this))
      finans::raporCalistir(modul.frxReport, finans::RaporModu::Onizleme, this);
  });
}

void TfrmPersonel::PersonelOdemeRaporu() {
  finans::ekranAc(this, QStringLiteral("TfrmRaporPersonelOdeme"));
}

void TfrmPersonel::InsanKaynaklari() {
  finans::ekranAc(this, QStringLiteral("TfrmInsanKaynaklari"));
  // An applicant may have become an employee.
  listele(m_aranan->text());
}

void TfrmPersonel::YeniOdeme() {
  if (!adiVar() || !kayitliMi())
    return;
  finans::ekranAc(this, QStringLiteral("TfrmPersonelOdemeEkle"),
                  {{QStringLiteral("personelid"), personelId()}});
  // Forced, because the employee is still the same and oku would otherwise keep the rows read
  // before the payment was added.
  odemeleriOku(true);
}

void TfrmPersonel::OdemeDuzenle() {
  if (!adiVar() || !kayitliMi())
    return;
  // Makes sure that the rows belong to the current employee before one of them is taken; if there
  // are none, there is nothing to edit.
  odemeleriOku();
  if (m_odemeler->currentRow() < 0)
    return;
  // Kept in a variable because the forced read below closes the dataset; locateId then returns to
  // the same payment.
  const qint64 kasaId = m_odemeler->currentId();
  finans::ekranAc(this, QStringLiteral("TfrmPersonelOdemeEkle"),
                  {{QStringLiteral("kasaid"), kasaId}});
  odemeleriOku(true);
  m_odemeler->locateId(kasaId);
}

// Edits the current leave, whether just appended or chosen in the list. The form commits through
// the callback; if it ends with the row still modified, the row is cancelled, which for an
// appended leave removes it again.
void TfrmPersonel::izinFormu() {
  TfrmPersonelIzinEkle form(
      *m_izinler, m_personel->value(QStringLiteral("ADISOYADI")).toString(),
      [this] { isleriKaydet(); }, this);
  finans::calistir(form);
  if (m_izinler->isModified())
    m_izinler->cancel();
}

void TfrmPersonel::YeniIzin() {
  if (!adiVar() || !kayitliMi())
    return;
  // The dataset must be open for this employee before a row can be appended to it. If the append
  // fails, the form is not shown.
  izinleriOku();
  if (!ui::guard(this, [&] { m_izinler->append(); }))
    return;
  izinFormu();
}

void TfrmPersonel::IzinDuzenle() {
  if (m_personel->currentRow() < 0)
    return;
  izinleriOku();
  if (m_izinler->currentRow() < 0)
    return;
  izinFormu();
}

void TfrmPersonel::IzinSil() {
  if (m_personel->currentRow() < 0)
    return;
  // Brings in the rows of the current employee, so the question and the removal below concern a
  // leave of that person.
  izinleriOku();
  if (m_izinler->currentRow() < 0)
    return;
  if (!ui::msg::onay(s("Seçili İzni Silmek İstiyor musunuz?"), this))
    return;
  ui::guard(this, [&] {
    m_izinler->remove();
    // Commits at once, so closing the window with "Kapat" does not bring the leave back.
    isleriKaydet();
  });
}

// Called from done and again from the destructor; the flag lets the work happen once. It is set
// before the rollback so that signals sent meanwhile find the window closing. A full rollback is
// enough here, since the datasets are not used again.
void TfrmPersonel::geriAl() {
  if (m_kapaniyor)
    return;
  m_kapaniyor = true;
  try {
    m_tr.rollback();
  } catch (const fb::Error &) {
    // Nothing was pending that could be kept.
  }
  // Reached even when the rollback threw an fb::Error, so the panel learns in either case that its
  // pending files were not kept.
  m_dosya->geriAlindi();
}

// "Kapat", Escape and the window's close button arrive here through reject, so the rollback
// happens before the dialog reports its result.
void TfrmPersonel::done(int r) {
  geriAl();
  QDialog::done(r);
}
