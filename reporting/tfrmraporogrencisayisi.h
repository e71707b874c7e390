#pragma once

#include "data/fb/transaction.h"
#include "reporting/ogrenciraporlari.h"

#include <QDate>
#include <QDialog>

class QComboBox;
class QTableView;

namespace fb {
class Connection;
}

namespace finans {
class PivotModel;
}

// "Aylara Göre Öğrenci Sayıları": per term and year, the students who
// attended in each month, from the education status log; exportable.
class TfrmRaporOgrenciSayisi : public QDialog {
  Q_OBJECT
public:
  explicit TfrmRaporOgrenciSayisi(fb::Connection &db, QWidget *parent = nullptr);
  ~TfrmRaporOgrenciSayisi() override;

  void Listele();
  void ExceleAktar();

  // The counts of the last listing per term, branch, year and month.
  const QList<raporlar::AySayisi> &sayilar() const { return m_sayilar; }
  finans::PivotModel *pivot() const { return m_pivot; }
  QComboBox *sube() const { return m_sube; } // the branch filter ("" = all)
  void setBugun(const QDate &d) { m_bugun = d; }

private:
  fb::Transaction m_tr;
  finans::PivotModel *m_pivot = nullptr;
  QTableView *m_tablo = nullptr;
  QComboBox *m_sube = nullptr;
  QList<raporlar::AySayisi> m_sayilar;
  QDate m_bugun;

  void doldur();
};
