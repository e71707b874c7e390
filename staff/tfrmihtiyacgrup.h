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

// "İhtiyaç Grupları": the groups of the needs list in an editable grid, in
// a transaction of its own. "Kaydet" commits and closes, "Sil" deletes and
// commits at once, "Kapat" drops what was not saved.
class TfrmIhtiyacGrup : public QDialog {
  Q_OBJECT
public:
  explicit TfrmIhtiyacGrup(fb::Connection &db, QWidget *parent = nullptr);
  ~TfrmIhtiyacGrup() override;

  void YeniKayit(); // "Yeni Kayıt"
  bool Kaydet();    // "Kaydet"
  void Sil();       // "Sil"

  fb::Dataset *tblGruplar() const { return m_gruplar; }
  ui::Grid *grid() const { return m_grid; }

private:
  fb::Transaction m_tr;
  fb::Dataset *m_gruplar = nullptr;
  ui::Grid *m_grid = nullptr;
};
