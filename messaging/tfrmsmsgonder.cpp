/*
 * Runs the dialog that edits a recipient list, takes a message text and sends it to each
 * recipient. The in-memory dataset m_kisiler is the working copy: the grid edits it, alicilar()
 * reads it back into structures, and the personalised messages are written into its "mesaj" field.
 * MesajGonder() checks the input, has sms::istekler() build the requests and hands them to
 * m_gonderici, whose signals move the progress bar and finally call gonderimBitti(). calisiyor()
 * switches the form between idle and sending, so it is called on both sides of a send.
 */
#include "messaging/tfrmsmsgonder.h"

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "messaging/smsgonderici.h"
#include "messaging/tfrmsmssablon.h"
#include "ui/editors.h"
#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/icons.h"
#include "ui/msg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The fields of the recipient list, as the placeholders name them.
const QStringList kAlanlar = {
    QStringLiteral("adisoyadi"),   QStringLiteral("telefonu"), QStringLiteral("tutar"),
    QStringLiteral("anneadi"),     QStringLiteral("babadi"),   QStringLiteral("vadetarihi"),
    QStringLiteral("odemetarihi"), QStringLiteral("veliadi"),  QStringLiteral("mesaj")};

// Empty dates and texts are stored as null values rather than as empty ones; metin() turns a null
// back into an empty string.
QVariant tarihDegeri(const QDate &d) {
  return d.isValid() ? QVariant(d) : QVariant();
}
QVariant metinDegeri(const QString &s) {
  return s.isEmpty() ? QVariant() : QVariant(s);
}

// One dataset row; the values must stand in the order of kAlanlar. The last one, the message,
// stays null until Hazirla() or MesajGonder() fills it.
QVariantList satir(const kres::SmsAlici &a) {
  return {metinDegeri(a.adisoyadi),
          metinDegeri(a.telefonu),
          a.tutar ? QVariant::fromValue(*a.tutar) : QVariant(),
          metinDegeri(a.anneadi),
          metinDegeri(a.babadi),
          tarihDegeri(a.vadetarihi),
          tarihDegeri(a.odemetarihi),
          metinDegeri(a.veliadi),
          QVariant()};
}

// Reads a text field of a given row without moving the dataset's current row.
QString metin(const fb::AbstractDataset &d, int r, const char *alan) {
  const QVariant v = d.value(r, QString::fromLatin1(alan));
  return v.isNull() ? QString() : v.toString();
}

} // namespace

