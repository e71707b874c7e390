/*
 * Runs the student card: a list of students, the forms for the current one, extra pages registered
 * elsewhere and a search area, all on one transaction. A search ends in listele, which fills
 * m_tblOgrenci; a change of its current row leads to ogrenciDegisti, which loads the EGITIMLER row
 * of the term, informs the pages and updates the display. m_kayitdurum tells a new student from an
 * existing one and decides when the user is asked about unsaved data. Leaving a new student behind
 * means cancelling the edits first and then rolling back with geriAl.
 */
#include "students/tfrmogrenci.h"

#include "data/dmodulkres.h"
#include "data/fb/connection.h"
#include "data/fb/dataset.h"
#include "data/fb/error.h"
#include "data/fb/query.h"
#include "data/helpers.h"
#include "students/belgeformlar.h"
#include "students/ekranparcalari.h"
#include "students/ogrencikurallari.h"
#include "students/tfrmogrenci_p.h"
#include "ui/editors.h"
#include "ui/fieldform.h"
#include "ui/grid.h"
#include "ui/msg.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using kres::kart::degerVar;
using kres::kart::kDevamEdiyor;
using kres::kart::kDuzenleme;
using kres::kart::kYeniKayit;
using kres::parca::s;

// ---------------------------------------------------------------- construction

