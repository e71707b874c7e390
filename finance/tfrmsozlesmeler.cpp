/*
 * Shows a student's fee contracts above the instalment notes of the selected contract, as a page
 * of the student card, and starts the work on them: collecting, cancelling, printing, invoicing
 * and SMS. The card names the student, listele() reads the contracts, and a move to another
 * contract makes senetleriOku() read its notes. Both lists share one transaction that belongs to
 * the page, so a change made through them lasts only once that transaction is committed. A command
 * typically checks the user's right and the selected row, hands over to a dialog, and re-reads the
 * lists afterwards. Captions double as lookup keys, which haklariUygula() needs to switch buttons
 * and menu entries by right.
 */
#include "finance/tfrmsozlesmeler.h"

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "data/fb/error.h"
#include "data/fb/query.h"
#include "finance/finansmetinleri.h"
#include "finance/finansortak.h"
#include "finance/kartraporu.h"
#include "finance/tahsilat.h"
#include "finance/tfrmsenetduzenle.h"
#include "finance/tfrmsenetfaturatur.h"
#include "finance/tfrmsenetodemeleri.h"
#include "finance/tfrmsozlesme.h"
#include "finance/tfrmsozlesmeyazdir.h"
#include "finance/tfrmtopluodeme.h"
#include "reporting/engine/report.h"
#include "ui/ekranac.h"
#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/msg.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

using finans::para;

namespace {

// These captions are used twice, to create an entry and to find it again in haklariUygula(). With
// one constant for both, a changed wording cannot make the lookup miss and return null.
const char *const kTaksitOde = "Taksit Öde";
const char *const kIptal = "Taksit İptal Oldu";
const char *const kIptalGeriAl = "Taksit İptali İşlemini Geri Al";
const char *const kSenetBas = "Senet Bas";
const char *const kOdemeDokumu = "Ödeme Dökümü";
const char *const kMakbuz = "Tahsilat Makbuzu Bas";

QString s(const char *t) {
  return QString::fromUtf8(t);
}

} // namespace

