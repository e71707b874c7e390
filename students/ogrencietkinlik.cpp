/*
 * Shows a student's activities in an upper grid and, below it, the payment rows of the activity
 * that is current there. Moving to another activity re-reads the payments through odemeleriOku,
 * which takes its key from seciliEtkinlik. Both grids are read-only: changes are made by other
 * screens opened over the card, or by single statements committed in a transaction of their own.
 * After such a change yenidenOku reads both lists again and returns to the rows that were current.
 */
#include "students/ogrencietkinlik.h"

#include "data/fb/connection.h"
#include "data/fb/dataset.h"
#include "data/fb/error.h"
#include "data/fb/query.h"
#include "data/fb/transaction.h"
#include "data/money.h"
#include "ui/grid.h"
#include "ui/msg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QString s(const char *utf8) {
  return QString::fromUtf8(utf8);
}

const QString kEtkinlik = QStringLiteral("FAALIYETLEROGRENCI");

} // namespace

// Builds the queries first, then the widgets bound to them, and connects the row change last, so
// that nothing reads payments while the page is half built. The buttons and the menu entries call
// the public methods of the page directly.
EtkinlikSayfasi::EtkinlikSayfasi(kres::OgrenciKarti &kart) : KartSayfasi(kart, s("Etkinlikler")) {
  using ui::ColumnFormat;
  // BAGID is the student's link row (FAALIYETLEROGRENCI.ID).
  m_tblEtkinlik = sorguEkle(
      kEtkinlik,
      QStringLiteral("select FO.ID as BAGID, F.ID, F.DURUMU, F.FAALIYETADI, F.BASLANGICTARIHI,"
                     " F.BITISTARIHI, F.OGRETMEN, F.FAALIYETIDISARIDANYAPAN,"
                     " F.FAALIYETTOPLAMTUTAR, F.OZELALAN1, F.OZELALAN2"
                     " from FAALIYETLEROGRENCI FO join FAALIYETLER F on F.ID = FO.FAALIYETID"
                     " where FO.OGRENCIID = :oid order by F.BASLANGICTARIHI, FO.ID"));
  // Made by hand instead of with sorguEkle, because its :fid depends on the current activity and
  // not on the student alone. It is opened by odemeleriOku, never here.
  m_tblOdemeler = new fb::Dataset(kart.transaction(), this);
  m_tblOdemeler->setSelectSql(
      QStringLiteral("select * from SENETLER where REFERANSID = :fid and OGRENCIID = :oid"
                     " and REFERANS = :ref order by VADETARIHI, ID"));
  // The reference text is the same for every read, so it is set once; :fid and :oid are set again
  // before each read.
  m_tblOdemeler->setParam(QStringLiteral("ref"), s("Etkinlik Öğrenci"));

  auto *v = new QVBoxLayout(this);
  auto *kutu = new QGroupBox(s("Öğrencinin Katıldığı Etkinlikler"), this);
  kutu->setAccessibleName(kutu->title());
  auto *kv = new QVBoxLayout(kutu);
  auto *bolucu = new QSplitter(Qt::Vertical, kutu);
  m_etkinlikler = new ui::Grid(bolucu);
  m_etkinlikler->setCaption(s("Etkinlikler"));
  m_etkinlikler->setReadOnly(true);
  m_etkinlikler->setFilterRowVisible(false);
  m_etkinlikler->setColumns(
      {{s("Tamamlandı mı?"), QStringLiteral("DURUMU"), ColumnFormat::Flag},
       {s("Etkinlik Adı"), QStringLiteral("FAALIYETADI")},
       {s("Başlangıç Tarihi"), QStringLiteral("BASLANGICTARIHI"), ColumnFormat::Date},
       {s("Bitiş Tarihi"), QStringLiteral("BITISTARIHI"), ColumnFormat::Date},
       {s("Faaliyeti Yapacak Öğretmen"), QStringLiteral("OGRETMEN")},
       {s("Etkinlik Aldığımız Kişi veya Kurum"), QStringLiteral("FAALIYETIDISARIDANYAPAN")},
       {s("Etkinlik Tutarı"), QStringLiteral("FAALIYETTOPLAMTUTAR"), ColumnFormat::Money},
       {s("Özel Alan-1"), QStringLiteral("OZELALAN1")},
       {s("Özel Alan-2"), QStringLiteral("OZELALAN2")}});
  m_etkinlikler->setDataset(m_tblEtkinlik);

  auto *odemeKutu = new QGroupBox(s("Etkinliğe Ait Ödemeler"), bolucu);
  odemeKutu->setAccessibleName(odemeKutu->title());
  m_odemeler = new ui::Grid(odemeKutu);
  m_odemeler->setCaption(s("Etkinliğe Ait Ödemeler"));
  m_odemeler->setReadOnly(true);
  m_odemeler->setFilterRowVisible(false);
  m_odemeler->setFooterVisible(true);
  // Footer totals: the due date column counts the rows and the two amount columns add up. Three
  // payments due of 100, 150 and 200 show 3 under the date and 450 under the due amount.
  ui::GridColumnOptions sayi;
  sayi.summary = ui::Summary::Count;
  ui::GridColumnOptions toplam;
  toplam.summary = ui::Summary::Sum;
  m_odemeler->setColumns(
      {{s("Ödendi mi?"), QStringLiteral("ODEMEDURUMU"), ColumnFormat::Flag},
       {s("Vade Tarihi"), QStringLiteral("VADETARIHI"), ColumnFormat::Date, sayi},
       {s("Vade Miktarı"), QStringLiteral("VADEMIKTARI"), ColumnFormat::Money, toplam},
       {s("Ödeme Tarihi"), QStringLiteral("ODEMETARIHI"), ColumnFormat::Date},
       {s("Ödeme Miktarı"), QStringLiteral("ODEMEMIKTARI"), ColumnFormat::Money, toplam},
       {s("Açıklama"), QStringLiteral("ACIKLAMA")},
       {s("İptal"), QStringLiteral("IPTAL"), ColumnFormat::Flag}});
  m_odemeler->setDataset(m_tblOdemeler);
  (new QVBoxLayout(odemeKutu))->addWidget(m_odemeler);
  m_menu = new QMenu(m_odemeler);
  // Takes a pointer to a method of the page, so an entry of the menu and a direct call of the
  // method run the same checks.
  auto eylem = [this](const QString &metin, void (EtkinlikSayfasi::*yap)()) {
    connect(m_menu->addAction(metin), &QAction::triggered, this, yap);
  };
  eylem(s("Ödeme Yap"), &EtkinlikSayfasi::OdemeYap);
  eylem(s("İptal Edildi"), &EtkinlikSayfasi::IptalEdildi);
  eylem(s("İptal İşlemini Geri Al"), &EtkinlikSayfasi::IptalIsleminiGeriAl);
  eylem(s("Düzenle"), &EtkinlikSayfasi::Duzenle);
  m_odemeler->view()->setContextMenuPolicy(Qt::CustomContextMenu);
  // Removes the grid's own handling of this signal, so that a right click on the payments opens
  // m_menu and not a menu of the grid besides it.
  disconnect(m_odemeler->view(), &QWidget::customContextMenuRequested, m_odemeler, nullptr);
  connect(m_odemeler->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
    // For a scrolling view Qt reports the click in coordinates of the viewport; mapping from the
    // view itself would shift the menu by the headers.
    m_menu->popup(m_odemeler->view()->viewport()->mapToGlobal(p));
  });
  kv->addWidget(bolucu);
  auto *dugmeler = new QHBoxLayout;
  auto dugme = [this, dugmeler](const QString &metin, void (EtkinlikSayfasi::*yap)()) {
    auto *b = new QPushButton(metin, this);
    b->setAccessibleName(metin);
    dugmeler->addWidget(b);
    connect(b, &QPushButton::clicked, this, yap);
  };
  dugme(s("Etkinlik Ekle"), &EtkinlikSayfasi::EtkinlikEkle);
  dugme(s("Etkinlik Sil"), &EtkinlikSayfasi::EtkinlikSil);
  dugmeler->addStretch(1);
  kv->addLayout(dugmeler);
  v->addWidget(kutu);

  // The lambda runs inside Qt's signal delivery, which an exception must not leave, so a failed
  // read is reported here.
  connect(m_tblEtkinlik, &fb::AbstractDataset::currentRowChanged, this, [this] {
    try {
      odemeleriOku();
    } catch (const fb::Error &e) {
      ui::msg::hata(e, this);
    }
  });
}

