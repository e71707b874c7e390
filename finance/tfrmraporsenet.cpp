/*
 * Searches the instalment notes of a branch by many optional filters, shows them in a grid, and
 * passes the result on to reports, a spreadsheet or the SMS screen. The form is read in one place,
 * filtre, whose result listeyiDoldur turns into the query of the shared dataset m_liste. Listele
 * reloads and then previews; the parent phone list and the SMS recipients are built from the rows
 * already loaded. Their two buttons stay disabled until a load has succeeded.
 */
#include "finance/tfrmraporsenet.h"

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "data/helpers.h"
#include "finance/finansortak.h"
#include "finance/raporortak.h"
#include "reporting/engine/report.h"
#include "ui/editors.h"
#include "ui/grid.h"
#include "ui/gridexport.h"
#include "ui/guard.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using finans::SenetRaporFiltre;

namespace {

// Puts two widgets side by side, pushed to the left. The returned layout has no parent yet; the
// caller must add it to another layout, which then takes ownership.
QHBoxLayout *ikili(QWidget *a, QWidget *b) {
  auto *h = new QHBoxLayout;
  h->addWidget(a);
  h->addWidget(b);
  h->addStretch();
  return h;
}

} // namespace

TfrmRaporSenet::TfrmRaporSenet(fb::Connection &db, QWidget *parent) : QDialog(parent), m_tr(db) {
  setWindowTitle(QStringLiteral("Taksit Tahsilat Raporu"));
  setAccessibleName(windowTitle());
  const kres::Session &s = kres::session();
  m_liste = new fb::Dataset(m_tr, this);

  auto *v = new QVBoxLayout(this);
  auto *filtre = new QGroupBox(QStringLiteral("Sorgulama"), this);
  auto *g = new QGridLayout(filtre);
  int satir = 0;
  // Each logical column takes two grid columns, the caption and its editor: column 2 lands in grid
  // columns 4 and 5. The row is captured by reference, so every ++satir below moves the following
  // calls down.
  auto ekle = [&](int sutun, const QString &baslik, QWidget *w) {
    g->addWidget(new QLabel(baslik, filtre), satir, sutun * 2);
    g->addWidget(w, satir, sutun * 2 + 1);
  };
  auto ekleL = [&](int sutun, const QString &baslik, QLayout *l) {
    g->addWidget(new QLabel(baslik, filtre), satir, sutun * 2);
    g->addLayout(l, satir, sutun * 2 + 1);
  };

  // Offers classes that are active or have no state, and that belong to the session's term or to
  // no term. The term is bound once, when the dialog is built.
  m_sinif = finans::secimKutusu(
      filtre, m_tr,
      QStringLiteral("select ID, SINIFADI from SINIFLAR where (DURUMU = 1 or DURUMU is null)"
                     " and (DONEMID is null or DONEMID = :donem) order by SINIFADI"),
      {{QStringLiteral("donem"), s.term}}, QStringLiteral("SINIFADI"), QStringLiteral("Sınıf"));
  m_ogrenimSekli = finans::secimKutusu(
      filtre, m_tr,
      QStringLiteral("select ID, OGRENIMSEKLI from OGRENIMSEKLI order by OGRENIMSEKLI"), {},
      QStringLiteral("OGRENIMSEKLI"), QStringLiteral("Öğrenim Şekli"));
  m_kayitDurumu = new QComboBox(filtre);
  m_kayitDurumu->setAccessibleName(QStringLiteral("Kayıt Durumu"));
  // The empty first entry means no filter. filtre passes the chosen text itself, not its index, so
  // changing a caption also changes the value the query receives.
  m_kayitDurumu->addItems({QString(), QStringLiteral("Bekliyor"), QStringLiteral("Devam Ediyor"),
                           QStringLiteral("Tamamladı"), QStringLiteral("Dondurdu"),
                           QStringLiteral("İptal")});
  // SUBENO is selected as well because filtre needs the branch number, not the ID of the row.
  m_sube = finans::secimKutusu(filtre, m_tr,
                               QStringLiteral("select ID, SUBE, SUBENO from KURUM order by SUBENO"),
                               {}, QStringLiteral("SUBE"), QStringLiteral("Şube No"));
  m_donem = finans::secimKutusu(
      filtre, m_tr,
      QStringLiteral("select ID, DONEMADI from DONEM where SUBENO = :sube order by DONEMADI"),
      {{QStringLiteral("sube"), s.branch}}, QStringLiteral("DONEMADI"), QStringLiteral("Dönem"));
  m_tumDonemler = new QCheckBox(QStringLiteral("Tüm Dönemlerde Sorgula"), filtre);
  m_vade1 = finans::tarihKutusu(filtre, QStringLiteral("Vade Tarihi Başlangıç"));
  m_vade2 = finans::tarihKutusu(filtre, QStringLiteral("Vade Tarihi Bitiş"));
  m_odeme1 = finans::tarihKutusu(filtre, QStringLiteral("Ödeme Tarihi Başlangıç"));
  m_odeme2 = finans::tarihKutusu(filtre, QStringLiteral("Ödeme Tarihi Bitiş"));
  m_ozelAlan = new QLineEdit(filtre);
  m_ozelAlan->setAccessibleName(QStringLiteral("Özel Alan"));
  m_ozelAlan->setMaxLength(100); // OGRENCI.OZELALAN3
  m_aciklama = new QLineEdit(filtre);
  m_aciklama->setAccessibleName(QStringLiteral("Taksit Açıklama"));
  m_aciklama->setMaxLength(250); // SENETLER.ACIKLAMA

  ekle(0, QStringLiteral("Sınıf"), m_sinif);
  ekle(1, QStringLiteral("Öğrenim Şekli"), m_ogrenimSekli);
  ekle(2, QStringLiteral("Kayıt Durumu"), m_kayitDurumu);
  ++satir;
  ekle(0, QStringLiteral("Dönem"), m_donem);
  // Has no separate caption, so it spans both grid columns of logical column 1.
  g->addWidget(m_tumDonemler, satir, 2, 1, 2);
  ekle(2, QStringLiteral("Şube No"), m_sube);
  // Only a user with every right chooses another branch.
  const bool tamYetki = kres::hak(QStringLiteral("TAMYETKI"));
  m_sube->setVisible(tamYetki);
  // Hides the caption together with its combo. Grid column 4 holds the caption of logical column
  // 2, and the lookup works only while satir still points at this row.
  if (auto *etiket = g->itemAtPosition(satir, 4))
    etiket->widget()->setVisible(tamYetki);
  ++satir;
  ekleL(0, QStringLiteral("Vade Tarih Aralığı"), ikili(m_vade1, m_vade2));
  ekleL(1, QStringLiteral("Ödeme Tarih Aralığı"), ikili(m_odeme1, m_odeme2));
  ++satir;
  ekle(0, QStringLiteral("Özel Alan"), m_ozelAlan);
  ekle(1, QStringLiteral("Taksit Açıklama"), m_aciklama);
  ++satir;

  auto *durum = new QGroupBox(QStringLiteral("Ödeme Durum"), filtre);
  auto *dl = new QHBoxLayout(durum);
  auto *dg = new QButtonGroup(durum);
  m_odenen = new QRadioButton(QStringLiteral("Ödenen Senetler"), durum);
  m_odenmeyen = new QRadioButton(QStringLiteral("Ödenmeyen Senetler"), durum);
  m_tumu = new QRadioButton(QStringLiteral("Tüm Senetler"), durum);
  m_sadeceIptal = new QRadioButton(QStringLiteral("Sadece İptaller"), durum);
  // The button group makes the four choices exclusive, and the check below ensures that one is set
  // from the start.
  for (QRadioButton *r : {m_odenen, m_odenmeyen, m_tumu, m_sadeceIptal}) {
    dg->addButton(r);
    dl->addWidget(r);
  }
  m_odenen->setChecked(true);
  g->addWidget(durum, satir, 0, 1, 4);
  auto *sira = new QGroupBox(QStringLiteral("Sırala"), filtre);
  auto *sl = new QHBoxLayout(sira);
  auto *sg = new QButtonGroup(sira);
  m_siraVade = new QRadioButton(QStringLiteral("Vade Tarihine Göre"), sira);
  m_siraOdeme = new QRadioButton(QStringLiteral("Ödeme Tarihine Göre"), sira);
  m_siraIsim = new QRadioButton(QStringLiteral("İsme Göre"), sira);
  for (QRadioButton *r : {m_siraVade, m_siraOdeme, m_siraIsim}) {
    sg->addButton(r);
    sl->addWidget(r);
  }
  m_siraIsim->setChecked(true);
  // Shares the row with the payment state box: that one covers grid columns 0 to 3, this one 4 and
  // 5.
  g->addWidget(sira, satir, 4, 1, 2);
  ++satir;
  auto *kutular = new QHBoxLayout;
  m_iptalDahil = new QCheckBox(QStringLiteral("İptal Edilmiş Senetler Dahil"), filtre);
  m_avukat = new QCheckBox(QStringLiteral("Yalnızca Avukattakiler"), filtre);
  m_ayrilan = new QCheckBox(QStringLiteral("Ayrılan Öğrencileri Dahil Etme"), filtre);
  for (QCheckBox *c : {m_iptalDahil, m_avukat, m_ayrilan})
    kutular->addWidget(c);
  kutular->addStretch();
  g->addLayout(kutular, satir, 0, 1, 6);
  // The search also descends into the nested group boxes, so it names the radio buttons as well as
  // the check boxes. It must run after the last button of the filter area has been created.
  for (QAbstractButton *b : filtre->findChildren<QAbstractButton *>())
    b->setAccessibleName(b->text());
  // Only the editor columns stretch; the caption columns keep their natural width.
  g->setColumnStretch(1, 1);
  g->setColumnStretch(3, 1);
  g->setColumnStretch(5, 1);
  v->addWidget(filtre);

  m_grid = new ui::Grid(this);
  m_grid->setCaption(QStringLiteral("Taksitler"));
  using ui::ColumnFormat;
  // The parent and phone columns start hidden. smsAlicilari reads those fields from the dataset,
  // so their visibility here does not affect it.
  m_grid->setColumns({
      {QStringLiteral("Adı"),
       QStringLiteral("ADI"),
       ColumnFormat::Text,
       {.width = 110, .summary = ui::Summary::Count}},
      {QStringLiteral("Soyadı"), QStringLiteral("SOYADI"), ColumnFormat::Text, {.width = 110}},
      {QStringLiteral("Sınıf"), QStringLiteral("SINIFADI")},
      {QStringLiteral("Öğrenim Şekli"), QStringLiteral("OGRENIMSEKLIADI")},
      {QStringLiteral("Vade Tarihi"), QStringLiteral("VADETARIHI"), ColumnFormat::Date},
      {QStringLiteral("Vade Miktarı"),
       QStringLiteral("VADEMIKTARI"),
       ColumnFormat::Money,
       {.width = 120, .summary = ui::Summary::Sum}},
      {QStringLiteral("Ödeme Tarihi"), QStringLiteral("ODEMETARIHI"), ColumnFormat::Date},
      {QStringLiteral("Ödeme Miktarı"),
       QStringLiteral("ODEMEMIKTARI"),
       ColumnFormat::Money,
       {.width = 120, .summary = ui::Summary::Sum}},
      {QStringLiteral("Kalan"),
       QStringLiteral("KALAN"),
       ColumnFormat::Money,
       {.width = 120, .summary = ui::Summary::Sum}},
      {QStringLiteral("Açıklama"), QStringLiteral("ACIKLAMA"), ColumnFormat::Text, {.width = 140}},
      {QStringLiteral("Anne Adı"),
       QStringLiteral("ANNEADI"),
       ColumnFormat::Text,
       {.visible = false}},
      {QStringLiteral("Anne Cep"),
       QStringLiteral("ANNECEP"),
       ColumnFormat::Text,
       {.visible = false}},
      {QStringLiteral("Baba Adı"), QStringLiteral("BABA"), ColumnFormat::Text, {.visible = false}},
      {QStringLiteral("Baba Cep"),
       QStringLiteral("BABACEP"),
       ColumnFormat::Text,
       {.visible = false}},
      {QStringLiteral("Öğrenci Cep Tel"),
       QStringLiteral("OGRENCICEPTEL"),
       ColumnFormat::Text,
       {.visible = false}},
  });
  m_grid->setReadOnly(true);
  m_grid->setFooterVisible(true);
  m_grid->setDataset(m_liste);
  v->addWidget(m_grid, 1);

  auto *h = new QHBoxLayout;
  finans::raporDugmesi(this, h, QStringLiteral("Listele"), [this] { Listele(); });
  m_veliListesi = finans::raporDugmesi(this, h, QStringLiteral("Veli Telefonlu Liste"),
                                       [this] { VeliTelefonluListe(); });
  h->addSpacing(16);
  // These three choose the SMS recipients and are not part of the search filter. They sit outside
  // the filter box, so they get their accessible names here.
  m_anneye = new QCheckBox(QStringLiteral("Anneye"), this);
  m_babaya = new QCheckBox(QStringLiteral("Baba'ya"), this);
  m_iletisim = new QCheckBox(QStringLiteral("İletişim Telefonuna"), this);
  for (QCheckBox *c : {m_anneye, m_babaya, m_iletisim}) {
    c->setAccessibleName(c->text());
    h->addWidget(c);
  }
  m_sms = finans::raporDugmesi(this, h, QStringLiteral("Sms Gönder"), [this] { SmsGonder(); });
  h->addStretch();
  finans::raporDugmesi(this, h, QStringLiteral("Excel'e Aktar"), [this] { ExceleAktar(); });
  finans::raporDugmesi(this, h, QStringLiteral("Kapat"), [this] { reject(); });
  v->addLayout(h);
  // There are no rows to work on yet; listeyiDoldur enables both buttons after a load.
  m_sms->setEnabled(false);
  m_veliListesi->setEnabled(false);
  resize(1100, 680);
}