// The page starts a transaction of its own on the card's connection, so a commit or rollback here
// leaves the card's transaction alone.
TfrmSozlesmeler::TfrmSozlesmeler(kres::OgrenciKarti &kart, QWidget *parent)
    : QWidget(parent), m_kart(kart), m_tr(kart.transaction().connection()) {
  setAccessibleName(baslik());
  m_sozlesme = new fb::Dataset(m_tr, this);
  // OGRENCI is joined only to reach the student's SUBENO, because a period is matched by ID and
  // SUBENO together. Both are left joins: a contract whose period is not found still appears, with
  // an empty DONEMADI. The newest contract comes first, and of two with the same date the one with
  // the higher ID.
  m_sozlesme->setSelectSql(
      QStringLiteral("select S.*, D.DONEMADI from SOZLESME S"
                     " left join OGRENCI O on O.ID = S.OGRENCIID"
                     " left join DONEM D on D.ID = S.DONEMID and D.SUBENO = O.SUBENO"
                     " where S.OGRENCIID = :oid order by S.SOZLESMETARIHI desc, S.ID desc"));
  m_sozlesme->setTableName(QStringLiteral("SOZLESME"));
  m_senet = new fb::Dataset(m_tr, this);
  // One fixed order for the list and for the collection walk over it.
  m_senet->setSelectSql(QStringLiteral("select * from SENETLER where SOZLESMENO = :sid"
                                       " and SENETTURU = :tur order by VADETARIHI, ID"));
  // The note type stays the same for the life of the page, so it is set once here; senetleriOku()
  // changes only "sid".
  m_senet->setParam(QStringLiteral("tur"), finans::sozlesmeSenedi());
  // Ties the lower list to the upper one: whenever the current contract changes, its notes are
  // read.
  connect(m_sozlesme, &fb::AbstractDataset::currentRowChanged, this, [this] { senetleriOku(); });

  auto *v = new QVBoxLayout(this);
  auto *dugmeler = new QHBoxLayout;
  // The caption also becomes the object name, which is what buton() searches for. Auto-default is
  // off so that Enter pressed elsewhere in a surrounding dialog does not trigger one of these
  // commands.
  auto dugme = [this, dugmeler](const char *metin, std::function<void()> yap) {
    auto *b = new QPushButton(s(metin), this);
    b->setAccessibleName(b->text());
    b->setObjectName(b->text());
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, std::move(yap));
    dugmeler->addWidget(b);
  };
  dugme("Yeni Sözleşme", [this] { YeniSozlesme(); });
  dugme("Sözleşme İncele", [this] { SozlesmeIncele(); });
  dugme("Sözleşme Yazdır", [this] { SozlesmeYazdir(); });
  dugme("Öğrencinin Faturaları", [this] { OgrencininFaturalari(); });
  dugmeler->addStretch();
  dugme(kTaksitOde, [this] { TaksitOde(); });
  v->addLayout(dugmeler);

  using ui::ColumnFormat;
  auto *bolme = new QSplitter(Qt::Vertical, this);
  m_sozlesmeListe = new ui::Grid(bolme);
  m_sozlesmeListe->setAccessibleName(QStringLiteral("Sözleşmeler"));
  m_sozlesmeListe->setColumns({
      {QStringLiteral("Dönem Adı"), QStringLiteral("DONEMADI"), ColumnFormat::Text, {.width = 210}},
      {QStringLiteral("Tarih"), QStringLiteral("SOZLESMETARIHI"), ColumnFormat::Date},
      {QStringLiteral("Tutarı"), QStringLiteral("TOPLAMTUTAR"), ColumnFormat::Money},
      {QStringLiteral("Peşinat"), QStringLiteral("PESINAT"), ColumnFormat::Money},
      {QStringLiteral("P.Ödeme Şekli"), QStringLiteral("PESINATODEMESEKLI")},
      {QStringLiteral("Kalan"), QStringLiteral("KALANTUTAR"), ColumnFormat::Money},
      {QStringLiteral("Kaydı Alan"), QStringLiteral("KAYDIALAN")},
      {QStringLiteral("Ücretsiz"), QStringLiteral("UCRETSIZ"), ColumnFormat::Flag},
  });
  m_sozlesmeListe->setFilterRowVisible(false);
  m_sozlesmeListe->setDataset(m_sozlesme);
  connect(m_sozlesmeListe, &ui::Grid::rowDoubleClicked, this, [this] { SozlesmeIncele(); });
  m_sozlesmeMenusu = new QMenu(this);
  QAction *fatura = m_sozlesmeMenusu->addAction(QStringLiteral("Fatura Yazdır"));
  fatura->setObjectName(fatura->text());
  connect(fatura, &QAction::triggered, this, [this] { SozlesmeFaturaYazdir(); });
  {
    QTableView *view = m_sozlesmeListe->view();
    // The grid's own handler is cut off first, otherwise two menus would open on one right click.
    // This disconnects every receiver of the signal, so it has to come before the connect below.
    view->disconnect(SIGNAL(customContextMenuRequested(QPoint)));
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &p) {
      // A table view reports the click in the coordinates of its viewport, not of the whole
      // widget; mapping through the view itself would shift the menu by the size of the headers.
      m_sozlesmeMenusu->popup(view->viewport()->mapToGlobal(p));
    });
  }

  m_senetListe = new ui::Grid(bolme);
  m_senetListe->setAccessibleName(QStringLiteral("Senetler"));
  m_senetListe->setColumns({
      {QStringLiteral("Vade Tarihi"),
       QStringLiteral("VADETARIHI"),
       ColumnFormat::Date,
       {.width = 118,
        .summary = ui::Summary::Count,
        .summaryCaption = QStringLiteral("Senet Sayısı: ")}},
      {QStringLiteral("Vade Miktarı"),
       QStringLiteral("VADEMIKTARI"),
       ColumnFormat::Money,
       {.summary = ui::Summary::Sum}},
      {QStringLiteral("Ödeme Tarihi"), QStringLiteral("ODEMETARIHI"), ColumnFormat::Date},
      {QStringLiteral("Ödeme Miktarı"),
       QStringLiteral("ODEMEMIKTARI"),
       ColumnFormat::Money,
       {.summary = ui::Summary::Sum}},
      {QStringLiteral("Ödeme Durumu"), QStringLiteral("ODEMEDURUMU"), ColumnFormat::Flag},
      {QStringLiteral("Avukat"), QStringLiteral("AVUKATDURUM"), ColumnFormat::Flag},
      {QStringLiteral("Açıklama"), QStringLiteral("ACIKLAMA"), ColumnFormat::Text, {.width = 220}},
      {QStringLiteral("İptal"), QStringLiteral("IPTAL"), ColumnFormat::Flag},
      {QStringLiteral("Faturalı Tutar"), QStringLiteral("FATURALANANMIKTAR"), ColumnFormat::Money},
      {QStringLiteral("Fatura Durumu"), QStringLiteral("FATURADURUM"), ColumnFormat::Flag},
      {QStringLiteral("Fat.Türü"),
       QStringLiteral("FATURALAMATURU"),
       ColumnFormat::Custom,
       {.display =
            [](const QVariant &v, int) {
              // "K" is shown as "Kapalı" and "A" as "Açık". Any other value appears as stored, so
              // an empty field stays empty.
              const QString t = v.toString();
              return t == QLatin1String("K")   ? QStringLiteral("Kapalı")
                     : t == QLatin1String("A") ? QStringLiteral("Açık")
                                               : t;
            }}},
  });
  m_senetListe->setFilterRowVisible(false);
  m_senetListe->setFooterVisible(true);
  // A cancelled instalment is struck through and greyed.
  m_senetListe->setRowStyle([](const fb::AbstractDataset &ds, int row) {
    ui::RowStyle st;
    // Reads the row being painted, not the current one. A null IPTAL converts to 0 and therefore
    // counts as not cancelled.
    if (ds.value(row, QStringLiteral("IPTAL")).toInt() == 1) {
      st.strikeOut = true;
      st.foreground = QColor(0x90, 0x90, 0x90);
    }
    return st;
  });
  m_senetListe->setDataset(m_senet);

  m_menu = new QMenu(this);
  // Counterpart of the button helper for the notes menu. eylem() finds these entries by their
  // text, so captions at this level have to differ from one another.
  auto eylemEkle = [this](const char *metin, std::function<void()> yap) {
    QAction *a = m_menu->addAction(s(metin));
    a->setObjectName(a->text());
    connect(a, &QAction::triggered, this, std::move(yap));
  };
  eylemEkle(kTaksitOde, [this] { TaksitOde(); });
  eylemEkle("Taksit Ödemelerini Göster", [this] { TaksitOdemeleriniGoster(); });
  eylemEkle(kOdemeDokumu, [this] { OdemeDokumu(); });
  eylemEkle(kMakbuz, [this] { TahsilatMakbuzuBas(); });
  m_menu->addSeparator();
  eylemEkle(kIptal, [this] { TaksitIptal(); });
  eylemEkle(kIptalGeriAl, [this] { TaksitIptalGeriAl(); });
  eylemEkle(kSenetBas, [this] { SenetBas(); });
  eylemEkle("Düzenle", [this] { Duzenle(); });
  eylemEkle("Faturası Kesildi", [this] { FaturasiKesildi(); });
  eylemEkle("Faturalamayı İptal Et", [this] { FaturalamayiIptalEt(); });
  m_menu->addSeparator();
  eylemEkle("Avukata Verildi", [this] { AvukataVerildi(); });
  eylemEkle("Fatura Yazdır (Seçili Takside)", [this] { SenetFaturaYazdir(false); });
  eylemEkle("Fatura Yazdır (Sözleşme Tutarı)", [this] { SenetFaturaYazdir(true); });
  QMenu *sms = m_menu->addMenu(QStringLiteral("Sms Gönder"));
  sms->menuAction()->setObjectName(QStringLiteral("Sms Gönder"));
  for (const auto &[metin, kime] :
       {std::pair{"Anneye", SmsAlici::Anne}, std::pair{"Babaya", SmsAlici::Baba},
        std::pair{"İletişim Bilgisine", SmsAlici::Ogrenci}}) {
    QAction *a = sms->addAction(s(metin));
    a->setObjectName(a->text());
    // A plain copy, because C++17 does not let a lambda capture a structured binding such as
    // "kime".
    const SmsAlici k = kime;
    connect(a, &QAction::triggered, this, [this, k] { SmsGonder(k); });
  }
  // Rights are applied again each time the menu opens, so the entries follow the rights as they
  // are at that moment and not as they were when the page was built.
  connect(m_menu, &QMenu::aboutToShow, this, [this] { haklariUygula(); });
  // The row menu of the notes list is this menu (it replaces the grid's own).
  QTableView *view = m_senetListe->view();
  view->disconnect(SIGNAL(customContextMenuRequested(QPoint)));
  connect(view, &QWidget::customContextMenuRequested, this,
          [this, view](const QPoint &p) { m_menu->popup(view->viewport()->mapToGlobal(p)); });

  bolme->addWidget(m_sozlesmeListe);
  bolme->addWidget(m_senetListe);
  // The stretch factors and the starting sizes agree, 110 to 330 being 1 to 3, so the proportion
  // holds when the page is resized.
  bolme->setStretchFactor(0, 1);
  bolme->setStretchFactor(1, 3);
  bolme->setSizes({110, 330});
  v->addWidget(bolme, 1);
  // Has to come after all buttons and menu entries exist: haklariUygula() uses the results of
  // buton() and eylem() without a null test.
  haklariUygula();
}

