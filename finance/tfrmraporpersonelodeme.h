#pragma once

#include "data/fb/transaction.h"
#include "finance/senetraporlari.h"

#include <QDate>
#include <QDialog>

namespace fb {
class Connection;
class Dataset;
} // namespace fb

namespace ui {
class DateEdit;
class Grid;
} // namespace ui

// "Personel Ödeme Raporu" (frmRaporPersonelOdeme): the staff payments of the
// branch for a date range, listed when the screen opens, exported and printed.
class TfrmRaporPersonelOdeme : public QDialog {
  Q_OBJECT
public:
  explicit TfrmRaporPersonelOdeme(fb::Connection &db, QWidget *parent = nullptr);
  ~TfrmRaporPersonelOdeme() override;

  void Sorgula(); // the two date fields, each optional
  void Haftalik();
  void Aylik();
  void Yillik();
  void Tumu();
  void ExceleAktar();
  void Yazdir();

  fb::Dataset *rpPersonelOdeme() const { return m_liste; }
  ui::Grid *liste() const { return m_grid; }
  ui::DateEdit *baslangic() const { return m_t1; }
  ui::DateEdit *bitis() const { return m_t2; }
  void setBugun(const QDate &d) { m_bugun = d; }

private:
  void aralik(finans::Aralik a);
  void listele(const QDate &t1, const QDate &t2);

  fb::Transaction m_tr;
  fb::Dataset *m_liste = nullptr;
  ui::Grid *m_grid = nullptr;
  ui::DateEdit *m_t1 = nullptr, *m_t2 = nullptr;
  QDate m_bugun;
};
