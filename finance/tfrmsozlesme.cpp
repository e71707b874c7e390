/*
 * Edits one student's contract together with its instalment notes, and books or removes the down
 * payment in the cash book. The contract row and its notes are two datasets on one transaction:
 * the plan buttons post notes there, amounts typed in the form keep the remainder up to date, and
 * the work stays pending until Kaydet or SozlesmeSil commits it. Kaydet lets the contract through
 * only when the notes add up to the total less the down payment. Before a commit the contract is
 * locked and read as stored, since other computers may work on the same one.
 */
#include "finance/tfrmsozlesme.h"

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "data/fb/error.h"
#include "data/fb/query.h"
#include "data/helpers.h"
#include "finance/finansmetinleri.h"
#include "finance/finansortak.h"
#include "finance/tahsilat.h"
#include "finance/taksitplani.h"
#include "finance/tfrmkasaislemturusec.h"
#include "finance/tfrmsenetduzenle.h"
#include "ui/editors.h"
#include "ui/enternavigation.h"
#include "ui/fieldform.h"
#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/msg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTableView>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

using finans::para;

namespace {

const QString kOnay = QStringLiteral("Onay");

// Wraps an amount for setValue(), which takes a QVariant; para() is the way back.
QVariant tutarDegeri(Money m) {
  return QVariant::fromValue(m);
}

} // namespace

// Opens the data first and builds the window last, so that kur() binds the form and the grid to
// datasets that have been opened. The student comes in as a map of column values, and m_tr carries
// the pending work of both datasets.
TfrmSozlesme::TfrmSozlesme(fb::Connection &db, const QVariantMap &ogrenci, Mod mod, qint64 id,
                           QWidget *parent)
    : QDialog(parent), m_tr(db), m_ogrenci(ogrenci), m_mod(mod) {
  setWindowTitle(QStringLiteral("Sözleşme Ekranı"));
  setAccessibleName(windowTitle());

  m_sozlesme = new fb::Dataset(m_tr, this);
  m_sozlesme->setSelectSql(QStringLiteral("select * from SOZLESME where ID = :id"));
  m_sozlesme->setGeneratorName(QStringLiteral("GEN_SOZLESME_ID"));
  // Defaults of a fresh contract: the student from the map, branch, user and term from the
  // session, and today's date. The three amounts start at zero, so the remainder is already
  // consistent (0 - 0 = 0) before anything is typed.
  m_sozlesme->onNewRow = [this](fb::AbstractDataset &d) {
    const kres::Session &s = kres::session();
    d.setValue(QStringLiteral("OGRENCIID"), m_ogrenci.value(QStringLiteral("ID")));
    d.setValue(QStringLiteral("OKULNO"), m_ogrenci.value(QStringLiteral("OKULNO")));
    d.setValue(QStringLiteral("SOZLESMETARIHI"), QDate::currentDate());
    d.setValue(QStringLiteral("SUBENO"), s.branch);
    d.setValue(QStringLiteral("KAYDIALAN"), s.userName);
    d.setValue(QStringLiteral("DONEMID"), s.term);
    d.setValue(QStringLiteral("TOPLAMTUTAR"), tutarDegeri(Money()));
    d.setValue(QStringLiteral("PESINAT"), tutarDegeri(Money()));
    d.setValue(QStringLiteral("KALANTUTAR"), tutarDegeri(Money()));
  };
  m_senetler = new fb::Dataset(m_tr, this);
  // The due date orders the list and the ID settles equal dates, so notes due on the same day keep
  // their order after each refresh().
  m_senetler->setSelectSql(
      QStringLiteral("select * from SENETLER where SOZLESMENO = :id order by VADETARIHI, ID"));
  m_senetler->setGeneratorName(QStringLiteral("GEN_SENETLER_ID"));
  // sozlesmeId() is read when a note is added, not when this handler is set, so the note refers to
  // the contract row that is current at that moment.
  m_senetler->onNewRow = [this](fb::AbstractDataset &d) {
    const kres::Session &s = kres::session();
    d.setValue(QStringLiteral("SUBENO"), s.branch);
    d.setValue(QStringLiteral("KAYDIALAN"), s.userName);
    d.setValue(QStringLiteral("SOZLESMENO"), sozlesmeId());
    d.setValue(QStringLiteral("OGRENCIID"), m_ogrenci.value(QStringLiteral("ID")));
    d.setValue(QStringLiteral("DONEMID"), s.term);
    d.setValue(QStringLiteral("SENETTURU"), finans::sozlesmeSenedi());
  };

  ui::guard(this, [&] {
    // A new contract is opened under id 0 and its row then appended; for an existing one the given
    // id is loaded. The notes come second because their parameter is the ID of the contract row
    // that is current by then.
    m_sozlesme->setParam(QStringLiteral("id"), mod == Mod::Yeni ? qint64(0) : id);
    m_sozlesme->open();
    if (mod == Mod::Yeni)
      m_sozlesme->append();
    m_senetler->setParam(QStringLiteral("id"), sozlesmeId());
    m_senetler->open();
  });
  kur();
}

TfrmSozlesme::~TfrmSozlesme() {
  // Widgets bound to the datasets go first; the transaction rolls back what
  // "Kaydet" did not commit.
  delete m_form;
  m_form = nullptr; // the scroll area's focus watcher looks at it
  delete m_liste;
  // The datasets are children of the dialog, but the QObject base would delete them only after the
  // members, m_tr among them, are gone. Deleting them here keeps the transaction alive for as long
  // as they use it.
  delete m_sozlesme;
  delete m_senetler;
}