// Order matters: first the grid that shows the dataset, then the dataset itself, and only after
// this body the transaction m_tr that the dataset was created on.
TfrmRaporSenet::~TfrmRaporSenet() {
  delete m_grid;
  delete m_liste;
}

// Takes a snapshot of the form as it stands at the time of the call. Combos without a selection
// yield id 0 and leave their optional field empty, while unfilled text and date fields are passed
// on as they are.
SenetRaporFiltre TfrmRaporSenet::filtre() const {
  SenetRaporFiltre f;
  const kres::Session &s = kres::session();
  f.sube = s.branch;
  // The right is checked here again and not only when the combo is hidden, so the branch of the
  // session holds for anyone without it. With the right but no selection, the session's branch is
  // kept too.
  if (kres::hak(QStringLiteral("TAMYETKI"))) {
    const QString secilen = finans::secilenDeger(m_sube, QStringLiteral("SUBENO")).toString();
    if (!secilen.isEmpty())
      f.sube = secilen;
  }
  // The session's term and the term picked in the form travel separately; the latter is set only
  // if one was chosen.
  f.aktifDonem = s.term;
  if (const int d = finans::secilenId(m_donem))
    f.donem = d;
  f.tumDonemler = m_tumDonemler->isChecked();
  if (const int i = finans::secilenId(m_sinif))
    f.sinif = i;
  if (const int i = finans::secilenId(m_ogrenimSekli))
    f.ogrenimSekli = i;
  f.kayitDurumu = m_kayitDurumu->currentText();
  f.ozelAlan = m_ozelAlan->text();
  f.taksitAciklama = m_aciklama->text();
  // Falls through to paid notes, which is also the state the dialog starts with.
  f.durum = m_odenmeyen->isChecked()     ? SenetRaporFiltre::Durum::Odenmeyen
            : m_tumu->isChecked()        ? SenetRaporFiltre::Durum::Tumu
            : m_sadeceIptal->isChecked() ? SenetRaporFiltre::Durum::SadeceIptaller
                                         : SenetRaporFiltre::Durum::Odenen;
  f.iptallerDahil = m_iptalDahil->isChecked();
  f.avukattakiler = m_avukat->isChecked();
  f.ayrilanlariDahilEtme = m_ayrilan->isChecked();
  f.vade1 = m_vade1->date();
  f.vade2 = m_vade2->date();
  f.odeme1 = m_odeme1->date();
  f.odeme2 = m_odeme2->date();
  f.sira = m_siraVade->isChecked()    ? SenetRaporFiltre::Sira::VadeTarihi
           : m_siraOdeme->isChecked() ? SenetRaporFiltre::Sira::OdemeTarihi
                                      : SenetRaporFiltre::Sira::Isim;
  return f;
}

