/*
 * Lists the cash entries of the session's branch and starts the work on them: adding, examining,
 * deleting, printing and exporting. Every query ends in listele, which builds the select, opens
 * m_kasa and fetches the footer totals; it also remembers its arguments in m_sonT1, m_sonT2 and
 * m_sonFiltreli. After an entry is added, examined or deleted, yenidenListele repeats that last
 * query, so the user stays in the same range. The user's rights decide which buttons work and
 * whether the filter box is shown, and the methods that need a right test it again themselves.
 */
#include "finance/tfrmkasa.h"

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "data/fb/query.h"
#include "data/helpers.h"
#include "finance/finansmetinleri.h"
#include "finance/finansortak.h"
#include "finance/tahsilat.h"
#include "finance/tfrmkasagir.h"
#include "finance/tfrmraporgunlukkasa.h"
#include "reporting/engine/report.h"
#include "ui/editors.h"
#include "ui/grid.h"
#include "ui/gridexport.h"
#include "ui/guard.h"
#include "ui/msg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using finans::para;

TfrmKasa::TfrmKasa(fb::Connection &db, QWidget *parent) : QDialog(parent), m_db(db) {
  setWindowTitle(QStringLiteral("Kasa Ekranı"));
  setAccessibleName(windowTitle());
  // The list reads through the program's shared transaction.
  TdModulKres *dm = TdModulKres::instance();
  fb::Transaction *tr = nullptr;
  // The shared transaction fits only when the dialog was given the data module's own connection.
  // Otherwise one is made on db and owned by m_kendiTr; tr is just a borrowed pointer in both
  // cases, so it must not be deleted.
  if (dm && &dm->db == &db) {
    tr = &dm->tr;
  } else {
    m_kendiTr = std::make_unique<fb::Transaction>(db);
    tr = m_kendiTr.get();
  }
  m_kasa = new fb::Dataset(*tr, this);
  m_kasa->setTableName(QStringLiteral("KASA"));
  // A branch's whole history runs to hundreds of thousands of rows: the
  // first screenful is shown at once and the rest follows.
  m_kasa->setFetchInSteps(200);

  auto *v = new QVBoxLayout(this);
  m_filtre = new QGroupBox(QStringLiteral("Sorgulama"), this);
  m_filtre->setAccessibleName(QStringLiteral("Sorgulama"));
  // Three rows: the dates and the term, the kind, the order and the buttons.
  auto *fv = new QVBoxLayout(m_filtre);
  auto *satir1 = new QHBoxLayout;
  satir1->addWidget(new QLabel(QStringLiteral("İşlem Tarih Aralığı"), m_filtre));
  m_t1 = new ui::DateEdit(m_filtre);
  m_t1->setAccessibleName(QStringLiteral("İşlem Tarihi Başlangıç"));
  m_t2 = new ui::DateEdit(m_filtre);
  m_t2->setAccessibleName(QStringLiteral("İşlem Tarihi Bitiş"));
  for (ui::DateEdit *t : {m_t1, m_t2}) {
    t->setFixedWidth(130);
    satir1->addWidget(t);
  }
  satir1->addSpacing(16);
  m_aktifDonem = new QCheckBox(QStringLiteral("Sadece Aktif Dönem"), m_filtre);
  m_aktifDonem->setAccessibleName(m_aktifDonem->text());
  satir1->addWidget(m_aktifDonem);
  satir1->addStretch();
  fv->addLayout(satir1);
  auto *satir2 = new QHBoxLayout;
  m_tumu = new QRadioButton(QStringLiteral("Tümü"), m_filtre);
  m_gelirler = new QRadioButton(QStringLiteral("Sadece Gelirler"), m_filtre);
  m_giderler = new QRadioButton(QStringLiteral("Sadece Giderler"), m_filtre);
  auto *grup = new QButtonGroup(m_filtre);
  for (QRadioButton *r : {m_tumu, m_gelirler, m_giderler}) {
    r->setAccessibleName(r->text());
    grup->addButton(r);
    satir2->addWidget(r);
    satir2->addSpacing(12);
  }
  m_tumu->setChecked(true);
  satir2->addStretch();
  fv->addLayout(satir2);
  auto *filtreDugmeleri = new QHBoxLayout;
  filtreDugmeleri->addWidget(new QLabel(QStringLiteral("Sırala"), m_filtre));
  m_sirala = new QComboBox(m_filtre);
  m_sirala->setAccessibleName(QStringLiteral("Sırala"));
  m_sirala->addItems({QString(), QStringLiteral("İşlem Tarihine Göre"),
                      QStringLiteral("Öğrenci Adına Göre"), QStringLiteral("Gelir-Gidere Göre")});
  m_sirala->setMinimumWidth(180);
  filtreDugmeleri->addWidget(m_sirala);
  filtreDugmeleri->addSpacing(16);
  // The caption also becomes the object name, which is what buton searches for. Two buttons with
  // one caption would need different names, and changing a caption means changing the lookups too.
  auto dugme = [this](QBoxLayout *l, const QString &metin, std::function<void()> yap) {
    auto *b = new QPushButton(metin, this);
    b->setAccessibleName(metin);
    b->setObjectName(metin);
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, std::move(yap));
    l->addWidget(b);
    return b;
  };
  dugme(filtreDugmeleri, QStringLiteral("Sorgula"), [this] { Sorgula(); });
  dugme(filtreDugmeleri, QStringLiteral("Haftalık"), [this] { Haftalik(); });
  dugme(filtreDugmeleri, QStringLiteral("Aylık"), [this] { Aylik(); });
  dugme(filtreDugmeleri, QStringLiteral("Yıllık"), [this] { Yillik(); });
  // "Tümü" is also the radio's text: the button is known by its own name.
  auto *tumuDugme = dugme(filtreDugmeleri, QStringLiteral("Tümü"), [this] { Tumu(); });
  tumuDugme->setObjectName(QStringLiteral("TümüListele"));
  filtreDugmeleri->addStretch();
  // Adding this row to the group's layout makes m_filtre the parent of its buttons, although they
  // were created on the dialog. Hiding the group therefore hides them as well.
  fv->addLayout(filtreDugmeleri);
  v->addWidget(m_filtre);

  m_liste = new ui::Grid(this);
  m_liste->setAccessibleName(QStringLiteral("Kasa"));
  using ui::ColumnFormat;
  m_liste->setColumns({
      {QStringLiteral("Türü"),
       QStringLiteral("ISLEMTURU"),
       ColumnFormat::Custom,
       {.display = [](const QVariant &val, int) { return finans::islemTuruAdi(val.toInt()); },
        .summary = ui::Summary::Count}},
      {QStringLiteral("İşlem Şekli"), QStringLiteral("ISLEMSEKLI")},
      {QStringLiteral("İşlem"), QStringLiteral("ISLEMADI"), ColumnFormat::Text, {.width = 150}},
      {QStringLiteral("Tarih"), QStringLiteral("ISLEMTARIHI"), ColumnFormat::Date},
      {QStringLiteral("İşlem Tutarı"),
       QStringLiteral("ISLEMTUTARI"),
       ColumnFormat::Money,
       // wide enough for a year's total in the footer
       {.width = 150, .summary = ui::Summary::Sum}},
      {QStringLiteral("İşlem Açıklama"),
       QStringLiteral("REFERANSTURU"),
       ColumnFormat::Text,
       {.width = 160}},
      {QStringLiteral("Belge No"), QStringLiteral("BELGENO")},
      {QStringLiteral("Öğrenci Adı"),
       QStringLiteral("OGRENCIADI"),
       ColumnFormat::Text,
       {.width = 150}},
      {QStringLiteral("Açıklama"), QStringLiteral("ACIKLAMA"), ColumnFormat::Text, {.width = 240}},
  });
  m_liste->setFilterRowVisible(true);
  m_liste->setFooterVisible(true);
  m_liste->setDataset(m_kasa);
  connect(m_liste, &ui::Grid::rowDoubleClicked, this, [this] { Incele(); });
  v->addWidget(m_liste, 1);

  auto *alt = new QHBoxLayout;
  dugme(alt, QStringLiteral("Tahsilat Ekle"), [this] { TahsilatEkle(); });
  dugme(alt, QStringLiteral("Ödeme Ekle"), [this] { OdemeEkle(); });
  dugme(alt, QStringLiteral("İncele"), [this] { Incele(); });
  dugme(alt, QStringLiteral("Sil"), [this] { Sil(); });
  dugme(alt, QStringLiteral("Günlük Kasa"), [this] { GunlukKasa(); });
  dugme(alt, QStringLiteral("Makbuz Yazdır"), [this] { MakbuzYazdir(); });
  dugme(alt, QStringLiteral("Excel'e Aktar"), [this] { ExceleAktar(); });
  alt->addStretch();
  dugme(alt, QStringLiteral("Kapat"), [this] { reject(); });
  v->addLayout(alt);

  // These lookups need the buttons to exist already and dereference the result unchecked, so the
  // texts must match the captions given to dugme exactly.
  const bool silebilir = kres::hak(QStringLiteral("KASASILEBILIR"));
  buton(QStringLiteral("İncele"))->setEnabled(silebilir);
  buton(QStringLiteral("Sil"))->setEnabled(silebilir);
  const bool rapor = kres::hak(QStringLiteral("KASARAPORGOREBILIR"));
  buton(QStringLiteral("Günlük Kasa"))->setEnabled(rapor);
  // Without the report right the date fields and the period buttons are out of reach, so the list
  // stays on the range set below: today only.
  m_filtre->setVisible(rapor);

  const QDate b = bugun();
  m_t1->setDate(b);
  m_t2->setDate(b);
  resize(1100, 640);
  // Comes last because the query reads the dates, the radio buttons and the grid.
  Sorgula();
}