// Builds the window from top to bottom: the student's name, the contract form in its scroll area,
// the debtor shortcuts, the plan inputs beside the notes list, and the closing buttons. The form
// must exist before its editors can be looked up for the event filter and the height limits.
void TfrmSozlesme::kur() {
  auto *v = new QVBoxLayout(this);
  auto *baslik = new QLabel(finans::adSoyad(m_ogrenci.value(QStringLiteral("ADI")),
                                            m_ogrenci.value(QStringLiteral("SOYADI"))),
                            this);
  QFont f = baslik->font();
  f.setBold(true);
  f.setPointSizeF(f.pointSizeF() * 1.3);
  baslik->setFont(f);
  baslik->setAccessibleName(QStringLiteral("Öğrenci"));
  v->addWidget(baslik);

  using ui::FieldKind;
  // In this mode the down payment and its payment type cannot be typed over. Kaydet books the down
  // payment in the cash book for Mod::Yeni alone, so an amount changed here would no longer match
  // its cash row. PesinatIptal() changes both sides together.
  const bool inceleme = m_mod == Mod::Inceleme;
  const QString gSozlesme = QStringLiteral("Sözleşme Bilgileri");
  const QString gIndirim = QStringLiteral("İndirim Kalemi");
  const QString gBorclu = QStringLiteral("Borçlu (Senetlerin Yazılacağı Kişi)");
  m_form = new ui::FieldForm(this);
  m_form->setColumns(2);
  m_form->setGroupColumns(gIndirim, 6);
  m_form->setFields({
      {QStringLiteral("Sözleşme Tarihi"),
       QStringLiteral("SOZLESMETARIHI"),
       FieldKind::Date,
       {.required = true, .group = gSozlesme}},
      {QStringLiteral("Toplam Tutar"),
       QStringLiteral("TOPLAMTUTAR"),
       FieldKind::Money,
       {.required = true, .group = gSozlesme}},
      {QStringLiteral("Peşinat Tutarı"),
       QStringLiteral("PESINAT"),
       FieldKind::Money,
       {.readOnly = inceleme, .group = gSozlesme}},
      {QStringLiteral("Peşinat Ödeme Türü"),
       QStringLiteral("PESINATODEMESEKLI"),
       FieldKind::Choice,
       {.readOnly = inceleme,
        .items = {QStringLiteral("Nakit"), QStringLiteral("Kredi Kartı")},
        .freeText = true,
        .group = gSozlesme}},
      {QStringLiteral("Kalan"),
       QStringLiteral("KALANTUTAR"),
       FieldKind::Money,
       {.readOnly = true, .group = gSozlesme}},
      {QStringLiteral("Ücretsiz Öğrenci"),
       QStringLiteral("UCRETSIZ"),
       FieldKind::Flag,
       {.group = gSozlesme}},
      {QStringLiteral("Eğitim Bursu Alıyor"),
       QStringLiteral("EGITIMBURSUALIYOR"),
       FieldKind::Flag,
       {.group = gSozlesme}},
      {QStringLiteral("Eğitim Burs Yüzdesi"),
       QStringLiteral("EGITIMBURSUYUZDESI"),
       FieldKind::Text,
       {.maxLength = 10, .group = gSozlesme}},
      {QStringLiteral("İndirim Alıyor"),
       QStringLiteral("INDIRIMALIYOR"),
       FieldKind::Flag,
       {.group = gSozlesme}},
      {QStringLiteral("Kardeş"), QStringLiteral("KARDES"), FieldKind::Flag, {.group = gIndirim}},
      {QStringLiteral("Personel"),
       QStringLiteral("PERSONEL"),
       FieldKind::Flag,
       {.group = gIndirim}},
      {QStringLiteral("Kurumsal"),
       QStringLiteral("KURUMSAL"),
       FieldKind::Flag,
       {.group = gIndirim}},
      {QStringLiteral("Öğretmen"),
       QStringLiteral("OGRETMEN"),
       FieldKind::Flag,
       {.group = gIndirim}},
      {QStringLiteral("Başarı"), QStringLiteral("BASARI"), FieldKind::Flag, {.group = gIndirim}},
      {QStringLiteral("Diğer"), QStringLiteral("DIGER"), FieldKind::Flag, {.group = gIndirim}},
      {QStringLiteral("Borçlu Adı Soyadı"),
       QStringLiteral("BORCLUADISOYADI"),
       FieldKind::Text,
       {.maxLength = 130, .group = gBorclu}},
      {QStringLiteral("Telefonu"),
       QStringLiteral("BORCLUTELEFONU"),
       FieldKind::Text,
       {.maxLength = 30, .group = gBorclu}},
      {QStringLiteral("Adresi"),
       QStringLiteral("BORCLUADRESI"),
       FieldKind::Memo,
       {.group = gBorclu, .wide = true}},
      {QStringLiteral("Kefil Adı"),
       QStringLiteral("BORCLUKEFILADI"),
       FieldKind::Text,
       {.maxLength = 130, .group = gBorclu}},
      {QStringLiteral("Kefil Telefon"),
       QStringLiteral("BORCLUKEFILTELEFONU"),
       FieldKind::Text,
       {.maxLength = 30, .group = gBorclu}},
      {QStringLiteral("Kefil TC Kimlik No"),
       QStringLiteral("BORCLUTCKIMLIK"),
       FieldKind::Text,
       {.maxLength = 20, .group = gBorclu}},
      {QStringLiteral("Sözleşme Notları"),
       QStringLiteral("ACIKLAMA"),
       FieldKind::Memo,
       {.wide = true}},
  });
  m_form->setDataset(m_sozlesme);
  // The remainder follows each edit of the two amounts it is made of. KALANTUTAR itself is not in
  // the test, so writing it in kalaniHesapla() cannot start another round.
  connect(m_form, &ui::FieldForm::edited, this, [this](const QString &alan) {
    if (alan == QLatin1String("TOPLAMTUTAR") || alan == QLatin1String("PESINAT"))
      kalaniHesapla();
  });
  // Lets eventFilter() see the focus leave the down payment, which is when PesinatTutariCikis()
  // runs.
  if (QWidget *pesinat = m_form->editor(QStringLiteral("PESINAT")))
    pesinat->installEventFilter(this);
  // The debtor is typed top down with Enter: the address passes Enter on
  // (Shift+Enter breaks its line), and "Kefil Telefon" leads straight to the
  // contract notes; Tab keeps to the order on screen.
  for (const char *alan : {"BORCLUADRESI", "BORCLUKEFILTELEFONU"})
    if (QWidget *e = m_form->editor(QString::fromLatin1(alan))) {
      // Enter navigation is switched off for these two editors so that eventFilter() alone decides
      // where the key leads.
      ui::setEnterNavigation(e, false);
      e->installEventFilter(this);
    }
  // Short memos leave the room to the notes list.
  for (const char *alan : {"BORCLUADRESI", "ACIKLAMA"})
    if (QWidget *e = m_form->editor(QString::fromLatin1(alan)))
      e->setMaximumHeight(42);
  // On a low screen the contract's fields scroll and the plan area, the notes
  // and the buttons stay in sight; on a tall one nothing scrolls.
  auto *alan = new QScrollArea(this);
  alan->setFrameShape(QFrame::NoFrame);
  alan->setFocusPolicy(Qt::NoFocus); // Tab goes from the notes to the plan
  alan->setWidgetResizable(true);
  alan->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  alan->setWidget(m_form);
  // The dialog is not on screen yet, so the parent's screen is measured when there is a parent.
  // 440 pixels are kept for the rest of the window, with a floor of 200: a usable height of 768
  // gives the form a minimum of 328, one of 600 gives 200. The form's own size hint caps the
  // result, so a tall screen adds no empty space.
  const int ekranYuksekligi =
      (parentWidget() ? parentWidget()->screen() : screen())->availableGeometry().height();
  alan->setMinimumHeight(
      std::min(m_form->sizeHint().height(), std::max(200, ekranYuksekligi - 440)));
  // Brings the editor that takes the focus into view, since Enter, Tab and the arrow keys can move
  // to one that is scrolled out. With the scroll area as context the connection ends with it,
  // though it can still fire after the form is gone, hence the test of m_form.
  connect(qApp, &QApplication::focusChanged, alan, [alan, this](QWidget *, QWidget *simdi) {
    if (simdi && m_form && m_form->isAncestorOf(simdi))
      alan->ensureWidgetVisible(simdi);
  });
  v->addWidget(alan);

  // Down payment cancel and the debtor shortcuts.
  auto *satir = new QHBoxLayout;
  auto *iptal = new QToolButton(this);
  iptal->setText(QStringLiteral("x"));
  iptal->setToolTip(QStringLiteral("Peşinat İptal Et"));
  iptal->setAccessibleName(iptal->toolTip());
  connect(iptal, &QToolButton::clicked, this, [this] { PesinatIptal(); });
  satir->addWidget(iptal);
  satir->addWidget(new QLabel(QStringLiteral("Peşinat İptal Et"), this));
  satir->addStretch();
  auto *getir = new QPushButton(QStringLiteral("Otomatik Getir"), this);
  getir->setAccessibleName(getir->text());
  getir->setFlat(true);
  // An auto-default button in a dialog would be pressed by Enter typed in a field; the other push
  // buttons here switch it off as well.
  getir->setAutoDefault(false);
  m_getir = new QMenu(getir);
  m_getir->addAction(QStringLiteral("Baba Bilgilerinden Al"), this,
                     [this] { OtomatikGetir(BorcluKaynagi::Baba); });
  m_getir->addAction(QStringLiteral("Anne Bilgilerinden Al"), this,
                     [this] { OtomatikGetir(BorcluKaynagi::Anne); });
  m_getir->addAction(QStringLiteral("Öğrenci Bilgilerinden Al"), this,
                     [this] { OtomatikGetir(BorcluKaynagi::Ogrenci); });
  getir->setMenu(m_getir);
  satir->addWidget(getir);
  v->addLayout(satir);

  // The plan area.
  auto *plan = new QGroupBox(QStringLiteral("Taksit Bilgileri"), this);
  plan->setAccessibleName(plan->title());
  auto *pf = new QFormLayout;
  m_vadeTarihi = new ui::DateEdit(plan);
  m_vadeTarihi->setAccessibleName(QStringLiteral("Vade Tarihi"));
  m_vadeGun = new QComboBox(plan);
  // Takes "Aylık" or a typed number of days; finans::vadeCoz() interprets the text when a plan is
  // made, so a typed value need not be in the list.
  m_vadeGun->setEditable(true);
  m_vadeGun->addItems({QStringLiteral("Aylık"), QStringLiteral("25"), QStringLiteral("30"),
                       QStringLiteral("60"), QStringLiteral("90"), QStringLiteral("120")});
  // Index -1 leaves the box empty, and planKontrol() refuses an empty one, so the interval has to
  // be chosen deliberately.
  m_vadeGun->setCurrentIndex(-1);
  m_vadeGun->setAccessibleName(QStringLiteral("Vade Gün Sayısı"));
  m_vadeSayisi = new QComboBox(plan);
  m_vadeSayisi->setEditable(true);
  // Offers 0 to 12, but a larger number can be typed. Zero can be picked and is then refused by
  // OtomatikTaksitOlustur().
  for (int i = 0; i <= 12; ++i)
    m_vadeSayisi->addItem(QString::number(i));
  m_vadeSayisi->setCurrentIndex(-1);
  m_vadeSayisi->setAccessibleName(QStringLiteral("Vade sayısı"));
  m_vadeMiktari = new ui::MoneyEdit(plan);
  m_vadeMiktari->setAccessibleName(QStringLiteral("Vade Miktarı"));
  m_aciklama = new QLineEdit(plan);
  m_aciklama->setMaxLength(250);
  m_aciklama->setAccessibleName(QStringLiteral("Açıklama"));
  m_kusuratsiz = new QCheckBox(QStringLiteral("Küsüratsız"), plan);
  m_kusuratsiz->setAccessibleName(m_kusuratsiz->text());
  pf->addRow(QStringLiteral("Vade Tarihi *"), m_vadeTarihi);
  pf->addRow(QStringLiteral("Vade Gün Sayısı *"), m_vadeGun);
  pf->addRow(QStringLiteral("Vade sayısı"), m_vadeSayisi);
  pf->addRow(QStringLiteral("Vade Miktarı"), m_vadeMiktari);
  pf->addRow(QStringLiteral("Açıklama"), m_aciklama);
  pf->addRow(m_kusuratsiz);
  auto *ph = new QHBoxLayout(plan);
  // The inputs sit in a widget of their own so that Enter navigation is installed on them alone
  // and not on the buttons or the notes list of the group.
  auto *girdiler = new QWidget(plan);
  girdiler->setLayout(pf);
  ui::installEnterNavigation(girdiler);
  // The plan's inputs with their buttons under them, the notes list beside.
  auto *sol = new QVBoxLayout;
  sol->addWidget(girdiler);
  auto *pb = new QGridLayout;
  // Makes a button without placing it, for the grid layout that needs a row and a column; dugme()
  // below builds on it for layouts that just append.
  auto yeniDugme = [this](const QString &metin, std::function<void()> yap) {
    auto *b = new QPushButton(metin, this);
    b->setAccessibleName(metin);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, std::move(yap));
    return b;
  };
  auto dugme = [&yeniDugme](const QString &metin, QLayout *l, std::function<void()> yap) {
    QPushButton *b = yeniDugme(metin, std::move(yap));
    l->addWidget(b);
    return b;
  };
  pb->addWidget(
      yeniDugme(QStringLiteral("Otomatik Tahsit Oluştur"), [this] { OtomatikTaksitOlustur(); }), 0,
      0);
  pb->addWidget(yeniDugme(QStringLiteral("Taksit Ekle"), [this] { TaksitEkle(); }), 0, 1);
  pb->addWidget(yeniDugme(QStringLiteral("Taksitleri Sil"), [this] { TaksitleriSil(); }), 1, 0);
  pb->addWidget(yeniDugme(QStringLiteral("Seçili Taksit Sil"), [this] { SeciliTaksitSil(); }), 1,
                1);
  sol->addLayout(pb);
  sol->addStretch();
  ph->addLayout(sol);

  m_liste = new ui::Grid(plan);
  m_liste->setAccessibleName(QStringLiteral("Senetler"));
  using ui::ColumnFormat;
  // The footer totals VADEMIKTARI, the figure Kaydet compares with the remainder, so a difference
  // can be seen before saving. The paid amounts are totalled beside it, and SozlesmeSil() refuses
  // when that total is above zero.
  m_liste->setColumns({
      {QStringLiteral("Vade Tarihi"),
       QStringLiteral("VADETARIHI"),
       ColumnFormat::Date,
       {.width = 118,
        .summary = ui::Summary::Count,
        .summaryCaption = QStringLiteral("Senet Sayısı: ")}},
      {QStringLiteral("Vade Miktarı"),
       QStringLiteral("VADEMIKTARI"),
       ColumnFormat::Money,
       {.width = 110, .summary = ui::Summary::Sum}},
      {QStringLiteral("Ödeme Tarihi"),
       QStringLiteral("ODEMETARIHI"),
       ColumnFormat::Date,
       {.width = 90}},
      {QStringLiteral("Ödeme Miktarı"),
       QStringLiteral("ODEMEMIKTARI"),
       ColumnFormat::Money,
       {.width = 110, .summary = ui::Summary::Sum}},
      {QStringLiteral("Ödendi"), QStringLiteral("ODEMEDURUMU"), ColumnFormat::Flag, {.width = 56}},
      {QStringLiteral("Faturalı"),
       QStringLiteral("FATURADURUM"),
       ColumnFormat::Flag,
       {.width = 56}},
      {QStringLiteral("İptal"), QStringLiteral("IPTAL"), ColumnFormat::Flag, {.width = 44}},
      {QStringLiteral("Avukatta "),
       QStringLiteral("AVUKATDURUM"),
       ColumnFormat::Flag,
       {.width = 64}},
  });
  m_liste->setFilterRowVisible(false);
  m_liste->setFooterVisible(true);
  m_liste->setDataset(m_senetler);
  m_senetMenusu = new QMenu(this);
  m_senetMenusu->addAction(QStringLiteral("Senet Düzenle"), this, [this] { SenetDuzenle(); });
  m_senetMenusu->addAction(QStringLiteral("Senet Sil"), this, [this] { SeciliTaksitSil(); });
  m_liste->view()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_liste->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
    // A scroll area view reports the position in the coordinates of its viewport, so the viewport
    // has to map it; mapping from the view would shift the menu by the height of the header.
    m_senetMenusu->popup(m_liste->view()->viewport()->mapToGlobal(p));
  });
  ph->addWidget(m_liste, 1);
  v->addWidget(plan, 1);

  auto *alt = new QHBoxLayout;
  m_sil = dugme(QStringLiteral("Sözleşme Sil"), alt, [this] { SozlesmeSil(); });
  // Without this right the button is hidden, not disabled; SozlesmeSil() itself does not ask for
  // the right again.
  m_sil->setVisible(kres::hak(QStringLiteral("SOZLESMESILEBILIR")));
  alt->addStretch();
  dugme(QStringLiteral("Kaydet"), alt, [this] { Kaydet(); });
  dugme(QStringLiteral("Kapat"), alt, [this] { reject(); });
  v->addLayout(alt);
  resize(1080, 720);
}

