/*
 * Runs the pre-registration screen, its read-only interview dialog and a group report dialog. On
 * the main screen the grids and the prospect's forms share m_ogrenci, and a change of its current
 * row makes veliOku load the matching mother and father rows. Edits are posted into one
 * transaction, m_tr, and become permanent when Kaydet, OgrenciSil or KayitliOgrenciBolumuneAktar
 * commits; closing the window rolls the rest back. The group reports read through transactions of
 * their own, while KayitFormu prints copies of the rows on screen.
 */
#include "students/tfrmonkayit.h"

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "data/fb/error.h"
#include "data/fb/query.h"
#include "data/helpers.h"
#include "data/queries.h"
#include "reporting/dmodulrapor.h"
#include "students/ekranparcalari.h"
#include "students/ogrencikurallari.h"
#include "students/veliaile.h"
#include "ui/editors.h"
#include "ui/ekranac.h"
#include "ui/fieldform.h"
#include "ui/grid.h"
#include "ui/gridexport.h"
#include "ui/guard.h"
#include "ui/msg.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using kres::parca::dugme;
using kres::parca::s;

namespace {

const kres::ScreenRegistration onKayit(QStringLiteral("TfrmOnKayit"),
                                       {[](QWidget *parent, const QVariantMap &) -> QWidget * {
                                          return new TfrmOnKayit(TdModulKres::instance()->db,
                                                                 parent);
                                        },
                                        {}});
// A missing "ogrenciid" argument converts to 0, so the dialog then looks for a student with ID 0.
const kres::ScreenRegistration gorusme(QStringLiteral("TfrmOnKayitGorusmeBilgisi"),
                                       {[](QWidget *parent, const QVariantMap &args) -> QWidget * {
                                          return new TfrmOnKayitGorusmeBilgisi(
                                              TdModulKres::instance()->db,
                                              args.value(QStringLiteral("ogrenciid")).toLongLong(),
                                              parent);
                                        },
                                        {}});

// Value of TURU that marks the group definitions; the lookups here and the TfrmGenelTanimlar
// screen opened from the form must use the same text.
const QString kGrupTuru = QStringLiteral("OnKayit Grubu");
// Shared by the status choices and by the filter in TfrmRaporGrup::sorgula, which compares it with
// the stored text, so changing it would leave rows saved earlier outside that filter.
const QString kKayitOldu = QStringLiteral("KAYIT OLDU");

QWidget *kaydirilan(QWidget *icerik) {
  // Ownership moves along: the scroll area takes icerik, and the tab widget to which the caller
  // adds the result takes the scroll area.
  auto *alan = new QScrollArea;
  alan->setWidgetResizable(true);
  alan->setFrameShape(QFrame::NoFrame);
  alan->setWidget(icerik);
  return alan;
}

// The rows of a dataset's current row, as a one-row set a template reads.
fb::MemoryDataset *anlikKopya(const fb::AbstractDataset &ds, QObject *parent) {
  // With no current row the copy has the field names but no rows, so the template still finds its
  // columns.
  auto *m = new fb::MemoryDataset(ds.fieldNames(), parent);
  if (ds.currentRow() >= 0) {
    QVariantList satir;
    for (const QString &f : ds.fieldNames())
      satir << ds.value(f);
    m->appendRow(satir);
  }
  return m;
}

} // namespace

namespace kres {

// The empty first entry serves twice: in the search it means no condition on the status, in the
// form it leaves the prospect without one.
QStringList gorusmeDurumlari() {
  return {QString(), kKayitOldu, s("DÜŞÜNÜYOR"), s("DÜŞÜNMÜYOR"), s("BEKLİYOR")};
}

// Reads through a transaction of its own, so the report shows what is committed, not what waits in
// an open screen. Errors are passed on, and Rapor1 and Rapor2 call it inside ui::guard. rapor is
// declared after tr and therefore destroyed before it; the template gets it by address, so both
// must live until runTemplate returns.
void onKayitGrupRaporu(fb::Connection &db, QWidget *parent, const QString &sablon) {
  fb::Transaction tr(db);
  fb::Dataset rapor(tr);
  queries::apply(rapor, queries::preRegistrationGroupReport(sablon));
  rapor.open();
  reports::runTemplate(parent, sablon, TdmodulRapor::Kip::Onizleme, true,
                       [&rapor](TdmodulRapor &modul) {
                         modul.frxReport.addDataSource(QStringLiteral("rpTmp"), &rapor);
                       });
}

} // namespace kres

// ---- TfrmOnKayit ---------------------------------------------------------------

