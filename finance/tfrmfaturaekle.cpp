/*
 * Edits one invoice: a header row in m_fatura, its lines in m_detay and the totals kept in the
 * header, all on the transaction m_tr. Each line change runs through satirIslemi, which posts the
 * header, sets a savepoint, locks the header, writes the line and recalculates the totals, so a
 * failed step leaves lines and totals matching. Kaydet commits what has been posted and keeps the
 * transaction going. The reports read the same datasets and transaction, so they show the invoice
 * as it stands in the dialog, saved or not.
 */
#include "finance/tfrmfaturaekle.h"

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "data/fb/query.h"
#include "data/helpers.h"
#include "data/kdv.h"
#include "finance/finansortak.h"
#include "finance/raporortak.h"
#include "finance/tahsilat.h"
#include "reporting/engine/report.h"
#include "ui/enternavigation.h"
#include "ui/fieldform.h"
#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/msg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using finans::para;

namespace {

const QString kSablon = QStringLiteral("fatura.fr3");
const QString kOgrenciGeliri = QStringLiteral("Öğrenci Geliri");
const QString kAdet = QStringLiteral("Adet");

// Hands the amount over as Money itself and not as a double, so no binary fraction enters on the
// way to the dataset.
QVariant paraDegeri(Money m) {
  return QVariant::fromValue(m);
}

// Null and empty text both become null, so a blank field is stored as NULL and not as an empty
// string.
QVariant bosIseNull(const QVariant &v) {
  return v.toString().isEmpty() ? QVariant() : v;
}

} // namespace

// One line as it is written: the typed values and the note or contract it
// invoices.
struct TfrmFaturaEkle::Satir {
  QString metin;
  QString birim;
  kdv::Deger deger;
  // These two links stay null for a line typed freely; satirEkle writes them as they are.
  QVariant senetId;
  QVariant sozPesinatId;
};

