/*
 * Keeps the library's books and their loans to students, and reports on them. The book list hands
 * its own dataset by reference to the book card and to the loan list, so these work on the list's
 * current row and not on a copy. The loan list passes that book row on to the loan card, which
 * therefore edits two rows at once: the loan and the book's condition. A loan without TESLIMTARIHI
 * counts as open, and the loan card refuses a second open one for the same book. The last two
 * screens read the same loans, counted per book or listed per student.
 */
#include "education/tfrmkitaplar.h"

#include "data/dmodulkres.h"
#include "data/fb/query.h"
#include "education/tfrmgeneltanimlar.h"
#include "ui/editors.h"
#include "ui/guard.h"
#include "ui/msg.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

using namespace egitim;

namespace {

// These texts are at once the TURU values looked up in GENELTANIMLAR, the keys of m_listeler and
// the titles of the definition screens, so a changed spelling finds no rows. The order counts too:
// the book card pairs the entries by index with its fields, and the loan card takes entry 3 for
// the condition.
const QStringList kListeler = {QStringLiteral("Kitap Türü"), QStringLiteral("Yayınevi"),
                               QStringLiteral("Kitap Geliş Türü"), QStringLiteral("Kitap Durumu")};

// Reads one definition list through the caller's transaction and returns it already open. The
// parent owns the dataset, so it lives as long as the card that shows it. Sorting by IZAHAT puts
// the drop-down in alphabetical order.
fb::Dataset *genelListe(fb::Transaction &tr, const QString &turu, QObject *parent) {
  auto *d = new fb::Dataset(tr, parent);
  d->setSelectSql(
      QStringLiteral("select ID, IZAHAT from GENELTANIMLAR where TURU = :turu order by IZAHAT"));
  d->setParam(QStringLiteral("turu"), turu);
  d->open();
  return d;
}

// Key and display are both the text, so a book stores the words and not the ID of the definition.
// A book saved with "Masal" keeps "Masal" even after that definition is renamed or deleted.
ui::FieldOptions listeSecimi(fb::Dataset *liste) {
  return {.lookup = liste,
          .lookupKey = QStringLiteral("IZAHAT"),
          .lookupDisplay = QStringLiteral("IZAHAT")};
}

} // namespace

// ID settles the order of books with the same name, such as several copies of one title.
QString TfrmKitaplar::sorgu() {
  return QStringLiteral("select * from KITAPLAR order by ADI, ID");
}

TfrmKitaplar::TfrmKitaplar(fb::Connection &db, QWidget *parent)
    : KayitListesi(db, false, QStringLiteral("Kitaplar"), parent), m_db(db) {
  m_tbl->setSelectSql(sorgu());
  m_tbl->setTableName(QStringLiteral("KITAPLAR"));
  m_tbl->setGeneratorName(QStringLiteral("GEN_KITAPLAR_ID"));
  m_tbl->onNewRow = [](fb::AbstractDataset &d) {
    d.setValue(QStringLiteral("KAYITTARIHI"), QDate::currentDate());
  };
  using ui::ColumnFormat;
  // Select, new-row hook, columns and fetch step are set up before yenile() at the end of the
  // constructor, so the first load already works with them.
  kur({{QStringLiteral("Kayıt Tarihi"), QStringLiteral("KAYITTARIHI"), ColumnFormat::Date},
       {QStringLiteral("Sıra No"), QStringLiteral("KITAPSIRANO")},
       {QStringLiteral("Kitabın Adı"),
        QStringLiteral("ADI"),
        ColumnFormat::Text,
        {.width = 240, .summary = ui::Summary::Count}},
       {QStringLiteral("Türü"), QStringLiteral("TURU")},
       {QStringLiteral("Yazarı"), QStringLiteral("YAZARI")},
       {QStringLiteral("Yayınevi"), QStringLiteral("YAYINEVI")},
       {QStringLiteral("Geliş Şekli"), QStringLiteral("INTISABSEKLI")},
       {QStringLiteral("Durumu"), QStringLiteral("DURUMU")},
       {QStringLiteral("Ödünç Verilir"), QStringLiteral("ODUNCVERILIR"), ColumnFormat::Flag},
       {QStringLiteral("Fotokopi Çekilir"), QStringLiteral("FOTOKOPICEKILIR"), ColumnFormat::Flag},
       {QStringLiteral("Özeti"), QStringLiteral("OZETI"), ColumnFormat::Text, {.width = 240}}});
  m_grid->setFilterRowVisible(true);
  m_tbl->setFetchInSteps(200);
  dugmeEkle(QStringLiteral("Kitap Ekle"), [this] { KitapEkle(); });
  dugmeEkle(QStringLiteral("İncele"), [this] { Incele(); });
  dugmeEkle(QStringLiteral("Kitap Zimmetle"), [this] { KitapZimmetle(); });
  dugmeEkle(QStringLiteral("Excel'e Aktar"), [this] { excelAktar(); });
  dugmeAraligi();
  dugmeEkle(QStringLiteral("Kapat"), [this] { reject(); });
  connect(m_grid, &ui::Grid::rowDoubleClicked, this, [this] { Incele(); });
  resize(1200, 620);
  yenile();
}

