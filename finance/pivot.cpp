/*
 * Turns flat records into a cross table with optional subtotals and a grand total on both axes,
 * served as a Qt table model. Setting the fields empties the table; filling it then collects the
 * distinct keys, sorts them, lays out the groups and adds each record to every cell it counts
 * towards. Groups and cells meet only through text ids, so the code that lays out groups and the
 * code that lists a record's groups must build the same ids. Display works from those stored
 * results and sums nothing again.
 */
#include "finance/pivot.h"

#include <QCollator>
#include <QDate>
#include <QFont>
#include <QLocale>
#include <algorithm>

namespace finans {

namespace {

QString metin(const QVariant &v) {
  if (v.isNull())
    return QString();
  return v.toString();
}

// The control character keeps the parts apart, so that "ab" with "c" and "a" with "bc" give
// different cells.
QString anahtar(const QString &satir, const QString &sutun, int veri) {
  return satir + QLatin1Char('\x1e') + sutun + QLatin1Char('\x1e') + QString::number(veri);
}

bool sayiMi(const QVariant &v) {
  switch (v.typeId()) {
  case QMetaType::Int:
  case QMetaType::LongLong:
  case QMetaType::Short:
  case QMetaType::Double:
    return true;
  default:
    return false;
  }
}

// A group's text with what keeps it apart from a namesake, and the text shown.
constexpr QChar kAyirici = QChar(0x1d);
// A text built as "Ali", the separator and "12" is shown as "Ali"; a text without the separator is
// shown whole.
QString gosterim(const QString &m) {
  return m.section(kAyirici, 0, 0);
}

// Orders keys: numbers by value, dates by date, texts in Turkish order; an
// empty value first.
bool once(const QVariantList &a, const QVariantList &b) {
  static const QCollator tr = [] {
    QCollator c{QLocale(QLocale::Turkish, QLocale::Turkey)};
    // Digits inside texts compare by value, so "2-A" comes before "10-A".
    c.setNumericMode(true);
    return c;
  }();
  for (int i = 0; i < std::min(a.size(), b.size()); ++i) {
    const QVariant &x = a.at(i), &y = b.at(i);
    if (x.isNull() != y.isNull())
      return x.isNull();
    // The first differing part decides. Values of different kinds, such as a number and a text,
    // are compared as texts.
    int c = 0;
    if (sayiMi(x) && sayiMi(y))
      c = x.toDouble() < y.toDouble() ? -1 : (x.toDouble() > y.toDouble() ? 1 : 0);
    else if (x.typeId() == QMetaType::QDate && y.typeId() == QMetaType::QDate)
      c = x.toDate() < y.toDate() ? -1 : (x.toDate() > y.toDate() ? 1 : 0);
    else
      c = tr.compare(x.toString(), y.toString());
    if (c != 0)
      return c < 0;
  }
  return false;
}

} // namespace

// Nulls never count, so an average divides by the number of filled values: 10, null and 20 give
// 15.
void PivotModel::Hucre::ekle(const QVariant &v, Toplama t) {
  if (t == Toplama::Sayi) {
    if (!v.isNull())
      ++adet;
    return;
  }
  if (v.isNull())
    return;
  ++adet;
  // Money and plain numbers are summed separately; once a cell has met a Money value, sonuc
  // reports only the money sum.
  if (v.typeId() == qMetaTypeId<Money>()) {
    paraMi = true;
    para += v.value<Money>();
  } else {
    sayi += v.toDouble();
  }
}

QVariant PivotModel::Hucre::sonuc(Toplama t) const {
  switch (t) {
  case Toplama::Sayi:
    return QVariant(adet);
  case Toplama::Toplam:
    return paraMi ? QVariant::fromValue(para) : QVariant(sayi);
  case Toplama::Ortalama:
    if (adet == 0)
      return QVariant();
    // A money average is returned as a double, so data formats it through its number branch and
    // not through Money.
    return paraMi ? QVariant(para.toDouble() / double(adet)) : QVariant(sayi / double(adet));
  }
  return {};
}

// The level is -2 for the grand total, -1 for a leaf, and otherwise the index of the field being
// subtotalled. It is part of the id, so a subtotal and a leaf with the same texts cannot share a
// cell.
QString PivotModel::Grup::kimlik() const {
  if (seviye == -2)
    return QStringLiteral("T");
  const QString onek = seviye == -1 ? QStringLiteral("Y") : QStringLiteral("A%1").arg(seviye);
  return onek + QLatin1Char('\x1f') + metinler.join(QLatin1Char('\x1f'));
}

// The displayed groups: the leaves in order, each group of a field with
// subtotals closed by its subtotal (inner ones first), the grand total last.
// Without fields there is only the grand total.
QList<PivotModel::Grup> PivotModel::gruplar(const QList<Alan> &alanlar,
                                            const QList<Anahtar> &yapraklar) {
  QList<Grup> g;
  if (!alanlar.isEmpty()) {
    for (int i = 0; i < yapraklar.size(); ++i) {
      const QStringList &m = yapraklar.at(i).metinler;
      g.append({m, -1});
      // Starts at the last field but one, since a group of the last field is the leaf itself. With
      // subtotals on the first of two fields, the leaves A/1, A/2, B/1 become A/1, A/2, A total,
      // B/1, B total, grand total.
      for (int s = int(alanlar.size()) - 2; s >= 0; --s) {
        if (!alanlar.at(s).araToplam)
          continue;
        const QStringList onek = m.mid(0, s + 1);
        // A group closes where the next leaf has another prefix. This relies on sorted leaves: if
        // equal prefixes were not adjacent, the same subtotal would appear more than once.
        if (i + 1 == yapraklar.size() || yapraklar.at(i + 1).metinler.mid(0, s + 1) != onek)
          g.append({onek, s});
      }
    }
  }
  g.append({{}, -2});
  return g;
}

// The ids of every group a record with these texts adds to.
QStringList PivotModel::kimlikler(const QList<Alan> &alanlar, const QStringList &metinler) {
  // Has to follow the same subtotal rule as gruplar; an id missing here would leave that group's
  // cells empty.
  QStringList k;
  if (!alanlar.isEmpty()) {
    k << Grup{metinler, -1}.kimlik();
    for (int s = 0; s + 1 < alanlar.size(); ++s)
      if (alanlar.at(s).araToplam)
        k << Grup{metinler.mid(0, s + 1), s}.kimlik();
  }
  k << Grup{{}, -2}.kimlik();
  return k;
}

// The number of texts picks the level: with three fields, no text means the grand total, one text
// the subtotal of field 0, and three texts a leaf.
PivotModel::Grup PivotModel::grupOf(const QList<Alan> &alanlar, const QStringList &metinler) {
  if (metinler.isEmpty() || alanlar.isEmpty())
    return {{}, -2};
  if (metinler.size() >= alanlar.size())
    return {metinler, -1};
  return {metinler, int(metinler.size()) - 1};
}

void PivotModel::kur(const QList<Alan> &satirlar, const QList<Alan> &sutunlar,
                     const QList<Veri> &veriler) {
  beginResetModel();
  m_satirAlanlari = satirlar;
  m_sutunAlanlari = sutunlar;
  m_veriler = veriler;
  m_satirlar.clear();
  m_sutunlar.clear();
  m_hucreler.clear();
  // The leaf lists are empty at this point, so each axis has just its grand total until doldur
  // runs.
  m_satirGruplari = gruplar(m_satirAlanlari, m_satirlar);
  m_sutunGruplari = gruplar(m_sutunAlanlari, m_sutunlar);
  endResetModel();
}

// Replaces the earlier contents and does not add to them. Records are read twice, because the
// groups need the complete, sorted key lists.
void PivotModel::doldur(const QList<QVariantMap> &kayitlar) {
  beginResetModel();
  m_satirlar.clear();
  m_sutunlar.clear();
  m_hucreler.clear();
  const auto anahtarOf = [](const QList<Alan> &alanlar, const QVariantMap &k) {
    Anahtar a;
    for (const Alan &f : alanlar) {
      // The extra field's value joins the key, so two people with the same name remain two groups
      // although both show the same text.
      a.metinler << (f.ayirici.isEmpty()
                         ? metin(k.value(f.alan))
                         : metin(k.value(f.alan)) + kAyirici + metin(k.value(f.ayirici)));
      // Sorting uses the raw value and not its text, so dates and numbers keep their natural
      // order. A month name can thus be ordered by a month number field.
      a.siralar << k.value(f.siralama.isEmpty() ? f.alan : f.siralama);
    }
    return a;
  };
  // The distinct keys, in order.
  for (const QVariantMap &k : kayitlar) {
    for (auto [liste, alanlar] :
         {std::pair{&m_satirlar, &m_satirAlanlari}, std::pair{&m_sutunlar, &m_sutunAlanlari}}) {
      const Anahtar a = anahtarOf(*alanlar, k);
      // Only the texts decide whether a key is new; when they repeat, the sort values of the first
      // record stay in force.
      if (std::none_of(liste->cbegin(), liste->cend(),
                       [&](const Anahtar &b) { return b.metinler == a.metinler; }))
        liste->append(a);
    }
  }
  for (QList<Anahtar> *liste : {&m_satirlar, &m_sutunlar})
    std::stable_sort(liste->begin(), liste->end(),
                     [](const Anahtar &a, const Anahtar &b) { return once(a.siralar, b.siralar); });
  m_satirGruplari = gruplar(m_satirAlanlari, m_satirlar);
  m_sutunGruplari = gruplar(m_sutunAlanlari, m_sutunlar);
  for (const QVariantMap &k : kayitlar) {
    const QStringList satirlar = kimlikler(m_satirAlanlari, anahtarOf(m_satirAlanlari, k).metinler);
    const QStringList sutunlar = kimlikler(m_sutunAlanlari, anahtarOf(m_sutunAlanlari, k).metinler);
    for (int d = 0; d < m_veriler.size(); ++d) {
      const QVariant v = k.value(m_veriler.at(d).alan);
      // Totals are built from the records and not from finished cells, which keeps averages right.
      // With three row ids and two column ids, one value goes into six cells.
      for (const QString &r : satirlar)
        for (const QString &c : sutunlar)
          m_hucreler[anahtar(r, c, d)].ekle(v, m_veriler.at(d).toplama);
    }
  }
  endResetModel();
}

QVariant PivotModel::hucre(const Grup &satir, const Grup &sutun, int veri) const {
  const auto it = m_hucreler.constFind(anahtar(satir.kimlik(), sutun.kimlik(), veri));
  // No record fell into this crossing, so it stays null and is shown blank, not as zero.
  if (it == m_hucreler.constEnd())
    return QVariant();
  return it->sonuc(m_veriler.at(veri).toplama);
}

QVariant PivotModel::deger(const QStringList &satir, const QStringList &sutun,
                           const QString &veri) const {
  // The texts as shown name the first group that shows them.
  const auto bul = [](const QList<Anahtar> &yapraklar, const QStringList &verilen) {
    // Accepts stored texts or shown ones, and a shorter list matches as a prefix, which leads to a
    // subtotal. Of two namesakes the one sorted first is found. Without a match the given texts
    // are used as they are, and the lookup ends in null.
    for (const Anahtar &a : yapraklar) {
      const QStringList onek = a.metinler.mid(0, verilen.size());
      QStringList gorunen;
      for (const QString &m : onek)
        gorunen << gosterim(m);
      if (onek == verilen || gorunen == verilen)
        return onek;
    }
    return verilen;
  };
  for (int d = 0; d < m_veriler.size(); ++d)
    if (m_veriler.at(d).baslik == veri)
      return hucre(grupOf(m_satirAlanlari, bul(m_satirlar, satir)),
                   grupOf(m_sutunAlanlari, bul(m_sutunlar, sutun)), d);
  return QVariant();
}

bool PivotModel::toplamSatiri(int satir) const {
  return satir >= 0 && satir < m_satirGruplari.size() && m_satirGruplari.at(satir).seviye != -1;
}

bool PivotModel::toplamSutunu(int sutun) const {
  const int g = sutunGrubu(sutun);
  // Without column fields the only column group is the grand total, which then holds the ordinary
  // values; it is not reported as a total, or every value column would be bold.
  return g >= 0 && !m_sutunAlanlari.isEmpty() && m_sutunGruplari.at(g).seviye != -1;
}

// The column group of a model column; -1 for the row-field columns.
int PivotModel::sutunGrubu(int sutun) const {
  // After the row fields, each column group takes one column per value. With 2 row fields and 3
  // values, column 7 gives k = 5, so group 1 and, in data, value 2. The check for no values also
  // prevents a division by zero.
  const int k = sutun - int(m_satirAlanlari.size());
  if (k < 0 || m_veriler.isEmpty())
    return -1;
  return k / int(m_veriler.size());
}

int PivotModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : int(m_satirGruplari.size());
}