// The order matters. The grids go before the datasets they display, and the datasets before m_tr.
// Left to Qt's parent-child cleanup, the datasets would be destroyed in the base class destructor,
// when the member m_tr is already gone. Deleting a child here also removes it from its parent, so
// nothing is deleted twice.
TfrmSozlesmeler::~TfrmSozlesmeler() {
  delete m_sozlesmeListe;
  delete m_senetListe;
  delete m_sozlesme;
  delete m_senet;
}

// Exact text match among the top-level entries only; the recipients inside the "Sms Gönder"
// submenu are not found. Returns null for an unknown caption.
QAction *TfrmSozlesmeler::eylem(const QString &metin) const {
  for (QAction *a : m_menu->actions())
    if (a->text() == metin)
      return a;
  return nullptr;
}

// Works because the constructor gives each button its caption as object name. The type in the
// search matters: a menu entry such as "Taksit Öde" carries the same object name as its button.
QPushButton *TfrmSozlesmeler::buton(const QString &metin) const {
  return findChild<QPushButton *>(metin);
}

// Sets how the commands look; those with a right of their own check it again when they run.
// "Sözleşme Yazdır" depends on two rights: a user with SOZLESMESILEBILIR but without
// SOZLESMEYAPABILIR sees the button greyed out. A caption missing from the page would lead to a
// null pointer here.
void TfrmSozlesmeler::haklariUygula() {
  using kres::hak;
  const bool yapabilir = hak(QStringLiteral("SOZLESMEYAPABILIR"));
  const bool silebilir = hak(QStringLiteral("SOZLESMESILEBILIR"));
  const bool senetSilebilir = hak(QStringLiteral("SENETSILEBILIR"));
  const bool odeyebilir = hak(QStringLiteral("SENETODEYEBILIR"));
  buton(QStringLiteral("Yeni Sözleşme"))->setVisible(yapabilir);
  buton(QStringLiteral("Sözleşme İncele"))->setVisible(silebilir);
  buton(QStringLiteral("Sözleşme Yazdır"))->setVisible(silebilir);
  buton(QStringLiteral("Sözleşme Yazdır"))->setEnabled(yapabilir);
  buton(s(kTaksitOde))->setEnabled(odeyebilir);
  buton(QStringLiteral("Öğrencinin Faturaları"))
      ->setEnabled(hak(QStringLiteral("FATURALARIGOSTER")));
  eylem(s(kIptal))->setEnabled(senetSilebilir);
  eylem(s(kIptalGeriAl))->setEnabled(senetSilebilir);
  for (const char *t : {kTaksitOde, kSenetBas, kOdemeDokumu, kMakbuz})
    eylem(s(t))->setEnabled(odeyebilir);
}