// The card gets the list's transaction and dataset, so what it saves is already in the list's row
// and nothing has to be copied back. m_db goes along because the card opens the definition screens
// on it.
bool TfrmKitaplar::KitapEkle() {
  return yeniSatirla([this] {
    TfrmKitaplarEkle k(m_db, *m_tr, *m_tbl, this);
    k.exec();
  });
}

bool TfrmKitaplar::Incele() {
  return seciliSatirla([this] {
    TfrmKitaplarEkle k(m_db, *m_tr, *m_tbl, this);
    k.exec();
  });
}

// The loan list receives the connection and the book dataset, but not m_tr. It holds the dataset
// by reference and reads the current row from it; as a modal dialog on the stack it is gone before
// m_tbl can be.
bool TfrmKitaplar::KitapZimmetle() {
  return seciliSatirla([this] {
    TfrmKitaplarZimmetHareket h(m_db, *m_tbl, this);
    h.exec();
  });
}

// ---------------------------------------------------------------------------

TfrmKitaplarEkle::TfrmKitaplarEkle(fb::Connection &db, fb::Transaction &tr,
                                   fb::AbstractDataset &tbl, QWidget *parent)
    : KayitKarti(tr, tbl, QStringLiteral("Kitap Bilgisi"), {}, parent), m_db(db) {
  // The lists must be in the map before kur() below, since the lookup fields take their dataset
  // pointers from it. A key that is not there would give a null pointer.
  for (const QString &l : kListeler)
    m_listeler.insert(l, genelListe(tr, l, this));
  fb::Dataset *personel = personelListesi(tr, this);
  using ui::FieldKind;
  kur({{QStringLiteral("Kuruma Geldiği Tarih"), QStringLiteral("KAYITTARIHI"), FieldKind::Date},
       {QStringLiteral("Kitap Sıra No"), QStringLiteral("KITAPSIRANO")},
       {QStringLiteral("Kitap Adı"), QStringLiteral("ADI"), FieldKind::Text, {.required = true}},
       {QStringLiteral("Kitap Türü"), QStringLiteral("TURU"), FieldKind::Lookup,
        listeSecimi(m_listeler.value(kListeler[0]))},
       {QStringLiteral("Yazarı"), QStringLiteral("YAZARI")},
       {QStringLiteral("Yayınevi"), QStringLiteral("YAYINEVI"), FieldKind::Lookup,
        listeSecimi(m_listeler.value(kListeler[1]))},
       {QStringLiteral("Geliş Türü"), QStringLiteral("INTISABSEKLI"), FieldKind::Lookup,
        listeSecimi(m_listeler.value(kListeler[2]))},
       {QStringLiteral("Kitap Durumu"), QStringLiteral("DURUMU"), FieldKind::Lookup,
        listeSecimi(m_listeler.value(kListeler[3]))},
       {QStringLiteral("Zimmetli Personel"),
        QStringLiteral("ZIMMETLIPERSONEL"),
        FieldKind::Lookup,
        {.lookup = personel, .lookupDisplay = QStringLiteral("ADISOYADI")}},
       {QStringLiteral("Ödünç Verilir"), QStringLiteral("ODUNCVERILIR"), FieldKind::Flag},
       {QStringLiteral("Fotokopi Çekilir"), QStringLiteral("FOTOKOPICEKILIR"), FieldKind::Flag},
       {QStringLiteral("Özeti"), QStringLiteral("OZETI"), FieldKind::Memo},
       {QStringLiteral("Açıklamalar"), QStringLiteral("IZAHAT"), FieldKind::Memo},
       {QStringLiteral("Özel Alan 1"), QStringLiteral("OZELALAN1")},
       {QStringLiteral("Özel Alan 2"), QStringLiteral("OZELALAN2")},
       {QStringLiteral("Özel Alan 3"), QStringLiteral("OZELALAN3")}});
  // Same order as kListeler, because the loop uses one index for both: i = 2 puts the button for
  // "Kitap Geliş Türü" beside INTISABSEKLI. A field added here needs its list at the same position
  // there.
  const QStringList alanlar = {QStringLiteral("TURU"), QStringLiteral("YAYINEVI"),
                               QStringLiteral("INTISABSEKLI"), QStringLiteral("DURUMU")};
  for (int i = 0; i < alanlar.size(); ++i) {
    auto *b = new QPushButton(QStringLiteral("---"), this);
    b->setAccessibleName(kListeler[i]);
    // Push buttons in a QDialog are auto-default, so without this Enter in a field could open a
    // definition list.
    b->setAutoDefault(false);
    b->setMaximumWidth(32);
    // The lambda runs long after the loop has ended, so it captures the name by value and not the
    // index.
    const QString l = kListeler[i];
    connect(b, &QPushButton::clicked, this, [this, l] { tanimlar(l); });
    form()->addBeside(alanlar[i], b);
  }
  dugmeEkle(QStringLiteral("&Kaydet"), [this] { kaydet(); });
  dugmeEkle(QStringLiteral("&Yeni"), [this] { Yeni(); });
  dugmeEkle(QStringLiteral("&Sil"), [this] { Sil(); });
  dugmeEkle(QStringLiteral("Kapa&t"), [this] { reject(); });
  resize(640, 700);
}