// Builds the form and copies the recipients into the dataset, so the caller's list is not changed
// by edits or by a send. The widgets are made before the closing calls that set the initial state,
// because those calls use them.
TfrmSmsGonder::TfrmSmsGonder(const kres::SmsAliciListesi &alicilar, const QString &gatewayAddress,
                             QWidget *parent)
    : QDialog(parent), m_adres(gatewayAddress) {
  setWindowTitle(QStringLiteral("Sms Gönderim"));
  setAccessibleName(windowTitle());
  setModal(true);

  m_kisiler = new fb::MemoryDataset(kAlanlar, this);
  for (const kres::SmsAlici &a : alicilar)
    m_kisiler->appendRow(satir(a));
  if (!m_kisiler->isEmpty())
    m_kisiler->first();

  m_gonderici = new sms::Gonderici(this);
  // The total is ignored here because MesajGonder() has already set the bar's range.
  connect(m_gonderici, &sms::Gonderici::ilerledi, this,
          [this](int gonderilen, int) { m_ilerleme->setValue(gonderilen); });
  connect(m_gonderici, &sms::Gonderici::bitti, this, &TfrmSmsGonder::gonderimBitti);

  auto dugmeYap = [this](const QString &caption, QStyle::StandardPixmap simge, auto komut) {
    auto *b = new QPushButton(ui::icons::standard(simge), caption, this);
    b->setAccessibleName(caption);
    // Without this, Enter in a field of the dialog could press one of the buttons.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, komut);
    // dugme() later searches this list by caption, which is how calisiyor() finds the buttons to
    // disable.
    m_dugmeler << b;
    return b;
  };

  // The recipients.
  auto *kisiKutu = new QGroupBox(QStringLiteral("Sms Gönderilecek Kişiler"), this);
  m_kisiGrid = new ui::Grid(kisiKutu);
  m_kisiGrid->setCaption(kisiKutu->title());
  ui::GridColumnOptions sayi;
  sayi.summary = ui::Summary::Count;
  sayi.summaryCaption = QStringLiteral("Kişi Sayısı: ");
  sayi.width = 240;
  ui::GridColumnOptions gizli;
  // The message is a column of the grid but starts hidden and cannot be edited there; the code
  // writes it through the dataset.
  gizli.visible = false;
  gizli.readOnly = true;
  m_kisiGrid->setColumns({
      {QStringLiteral("Adı Soyadı"), QStringLiteral("adisoyadi"), ui::ColumnFormat::Text, sayi},
      {QStringLiteral("Cep Telefonu"), QStringLiteral("telefonu")},
      {QStringLiteral("Mesaj"), QStringLiteral("mesaj"), ui::ColumnFormat::Text, gizli},
  });
  // Names and numbers can be typed straight into the grid; calisiyor() locks it during a send.
  m_kisiGrid->setReadOnly(false);
  m_kisiGrid->setColumnsFillWidth(true);
  m_kisiGrid->setFilterRowVisible(false);
  m_kisiGrid->setFooterVisible(true);
  m_kisiGrid->setDataset(m_kisiler);
  connect(m_kisiGrid, &ui::Grid::rowDoubleClicked, this, [this] { SeciliKisiyiCikar(); });
  auto *kisiDugmeler = new QHBoxLayout;
  kisiDugmeler->addWidget(
      dugmeYap(QStringLiteral("Ekle"), QStyle::SP_FileIcon, [this] { Ekle(); }));
  kisiDugmeler->addWidget(dugmeYap(QStringLiteral("Seçili Kişiyi Çıkar"), QStyle::SP_TrashIcon,
                                   [this] { SeciliKisiyiCikar(); }));
  kisiDugmeler->addStretch(1);
  auto *kisiDuzen = new QVBoxLayout(kisiKutu);
  kisiDuzen->addWidget(m_kisiGrid, 1);
  kisiDuzen->addLayout(kisiDugmeler);

  // The templates, the shared list the template editor writes.
  TdModulKres *dm = TdModulKres::instance();
  auto *sablonKutu = new QGroupBox(QStringLiteral("Mesaj Şablonları"), this);
  m_sablonGrid = new ui::Grid(sablonKutu);
  m_sablonGrid->setCaption(sablonKutu->title());
  m_sablonGrid->setColumns({{QStringLiteral("Şablon Adı"), QStringLiteral("KONU")}});
  m_sablonGrid->setReadOnly(true);
  m_sablonGrid->setFilterRowVisible(false);
  m_sablonGrid->setColumnsFillWidth(true);
  // The template table is shared, so it is opened only if nobody has done so yet. Without the data
  // module the grid stays empty and the form still works for typed messages.
  if (dm && dm->tblSmsSablon) {
    ui::guard(this, [dm] {
      if (!dm->tblSmsSablon->isOpen())
        dm->tblSmsSablon->open();
    });
    m_sablonGrid->setDataset(dm->tblSmsSablon);
  }
  connect(m_sablonGrid, &ui::Grid::rowDoubleClicked, this, [this](int r) { SablonSec(r); });
  auto *sablonDuzen = new QVBoxLayout(sablonKutu);
  sablonDuzen->addWidget(m_sablonGrid, 1);
  auto *sablonDugmeler = new QHBoxLayout;
  sablonDugmeler->addWidget(dugmeYap(QStringLiteral("Şablonlar"), QStyle::SP_FileDialogDetailedView,
                                     [this] { Sablonlar(); }));
  sablonDugmeler->addStretch(1);
  sablonDuzen->addLayout(sablonDugmeler);

  // The message.
  auto *mesajKutu = new QGroupBox(QStringLiteral("Gönderilecek SMS Metni"), this);
  m_mesaj = new QPlainTextEdit(mesajKutu);
  m_mesaj->setAccessibleName(mesajKutu->title());
  // Tab moves to the next field, so typing it puts no tab character into the message.
  m_mesaj->setTabChangesFocus(true);
  m_sayac = new QLabel(mesajKutu);
  auto *ipucu = new QLabel(sms::yerTutucuIpucu(), mesajKutu);
  ipucu->setTextInteractionFlags(Qt::TextSelectableByMouse);
  ipucu->setWordWrap(true);
  connect(m_mesaj, &QPlainTextEdit::textChanged, this, &TfrmSmsGonder::karakterSayisiniGoster);
  auto *zaman = new QHBoxLayout;
  auto *zamanEtiket = new QLabel(QStringLiteral("Nezaman Gönderilsin :"), mesajKutu);
  m_tarih = new ui::DateEdit(mesajKutu);
  m_tarih->setAccessibleName(QStringLiteral("Nezaman Gönderilsin (tarih)"));
  m_saat = new ui::TimeEdit(mesajKutu);
  m_saat->setAccessibleName(QStringLiteral("Nezaman Gönderilsin (saat)"));
  // Midnight is the time used with a date when the user does not change it.
  m_saat->setTime(QTime(0, 0));
  m_saat->setMaximumWidth(m_saat->fontMetrics().horizontalAdvance(QStringLiteral("000:000")) + 16);
  zamanEtiket->setBuddy(m_tarih);
  zaman->addWidget(zamanEtiket);
  zaman->addWidget(m_tarih);
  zaman->addWidget(m_saat);
  zaman->addStretch(1);
  auto *mesajDuzen = new QVBoxLayout(mesajKutu);
  mesajDuzen->addWidget(m_mesaj, 1);
  mesajDuzen->addWidget(m_sayac);
  mesajDuzen->addWidget(ipucu);
  mesajDuzen->addLayout(zaman);

  auto *sag = new QVBoxLayout;
  sag->addWidget(sablonKutu, 2);
  sag->addWidget(mesajKutu, 3);
  auto *ust = new QHBoxLayout;
  ust->addWidget(kisiKutu, 1);
  ust->addLayout(sag, 1);

  // Sending: the progress, "İptal" and the closing line.
  m_ilerleme = new QProgressBar(this);
  m_ilerleme->setAccessibleName(QStringLiteral("Gönderim"));
  m_ilerleme->setFormat(QStringLiteral("%v / %m"));
  // Made without dugmeYap(), so it is not in m_dugmeler and dugme() has to look at it separately.
  m_iptal = new QPushButton(ui::icons::standard(QStyle::SP_DialogCancelButton),
                            QStringLiteral("İptal"), this);
  m_iptal->setAccessibleName(m_iptal->text());
  m_iptal->setAutoDefault(false);
  connect(m_iptal, &QPushButton::clicked, this, [this] { Iptal(); });
  m_sonuc = new QLabel(this);
  m_sonuc->setWordWrap(true);
  m_sonuc->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto *ilerlemeSatiri = new QHBoxLayout;
  ilerlemeSatiri->addWidget(m_ilerleme, 1);
  ilerlemeSatiri->addWidget(m_iptal);

  auto *komutlar = new QHBoxLayout;
  komutlar->addWidget(dugmeYap(QStringLiteral("Hazırla"), QStyle::SP_FileDialogContentsView,
                               [this] { Hazirla(); }));
  QPushButton *gonder =
      dugmeYap(QStringLiteral("Mesaj Gönder"), QStyle::SP_ArrowRight, [this] { MesajGonder(); });
  QFont kalin = gonder->font();
  kalin.setBold(true);
  gonder->setFont(kalin);
  komutlar->addWidget(gonder);
  komutlar->addStretch(1);
  komutlar->addWidget(
      dugmeYap(QStringLiteral("Kapat"), QStyle::SP_DialogCloseButton, [this] { reject(); }));

  auto *duzen = new QVBoxLayout(this);
  duzen->addLayout(ust, 1);
  duzen->addLayout(ilerlemeSatiri);
  duzen->addWidget(m_sonuc);
  duzen->addLayout(komutlar);

  // Needs m_ilerleme, m_iptal and the buttons, so it can run only after they have been created.
  calisiyor(false);
  m_sonuc->setVisible(false);
  karakterSayisiniGoster();
  resize(1000, 620);
}