TfrmOnKayit::TfrmOnKayit(fb::Connection &db, QWidget *parent)
    : QWidget(parent, Qt::Window), m_db(db), m_tr(db) {
  setWindowTitle(s("Ön Kayıt ve Görüşme Kaydı"));
  setAccessibleName(windowTitle());
  setObjectName(QStringLiteral("TfrmOnKayit"));

  m_ogrenci = new fb::Dataset(m_tr, this);
  m_ogrenci->setTableName(QStringLiteral("OGRENCI"));
  m_ogrenci->setGeneratorName(QStringLiteral("GEN_OGRENCI_ID"));
  // Gives a new row its defaults. KAYITTURU 0 and the active branch are the two conditions listele
  // puts on every list, so without them a saved prospect would not show up again.
  m_ogrenci->onNewRow = [](fb::AbstractDataset &d) {
    const kres::Session &o = kres::session();
    d.setValue(QStringLiteral("KAYITTURU"), 0);
    d.setValue(QStringLiteral("SUBENO"), o.branch);
    d.setValue(QStringLiteral("KAYDIALAN"), o.userName);
    d.setValue(QStringLiteral("ONKAYITGORUSMETARIHI"), QDate::currentDate());
    const QTime simdi = QTime::currentTime();
    // Seconds are cut off: 14:37:52 is stored as 14:37:00.
    d.setValue(QStringLiteral("ONKAYITGORUSMESAATI"), QTime(simdi.hour(), simdi.minute()));
  };
  // The loop runs over the addresses of the members so that it can fill them; the address also
  // tells which table a dataset reads.
  for (fb::Dataset **ds : {&m_anne, &m_baba}) {
    *ds = new fb::Dataset(m_tr, this);
    // If a prospect has several rows, the lowest ID comes first, and veliHazirla picks the first
    // one when none is current. Adding 0 turns the sort key into an expression, which an index on
    // plain ID cannot serve.
    const QString tablo =
        ds == &m_anne ? QStringLiteral("ANNEBILGISI") : QStringLiteral("BABABILGISI");
    (*ds)->setSelectSql(
        QStringLiteral("select * from %1 where OGRENCIID = :o order by ID + 0").arg(tablo));
  }
  m_sekiller = new fb::Dataset(m_tr, this);
  m_sekiller->setSelectSql(
      QStringLiteral("select ID, OGRENIMSEKLI from OGRENIMSEKLI order by OGRENIMSEKLI"));
  m_personel = new fb::Dataset(m_tr, this);
  m_personel->setSelectSql(QStringLiteral("select ID, ADISOYADI from PERSONEL order by ADISOYADI"));
  m_gruplar = new fb::Dataset(m_tr, this);
  m_gruplar->setSelectSql(
      QStringLiteral("select ID, IZAHAT from GENELTANIMLAR where TURU = :turu order by IZAHAT"));
  m_gruplar->setParam(QStringLiteral("turu"), kGrupTuru);

  auto *ana = new QVBoxLayout(this);
  auto *ust = new QHBoxLayout;
  ana->addLayout(ust, 1);

  // The search area and the list of prospects.
  auto *sol = new QVBoxLayout;
  auto *sorgu = new QGroupBox(s("Öğrenci Sorgulama Alanı"), this);
  sorgu->setAccessibleName(sorgu->title());
  auto *sorguSekme = new QTabWidget(sorgu);
  (new QVBoxLayout(sorgu))->addWidget(sorguSekme);
  auto *ara = new QWidget;
  auto *af = new QFormLayout(ara);
  auto *tarihler = new QHBoxLayout;
  m_tarih1 = new ui::DateEdit(ara);
  m_tarih1->setAccessibleName(s("Görüşme Tarihi Başlangıç"));
  m_tarih2 = new ui::DateEdit(ara);
  m_tarih2->setAccessibleName(s("Görüşme Tarihi Bitiş"));
  tarihler->addWidget(m_tarih1);
  tarihler->addWidget(m_tarih2);
  af->addRow(s("Görüşme Tarih Aralığı"), tarihler);
  m_adi = new QLineEdit(ara);
  m_adi->setAccessibleName(s("Adı"));
  m_adi->setMaxLength(60);
  af->addRow(s("Adı"), m_adi);
  m_soyadi = new QLineEdit(ara);
  m_soyadi->setAccessibleName(s("Soyadı"));
  m_soyadi->setMaxLength(60);
  af->addRow(s("Soyadı"), m_soyadi);
  m_durumu = new QComboBox(ara);
  m_durumu->setAccessibleName(s("Görüşme Durumu"));
  m_durumu->addItems(kres::gorusmeDurumlari());
  af->addRow(s("Görüşme Durumu"), m_durumu);
  auto *araDugmeleri = new QHBoxLayout;
  dugme(ara, araDugmeleri, s("Tüm Öğrencileri Listele"), [this] { TumOgrencileriListele(); });
  dugme(ara, araDugmeleri, s("Ara"), [this] { Ara(); });
  af->addRow(araDugmeleri);
  sorguSekme->addTab(ara, s("Ara"));
  // Enter in a name box searches and leaves the focus there.
  for (QLineEdit *e : {m_adi, m_soyadi})
    connect(e, &QLineEdit::returnPressed, this, [this] { Ara(); });
  sol->addWidget(sorgu);

  m_liste = new ui::Grid(this);
  m_liste->setCaption(s("Öğrenciler"));
  ui::GridColumnOptions simge;
  simge.width = 28;
  simge.display = [](const QVariant &v, int) { return kres::cinsiyetSimgesi(v.toString()); };
  ui::GridColumnOptions sayi;
  sayi.summary = ui::Summary::Count;
  sayi.summaryCaption = s("Öğrenci Sayısı: ");
  m_liste->setColumns({{QString(), QStringLiteral("CINSIYETI"), ui::ColumnFormat::Custom, simge},
                       {s("Adı"), QStringLiteral("ADI"), ui::ColumnFormat::Text, sayi},
                       {s("Soyadı"), QStringLiteral("SOYADI")}});
  m_liste->setReadOnly(true);
  m_liste->setFooterVisible(true);
  m_liste->setDataset(m_ogrenci);
  sol->addWidget(m_liste, 1);
  ust->addLayout(sol, 2);

  m_sayfalar = new QTabWidget(this);
  m_sayfalar->setAccessibleName(s("Ön Kayıt Sayfaları"));
  ust->addWidget(m_sayfalar, 5);

  // "Ön Kayıt - Görüşme Bilgileri"
  {
    using ui::FieldKind;
    auto grup = [](const char *g, bool zorunlu = false) {
      ui::FieldOptions o;
      o.group = s(g);
      o.required = zorunlu;
      return o;
    };
    ui::FieldOptions cinsiyet = grup("Genel Bilgiler");
    cinsiyet.items = {s("Erkek"), s("Kız")};
    ui::FieldOptions grubu = grup("Genel Bilgiler");
    grubu.lookup = m_gruplar;
    // GRUBU stores the definition's text, not its ID, and TfrmRaporGrup::sorgula compares it with
    // IZAHAT in the same way.
    grubu.lookupKey = QStringLiteral("IZAHAT");
    grubu.lookupDisplay = QStringLiteral("IZAHAT");
    ui::FieldOptions sekil = grup("İlginlendiği");
    sekil.lookup = m_sekiller;
    sekil.lookupDisplay = QStringLiteral("OGRENIMSEKLI");
    ui::FieldOptions durum = grup("Görüşme Bilgisi");
    durum.items = kres::gorusmeDurumlari();
    ui::FieldOptions gorusen = grup("Görüşme Bilgisi");
    gorusen.lookup = m_personel;
    gorusen.lookupDisplay = QStringLiteral("ADISOYADI");
    const char *iletisim = "İletişim Bilgileri";
    m_form = new ui::FieldForm;
    m_form->setGroupColumns(s("Genel Bilgiler"), 2);
    m_form->setGroupColumns(s(iletisim), 2);
    m_form->setFields({
        {s("Adı"), QStringLiteral("ADI"), FieldKind::Text, grup("Genel Bilgiler", true)},
        {s("Soyadı"), QStringLiteral("SOYADI"), FieldKind::Text, grup("Genel Bilgiler", true)},
        {s("Doğum Tarihi"), QStringLiteral("DOGUMTARIHI"), FieldKind::Date, grup("Genel Bilgiler")},
        {s("Cinsiyeti"), QStringLiteral("CINSIYETI"), FieldKind::Choice, cinsiyet},
        {s("Referansı"), QStringLiteral("REFERANSI"), FieldKind::Text, grup("Genel Bilgiler")},
        {s("Servis Hizmeti Alacak"), QStringLiteral("ONKAYIT_SERVISALACAKMI"), FieldKind::Flag,
         grup("Genel Bilgiler")},
        {s("Grubu"), QStringLiteral("GRUBU"), FieldKind::Lookup, grubu},
        {s("Ev Telefonu"), QStringLiteral("OGRENCIEVTEL"), FieldKind::Text, grup(iletisim)},
        {s("İş Telefonu"), QStringLiteral("OGRENCIISTEL"), FieldKind::Text, grup(iletisim)},
        {s("Cep Telefonu"), QStringLiteral("OGRENCICEPTEL"), FieldKind::Text, grup(iletisim)},
        {s("Mahallesi"), QStringLiteral("OGRENCIMAHALLE"), FieldKind::Text, grup(iletisim)},
        {s("Adresi"), QStringLiteral("OGRENCIADRES"), FieldKind::Memo, grup(iletisim)},
        {s("Öğrenim Şekli"), QStringLiteral("OGRENIMSEKLI"), FieldKind::Lookup, sekil},
        {s("Görüşme Tarihi"), QStringLiteral("ONKAYITGORUSMETARIHI"), FieldKind::Date,
         grup("Görüşme Bilgisi")},
        {s("Görüşme Saati"), QStringLiteral("ONKAYITGORUSMESAATI"), FieldKind::Time,
         grup("Görüşme Bilgisi")},
        {s("Görüşme Sonucu"), QStringLiteral("ONKAYITGORUSMESONUCU"), FieldKind::Memo,
         grup("Görüşme Bilgisi")},
        {s("Görüşme Durumu"), QStringLiteral("ONKAYITGORUSMEDURUMU"), FieldKind::Choice, durum},
        {s("Görüşen Kişi"), QStringLiteral("ONKAYITGORUSENKISI"), FieldKind::Lookup, gorusen},
    });
    m_form->setDataset(m_ogrenci);
    m_yas = new QLabel(m_form);
    m_yas->setObjectName(QStringLiteral("yas"));
    m_yas->setAccessibleName(s("Yaş"));
    m_form->addBeside(QStringLiteral("DOGUMTARIHI"), m_yas);
    auto *tanim = new QToolButton(m_form);
    tanim->setText(QStringLiteral("---"));
    tanim->setAccessibleName(s("Grup Tanımları"));
    tanim->setFocusPolicy(Qt::NoFocus);
    connect(tanim, &QToolButton::clicked, this, [this] {
      if (ui::ekranAc(this, QStringLiteral("TfrmGenelTanimlar"),
                      {{QStringLiteral("turu"), kGrupTuru}}))
        gruplariOku();
    });
    m_form->addBeside(QStringLiteral("GRUBU"), tanim);
    // Memo boxes are held to three single-line heights: with an ADI box 24 pixels high they stop
    // at 72.
    for (const char *memo : {"OGRENCIADRES", "ONKAYITGORUSMESONUCU"})
      m_form->editor(QString::fromLatin1(memo))
          ->setMaximumHeight(m_form->editor(QStringLiteral("ADI"))->sizeHint().height() * 3);
    m_sayfalar->addTab(kaydirilan(m_form), s("Ön Kayıt - Görüşme Bilgileri"));
  }

  // "Aile Bilgileri"
  {
    auto *icerik = new QWidget;
    auto *v = new QVBoxLayout(icerik);
    auto *h = new QHBoxLayout;
    for (bool anne : {true, false}) {
      auto *kutu = new QGroupBox(anne ? s("Anne Bilgileri") : s("Baba Bilgileri"), icerik);
      kutu->setAccessibleName(kutu->title());
      auto *f = new ui::FieldForm(kutu);
      f->setFields(kres::veliAlanlari(anne ? AileSayfasi::Kisi::Anne : AileSayfasi::Kisi::Baba));
      f->setDataset(anne ? m_anne : m_baba);
      (new QVBoxLayout(kutu))->addWidget(f);
      // "Ev Adresi" takes the prospect's address when its caption is clicked.
      if (QLabel *l = f->label(QStringLiteral("EVADRESI"))) {
        l->setText(QStringLiteral("<a href=\"adres\">%1</a>").arg(s("Ev Adresi")));
        l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        connect(l, &QLabel::linkActivated, this, [this, anne] { EvAdresiniAl(anne); });
      }
      (anne ? m_anneForm : m_babaForm) = f;
      h->addWidget(kutu);
    }
    v->addLayout(h);
    // ANNEBABADURUMU is a column of the prospect, so this form sits on m_ogrenci although the page
    // is about the parents.
    m_aileForm = new ui::FieldForm(icerik);
    m_aileForm->setFields({{s("Anne - Baba Birlikte mi Yaşıyor?"), QStringLiteral("ANNEBABADURUMU"),
                            ui::FieldKind::Flag}});
    m_aileForm->setDataset(m_ogrenci);
    v->addWidget(m_aileForm);
    v->addStretch(1);
    m_sayfalar->addTab(kaydirilan(icerik), s("Aile Bilgileri"));
  }

  // "Ön Kayıt Liste"
  {
    m_tamListe = new ui::Grid;
    m_tamListe->setCaption(s("Ön Kayıt Liste"));
    using ui::ColumnFormat;
    ui::GridColumnOptions sayac;
    sayac.summary = ui::Summary::Count;
    m_tamListe->setColumns({
        {s("Adı"), QStringLiteral("ADI"), ColumnFormat::Text, sayac},
        {s("Soyadı"), QStringLiteral("SOYADI")},
        {s("Doğum Tarihi"), QStringLiteral("DOGUMTARIHI"), ColumnFormat::Date},
        {s("Cinsiyeti"), QStringLiteral("CINSIYETI")},
        {s("Ev Telefonu"), QStringLiteral("OGRENCIEVTEL")},
        {s("Cep Telefonu"), QStringLiteral("OGRENCICEPTEL")},
        {s("İş Telefonu"), QStringLiteral("OGRENCIISTEL")},
        {s("Mahalle"), QStringLiteral("OGRENCIMAHALLE")},
        {s("Adresi"), QStringLiteral("OGRENCIADRES")},
        {s("Referansı"), QStringLiteral("REFERANSI")},
        {s("Görüşme Tarihi"), QStringLiteral("ONKAYITGORUSMETARIHI"), ColumnFormat::Date},
        {s("Görüşme Saati"), QStringLiteral("ONKAYITGORUSMESAATI"), ColumnFormat::Time},
        {s("Görüşme Sonucu"), QStringLiteral("ONKAYITGORUSMESONUCU")},
        {s("Görüşme Durumu"), QStringLiteral("ONKAYITGORUSMEDURUMU")},
        {s("Görüşen Kişi"), QStringLiteral("ONKAYITGORUSENKISI"), ColumnFormat::Number},
        {s("Kayıt Tarihi"), QStringLiteral("KAYITTARIHI"), ColumnFormat::Date},
        {s("Kayıt Saati"), QStringLiteral("KAYITSAATI"), ColumnFormat::Time},
        {s("Kaydı Alan"), QStringLiteral("KAYDIALAN")},
    });
    m_tamListe->setReadOnly(true);
    m_tamListe->setFooterVisible(true);
    m_tamListe->setDataset(m_ogrenci);
    QTableView *gorunum = m_tamListe->view();
    gorunum->setContextMenuPolicy(Qt::CustomContextMenu);
    // The view reports the click in viewport coordinates, hence the mapping through the viewport.
    // Dismissing the menu returns null, which differs from a, and nothing is exported.
    connect(gorunum, &QWidget::customContextMenuRequested, this, [this, gorunum](const QPoint &p) {
      QMenu menu(this);
      QAction *a = menu.addAction(s("Excel'e Aktar"));
      if (menu.exec(gorunum->viewport()->mapToGlobal(p)) == a)
        ui::exportGrid(*m_tamListe, QStringLiteral("xls"), this);
    });
    m_sayfalar->addTab(m_tamListe, s("Ön Kayıt Liste"));
  }

  auto *alt = new QHBoxLayout;
  dugme(this, alt, s("Kaydet"), [this] { Kaydet(); });
  dugme(this, alt, s("Kapat"), [this] { close(); });
  dugme(this, alt, s("Öğrenci Sil"), [this] { OgrenciSil(); });
  dugme(this, alt, s("Yeni Öğrenci"), [this] { YeniOgrenci(); });
  dugme(this, alt, s("Kayıtlı Öğrenci Bölümüne Aktar"), [this] { KayitliOgrenciBolumuneAktar(); });
  alt->addStretch(1);
  dugme(this, alt, s("Rapor - 1"), [this] { Rapor1(); });
  dugme(this, alt, s("Rapor - 2"), [this] { Rapor2(); });
  dugme(this, alt, s("Kayıt Formu"), [this] { KayitFormu(); });
  dugme(this, alt, s("Rapor -3"), [this] { Rapor3(); });
  ana->addLayout(alt);

  // A list reset can change the prospect without a row change being signalled, so both signals
  // reload the parents; veliOku returns at once if the prospect is the same. Plain edits need the
  // age alone, since DOGUMTARIHI may have changed.
  connect(m_ogrenci, &fb::AbstractDataset::currentRowChanged, this, [this] {
    veliOku();
    yasGuncelle();
  });
  connect(m_ogrenci, &QAbstractItemModel::modelReset, this, [this] {
    veliOku();
    yasGuncelle();
  });
  connect(m_ogrenci, &QAbstractItemModel::dataChanged, this, [this] { yasGuncelle(); });

  resize(1200, 680);
  // The lookups are opened before the list, so their texts are there when the first prospect is
  // shown. If one of them throws, the later ones and the list stay unopened.
  ui::guard(this, [this] {
    m_sekiller->open();
    m_personel->open();
    m_gruplar->open();
    listele(false);
  });
  m_form->focusField(QStringLiteral("ADI"));
}