fb::Dataset *TfrmKitaplarEkle::liste(const QString &turu) const {
  return m_listeler.value(turu);
}

// The inner block destroys the definition screen before the drop-down's dataset is read again. The
// refresh does not depend on what exec() returned, since rows may have been changed however the
// screen was closed. The form is refreshed after the dataset so that it shows the new texts.
void TfrmKitaplarEkle::tanimlar(const QString &l) {
  ui::guard(this, [&] {
    {
      TfrmGenelTanimlar t(m_db, l, this);
      t.exec();
    }
    if (fb::Dataset *d = m_listeler.value(l)) {
      d->refresh();
      form()->refresh();
    }
  });
}

bool TfrmKitaplarEkle::kontrol() {
  return doluMu(m_tbl, QStringLiteral("ADI"), QStringLiteral("Kitap Adı"), this);
}

void TfrmKitaplarEkle::kaydedildi() {
  // The next book at once; "Kapa&t" drops it while it is untouched.
  m_tbl.append();
  form()->focusField(QStringLiteral("KAYITTARIHI"));
}

// Three cases. A stored book with changes goes through kaydet(). A stored book without changes is
// left alone and an empty row follows. A new book that was not saved is cancelled first, with
// whatever was typed into it, and a fresh row takes its place; kaydedildi() is called directly
// here for its append and focus, not because something was stored.
bool TfrmKitaplarEkle::Yeni() {
  if (m_tbl.isModified() && m_tbl.state() != fb::AbstractDataset::State::Insert)
    return kaydet();
  return ui::guard(this, [this] {
    if (m_tbl.state() == fb::AbstractDataset::State::Insert)
      m_tbl.cancel();
    kaydedildi();
  });
}