// The grid goes before the dataset it shows. Both go before the members, since m_kendiTr may hold
// the transaction m_kasa reads through, and Qt would delete the children only after it.
TfrmKasa::~TfrmKasa() {
  delete m_liste;
  delete m_kasa;
}

// Searches the whole child tree, so buttons inside the filter box are found too. Gives null when
// no button has that name.
QPushButton *TfrmKasa::buton(const QString &metin) const {
  return findChild<QPushButton *>(metin);
}

// Stores the range before the query runs, so a later reload repeats this request. With filtreli
// false the term, the kind and the chosen order are ignored and only the branch and the dates
// count.
void TfrmKasa::listele(const QDate &t1, const QDate &t2, bool filtreli) {
  m_sonT1 = t1;
  m_sonT2 = t2;
  m_sonFiltreli = filtreli;
  ui::guard(this, [&] {
    QString where = QStringLiteral(" where K.SUBENO = :sube");
    QVariantMap p{{QStringLiteral("sube"), kres::session().branch}};
    // An invalid date leaves its bound out. With only t1 given, the condition is "where K.SUBENO =
    // :sube and K.ISLEMTARIHI >= :t1" and p holds sube and t1. Text and value have to be added
    // together, because p is bound as a whole to both queries below.
    if (t1.isValid()) {
      where += QStringLiteral(" and K.ISLEMTARIHI >= :t1");
      p.insert(QStringLiteral("t1"), t1);
    }
    if (t2.isValid()) {
      where += QStringLiteral(" and K.ISLEMTARIHI <= :t2");
      p.insert(QStringLiteral("t2"), t2);
    }
    // The ID settles the order of entries made on the same day.
    QString sira = QStringLiteral("K.ISLEMTARIHI, K.ID");
    if (filtreli) {
      if (m_aktifDonem->isChecked()) {
        where += QStringLiteral(" and K.DONEMID = :donem");
        p.insert(QStringLiteral("donem"), kres::session().term);
      }
      if (!m_tumu->isChecked()) {
        where += QStringLiteral(" and K.ISLEMTURU = :tur");
        p.insert(QStringLiteral("tur"), m_gelirler->isChecked() ? finans::gelir : finans::gider);
      }
      const QString s = m_sirala->currentText();
      if (s == QLatin1String("Öğrenci Adına Göre"))
        sira = QStringLiteral("K.OGRENCIADI, K.ISLEMTARIHI, K.ID");
      else if (s == QLatin1String("Gelir-Gidere Göre"))
        sira = QStringLiteral("K.ISLEMTURU, K.ISLEMTARIHI, K.ID");
    }
    // The left join keeps entries whose ISLEM has no match in the view; their ISLEMADI is then
    // null.
    m_kasa->setSelectSql(QStringLiteral("select K.*, V.GELIRADI as ISLEMADI from KASA K"
                                        " left join VW_GELIR_GIDERLER V on V.ID = K.ISLEM") +
                         where + QStringLiteral(" order by ") + sira);
    for (auto it = p.constBegin(); it != p.constEnd(); ++it)
      m_kasa->setParam(it.key(), it.value());
    m_kasa->open();
    // The footer's count and sum cover every row of the list, also those
    // still being fetched.
    fb::Query toplam(m_kasa->transaction(),
                     QStringLiteral("select count(*), sum(K.ISLEMTUTARI) from KASA K") + where);
    // Uses the same condition, values and transaction as the list, so the totals describe the same
    // selection. A condition added to only one of the two selects would make the footer disagree
    // with the rows.
    toplam.bindAll(p);
    toplam.exec();
    // The keys are the fields of the two columns that were given a summary: the count goes under
    // "Türü", the sum under "İşlem Tutarı". With no matching entry the count is 0 and the sum is
    // null.
    if (toplam.next())
      m_liste->setFooterTotals({{QStringLiteral("ISLEMTURU"), toplam.value(0)},
                                {QStringLiteral("ISLEMTUTARI"), toplam.value(1)}});
    // With the grid sorted by a column, the current row is the first one shown.
    const QList<int> gosterilen = m_liste->listedRows();
    if (!gosterilen.isEmpty())
      m_kasa->setCurrentRow(gosterilen.first());
  });
}