TfrmOnKayit::~TfrmOnKayit() {
  // Grids and forms are freed before the datasets they show, and the datasets before m_tr, which
  // as a member would otherwise be gone by the time Qt frees the remaining children.
  delete m_liste;
  delete m_tamListe;
  delete m_form;
  delete m_anneForm;
  delete m_babaForm;
  delete m_aileForm;
  delete m_ogrenci;
  delete m_anne;
  delete m_baba;
  delete m_sekiller;
  delete m_personel;
  delete m_gruplar;
}

void TfrmOnKayit::closeEvent(QCloseEvent *e) {
  // What was not saved is dropped with the screen's transaction.
  try {
    // An error here is swallowed so that the window still closes.
    m_tr.rollback();
  } catch (const fb::Error &) {
  }
  QWidget::closeEvent(e);
}

// 0 means no current prospect. It differs from the -1 that listele puts in m_veliOgrencisi, so an
// empty list still makes veliOku clear the parents.
qint64 TfrmOnKayit::ogrenciId() const {
  return m_ogrenci->currentRow() >= 0 ? m_ogrenci->value(QStringLiteral("ID")).toLongLong() : 0;
}

// Posts or drops the pending row, rebuilds the query and opens the list. Each filled criterion
// adds one condition and its parameter: a start date and a status alone give "KAYITTURU = 0 and
// SUBENO = :sube and ONKAYITGORUSMETARIHI >= :t1 and ONKAYITGORUSMEDURUMU = :durum". Errors are
// thrown to the caller, which runs it inside ui::guard.
void TfrmOnKayit::listele(bool kriterli) {
  // A new prospect left without a name is dropped; other edits stay in the
  // screen's transaction until "Kaydet".
  if (m_ogrenci->state() == fb::AbstractDataset::State::Insert &&
      m_ogrenci->value(QStringLiteral("ADI")).toString().trimmed().isEmpty())
    m_ogrenci->cancel();
  else if (m_ogrenci->isModified())
    m_ogrenci->post();
  QVariantMap p{{QStringLiteral("sube"), kres::session().branch}};
  QStringList kosul{QStringLiteral("KAYITTURU = 0"), QStringLiteral("SUBENO = :sube")};
  if (kriterli) {
    if (!m_adi->text().trimmed().isEmpty())
      kosul << kres::queries::turkishPrefix(QStringLiteral("ADI"), QStringLiteral("adi"),
                                            m_adi->text().trimmed(), p);
    if (!m_soyadi->text().trimmed().isEmpty())
      kosul << kres::queries::turkishPrefix(QStringLiteral("SOYADI"), QStringLiteral("soyadi"),
                                            m_soyadi->text().trimmed(), p);
    // The two bounds are inclusive and independent; with one of them left empty the range is open
    // on that side.
    if (m_tarih1->date().isValid()) {
      kosul << QStringLiteral("ONKAYITGORUSMETARIHI >= :t1");
      p.insert(QStringLiteral("t1"), m_tarih1->date());
    }
    if (m_tarih2->date().isValid()) {
      kosul << QStringLiteral("ONKAYITGORUSMETARIHI <= :t2");
      p.insert(QStringLiteral("t2"), m_tarih2->date());
    }
    if (!m_durumu->currentText().isEmpty()) {
      kosul << QStringLiteral("ONKAYITGORUSMEDURUMU = :durum");
      p.insert(QStringLiteral("durum"), m_durumu->currentText());
    }
  }
  m_ogrenci->close();
  kres::queries::apply(*m_ogrenci,
                       {QStringLiteral("select * from OGRENCI where %1 order by ADI, SOYADI, ID")
                            .arg(kosul.join(QStringLiteral(" and "))),
                        p});
  // Forgetting the prospect before the open makes the parents be read again even when the same
  // student comes up first. The direct veliOku call below covers the case where no signal did it,
  // and otherwise returns at once.
  m_veliOgrencisi = -1;
  m_ogrenci->open();
  veliOku();
}