// The activity's own ID (not BAGID), or 0 when the list is closed or has no current row. The
// callers use 0 as "nothing selected".
qint64 EtkinlikSayfasi::seciliEtkinlik() const {
  if (!m_tblEtkinlik->isOpen() || m_tblEtkinlik->currentRow() < 0)
    return 0;
  return m_tblEtkinlik->value(QStringLiteral("ID")).toLongLong();
}

// The payments lie outside the groups read by the base class, so they are brought in line here,
// whichever group was read. A database error is passed on to the caller.
void EtkinlikSayfasi::okundu(int) {
  odemeleriOku();
}

// Both keys are set before the read, because the query runs with the values it finds then. The
// first call opens the dataset and later ones refresh it.
void EtkinlikSayfasi::odemeleriOku() {
  m_tblOdemeler->setParam(QStringLiteral("fid"), seciliEtkinlik());
  m_tblOdemeler->setParam(QStringLiteral("oid"), kart().ogrenciId());
  if (m_tblOdemeler->isOpen())
    m_tblOdemeler->refresh();
  else
    m_tblOdemeler->open();
}

// Reads both lists again and restores the position. The keys are taken before the reload, since
// the current rows are lost with it; a list without a current row gives an invalid variant and is
// not searched. Errors are shown here, so callers need no handling of their own.
void EtkinlikSayfasi::yenidenOku() {
  try {
    const QVariant odeme =
        m_tblOdemeler->currentRow() >= 0 ? m_tblOdemeler->value(QStringLiteral("ID")) : QVariant();
    const QVariant etkinlik = m_tblEtkinlik->currentRow() >= 0
                                  ? m_tblEtkinlik->value(QStringLiteral("BAGID"))
                                  : QVariant();
    grubuBirak(0);
    grupOku(0);
    // The activity is looked up before the payment: a change of the current activity re-reads the
    // payments, which would undo a payment position set earlier. With link 52 and payment 310,
    // going to 52 loads its payments, and 310 is then found among them.
    if (etkinlik.isValid())
      m_tblEtkinlik->locate(QStringLiteral("BAGID"), etkinlik);
    if (odeme.isValid())
      m_tblOdemeler->locateId(odeme.toLongLong());
  } catch (const fb::Error &e) {
    ui::msg::hata(e, this);
  }
}