// ------------------------------------------------------------------ reading

void TfrmSozlesmeler::ogrenciDegisti(qint64 ogrenciId) {
  // A hidden page only remembers the student and runs no query, so paging through students stays
  // cheap; gosteriliyor() catches up when the page is shown.
  m_ogrenci = ogrenciId;
  if (isVisible())
    gosteriliyor();
}

void TfrmSozlesmeler::gosteriliyor() {
  haklariUygula();
  // m_okunan is the student whose contracts are loaded. Returning to the page for the same student
  // therefore keeps the lists and the selected row, while a different student or a dataset never
  // opened causes a read.
  if (m_okunan != m_ogrenci || !m_sozlesme->isOpen())
    listele();
}

// Gives access to the page's live datasets by table name, in upper or lower case. Null means that
// the page does not hold that table.
fb::AbstractDataset *TfrmSozlesmeler::veri(const QString &tablo) {
  if (tablo.compare(QLatin1String("SOZLESME"), Qt::CaseInsensitive) == 0)
    return m_sozlesme;
  if (tablo.compare(QLatin1String("SENETLER"), Qt::CaseInsensitive) == 0)
    return m_senet;
  return nullptr;
}

void TfrmSozlesmeler::listele() {
  ui::guard(this, [this] {
    // The id is taken afresh from the card, so a command may call this without ogrenciDegisti()
    // having run first.
    m_ogrenci = m_kart.ogrenciId();
    m_sozlesme->setParam(QStringLiteral("oid"), m_ogrenci);
    m_sozlesme->open();
    // Set only after open() has succeeded. If it throws, the old value remains and the next
    // showing of the page tries again.
    m_okunan = m_ogrenci;
    // Called directly so that the notes also match when the new list brings no change of current
    // row, for instance when it is empty.
    senetleriOku();
  });
}

void TfrmSozlesmeler::senetleriOku() {
  ui::guard(this, [this] {
    // With no current contract the query runs with 0 instead of being skipped, so the notes of the
    // previous contract do not stay on screen.
    const qint64 id =
        m_sozlesme->currentRow() >= 0 ? m_sozlesme->value(QStringLiteral("ID")).toLongLong() : 0;
    m_senet->setParam(QStringLiteral("sid"), id);
    m_senet->open();
  });
}