TfrmOgrenci::TfrmOgrenci(fb::Connection &db, QWidget *parent)
    : QWidget(parent, Qt::Window), m_db(db), m_tr(db) {
  // The card frees itself when closed, so a pointer to it must not be kept past that; the
  // destructor clears the shared reference.
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(s("Öğrenci Kartı"));
  setAccessibleName(windowTitle());

  m_tblOgrenci = new fb::Dataset(m_tr, this);
  m_tblOgrenci->setTableName(QStringLiteral("OGRENCI"));
  m_tblOgrenci->setGeneratorName(QStringLiteral("GEN_OGRENCI_ID"));
  // Each new student row starts with the branch and user of the session already filled in.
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

  // Connected after kur(), because the handlers use m_yas, m_sinif and m_servis and must not run
  // while the window is still being built.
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
  // Set before anything is deleted: removing tabs and widgets still raises page changes and focus
  // events, and both handlers return early when they see this flag.
  m_yikiliyor = true;
  if (kres::acikOgrenciKartiRef() == this)
    kres::acikOgrenciKartiRef() = nullptr;
  // The extra pages go while the card's datasets and widgets still exist. The list is then cleared
  // so that nothing can walk over deleted pages.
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
  // Asks sayfaDegisiyor before accepting a page. If page 3 is refused, the card goes back to page
  // 0 with signals blocked, since the change of index would otherwise call this handler again.
  // m_gosterilenSayfa records the accepted page, so a repeated signal for it does nothing.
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
  // Makes a button, adds it to the row and connects it. The accessible name drops the shortcut
  // mark, so "Kapa&t" is announced as "Kapat".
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

// Adds the registered pages in the order of sira; the stable sort leaves pages with equal sira in
// the order they were registered. An entry without a factory, or whose factory returns null, is
// passed over. The page list and the tabs grow together, so entry n of m_ekSayfalar is tab n + 1,
// which sayfaDegisiyor relies on.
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

// Reads the lookups again; of the three, the class list alone depends on the term of the session.
// The first failure ends the method, leaving the remaining lookups as they were.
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

// A valid m_bugun replaces the system date, which lets the age be worked out for a fixed day.
QDate TfrmOgrenci::bugun() const {
  return m_bugun.isValid() ? m_bugun : QDate::currentDate();
}

// ---------------------------------------------------------------- events

void TfrmOgrenci::showEvent(QShowEvent *e) {
  QWidget::showEvent(e);
  // A spontaneous show comes from the window system, for example on restoring a minimised window,
  // and needs no new read. When the program shows the card, the lookups are brought up to date.
  if (!e->spontaneous())
    lookuplariAc();
}

void TfrmOgrenci::closeEvent(QCloseEvent *e) {
  // Closing drops unsaved work without a question. The edits are cancelled before the rollback, so
  // the datasets hold no pending change when the transaction ends.
  m_kayitdurum = kDuzenleme;
  duzenlemeleriBirak();
  geriAl();
  e->accept();
}

// Watches the list and several fields. Focus entering the list may ask about an unsaved student,
// Up and Down move between three search boxes, and leaving the surname or identity number starts
// its check. Returning false lets the widget handle the event as usual.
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
    // The keypad flag is masked out because arrow keys can carry it. Any other modifier, as in
    // Shift+Down, leaves the key to the box; a plain arrow is consumed so the box does not act on
    // it as well.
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

// Warns about an existing student with the same name, for new records alone. Both names must be
// filled in, and the comparison is exact.
void TfrmOgrenci::edtSoyadiExit() {
  if (m_kayitdurum != kYeniKayit || m_tblOgrenci->currentRow() < 0)
    return;
  const QString adi = m_tblOgrenci->value("ADI").toString();
  const QString soyadi = m_tblOgrenci->value("SOYADI").toString();
  if (adi.isEmpty() || soyadi.isEmpty())
    return;
  try {
    // The condition on ID keeps the card's own row out of the count.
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
  // The question box takes the focus from the field. While m_soruda is set, eventFilter ignores
  // that loss of focus, so the check does not start again inside itself.
  m_soruda = true;
  const bool devam =
      ui::msg::sor(s("Onay"), kres::ayniIsimSorusu(adi, soyadi), ui::msg::Icon::Question, this);
  m_soruda = false;
  if (!devam)
    odakla(QStringLiteral("SOYADI"));
}

// Unlike the surname check, this one also runs for existing students. An empty number is accepted;
// a wrong one gives a warning and brings the focus back.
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

// Going to the list ends the entry of a new student. With a first name typed, the user chooses
// between saving and discarding; without one, or for an existing student, pending edits are
// dropped with no question.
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
  // After this choice the mode is left to Kaydet and not reset here, so a record that could not be
  // saved is not taken for an existing one.
  if (kaydet) {
    Kaydet();
    return;
  }
  duzenlemeleriBirak();
  geriAl();
  m_kayitdurum = kDuzenleme;
}

// Decides whether a tab may be shown. Tab 0 is the main page, so tab n belongs to entry n - 1; an
// index outside the extra pages, including -1, is let through.
bool TfrmOgrenci::sayfaDegisiyor(int yeniSayfa) {
  if (yeniSayfa <= 0 || yeniSayfa > m_ekSayfalar.size())
    return true;
  kres::OgrenciKartiSayfasi *p = m_ekSayfalar.at(yeniSayfa - 1);
  if (p->kayitliOgrenciGerekir() && !kayitliOgrenciVar(false)) {
    ui::msg::uyari(s("Öncelikle Öğrenciyi Kaydetmelisiniz!"), this);
    return false;
  }
  // A database error while the page prepares itself is reported, but the page is shown all the
  // same.
  try {
    p->gosteriliyor();
  } catch (const fb::Error &e) {
    ui::msg::hata(e, this);
  }
  return true;
}

// ---------------------------------------------------------------- the current student

void TfrmOgrenci::ogrenciDegisti() {
  // The EGITIMLER row is loaded first, so a page that asks the card for it already gets the row of
  // the new student. Each page has its own try, and one failing does not keep the others from
  // being told.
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
    // A pending change belongs to the student shown before and is cancelled before the parameters
    // move to the next one.
    if (m_tblEgitim->isModified())
      m_tblEgitim->cancel();
    m_tblEgitim->setParam(QStringLiteral("oid"), ogrenciId());
    m_tblEgitim->setParam(QStringLiteral("donem"), kres::session().term);
    m_tblEgitim->refresh();
    // A student without a row in the term gets one to fill in; "Kaydet"
    // stores it. New rows start as attending.
    if (m_tblEgitim->isEmpty() && ogrenciId() != 0) {
      // The appended row exists in the dataset alone at this point. With no current student the id
      // is 0 and no row is made.
      m_tblEgitim->append();
      m_tblEgitim->setValue(QStringLiteral("DURUMU"), kDevamEdiyor);
    }
  } catch (const fb::Error &e) {
    ui::msg::hata(e, this);
  }
  // Outside the try, so the form and its status fields follow the dataset even after a failed
  // read.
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

// Gives an empty text when there is no student or no valid birth date, which blanks the label.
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
  // Both leaving fields depend on DURUMU. Without an EGITIMLER row the rules are given an empty
  // status.
  m_sinif->setFieldVisible(QStringLiteral("AYRILISTARIHI"), ayrilisTarihiGorunur());
  m_sinif->setFieldVisible(QStringLiteral("AYRILISNEDENI"), ayrilisNedeniGorunur());
}

bool TfrmOgrenci::servisGuzergahiEtkin() const {
  // A null SERVISLI converts to 0, so the route stays disabled until the service is marked with 1.
  return m_tblOgrenci->currentRow() >= 0 && m_tblOgrenci->value("SERVISLI").toInt() == 1;
}