// Refuses to delete a book that has loans, returned ones included. sorulabilir turns true only on
// the last line of the guarded block, so a missing row, existing loans or a failed count all end
// without calling sil().
bool TfrmKitaplarEkle::Sil() {
  bool sorulabilir = false;
  ui::guard(this, [&] {
    if (m_tbl.currentRow() < 0)
      return;
    const QVariant id = m_tbl.value(QStringLiteral("ID"));
    // A null ID means the book has not been stored yet, so no loan can refer to it and the query
    // is skipped.
    const int hareket =
        id.isNull() ? 0
                    : fb::Query::scalar(m_tr,
                                        QStringLiteral("select count(*) from "
                                                       "KITAPLARHAREKET where KITAPID = :k"),
                                        {{QStringLiteral("k"), id}})
                          .toInt();
    if (hareket > 0) {
      ui::msg::goster(QStringLiteral("Onay"),
                      QStringLiteral("Kitabın Hareketleri Mevcut!\rÖncelikle Hareketlerini "
                                     "Silmelisiniz."),
                      ui::msg::Icon::Warning, this);
      return;
    }
    sorulabilir = true;
  });
  return sorulabilir && sil();
}

// ---------------------------------------------------------------------------

QString TfrmKitaplarZimmetHareket::sorgu() {
  // The left join keeps a loan in the list when its student row no longer exists; the name is then
  // blank. ADI and SOYADI come from OGRENCI and are not columns of the loan, which is why kart()
  // has to read the list again.
  return QStringLiteral(
      "select H.*, O.ADI, O.SOYADI from KITAPLARHAREKET H left join OGRENCI O on O.ID = "
      "H.OGRENCIID where H.KITAPID = :kitap order by H.ALIMTARIHI, H.ALIMSAATI, H.ID");
}

TfrmKitaplarZimmetHareket::TfrmKitaplarZimmetHareket(fb::Connection &db, fb::AbstractDataset &kitap,
                                                     QWidget *parent)
    : KayitListesi(db, false, QStringLiteral("Kitabın Zimmet Hareketleri"), parent), m_db(db),
      m_kitap(kitap) {
  // The ID is read once and captured by value in the hook, so new loans go to the book the screen
  // was opened for.
  const QVariant kitapId = kitap.value(QStringLiteral("ID"));
  m_tbl->setSelectSql(sorgu());
  m_tbl->setParam(QStringLiteral("kitap"), kitapId);
  m_tbl->setTableName(QStringLiteral("KITAPLARHAREKET"));
  m_tbl->setGeneratorName(QStringLiteral("GEN_KITAPLARHAREKET_ID"));
  m_tbl->onNewRow = [kitapId](fb::AbstractDataset &d) {
    d.setValue(QStringLiteral("KITAPID"), kitapId);
    d.setValue(QStringLiteral("ALIMTARIHI"), QDate::currentDate());
    // Seconds are dropped: a loan entered at 14:37:52 is stored as 14:37:00.
    const QTime t = QTime::currentTime();
    d.setValue(QStringLiteral("ALIMSAATI"), QTime(t.hour(), t.minute()));
  };
  auto *baslik = new QLabel(kitap.value(QStringLiteral("ADI")).toString(), this);
  QFont f = baslik->font();
  f.setBold(true);
  baslik->setFont(f);
  govde()->addWidget(baslik);
  using ui::ColumnFormat;
  kur({{QStringLiteral("Öğrencinin Adı"),
        QStringLiteral("ADI"),
        ColumnFormat::Text,
        {.summary = ui::Summary::Count}},
       {QStringLiteral("Öğrencinin Soyadı"), QStringLiteral("SOYADI")},
       {QStringLiteral("Aldığı Tarih"), QStringLiteral("ALIMTARIHI"), ColumnFormat::Date},
       {QStringLiteral("Aldığı Saat"), QStringLiteral("ALIMSAATI"), ColumnFormat::Time},
       {QStringLiteral("Teslim Tarihi"), QStringLiteral("TESLIMTARIHI"), ColumnFormat::Date},
       {QStringLiteral("Teslim Saati"), QStringLiteral("TESLIMSAATI"), ColumnFormat::Time},
       {QStringLiteral("Açıklama"), QStringLiteral("IZAHAT"), ColumnFormat::Text, {.width = 220}}});
  dugmeEkle(QStringLiteral("Ekle"), [this] { Ekle(); });
  dugmeEkle(QStringLiteral("İncele"), [this] { Incele(); });
  dugmeEkle(QStringLiteral("&Sil"), [this] { Sil(); });
  dugmeAraligi();
  dugmeEkle(QStringLiteral("Kapa&t"), [this] { reject(); });
  connect(m_grid, &ui::Grid::rowDoubleClicked, this, [this] { Incele(); });
  resize(860, 480);
  yenile();
}

