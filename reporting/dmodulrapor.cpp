/*
 * Connects the report engine to the program's data for one preview or design run. Constructing the
 * module wraps the open datasets as named sources and installs a resolver that answers template
 * variables from those sources, the session, the open student card and values handed in by the
 * caller. runTemplate() then lets the caller add its own data, loads the template and shows it,
 * and the module is destroyed on return. The pointer to the active module and the term text live
 * in function statics outside the module, so the term text carries over from run to run.
 */
#include "reporting/dmodulrapor.h"

#include "data/dmodulkres.h"
#include "data/fb/abstractdataset.h"
#include "data/helpers.h"
#include "data/money.h"
#include "data/ogrencikarti.h"
#include "reporting/engine/model.h"
#include "ui/msg.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

namespace {

// Returns a reference to the static pointer so that the constructor and destructor can assign it
// through this function.
TdmodulRapor *&aktifModul() {
  static TdmodulRapor *modul = nullptr;
  return modul;
}

QString &donemMetni() {
  static QString metin;
  return metin;
}

// A program dataset as a report data source. The report walks its own row
// number, starting from the row the screen shows, and never moves the
// screen's dataset: a pending edit on the card stays pending.
class DatasetSource : public report::DataSource {
public:
  // The screen's row is read once, here, so later moves on the screen do not shift the report. A
  // negative row, meaning no current row, becomes 0.
  DatasetSource(QString name, fb::AbstractDataset *ds) : m_name(std::move(name)), m_ds(ds) {
    if (ds)
      m_current = qMax(0, ds->currentRow());
  }

  QString name() const override { return m_name; }
  QStringList fieldNames() const override { return m_ds ? m_ds->fieldNames() : QStringList(); }
  int rowCount() const override { return m_ds ? m_ds->rowCount() : 0; }
  // The row is checked against the live row count because the dataset may have shrunk since the
  // report began. Outside the range the value is invalid.
  QVariant value(int row, int field) const override {
    if (!m_ds || row < 0 || row >= m_ds->rowCount())
      return {};
    return m_ds->value(row, field);
  }
  int currentRow() const override { return m_current; }
  void setCurrentRow(int row) override { m_current = row; }
  using DataSource::value;

private:
  QString m_name;
  // The pointer clears itself when the dataset is destroyed, after which the source reports no
  // fields and no rows.
  QPointer<fb::AbstractDataset> m_ds;
  int m_current = 0;
};

// Reads a field at the source's current row, clamped to the existing rows: with 3 rows and a
// current row of 5 it reads row 2. A missing or empty source gives an invalid value.
QVariant guncelDeger(const report::DataSource *src, const QString &field) {
  if (!src || src->rowCount() == 0)
    return {};
  const int row = qBound(0, src->currentRow(), src->rowCount() - 1);
  return src->value(row, field);
}

// Keeps "no amount" apart from an amount of zero, so callers can choose between printing nothing
// and counting it as zero.
std::optional<Money> tutar(const QVariant &v) {
  if (v.isNull() || !v.isValid())
    return std::nullopt;
  return Money::fromVariant(v);
}

// A missing amount stays an invalid value and is not written out in words.
QVariant yaziyla(const QVariant &v) {
  const std::optional<Money> m = tutar(v);
  if (!m)
    return {};
  return Yaziyla(0, *m);
}

// Serves both the published variable names and the lookup in degisken(), so a name added here
// works in both. Names must be lower case because degisken() lowers the requested name before
// comparing.
const QStringList &sozlesmeDegiskenleri() {
  static const QStringList adlar = {
      QStringLiteral("duzenlenenkisi"), QStringLiteral("baslamatar"),
      QStringLiteral("bitistar"),       QStringLiteral("tamgunucret"),
      QStringLiteral("yarimgunucret"),  QStringLiteral("duzenlemetarihi"),
      QStringLiteral("geneltutar"),     QStringLiteral("indirimlitutar"),
      QStringLiteral("vadesayisi"),     QStringLiteral("sonodemegunu"),
      QStringLiteral("sonodemetarihi")};
  return adlar;
}

} // namespace

// The newest module becomes the active one. The resolver captures this, which holds because
// frxReport is a member and goes away with the module.
TdmodulRapor::TdmodulRapor(QObject *parent) : QObject(parent) {
  aktifModul() = this;
  veriKumeleriniBagla();
  frxReport.setVariableNames(degiskenAdlari());
  frxReport.setVariableResolver([this](const QString &ad) { return degisken(ad); });
}