void TfrmOgrenci::servisGuzergahiniGuncelle() {
  m_servis->setFieldEnabled(QStringLiteral("SERVISGUZERGAHI"), servisGuzergahiEtkin());
}

void TfrmOgrenci::anaSayfayiGoster() {
  if (m_sayfalar->currentIndex() != 0)
    m_sayfalar->setCurrentIndex(0);
}

// Looks for the form that holds the field and focuses it there. The first match wins, and a name
// that no form knows does nothing.
void TfrmOgrenci::odakla(const QString &alan) {
  for (ui::FieldForm *f : {m_sinif, m_genel, m_iletisim, m_notlar, m_servis})
    if (f->columns().contains(alan)) {
      f->focusField(alan);
      return;
    }
}

bool TfrmOgrenci::kayitliOgrenciVar(bool uyar) {
  // The mode and the dataset state are both checked: either one can mark the student as new, and
  // then there is no stored record to build on.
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
  // 0 stands for "no student" throughout the card, and the pages receive it in ogrenciDegisti too.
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
  // The loaded lookup is tried first, which saves a query for classes on offer.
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

// Finds the dataset of a table by name. The card's own two tables come first and ignore case;
// after them the first page that returns a dataset is used.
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
  // The part shared by all three listings: branch, term, class restriction and the two check
  // boxes. The callers add their own criteria to it.
  kres::queries::StudentListFilter f;
  f.sube = kres::session().branch;
  f.donem = kres::session().term;
  f.sinifKisiti = kres::session().classRestriction;
  f.sadeceAktif = m_sadeceAktif->isChecked();
  f.iptalleriGoster = m_iptalleriGoster->isChecked();
  return f;
}

// True means the caller may go on. The question comes up for a new student with a first name; a
// blank new record is given up silently.
bool TfrmOgrenci::yeniOgrenciBirakilsinMi() {
  if (m_kayitdurum != kYeniKayit || m_tblOgrenci->currentRow() < 0 ||
      m_tblOgrenci->value("ADI").toString().isEmpty())
    return true;
  return ui::msg::onay(s("Kaydedilmemiş Bilgileriniz Mevcut!\rDevam Etmek İstiyor musunuz?"), this);
}

void TfrmOgrenci::duzenlemeleriBirak() {
  if (m_tblOgrenci->isModified()) {
    // Read before cancel(), which ends the insert state. For an existing student, ogrenciDegisti
    // then reloads the EGITIMLER row and the pages; if the student row is unchanged, an edit of
    // the EGITIMLER row alone is undone by reading it again.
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
  // The pages are told even if no transaction was active or the rollback failed, so they can drop
  // what they hold.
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

// The common path of the searches: ask about a new student, drop the edits, run the select,
// remember the filter and show the main page. A "no" at the question leaves everything as it was.
void TfrmOgrenci::listele(const kres::queries::StudentListFilter &filtre) {
  if (!yeniOgrenciBirakilsinMi())
    return;
  // Has to be read before duzenlemeleriBirak, since cancelling removes the insert state that calls
  // for a rollback below.
  const bool yeniVardi = m_tblOgrenci->state() == fb::AbstractDataset::State::Insert;
  duzenlemeleriBirak();
  if (yeniVardi || m_kayitdurum == kYeniKayit) {
    geriAl();
    m_kayitdurum = kDuzenleme;
  }
  try {
    kres::queries::apply(*m_tblOgrenci, kres::queries::studentList(filtre));
    m_tblOgrenci->open();
    // Stored after open() has succeeded, so m_sonFiltre holds a filter that worked and can be used
    // to restore the list.
    m_sonFiltre = filtre;
    m_listelendi = true;
  } catch (const fb::Error &e) {
    ui::msg::hata(e, this);
    // A search the database refused (a character it cannot hold) leaves the
    // list shown before.
    if (m_listelendi && !m_tblOgrenci->isOpen()) {
      // A second failure is not shown, as the user has already seen the first message.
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

// Searches with the first tab's criteria. An index of -1 leaves that criterion unset; otherwise
// the index is the row in the lookup dataset that gives the ID. Texts are trimmed, so " Ali "
// searches for "Ali".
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
  // A date that does not pass the check stops the search before anything is dropped or queried.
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

// Lists the students before showing the window. An empty list goes straight to a new student,
// while a failed query, which leaves the dataset closed, does not.
void TfrmOgrenci::ac() {
  TumOgrencileriListele();
  if (m_tblOgrenci->isOpen() && m_tblOgrenci->isEmpty())
    YeniOgrenci();
  show();
  raise();
  activateWindow();
}