// Handles two things for the editors it was installed on: the focus leaving the down payment, and
// the Enter, Up and Down keys in the address and the guarantor's phone. Returning true swallows a
// key that moved the focus; the rest goes on to QDialog and the editor.
bool TfrmSozlesme::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::FocusOut && watched == m_form->editor(QStringLiteral("PESINAT")))
    PesinatTutariCikis();
  if (event->type() == QEvent::KeyPress && m_form) {
    auto *tus = static_cast<QKeyEvent *>(event);
    const int k = tus->key();
    const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
    const bool asagi = enter || k == Qt::Key_Down, yukari = k == Qt::Key_Up;
    // The keypad's Enter arrives with KeypadModifier set, so that one is masked out. With any
    // other modifier the test fails and the key keeps its usual meaning, which is how Shift+Enter
    // still breaks a line in the address.
    if ((asagi || yukari) && !(tus->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier))) {
      const auto git = [this](const char *alan) {
        // The tab reason makes a line edit select its text on arrival, just as Tab does.
        if (QWidget *e = m_form->editor(QString::fromLatin1(alan)))
          e->setFocus(Qt::TabFocusReason);
        return true;
      };
      // Enter and Down jump over the guarantor's identity number to the contract notes, and Up
      // goes back to the guarantor's name.
      if (watched == m_form->editor(QStringLiteral("BORCLUKEFILTELEFONU")))
        return git(asagi ? "ACIKLAMA" : "BORCLUKEFILADI");
      if (auto *adres = qobject_cast<QPlainTextEdit *>(watched);
          adres && adres == m_form->editor(QStringLiteral("BORCLUADRESI"))) {
        // Down and Up leave the address from its last and first line.
        QTextCursor c = adres->textCursor();
        if (enter || (asagi && !c.movePosition(QTextCursor::Down)))
          return git("BORCLUKEFILADI");
        if (yukari && !c.movePosition(QTextCursor::Up))
          return git("BORCLUTELEFONU");
      }
    }
  }
  return QDialog::eventFilter(watched, event);
}