TdmodulRapor::~TdmodulRapor() {
  // Cleared only if this module is still the active one, so destroying an older module leaves a
  // newer one registered.
  if (aktifModul() == this)
    aktifModul() = nullptr;
}

TdmodulRapor *TdmodulRapor::instance() {
  return aktifModul();
}

QStringList TdmodulRapor::veriKumesiAdlari() {
  return {QStringLiteral("rpOgrenci"),
          QStringLiteral("rpBilgi"),
          QStringLiteral("rpSozlesme"),
          QStringLiteral("rpSenetler"),
          QStringLiteral("rpSenetOdemeleri"),
          QStringLiteral("rpAnne"),
          QStringLiteral("rpBaba"),
          QStringLiteral("rpSinif"),
          QStringLiteral("rpEgitim"),
          QStringLiteral("rpUcuncusahis"),
          QStringLiteral("rpSaglik"),
          QStringLiteral("rpAlerjiler"),
          QStringLiteral("kurum"),
          QStringLiteral("rpPersonel"),
          QStringLiteral("rpTmp")};
}

// Each name listed here needs an answer in degisken(). A name without one would fall through to
// nullopt and be treated as the template's own.
QStringList TdmodulRapor::degiskenAdlari() {
  QStringList adlar = {QStringLiteral("senetborc"),     QStringLiteral("senetalacak"),
                       QStringLiteral("senetkalan"),    QStringLiteral("sozlesmeyaziyla"),
                       QStringLiteral("toplamyaziyla"), QStringLiteral("senetyaziyla"),
                       QStringLiteral("toplamsayfa"),   QStringLiteral("velitckimlikno"),
                       QStringLiteral("veliadi"),       QStringLiteral("veliadres"),
                       QStringLiteral("cinsiyet"),      QStringLiteral("kullanici"),
                       QStringLiteral("donem"),         QStringLiteral("sinifadi")};
  adlar += sozlesmeDegiskenleri();
  return adlar;
}

// Binds what is open at the moment of construction. A card opened later is not picked up by this
// module, and null datasets are skipped by ekle.
void TdmodulRapor::veriKumeleriniBagla() {
  auto ekle = [this](const QString &ad, fb::AbstractDataset *ds) {
    if (ds)
      frxReport.addDataSource(std::make_shared<DatasetSource>(ad, ds));
  };

  if (TdModulKres *dm = TdModulKres::instance()) {
    ekle(QStringLiteral("kurum"), dm->tblKurum);
    ekle(QStringLiteral("rpTmp"), dm->tmpTbl);
  }

  kres::OgrenciKarti *kart = kres::acikOgrenciKarti();
  if (!kart)
    return;
  // Two names over one dataset get separate sources, each with its own row number, so moving
  // through one does not move the other. The same goes for rpSinif and rpEgitim below.
  ekle(QStringLiteral("rpOgrenci"), &kart->ogrenci());
  ekle(QStringLiteral("rpBilgi"), &kart->ogrenci());
  ekle(QStringLiteral("rpSinif"), &kart->egitim());
  ekle(QStringLiteral("rpEgitim"), &kart->egitim());
  // The card's pages expose their rows by table name.
  const std::pair<const char *, const char *> sayfalar[] = {{"rpSozlesme", "SOZLESME"},
                                                            {"rpSenetler", "SENETLER"},
                                                            {"rpSenetOdemeleri", "SENETODEMELERI"},
                                                            {"rpAnne", "ANNEBILGISI"},
                                                            {"rpBaba", "BABABILGISI"},
                                                            {"rpUcuncusahis", "OGRENCI_UCUNCUKISI"},
                                                            {"rpSaglik", "OGRENCI_SAGLIK"},
                                                            {"rpAlerjiler", "ALERJILERI"}};
  for (const auto &[ad, tablo] : sayfalar)
    ekle(QString::fromLatin1(ad), kart->sayfaVerisi(QString::fromLatin1(tablo)));
}

// The source takes the staff query's current row during this call, so the query must already stand
// on the wanted person. Passing null takes the source out again.
void TdmodulRapor::setPersonel(fb::AbstractDataset *personel) {
  if (personel)
    frxReport.addDataSource(
        std::make_shared<DatasetSource>(QStringLiteral("rpPersonel"), personel));
  else
    frxReport.removeDataSource(QStringLiteral("rpPersonel"));
}