void TfrmOnKayit::TumOgrencileriListele() {
  ui::guard(this, [this] { listele(false); });
}

void TfrmOnKayit::Ara() {
  if (!ui::checkDates(this))
    return;
  ui::guard(this, [this] { listele(true); });
}

void TfrmOnKayit::gruplariOku() {
  ui::guard(this, [this] {
    // Closing and opening runs the query again; the form is refreshed afterwards so that its GRUBU
    // field can show the new entries.
    m_gruplar->close();
    m_gruplar->open();
    m_form->refresh();
  });
}

// Brings both parent datasets to the current prospect, first settling what was typed for the one
// left. m_veliOgrencisi is set after both have been read, so if one fails the next call tries
// again instead of taking the parents as loaded.
void TfrmOnKayit::veliOku() {
  const qint64 id = ogrenciId();
  if (id == m_veliOgrencisi)
    return;
  ui::guard(this, [&] {
    for (fb::Dataset *ds : {m_anne, m_baba}) {
      // The parents of the prospect left: what was typed stays in the
      // screen's transaction as the prospect's own edits do; an untouched
      // new row is dropped.
      if (ds->state() == fb::AbstractDataset::State::Edit)
        ds->post();
      else if (ds->state() == fb::AbstractDataset::State::Insert) {
        // ID and OGRENCIID do not count, because veliHazirla fills OGRENCIID itself and an
        // untouched row would look typed in. A zero does count, as its text is "0".
        bool dolu = false;
        for (const QString &f : ds->fieldNames())
          if (f != QLatin1String("ID") && f != QLatin1String("OGRENCIID") &&
              !ds->value(f).toString().isEmpty())
            dolu = true;
        if (dolu)
          ds->post();
        else
          ds->cancel();
      }
      // The old row has to be settled before the parameter and the rows are replaced. A row posted
      // above keeps the OGRENCIID it was given earlier, so it stays with the prospect left.
      ds->close();
      ds->setParam(QStringLiteral("o"), id);
      ds->open();
      veliHazirla(ds);
    }
    m_veliOgrencisi = id;
  });
}