TfrmSmsGonder::~TfrmSmsGonder() = default;

// Finds a button by its exact caption; an unknown caption gives nullptr.
QPushButton *TfrmSmsGonder::dugme(const QString &caption) const {
  if (caption == m_iptal->text())
    return m_iptal;
  for (QPushButton *b : m_dugmeler)
    if (b->text() == caption)
      return b;
  return nullptr;
}

// Rebuilds the list from the dataset, with list index equal to row number; the loops that write
// results back rely on this. An edit still pending in the grid should be posted first, as both
// callers in this class do. A null date becomes an invalid QDate, which later gives an empty text.
kres::SmsAliciListesi TfrmSmsGonder::alicilar() const {
  kres::SmsAliciListesi l;
  const fb::MemoryDataset &d = *m_kisiler;
  for (int r = 0; r < d.rowCount(); ++r) {
    kres::SmsAlici a;
    a.adisoyadi = metin(d, r, "adisoyadi");
    a.telefonu = metin(d, r, "telefonu");
    a.tutar = Money::fromVariant(d.value(r, QStringLiteral("tutar")));
    a.anneadi = metin(d, r, "anneadi");
    a.babadi = metin(d, r, "babadi");
    a.vadetarihi = d.value(r, QStringLiteral("vadetarihi")).toDate();
    a.odemetarihi = d.value(r, QStringLiteral("odemetarihi")).toDate();
    a.veliadi = metin(d, r, "veliadi");
    l << a;
  }
  return l;
}

