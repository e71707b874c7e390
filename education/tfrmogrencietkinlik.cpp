/*
 * Creates and removes a student's instalment plans for activities, with nothing permanent until
 * Kaydet commits. The SENETLER dataset only shows the instalments; functions of egitim write and
 * delete them in the same transaction, and a refresh then brings the result into the grid. The
 * activity chosen in the combo box ties the parts together: choosing it presets the plan's total,
 * and both Olustur and OdemePlaniSil act on it.
 */
#include "education/tfrmogrencietkinlik.h"

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "data/fb/query.h"
#include "education/ekranortak.h"
#include "education/faaliyet.h"
#include "finance/finansmetinleri.h"
#include "finance/finansortak.h"
#include "finance/raporortak.h"
#include "finance/tahsilat.h"
#include "ui/editors.h"
#include "ui/enternavigation.h"
#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/msg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using finans::raporDugmesi;

TfrmOgrenciEtkinlik::TfrmOgrenciEtkinlik(fb::Connection &db, qint64 ogrenciId, QWidget *parent)
    : QDialog(parent), m_tr(db), m_ogrenci(ogrenciId) {
  setWindowTitle(QStringLiteral("Etkinlik Taksitleri"));
  setAccessibleName(windowTitle());
  m_taksitler = new fb::Dataset(m_tr, this);
  // The left join keeps an instalment in the list, without a name, when its activity has no row in
  // FAALIYETLER. The list covers all of the student's activities, not just the chosen one.
  m_taksitler->setSelectSql(QStringLiteral(
      "select S.ID, F.FAALIYETADI, S.VADETARIHI, S.VADEMIKTARI, S.ODEMETARIHI, S.ODEMEMIKTARI"
      " from SENETLER S left join FAALIYETLER F on F.ID = S.REFERANSID"
      " where S.OGRENCIID = :o and S.REFERANS = :ref order by S.VADETARIHI, S.ID"));
  m_taksitler->setParam(QStringLiteral("o"), ogrenciId);
  m_taksitler->setParam(QStringLiteral("ref"), finans::etkinlikOgrenci());

  auto *v = new QVBoxLayout(this);
  auto *ad = new QLabel(this);
  ad->setAccessibleName(QStringLiteral("Öğrenci"));
  QFont f = ad->font();
  f.setBold(true);
  ad->setFont(f);
  v->addWidget(ad);
  auto *ust = new QHBoxLayout;
  auto *girdiler = new QWidget(this);
  auto *pf = new QFormLayout(girdiler);
  m_faaliyet = finans::secimKutusu(
      girdiler, m_tr,
      QStringLiteral("select ID, FAALIYETADI from FAALIYETLER order by FAALIYETADI, ID"), {},
      QStringLiteral("FAALIYETADI"), QStringLiteral("Faaliyet Adı"));
  // The combo box's model is kept so that the destructor can delete it. If the model were of
  // another type the cast would give null, which delete ignores.
  m_faaliyetler = qobject_cast<fb::Dataset *>(m_faaliyet->model());
  pf->addRow(QStringLiteral("Faaliyet Adı"), m_faaliyet);
  m_girdiler = egitim::odemePlaniGirdileri(girdiler, pf);
  ui::installEnterNavigation(girdiler);
  ust->addWidget(girdiler, 1);
  auto *komutlar = new QVBoxLayout;
  raporDugmesi(this, komutlar, QStringLiteral("Oluştur"), [this] { Olustur(); });
  raporDugmesi(this, komutlar, QStringLiteral("Ödeme Planı Sil"), [this] { OdemePlaniSil(); });
  komutlar->addStretch();
  ust->addLayout(komutlar);
  v->addLayout(ust);

  using ui::ColumnFormat;
  m_grid = new ui::Grid(this);
  m_grid->setCaption(windowTitle());
  m_grid->setColumns({
      {QStringLiteral("Faaliyet Adı"),
       QStringLiteral("FAALIYETADI"),
       ColumnFormat::Text,
       {.summary = ui::Summary::Count, .summaryCaption = QStringLiteral("Taksit Sayısı: ")}},
      {QStringLiteral("Vade Tarihi"), QStringLiteral("VADETARIHI"), ColumnFormat::Date},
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
  m_grid->setFilterRowVisible(false);
  m_grid->setFooterVisible(true);
  m_grid->setDataset(m_taksitler);
  v->addWidget(m_grid, 1);
  auto *alt = new QHBoxLayout;
  alt->addStretch();
  raporDugmesi(this, alt, QStringLiteral("Kaydet"), [this] { Kaydet(); });
  raporDugmesi(this, alt, QStringLiteral("Kapat"), [this] { reject(); });
  v->addLayout(alt);

  // The names are kept in members because Olustur passes them on with the plan. If the student is
  // not found they stay empty and the instalments are still opened.
  ui::guard(this, [&] {
    fb::Query q(m_tr, QStringLiteral("select ADI, SOYADI from OGRENCI where ID = :o"));
    q.bind(QStringLiteral("o"), ogrenciId);
    q.exec();
    if (q.next()) {
      m_adi = q.value(0).toString();
      m_soyadi = q.value(1).toString();
    }
    m_taksitler->open();
  });
  ad->setText(finans::adSoyad(m_adi, m_soyadi));
  // The plan's total starts as the chosen activity's price.
  connect(m_faaliyet, &QComboBox::currentIndexChanged, this, [this](int satir) {
    // Qt reports -1 when nothing is chosen; the total then stays as it is.
    if (satir < 0)
      return;
    ui::guard(this, [&] {
      const QVariant fiyat = fb::Query::scalar(
          m_tr, QStringLiteral("select FAALIYETTOPLAMTUTAR from FAALIYETLER where ID = :f"),
          {{QStringLiteral("f"), seciliFaaliyet()}});
      // If the price yields no amount, the total already in the field is left alone.
      if (auto m = Money::fromVariant(fiyat))
        m_girdiler.toplam->setMoney(*m);
    });
  });
  resize(820, 560);
}

// The grid and the combo box go before the datasets they show, and all of them before m_tr, which
// is destroyed after this body. Left to QDialog, they would be deleted after the transaction.
TfrmOgrenciEtkinlik::~TfrmOgrenciEtkinlik() {
  delete m_grid;
  delete m_faaliyet;
  delete m_faaliyetler;
  delete m_taksitler;
}

qint64 TfrmOgrenciEtkinlik::seciliFaaliyet() const {
  return finans::secilenId(m_faaliyet);
}

bool TfrmOgrenciEtkinlik::Olustur() {
  return finans::komut(this, [this] {
    if (!ui::checkDates(this))
      return;
    const qint64 faaliyet = seciliFaaliyet();
    // An id of 0 stands for no chosen activity; throwing Ret hands the message to komut and skips
    // the rest.
    if (faaliyet == 0)
      throw finans::Ret(finans::eksikBilgiMesaji());
    // The whole plan is computed before anything is written, so an entry that makes this step
    // throw leaves no instalments behind. A blank total goes in as Money().
    const QList<finans::Taksit> plan = egitim::etkinlikPlani(
        m_girdiler.toplam->money().value_or(Money()), m_girdiler.vadeTarihi->date(),
        m_girdiler.vadeGun->currentText(), m_girdiler.vadeSayisi->currentText());
    const kres::Session &s = kres::session();
    egitim::ogrenciTaksitleriYaz(
        m_tr, faaliyet, m_ogrenci, plan,
        egitim::taksitAciklamasi(
            m_girdiler.aciklama->text(),
            finans::secilenDeger(m_faaliyet, QStringLiteral("FAALIYETADI")).toString()),
        s.branch, s.term, m_adi, m_soyadi);
    // The refresh reads in the same transaction, so the new instalments show up although they are
    // not committed yet.
    m_taksitler->refresh();
  });
}

bool TfrmOgrenciEtkinlik::OdemePlaniSil() {
  // Becomes true at the last step, so a missing activity, a declined question, a paid instalment
  // and an error all return false.
  bool silindi = false;
  finans::komut(this, [&] {
    const qint64 faaliyet = seciliFaaliyet();
    if (faaliyet == 0)
      throw finans::Ret(QStringLiteral("Faaliyet Seçmediniz!"));
    if (!ui::msg::onay(QStringLiteral("Ödeme Planını Silmek İstiyor musunuz?"), this))
      return;
    // A paid instalment ends the command here by way of the exception, before the refresh and
    // before success is noted.
    if (egitim::planSil(m_tr, faaliyet, m_ogrenci) == egitim::SilmeSonucu::OdemeVar)
      throw finans::Ret(egitim::odemeVarMesaji());
    m_taksitler->refresh();
    silindi = true;
  });
  return silindi;
}

bool TfrmOgrenciEtkinlik::Kaydet() {
  bool tamam = false;
  ui::guard(this, [&] {
    // The window closes only after the commit has succeeded; if it throws, accept() is skipped,
    // false is returned and the plan can be saved again.
    m_tr.commit();
    tamam = true;
    accept();
  });
  return tamam;
}