int PivotModel::columnCount(const QModelIndex &parent) const {
  if (parent.isValid())
    return 0;
  return int(m_satirAlanlari.size()) + int(m_sutunGruplari.size() * m_veriler.size());
}

QVariant PivotModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || index.row() >= m_satirGruplari.size())
    return {};
  const Grup &satir = m_satirGruplari.at(index.row());
  const int c = index.column();
  if (role == Qt::FontRole) {
    // Bold if either the row or the column is a total; only a leaf row in a column that is not a
    // total keeps the default font.
    if (satir.seviye == -1 && !toplamSutunu(c))
      return {};
    QFont f;
    f.setBold(true);
    return f;
  }
  if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::TextAlignmentRole)
    return {};
  if (c < m_satirAlanlari.size()) {
    if (role == Qt::TextAlignmentRole)
      return {};
    if (satir.seviye == -2)
      return c == 0 ? QVariant(QStringLiteral("Genel Toplam")) : QVariant();
    // A subtotal row has texts only up to its own field, so the row-field columns to the right
    // stay blank.
    if (c >= satir.metinler.size())
      return QVariant();
    // Cannot hold for a leaf, whose level is -1. Trimming turns an empty group text into plain
    // "Toplam".
    if (c == satir.seviye)
      return QString(gosterim(satir.metinler.at(c)) + QStringLiteral(" Toplam")).trimmed();
    return gosterim(satir.metinler.at(c));
  }
  if (role == Qt::TextAlignmentRole)
    return int(Qt::AlignRight | Qt::AlignVCenter);
  const int grup = sutunGrubu(c);
  const int veri = (c - int(m_satirAlanlari.size())) % int(m_veriler.size());
  const QVariant v = hucre(satir, m_sutunGruplari.at(grup), veri);
  // Editing gets the unformatted value with its type, while display turns it into text below.
  if (role == Qt::EditRole)
    return v;
  if (v.isNull())
    return QString();
  if (v.typeId() == qMetaTypeId<Money>())
    return v.value<Money>().toString();
  // Two decimals in Turkish form: 1234.5 is shown as "1.234,50". Counts are not doubles and pass
  // through unchanged.
  if (v.typeId() == QMetaType::Double)
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(v.toDouble(), 'f', 2);
  return v;
}

