/*
 * Edits one activity together with its participants and its payment plan, all inside a single
 * transaction that only saving commits. Participant and plan rows carry the activity's ID, so the
 * methods that add them post the activity row first and then bind the ID to the lists again.
 * Adding, removing and planning therefore change the database only provisionally; closing the card
 * without saving undoes all of it. Saving posts the activity, hands the plan over for distribution
 * and commits in that order.
 */
#include "education/tfrmfaaliyetekle.h"

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "data/fb/query.h"
#include "education/ekranortak.h"
#include "education/faaliyet.h"
#include "finance/finansortak.h"
#include "finance/raporortak.h"
#include "finance/tahsilat.h"
#include "ui/editors.h"
#include "ui/enternavigation.h"
#include "ui/fieldform.h"
#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/msg.h"

#include <QAbstractItemModel>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

using finans::raporDugmesi;

namespace {

// Ends inside the last join condition on purpose: adaylariOku() appends an optional further join
// and then the where clause. The joins can yield a student several times, once for each matching
// term record, hence the distinct; the columns sorted by later must stay in the select list for
// it.
const QString kAdaySql = QStringLiteral("select distinct O.ID, O.ADI, O.SOYADI from OGRENCI O"
                                        " join DONEMOGRENCI DO on DO.OGRENCIID = O.ID"
                                        " join DONEM D on D.ID = DO.DONEM and D.SUBENO = :sube");

} // namespace