// A parent row to show: the stored one, or a new one for the prospect.
bool TfrmOnKayit::veliHazirla(fb::Dataset *ds) {
  // Without a prospect there is nobody to attach a parent to; false tells EvAdresiniAl to stop.
  if (m_ogrenci->currentRow() < 0)
    return false;
  if (ds->isEmpty()) {
    ds->append();
    ds->setValue(QStringLiteral("OGRENCIID"), ogrenciId());
  } else if (ds->currentRow() < 0) {
    ds->first();
  }
  return true;
}

void TfrmOnKayit::yasGuncelle() {
  // With no prospect or no valid birth date the label is emptied, so the age of the prospect shown
  // before does not linger. Today goes first into YasHesapla, the birth date second.
  const QDate dogum = m_ogrenci->currentRow() >= 0
                          ? m_ogrenci->value(QStringLiteral("DOGUMTARIHI")).toDate()
                          : QDate();
  m_yas->setText(dogum.isValid() ? ::yasEtiketi(YasHesapla(QDate::currentDate(), dogum))
                                 : QString());
}

void TfrmOnKayit::YeniOgrenci() {
  ui::guard(this, [this] {
    // The appended row takes its branch, type and interview time from onNewRow. It is not
    // permanent before a commit, and listele cancels it if it still has no ADI.
    m_ogrenci->append();
    m_sayfalar->setCurrentIndex(0);
    m_form->focusField(QStringLiteral("ADI"));
  });
}