TfrmFaturaEkle::TfrmFaturaEkle(fb::Connection &db, const Acilis &acilis, QWidget *parent)
    : QDialog(parent), m_db(db), m_tr(db), m_senetId(acilis.senetId),
      m_sozPesinatId(acilis.sozPesinatId) {
  setWindowTitle(QStringLiteral("Fatura"));
  setAccessibleName(windowTitle());

  // Header and lines share m_tr, so a line can be written against a header that is posted but not
  // yet committed, and both become permanent together.
  m_fatura = new fb::Dataset(m_tr, this);
  m_fatura->setSelectSql(QStringLiteral("select * from FATURA where ID = :id"));
  m_fatura->setGeneratorName(QStringLiteral("GEN_FATURA_ID"));
  m_detay = new fb::Dataset(m_tr, this);
  m_detay->setSelectSql(
      QStringLiteral("select * from FATURADETAY where FATURAID = :id order by ID"));
  m_detay->setGeneratorName(QStringLiteral("GEN_FATURADETAY_ID"));

  auto *v = new QVBoxLayout(this);
  auto *bant = new QLabel(QStringLiteral("  Fatura keserken kullanacağınız KDV türünü(Dahil/Hariç) "
                                         "SABİTLER-KURUM TANIMLARI menüsünden seçebilirsiniz. "),
                          this);
  bant->setStyleSheet(QStringLiteral("background:#fff4c2; color:#5a4500; padding:4px;"));
  bant->setWordWrap(true);
  v->addWidget(bant);

  using ui::FieldKind;
  m_form = new ui::FieldForm(this);
  m_form->setColumns(2);
  m_form->setFields({
      {QStringLiteral("Ünvanı :"),
       QStringLiteral("FATURAUNVANI"),
       FieldKind::Text,
       {.maxLength = 150}},
      {QStringLiteral("Fatura Tarihi"), QStringLiteral("FTARIHI"), FieldKind::Date},
      {QStringLiteral("Adresi :"),
       QStringLiteral("FATURAADRESI"),
       FieldKind::Text,
       {.maxLength = 250}},
      {QStringLiteral("Fatura No"), QStringLiteral("FATURANO"), FieldKind::Text, {.maxLength = 30}},
      {QStringLiteral("Vergi Daire/No :"),
       QStringLiteral("VERGIDAIRESI"),
       FieldKind::Text,
       {.maxLength = 100}},
      {QStringLiteral("Vergi No"), QStringLiteral("VERGINO"), FieldKind::Text, {.maxLength = 30}},
  });
  auto *ogrenciSec = new QPushButton(QStringLiteral("---"), this);
  ogrenciSec->setAccessibleName(QStringLiteral("Öğrenci Seç"));
  ogrenciSec->setObjectName(QStringLiteral("---"));
  ogrenciSec->setAutoDefault(false);
  ogrenciSec->setFixedWidth(36);
  connect(ogrenciSec, &QPushButton::clicked, this, [this] { OgrenciSec(); });
  m_kdvDurumu = new QLabel(this);
  m_kdvDurumu->setAccessibleName(QStringLiteral("KDV Durumu"));
  m_kdvDurumu->setStyleSheet(QStringLiteral("font-weight:bold;"));
  auto *kdvSatiri = new QHBoxLayout;
  kdvSatiri->addWidget(new QLabel(QStringLiteral("KDV Durumu"), this));
  kdvSatiri->addWidget(m_kdvDurumu);
  kdvSatiri->addSpacing(24);
  kdvSatiri->addWidget(ogrenciSec);
  kdvSatiri->addWidget(new QLabel(QStringLiteral("Öğrenci Seç"), this));
  kdvSatiri->addStretch();
  v->addWidget(m_form);
  v->addLayout(kdvSatiri);

  // The line-entry panel.
  m_satirPaneli = new QWidget(this);
  auto *sp = new QGridLayout(m_satirPaneli);
  sp->setContentsMargins(0, 4, 0, 4);
  auto girdi = [this](const QString &ad, const QString &deger, int genislik) {
    auto *e = new QLineEdit(deger, m_satirPaneli);
    e->setAccessibleName(ad);
    if (genislik)
      e->setFixedWidth(genislik);
    return e;
  };
  m_aciklama = new QComboBox(m_satirPaneli);
  m_aciklama->setEditable(true);
  // Keeps Enter in the editable box from adding the typed text to the list of stock names.
  m_aciklama->setInsertPolicy(QComboBox::NoInsert);
  m_aciklama->setAccessibleName(QStringLiteral("Açıklama"));
  m_aciklama->lineEdit()->setMaxLength(150);
  m_aciklama->setMinimumWidth(300);
  m_miktar = girdi(QStringLiteral("Miktarı"), QStringLiteral("1"), 80);
  m_birim = girdi(QStringLiteral("Birim"), kAdet, 80);
  m_birim->setMaxLength(20);
  m_fiyat = girdi(QStringLiteral("Fiyatı"), QString(), 120);
  m_oran = girdi(QStringLiteral("Kdv Oranı"), QStringLiteral("0"), 70);
  m_indirim = girdi(QStringLiteral("İndirim Tutarı"), QStringLiteral("0"), 110);
  const QList<std::pair<QString, QWidget *>> girdiler{
      {QStringLiteral("Açıklama"), m_aciklama}, {QStringLiteral("Miktarı"), m_miktar},
      {QStringLiteral("Birim"), m_birim},       {QStringLiteral("Fiyatı"), m_fiyat},
      {QStringLiteral("Kdv Oranı"), m_oran},    {QStringLiteral("İndirim Tutarı"), m_indirim}};
  // Captions go in row 0 and editors in row 1; the six pairs fill columns 0 to 5, which puts the
  // "Ekle" button in column 6.
  for (int i = 0; i < girdiler.size(); ++i) {
    sp->addWidget(new QLabel(girdiler.at(i).first, m_satirPaneli), 0, i);
    sp->addWidget(girdiler.at(i).second, 1, i);
  }
  auto dugme = [this](QWidget *ebeveyn, const QString &metin, std::function<void()> yap) {
    auto *b = new QPushButton(metin, ebeveyn);
    b->setAccessibleName(metin);
    // The caption doubles as the object name, which is what buton() searches for. A second button
    // with the same caption therefore needs another name.
    b->setObjectName(metin);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, std::move(yap));
    return b;
  };
  sp->addWidget(dugme(m_satirPaneli, QStringLiteral("Ekle"), [this] { Ekle(); }), 1,
                int(girdiler.size()));
  sp->setColumnStretch(0, 1);
  v->addWidget(m_satirPaneli);

  // The price panel of "Miktar Değiştir", hidden until asked for.
  m_fiyatPaneli = new QWidget(this);
  auto *fp = new QHBoxLayout(m_fiyatPaneli);
  fp->setContentsMargins(0, 0, 0, 0);
  fp->addWidget(new QLabel(QStringLiteral("Yeni Fiyat"), m_fiyatPaneli));
  m_yeniFiyat = new QLineEdit(m_fiyatPaneli);
  m_yeniFiyat->setAccessibleName(QStringLiteral("Yeni Fiyat"));
  m_yeniFiyat->setFixedWidth(120);
  fp->addWidget(m_yeniFiyat);
  fp->addWidget(dugme(m_fiyatPaneli, QStringLiteral("Uygula"), [this] { Uygula(); }));
  auto *fiyatKapat =
      dugme(m_fiyatPaneli, QStringLiteral("Kapat"), [this] { m_fiyatPaneli->hide(); });
  // Renamed because the dialog's own closing button is also called "Kapat", and buton() has to
  // find that one.
  fiyatKapat->setObjectName(QStringLiteral("FiyatPaneliKapat"));
  fp->addWidget(fiyatKapat);
  fp->addStretch();
  m_fiyatPaneli->hide();
  v->addWidget(m_fiyatPaneli);

  using ui::ColumnFormat;
  m_satirlar = new ui::Grid(this);
  m_satirlar->setAccessibleName(QStringLiteral("Fatura Satırları"));
  // The quantity is read as a double and shown through kdv's own conversion, the same one Uygula
  // uses to refill the entry box, so both show the same text.
  m_satirlar->setColumns({
      {QStringLiteral("Stok Adı"),
       QStringLiteral("STOKADI"),
       ColumnFormat::Text,
       {.width = 260, .summary = ui::Summary::Count}},
      {QStringLiteral("Miktar"),
       QStringLiteral("MIKTAR"),
       ColumnFormat::Custom,
       {.display = [](const QVariant &d,
                      int) { return kdv::miktarMetni(kdv::miktarFromDouble(d.toDouble())); }}},
      {QStringLiteral("Birim"), QStringLiteral("BIRIMI")},
      {QStringLiteral("Fiyat"), QStringLiteral("FIYATI"), ColumnFormat::Money},
      {QStringLiteral("Tutar"), QStringLiteral("KDVSIZTUTAR"), ColumnFormat::Money},
      {QStringLiteral("Kdv Oranı"), QStringLiteral("KDVORANI"), ColumnFormat::Number},
      {QStringLiteral("İndirim"), QStringLiteral("ISKONTOTUTAR1"), ColumnFormat::Money},
      {QStringLiteral("Satır Toplamı"),
       QStringLiteral("KDVLITOPLAM"),
       ColumnFormat::Money,
       {.summary = ui::Summary::Sum}},
  });
  m_satirlar->setReadOnly(true);
  m_satirlar->setFilterRowVisible(false);
  m_satirlar->setFooterVisible(true);
  m_satirlar->setDataset(m_detay);
  auto *menu = new QMenu(this);
  QAction *sil = menu->addAction(QStringLiteral("Satır Sil"));
  sil->setObjectName(sil->text());
  connect(sil, &QAction::triggered, this, [this] { SatirSil(); });
  QAction *degistir = menu->addAction(QStringLiteral("Miktar Değiştir"));
  degistir->setObjectName(degistir->text());
  connect(degistir, &QAction::triggered, this, [this] { MiktarDegistir(); });
  QTableView *view = m_satirlar->view();
  // Handlers already connected to this signal are dropped, so that a right click opens just the
  // menu built here. The position arrives in viewport coordinates and is mapped from there.
  view->disconnect(SIGNAL(customContextMenuRequested(QPoint)));
  view->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(view, &QWidget::customContextMenuRequested, this,
          [menu, view](const QPoint &p) { menu->popup(view->viewport()->mapToGlobal(p)); });
  v->addWidget(m_satirlar, 1);

  // The invoice note and the totals.
  auto *alt = new QHBoxLayout;
  m_notForm = new ui::FieldForm(this);
  m_notForm->setFields({{QStringLiteral("Açıklama"),
                         QStringLiteral("ACIKLAMA"),
                         FieldKind::Memo,
                         {.maxLength = 250}}});
  m_notForm->setMaximumHeight(110);
  alt->addWidget(m_notForm, 1);
  auto *toplamlar = new QGridLayout;
  int satir = 0;
  // Each caption is paired with the address of a label member, so the label made in the loop is
  // stored where toplamlariGoster later finds it.
  for (auto [etiket, hedef] :
       {std::pair{"ALT TOPLAM :", &m_altToplam}, std::pair{"K.D.V. :", &m_kdvToplam},
        std::pair{"GENEL TOPLAM :", &m_genelToplam}}) {
    const QString metin = QString::fromUtf8(etiket);
    auto *l = new QLabel(metin, this);
    l->setStyleSheet(QStringLiteral("font-weight:bold;"));
    *hedef = new QLabel(this);
    (*hedef)->setAccessibleName(metin);
    (*hedef)->setMinimumWidth(150);
    (*hedef)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    (*hedef)->setFrameShape(QFrame::StyledPanel);
    toplamlar->addWidget(l, satir, 0);
    toplamlar->addWidget(*hedef, satir, 1);
    ++satir;
  }
  alt->addLayout(toplamlar);
  v->addLayout(alt);

  auto *dugmeler = new QHBoxLayout;
  dugmeler->addWidget(dugme(this, QStringLiteral("Fatura Yazdır"), [this] { FaturaYazdir(); }));
  dugmeler->addWidget(dugme(this, QStringLiteral("Fatura Tasarla"), [this] { FaturaTasarla(); }));
  dugmeler->addStretch();
  dugmeler->addWidget(dugme(this, QStringLiteral("Kaydet"), [this] { Kaydet(); }));
  dugmeler->addWidget(dugme(this, QStringLiteral("Kapat"), [this] { reject(); }));
  v->addLayout(dugmeler);

  ui::guard(this, [&] {
    // Has to come first: a new header takes its KDVDURUMU from m_kurumKdvTipi, and the automatic
    // line further down takes its rate from m_varsayilanOran.
    kurumOku();
    // The line texts offered: every stock item's name.
    fb::Query q(m_tr, QStringLiteral("select distinct STOKADI from STOKLAR"
                                     " where STOKADI is not null order by STOKADI"));
    q.exec();
    QStringList adlar;
    while (q.next())
      adlar << q.value(0).toString();
    q.close();
    m_aciklama->addItems(adlar);
    // Filling an empty combo box selects its first item; this clears the choice, so no stock name
    // stands there unasked.
    m_aciklama->setCurrentIndex(-1);
    m_aciklama->setEditText(QString());

    m_fatura->setParam(QStringLiteral("id"), acilis.faturaId);
    m_fatura->open();
    // Only a new invoice takes over the branch's current setting. A stored one keeps its own
    // KDVDURUMU, so changing the setting later does not alter how its lines are calculated.
    if (acilis.faturaId == 0) {
      m_fatura->append();
      m_fatura->setValue(QStringLiteral("FTARIHI"), QDate::currentDate());
      m_fatura->setValue(QStringLiteral("KDVDURUMU"), m_kurumKdvTipi);
      // Invoices belong to the branch that issues them.
      m_fatura->setValue(QStringLiteral("SUBENO"), kres::session().branch);
      // With a student given, the header is filled and posted at once. Without one it stays
      // pending until basligiYaz runs for the first line, for a student choice, for printing or
      // for saving.
      if (acilis.ogrenciId) {
        ogrenciyeYaz(acilis.ogrenciId);
        basligiYaz();
      }
    }
    // Opened after the header, because the lines are selected by the header's ID, which for a new
    // invoice exists only once its row has been appended.
    m_detay->setParam(QStringLiteral("id"), faturaId());
    m_detay->open();
  });
  m_form->setDataset(m_fatura);
  m_notForm->setDataset(m_fatura);
  m_kdvDurumu->setText(kdv::kdvDahil(m_fatura->value(QStringLiteral("KDVDURUMU")).toInt())
                           ? QStringLiteral("Dahil")
                           : QStringLiteral("Hariç"));
  toplamlariGoster();

  // Opened with a price above zero, the dialog writes the line by itself: quantity one, the
  // default rate, and the link to the note or down payment when there is one.
  if (acilis.fiyat && acilis.fiyat->cents() > 0) {
    Satir s;
    s.metin = kOgrenciGeliri;
    s.birim = kAdet;
    s.deger.miktar = kdv::birMiktar;
    s.deger.fiyat = *acilis.fiyat;
    s.deger.oran = m_varsayilanOran;
    if (m_senetId)
      s.senetId = m_senetId;
    if (m_sozPesinatId)
      s.sozPesinatId = m_sozPesinatId;
    finans::komut(this, [&] {
      satirIslemi([&] { satirEkle(s); });
      // Stands after the write inside the same step: if writing the line throws, this is skipped
      // and the entry panel remains for typing the line by hand.
      m_satirPaneli->hide();
    });
  } else if (acilis.fiyat) {
    // Nothing to invoice at that price: the line is left to the user.
    m_aciklama->setEditText(kOgrenciGeliri);
  }
  resize(1000, 660);
  ui::installEnterNavigation(this);
}