// Returns 0 when there is no current contract row, for example when opening it failed, so callers
// get a plain number instead of reading a missing row.
qint64 TfrmSozlesme::sozlesmeId() const {
  if (!m_sozlesme || m_sozlesme->currentRow() < 0)
    return 0;
  return m_sozlesme->value(QStringLiteral("ID")).toLongLong();
}

Money TfrmSozlesme::kalan() const {
  return para(m_sozlesme->value(QStringLiteral("KALANTUTAR")));
}

// Sets remainder = total - down payment: 12,000 with 2,000 paid down leaves 10,000. A down payment
// above the total gives a negative remainder, which is not refused here; planKontrol() asks about
// it when a plan is made.
void TfrmSozlesme::kalaniHesapla() {
  const Money toplam = para(m_sozlesme->value(QStringLiteral("TOPLAMTUTAR")));
  const Money pesinat = para(m_sozlesme->value(QStringLiteral("PESINAT")));
  m_sozlesme->setValue(QStringLiteral("KALANTUTAR"), tutarDegeri(toplam - pesinat));
}

// Refuses by throwing finans::Ret, so it has to be called inside finans::komut, as its callers do,
// and before anything is posted. The missing date also names its field in the exception.
void TfrmSozlesme::tutarlariDenetle() {
  if (!m_sozlesme->value(QStringLiteral("SOZLESMETARIHI")).toDate().isValid())
    throw finans::Ret(QStringLiteral("Sözleşme Tarihini Girmediniz!"),
                      QStringLiteral("SOZLESMETARIHI"));
  if (para(m_sozlesme->value(QStringLiteral("TOPLAMTUTAR"))).isNegative() ||
      para(m_sozlesme->value(QStringLiteral("PESINAT"))).isNegative())
    throw finans::Ret(QStringLiteral("Toplam Tutar ve Peşinat Tutarı Eksi Olamaz!"));
  // An empty amount box counts as zero and passes; only a negative amount is refused.
  if (m_vadeMiktari->money().value_or(Money()).isNegative())
    throw finans::Ret(QStringLiteral("Vade Miktarı Eksi Olamaz!"));
}

