#include "finance/pivot.h"

#include <QCollator>
#include <QDate>
#include <QLocale>
#include <algorithm>

namespace finans {

namespace {

QString metin(const QVariant &v) {
  if (v.isNull())
    return QString();
  return v.toString();
}

QString anahtar(int satir, int sutun, int veri) {
  return QStringLiteral("%1/%2/%3").arg(satir).arg(sutun).arg(veri);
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

// Orders keys: numbers by value, dates by date, texts in Turkish order; an
// empty value first.
bool once(const QVariantList &a, const QVariantList &b) {
  static const QCollator tr = [] {
    QCollator c{QLocale(QLocale::Turkish, QLocale::Turkey)};
    c.setNumericMode(true);
    return c;
  }();
  for (int i = 0; i < std::min(a.size(), b.size()); ++i) {
    const QVariant &x = a.at(i), &y = b.at(i);
    if (x.isNull() != y.isNull())
      return x.isNull();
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

void PivotModel::Hucre::ekle(const QVariant &v, Toplama t) {
  if (t == Toplama::Sayi) {
    if (!v.isNull())
      ++adet;
    return;
  }
  if (v.isNull())
    return;
  ++adet;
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
    return paraMi ? QVariant(para.toDouble() / double(adet)) : QVariant(sayi / double(adet));
  }
  return {};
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
  endResetModel();
}

void PivotModel::doldur(const QList<QVariantMap> &kayitlar) {
  beginResetModel();
  m_satirlar.clear();
  m_sutunlar.clear();
  m_hucreler.clear();
  const auto anahtarOf = [](const QList<Alan> &alanlar, const QVariantMap &k) {
    Anahtar a;
    for (const Alan &f : alanlar) {
      a.metinler << metin(k.value(f.alan));
      a.siralar << k.value(f.siralama.isEmpty() ? f.alan : f.siralama);
    }
    return a;
  };
  // The distinct keys, in order.
  for (const QVariantMap &k : kayitlar) {
    for (auto [liste, alanlar] :
         {std::pair{&m_satirlar, &m_satirAlanlari}, std::pair{&m_sutunlar, &m_sutunAlanlari}}) {
      const Anahtar a = anahtarOf(*alanlar, k);
      if (std::none_of(liste->cbegin(), liste->cend(),
                       [&](const Anahtar &b) { return b.metinler == a.metinler; }))
        liste->append(a);
    }
  }
  for (QList<Anahtar> *liste : {&m_satirlar, &m_sutunlar})
    std::stable_sort(liste->begin(), liste->end(),
                     [](const Anahtar &a, const Anahtar &b) { return once(a.siralar, b.siralar); });
  const int toplamSatir = int(m_satirlar.size()), toplamSutun = int(m_sutunlar.size());
  for (const QVariantMap &k : kayitlar) {
    const QStringList sa = anahtarOf(m_satirAlanlari, k).metinler;
    const QStringList su = anahtarOf(m_sutunAlanlari, k).metinler;
    int r = 0, c = 0;
    while (m_satirlar.at(r).metinler != sa)
      ++r;
    while (m_sutunlar.at(c).metinler != su)
      ++c;
    for (int d = 0; d < m_veriler.size(); ++d) {
      const QVariant v = k.value(m_veriler.at(d).alan);
      for (int rr : {r, toplamSatir})
        for (int cc : {c, toplamSutun})
          m_hucreler[anahtar(rr, cc, d)].ekle(v, m_veriler.at(d).toplama);
    }
  }
  endResetModel();
}

QVariant PivotModel::hucre(int satir, int sutunGrubu, int veri) const {
  const int r = satir < 0 ? int(m_satirlar.size()) : satir;
  const int c = sutunGrubu < 0 ? int(m_sutunlar.size()) : sutunGrubu;
  const auto it = m_hucreler.constFind(anahtar(r, c, veri));
  if (it == m_hucreler.constEnd())
    return QVariant();
  return it->sonuc(m_veriler.at(veri).toplama);
}

QVariant PivotModel::deger(const QStringList &satir, const QStringList &sutun,
                           const QString &veri) const {
  int r = -1, c = -1, d = -1;
  for (int i = 0; i < m_satirlar.size(); ++i)
    if (m_satirlar.at(i).metinler == satir)
      r = i;
  for (int i = 0; i < m_sutunlar.size(); ++i)
    if (m_sutunlar.at(i).metinler == sutun)
      c = i;
  for (int i = 0; i < m_veriler.size(); ++i)
    if (m_veriler.at(i).baslik == veri)
      d = i;
  if (d < 0 || (!satir.isEmpty() && r < 0) || (!sutun.isEmpty() && c < 0))
    return QVariant();
  return hucre(r, sutun.isEmpty() && !m_sutunAlanlari.isEmpty() ? -1 : (c < 0 ? 0 : c), d);
}

int PivotModel::rowCount(const QModelIndex &parent) const {
  return parent.isValid() ? 0 : int(m_satirlar.size()) + 1;
}

int PivotModel::columnCount(const QModelIndex &parent) const {
  if (parent.isValid())
    return 0;
  const int gruplar = m_sutunAlanlari.isEmpty() ? 1 : int(m_sutunlar.size()) + 1;
  return int(m_satirAlanlari.size()) + gruplar * int(m_veriler.size());
}

QVariant PivotModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid() ||
      (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::TextAlignmentRole))
    return {};
  const int r = index.row(), c = index.column();
  const bool toplamSatiri = r == m_satirlar.size();
  const int baslikSutunu = int(m_satirAlanlari.size());
  if (c < baslikSutunu) {
    if (role == Qt::TextAlignmentRole)
      return {};
    if (toplamSatiri)
      return c == 0 ? QVariant(QStringLiteral("Genel Toplam")) : QVariant();
    return m_satirlar.at(r).metinler.value(c);
  }
  if (role == Qt::TextAlignmentRole)
    return int(Qt::AlignRight | Qt::AlignVCenter);
  const int k = c - baslikSutunu;
  const int veri = k % int(m_veriler.size());
  int grup = k / int(m_veriler.size());
  if (m_sutunAlanlari.isEmpty())
    grup = 0;
  else if (grup == m_sutunlar.size())
    grup = -1;
  const QVariant v = hucre(toplamSatiri ? -1 : r, grup, veri);
  if (role == Qt::EditRole)
    return v;
  if (v.isNull())
    return QString();
  if (v.typeId() == qMetaTypeId<Money>())
    return v.value<Money>().toString();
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
  if (m_sutunAlanlari.isEmpty())
    return v.baslik;
  const int grup = k / int(m_veriler.size());
  const QString grupAdi = grup == m_sutunlar.size()
                              ? QStringLiteral("Genel Toplam")
                              : m_sutunlar.at(grup).metinler.join(QLatin1Char('\n'));
  return m_veriler.size() == 1 ? grupAdi : grupAdi + QLatin1Char('\n') + v.baslik;
}

} // namespace finans