TfrmFaturaEkle::~TfrmFaturaEkle() {
  // The forms and the grid go before the datasets they show, and the datasets before m_tr, which
  // as a member is destroyed ahead of the children Qt would clean up.
  delete m_form;
  delete m_notForm;
  delete m_satirlar;
  delete m_fatura;
  delete m_detay;
}

QPushButton *TfrmFaturaEkle::buton(const QString &metin) const {
  return findChild<QPushButton *>(metin);
}

// 0 means that no header row is current. The constructor, the line steps and the reports all take
// the invoice's ID from here, so a header just appended is covered too.
qint64 TfrmFaturaEkle::faturaId() const {
  return m_fatura->isOpen() && m_fatura->currentRow() >= 0
             ? m_fatura->value(QStringLiteral("ID")).toLongLong()
             : 0;
}

void TfrmFaturaEkle::kurumOku() {
  fb::Query q(m_tr, QStringLiteral("select first 1 KDVTIPI, YURTDISI from KURUM"
                                   " where SUBENO = :sube order by ID"));
  q.bind(QStringLiteral("sube"), kres::session().branch);
  q.exec();
  if (q.next()) {
    // A KDVTIPI of 0 or NULL counts as included, other values as excluded. The rate is held
    // between 0 and 100. Without a KURUM row for the branch both members keep the values they had.
    m_kurumKdvTipi = q.value(0).toInt() == 0 ? kdv::dahil : kdv::haric;
    m_varsayilanOran = std::clamp(q.value(1).toInt(), 0, 100);
  }
  q.close();
  // Replaces the rate box only while it holds 0 or no whole number, so a rate already standing
  // there is kept.
  if (m_oran->text().trimmed().toInt() == 0)
    m_oran->setText(QString::number(m_varsayilanOran));
}