void TfrmSozlesmeler::senetleriYenile() {
  ui::guard(this, [this] {
    // The id is noted before anything is refreshed, because refreshing the contracts can move the
    // current row and thereby re-read the notes. The contracts are refreshed too, since their
    // amounts stand in the upper list. An id of 0 means no note was current, and then none is
    // searched for.
    const qint64 senet = m_senet->currentId();
    m_sozlesme->refresh();
    m_senet->refresh();
    if (senet)
      m_senet->locateId(senet);
  });
}

bool TfrmSozlesmeler::senetSecili() const {
  // An open dataset is not enough: its current row must also be one the grid lists, so that a
  // command does not act on a note the user cannot see.
  return m_senet->isOpen() && m_senetListe->isCurrentRowListed();
}

QVariantMap TfrmSozlesmeler::ogrenciSatiri() const {
  QVariantMap m;
  fb::AbstractDataset &o = m_kart.ogrenci();
  for (const QString &alan : o.fieldNames())
    m.insert(alan, o.value(alan));
  // Inserted last so that "ID" is the card's student id even if the row holds another value or
  // none under that name.
  m.insert(QStringLiteral("ID"), m_kart.ogrenciId());
  return m;
}

// ------------------------------------------------------------------ contracts

void TfrmSozlesmeler::YeniSozlesme() {
  // A contract refers to the student's id, so nothing opens for an empty card or for a student who
  // has not been saved yet.
  if (!kres::hak(QStringLiteral("SOZLESMEYAPABILIR")) || m_kart.ogrenciId() == 0 ||
      m_kart.yeniKayit())
    return;
  qint64 yeni = 0;
  ui::guard(this, [&] {
    TfrmSozlesme d(m_tr.connection(), ogrenciSatiri(), TfrmSozlesme::Mod::Yeni, 0, this);
    // The id is read while the dialog still exists, and only when it was accepted. After a
    // cancelled dialog "yeni" stays 0 and no row is searched for.
    if (finans::calistir(d) == QDialog::Accepted)
      yeni = d.sozlesmeId();
  });
  // Re-read first, then locate: the new contract is not in the list before that. The read happens
  // after a cancelled dialog as well.
  listele();
  if (yeni)
    m_sozlesme->locateId(yeni);
}

void TfrmSozlesmeler::SozlesmeIncele() {
  if (!kres::hak(QStringLiteral("SOZLESMESILEBILIR")))
    return;
  if (!m_sozlesme->isOpen() || m_sozlesme->currentRow() < 0) {
    ui::msg::uyari(QStringLiteral("Sözleşme Seçmediniz!"), this);
    return;
  }
  // Kept before the dialog opens, since listele() reads the contracts anew. If the dialog deleted
  // the contract, no row with this id is left to return to.
  const qint64 id = m_sozlesme->currentId();
  ui::guard(this, [&] {
    TfrmSozlesme d(m_tr.connection(), ogrenciSatiri(), TfrmSozlesme::Mod::Inceleme, id, this);
    finans::calistir(d);
  });
  listele();
  m_sozlesme->locateId(id);
}

void TfrmSozlesmeler::SozlesmeYazdir() {
  if (!kres::hak(QStringLiteral("SOZLESMEYAPABILIR")))
    return;
  if (!m_sozlesme->isOpen() || m_sozlesme->currentRow() < 0) {
    ui::msg::uyari(QStringLiteral("Sözleşme Seçmediniz!"), this);
    return;
  }
  // Unlike the contract screen, this dialog gets the page's own transaction and both open lists,
  // so it works on the contract and notes currently selected here.
  TfrmSozlesmeYazdir d(m_tr, &m_kart, *m_sozlesme, *m_senet, this);
  finans::calistir(d);
}

// ------------------------------------------------------------------ notes