// Saves the prospect and both parents in one commit, so an error before it leaves none of them
// permanent.
void TfrmOnKayit::Kaydet() {
  if (m_ogrenci->currentRow() < 0)
    return;
  if (!ui::checkDates(this))
    return;
  // Names of spaces alone are refused too. The first field that fails gets the focus: with both
  // empty that is ADI.
  for (const QString &alan : {QStringLiteral("ADI"), QStringLiteral("SOYADI")})
    if (m_ogrenci->value(alan).toString().trimmed().isEmpty()) {
      ui::msg::goster(s("Bilgi"), s("Eksik Bilgi Girdiniz!"), ui::msg::Icon::Warning, this);
      m_sayfalar->setCurrentIndex(0);
      m_form->focusField(alan);
      return;
    }
  const bool tamam = ui::guard(this, [this] {
    // A transfer that failed halfway can leave KAYITTURU at 1 in the row; saving here puts it back
    // to 0. Testing first avoids marking an unchanged row as modified.
    if (m_ogrenci->value(QStringLiteral("KAYITTURU")).toInt() != 0)
      m_ogrenci->setValue(QStringLiteral("KAYITTURU"), 0);
    if (m_ogrenci->isModified())
      m_ogrenci->post();
    const qint64 id = ogrenciId();
    for (fb::Dataset *ds : {m_anne, m_baba}) {
      // Unlike veliOku, this does not look whether anything was typed: a parent dataset without a
      // row gets one here.
      if (ds->isEmpty() || ds->currentRow() < 0)
        ds->append();
      if (ds->value(QStringLiteral("OGRENCIID")).toLongLong() != id)
        ds->setValue(QStringLiteral("OGRENCIID"), id);
      if (ds->isModified())
        ds->post();
    }
    m_tr.commit();
    // The parents on screen now belong to this ID; noting it keeps veliOku from reading them
    // again.
    m_veliOgrencisi = id;
  });
  if (tamam)
    ui::msg::bilgi(s("Bilgiler Kaydedildi."), this);
}

void TfrmOnKayit::OgrenciSil() {
  if (m_ogrenci->isEmpty() || m_ogrenci->currentRow() < 0)
    return;
  if (!ui::msg::onay(s("Öğrenciyi Silmek İstiyor musunuz?"), this))
    return;
  ui::guard(this, [this] {
    // A prospect not yet stored has nothing to delete in the database; cancelling drops the row
    // and needs no commit.
    if (m_ogrenci->state() == fb::AbstractDataset::State::Insert) {
      m_ogrenci->cancel();
      return;
    }
    m_ogrenci->remove();
    // The commit covers the whole screen transaction, including edits of other prospects posted
    // earlier by listele or veliOku.
    m_tr.commit();
  });
}

