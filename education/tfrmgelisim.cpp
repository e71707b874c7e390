/*
 * Keeps a pupil's development report, one GELISIMRAPORU row with nine memo sections, and the list
 * of dated height and weight records. The table in gelisimBolumleri feeds the report card's
 * fields, its copy buttons and the printed template, so these stay in step. TfrmGelisimRaporu
 * creates its own dataset and hands it to the KayitKarti base. TfrmGelisim instead lends its
 * dataset and transaction to TfrmGelisimEkle, which edits the list's current row. The copied texts
 * are shared by all report cards of the running program, so a section can be carried from one
 * pupil to another.
 */
#include "education/tfrmgelisim.h"

#include "data/dmodulkres.h"
#include "data/dosyadeposu.h"
#include "education/egitimraporu.h"
#include "reporting/dmodulrapor.h"
#include "reporting/engine/report.h"
#include "ui/guard.h"
#include "ui/msg.h"
#include "ui/turkish.h"

#include <QDate>
#include <QHBoxLayout>
#include <QImage>
#include <QPushButton>
#include <QVBoxLayout>

using namespace egitim;

// The position in this table is the section number used by Kopyala, Yapistir and the copy slots,
// and also the order on the card and in print. The column names are read as Latin-1 and the
// headings as UTF-8. The size 9 is repeated in the bounds checks and in the card's loop, so a new
// section means changing those too.
const std::array<GelisimBolumu, 9> &gelisimBolumleri() {
  static const std::array<GelisimBolumu, 9> b = {{
      {"PSIKOMOTORGELISIMI", "Psikomotor Gelişimi"},
      {"SOSYALGELISIMI", "Sosyal - Duygusal Gelişimi"},
      {"DILGELISIMI", "Dil Gelişimi"},
      {"BILISSELGELISIMI", "Bilişsel Gelişimi"},
      {"OZBAKIMBECERILERI", "Öz Bakım Becerileri"},
      {"ILGIALANLARI", "İlgi Alanları"},
      {"DIGER1", "Diğer-1"},
      {"DIGER2", "Diğer-2"},
      {"DIGER3", "Diğer-3"},
  }};
  return b;
}

namespace {

// One slot per section, created empty on first use. It belongs to no card, so its texts survive
// closing one and last until the program ends.
std::array<QString, 9> &pano() {
  static std::array<QString, 9> p;
  return p;
}

QString alanAdi(int bolum) {
  return QString::fromLatin1(gelisimBolumleri().at(bolum).alan);
}

// Returns an unopened dataset without a parent, because it is made while the card's base class is
// still being constructed; the constructor takes ownership later. The lambda copies ogrenciId,
// since it runs after this function has returned.
fb::Dataset *raporTablosu(fb::Transaction &tr, qint64 ogrenciId) {
  auto *d = new fb::Dataset(tr);
  d->setSelectSql(TfrmGelisimRaporu::sorgu());
  d->setParam(QStringLiteral("oid"), ogrenciId);
  d->setTableName(QStringLiteral("GELISIMRAPORU"));
  d->setGeneratorName(QStringLiteral("GEN_GELISIMRAPORU_ID"));
  d->onNewRow = [ogrenciId](fb::AbstractDataset &r) {
    r.setValue(QStringLiteral("OGRENCIID"), ogrenciId);
    r.setValue(QStringLiteral("SUBENO"), kres::session().branch);
    r.setValue(QStringLiteral("DONEMID"), kres::session().term);
  };
  return d;
}

// Gives back an already open dataset owned by parent. The SQL passed in has to name its parameter
// :oid.
fb::Dataset *satirlar(fb::Transaction &tr, const QString &sql, qint64 ogrenciId, QObject *parent) {
  auto *d = new fb::Dataset(tr, parent);
  d->setSelectSql(sql);
  d->setParam(QStringLiteral("oid"), ogrenciId);
  d->open();
  return d;
}

} // namespace

// A number outside 0 to 8 reads as an empty slot, which Yapistir treats as nothing to paste.
QString gelisimPanosu(int bolum) {
  return bolum >= 0 && bolum < 9 ? pano().at(bolum) : QString();
}

void gelisimPanosunaKoy(int bolum, const QString &metin) {
  if (bolum >= 0 && bolum < 9)
    pano()[bolum] = metin;
}

void gelisimPanosunuBosalt() {
  pano().fill({});
}