void TfrmSozlesmeler::TaksitOde() {
  if (!kres::hak(QStringLiteral("SENETODEYEBILIR")))
    return;
  if (m_kart.ogrenciId() == 0) {
    ui::msg::uyari(QStringLiteral("Öğrenci Seçmediniz!"), this);
    return;
  }
  if (!senetSecili())
    return;
  if (m_senet->value(QStringLiteral("IPTAL")).toInt() == 1) {
    ui::msg::uyari(QStringLiteral("Bu Taksit İptal Olmuş!"), this);
    return;
  }
  const Money vade = para(m_senet->value(QStringLiteral("VADEMIKTARI")));
  const Money odenen = para(m_senet->value(QStringLiteral("ODEMEMIKTARI")));
  // Decided by amounts through odenmisSayilir(), not by the ODEMEDURUMU flag. A partly paid note
  // passes: with 500,00 due and 200,00 paid, the dialog is given the remaining 300,00.
  if (finans::odenmisSayilir(vade, odenen)) {
    ui::msg::uyari(QStringLiteral("Bu Taksit Daha Önce Ödenmiş!"), this);
    return;
  }
  QList<qint64> senetler;
  // Collects every note of the contract in list order, paid and cancelled ones included. Leaving
  // some out would break the link to currentRow(), which is passed along as the starting position:
  // with row 2 current, the walk starts at senetler[2], the third note.
  for (int r = 0; r < m_senet->rowCount(); ++r)
    senetler << m_senet->value(r, QStringLiteral("ID")).toLongLong();
  const QVariantMap ogrenci = ogrenciSatiri();
  // Builds a text such as "Senet Tahsilatı - Ad Soyad (dd.MM.yyyy)" with the due date of the
  // selected note. A note without a due date leaves the brackets empty.
  const QString notlar =
      QStringLiteral("Senet Tahsilatı - ") +
      finans::adSoyad(ogrenci.value(QStringLiteral("ADI")),
                      ogrenci.value(QStringLiteral("SOYADI"))) +
      QStringLiteral(" (") +
      m_senet->value(QStringLiteral("VADETARIHI")).toDate().toString(QStringLiteral("dd.MM.yyyy")) +
      QLatin1Char(')');
  ui::guard(this, [&] {
    TfrmTopluOdeme d(m_tr.connection(), senetler, m_senet->currentRow(), ogrenci, vade - odenen,
                     notlar, this);
    finans::calistir(d);
  });
  // Runs whatever the dialog returned, as its result is not looked at here.
  senetleriYenile();
}

void TfrmSozlesmeler::TaksitOdemeleriniGoster() {
  if (!senetSecili())
    return;
  TfrmSenetOdemeleri d(m_tr.connection(), m_senet->currentId(), this);
  finans::calistir(d);
}

void TfrmSozlesmeler::sablonCalistir(const QString &dosya, bool dokum) {
  // The common path of the three printouts. A template that does not load ends the command
  // quietly. The data source has to be told about the payment breakdown before kur() connects it
  // to the report, and it lives in this scope because the report reads from it while the preview
  // runs.
  finans::komut(this, [&] {
    report::Report rapor;
    if (!finans::sablonYukle(rapor, dosya, this))
      return;
    finans::KartRaporu kaynak(m_tr, &m_kart, m_sozlesme, m_senet);
    kaynak.setOdemeDokumu(dokum);
    kaynak.kur(rapor);
    finans::raporCalistir(rapor, finans::RaporModu::Onizleme, this);
  });
}

void TfrmSozlesmeler::OdemeDokumu() {
  // Asks only for a non-empty list, not for a selected note, as do the other two printing
  // commands. Without the right or without notes nothing happens and no message appears.
  if (!kres::hak(QStringLiteral("SENETODEYEBILIR")) || m_senet->rowCount() == 0)
    return;
  sablonCalistir(QStringLiteral("senetdokum.fr3"), true);
}

void TfrmSozlesmeler::TahsilatMakbuzuBas() {
  if (!kres::hak(QStringLiteral("SENETODEYEBILIR")) || m_senet->rowCount() == 0)
    return;
  sablonCalistir(QStringLiteral("tahsilat.fr3"), false);
}

void TfrmSozlesmeler::SenetBas() {
  if (!kres::hak(QStringLiteral("SENETODEYEBILIR")) || m_senet->rowCount() == 0)
    return;
  sablonCalistir(QStringLiteral("senetbasim.fr3"), false);
}