// Reloads the dataset from the current filters and tells the caller whether it may go on. A
// refused range returns early, leaving the old rows and the button states untouched; the second
// range is checked only if the first one passes.
bool TfrmRaporSenet::listeyiDoldur() {
  if (!finans::aralikGecerli(this, QStringLiteral("Vade Tarih Aralığı"), m_vade1, m_vade2) ||
      !finans::aralikGecerli(this, QStringLiteral("Ödeme Tarih Aralığı"), m_odeme1, m_odeme2))
    return false;
  const bool tamam = finans::komut(this, [this] {
    m_liste->close();
    kres::queries::apply(*m_liste, finans::senetTahsilatSorgusu(filtre()));
    m_liste->open();
  });
  // Sending messages needs just a successful load, even one with no rows, whereas the parent phone
  // list also needs at least one row. The row count is read only if the load succeeded.
  m_sms->setEnabled(tamam);
  m_veliListesi->setEnabled(tamam && m_liste->rowCount() > 0);
  return tamam;
}

// Previews the loaded rows with the given template; both reports use the same data source name and
// differ only in the template file. It does not query the notes again.
void TfrmRaporSenet::yazdir(const QString &sablon) {
  finans::komut(this, [&] {
    report::Report rapor;
    if (!finans::sablonYukle(rapor, sablon, this))
      return;
    rapor.addDataSource(
        std::make_shared<finans::DatasetKaynagi>(QStringLiteral("rpTahsilat"), m_liste));
    rapor.addDataSource(finans::kurumKaynagi(m_tr));
    // The term comes from the form as it is now, not as it was when the rows were loaded. 0 is
    // passed when none is chosen.
    finans::oturumDegiskenleri(rapor, m_tr, filtre().donem.value_or(0));
    finans::raporCalistir(rapor, finans::RaporModu::Onizleme, this);
  });
}