// Shared by Ekle() and Incele(), which differ only in the row they put in front of the card. The
// list is read again only after an accepted card; OGRENCIID alone would not bring the joined name
// of a newly chosen student.
int TfrmKitaplarZimmetHareket::kart() {
  TfrmKitaplarZimmetle k(m_db, *m_tr, *m_tbl, m_kitap, this);
  const int r = k.exec();
  if (r == QDialog::Accepted)
    yenile(); // the student's name
  return r;
}

bool TfrmKitaplarZimmetHareket::Ekle() {
  return yeniSatirla([this] { kart(); });
}

bool TfrmKitaplarZimmetHareket::Incele() {
  return seciliSatirla([this] { kart(); });
}

bool TfrmKitaplarZimmetHareket::Sil() {
  return silOnayli();
}

// ---------------------------------------------------------------------------

QString TfrmKitaplarZimmetle::kimdeSorgusu() {
  // A null in a concatenation makes the whole result null, hence the coalesce on each part. With
  // ADI null and SOYADI 'X' the text is ' X', which trim turns into 'X'. Leaving out :id keeps a
  // loan that is being edited from blocking itself.
  return QStringLiteral("select first 1 trim(coalesce(O.ADI, '') || ' ' || coalesce(O.SOYADI, ''))"
                        " from KITAPLARHAREKET H left join OGRENCI O on O.ID = H.OGRENCIID"
                        " where H.KITAPID = :k and H.TESLIMTARIHI is null and H.ID <> :id");
}