// An unsaved student has no ID a link row could refer to, so nothing opens for a new card. The
// lists are read again when the screen reports success.
void EtkinlikSayfasi::EtkinlikEkle() {
  if (kart().yeniKayit() || kart().ogrenciId() == 0)
    return;
  if (kres::kartEkraniAc(kart(), QStringLiteral("TfrmOgrenciEtkinlik")))
    yenidenOku();
}

// Takes the student out of the current activity after a question. When the delete fails the error
// is shown and the lists stay as they are.
void EtkinlikSayfasi::EtkinlikSil() {
  if (seciliEtkinlik() == 0)
    return;
  if (!ui::msg::onay(s("Etkinliği Silmek İstiyor musunuz?"), this))
    return;
  try {
    // Only the student's link row goes, in a transaction of its own so that
    // nothing else pending on the card is committed with it; the payment rows
    // stay.
    fb::Transaction t(kart().transaction().connection());
    // The key is BAGID: the activity row itself can be shared with other students. For activity 7
    // joined through link row 52, row 52 goes and activity 7 stays.
    fb::Query::execute(t, QStringLiteral("delete from FAALIYETLEROGRENCI where ID = :id"),
                       {{QStringLiteral("id"), m_tblEtkinlik->value(QStringLiteral("BAGID"))}});
    t.commit();
  } catch (const fb::Error &e) {
    ui::msg::hata(e, this);
    return;
  }
  yenidenOku();
}