void TfrmFaturaEkle::ogrenciyeYaz(qint64 ogrenciId) {
  fb::Query q(m_tr, QStringLiteral("select VERGIDAIRESI, VERGINO, FATURAUNVANI, FATURAADRESI"
                                   " from OGRENCI where ID = :id"));
  q.bind(QStringLiteral("id"), ogrenciId);
  q.exec();
  if (!q.next())
    throw finans::Ret(QStringLiteral("Öğrenci bulunamadı."));
  // The values are taken out before the query is closed. Their order follows the select list and
  // has to match the column names in alanlar, since the two are paired by index.
  const QVariantList degerler{q.value(0), q.value(1), q.value(2), q.value(3)};
  q.close();
  m_fatura->setValue(QStringLiteral("ILISKILIOGRENCI"), ogrenciId);
  const QStringList alanlar{QStringLiteral("VERGIDAIRESI"), QStringLiteral("VERGINO"),
                            QStringLiteral("FATURAUNVANI"), QStringLiteral("FATURAADRESI")};
  // All four columns are overwritten, with null where the student has nothing, so choosing another
  // student leaves no tax number or address of the previous one behind.
  for (int i = 0; i < alanlar.size(); ++i)
    m_fatura->setValue(alanlar.at(i), bosIseNull(degerler.at(i)));
}