// Builds the report form in code, with one section per entry of gelisimBolumleri. The data source
// names used in the expressions must be the ones raporuHazirla registers.
report::Template gelisimRaporuSablonu() {
  const QString ds = QStringLiteral("rpGelisimRapor");
  QList<FormBolumu> bolumler;
  for (const GelisimBolumu &b : gelisimBolumleri())
    bolumler << FormBolumu{QString::fromUtf8(b.baslik),
                           alanIfadesi(ds, QString::fromLatin1(b.alan))};
  report::Template t = formSablonu(
      QStringLiteral("GELİŞİM RAPORU"), ds,
      {{QStringLiteral("Adı Soyadı"), alanIfadesi(QStringLiteral("rpOgrenci"), "ADI") +
                                          QLatin1Char(' ') +
                                          alanIfadesi(QStringLiteral("rpOgrenci"), "SOYADI")},
       {QStringLiteral("Doğum Tarihi"), alanIfadesi(QStringLiteral("rpOgrenci"), "DOGUMTARIHI")},
       {QStringLiteral("Anne Adı"), alanIfadesi(QStringLiteral("rpAnne"), "ADISOYADI")},
       {QStringLiteral("Baba Adı"), alanIfadesi(QStringLiteral("rpBaba"), "ADISOYADI")}},
      bolumler);
  // The child's photograph beside the heads.
  report::Band *ust = t.findBand(QStringLiteral("UstBilgi"));
  // Without this band the template is returned with no place for the photograph. The heads are
  // narrowed by 32 for a picture 28 wide: at a printable width of 190, a head that ended at 190
  // now ends at 158 and the picture starts at 162, a gap of 4. The band is raised to at least 30
  // so that the picture's height of 28 fits.
  if (ust) {
    for (report::ReportObject &o : ust->objects)
      if (o.name.startsWith(QStringLiteral("UstIcerik")))
        o.rect.setWidth(o.rect.width() - 32);
    report::ReportObject resim;
    resim.kind = report::ObjectKind::Picture;
    // raporuHazirla sets the photograph by this name.
    resim.name = QStringLiteral("Picture3");
    resim.rect = QRectF(t.pages.first().printable().width() - 28, 0, 28, 28);
    ust->objects << resim;
    ust->height = std::max(ust->height, 30.0);
  }
  return t;
}

// Should a pupil have several rows, the one with the lowest ID is taken, so the card comes back to
// the same row each time.
QString TfrmGelisimRaporu::sorgu() {
  return QStringLiteral("select first 1 * from GELISIMRAPORU where OGRENCIID = :oid order by ID");
}

// The constructor picks these by position: pupil, mother, father.
const QStringList &TfrmGelisimRaporu::kisiSorgulari() {
  static const QStringList s = {QStringLiteral("select * from OGRENCI where ID = :oid"),
                                QStringLiteral("select * from ANNEBILGISI where OGRENCIID = :oid"),
                                QStringLiteral("select * from BABABILGISI where OGRENCIID = :oid")};
  return s;
}

TfrmGelisimRaporu::TfrmGelisimRaporu(fb::Connection &db, qint64 ogrenciId, QWidget *parent)
    : KayitKarti(TdModulKres::instance()->tr, *raporTablosu(TdModulKres::instance()->tr, ogrenciId),
                 QStringLiteral("Gelişim Raporu"), {}, parent),
      m_ogrenciId(ogrenciId) {
  Q_UNUSED(db);
  // The cast holds because the table given to the base a moment ago came from raporTablosu, which
  // creates an fb::Dataset. Setting the parent makes the card its owner.
  auto &tbl = static_cast<fb::Dataset &>(m_tbl);
  tbl.setParent(this);
  m_ogrenci = satirlar(m_tr, kisiSorgulari().at(0), ogrenciId, this);
  m_anne = satirlar(m_tr, kisiSorgulari().at(1), ogrenciId, this);
  m_baba = satirlar(m_tr, kisiSorgulari().at(2), ogrenciId, this);
  setWindowTitle(QStringLiteral("Gelişim Raporu - ") +
                 ogrenciAdi(m_tr, QVariant::fromValue(ogrenciId)));
  QList<ui::Field> alanlar;
  for (const GelisimBolumu &b : gelisimBolumleri())
    alanlar << ui::Field{QString::fromUtf8(b.baslik), QString::fromLatin1(b.alan),
                         ui::FieldKind::Memo};
  // After these lines there is a row to edit in either case. For a pupil without a report it is a
  // new one, with pupil, branch and term filled in by onNewRow.
  tbl.open();
  if (tbl.isEmpty())
    tbl.append(); // stored by the first "Kaydet"
  kur(alanlar, 1);
  // Puts a pair of buttons beside each memo, found by its column name. The section number is
  // captured by value because the buttons outlive the loop. The heading goes into the accessible
  // names, as the visible captions are the same for all nine sections.
  for (int i = 0; i < 9; ++i) {
    auto *kutu = new QWidget(this);
    auto *v = new QVBoxLayout(kutu);
    v->setContentsMargins(0, 0, 0, 0);
    const QString baslik = QString::fromUtf8(gelisimBolumleri().at(i).baslik);
    auto *k = dugme(kutu, v, QStringLiteral("Kopyala"), [this, i] { Kopyala(i); });
    k->setAccessibleName(QStringLiteral("Kopyala ") + baslik);
    auto *y = dugme(kutu, v, QStringLiteral("Yapıştır"), [this, i] { Yapistir(i); });
    y->setAccessibleName(QStringLiteral("Yapıştır ") + baslik);
    v->addStretch();
    form()->addBeside(alanAdi(i), kutu);
  }
  dugmeEkle(QStringLiteral("Kaydet"), [this] { kaydet(); });
  dugmeEkle(QStringLiteral(" Sil"), [this] { Sil(); });
  dugmeEkle(QStringLiteral("Yazdır"), [this] { Yazdir(); });
  dugmeEkle(QStringLiteral("Kapat"), [this] { reject(); });
  resize(900, 700);
}