void TfrmKasa::Sorgula() {
  // When the date check fails, the old list and the remembered range both stay as they are.
  if (!ui::checkDates(m_filtre))
    return;
  listele(m_t1->date(), m_t2->date(), true);
}

void TfrmKasa::Haftalik() {
  const QDate b = bugun();
  // Qt counts Monday as 1 and Sunday as 7. On a Wednesday the shift is 1 - 3 = -2 days, back to
  // Monday, and on a Sunday it is -6; adding 6 then gives the Sunday that ends the week.
  const QDate pazartesi = b.addDays(1 - b.dayOfWeek());
  listele(pazartesi, pazartesi.addDays(6), false);
}

void TfrmKasa::Aylik() {
  const QDate b = bugun();
  // The last day comes from daysInMonth, so February ends on the 28th or the 29th. The date fields
  // keep their values; only the remembered range changes.
  listele(QDate(b.year(), b.month(), 1), QDate(b.year(), b.month(), b.daysInMonth()), false);
}

void TfrmKasa::Yillik() {
  const QDate b = bugun();
  listele(QDate(b.year(), 1, 1), QDate(b.year(), b.month(), b.daysInMonth()), false);
}

// Clears the date fields rather than passing empty dates, so they agree with the list. Since it
// goes through Sorgula, the term box and the kind still apply: "Tümü" here means all dates.
void TfrmKasa::Tumu() {
  m_t1->setDate(QDate());
  m_t2->setDate(QDate());
  Sorgula();
}

