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

// "Öğrenci Listesi": the registered students enrolled in the active term of
// the active branch with their status, class, education type and parents,
// read-only, with a filter row, columns the user can show and hide (not
// remembered), "Excel'e Aktar" and "Kapat". No class restriction applies.
class TfrmTumOgrenciler : public QDialog {
  Q_OBJECT
public:
  explicit TfrmTumOgrenciler(fb::Connection &db, QWidget *parent = nullptr);
  ~TfrmTumOgrenciler() override;

  void ExceleAktar(); // "Excel'e Aktar"

  ui::Grid *liste() const { return m_liste; }
  fb::Dataset *tblOgrenciler() const { return m_tbl; }

private:
  fb::Transaction m_tr;
  fb::Dataset *m_tbl = nullptr;
  ui::Grid *m_liste = nullptr;
};