TfrmFaaliyetEkle::TfrmFaaliyetEkle(fb::Connection &db, qint64 id, QWidget *parent)
    : QDialog(parent), m_tr(db) {
  setWindowTitle(QStringLiteral("Etkinlik Ekleme Kartı"));
  setAccessibleName(windowTitle());
  const kres::Session &oturum = kres::session();

  m_faaliyet = new fb::Dataset(m_tr, this);
  m_faaliyet->setSelectSql(QStringLiteral("select * from FAALIYETLER where ID = :id"));
  m_faaliyet->setTableName(QStringLiteral("FAALIYETLER"));
  m_faaliyet->setGeneratorName(QStringLiteral("GEN_FAALIYETLER_ID"));
  // Runs for a row started by append(), so an existing activity keeps its own branch, user and
  // term. The session is read again at that moment instead of being captured from the constructor.
  m_faaliyet->onNewRow = [](fb::AbstractDataset &d) {
    const kres::Session &s = kres::session();
    d.setValue(QStringLiteral("SUBENO"), s.branch);
    d.setValue(QStringLiteral("KAYDIALAN"), s.userName);
    d.setValue(QStringLiteral("DONEM"), s.term);
    d.setValue(QStringLiteral("DURUMU"), 0);
  };
  // Gets no query here and stays closed until one of the two list buttons is pressed, which is why
  // the adding methods check isOpen() first.
  m_adaylar = new fb::Dataset(m_tr, this);
  m_katilimcilar = new fb::Dataset(m_tr, this);
  m_katilimcilar->setSelectSql(
      QStringLiteral("select * from FAALIYETLEROGRENCI where FAALIYETID = :f order by ID"));
  m_plan = new fb::Dataset(m_tr, this);
  // REFERANSID alone is not enough to pick the plan: a row with another REFERANS can carry the
  // same number. "ref" is fixed for the card's lifetime, while "f" is bound again whenever the
  // plan is rebuilt.
  m_plan->setSelectSql(QStringLiteral("select * from SENETLER where REFERANSID = :f"
                                      " and REFERANS = :ref order by VADETARIHI, ID"));
  m_plan->setParam(QStringLiteral("ref"), egitim::etkinlikTanim());

  auto *v = new QVBoxLayout(this);
  m_sayfalar = new QTabWidget(this);
  v->addWidget(m_sayfalar, 1);

  // ---- "Etkinlik Bilgisi"
  using ui::FieldKind;
  auto *bilgi = new QWidget(m_sayfalar);
  auto *bv = new QVBoxLayout(bilgi);
  m_form = new ui::FieldForm(bilgi);
  m_form->setColumns(2);
  m_form->setFields({
      {QStringLiteral("Etkinlik Adı"),
       QStringLiteral("FAALIYETADI"),
       FieldKind::Text,
       {.required = true, .wide = true}},
      {QStringLiteral("Faaliyet Başlangıç Tarihi"), QStringLiteral("BASLANGICTARIHI"),
       FieldKind::Date},
      {QStringLiteral("Faaliyet Bitiş Tarihi"), QStringLiteral("BITISTARIHI"), FieldKind::Date},
      {QStringLiteral("Faaliyeti Yapacak Öğretmen"), QStringLiteral("OGRETMEN")},
      {QStringLiteral("Faaliyeti Dışarıdan Yapan Kişi veya Kurum"),
       QStringLiteral("FAALIYETIDISARIDANYAPAN")},
      {QStringLiteral("Faaliyet Tutarı"), QStringLiteral("FAALIYETTOPLAMTUTAR"), FieldKind::Money},
      {QStringLiteral("Etkinlik Tamamlandı"), QStringLiteral("DURUMU"), FieldKind::Flag},
      {QStringLiteral("Kısa Açıklama"),
       QStringLiteral("KISAACIKLAMA"),
       FieldKind::Memo,
       {.wide = true}},
      {QStringLiteral("Notlar"), QStringLiteral("ACIKLAMA"), FieldKind::Memo, {.wide = true}},
      {QStringLiteral("Özel Alan-1"), QStringLiteral("OZELALAN1")},
      {QStringLiteral("Özel Alan-2"), QStringLiteral("OZELALAN2")},
  });
  bv->addWidget(m_form);
  auto *ipucu = new QLabel(
      QStringLiteral("Özel Alan-1 ve Özel Alan-2 kendi kullanımınız içindir; istediğiniz bilgiyi "
                     "yazabilirsiniz."),
      bilgi);
  ipucu->setWordWrap(true);
  bv->addWidget(ipucu);
  bv->addStretch();
  m_sayfalar->addTab(bilgi, QStringLiteral("Etkinlik Bilgisi"));

  // ---- "Etkinlikte Yeralacak Öğrenciler"
  auto *ogr = new QWidget(m_sayfalar);
  auto *ov = new QVBoxLayout(ogr);
  auto *suzgec = new QHBoxLayout;
  suzgec->addWidget(new QLabel(QStringLiteral("Sınıfı"), ogr));
  // Offers classes whose DURUMU is 1 or unset and which belong to the session's term or to no
  // term. The box and its list are released by hand in the destructor.
  m_sinif = finans::secimKutusu(
      ogr, m_tr,
      QStringLiteral("select ID, SINIFADI from SINIFLAR where (DURUMU = 1 or DURUMU is null)"
                     " and (DONEMID is null or DONEMID = :donem) order by SINIFADI"),
      {{QStringLiteral("donem"), oturum.term}}, QStringLiteral("SINIFADI"),
      QStringLiteral("Sınıfı"));
  suzgec->addWidget(m_sinif, 1);
  suzgec->addWidget(new QLabel(QStringLiteral("Öğrenim Şekli"), ogr));
  m_ogrenimSekli = finans::secimKutusu(
      ogr, m_tr, QStringLiteral("select ID, OGRENIMSEKLI from OGRENIMSEKLI order by OGRENIMSEKLI"),
      {}, QStringLiteral("OGRENIMSEKLI"), QStringLiteral("Öğrenim Şekli"));
  suzgec->addWidget(m_ogrenimSekli, 1);
  raporDugmesi(ogr, suzgec, QStringLiteral("Listele"), [this] { Listele(); });
  raporDugmesi(ogr, suzgec, QStringLiteral("Tüm Öğrenciler"), [this] { TumOgrenciler(); });
  ov->addLayout(suzgec);
  auto *listeler = new QHBoxLayout;
  using ui::ColumnFormat;
  const ui::GridColumnOptions sayac{.summary = ui::Summary::Count,
                                    .summaryCaption = QStringLiteral("Öğrenci Sayısı: ")};
  auto *adayKutu = new QGroupBox(QStringLiteral("[Öğrenciler]"), ogr);
  m_adayListe = new ui::Grid(adayKutu);
  m_adayListe->setCaption(QStringLiteral("Öğrenciler"));
  m_adayListe->setColumns(
      {{QStringLiteral("Adı"), QStringLiteral("ADI"), ColumnFormat::Text, sayac},
       {QStringLiteral("Soyadı"), QStringLiteral("SOYADI")}});
  m_adayListe->setFooterVisible(true);
  m_adayListe->setDataset(m_adaylar);
  connect(m_adayListe, &ui::Grid::rowDoubleClicked, this, [this] { Ekle(); });
  (new QVBoxLayout(adayKutu))->addWidget(m_adayListe);
  listeler->addWidget(adayKutu, 1);
  auto *oklar = new QVBoxLayout;
  oklar->addStretch();
  raporDugmesi(ogr, oklar, QStringLiteral(">"), [this] { Ekle(); });
  raporDugmesi(ogr, oklar, QStringLiteral(">>"), [this] { HepsiniEkle(); });
  raporDugmesi(ogr, oklar, QStringLiteral("<"), [this] { Cikar(); });
  raporDugmesi(ogr, oklar, QStringLiteral("<<"), [this] { HepsiniCikar(); });
  oklar->addStretch();
  listeler->addLayout(oklar);
  auto *katKutu = new QGroupBox(QStringLiteral("[Faaliyete Katılan Öğrenciler]"), ogr);
  m_katilimciListe = new ui::Grid(katKutu);
  m_katilimciListe->setCaption(QStringLiteral("Faaliyete Katılan Öğrenciler"));
  m_katilimciListe->setColumns(
      {{QStringLiteral("İsmi"), QStringLiteral("ADISOYADI"), ColumnFormat::Text, sayac}});
  m_katilimciListe->setFooterVisible(true);
  m_katilimciListe->setDataset(m_katilimcilar);
  connect(m_katilimciListe, &ui::Grid::rowDoubleClicked, this, [this] { Cikar(); });
  (new QVBoxLayout(katKutu))->addWidget(m_katilimciListe);
  listeler->addWidget(katKutu, 1);
  ov->addLayout(listeler, 1);
  m_sayfalar->addTab(ogr, QStringLiteral("Etkinlikte Yeralacak Öğrenciler"));

  // ---- "Faaliyet Ödeme Planı"
  auto *plan = new QWidget(m_sayfalar);
  auto *ph = new QHBoxLayout(plan);
  auto *girdiler = new QWidget(plan);
  auto *pf = new QFormLayout(girdiler);
  m_girdiler = egitim::odemePlaniGirdileri(girdiler, pf);
  ui::installEnterNavigation(girdiler);
  auto *sol = new QVBoxLayout;
  sol->addWidget(girdiler);
  auto *pd = new QHBoxLayout;
  raporDugmesi(plan, pd, QStringLiteral("Oluştur"), [this] { Olustur(); });
  raporDugmesi(plan, pd, QStringLiteral("Ödeme Planı Sil"), [this] { OdemePlaniSil(); });
  sol->addLayout(pd);
  sol->addStretch();
  ph->addLayout(sol);
  m_planListe = new ui::Grid(plan);
  m_planListe->setCaption(QStringLiteral("Ödeme Planı"));
  m_planListe->setColumns({
      {QStringLiteral("Vade Tarihi"),
       QStringLiteral("VADETARIHI"),
       ColumnFormat::Date,
       {.summary = ui::Summary::Count, .summaryCaption = QStringLiteral("Taksit Sayısı: ")}},
      {QStringLiteral("Vade Miktarı"),
       QStringLiteral("VADEMIKTARI"),
       ColumnFormat::Money,
       {.summary = ui::Summary::Sum}},
      {QStringLiteral("Ödeme Tarihi"), QStringLiteral("ODEMETARIHI"), ColumnFormat::Date},
      {QStringLiteral("Ödeme Miktarı"),
       QStringLiteral("ODEMEMIKTARI"),
       ColumnFormat::Money,
       {.summary = ui::Summary::Sum}},
  });
  m_planListe->setFilterRowVisible(false);
  m_planListe->setFooterVisible(true);
  m_planListe->setDataset(m_plan);
  ph->addWidget(m_planListe, 1);
  m_sayfalar->addTab(plan, QStringLiteral("Faaliyet Ödeme Planı"));
  // The plan's total starts as the activity's price.
  connect(m_sayfalar, &QTabWidget::currentChanged, this, [this, plan](int) {
    // Fills the total only while it is empty, so an amount the user typed is kept. With a price of
    // 1500 the first visit shows 1500; if the price is then changed to 1800, a second visit still
    // shows 1500.
    if (m_sayfalar->currentWidget() == plan && !m_girdiler.toplam->money())
      if (auto m = Money::fromVariant(m_faaliyet->value(QStringLiteral("FAALIYETTOPLAMTUTAR"))))
        m_girdiler.toplam->setMoney(*m);
  });

  auto *alt = new QHBoxLayout;
  alt->addStretch();
  raporDugmesi(this, alt, QStringLiteral("Kaydet"), [this] { Kaydet(); });
  raporDugmesi(this, alt, QStringLiteral("Kapat"), [this] { reject(); });
  v->addLayout(alt);

  ui::guard(this, [&] {
    m_faaliyet->setParam(QStringLiteral("id"), id);
    m_faaliyet->open();
    // An ID that finds no row is treated like 0: the card starts a new activity. The form is bound
    // only afterwards, when there is a row to show.
    if (id == 0 || m_faaliyet->isEmpty())
      m_faaliyet->append();
    m_form->setDataset(m_faaliyet);
    // For a new activity both lists start out without rows of their own. The adding methods do not
    // rely on the ID read here; they bind it again after posting the row.
    m_katilimcilar->setParam(QStringLiteral("f"), faaliyetId());
    m_katilimcilar->open();
    m_plan->setParam(QStringLiteral("f"), faaliyetId());
    m_plan->open();
  });
  m_form->focusField(QStringLiteral("FAALIYETADI"));
  resize(980, 640);
}