// The dates are the remembered ones, but when the last query was filtered, the term and the kind
// are read from the controls as they stand now. A konum of 0 means no row is to be found again;
// otherwise it replaces the current row that listele has just set.
void TfrmKasa::yenidenListele(qint64 konum) {
  listele(m_sonT1, m_sonT2, m_sonFiltreli);
  if (konum)
    m_kasa->locateId(konum);
}

void TfrmKasa::TahsilatEkle() {
  TfrmKasaGir d(m_db, TfrmKasaGir::Acilis::Tahsilat, 0, {}, this);
  finans::calistir(d);
  // Reloads however the dialog was closed, as its result isn't looked at.
  yenidenListele(0);
}

void TfrmKasa::OdemeEkle() {
  TfrmKasaGir d(m_db, TfrmKasaGir::Acilis::Odeme, 0, {}, this);
  finans::calistir(d);
  yenidenListele(0);
}

// The dataset's current row can be one the grid doesn't list, for example when the filter row
// excludes it. Asking the grid keeps the row actions from working on an entry the user can't see.
bool TfrmKasa::satirSecili() const {
  return m_liste->isCurrentRowListed();
}

void TfrmKasa::Incele() {
  // A double click on the grid also leads here, past the disabled button, so the right has to be
  // tested again.
  if (!kres::hak(QStringLiteral("KASASILEBILIR")) || !satirSecili())
    return;
  // Taken before the dialog opens, because the reload moves the current row to the first one
  // listed.
  const qint64 id = m_kasa->currentId();
  {
    TfrmKasaGir d(m_db, TfrmKasaGir::Acilis::Incele, id, {}, this);
    finans::calistir(d);
  }
  yenidenListele(id);
}