void TfrmSozlesmeler::TaksitIptal() {
  if (!kres::hak(QStringLiteral("SENETSILEBILIR")) || !senetSecili())
    return;
  // A first check on the values already on screen, which spares the user the question when the
  // answer is known. It may be out of date, so the same test is repeated below on the locked row.
  if (para(m_senet->value(QStringLiteral("ODEMEMIKTARI"))).cents() > 0) {
    ui::msg::goster(QStringLiteral("Bilgi"),
                    QStringLiteral("Ödemesi Yapılmış Senedi İptal Edemezsiniz!\r"
                                   "Öncelikle Kasadan Ödemesini Silmelisiniz!"),
                    ui::msg::Icon::Warning, this);
    return;
  }
  if (!ui::msg::onay(QStringLiteral("Senet İptal Edilecek Onaylıyor musunuz?"), this))
    return;
  finans::komut(this, [this] {
    // The note is locked and read again: one collected meanwhile on another
    // computer is not cancelled, and none can be collected until the commit.
    try {
      // Stays empty when the note no longer exists, for example because its contract was deleted
      // meanwhile; the command then ends with a message and changes nothing.
      std::optional<finans::SenetDurumu> senet;
      finans::kilitle(finans::kayitDegistirilemediMesaji(),
                      [&] { senet = finans::senediKilitle(m_tr, m_senet->currentId()); });
      if (!senet)
        throw finans::Ret(finans::kayitDegistirilemediMesaji());
      if (senet->odenen.cents() > 0)
        throw finans::Ret(QStringLiteral("Ödemesi Yapılmış Senedi İptal Edemezsiniz!\r"
                                         "Öncelikle Kasadan Ödemesini Silmelisiniz!"));
      // The dataset uses the same m_tr that holds the lock, so this update belongs to the locking
      // transaction. The value 1 is what the row style and TaksitOde() test for.
      m_senet->setValue(QStringLiteral("IPTAL"), 1);
      m_senet->post();
      // Makes the change permanent and releases the lock, but keeps the transaction context, so
      // the page can go on using its datasets.
      m_tr.commitRetaining();
    } catch (...) {
      // An edit that was set but not posted is dropped first, so the list does not keep showing a
      // cancellation that the rollback undoes. The exception is then passed on to komut(), which
      // surrounds the whole step.
      if (m_senet->isModified())
        m_senet->cancel();
      m_tr.rollbackRetaining();
      throw;
    }
  });
  senetleriYenile();
}

void TfrmSozlesmeler::TaksitIptalGeriAl() {
  if (!kres::hak(QStringLiteral("SENETSILEBILIR")) || !senetSecili())
    return;
  if (!ui::msg::onay(QStringLiteral("Senet İptal İşlemi Geri Alınacak Onaylıyor musunuz?"), this))
    return;
  finans::komut(this, [this] {
    // With IPTAL back at 0 the row loses its strike-through and TaksitOde() accepts the note
    // again. On a note that was not cancelled this changes nothing.
    m_senet->setValue(QStringLiteral("IPTAL"), 0);
    m_senet->post();
    m_tr.commitRetaining();
  });
  senetleriYenile();
}

void TfrmSozlesmeler::Duzenle() {
  if (!senetSecili())
    return;
  // The dialog edits the page's own dataset rows within m_tr, not copies. The refresh afterwards
  // brings the list in line with the database whether the user saved or gave up.
  TfrmSenetDuzenle d(*m_senet, *m_sozlesme, TfrmSenetDuzenle::Kaynak::Kart, m_tr, this);
  finans::calistir(d);
  senetleriYenile();
}

void TfrmSozlesmeler::FaturasiKesildi() {
  if (!senetSecili())
    return;
  TfrmSenetFaturaTur d(*m_senet, m_tr, this);
  finans::calistir(d);
  senetleriYenile();
}

void TfrmSozlesmeler::FaturalamayiIptalEt() {
  if (!senetSecili())
    return;
  finans::komut(this, [this] {
    // Only the invoice flag is written here; the invoiced amount and the invoice type are separate
    // columns that this command does not set.
    m_senet->setValue(QStringLiteral("FATURADURUM"), 0);
    m_senet->post();
    m_tr.commitRetaining();
  });
}

// ------------------------------------------------------------------ other screens

bool TfrmSozlesmeler::ekranAc(const QString &formClass, const QVariantMap &args) {
  QVariantMap a = args;
  // Added after the caller's arguments, so the student is the card's even if "ogrenciid" was
  // passed in. finans::calistir is handed on as the function that runs the opened screen.
  a.insert(QStringLiteral("ogrenciid"), m_kart.ogrenciId());
  return ui::ekranAc(this, formClass, a, finans::calistir);
}

void TfrmSozlesmeler::OgrencininFaturalari() {
  if (!kres::hak(QStringLiteral("FATURALARIGOSTER")) || m_kart.ogrenciId() == 0 ||
      m_kart.yeniKayit())
    return;
  ekranAc(QStringLiteral("TfrmFaturaListesi"), {});
}

void TfrmSozlesmeler::SozlesmeFaturaYazdir() {
  if (!m_sozlesme->isOpen() || m_sozlesme->currentRow() < 0) {
    ui::msg::uyari(QStringLiteral("Sözleşme Seçmediniz!"), this);
    return;
  }
  // The contract's down payment on one line, linked to the contract.
  ekranAc(QStringLiteral("TfrmFaturaEkle"),
          {{QStringLiteral("fiyat"), m_sozlesme->value(QStringLiteral("PESINAT"))},
           {QStringLiteral("sozpesinatid"), m_sozlesme->currentId()}});
}

