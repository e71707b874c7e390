#pragma once

#include "data/fb/transaction.h"
#include "reporting/ogrenciraporlari.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QChart;
class QChartView;
class QComboBox;
class QPieSeries;
class QStackedWidget;
class QTableView;
class QTreeWidget;

namespace fb {
class Connection;
class Dataset;
} // namespace fb

namespace finans {
class PivotModel;
}

namespace ui {
class Grid;
}

// "İstatistikler": pie charts of the active term's children and families, the
// enrolments by month and status for a year, and the students per
// neighbourhood. Everything is counted when an item is picked.
class TfrmIstatistik : public QDialog {
  Q_OBJECT
public:
  explicit TfrmIstatistik(fb::Connection &db, QWidget *parent = nullptr);
  ~TfrmIstatistik() override;

  enum class Gorunum { Ipucu, Pasta, Aylik, Mahalle };
  Gorunum gorunum() const;

  // Pie item 0..10 in menu order.
  void pastaCiz(int kalem);
  // The slices shown: label and value, in order.
  QList<QPair<QString, int>> dilimler() const;
  // Writes the chart as a PNG file (the path asked for when empty).
  bool grafigiKaydet(const QString &yol = {});

  void aylikGoster();
  void aylikListele();
  QComboBox *yil() const { return m_yil; }
  finans::PivotModel *aylikPivot() const { return m_aylik; }

  void mahalleGoster();
  void mahalleListele();
  void setMahalleSecim(int secim); // 0 "Tümü", 1 kayıtlı, 2 görüşme-ön kayıt
  QCheckBox *iptallerDahil() const { return m_iptaller; }
  ui::Grid *mahalleListesi() const { return m_mahalleGrid; }
  fb::Dataset *mahalleVerisi() const { return m_mahalle; }

  void setBugun(const QDate &d) { m_bugun = d; }
  QChartView *grafik() const { return m_grafik; }

private:
  fb::Transaction m_tr;
  QTreeWidget *m_menu = nullptr;
  QStackedWidget *m_sag = nullptr;
  QChartView *m_grafik = nullptr;
  QPieSeries *m_seri = nullptr;
  QComboBox *m_yil = nullptr;
  finans::PivotModel *m_aylik = nullptr;
  QTableView *m_aylikTablo = nullptr;
  QButtonGroup *m_mahalleSecim = nullptr;
  QCheckBox *m_iptaller = nullptr;
  fb::Dataset *m_mahalle = nullptr;
  ui::Grid *m_mahalleGrid = nullptr;
  QDate m_bugun;

  void menuSecildi();
};