// Turns the prospect into a registered student: KAYITTURU becomes 1, edited parent rows are stored
// and the student is enrolled in the active term, all under one commit. Since listele selects
// KAYITTURU 0, the student is gone from the list afterwards.
void TfrmOnKayit::KayitliOgrenciBolumuneAktar() {
  if (m_ogrenci->isEmpty() || m_ogrenci->currentRow() < 0)
    return;
  if (!ui::msg::onay(s("Bilgiler Aktarılacak Onaylıyor musunuz?"), this))
    return;
  const bool tamam = ui::guard(this, [this] {
    const qint64 id = ogrenciId();
    const int donem = kres::session().term;
    m_ogrenci->setValue(QStringLiteral("KAYITTURU"), 1);
    m_ogrenci->post();
    for (fb::Dataset *ds : {m_anne, m_baba})
      if (ds->isModified())
        ds->post();
    // The enrolment in the active term is written once, however often the
    // student comes and goes.
    const QVariantMap p{{QStringLiteral("d"), donem}, {QStringLiteral("o"), id}};
    // With a count of 1 the insert is skipped; with 0 the same parameter map p serves it. Both run
    // in m_tr, so a row inserted earlier in this transaction is counted as well.
    if (fb::Query::scalar(m_tr,
                          QStringLiteral("select count(*) from DONEMOGRENCI where DONEM = :d and"
                                         " OGRENCIID = :o"),
                          p)
            .toInt() == 0)
      fb::Query::execute(
          m_tr, QStringLiteral("insert into DONEMOGRENCI (DONEM, OGRENCIID) values (:d, :o)"), p);
    m_tr.commit();
    // Comes after the commit, so a failure to read the list again no longer undoes the transfer,
    // though the success message is then left out.
    listele(false);
  });
  if (tamam)
    ui::msg::bilgi(s("Bilgiler Aktarıldı."), this);
}

void TfrmOnKayit::EvAdresiniAl(bool anne) {
  fb::Dataset *ds = anne ? m_anne : m_baba;
  ui::guard(this, [&] {
    // Adds a parent row first if there is none. An address already typed is replaced, and the new
    // one waits for Kaydet like other edits.
    if (!veliHazirla(ds))
      return;
    ds->setValue(QStringLiteral("EVADRESI"), m_ogrenci->value(QStringLiteral("OGRENCIADRES")));
  });
}

void TfrmOnKayit::Rapor1() {
  ui::guard(this, [this] {
    kres::onKayitGrupRaporu(m_db, this, QStringLiteral("onkayit_grupraporu.fr3"));
  });
}

void TfrmOnKayit::Rapor2() {
  ui::guard(this, [this] {
    kres::onKayitGrupRaporu(m_db, this, QStringLiteral("onkayit_grupraporu_isimli.fr3"));
  });
}

void TfrmOnKayit::KayitFormu() {
  ui::guard(this, [this] {
    // The form prints the prospect shown, with what is typed but not saved.
    QObject sahip;
    // sahip on the stack owns the three copies: they last through the runTemplate call and are
    // freed when the lambda ends, also when the call throws.
    fb::MemoryDataset *ogrenci = anlikKopya(*m_ogrenci, &sahip);
    fb::MemoryDataset *anne = anlikKopya(*m_anne, &sahip);
    fb::MemoryDataset *baba = anlikKopya(*m_baba, &sahip);
    kres::reports::runTemplate(
        this, QStringLiteral("onkayitformu.fr3"), TdmodulRapor::Kip::Onizleme, true,
        [&](TdmodulRapor &modul) {
          // The template finds its data under these names, so renaming a source means changing the
          // template as well.
          modul.frxReport.addDataSource(QStringLiteral("rpOnKayit"), ogrenci);
          modul.frxReport.addDataSource(QStringLiteral("rpOnKayitAnne"), anne);
          modul.frxReport.addDataSource(QStringLiteral("rpOnKayitBaba"), baba);
        });
  });
}

void TfrmOnKayit::Rapor3() {
  // The dialog works in a transaction of its own, so edits not committed on this screen are not in
  // its report.
  TfrmRaporGrup d(m_db, this);
  d.exec();
}

// ---- TfrmOnKayitGorusmeBilgisi ---------------------------------------------------