void TfrmSozlesmeler::SenetFaturaYazdir(bool sozlesmeTutari) {
  if (!senetSecili())
    return;
  // For the contract amount the price is TOPLAMTUTAR and no note id is passed, so that invoice is
  // not tied to the selected note. Otherwise the price is the note's full VADEMIKTARI, not what is
  // still unpaid, together with "senetid". With a contract of 12.000 and notes of 1.000, the two
  // entries pass 12.000 and 1.000.
  if (sozlesmeTutari)
    ekranAc(QStringLiteral("TfrmFaturaEkle"),
            {{QStringLiteral("fiyat"), m_sozlesme->value(QStringLiteral("TOPLAMTUTAR"))}});
  else
    ekranAc(QStringLiteral("TfrmFaturaEkle"),
            {{QStringLiteral("fiyat"), m_senet->value(QStringLiteral("VADEMIKTARI"))},
             {QStringLiteral("senetid"), m_senet->currentId()}});
  senetleriYenile();
}

void TfrmSozlesmeler::AvukataVerildi() {
  if (m_senet->rowCount() == 0 || !senetSecili())
    return;
  ekranAc(QStringLiteral("TFrmAvukataSenetVer"),
          {{QStringLiteral("senetid"), m_senet->currentId()}});
  // The "Avukat" column of the list comes from the note row, so it is read again once the other
  // screen has closed.
  senetleriYenile();
}

kres::SmsAliciListesi TfrmSozlesmeler::smsAlicilari(SmsAlici kime) {
  // Two types share this name: the unqualified SmsAlici is the choice of recipient, kres::SmsAlici
  // the record that is filled in and returned.
  kres::SmsAlici a;
  if (kime == SmsAlici::Ogrenci) {
    const QVariantMap o = ogrenciSatiri();
    a.adisoyadi =
        finans::adSoyad(o.value(QStringLiteral("ADI")), o.value(QStringLiteral("SOYADI")));
    a.telefonu = o.value(QStringLiteral("OGRENCICEPTEL")).toString();
  } else {
    const QString tablo =
        kime == SmsAlici::Baba ? QStringLiteral("BABABILGISI") : QStringLiteral("ANNEBILGISI");
    // A table name cannot be bound as a parameter, so it is put into the text; it is one of the
    // two literals above. Of several rows for one parent, the one with the highest ID counts.
    fb::Query q(m_tr, QStringLiteral("select first 1 ADISOYADI, CEPTELEFONU from %1"
                                     " where OGRENCIID = :o order by ID desc")
                          .arg(tablo));
    q.bind(QStringLiteral("o"), m_kart.ogrenciId());
    q.exec();
    // Without a row the name and telephone stay empty, yet the entry is still returned with the
    // note's dates and amount, so the list has one element in every case.
    if (q.next()) {
      a.adisoyadi = q.value(0).toString();
      a.telefonu = q.value(1).toString();
    }
    q.close();
  }
  // The note's dates and its remaining amount, for "#vadetarihi",
  // "#odemetarihi" and "#tutari".
  a.vadetarihi = m_senet->value(QStringLiteral("VADETARIHI")).toDate();
  a.odemetarihi = m_senet->value(QStringLiteral("ODEMETARIHI")).toDate();
  a.tutar = Money::fromVariant(m_senet->value(QStringLiteral("KALAN")));
  return {a};
}

void TfrmSozlesmeler::SmsGonder(SmsAlici kime) {
  if (!senetSecili())
    return;
  kres::SmsAliciListesi alicilar;
  // The recipient is looked up only if the SMS screen is registered; otherwise no query runs and
  // ekranAc() is called with an empty list. If the lookup fails, guard() returns false and the
  // screen is not opened.
  if (kres::isScreenRegistered(QStringLiteral("TfrmSmsGonder")) &&
      !ui::guard(this, [&] { alicilar = smsAlicilari(kime); }))
    return;
  ekranAc(QStringLiteral("TfrmSmsGonder"),
          {{QString(kres::kSmsAlicilari), QVariant::fromValue(alicilar)}});
}

// ------------------------------------------------------------------ the card

namespace {
// The variable exists for its initialiser, which registers the page at program start, before any
// card is opened.
const bool kayitli = [] {
  kres::ogrenciKartiSayfasiEkle(40, [](kres::OgrenciKarti &kart) -> kres::OgrenciKartiSayfasi * {
    // Checked when a card asks for its pages, not at registration, when no user has logged in yet.
    // Returning null leaves the page out for users without the right.
    if (!kres::hak(QStringLiteral("SOZLESMEGOREBILIR")))
      return nullptr;
    return new TfrmSozlesmeler(kart);
  });
  return true;
}();
} // namespace