// Tells whether the plan inputs suffice for the chosen kind of plan. The automatic plan needs
// date, interval and count; the single note needs date and interval, and its amount may be zero if
// the user agrees. It returns false both for missing input and for a "no" to a question, and the
// callers then throw.
bool TfrmSozlesme::planKontrol(PlanTuru tur) {
  const bool tarih = m_vadeTarihi->date().isValid();
  const bool gun = !m_vadeGun->currentText().trimmed().isEmpty();
  if (tur == PlanTuru::Otomatik &&
      (!tarih || !gun || m_vadeSayisi->currentText().trimmed().isEmpty()))
    return false;
  if (tur == PlanTuru::Tekli && (!tarih || !gun))
    return false;
  if (tur == PlanTuru::Tekli && m_vadeMiktari->money().value_or(Money()).isZero() &&
      !ui::msg::sor(
          kOnay, QStringLiteral("Sıfır Vadeye Senet Yapıyorsunuz!\rDevam Etmek İstiyor musunuz?"),
          ui::msg::Icon::Warning, this))
    return false;
  // Covers a negative remainder as well as zero, so this question comes up when the down payment
  // is as large as the total or larger.
  if (kalan().cents() <= 0 &&
      !ui::msg::sor(kOnay,
                    QStringLiteral("Kalan Sözleşme Tutarı Sıfır !\rDevam Etmek İstiyor musunuz?"),
                    ui::msg::Icon::Warning, this))
    return false;
  // A down payment needs its payment type, because pesinatiKaydet() hands that type on to the cash
  // row. Blanks alone count as missing.
  if (para(m_sozlesme->value(QStringLiteral("PESINAT"))).cents() > 0 &&
      m_sozlesme->value(QStringLiteral("PESINATODEMESEKLI")).toString().trimmed().isEmpty())
    return false;
  return true;
}

// Posts the contract row if it has unposted changes. Callers do this before they add notes or lock
// the contract, so that a new contract is in the database by the time the notes refer to it and
// the lock looks for it. It stays uncommitted until Kaydet.
void TfrmSozlesme::sozlesmeyiYaz() {
  if (m_sozlesme->isModified())
    m_sozlesme->post();
}

// Appends and posts one note. The columns not set here, such as the contract, the student and the
// branch, come from the onNewRow handler of m_senetler.
void TfrmSozlesme::senetEkle(const QDate &vade, Money tutar, const QString &aciklama) {
  m_senetler->append();
  m_senetler->setValue(QStringLiteral("VADETARIHI"), vade);
  m_senetler->setValue(QStringLiteral("VADEMIKTARI"), tutarDegeri(tutar));
  m_senetler->setValue(QStringLiteral("ACIKLAMA"), aciklama);
  m_senetler->post();
}

