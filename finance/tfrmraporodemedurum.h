#pragma once

#include "data/fb/transaction.h"

#include <QDialog>

namespace fb {
class Connection;
class Dataset;
} // namespace fb

namespace report {
class Report;
}

namespace ui {
class DateEdit;
class Grid;
class LookupCombo;
} // namespace ui

// "Ödeme Durum Raporu" (frmRaporOdemeDurum): per contract what the notes ask,
// what was paid and what is left, for every student of every branch.
class TfrmRaporOdemeDurum : public QDialog {
  Q_OBJECT
public:
  explicit TfrmRaporOdemeDurum(fb::Connection &db, QWidget *parent = nullptr);
  ~TfrmRaporOdemeDurum() override;

  void Listele(); // fills the grid and previews "ogrenciodemedurum.fr3"
  void Tasarla(); // the same template in the designer

  fb::Dataset *rpOdemeDurum() const { return m_liste; }
  ui::Grid *liste() const { return m_grid; }
  ui::DateEdit *vade1() const { return m_vade1; }
  ui::DateEdit *vade2() const { return m_vade2; }
  ui::LookupCombo *donem() const { return m_donem; }

private:
  bool doldur();
  void calistir(bool tasarim);

  fb::Transaction m_tr;
  fb::Dataset *m_liste = nullptr;
  ui::Grid *m_grid = nullptr;
  ui::DateEdit *m_vade1 = nullptr, *m_vade2 = nullptr;
  ui::LookupCombo *m_donem = nullptr;
};