void TfrmRaporSenet::Listele() {
  if (listeyiDoldur())
    yazdir(QStringLiteral("sozlesmesenettahsilat.fr3"));
}

// Works on the rows already listed and does nothing while the list is closed or empty.
void TfrmRaporSenet::VeliTelefonluListe() {
  if (m_liste->isOpen() && m_liste->rowCount() > 0)
    yazdir(QStringLiteral("sozlesmesenettahsilat_veli.fr3"));
}

// Builds one entry per row and ticked recipient, without merging duplicates. With mother and
// father ticked, 10 rows give up to 20 entries, and 18 if two of the father's numbers are blank. A
// mother whose child has three listed notes appears three times, each with that note's dates and
// open amount. With nothing ticked the list is empty.
kres::SmsAliciListesi TfrmRaporSenet::smsAlicilari() const {
  kres::SmsAliciListesi l;
  if (!m_liste->isOpen())
    return l;
  auto deger = [this](int r, const char *alan) {
    return m_liste->value(r, QString::fromLatin1(alan));
  };
  for (int r = 0; r < m_liste->rowCount(); ++r) {
    // Adds an entry for the current row r, or nothing if the number is null or only blanks. Name
    // and number vary by recipient; the dates, the open amount and both parents' names come from
    // the row in each case.
    const auto ekle = [&](const QString &ad, const QVariant &telefon) {
      const QString tel = telefon.toString().trimmed();
      if (tel.isEmpty())
        return;
      kres::SmsAlici a;
      a.adisoyadi = ad;
      a.telefonu = telefonkarektertemizle(tel);
      a.vadetarihi = deger(r, "VADETARIHI").toDate();
      a.odemetarihi = deger(r, "ODEMETARIHI").toDate();
      a.tutar = finans::para(deger(r, "KALAN"));
      a.anneadi = deger(r, "ANNEADI").toString();
      a.babadi = deger(r, "BABA").toString();
      l << a;
    };
    if (m_anneye->isChecked())
      ekle(deger(r, "ANNEADI").toString(), deger(r, "ANNECEP"));
    if (m_babaya->isChecked())
      ekle(deger(r, "BABA").toString(), deger(r, "BABACEP"));
    if (m_iletisim->isChecked())
      ekle(finans::adSoyad(deger(r, "ADI"), deger(r, "SOYADI")), deger(r, "OGRENCICEPTEL"));
  }
  return l;
}

void TfrmRaporSenet::SmsGonder() {
  if (!m_liste->isOpen())
    return;
  kres::SmsAliciListesi alicilar;
  {
    // The override cursor is a stack in Qt, so this call needs its matching restore once the list
    // is built.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    alicilar = smsAlicilari();
    QApplication::restoreOverrideCursor();
  }
  // The recipients travel as a QVariant under the key kSmsAlicilari, which the opened screen has
  // to read with the same list type. An empty list is passed on as well.
  finans::ekranAc(this, QStringLiteral("TfrmSmsGonder"),
                  {{QString(kres::kSmsAlicilari), QVariant::fromValue(alicilar)}});
}

// Exports from the grid, so it neither reloads the rows nor reads the filter fields.
void TfrmRaporSenet::ExceleAktar() {
  ui::exportGrid(*m_grid, QStringLiteral("xls"), this);
}
