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
// total columns). A row or column field marked for subtotals closes each of
// its groups with a subtotal row or column ("2024 Toplam"). The table is
// flat: one column per row field, then per column group the data fields.
// Money is summed in cents; an average is taken over the records below it.
class PivotModel : public QAbstractTableModel {
  Q_OBJECT
public:
  struct Alan {
    QString baslik;
    QString alan;
    QString siralama = {};  // a field to sort by instead (month numbers for month names)
    bool araToplam = false; // a subtotal after each group (not for the innermost field)
    // A field that keeps apart groups showing the same text (two children
    // of the same name stay two rows).
    QString ayirici = {};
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

  // The value of a cell: the row whose row-field texts are `satir`, the
  // column group `sutun` and the data field. Fewer texts than fields name a
  // subtotal, none the grand total.
  QVariant deger(const QStringList &satir, const QStringList &sutun, const QString &veri) const;
  int satirSayisi() const { return int(m_satirlar.size()); } // without total rows
  // Whether a displayed row or column group is a subtotal or the grand total.
  bool toplamSatiri(int satir) const;
  bool toplamSutunu(int sutun) const;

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
  // A displayed row or column group: a leaf (seviye -1), the subtotal of the
  // first seviye+1 texts, or the grand total (seviye -2, no texts).
  struct Grup {
    QStringList metinler;
    int seviye = -1;
    QString kimlik() const;
  };
  static QList<Grup> gruplar(const QList<Alan> &alanlar, const QList<Anahtar> &yapraklar);
  static QStringList kimlikler(const QList<Alan> &alanlar, const QStringList &metinler);
  static Grup grupOf(const QList<Alan> &alanlar, const QStringList &metinler);
  QVariant hucre(const Grup &satir, const Grup &sutun, int veri) const;
  int sutunGrubu(int sutun) const;

  QList<Alan> m_satirAlanlari, m_sutunAlanlari;
  QList<Veri> m_veriler;
  QList<Anahtar> m_satirlar, m_sutunlar;        // the leaves, sorted
  QList<Grup> m_satirGruplari, m_sutunGruplari; // as displayed, totals included
  // keyed by row group id, column group id and data field
  QHash<QString, Hucre> m_hucreler;
};

} // namespace finans