// Replaces the whole set of values. Keys must be lower case to be found by degisken().
void TdmodulRapor::setSozlesmeDegerleri(const QHash<QString, QString> &degerler) {
  m_sozlesme = degerler;
}

report::DataSource *TdmodulRapor::kaynak(const QString &ad) const {
  return frxReport.dataSource(ad);
}

std::optional<QVariant> TdmodulRapor::degisken(const QString &adIn) const {
  const QString ad = adIn.toLower();

  if (ad == QLatin1String("senetborc") || ad == QLatin1String("senetalacak") ||
      ad == QLatin1String("senetkalan")) {
    const report::DataSource *senetler = kaynak(QStringLiteral("rpSenetler"));
    if (!senetler)
      return QVariant();
    // Sums due minus paid over all rows in whole kuruş, avoiding the drift of adding fractions.
    // Rows of 500.00 due with 100.00 paid, and 250.50 due with nothing paid, give 50000 - 10000 +
    // 25050 = 65050, returned as 650.5. A missing amount counts as zero.
    qint64 kurus = 0;
    for (int r = 0; r < senetler->rowCount(); ++r) {
      kurus += tutar(senetler->value(r, QStringLiteral("VADEMIKTARI"))).value_or(Money()).cents();
      kurus -= tutar(senetler->value(r, QStringLiteral("ODEMEMIKTARI"))).value_or(Money()).cents();
    }
    return QVariant(double(kurus) / 100.0);
  }
  if (ad == QLatin1String("sozlesmeyaziyla"))
    return yaziyla(
        guncelDeger(kaynak(QStringLiteral("rpSozlesme")), QStringLiteral("TOPLAMTUTAR")));
  if (ad == QLatin1String("toplamyaziyla"))
    return yaziyla(guncelDeger(kaynak(QStringLiteral("rpSozlesme")), QStringLiteral("KALANTUTAR")));
  if (ad == QLatin1String("senetyaziyla"))
    return yaziyla(
        guncelDeger(kaynak(QStringLiteral("rpSenetler")), QStringLiteral("VADEMIKTARI")));
  if (ad == QLatin1String("toplamsayfa")) {
    const report::DataSource *senetler = kaynak(QStringLiteral("rpSenetler"));
    return senetler ? QVariant(senetler->rowCount()) : QVariant();
  }
  if (ad == QLatin1String("velitckimlikno") || ad == QLatin1String("veliadi") ||
      ad == QLatin1String("veliadres")) {
    const report::DataSource *ogrenci = kaynak(QStringLiteral("rpOgrenci"));
    if (!ogrenci)
      return QVariant();
    // Only the value 1 selects the mother. An empty field converts to 0 and so selects the father,
    // as does a student source without rows.
    const bool anne = guncelDeger(ogrenci, QStringLiteral("VELIANNEMI")).toInt() == 1;
    const report::DataSource *veli =
        kaynak(anne ? QStringLiteral("rpAnne") : QStringLiteral("rpBaba"));
    const QString alan = ad == QLatin1String("velitckimlikno") ? QStringLiteral("TCKIMLIKNO")
                         : ad == QLatin1String("veliadi")      ? QStringLiteral("ADISOYADI")
                                                               : QStringLiteral("EVADRESI");
    return guncelDeger(veli, alan);
  }
  if (ad == QLatin1String("cinsiyet")) {
    const QVariant v =
        guncelDeger(kaynak(QStringLiteral("rpOgrenci")), QStringLiteral("CINSIYETI"));
    // Trimmed before comparing, so padding blanks around the stored text do not matter. The
    // comparison itself is exact, letter case included.
    const QString c = v.toString().trimmed();
    if (c == QStringLiteral("Erkek"))
      return QVariant(QStringLiteral("oğlum"));
    if (c == QStringLiteral("Kız"))
      return QVariant(QStringLiteral("kızım"));
    if (c.isEmpty())
      return QVariant(QString());
    return QVariant();
  }
  if (ad == QLatin1String("kullanici"))
    return QVariant(kres::session().userName);
  if (ad == QLatin1String("donem"))
    return QVariant(donemMetni());
  if (ad == QLatin1String("sinifadi")) {
    // The card is looked up when the variable is asked for, not taken from the bound sources, so
    // without an open card the answer is invalid.
    kres::OgrenciKarti *kart = kres::acikOgrenciKarti();
    return kart ? QVariant(kart->sinifAdi()) : QVariant();
  }
  if (sozlesmeDegiskenleri().contains(ad)) {
    // A contract variable the caller did not supply is still a known name, so it yields an invalid
    // value and not nullopt.
    const auto it = m_sozlesme.constFind(ad);
    return it == m_sozlesme.constEnd() ? QVariant() : QVariant(*it);
  }
  return std::nullopt;
}