// Replaces the notes by a generated series for the whole remainder. Input is parsed and the plan
// calculated before the contract or any new note is posted, so an error in the count, the interval
// or the plan adds no notes.
void TfrmSozlesme::OtomatikTaksitOlustur() {
  finans::komut(this, [this] {
    if (m_senetler->rowCount() > 0) {
      if (!ui::msg::sor(kOnay, QStringLiteral("Mevcut Senetler Silinecek Onaylıyor musunuz?"),
                        ui::msg::Icon::Warning, this))
        return;
      TaksitleriSil();
    }
    tutarlariDenetle();
    if (!planKontrol(PlanTuru::Otomatik))
      throw finans::Ret(finans::eksikBilgiMesaji());
    // An unreadable count and a count of zero are told apart, each with its own message: the first
    // has no value at all, the second is a valid number that would give no notes.
    const auto adet = finans::vadeSayisiCoz(m_vadeSayisi->currentText());
    if (!adet)
      throw finans::Ret(finans::vadeSayisiHatasiMesaji());
    if (*adet == 0)
      throw finans::Ret(finans::eksikBilgiMesaji());
    const auto vade = finans::vadeCoz(m_vadeGun->currentText());
    if (!vade)
      throw finans::Ret(finans::vadeHatasiMesaji());
    // Adds up the notes still in the list, since the deletion above keeps those that cannot go.
    // With a remainder of 10,000, notes worth 10,500 stop the plan here.
    const Money s = finans::toplam(*m_senetler, QStringLiteral("VADEMIKTARI"));
    if (kalan() < s)
      throw finans::Ret(QStringLiteral("Senet Toplamı Sözleşme Toplamından Büyük Olamaz!"));
    const QDate d0 = m_vadeTarihi->date();
    const finans::Plan plan =
        finans::otomatikPlan({kalan(), *adet, d0, *vade, m_kusuratsiz->isChecked()});
    if (!plan.gecerli())
      throw finans::Ret(plan.hata);
    sozlesmeyiYaz();
    // The description is built once from the first due date, so the notes of one plan share the
    // same text whatever their own dates.
    const QString aciklama = finans::senetAciklamasi(m_aciklama->text(), d0);
    for (const finans::Taksit &t : plan.taksitler)
      senetEkle(t.vadeTarihi, t.tutar, aciklama);
    // Reads the notes again so that they appear in the query's order by due date and ID, not in
    // the order they were added.
    m_senetler->refresh();
  });
}

// Adds a single note with the amount and date typed in the plan area. The sum is tested before the
// plan questions are asked, so nobody has to answer them for an amount that will not fit.
void TfrmSozlesme::TaksitEkle() {
  finans::komut(this, [this] {
    tutarlariDenetle();
    const Money miktar = m_vadeMiktari->money().value_or(Money());
    const Money s = finans::toplam(*m_senetler, QStringLiteral("VADEMIKTARI"));
    // The new note may fill the remainder exactly but not exceed it: with 10,000 remaining and
    // 9,000 in notes, 1,000 is accepted and 1,500 is refused.
    if (miktar + s > kalan())
      throw finans::Ret(QStringLiteral("Senet Toplamı Sözleşme Toplamından Büyük Olamaz!"));
    if (!planKontrol(PlanTuru::Tekli))
      throw finans::Ret(QStringLiteral("Senet Bilgilerini Eksik Girdiniz!"));
    sozlesmeyiYaz();
    const QDate d0 = m_vadeTarihi->date();
    senetEkle(d0, miktar, finans::senetAciklamasi(m_aciklama->text(), d0));
    // refresh() reorders the list by due date, so the new note is remembered by its ID and
    // selected again, not by its row number.
    const qint64 yeni = m_senetler->currentId();
    m_senetler->refresh();
    m_senetler->locateId(yeni);
  });
}

// Deletes the current note and returns true only if it was removed; TaksitleriSil() depends on
// that result to move through the list. The deletion stays pending in m_tr.
bool TfrmSozlesme::senetSil() {
  if (m_senetler->currentRow() < 0)
    return false;
  // The note is locked and read again: a collection booked on it meanwhile
  // by another computer keeps it.
  std::optional<finans::SenetDurumu> senet;
  finans::kilitle(finans::kayitSilinemediMesaji(),
                  [&] { senet = finans::senediKilitle(m_tr, m_senetler->currentId()); });
  // Either amount is enough to keep the note: the one loaded in the list or the one just read
  // under the lock. A note loaded with 0 that has since collected 500 is therefore kept.
  if (para(m_senetler->value(QStringLiteral("ODEMEMIKTARI"))).cents() > 0 ||
      (senet && senet->odenen.cents() > 0)) {
    ui::msg::goster(
        kOnay, QStringLiteral("Ödenmiş Senet Silinemez!\rÖncelikle Kasa Kaydını Silmelisiniz!"),
        ui::msg::Icon::Warning, this);
    return false;
  }
  m_senetler->remove();
  return true;
}

void TfrmSozlesme::SeciliTaksitSil() {
  finans::komut(this, [this] {
    if (m_senetler->currentRow() < 0)
      return;
    // The dataset's current row can be one the list does not show; the user could not see what
    // would be deleted, so it is refused with a message.
    if (!m_liste->isCurrentRowListed()) {
      ui::msg::uyari(finans::gizliSatirMesaji(), this);
      return;
    }
    if (!ui::msg::onay(QStringLiteral("Seçili Senedi Silmek İstiyor musunuz?"), this))
      return;
    senetSil();
  });
}

// Deletes the notes after one confirmation. A single committed note that is both marked paid and
// has an amount collected stops the whole operation before any note is touched;
// OtomatikTaksitOlustur() also uses this to clear the old plan.
void TfrmSozlesme::TaksitleriSil() {
  finans::komut(this, [this] {
    if (!ui::msg::onay(QStringLiteral("Senetleri Silmek İstiyor musunuz?"), this))
      return;
    // Paid notes are looked up in what is committed, outside this screen's
    // pending work.
    fb::Transaction kontrol(m_tr.connection());
    // coalesce() makes a missing paid amount count as zero, so a note that is marked paid but has
    // no amount does not block the deletion.
    const int odenmis =
        fb::Query::scalar(kontrol,
                          QStringLiteral("select count(*) from SENETLER where SOZLESMENO = :id"
                                         " and ODEMEDURUMU = 1 and coalesce(ODEMEMIKTARI, 0) > 0"),
                          {{QStringLiteral("id"), sozlesmeId()}})
            .toInt();
    kontrol.commit();
    if (odenmis > 0) {
      ui::msg::goster(QStringLiteral("Bilgi"),
                      QStringLiteral("Bazı Senetler Ödenmiş!\rÖncelikle Senetleri Kasadan "
                                     "Silmelisiniz."),
                      ui::msg::Icon::Warning, this);
      return;
    }
    // A note that cannot go (collected but not marked paid) is kept and the
    // walk goes on with the next one.
    int satir = 0;
    // Removing a row moves the next one into its place, so the index advances only past a note
    // that was kept. With three notes of which the second must stay, index 0 is removed, the
    // second is then kept at 0, and the third is removed at 1.
    while (satir < m_senetler->rowCount()) {
      m_senetler->setCurrentRow(satir);
      if (!senetSil())
        ++satir;
    }
  });
}