TfrmFaaliyetEkle::~TfrmFaaliyetEkle() {
  // Widgets bound to the datasets go first; the transaction then rolls back
  // whatever "Kaydet" did not commit.
  delete m_form;
  for (ui::LookupCombo *k : {m_sinif, m_ogrenimSekli}) {
    // The model has to be fetched while the combo still exists, and deleted after it, so that the
    // combo never points to a list that is gone.
    QAbstractItemModel *liste = k->model();
    delete k;
    delete liste;
  }
  delete m_adayListe;
  delete m_katilimciListe;
  delete m_planListe;
  // The datasets are children of the dialog, but QObject deletes children only after this class's
  // members, m_tr among them, have been destroyed. Deleting them here keeps the transaction alive
  // for as long as they are.
  delete m_faaliyet;
  delete m_adaylar;
  delete m_katilimcilar;
  delete m_plan;
}

qint64 TfrmFaaliyetEkle::faaliyetId() const {
  // 0 means there is no current activity row.
  if (!m_faaliyet || m_faaliyet->currentRow() < 0)
    return 0;
  return m_faaliyet->value(QStringLiteral("ID")).toLongLong();
}

void TfrmFaaliyetEkle::faaliyetiYaz() {
  // Posting makes the row visible to the other statements of this transaction, without committing
  // it. Callers that go on to write dependent rows must call this first.
  if (m_faaliyet->isModified())
    m_faaliyet->post();
}