TfrmKitaplarZimmetle::TfrmKitaplarZimmetle(fb::Connection &db, fb::Transaction &tr,
                                           fb::AbstractDataset &tbl, fb::AbstractDataset &kitap,
                                           QWidget *parent)
    : KayitKarti(tr, tbl, QStringLiteral("Kitap Zimmetleme"), {}, parent), m_db(db),
      m_kitap(kitap) {
  // One staff dataset serves both lookups below, the person who gave the book and the one who took
  // it back.
  fb::Dataset *personel = personelListesi(tr, this);
  auto *kitapAdi = new QLabel(QStringLiteral("Zimmetlenecek Kitap : ") +
                                  kitap.value(QStringLiteral("ADI")).toString(),
                              this);
  kitapAdi->setAccessibleName(QStringLiteral("Zimmetlenecek Kitap"));
  m_govde->addWidget(kitapAdi);
  using ui::FieldKind;
  kur({{QStringLiteral("Zimmetlenecek Öğrenci"),
        QStringLiteral("OGRENCIID"),
        FieldKind::Lookup,
        {.required = true,
         .readOnly = true,
         .lookup = seciliOgrenci(),
         .lookupDisplay = QStringLiteral("ISIM")}},
       {QStringLiteral("Aldığı Tarih"),
        QStringLiteral("ALIMTARIHI"),
        FieldKind::Date,
        {.required = true}},
       {QStringLiteral("Aldığı Saat"), QStringLiteral("ALIMSAATI"), FieldKind::Time},
       {QStringLiteral("Teslim Tarihi"), QStringLiteral("TESLIMTARIHI"), FieldKind::Date},
       {QStringLiteral("Teslim Saati"), QStringLiteral("TESLIMSAATI"), FieldKind::Time},
       {QStringLiteral("Kitabı Veren Personel"),
        QStringLiteral("VERENPERSONEL"),
        FieldKind::Lookup,
        {.lookup = personel, .lookupDisplay = QStringLiteral("ADISOYADI")}},
       {QStringLiteral("Teslim Alan Personel"),
        QStringLiteral("TESLIMALANPERSONEL"),
        FieldKind::Lookup,
        {.lookup = personel, .lookupDisplay = QStringLiteral("ADISOYADI")}},
       {QStringLiteral("Açıklamalar"), QStringLiteral("IZAHAT"), FieldKind::Memo}});
  ogrenciSecimi();
  // The book's own condition, on the book's row.
  m_kitapFormu = new ui::FieldForm(this);
  m_kitapFormu->setFields({{QStringLiteral("Durumu"), QStringLiteral("DURUMU"), FieldKind::Lookup,
                            listeSecimi(genelListe(tr, kListeler[3], this))}});
  m_kitapFormu->setDataset(&kitap);
  // Inserted before the last item of the body layout and not appended after it.
  m_govde->insertWidget(m_govde->count() - 1, m_kitapFormu);
  dugmeEkle(QStringLiteral("&Kaydet"), [this] { kaydet(); });
  dugmeEkle(QStringLiteral("&Sil"), [this] { sil(); });
  dugmeEkle(QStringLiteral("Kapa&t"), [this] { reject(); });
  resize(560, 560);
}

// Stops at the first problem and shows one message for it. The order matters: the date comparison
// relies on ALIMTARIHI being set, and the query for the current holder relies on KITAPID.
bool TfrmKitaplarZimmetle::kontrol() {
  if (m_tbl.value(QStringLiteral("OGRENCIID")).isNull()) {
    ui::msg::uyari(QStringLiteral("Zimmetlenecek Öğrenciyi Seçmediniz!"), this);
    return false;
  }
  if (m_tbl.value(QStringLiteral("KITAPID")).isNull()) {
    ui::msg::uyari(QStringLiteral("Zimmetlenecek Kitabı Seçmediniz!"), this);
    return false;
  }
  // An empty field converts to a null QDate, which the tests below use to mean "not entered".
  const QDate alim = m_tbl.value(QStringLiteral("ALIMTARIHI")).toDate();
  const QDate teslim = m_tbl.value(QStringLiteral("TESLIMTARIHI")).toDate();
  if (alim.isNull()) {
    // Both messages report the same missing loan date; the second is chosen when a return date is
    // already there, to tell the user why it cannot stand alone.
    ui::msg::uyari(teslim.isNull()
                       ? QStringLiteral("Aldığı Tarih boş bırakılamaz!")
                       : QStringLiteral("Kitabı Aldığı Tarih Girilmeden Teslim Tarihi Girilemez!"),
                   this);
    return false;
  }
  // Returning on the day of the loan is allowed: with a loan on the 5th, a return on the 5th
  // passes and one on the 4th is refused. The times are not compared.
  if (!teslim.isNull() && teslim < alim) {
    ui::msg::uyari(QStringLiteral("Teslim Tarihi Aldığı Tarihten Önce Olamaz!"), this);
    return false;
  }
  // Asked only for a loan that stays open, so an already returned loan can be entered while
  // another student has the book. A new loan may have no ID yet; toLongLong() makes that 0,
  // whereas a null :id would make the <> test unknown and hide every open loan.
  if (teslim.isNull()) {
    // A book is with one child at a time.
    const QString kimde =
        fb::Query::scalar(m_tr, kimdeSorgusu(),
                          {{QStringLiteral("k"), m_tbl.value(QStringLiteral("KITAPID"))},
                           {QStringLiteral("id"), m_tbl.value(QStringLiteral("ID")).toLongLong()}})
            .toString();
    if (!kimde.isNull() && !kimde.isEmpty()) {
      ui::msg::uyari(QStringLiteral("Kitap Henüz Teslim Edilmedi!\rKitap şu an %1 adlı "
                                    "öğrencide.")
                         .arg(kimde),
                     this);
      return false;
    }
  }
  return true;
}