// Opens the cash entry screen for the current payment row. It gets the row's ID and a small map
// with the student's ID and names, the names being taken from the card's own student dataset.
void EtkinlikSayfasi::OdemeYap() {
  if (!m_tblOdemeler->isOpen() || m_tblOdemeler->currentRow() < 0)
    return;
  const fb::AbstractDataset &ogr = kart().ogrenci();
  const QVariantMap ogrenci{{QStringLiteral("ID"), kart().ogrenciId()},
                            {QStringLiteral("ADI"), ogr.value(QStringLiteral("ADI"))},
                            {QStringLiteral("SOYADI"), ogr.value(QStringLiteral("SOYADI"))}};
  if (kres::kartEkraniAc(kart(), QStringLiteral("TfrmKasaGir"),
                         {{QStringLiteral("senetid"), m_tblOdemeler->value(QStringLiteral("ID"))},
                          {QStringLiteral("ogrenci"), ogrenci}}))
    yenidenOku();
}

// Writes the cancel flag of the current payment row, 1 to cancel and 0 to take it back. The
// callers make sure that there is a current row. The change is committed at once and does not wait
// for the card's "Kaydet".
void EtkinlikSayfasi::iptal(int deger) {
  try {
    fb::Transaction t(kart().transaction().connection());
    fb::Query::execute(t, QStringLiteral("update SENETLER set IPTAL = :iptal where ID = :id"),
                       {{QStringLiteral("iptal"), deger},
                        {QStringLiteral("id"), m_tblOdemeler->value(QStringLiteral("ID"))}});
    t.commit();
  } catch (const fb::Error &e) {
    ui::msg::hata(e, this);
    return;
  }
  yenidenOku();
}

void EtkinlikSayfasi::IptalEdildi() {
  if (!m_tblOdemeler->isOpen() || m_tblOdemeler->currentRow() < 0)
    return;
  // A payment with money already received cannot be cancelled. If no amount can be read it counts
  // as zero and the question follows; a single cent is enough to refuse.
  if (Money::fromVariant(m_tblOdemeler->value(QStringLiteral("ODEMEMIKTARI")))
          .value_or(Money())
          .cents() > 0) {
    ui::msg::bilgi(s("Ödemesi Yapılmış Etkinliği İptal Edemezsiniz!\rÖncelikle Kasadan Ödemesini "
                     "Silmelisiniz!"),
                   this);
    return;
  }
  if (ui::msg::onay(s("Etkinlik İptal Edilecek Onaylıyor musunuz?"), this))
    iptal(1);
}

// No look at the paid amount is needed as in IptalEdildi, since this clears the flag and blocks
// nothing.
void EtkinlikSayfasi::IptalIsleminiGeriAl() {
  if (!m_tblOdemeler->isOpen() || m_tblOdemeler->currentRow() < 0)
    return;
  if (ui::msg::onay(s("Etkinlik İptal İşlemi Geri Alınacak Onaylıyor musunuz?"), this))
    iptal(0);
}

// Although it sits in the menu of the payments, it works on the current activity, so it also opens
// when that activity has no payment row.
void EtkinlikSayfasi::Duzenle() {
  if (seciliEtkinlik() == 0)
    return;
  if (kres::kartEkraniAc(kart(), QStringLiteral("TfrmogrenciEtkinlikDuzenle"),
                         {{QStringLiteral("faaliyetid"), seciliEtkinlik()}}))
    yenidenOku();
}