// One entry per row, empty where no message has been prepared.
QStringList TfrmSmsGonder::mesajlar() const {
  QStringList l;
  for (int r = 0; r < m_kisiler->rowCount(); ++r)
    l << metin(*m_kisiler, r, "mesaj");
  return l;
}

void TfrmSmsGonder::karakterSayisiniGoster() {
  m_sayac->setText(
      QStringLiteral("Karekter Sayısı : %1").arg(sms::karakterSayisi(m_mesaj->toPlainText())));
}

void TfrmSmsGonder::Ekle() {
  ui::guard(this, [this] {
    // Finishes the row being edited before another one is started.
    if (m_kisiler->isModified())
      m_kisiler->post();
    m_kisiler->append();
    QTableView *v = m_kisiGrid->view();
    v->setFocus();
    // Puts the cursor into the first column of the new row, ready for typing the name.
    v->setCurrentIndex(v->model()->index(m_kisiler->currentRow(), 0));
  });
}

void TfrmSmsGonder::SeciliKisiyiCikar() {
  // The button is disabled during a send, but a double click on the grid also leads here, so the
  // state is checked again. A negative row means nothing is selected.
  if (m_gonderici->calisiyor() || m_kisiler->currentRow() < 0)
    return;
  if (!ui::msg::onay(QStringLiteral("Kişi Listeden Çıkartılsın mı?"), this))
    return;
  ui::guard(this, [this] { m_kisiler->remove(); });
}

void TfrmSmsGonder::Sablonlar() {
  // Modal, and gone when closed. The template grid needs no reload code here because it is
  // attached to the shared table.
  TfrmSmsSablon d(this);
  d.exec();
}