QVariant PivotModel::headerData(int section, Qt::Orientation o, int role) const {
  if ((role != Qt::DisplayRole && role != Qt::ToolTipRole) || o != Qt::Horizontal)
    return QAbstractTableModel::headerData(section, o, role);
  const int baslikSutunu = int(m_satirAlanlari.size());
  if (section < baslikSutunu)
    return m_satirAlanlari.at(section).baslik;
  const int k = section - baslikSutunu;
  const Veri &v = m_veriler.at(k % int(m_veriler.size()));
  // With no column fields there is no group to name, so the value's own title is enough.
  if (m_sutunAlanlari.isEmpty())
    return v.baslik;
  const Grup &g = m_sutunGruplari.at(sutunGrubu(section));
  QString grupAdi;
  if (g.seviye == -2) {
    grupAdi = QStringLiteral("Genel Toplam");
  } else {
    QStringList m;
    for (const QString &t : g.metinler)
      m << gosterim(t);
    // A subtotal has at least one text, so last() has an element to change; only the innermost
    // text gets the suffix.
    if (g.seviye >= 0)
      m.last() = QString(m.last() + QStringLiteral(" Toplam")).trimmed();
    grupAdi = m.join(QLatin1Char('\n'));
  }
  // The value title is added only when several values share a group: one value gives "2024", two
  // give "2024" with the title on the next line.
  return m_veriler.size() == 1 ? grupAdi : grupAdi + QLatin1Char('\n') + v.baslik;
}

} // namespace finans
