/*
 * Gives the report engine one way to read rows and fields, whether the data sits in memory or in a
 * Qt item model. Lookup by field name goes through an upper-case index in the base class and then
 * to the numbered lookup of the concrete source. The second half writes amounts in Turkish words,
 * through an installed function if there is one and the built-in version otherwise.
 */
#include "reporting/engine/datasource.h"

#include <QAbstractItemModel>
#include <cmath>

namespace report {

// The index is built on first use and again when the number of fields changes, so repeated lookups
// need no search through the names. Letter case is ignored, and an unknown field gives -1.
int DataSource::fieldIndex(const QString &field) const {
  const QStringList names = fieldNames();
  if (m_indexedFields != names.size()) {
    m_index.clear();
    for (int i = 0; i < names.size(); ++i)
      m_index.insert(names.at(i).toUpper(), i);
    m_indexedFields = int(names.size());
  }
  return m_index.value(field.toUpper(), -1);
}

QVariant DataSource::value(int row, const QString &field) const {
  const int i = fieldIndex(field);
  return i < 0 ? QVariant() : value(row, i);
}

MemoryDataSource::MemoryDataSource(QString name, QStringList fields, QList<QVariantList> rows)
    : m_name(std::move(name)), m_fields(std::move(fields)), m_rows(std::move(rows)) {}

// Rows may be shorter than the field list; a cell that is not there reads as an invalid value.
QVariant MemoryDataSource::value(int row, int field) const {
  if (row < 0 || row >= m_rows.size())
    return {};
  const QVariantList &r = m_rows.at(row);
  return field >= 0 && field < r.size() ? r.at(field) : QVariant();
}

ModelDataSource::ModelDataSource(QString name, QAbstractItemModel *model, int role)
    : m_name(std::move(name)), m_model(model), m_role(role) {}

QStringList ModelDataSource::fieldNames() const {
  QStringList l;
  if (!m_model)
    return l;
  const int n = m_model->columnCount();
  for (int c = 0; c < n; ++c)
    l << m_model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
  return l;
}

int ModelDataSource::rowCount() const {
  return m_model ? m_model->rowCount() : 0;
}

QVariant ModelDataSource::value(int row, int field) const {
  if (!m_model)
    return {};
  return m_model->index(row, field).data(m_role);
}

// An installed getter takes precedence over the stored row, so the position can be owned by a view
// outside this class.
int ModelDataSource::currentRow() const {
  return currentRowGetter ? currentRowGetter() : m_current;
}

// The row is stored even when a setter is installed, so currentRow() stays right when no getter is
// present.
void ModelDataSource::setCurrentRow(int row) {
  m_current = row;
  if (currentRowSetter)
    currentRowSetter(row);
}

namespace {

AmountInWords &amountHook() {
  static AmountInWords hook;
  return hook;
}

const char *const kOnes[] = {"",    "BİR",  "İKİ",  "ÜÇ",    "DÖRT",
                             "BEŞ", "ALTI", "YEDİ", "SEKİZ", "DOKUZ"};
const char *const kTens[] = {"",     "ON",     "YİRMİ",  "OTUZ",   "KIRK",
                             "ELLİ", "ALTMIŞ", "YETMİŞ", "SEKSEN", "DOKSAN"};
// One name for each group of three digits, highest first, in step with the 18-digit text below.
// The last is empty because the units carry no name.
const char *const kGroups[] = {"KATRİLYON", "TRİLYON", "MİLYAR", "MİLYON", "BİN", ""};

} // namespace

void setAmountInWords(AmountInWords fn) {
  amountHook() = std::move(fn);
}

QString amountInWords(double amount, int kind) {
  if (amountHook())
    return amountHook()(amount, kind);
  return builtinAmountInWords(amount, kind);
}

// Pads the whole lira to 18 digits and spells them in six groups of three. For 1234.56 the last
// two groups are 001 and 234, giving "BİN" and "İKİYÜZOTUZDÖRT", and with the default kind the
// result is "BİNİKİYÜZOTUZDÖRT TL , ELLİALTI KR ".
QString builtinAmountInWords(double amount, int kind) {
  // Infinite and NaN amounts must be stopped before the cast to an integer, which is undefined for
  // them. The upper limit also keeps the amount times 100 well inside long long.
  if (!std::isfinite(amount) || amount < 0 || amount >= 1e15)
    return {};
  // Whole lira and the first two fraction digits, cut rather than rounded.
  const long long scaled = static_cast<long long>(std::floor(amount * 100.0 + 1e-6));
  // The tiny addition before the cut matters for amounts such as 0.29, whose product with 100
  // falls just below 29 in binary and would otherwise lose a kuruş.
  const long long whole = scaled / 100;
  const int fraction = int(scaled % 100);
  const QString digits = QStringLiteral("%1").arg(whole, 18, 10, QLatin1Char('0'));
  QString lira;
  for (int g = 0; g < 6; ++g) {
    const int h = digits.at(g * 3).digitValue(), t = digits.at(g * 3 + 1).digitValue(),
              o = digits.at(g * 3 + 2).digitValue();
    QString word;
    // One hundred is plain "YÜZ" in Turkish, without a leading "BİR".
    if (h == 1)
      word += QStringLiteral("YÜZ");
    else if (h > 1)
      word += QString::fromUtf8(kOnes[h]) + QStringLiteral("YÜZ");
    if (t > 0)
      word += QString::fromUtf8(kTens[t]);
    if (o > 0)
      word += QString::fromUtf8(kOnes[o]);
    // Only groups with digits get their name, so 1000000 gives "BİRMİLYON" with no stray "BİN"
    // after it.
    if (!word.isEmpty())
      word += QString::fromUtf8(kGroups[g]);
    // One thousand is "BİN" alone. The whole word is compared, so 21000 keeps its "YİRMİBİRBİN".
    if (g == 4 && word == QStringLiteral("BİRBİN"))
      word = QStringLiteral("BİN");
    lira += word;
  }
  QString kurus;
  if (fraction / 10 > 0)
    kurus += QString::fromUtf8(kTens[fraction / 10]);
  if (fraction % 10 > 0)
    kurus += QString::fromUtf8(kOnes[fraction % 10]);
  // Kind 1 gives the lira part alone and kind 2 the kuruş part alone. Other kinds join both,
  // dropping the kuruş when there are none: 5.00 gives "BEŞ TL ".
  switch (kind) {
  case 1:
    return lira + QStringLiteral(" TL ");
  case 2:
    return kurus + QStringLiteral(" KR ");
  default:
    if (kurus.isEmpty())
      return lira + QStringLiteral(" TL ");
    return lira + QStringLiteral(" TL , ") + kurus + QStringLiteral(" KR ");
  }
}

} // namespace report