void TfrmSmsGonder::SablonSec(int row) {
  TdModulKres *dm = TdModulKres::instance();
  // The row comes from the grid and is checked against the table before it is read.
  if (!dm || row < 0 || row >= dm->tblSmsSablon->rowCount())
    return;
  // Replaces the whole message; the placeholders stay in the text until the messages are prepared
  // or sent.
  m_mesaj->setPlainText(dm->tblSmsSablon->value(row, QStringLiteral("SABLON")).toString());
}

// Returns copies of the values, read anew at each send, so a change of the account row takes
// effect with the next one.
sms::Hesap TfrmSmsGonder::hesap() const {
  // The current row of the shared account list; with no row every value is
  // empty and the gateway says what it thinks of that.
  sms::Hesap h;
  TdModulKres *dm = TdModulKres::instance();
  fb::Dataset *f = dm ? dm->tblSmsFirmalari : nullptr;
  if (!f || !f->isOpen() || f->currentRow() < 0)
    return h;
  h.username = f->value(QStringLiteral("KULLANICIADI")).toString();
  h.password = f->value(QStringLiteral("SIFRE")).toString();
  h.originators = f->value(QStringLiteral("BASLIK")).toString();
  return h;
}

// Fills the "mesaj" field of each row from the present text. Unlike MesajGonder() it leaves the
// phone numbers alone and builds no requests.
void TfrmSmsGonder::kisiselMesajlariYaz() {
  // alicilar() is read just below, so a pending edit has to be in the dataset by then.
  if (m_kisiler->isModified())
    m_kisiler->post();
  const QString metin = m_mesaj->toPlainText();
  const kres::SmsAliciListesi liste = alicilar();
  const int eski = m_kisiler->currentRow();
  for (int r = 0; r < m_kisiler->rowCount(); ++r) {
    // setValue() works on the current row, so the loop moves it along; the user's row is restored
    // afterwards.
    m_kisiler->setCurrentRow(r);
    m_kisiler->setValue(QStringLiteral("mesaj"), sms::kisisellestir(metin, liste.at(r)));
    m_kisiler->post();
  }
  if (eski >= 0 && eski < m_kisiler->rowCount())
    m_kisiler->setCurrentRow(eski);
}

void TfrmSmsGonder::Hazirla() {
  ui::guard(this, [this] { kisiselMesajlariYaz(); });
}

// Returns true when a send was started, which is not yet a success: the outcome arrives in
// gonderimBitti(). It returns false while another send runs, for a blank message, and for an
// unusable address or date.
bool TfrmSmsGonder::MesajGonder() {
  if (m_gonderici->calisiyor())
    return false;
  bool basladi = false;
  ui::guard(this, [&] {
    if (m_kisiler->isModified())
      m_kisiler->post();
    const QString metin = m_mesaj->toPlainText();
    // An empty message sends nothing and says nothing.
    if (metin.trimmed().isEmpty())
      return;
    QString hata;
    const QUrl adres = sms::adres(m_adres, &hata);
    if (!adres.isValid()) {
      ui::msg::uyari(hata, this);
      return;
    }
    // An empty date field is allowed and gives an empty schedule; one that has content but forms
    // no valid date is refused.
    if (!m_tarih->isEmpty() && !m_tarih->date().isValid()) {
      ui::msg::uyari(QStringLiteral("Gönderim tarihi geçerli bir tarih değil."), this);
      m_tarih->setFocus();
      return;
    }
    const QString tarih = sms::gonderimTarihi(m_tarih->date(), m_saat->time());

    // The personalised messages and the numbers without blanks go back into
    // the list, then one request per recipient with a message.
    kres::SmsAliciListesi liste = alicilar();
    QStringList kisisel;
    // liste is passed as non-const because the blanks are removed from its numbers in place.
    // kisisel has one entry per row, while istekler can be shorter.
    const QList<sms::Istek> istekler = sms::istekler(metin, liste, hesap(), tarih, &kisisel);
    const int eski = m_kisiler->currentRow();
    for (int r = 0; r < m_kisiler->rowCount(); ++r) {
      m_kisiler->setCurrentRow(r);
      m_kisiler->setValue(QStringLiteral("mesaj"), kisisel.at(r));
      // A number that is now empty is stored as null, the same form satir() uses.
      m_kisiler->setValue(QStringLiteral("telefonu"), metinDegeri(liste.at(r).telefonu));
      m_kisiler->post();
    }
    if (eski >= 0 && eski < m_kisiler->rowCount())
      m_kisiler->setCurrentRow(eski);
    // Recipients left without a request because their message was blank: 10 rows and 8 requests
    // give 2. Set before baslat(), since gonderimBitti() reads it.
    m_bosMesaj = int(liste.size() - istekler.size());

    // The maximum is at least 1, because a QProgressBar with the range 0 to 0 shows a busy
    // animation instead of a value.
    m_ilerleme->setRange(0, std::max<int>(1, int(istekler.size())));
    m_ilerleme->setValue(0);
    m_sonuc->clear();
    m_sonuc->setVisible(false);
    // Must come before baslat(): with no requests the send ends inside that call, and
    // gonderimBitti() has then already set the form back to idle. Switching afterwards would leave
    // it locked.
    calisiyor(true);
    basladi = m_gonderici->baslat(adres, istekler);
    if (!basladi)
      calisiyor(false);
  });
  return basladi;
}