TfrmOnKayitGorusmeBilgisi::TfrmOnKayitGorusmeBilgisi(fb::Connection &db, qint64 ogrenciId,
                                                     QWidget *parent)
    : QDialog(parent), m_tr(db) {
  setWindowTitle(s("Ön Kayıt Görüşme Bilgisi"));
  setAccessibleName(windowTitle());
  m_ogrenci = new fb::Dataset(m_tr, this);
  // The left join keeps the student when no interviewer is set or the person is missing from
  // PERSONEL; an inner join would give no row.
  m_ogrenci->setSelectSql(
      QStringLiteral("select O.ID, O.ONKAYITGORUSMETARIHI, O.ONKAYITGORUSMESAATI,"
                     " O.ONKAYITGORUSMESONUCU, O.ONKAYITGORUSMEDURUMU, P.ADISOYADI as GORUSENKISI"
                     " from OGRENCI O left join PERSONEL P on P.ID = O.ONKAYITGORUSENKISI"
                     " where O.ID = :id"));
  m_ogrenci->setParam(QStringLiteral("id"), ogrenciId);
  auto *v = new QVBoxLayout(this);
  m_form = new ui::FieldForm(this);
  ui::FieldOptions ro;
  ro.readOnly = true;
  using ui::FieldKind;
  m_form->setFields({
      {s("Görüşme Tarihi"), QStringLiteral("ONKAYITGORUSMETARIHI"), FieldKind::Date, ro},
      {s("Görüşme Saati"), QStringLiteral("ONKAYITGORUSMESAATI"), FieldKind::Time, ro},
      {s("Görüşme Sonucu"), QStringLiteral("ONKAYITGORUSMESONUCU"), FieldKind::Memo, ro},
      {s("Görüşme Durumu"), QStringLiteral("ONKAYITGORUSMEDURUMU"), FieldKind::Text, ro},
      {s("Görüşen Kişi"), QStringLiteral("GORUSENKISI"), FieldKind::Text, ro},
  });
  m_form->setDataset(m_ogrenci);
  for (const QString &c : m_form->columns())
    m_form->setFieldEnabled(c, false);
  v->addWidget(m_form, 1);
  auto *h = new QHBoxLayout;
  h->addStretch(1);
  dugme(this, h, s("Kapat"), [this] { reject(); });
  v->addLayout(h);
  resize(460, 320);
  ui::guard(this, [this] { m_ogrenci->open(); });
}

TfrmOnKayitGorusmeBilgisi::~TfrmOnKayitGorusmeBilgisi() {
  // The form shows m_ogrenci, and m_ogrenci reads through m_tr, hence this order ahead of the
  // members.
  delete m_form;
  delete m_ogrenci;
}

// ---- TfrmRaporGrup ---------------------------------------------------------------

TfrmRaporGrup::TfrmRaporGrup(fb::Connection &db, QWidget *parent) : QDialog(parent), m_tr(db) {
  setWindowTitle(s("Grup Raporu"));
  setAccessibleName(windowTitle());
  m_gruplar = new fb::Dataset(m_tr, this);
  m_gruplar->setSelectSql(
      QStringLiteral("select ID, IZAHAT from GENELTANIMLAR where TURU = :turu order by IZAHAT"));
  m_gruplar->setParam(QStringLiteral("turu"), kGrupTuru);
  m_rapor = new fb::Dataset(m_tr, this);
  auto *v = new QVBoxLayout(this);
  auto *f = new QFormLayout;
  m_grup = new ui::LookupCombo(this);
  m_grup->setAccessibleName(s("Grup Adı"));
  m_grup->setLookup(m_gruplar, QStringLiteral("IZAHAT"));
  f->addRow(s("Grup Adı"), m_grup);
  m_sadece = new QCheckBox(s("Sadece Durumu \"Kayıt Oldu\" Olanlar"), this);
  m_sadece->setAccessibleName(m_sadece->text());
  m_sadece->setChecked(true);
  f->addRow(m_sadece);
  v->addLayout(f);
  auto *h = new QHBoxLayout;
  h->addStretch(1);
  dugme(this, h, s("Listele"), [this] { Listele(); });
  dugme(this, h, s("Kapat"), [this] { reject(); });
  v->addLayout(h);
  resize(420, 130);
  ui::guard(this, [this] { m_gruplar->open(); });
  // Filling the model can select its first row; -1 set after the open means no group, and sorgula
  // then reports every group.
  m_grup->setCurrentIndex(-1);
}

TfrmRaporGrup::~TfrmRaporGrup() {
  delete m_grup;
  delete m_gruplar;
  delete m_rapor;
}

// Builds the report query from the two choices. With the box checked and a group chosen the
// condition is "KAYITTURU = 0 and ONKAYITGORUSMEDURUMU = :durum and GRUBU = :grup"; with neither,
// only the first part remains.
void TfrmRaporGrup::sorgula() {
  QStringList kosul{QStringLiteral("KAYITTURU = 0")};
  QVariantMap p;
  if (m_sadece->isChecked()) {
    kosul << QStringLiteral("ONKAYITGORUSMEDURUMU = :durum");
    p.insert(QStringLiteral("durum"), kKayitOldu);
  }
  if (m_grup->currentIndex() >= 0) {
    kosul << QStringLiteral("GRUBU = :grup");
    p.insert(QStringLiteral("grup"),
             m_gruplar->value(m_grup->currentIndex(), QStringLiteral("IZAHAT")));
  }
  // Closed first because Listele can be pressed several times on one dialog, each time with
  // another query text.
  m_rapor->close();
  kres::queries::apply(
      *m_rapor, {QStringLiteral("select ADI, SOYADI, OGRENCIEVTEL, OGRENCIISTEL, OGRENCICEPTEL,"
                                " OGRENCIADRES, GRUBU from OGRENCI where %1"
                                " order by GRUBU, ADI, SOYADI")
                     .arg(kosul.join(QStringLiteral(" and "))),
                 p});
  m_rapor->open();
}

void TfrmRaporGrup::Listele() {
  ui::guard(this, [this] {
    // Must run before the template, which gets m_rapor as "rpTmp"; if the query throws, no preview
    // is opened.
    sorgula();
    kres::reports::runTemplate(this, QStringLiteral("onkayit_grupraporu_secimli.fr3"),
                               TdmodulRapor::Kip::Onizleme, true, [this](TdmodulRapor &modul) {
                                 modul.frxReport.addDataSource(QStringLiteral("rpTmp"), m_rapor);
                               });
  });
}