void TfrmFaturaEkle::basligiYaz() {
  // Without pending changes there is nothing to post, which lets callers run this before each step
  // without checking first.
  if (!m_fatura->isModified())
    return;
  m_fatura->post();
  // A new header is read again by its own ID from now on.
  m_fatura->setParam(QStringLiteral("id"), faturaId());
}

// The frame for each change to the lines: yaz does the writing, and the header lock, the totals
// and the undoing are handled here. Callers wrap it in finans::komut, because errors are thrown on
// after the clean-up.
void TfrmFaturaEkle::satirIslemi(const std::function<void()> &yaz) {
  basligiYaz();
  // Set after the header is posted, so undoing a failed line does not take the typed header with
  // it. The lock that follows also needs the header row to exist in the database.
  fb::Query::execute(m_tr, QStringLiteral("savepoint FATURA_SATIRI"));
  try {
    // The header first: a second computer working on this invoice fails here
    // at once, before any line is written.
    fb::Query::scalar(m_tr, QStringLiteral("select ID from FATURA where ID = :id with lock"),
                      {{QStringLiteral("id"), faturaId()}});
    yaz();
    // Still inside the savepoint: if the totals cannot be written, the line goes back as well and
    // the two never part.
    toplamlariYaz();
    fb::Query::execute(m_tr, QStringLiteral("release savepoint FATURA_SATIRI"));
  } catch (...) {
    fb::Query::execute(m_tr, QStringLiteral("rollback to savepoint FATURA_SATIRI"));
    // Rows still being edited are cancelled before the refresh. The refresh is needed because the
    // database has gone back to the savepoint while the datasets may still hold the line or totals
    // just undone.
    if (m_detay->isModified())
      m_detay->cancel();
    if (m_fatura->isModified())
      m_fatura->cancel();
    m_fatura->refresh();
    m_detay->refresh();
    toplamlariGoster();
    throw;
  }
  toplamlariGoster();
}

