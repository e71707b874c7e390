#pragma once

#include "data/money.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QVariantMap>

namespace finans {

// A pivot table of the reports that summarise notes: rows grouped by the row
// fields, columns spread by the column fields, each cell holding the data
// fields' totals, with a grand total row (and, with column fields, grand
// total columns). The table is flat: one column per row field, then per
// column group the data fields. Money is summed in cents.
class PivotModel : public QAbstractTableModel {
  Q_OBJECT
public:
  struct Alan {
    QString baslik;
    QString alan;
    QString siralama = {}; // a field to sort by instead (month numbers for month names)
  };
  enum class Toplama { Toplam, Sayi, Ortalama };
  struct Veri {
    QString baslik;
    QString alan;
    Toplama toplama = Toplama::Toplam;
  };

  using QAbstractTableModel::QAbstractTableModel;

  void kur(const QList<Alan> &satirlar, const QList<Alan> &sutunlar, const QList<Veri> &veriler);
  void doldur(const QList<QVariantMap> &kayitlar);

  // The value of a cell for tests: the row whose row-field texts are `satir`,
  // the column group `sutun` (empty: grand total) and the data field.
  QVariant deger(const QStringList &satir, const QStringList &sutun, const QString &veri) const;
  int satirSayisi() const { return int(m_satirlar.size()); } // without the total row

  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

private:
  struct Hucre {
    Money para;
    double sayi = 0;
    qint64 adet = 0;
    bool paraMi = false;
    void ekle(const QVariant &v, Toplama t);
    QVariant sonuc(Toplama t) const;
  };
  struct Anahtar {
    QStringList metinler;
    QVariantList siralar;
  };
  QVariant hucre(int satir, int sutunGrubu, int veri) const; // -1: grand totals

  QList<Alan> m_satirAlanlari, m_sutunAlanlari;
  QList<Veri> m_veriler;
  QList<Anahtar> m_satirlar, m_sutunlar;
  // [row][column group][data], row/col index m_satirlar.size() / m_sutunlar.size() = totals
  QHash<QString, Hucre> m_hucreler;
};

} // namespace finans