// ------------------------------------------------------------ participants

void TfrmFaaliyetEkle::adaylariOku(bool suzgecli) {
  const kres::Session &s = kres::session();
  QString sql = kAdaySql;
  QVariantMap p{{QStringLiteral("sube"), s.branch}, {QStringLiteral("donem"), s.term}};
  if (suzgecli) {
    // The term is tested in the join condition so that students without an education record for
    // the term stay in the result; in the where clause the test would drop them. Their E.DURUMU is
    // null, which the next condition lets through, while cancelled records are left out.
    sql += QStringLiteral(" left join EGITIMLER E on E.OGRENCIID = O.ID and E.DONEMI = :donem"
                          " where (E.DURUMU is null or E.DURUMU <> :iptal)");
    p.insert(QStringLiteral("iptal"), QStringLiteral("İptal"));
    // 0 means nothing is chosen and adds no condition. Once a class or a form of education is
    // chosen, students without an education record drop out, because a null column equals no
    // value. Choosing class 5 thus lists only those whose record for the term names class 5.
    if (const int sinif = finans::secilenId(m_sinif)) {
      sql += QStringLiteral(" and E.SINIFI = :sinif");
      p.insert(QStringLiteral("sinif"), sinif);
    }
    if (const int sekil = finans::secilenId(m_ogrenimSekli)) {
      sql += QStringLiteral(" and E.OGRENIMSEKLI = :sekil");
      p.insert(QStringLiteral("sekil"), sekil);
    }
    // The filtered text already has its where clause, so the common conditions continue it with
    // "and"; the plain text still needs the "where".
    sql += QStringLiteral(" and");
  } else {
    sql += QStringLiteral(" where");
  }
  sql += QStringLiteral(" O.KAYITTURU = 1 and O.SUBENO = :sube and DO.DONEM = :donem"
                        " order by O.ADI, O.SOYADI");
  m_adaylar->close();
  m_adaylar->setSelectSql(sql);
  // The map holds just the names used in the text: those of the optional conditions were inserted
  // together with their clause. A new condition must keep the two in step.
  for (auto it = p.cbegin(); it != p.cend(); ++it)
    m_adaylar->setParam(it.key(), it.value());
  m_adaylar->open();
}