void TfrmSozlesme::SenetDuzenle() {
  // Only the row the list shows selected, never one its filter row hides.
  if (!m_liste->isCurrentRowListed())
    return;
  // The dialog works on this screen's datasets and transaction: it posts the note without
  // committing and rewrites the contract's amounts. With 2,000 paid down and two notes of 5,000,
  // lowering one to 4,000 makes the total 11,000 and the remainder 9,000.
  TfrmSenetDuzenle d(*m_senetler, *m_sozlesme, TfrmSenetDuzenle::Kaynak::Sozlesme, m_tr, this);
  finans::calistir(d);
}

// Runs each time the focus leaves the down payment. If the parameters hold no cash income kind for
// down payments yet, it opens the dialog to choose one; pesinatiKaydet() reads the same parameter
// when it books the payment.
void TfrmSozlesme::PesinatTutariCikis() {
  ui::guard(this, [this] {
    fb::Transaction t(m_tr.connection());
    const QVariant islem = fb::Query::scalar(
        t, QStringLiteral("select first 1 PESINSATIS_KASAGELIRID from PARAMETRELER order by ID"));
    // The read has a transaction of its own that ends before the dialog opens, so it is not held
    // while the user is choosing.
    t.commit();
    if (!islem.isNull())
      return;
    TfrmKasaIslemTuruSec d(m_tr.connection(), this);
    finans::calistir(d);
  });
}

// Takes the down payment back after a confirmation: the cash row is deleted and the contract's
// amount and payment type are cleared. The deletion is only pending in m_tr, so leaving the screen
// without "Kaydet" keeps the payment.
void TfrmSozlesme::PesinatIptal() {
  finans::komut(this, [this] {
    if (!ui::msg::sor(QStringLiteral("Uyarı"),
                      QStringLiteral("Peşinat Ödemesini Silmek İstiyor musunuz?"),
                      ui::msg::Icon::Warning, this))
      return;
    // The contract is held until this screen ends, so that nobody else
    // changes its amounts meanwhile.
    if (m_sozlesme->state() != fb::AbstractDataset::State::Insert)
      finans::kilitle(finans::kayitSilinemediMesaji(), [this] {
        if (!finans::sozlesmeyiKilitle(m_tr, sozlesmeId(), false))
          throw finans::Ret(finans::kayitSilinemediMesaji());
      });
    // The kind is part of the condition because KASA refers to contracts and to notes through the
    // same id column; by id alone a note's collection with the same number would be deleted too.
    fb::Query::execute(m_tr,
                       QStringLiteral("delete from KASA where REFERANSID = :id"
                                      " and REFERANSTURU = :tur"),
                       {{QStringLiteral("id"), sozlesmeId()},
                        {QStringLiteral("tur"), finans::sozlesmePesinati()}});
    m_sozlesme->setValue(QStringLiteral("PESINATODEMESEKLI"), QVariant());
    m_sozlesme->setValue(QStringLiteral("PESINAT"), tutarDegeri(Money()));
    // The remainder grows by the cancelled amount: 12,000 with 2,000 down had 10,000 left and now
    // has 12,000. The notes have to be raised to that sum, or the total lowered, before Kaydet
    // accepts the contract.
    kalaniHesapla();
  });
}

void TfrmSozlesme::pesinatiKaydet() {
  // In the screen's transaction, with the shared cash book's new-row stamps:
  // the down payment is committed together with the contract or not at all.
  // Written afresh on every "Kaydet", so a save that failed after booking it
  // books it once.
  const QVariantMap id{{QStringLiteral("id"), sozlesmeId()},
                       {QStringLiteral("tur"), finans::sozlesmePesinati()}};
  fb::Query::execute(m_tr,
                     QStringLiteral("delete from KASA where REFERANSID = :id"
                                    " and REFERANSTURU = :tur"),
                     id);
  const Money pesinat = para(m_sozlesme->value(QStringLiteral("PESINAT")));
  // Without a down payment the deletion above is all there is to do, and no cash row of zero is
  // written.
  if (pesinat.cents() <= 0)
    return;
  fb::Dataset kasa(m_tr);
  // This dataset is opened only to append to; the condition keeps the existing cash book from
  // being loaded.
  kasa.setSelectSql(QStringLiteral("select * from KASA where ID = -1"));
  kasa.setGeneratorName(QStringLiteral("GEN_KASA_ID"));
  kasa.onNewRow = [](fb::AbstractDataset &d) {
    const kres::Session &s = kres::session();
    tblKasaNewRecord(d, s.userName, s.branch, s.term);
  };
  kasa.open();
  // May be null when no income kind was ever chosen; it is passed on as it is.
  const QVariant islem = fb::Query::scalar(
      m_tr, QStringLiteral("select first 1 PESINSATIS_KASAGELIRID from PARAMETRELER order by ID"));
  finans::pesinatYaz(kasa,
                     {sozlesmeId(), m_sozlesme->value(QStringLiteral("SOZLESMETARIHI")).toDate(),
                      m_ogrenci.value(QStringLiteral("ID")).toLongLong(),
                      finans::adSoyad(m_ogrenci.value(QStringLiteral("ADI")),
                                      m_ogrenci.value(QStringLiteral("SOYADI"))),
                      pesinat, m_sozlesme->value(QStringLiteral("PESINATODEMESEKLI")).toString(),
                      islem, QDate::currentDate()});
}