// Appends one line with its calculated amounts and posts it. It does not touch the header's
// totals, so it has to run inside satirIslemi.
void TfrmFaturaEkle::satirEkle(const Satir &s) {
  // The tax type comes from the header and not from the branch setting, so a line added to an
  // older invoice is calculated by the type that invoice was issued with.
  const int tip = m_fatura->value(QStringLiteral("KDVDURUMU")).toInt();
  const kdv::Satir h =
      kdv::hesapla(s.deger.miktar, s.deger.fiyat, s.deger.indirim, s.deger.oran, tip);
  m_detay->append();
  m_detay->setValue(QStringLiteral("FATURAID"), faturaId());
  m_detay->setValue(QStringLiteral("KDVTIPI"), kdv::kdvDahil(tip) ? kdv::dahil : kdv::haric);
  m_detay->setValue(QStringLiteral("MIKTAR"), kdv::miktarDouble(s.deger.miktar));
  m_detay->setValue(QStringLiteral("BIRIMI"), bosIseNull(s.birim));
  m_detay->setValue(QStringLiteral("FIYATI"), paraDegeri(s.deger.fiyat));
  m_detay->setValue(QStringLiteral("KDVORANI"), double(s.deger.oran));
  // The results of kdv::hesapla are stored with the line, not worked out again on display;
  // toplamlariYaz and the report's rate table simply add up these columns.
  m_detay->setValue(QStringLiteral("KDVSIZTUTAR"), paraDegeri(h.tutar));
  m_detay->setValue(QStringLiteral("KDVMATRAHI"), paraDegeri(h.matrah));
  m_detay->setValue(QStringLiteral("KDVTOPLAMI"), paraDegeri(h.kdv));
  m_detay->setValue(QStringLiteral("KDVLITOPLAM"), paraDegeri(h.toplam));
  m_detay->setValue(QStringLiteral("ISKONTOTUTAR1"), paraDegeri(s.deger.indirim));
  m_detay->setValue(QStringLiteral("STOKADI"), s.metin);
  m_detay->setValue(QStringLiteral("SENETID"), s.senetId);
  m_detay->setValue(QStringLiteral("SOZPESINATID"), s.sozPesinatId);
  m_detay->post();
}

// Adds the totals up from the stored lines instead of adjusting the old figures, so the same code
// serves adding, replacing and deleting a line.
void TfrmFaturaEkle::toplamlariYaz() {
  fb::Query q(m_tr, QStringLiteral("select sum(KDVMATRAHI), sum(KDVTOPLAMI), sum(KDVLITOPLAM)"
                                   " from FATURADETAY where FATURAID = :id"));
  q.bind(QStringLiteral("id"), faturaId());
  q.exec();
  // A sum without grouping returns one row even when the invoice has no lines left, so the result
  // of next() is not tested; the sums are NULL then.
  q.next();
  const Money matrah = para(q.value(0)), kdvToplam = para(q.value(1)), genel = para(q.value(2));
  q.close();
  m_fatura->setValue(QStringLiteral("ALTTOPLAM"), paraDegeri(matrah));
  m_fatura->setValue(QStringLiteral("KDVTOPLAM"), paraDegeri(kdvToplam));
  m_fatura->setValue(QStringLiteral("GENELTOPLAM"), paraDegeri(genel));
  m_fatura->post();
}

void TfrmFaturaEkle::toplamlariGoster() {
  m_altToplam->setText(toplamMetni(QStringLiteral("ALTTOPLAM")));
  m_kdvToplam->setText(toplamMetni(QStringLiteral("KDVTOPLAM")));
  m_genelToplam->setText(toplamMetni(QStringLiteral("GENELTOPLAM")));
}

QString TfrmFaturaEkle::toplamMetni(const QString &alan) const {
  return para(m_fatura->value(alan)).toDisplay();
}

// Checks the entry fields and builds a line from them. The price text is passed in because Ekle
// reads it from m_fiyat and Uygula from m_yeniFiyat. On bad input it warns, moves the focus to the
// field concerned and returns nullopt. The links to a note or down payment are left for the caller
// to set.
std::optional<TfrmFaturaEkle::Satir> TfrmFaturaEkle::girdiOku(const QString &fiyatMetni) {
  const kdv::Girdi g{m_aciklama->currentText(), m_miktar->text(), fiyatMetni, m_oran->text(),
                     m_indirim->text()};
  Satir s;
  if (const auto hata = kdv::satirKontrol(g, &s.deger)) {
    ui::msg::uyari(hata->mesaj, this);
    // The check names the field at fault. A name other than these four is taken as the price,
    // which is the new-price box while its panel is open.
    QWidget *odak = hata->alan == QLatin1String("aciklama") ? static_cast<QWidget *>(m_aciklama)
                    : hata->alan == QLatin1String("miktar") ? m_miktar
                    : hata->alan == QLatin1String("oran")   ? m_oran
                    : hata->alan == QLatin1String("indirim")
                        ? m_indirim
                        : (m_fiyatPaneli->isVisible() ? m_yeniFiyat : m_fiyat);
    odak->setFocus();
    return std::nullopt;
  }
  s.metin = g.aciklama.trimmed();
  s.birim = m_birim->text().trimmed();
  return s;
}

