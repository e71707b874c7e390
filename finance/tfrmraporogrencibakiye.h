#pragma once

#include "data/fb/transaction.h"

#include <QDialog>

class QRadioButton;
class QTableView;

namespace fb {
class Connection;
}

namespace finans {
class PivotModel;
}

// "Öğrenci Ödeme Raporu" (frmRaporOgrenciBakiye): per student the amounts due,
// collected or open of every note of the branch, spread over terms, years
// and due months.
class TfrmRaporOgrenciBakiye : public QDialog {
  Q_OBJECT
public:
  explicit TfrmRaporOgrenciBakiye(fb::Connection &db, QWidget *parent = nullptr);

  void Listele();
  void ExceleAktar();

  finans::PivotModel *pivot() const { return m_pivot; }
  QTableView *pivotGorunumu() const { return m_gorunum; }
  QRadioButton *vadeler() const { return m_vadeler; }
  QRadioButton *tahsilEdilenler() const { return m_tahsil; }
  QRadioButton *kalan() const { return m_kalan; }
  QRadioButton *tumOgrenciler() const { return m_tumu; }
  QRadioButton *kayitlilar() const { return m_kayitli; }
  QRadioButton *onKayitlar() const { return m_onKayit; }

private:
  fb::Transaction m_tr;
  finans::PivotModel *m_pivot = nullptr;
  QTableView *m_gorunum = nullptr;
  QRadioButton *m_vadeler = nullptr, *m_tahsil = nullptr, *m_kalan = nullptr;
  QRadioButton *m_tumu = nullptr, *m_kayitli = nullptr, *m_onKayit = nullptr;
};