// Takes the text from the dataset. Copying an empty section empties its slot, so a later paste
// does nothing instead of clearing the target.
void TfrmGelisimRaporu::Kopyala(int bolum) {
  gelisimPanosunaKoy(bolum, m_tbl.value(alanAdi(bolum)).toString());
}

void TfrmGelisimRaporu::Yapistir(int bolum) {
  // A slot never filled pastes nothing.
  if (gelisimPanosu(bolum).isEmpty())
    return;
  // Fills only the same section the text was copied from, and changes the dataset's row without
  // saving it.
  ui::guard(this, [&] { m_tbl.setValue(alanAdi(bolum), gelisimPanosu(bolum)); });
}

void TfrmGelisimRaporu::kaydedildi() {
  ui::msg::bilgi(QStringLiteral("Bilgiler Kaydedildi."), this);
}

bool TfrmGelisimRaporu::Sil() {
  return sil();
}

// The template is loaded first, since the picture is set on an object inside it; if loading fails,
// Yazdir shows no preview. The sources are the card's own datasets, so they must stay alive as
// long as the report uses them.
bool TfrmGelisimRaporu::raporuHazirla(report::Report &r) {
  if (!kres::reports::loadTemplate(r, QStringLiteral("gelisimraporu.fr3"), false, this))
    return false;
  r.addDataSource(QStringLiteral("rpGelisimRapor"), &m_tbl);
  r.addDataSource(QStringLiteral("rpOgrenci"), m_ogrenci);
  r.addDataSource(QStringLiteral("rpAnne"), m_anne);
  r.addDataSource(QStringLiteral("rpBaba"), m_baba);
  const kres::DosyaDeposu depo = kres::DosyaDeposu::resimler();
  const QString ad =
      m_ogrenci->isEmpty() ? QString() : m_ogrenci->value(0, QStringLiteral("RESMI")).toString();
  QImage resim;
  // No name, no such file and an unreadable image all end the same way: the report is printed
  // without a photograph.
  if (!ad.isEmpty() && depo.var(ad) && resim.load(depo.yol(ad)))
    r.setPicture(QStringLiteral("Picture3"), resim);
  return true;
}

bool TfrmGelisimRaporu::Yazdir() {
  return ui::guard(this, [this] {
    report::Report r;
    if (raporuHazirla(r))
      r.preview(this);
  });
}

// ---------------------------------------------------------------------------

TfrmGelisim::TfrmGelisim(fb::Connection &db, qint64 ogrenciId, QWidget *parent)
    : KayitListesi(db, true, QStringLiteral("Öğrencinin Gelişimi"), parent) {
  m_tbl->setSelectSql(
      QStringLiteral("select * from OGRENCI_GELISIM where OGRENCIID = :oid order by TARIH, ID"));
  m_tbl->setParam(QStringLiteral("oid"), ogrenciId);
  m_tbl->setTableName(QStringLiteral("OGRENCI_GELISIM"));
  m_tbl->setGeneratorName(QStringLiteral("GEN_OGRENCI_GELISIM_ID"));
  // A new record starts with the pupil and today's date, so the required date is already filled
  // when the card opens.
  m_tbl->onNewRow = [ogrenciId](fb::AbstractDataset &d) {
    d.setValue(QStringLiteral("OGRENCIID"), ogrenciId);
    d.setValue(QStringLiteral("TARIH"), QDate::currentDate());
  };
  using ui::ColumnFormat;
  kur({{QStringLiteral("Tarih"),
        QStringLiteral("TARIH"),
        ColumnFormat::Date,
        {.summary = ui::Summary::Count}},
       {QStringLiteral("Boy"), QStringLiteral("BOY"), ColumnFormat::Number, {.decimals = 2}},
       {QStringLiteral("Kilo"), QStringLiteral("KILO"), ColumnFormat::Number, {.decimals = 2}},
       {QStringLiteral("Özel Alan-1"), QStringLiteral("OZELALAN1")},
       {QStringLiteral("Özel Alan-2"), QStringLiteral("OZELALAN2")}});
  dugmeEkle(QStringLiteral("Yeni Kayıt"), [this] { YeniKayit(); });
  dugmeEkle(QStringLiteral("İncele"), [this] { Incele(); });
  dugmeEkle(QStringLiteral("Sil"), [this] { Sil(); });
  dugmeAraligi();
  dugmeEkle(QStringLiteral("Kapat"), [this] { reject(); });
  connect(m_grid, &ui::Grid::rowDoubleClicked, this, [this] { Incele(); });
  resize(720, 460);
  // The first load comes last, once query, parameter and columns are set.
  yenile();
}