// Saves the contract and returns true only when the commit went through. The order matters: the
// amounts are checked, the row is posted, the contract is locked, and only then are the sums
// compared, so that what was compared is what gets committed.
bool TfrmSozlesme::Kaydet() {
  if (!ui::checkDates(this))
    return false;
  return finans::komut(this, [this] {
    tutarlariDenetle();
    sozlesmeyiYaz();
    // The contract is held and its notes summed as stored: a note changed
    // meanwhile on another computer counts, and none can change until the
    // commit.
    finans::kilitle(finans::kayitDegistirilemediMesaji(), [this] {
      if (!finans::sozlesmeyiKilitle(m_tr, sozlesmeId(), false))
        throw finans::Ret(finans::kayitDegistirilemediMesaji());
    });
    // The remainder must equal the notes both as listed here and as stored. With 12,000 total and
    // 2,000 down, five notes of 2,000 pass; if another computer has raised one to 2,500, the
    // stored sum is 10,500 and the save is refused although the list still shows 10,000.
    if (kalan() != finans::toplam(*m_senetler, QStringLiteral("VADEMIKTARI")) ||
        kalan() != finans::senetToplami(m_tr, sozlesmeId()))
      throw finans::Ret(QStringLiteral("Sözleşme Toplamı ile Senet Toplamı Eşit Değil!"));
    // The contract, its notes and its down payment in one commit: a failure
    // on the way leaves none of them stored.
    if (m_mod == Mod::Yeni)
      pesinatiKaydet();
    // accept() follows the commit, so the caller sees an accepted dialog only for a contract that
    // is stored.
    m_tr.commitRetaining();
    accept();
  });
}

// Deletes the contract with its notes and down payment. Collections are tested twice: first in the
// loaded list, which spares the user a pointless question, and after the confirmation in the
// locked rows, which is the test that counts.
void TfrmSozlesme::SozlesmeSil() {
  finans::komut(this, [this] {
    const auto odemeVar = [this] {
      return finans::toplam(*m_senetler, QStringLiteral("ODEMEMIKTARI")).cents() > 0;
    };
    const QString odemeMesaji =
        QStringLiteral("Sözleşmenin Ödemesi Bulunmakta!\rÖncelikle Kasadan Ödemeyi Silmelisiniz!");
    if (odemeVar()) {
      ui::msg::goster(kOnay, odemeMesaji, ui::msg::Icon::Warning, this);
      return;
    }
    if (!ui::msg::onay(QStringLiteral("Sözleşmeyi Silmek İstiyor musunuz?"), this))
      return;
    // An unsaved contract may already have notes posted by the plan buttons; the rollback drops
    // them together with the row.
    if (m_sozlesme->state() == fb::AbstractDataset::State::Insert) {
      // Never stored: nothing to delete beyond this screen's pending work.
      m_sozlesme->cancel();
      m_tr.rollback();
      reject();
      return;
    }
    const QVariantMap id{{QStringLiteral("id"), sozlesmeId()}};
    // The contract and its notes are locked and read again: a collection
    // booked meanwhile by someone else stops the deletion, and none can be
    // booked until it is committed. A contract deleted elsewhere is gone.
    std::optional<Money> odenen;
    finans::kilitle(finans::kayitSilinemediMesaji(),
                    [&] { odenen = finans::sozlesmeyiKilitle(m_tr, sozlesmeId()); });
    // No value means that the contract was not found, while a value of zero means it is there with
    // nothing collected. Only the second goes on to the deletion.
    if (!odenen)
      throw finans::Ret(finans::kayitSilinemediMesaji());
    if (odenen->cents() > 0) {
      ui::msg::goster(kOnay, odemeMesaji, ui::msg::Icon::Warning, this);
      return;
    }
    // The down payment does not count as a collection that blocks the deletion; its cash row is
    // removed here with the contract. The notes follow and the contract goes last, so no row is
    // left referring to it.
    QVariantMap pes = id;
    pes.insert(QStringLiteral("tur"), finans::sozlesmePesinati());
    fb::Query::execute(m_tr,
                       QStringLiteral("delete from KASA where REFERANSID = :id"
                                      " and REFERANSTURU = :tur"),
                       pes);
    // The contract's notes (none of them collected) go with it.
    fb::Query::execute(m_tr, QStringLiteral("delete from SENETLER where SOZLESMENO = :id"), id);
    // Edits not yet posted are dropped, since their row is about to be deleted. The id was taken
    // into the map beforehand and does not depend on the row any more.
    if (m_sozlesme->isModified())
      m_sozlesme->cancel();
    // Exactly one contract row must go. Any other count throws before the commit, so the deletions
    // of the cash row and the notes are not made permanent either.
    if (finans::degisenSatirlar(m_tr, QStringLiteral("delete from SOZLESME where ID = :id"), id) !=
        1)
      throw finans::Ret(finans::kayitSilinemediMesaji());
    m_tr.commitRetaining();
    accept();
  });
}

// Fills the debtor's name, phone and address from the father's, the mother's or the student's own
// details. The student's come from the map given to the constructor, the parents' from their
// tables.
void TfrmSozlesme::OtomatikGetir(BorcluKaynagi kaynak) {
  ui::guard(this, [&] {
    QVariant ad, tel, adres;
    if (kaynak == BorcluKaynagi::Ogrenci) {
      ad = finans::adSoyad(m_ogrenci.value(QStringLiteral("ADI")),
                           m_ogrenci.value(QStringLiteral("SOYADI")));
      tel = m_ogrenci.value(QStringLiteral("OGRENCIEVTEL"));
      adres = m_ogrenci.value(QStringLiteral("OGRENCIADRES"));
    } else {
      const QString tablo = kaynak == BorcluKaynagi::Baba ? QStringLiteral("BABABILGISI")
                                                          : QStringLiteral("ANNEBILGISI");
      // A table name cannot be a bound parameter, so it is put into the text; it is one of the two
      // constants above. Of several records for the student, the one with the highest ID is taken.
      fb::Query q(m_tr, QStringLiteral("select first 1 ADISOYADI, EVTELEFONU, EVADRESI from %1"
                                       " where OGRENCIID = :o order by ID desc")
                            .arg(tablo));
      q.bind(QStringLiteral("o"), m_ogrenci.value(QStringLiteral("ID")));
      q.exec();
      if (q.next()) {
        ad = q.value(0);
        tel = q.value(1);
        adres = q.value(2);
      }
      q.close();
    }
    // The three fields are overwritten in each case. If the parent has no record, the values are
    // still empty and whatever was typed before is cleared.
    m_sozlesme->setValue(QStringLiteral("BORCLUADISOYADI"), ad);
    m_sozlesme->setValue(QStringLiteral("BORCLUTELEFONU"), tel);
    m_sozlesme->setValue(QStringLiteral("BORCLUADRESI"), adres);
  });
}