void TfrmSmsGonder::Iptal() {
  // Does nothing when no send runs. The form is not reset here; that follows from bitti().
  m_gonderici->iptal();
}

void TfrmSmsGonder::calisiyor(bool evet) {
  m_ilerleme->setVisible(evet);
  m_iptal->setVisible(evet);
  m_iptal->setEnabled(evet);
  // These captions must equal the ones given to dugmeYap(), because a button that is not found is
  // skipped silently. "Şablonlar" and "Kapat" are left out and stay usable during a send.
  for (const char *c : {"Mesaj Gönder", "Hazırla", "Ekle", "Seçili Kişiyi Çıkar"})
    if (QPushButton *b = dugme(QString::fromUtf8(c)))
      b->setEnabled(!evet);
  m_kisiGrid->setReadOnly(evet);
}

// Runs after each kind of ending and builds the closing line from the sender's result.
void TfrmSmsGonder::gonderimBitti() {
  const sms::Gonderici::Sonuc &s = m_gonderici->sonuc();
  calisiyor(false);
  QString satir;
  // Tested before the cancel flag, since a request that timed out can carry both and the failure
  // says more. With 5 requests and a failure at index 2, the line reports 2 of 5 sent.
  if (s.hataliSira >= 0)
    satir = QStringLiteral("%1 mesajdan %2 tanesi gönderildi. Gönderilemeyen ilk kişi: %3. "
                           "Ondan sonrakilere gönderilmedi.")
                .arg(s.toplam)
                .arg(s.gonderilen)
                .arg(s.hataliAlici);
  else if (s.iptal)
    satir = QStringLiteral("Gönderim durduruldu: %1 mesajdan %2 tanesi gönderildi.")
                .arg(s.toplam)
                .arg(s.gonderilen);
  else
    satir = QStringLiteral("%1 mesaj gönderildi.").arg(s.gonderilen);
  // These recipients never became requests, so the totals above do not include them.
  if (m_bosMesaj > 0)
    satir += QStringLiteral(" Mesajı boş kalan %1 kişiye gönderilmedi.").arg(m_bosMesaj);
  m_sonuc->setText(satir);
  m_sonuc->setVisible(true);
  // Shown last, when the form is idle again and the closing line is already in place.
  if (s.hataliSira >= 0)
    ui::msg::hata(s.hata, this);
}

// QDialog also calls this for Esc and for the window's close button, so those stop a send just as
// "Kapat" does.
void TfrmSmsGonder::reject() {
  // Closing stops a send under way; what was sent stays sent.
  if (m_gonderici->calisiyor())
    m_gonderici->iptal();
  QDialog::reject();
}