// The refusals come before the confirmation, so the user is asked only about an entry that can go
// on to deletion. A row hidden by the grid gets a message, while having no row at all ends
// silently.
void TfrmKasa::Sil() {
  if (!kres::hak(QStringLiteral("KASASILEBILIR")) || m_kasa->currentRow() < 0)
    return;
  if (!satirSecili()) {
    ui::msg::uyari(finans::gizliSatirMesaji(), this);
    return;
  }
  // A contract's down payment is recognised by its REFERANSTURU text and is refused here.
  if (m_kasa->value(QStringLiteral("REFERANSTURU")).toString() == finans::sozlesmePesinati()) {
    ui::msg::uyari(finans::pesinatSilinemezMesaji(), this);
    return;
  }
  if (!ui::msg::silmeOnayi(this))
    return;
  const qint64 id = m_kasa->currentId();
  finans::komut(this, [&] { finans::kasaSatiriniSil(m_db, id); });
  // The entry just deleted can't be found again, so 0 is passed and the first listed row becomes
  // current.
  yenidenListele(0);
}

void TfrmKasa::GunlukKasa() {
  if (!kres::hak(QStringLiteral("KASARAPORGOREBILIR")))
    return;
  TfrmRaporGunlukKasa d(m_db, this);
  finans::calistir(d);
}

void TfrmKasa::MakbuzYazdir() {
  if (!satirSecili())
    return;
  finans::komut(this, [this] {
    // The entry's kind picks the template: income uses the collection receipt, anything else the
    // payment one.
    const bool gelir = m_kasa->value(QStringLiteral("ISLEMTURU")).toInt() == finans::gelir;
    report::Report rapor;
    if (!finans::sablonYukle(
            rapor, gelir ? QStringLiteral("tahsilatkasa.fr3") : QStringLiteral("tediyekasa.fr3"),
            this))
      return;
    rapor.addDataSource(
        std::make_shared<finans::DatasetKaynagi>(QStringLiteral("rpTahsilatKasa"), m_kasa));
    rapor.addDataSource(finans::kurumKaynagi(m_kasa->transaction()));
    // The amount in words is worked out from the current row and handed over as a variable. A
    // further variable has to be added to the list of names below as well.
    rapor.setVariable(QStringLiteral("senetyaziyla"),
                      Yaziyla(0, para(m_kasa->value(QStringLiteral("ISLEMTUTARI")))));
    rapor.setVariable(QStringLiteral("kullanici"), kres::session().userName);
    rapor.setVariableNames({QStringLiteral("senetyaziyla"), QStringLiteral("kullanici")});
    finans::raporCalistir(rapor, finans::RaporModu::Onizleme, this);
  });
}

void TfrmKasa::ExceleAktar() {
  // The dataset loads in steps of 200, so the remaining rows are fetched before the grid is
  // exported.
  ui::guard(this, [this] { m_kasa->fetchAll(); });
  ui::exportGrid(*m_liste, QStringLiteral("xls"), this);
}