// Posts the changed condition, which sits in a different dataset from the loan. An untouched book
// row is not posted.
void TfrmKitaplarZimmetle::ekKayit() {
  if (m_kitap.isModified())
    m_kitap.post();
}

// Accepting, rejecting and closing a QDialog all pass through done(), so the book's row is cleaned
// up in one place. The dataset belongs to the library list and outlives this card: without the
// cancel, an abandoned condition would stay pending there and could be stored by a later post.
void TfrmKitaplarZimmetle::done(int result) {
  if (!m_kaydedildi)
    ui::guard(this, [this] {
      if (m_kitap.isModified())
        m_kitap.cancel();
    });
  KayitKarti::done(result);
}

// ---------------------------------------------------------------------------

TfrmKitaplarIstatistik::TfrmKitaplarIstatistik(fb::Connection &db, QWidget *parent)
    : KayitListesi(db, false, QStringLiteral("Kitap Okuma Sayıları"), parent) {
  QHBoxLayout *ust = ustSatir();
  ust->addWidget(new QLabel(QStringLiteral("Tarih Aralığı"), this));
  m_ilk = new ui::DateEdit(this);
  m_ilk->setAccessibleName(QStringLiteral("İlk Tarih"));
  m_son = new ui::DateEdit(this);
  m_son->setAccessibleName(QStringLiteral("Son Tarih"));
  ust->addWidget(m_ilk);
  ust->addWidget(m_son);
  dugme(this, ust, QStringLiteral("Sorgula"), [this] { Sorgula(); });
  ust->addStretch();
  using ui::ColumnFormat;
  kur({{QStringLiteral("Kitabın Adı"),
        QStringLiteral("ADI"),
        ColumnFormat::Text,
        {.width = 260, .summary = ui::Summary::Count}},
       {QStringLiteral("Yazarı"), QStringLiteral("YAZARI"), ColumnFormat::Text, {.width = 180}},
       {QStringLiteral("Türü"), QStringLiteral("TURU"), ColumnFormat::Text, {.width = 140}},
       {QStringLiteral("Okunma Sayısı"),
        QStringLiteral("SAYI"),
        ColumnFormat::Number,
        {.summary = ui::Summary::Sum}}});
  // No select has been set and yenile() is not called, so the grid has nothing to show until
  // Sorgula() builds the first query.
  dugmeEkle(QStringLiteral("Excel'e Aktar"), [this] { excelAktar(); });
  dugmeAraligi();
  dugmeEkle(QStringLiteral("Kapa&t"), [this] { reject(); });
  resize(760, 560);
}

// The loans are counted per book before the books are joined: joined first,
// every loan of the range read its book and the grouping sorted them all.
QString TfrmKitaplarIstatistik::sorgu(bool ilk, bool son) {
  // "where 1 = 1" lets each optional bound start with "and", whichever of them is present. Both
  // bounds include their day. The outer grouping merges copies that agree in name, type, author
  // and publisher: two copies with 3 and 2 loans give one line with 5. Books without a loan in the
  // range do not appear. "order by 5 desc, 1" means SAYI, highest first, then ADI.
  return QStringLiteral("select K.ADI, K.TURU, K.YAZARI, K.YAYINEVI, cast(sum(H.SAYI) as bigint)"
                        " as SAYI from (select KITAPID, count(*) as SAYI from KITAPLARHAREKET"
                        " where 1 = 1") +
         (ilk ? QStringLiteral(" and ALIMTARIHI >= :ilk") : QString()) +
         (son ? QStringLiteral(" and ALIMTARIHI <= :son") : QString()) +
         QStringLiteral(" group by KITAPID) H join KITAPLAR K on K.ID = H.KITAPID"
                        " group by K.ADI, K.TURU, K.YAZARI, K.YAYINEVI order by 5 desc, 1");
}