// The card edits the current row of the list's own dataset in the list's transaction, so no id or
// values are passed along. Both callers drop the dialog's result.
int TfrmGelisim::kart() {
  TfrmGelisimEkle k(*m_tr, *m_tbl, this);
  return k.exec();
}

bool TfrmGelisim::YeniKayit() {
  return yeniSatirla([this] { kart(); });
}

bool TfrmGelisim::Incele() {
  return seciliSatirla([this] { kart(); });
}

bool TfrmGelisim::Sil() {
  return silOnayli(QStringLiteral("Öğrenciyi Silmek İstiyor musunuz?"));
}

TfrmGelisimEkle::TfrmGelisimEkle(fb::Transaction &tr, fb::AbstractDataset &tbl, QWidget *parent)
    : KayitKarti(tr, tbl, QStringLiteral("Gelişim Giriş Kartı"), {}, parent) {
  using ui::FieldKind;
  // Height and weight are text fields, which lets kontrol accept either decimal sign and give its
  // own message.
  kur({{QStringLiteral("Tarih"), QStringLiteral("TARIH"), FieldKind::Date, {.required = true}},
       {QStringLiteral("Boy"), QStringLiteral("BOY"), FieldKind::Text, {.maxLength = 10}},
       {QStringLiteral("Kilo"), QStringLiteral("KILO"), FieldKind::Text, {.maxLength = 10}},
       {QStringLiteral("Özel Alan-1"), QStringLiteral("OZELALAN1")},
       {QStringLiteral("Özel Alan-2"), QStringLiteral("OZELALAN2")},
       {QStringLiteral("Açıklamalar"), QStringLiteral("ACIKLAMA"), FieldKind::Memo}});
  dugmeEkle(QStringLiteral("Kaydet"), [this] { kaydet(); });
  dugmeEkle(QStringLiteral("Kapat"), [this] { reject(); });
  resize(480, 460);
}

// Passes when the date is filled and height and weight are each empty or a number not below zero.
// It also converts typed text to numbers in the dataset, so it changes the row as well as checking
// it.
bool TfrmGelisimEkle::kontrol() {
  if (!doluMu(m_tbl, QStringLiteral("TARIH"), QStringLiteral("Tarih"), this))
    return false;
  for (const auto &[alan, baslik] : {std::pair{"BOY", "Boy"}, std::pair{"KILO", "Kilo"}}) {
    const QVariant v = m_tbl.value(QString::fromLatin1(alan));
    // Null is allowed, and a double has been converted already, so running the check again leaves
    // such values alone.
    if (v.isNull() || v.typeId() == QMetaType::Double)
      continue;
    const QString metin = v.toString().trimmed();
    if (metin.isEmpty()) {
      // Blank text is stored as null, not as an empty string in a numeric column.
      m_tbl.setValue(QString::fromLatin1(alan), QVariant());
      continue;
    }
    bool ok = false;
    // The Turkish reading comes first: "12,5" gives 12.5 there. In "12.5" the dot is a misplaced
    // group separator, so that reading fails and the C locale gives 12.5.
    double d = ui::turkishLocale().toDouble(metin, &ok);
    if (!ok)
      d = QLocale::c().toDouble(metin, &ok);
    if (!ok || d < 0) {
      ui::msg::uyari(QStringLiteral("%1 için bir sayı giriniz!").arg(QString::fromLatin1(baslik)),
                     this);
      // The first bad value ends the check. If Kilo fails, Boy may already be stored as a number,
      // and the next attempt skips it.
      return false;
    }
    m_tbl.setValue(QString::fromLatin1(alan), d);
  }
  return true;
}
