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

// "Personel Listesi": every column of the branch's employees without a
// leaving date, read-only, for export. The columns shown are kept under
// "personelayar".
class TfrmPersonelListesi : public QDialog {
  Q_OBJECT
public:
  explicit TfrmPersonelListesi(fb::Connection &db, QWidget *parent = nullptr);
  ~TfrmPersonelListesi() override;

  void ExceleAktar(); // "Excel'e Aktar"
  ui::Grid *grid() const { return m_grid; }
  fb::Dataset *tblPersonel() const { return m_liste; }

private:
  fb::Transaction m_tr;
  fb::Dataset *m_liste = nullptr;
  ui::Grid *m_grid = nullptr;
};