bool TfrmKitaplarIstatistik::Sorgula() {
  // A failed date check returns before anything is touched, so the previous result stays in the
  // grid.
  return ui::guard(this, [this] {
    if (!ui::checkDates(this))
      return;
    // Filled by the same null tests that choose the conditions in sorgu(), so parameters and
    // placeholders match: with just the first date entered, the text contains :ilk and the map
    // holds one entry.
    QVariantMap p;
    if (!m_ilk->date().isNull())
      p.insert(QStringLiteral("ilk"), m_ilk->date());
    if (!m_son->date().isNull())
      p.insert(QStringLiteral("son"), m_son->date());
    // The text can change from one run to the next, so the dataset is closed first, then given the
    // new select, then its parameters, and opened last.
    m_tbl->close();
    m_tbl->setSelectSql(sorgu(!m_ilk->date().isNull(), !m_son->date().isNull()));
    for (auto i = p.cbegin(); i != p.cend(); ++i)
      m_tbl->setParam(i.key(), i.value());
    m_tbl->open();
  });
}

QString TfrmKitaplarOgrenci::sorgu() {
  // The inner join lists a loan only while its book exists. Loans not yet returned are included,
  // with empty return columns.
  return QStringLiteral(
      "select K.ADI, K.YAZARI, K.TURU, H.ALIMTARIHI, H.ALIMSAATI, H.TESLIMTARIHI, H.TESLIMSAATI,"
      " H.IZAHAT from KITAPLARHAREKET H join KITAPLAR K on K.ID = H.KITAPID"
      " where H.OGRENCIID = :oid order by H.ALIMTARIHI, H.ALIMSAATI");
}

TfrmKitaplarOgrenci::TfrmKitaplarOgrenci(fb::Connection &db, qint64 ogrenciId, QWidget *parent)
    : KayitListesi(db, false, QStringLiteral("Öğrencinin Okuduğu Kitaplar"), parent) {
  // No table name, generator or new-row hook is set, and no button adds, opens or deletes a row:
  // the screen is for reading and export.
  m_tbl->setSelectSql(sorgu());
  m_tbl->setParam(QStringLiteral("oid"), ogrenciId);
  using ui::ColumnFormat;
  kur({{QStringLiteral("Kitabın Adı"),
        QStringLiteral("ADI"),
        ColumnFormat::Text,
        {.width = 220, .summary = ui::Summary::Count}},
       {QStringLiteral("Yazarı"), QStringLiteral("YAZARI")},
       {QStringLiteral("Türü"), QStringLiteral("TURU")},
       {QStringLiteral("Aldığı Tarih"), QStringLiteral("ALIMTARIHI"), ColumnFormat::Date},
       {QStringLiteral("Aldığı Saat"), QStringLiteral("ALIMSAATI"), ColumnFormat::Time},
       {QStringLiteral("Teslim Tarihi"), QStringLiteral("TESLIMTARIHI"), ColumnFormat::Date},
       {QStringLiteral("Teslim Saati"), QStringLiteral("TESLIMSAATI"), ColumnFormat::Time},
       {QStringLiteral("Açıklama"), QStringLiteral("IZAHAT"), ColumnFormat::Text, {.width = 200}}});
  dugmeEkle(QStringLiteral("Excel'e Aktar"), [this] { excelAktar(); });
  dugmeAraligi();
  dugmeEkle(QStringLiteral("Kapa&t"), [this] { reject(); });
  resize(1000, 480);
  yenile();
}