bool TdmodulRapor::yukle(const QString &dosyaAdi, bool klasoruGeriYukle, QWidget *parent) {
  return kres::reports::loadTemplate(frxReport, dosyaAdi, klasoruGeriYukle, parent);
}

namespace {
kres::reports::RunHook &calistirmaKancasi() {
  static kres::reports::RunHook kanca;
  return kanca;
}
} // namespace

void TdmodulRapor::calistir(Kip kip, QWidget *parent) {
  // The hook replaces both windows and receives the loaded report, so nothing modal opens while
  // one is set.
  if (calistirmaKancasi()) {
    calistirmaKancasi()(frxReport, kip);
    return;
  }
  if (kip == Kip::Tasarim)
    frxReport.design(parent);
  else
    frxReport.preview(parent);
}

namespace kres::reports {

void setRunHook(RunHook hook) {
  calistirmaKancasi() = std::move(hook);
}

// Restoring changes the current folder of the whole process and it stays changed after the call,
// which affects later relative paths elsewhere too.
QString templateFolder(bool restoreFolder) {
  const Session &s = session();
  if (restoreFolder && !s.startupFolder.isEmpty())
    QDir::setCurrent(s.startupFolder);
  // The folder is stored as the office typed it, possibly with "\" separators.
  QString folder = s.templateFolder;
  folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
  // A folder that is already absolute is kept. From a current folder /kres, "taslak\okul" becomes
  // /kres/taslak/okul, and an empty setting resolves to the current folder itself.
  return QDir::cleanPath(QDir::current().absoluteFilePath(folder));
}

QString templatePath(const QString &fileName, bool restoreFolder) {
  return report::findTemplateFile(templateFolder(restoreFolder), fileName);
}

QString missingTemplateText(const QString &path) {
  return QStringLiteral("\"%1\" rapor şablonu bulunamadı!").arg(QDir::toNativeSeparators(path));
}

// Existence is tested first so that a missing file gets the message with its path, while a file
// that exists but cannot be loaded gets the engine's own text. A directory of that name counts as
// missing.
bool loadTemplate(report::Report &report, const QString &fileName, bool restoreFolder,
                  QWidget *parent) {
  const QString path = templatePath(fileName, restoreFolder);
  if (!QFileInfo(path).isFile()) {
    ui::msg::uyari(missingTemplateText(path), parent);
    return false;
  }
  if (!report.load(path)) {
    ui::msg::uyari(report.errorString(), parent);
    return false;
  }
  return true;
}

// The order matters: the constructor binds the shared datasets, prepare adds to or replaces them,
// and only then is the template loaded. The module is destroyed on every return path, so
// calistir() must not return while its window still needs the report. True means the template was
// loaded and run, whatever the user did in the window.
bool runTemplate(QWidget *parent, const QString &fileName, TdmodulRapor::Kip kip,
                 bool restoreFolder, const std::function<void(TdmodulRapor &)> &prepare) {
  auto modul = std::make_unique<TdmodulRapor>();
  if (prepare)
    prepare(*modul);
  if (!modul->yukle(fileName, restoreFolder, parent))
    return false;
  modul->calistir(kip, parent);
  return true;
}

// Compared without regard to letter case, so "OnKayitFormu.fr3" also restores the start-up folder.
bool designRestoresFolder(const QString &fileName) {
  return fileName.compare(QStringLiteral("onkayitformu.fr3"), Qt::CaseInsensitive) == 0;
}

bool designTemplate(QWidget *parent, const QString &fileName) {
  return runTemplate(parent, fileName, TdmodulRapor::Kip::Tasarim, designRestoresFolder(fileName));
}

// The text is kept outside any module, so it can be set before the first run and is read when a
// template asks for "donem".
void setTermText(const QString &text) {
  donemMetni() = text;
}
QString termText() {
  return donemMetni();
}

} // namespace kres::reports