void TfrmFaaliyetEkle::Listele() {
  ui::guard(this, [this] { adaylariOku(true); });
}

void TfrmFaaliyetEkle::TumOgrenciler() {
  ui::guard(this, [this] { adaylariOku(false); });
}

bool TfrmFaaliyetEkle::katilimciEkle(int satir, bool *uyarildi) {
  // The activity must be stored before a participant can refer to its ID. After the first call
  // there is usually nothing left to post, so repeating this in a loop costs little.
  faaliyetiYaz();
  const kres::Session &s = kres::session();
  // The namespace has to be written out: inside the class the bare name finds this method, not the
  // function that inserts the row.
  const bool eklendi = egitim::katilimciEkle(
      m_tr, faaliyetId(), m_adaylar->value(satir, QStringLiteral("ID")).toLongLong(),
      m_adaylar->value(satir, QStringLiteral("ADI")).toString(),
      m_adaylar->value(satir, QStringLiteral("SOYADI")).toString(), s.branch, s.userName);
  // A false result means the student is already in the activity. Without a flag the user is told
  // each time; with one, only the first time in a run. If 5 of 30 candidates are already in, one
  // message appears and the other 25 are still added.
  if (!eklendi && !(uyarildi && *uyarildi)) {
    ui::msg::uyari(QStringLiteral("Bu Öğrenciyi Daha Önce Eklediniz!"), this);
    if (uyarildi)
      *uyarildi = true;
  }
  return eklendi;
}

bool TfrmFaaliyetEkle::Ekle() {
  if (!m_adaylar->isOpen() || m_adaylar->currentRow() < 0)
    return false;
  bool eklendi = false;
  ui::guard(this, [&] {
    eklendi = katilimciEkle(m_adaylar->currentRow(), nullptr);
    // Reopened even when the student was refused as a duplicate. The list is ordered by ID, so
    // last() moves to the row just added.
    m_katilimcilar->setParam(QStringLiteral("f"), faaliyetId());
    m_katilimcilar->open();
    m_katilimcilar->last();
  });
  return eklendi;
}

void TfrmFaaliyetEkle::HepsiniEkle() {
  if (!m_adaylar->isOpen())
    return;
  ui::guard(this, [this] {
    // Shared by the whole run, so that the warning appears at most once. The participant list is
    // reopened after the loop, not for each student.
    bool uyarildi = false;
    for (int i = 0; i < m_adaylar->rowCount(); ++i)
      katilimciEkle(i, &uyarildi);
    m_katilimcilar->setParam(QStringLiteral("f"), faaliyetId());
    m_katilimcilar->open();
  });
}

void TfrmFaaliyetEkle::Cikar() {
  if (!m_katilimcilar->isOpen() || m_katilimcilar->currentRow() < 0)
    return;
  // No question is asked, since the removal becomes final only with "Kaydet".
  ui::guard(this, [this] { m_katilimcilar->remove(); });
}

void TfrmFaaliyetEkle::HepsiniCikar() {
  ui::guard(this, [this] {
    // Deletes past the dataset with a single statement, so the list still shows the old rows until
    // it is refreshed.
    fb::Query::execute(m_tr, QStringLiteral("delete from FAALIYETLEROGRENCI where FAALIYETID = :f"),
                       {{QStringLiteral("f"), faaliyetId()}});
    m_katilimcilar->refresh();
  });
}

