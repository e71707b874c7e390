#pragma once

#include "data/fb/transaction.h"

#include <QDialog>

namespace fb {
class Connection;
class Dataset;
} // namespace fb

namespace ui {
class Grid;
}

// "Genel Rapor": every registered student of the active term with the
// parents, in a grid whose layout is kept under "rpGenelRapor_2".
class TfrmRaporGenel : public QDialog {
  Q_OBJECT
public:
  explicit TfrmRaporGenel(fb::Connection &db, QWidget *parent = nullptr);
  ~TfrmRaporGenel() override;

  void Listele(); // run each time the window is shown
  void ExceleAktar();

  ui::Grid *liste() const { return m_grid; }
  fb::Dataset *veri() const { return m_liste; }

protected:
  void showEvent(QShowEvent *e) override;

private:
  fb::Transaction m_tr;
  fb::Dataset *m_liste = nullptr;
  ui::Grid *m_grid = nullptr;
};