bool TfrmFaturaEkle::Ekle() {
  std::optional<Satir> s = girdiOku(m_fiyat->text());
  if (!s)
    return false;
  // An ID of 0 means the dialog was not opened for a note, and the link stays null; the down
  // payment is handled the same way.
  if (m_senetId)
    s->senetId = m_senetId;
  if (m_sozPesinatId)
    s->sozPesinatId = m_sozPesinatId;
  const bool tamam = finans::komut(this, [&] { satirIslemi([&] { satirEkle(*s); }); });
  // The fields are cleared only after the line was written, so a refused line can be corrected
  // without typing it again. Unit and tax rate stay for the next line.
  if (tamam) {
    m_aciklama->setCurrentIndex(-1);
    m_aciklama->setEditText(QString());
    m_miktar->setText(QStringLiteral("1"));
    m_fiyat->clear();
    m_indirim->setText(QStringLiteral("0"));
    m_aciklama->setFocus();
  }
  return tamam;
}

void TfrmFaturaEkle::MiktarDegistir() {
  if (!m_detay->isOpen() || m_detay->currentRow() < 0)
    return;
  // The box starts with the line's present price, fully selected, so that typing replaces it at
  // once.
  m_yeniFiyat->setText(para(m_detay->value(QStringLiteral("FIYATI"))).toString());
  m_fiyatPaneli->show();
  m_yeniFiyat->setFocus();
  m_yeniFiyat->selectAll();
}

// Gives the selected line a new price by deleting it and writing it again through satirEkle, which
// recalculates the tax and the totals of the line. Both steps share one savepoint, so a failure
// brings the old line back. Afterwards the line is a new row, not the old one edited.
bool TfrmFaturaEkle::Uygula() {
  if (!m_detay->isOpen() || m_detay->currentRow() < 0)
    return false;
  // The line's own values go back into the entry fields, with the new price.
  const int satir = m_detay->currentRow();
  // Remembered now, because the delete runs inside satirIslemi by ID and should not depend on
  // which row is current by then.
  const qint64 satirId = m_detay->currentId();
  m_miktar->setText(
      kdv::miktarMetni(kdv::miktarFromDouble(m_detay->value(QStringLiteral("MIKTAR")).toDouble())));
  m_birim->setText(m_detay->value(QStringLiteral("BIRIMI")).toString());
  // The rate is held as a double but typed as a whole number, so 20.0 goes back into the box as
  // "20".
  m_oran->setText(QString::number(qRound(m_detay->value(QStringLiteral("KDVORANI")).toDouble())));
  m_indirim->setText(para(m_detay->value(QStringLiteral("ISKONTOTUTAR1"))).toString());
  m_aciklama->setEditText(m_detay->value(QStringLiteral("STOKADI")).toString());
  m_fiyat->setText(m_yeniFiyat->text());
  std::optional<Satir> s = girdiOku(m_yeniFiyat->text());
  if (!s)
    return false;
  // The links come from the line being replaced, not from the dialog's own note as in Ekle; an
  // invoice can hold lines of different origin, and without this the new row would lose its tie to
  // the note or down payment.
  s->senetId = m_detay->value(satir, QStringLiteral("SENETID"));
  s->sozPesinatId = m_detay->value(satir, QStringLiteral("SOZPESINATID"));
  const bool tamam = finans::komut(this, [&] {
    satirIslemi([&] {
      fb::Query::execute(m_tr, QStringLiteral("delete from FATURADETAY where ID = :id"),
                         {{QStringLiteral("id"), satirId}});
      // The delete went past the dataset as plain SQL, so m_detay is read again before the
      // replacement is appended.
      m_detay->refresh();
      satirEkle(*s);
    });
  });
  if (tamam)
    m_fiyatPaneli->hide();
  return tamam;
}

bool TfrmFaturaEkle::SatirSil() {
  if (!m_detay->isOpen() || m_detay->currentRow() < 0)
    return false;
  if (!ui::msg::onay(QStringLiteral("Satır silmeyi onaylıyor musunuz?"), this))
    return false;
  // Removed inside satirIslemi, so the header is locked first and the totals are lowered in the
  // same step.
  return finans::komut(this, [this] { satirIslemi([this] { m_detay->remove(); }); });
}