// ------------------------------------------------------------ payment plan

bool TfrmFaaliyetEkle::planSilOnayli() {
  if (!ui::msg::onay(QStringLiteral("Ödeme Planını Silmek İstiyor musunuz?"), this))
    return false;
  // A plan with payments is refused by throwing, which also leaves the calling command: "Oluştur"
  // then writes no new plan beside the old one. For this reason the method may be called only
  // inside finans::komut.
  if (egitim::planSil(m_tr, faaliyetId()) == egitim::SilmeSonucu::OdemeVar)
    throw finans::Ret(egitim::odemeVarMesaji());
  m_plan->refresh();
  return true;
}

bool TfrmFaaliyetEkle::OdemePlaniSil() {
  bool silindi = false;
  finans::komut(this, [&] {
    // If the user declines or the deletion is refused, silindi keeps its false.
    faaliyetiYaz();
    silindi = planSilOnayli();
  });
  return silindi;
}

bool TfrmFaaliyetEkle::Olustur() {
  return finans::komut(this, [this] {
    // Page 2 is the payment plan, by the order of the addTab() calls; a page inserted before it
    // would make this check the wrong dates.
    if (!ui::checkDates(m_sayfalar->widget(2)))
      return;
    // Worked out before anything is posted or deleted, so an error in the inputs leaves the old
    // plan as it was. An empty total is passed on as zero.
    const QList<finans::Taksit> plan = egitim::etkinlikPlani(
        m_girdiler.toplam->money().value_or(Money()), m_girdiler.vadeTarihi->date(),
        m_girdiler.vadeGun->currentText(), m_girdiler.vadeSayisi->currentText());
    faaliyetiYaz();
    // An existing plan goes first, in this card's transaction: a second
    // "Oluştur" replaces the first one, and nobody keeps the old plan beside
    // the new one. Declined or blocked, nothing is made.
    if (!m_plan->isEmpty()) {
      // Replacing a plan takes two confirmations, this one and the one in planSilOnayli().
      // Declining either leaves the existing plan in place.
      if (!ui::msg::onay(QStringLiteral("Mevcut Ödeme Planı Silinecek Onaylıyor musunuz?"), this))
        return;
      if (!planSilOnayli())
        return;
    }
    egitim::planYaz(
        m_tr, faaliyetId(), plan,
        egitim::taksitAciklamasi(m_girdiler.aciklama->text(),
                                 m_faaliyet->value(QStringLiteral("FAALIYETADI")).toString()));
    // The activity may have been posted for the first time just above, so the ID is bound again
    // before the new plan is read.
    m_plan->setParam(QStringLiteral("f"), faaliyetId());
    m_plan->open();
    // Remembered until the save, where planiDagit() is told that the plan was made anew in this
    // card.
    m_planYenilendi = true;
  });
}

bool TfrmFaaliyetEkle::Kaydet() {
  bool kaydedildi = false;
  ui::guard(this, [&] {
    // A name of spaces alone counts as empty. The first page is brought forward before the field
    // gets the focus, because the user may be on another page.
    if (m_faaliyet->value(QStringLiteral("FAALIYETADI")).toString().trimmed().isEmpty()) {
      m_sayfalar->setCurrentIndex(0);
      ui::msg::goster(QString(), QStringLiteral("Etkinlik Adını Boş Bırakamazsınız!"),
                      ui::msg::Icon::Warning, this);
      m_form->focusField(QStringLiteral("FAALIYETADI"));
      return;
    }
    if (!ui::checkDates(m_form))
      return;
    // The order matters: planiDagit() needs the stored activity's ID, and its work belongs to the
    // same commit, so activity, participants and plan are saved together or not at all.
    faaliyetiYaz();
    egitim::planiDagit(m_tr, faaliyetId(), m_planYenilendi, kres::session().branch);
    m_tr.commit();
    // Cleared only after the commit. If a step above fails, the card stays open and the next
    // "Kaydet" still passes on that the plan is new.
    m_planYenilendi = false;
    kaydedildi = true;
    accept();
  });
  return kaydedildi;
}
