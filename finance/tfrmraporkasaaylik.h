#pragma once

#include "data/fb/transaction.h"

#include <QDialog>

class QCheckBox;
class QTableView;

namespace fb {
class Connection;
class Dataset;
} // namespace fb

namespace ui {
class Grid;
}

namespace finans {
class PivotModel;
}

// "Sözleşme Senet Aylık Durum Raporu" (frmRaporKasaAylik): per due month the
// amounts due, collected and open of the branch's contract notes, as a pivot
// by year and month, and the list of the free students.
class TfrmRaporKasaAylik : public QDialog {
  Q_OBJECT
public:
  explicit TfrmRaporKasaAylik(fb::Connection &db, QWidget *parent = nullptr);
  ~TfrmRaporKasaAylik() override;

  void Listele();
  void ExceleAktar();

  finans::PivotModel *pivot() const { return m_pivot; }
  QTableView *pivotGorunumu() const { return m_gorunum; }
  fb::Dataset *tblUcretsizler() const { return m_ucretsiz; }
  QCheckBox *tumDonemler() const { return m_tumDonemler; }
  QCheckBox *iptallerHaric() const { return m_iptalHaric; }

private:
  fb::Transaction m_tr;
  finans::PivotModel *m_pivot = nullptr;
  QTableView *m_gorunum = nullptr;
  fb::Dataset *m_ucretsiz = nullptr;
  ui::Grid *m_ucretsizListe = nullptr;
  QCheckBox *m_tumDonemler = nullptr;
  QCheckBox *m_iptalHaric = nullptr;
};