bool TfrmFaturaEkle::Kaydet() {
  if (m_fatura->value(QStringLiteral("FATURAUNVANI")).toString().trimmed().isEmpty()) {
    ui::msg::uyari(QStringLiteral("Ünvanı Alanını Boş Bıraktınız!"), this);
    m_form->focusField(QStringLiteral("FATURAUNVANI"));
    return false;
  }
  if (m_detay->rowCount() == 0) {
    ui::msg::uyari(QStringLiteral("Stok Eklemedeniz!"), this);
    return false;
  }
  // Tracked separately because refusing the repeated number leaves the step without an error, so
  // the command's own result could not tell that from a finished save.
  bool kaydedildi = false;
  finans::komut(this, [&] {
    // Invoice numbers are typed: one already used is asked about.
    const QString no = m_fatura->value(QStringLiteral("FATURANO")).toString().trimmed();
    // The invoice's own ID is left out, so saving it a second time does not report its own number.
    // An empty number is not looked up at all.
    if (!no.isEmpty() &&
        fb::Query::scalar(m_tr,
                          QStringLiteral("select count(*) from FATURA where FATURANO = :no"
                                         " and ID <> :id"),
                          {{QStringLiteral("no"), no}, {QStringLiteral("id"), faturaId()}})
                .toInt() > 0 &&
        !ui::msg::onay(QStringLiteral("Bu Fatura Numarası Başka Bir Faturada Kullanılmış!\r"
                                      "Yine de Kaydetmek İstiyor musunuz?"),
                       this))
      return;
    basligiYaz();
    // Makes the posted header and lines permanent and keeps the transaction context, so the dialog
    // can go on editing and be saved again.
    m_tr.commitRetaining();
    kaydedildi = true;
  });
  if (kaydedildi)
    ui::msg::bilgi(QStringLiteral("Bilgiler Kaydedildi"), this);
  return kaydedildi;
}

void TfrmFaturaEkle::OgrenciSec() {
  const std::optional<QVariantMap> o = finans::ogrenciSec(this);
  if (!o)
    return;
  const qint64 id = o->value(QStringLiteral("ID")).toLongLong();
  finans::komut(this, [&] {
    ogrenciyeYaz(id);
    // Posted but not committed: the choice of student lasts only if the invoice is saved
    // afterwards.
    basligiYaz();
  });
}

// Binds the data that printing and designing share: header, lines, a tax table and the
// institution. The tax table has one row per rate, so bases of 100,00 at 10 and of 200,00 and
// 50,00 at 20 come out as 100,00 and 250,00.
void TfrmFaturaEkle::raporKur(report::Report &rapor) {
  rapor.addDataSource(
      std::make_shared<finans::DatasetKaynagi>(QStringLiteral("rpFaturaust"), m_fatura));
  rapor.addDataSource(
      std::make_shared<finans::DatasetKaynagi>(QStringLiteral("rpfaturaalt"), m_detay));
  rapor.addDataSource(finans::sorguKaynagi(
      QStringLiteral("rpMatrah"), m_tr,
      QStringLiteral("select KDVORANI, sum(KDVMATRAHI) as MATRAH, sum(KDVTOPLAMI) as KDVTOPLAMI"
                     " from FATURADETAY where FATURAID = :id group by KDVORANI order by KDVORANI"),
      {{QStringLiteral("id"), faturaId()}}));
  rapor.addDataSource(finans::kurumKaynagi(m_tr));
  // Built from the total stored in the header, which is current because each line change rewrites
  // it.
  rapor.setVariable(QStringLiteral("yaziyla"),
                    Yaziyla(0, para(m_fatura->value(QStringLiteral("GENELTOPLAM")))));
  rapor.setVariableNames({QStringLiteral("yaziyla")});
}

void TfrmFaturaEkle::FaturaYazdir() {
  finans::komut(this, [this] {
    // Posts typed header changes first, so that the preview works from a header without pending
    // edits. This does not commit them.
    basligiYaz();
    report::Report rapor;
    if (!finans::sablonYukle(rapor, kSablon, this))
      return;
    raporKur(rapor);
    finans::raporCalistir(rapor, finans::RaporModu::Onizleme, this);
  });
}

// Opens the template for design with the same sources and variable as printing, but without
// posting the header first. If the template cannot be loaded, nothing else happens.
void TfrmFaturaEkle::FaturaTasarla() {
  finans::komut(this, [this] {
    report::Report rapor;
    if (!finans::sablonYukle(rapor, kSablon, this))
      return;
    raporKur(rapor);
    finans::raporCalistir(rapor, finans::RaporModu::Tasarim, this);
  });
}
