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

// "Demirbaş Listesi": the fixtures of the active branch, read-only with a
// filter row, in a transaction of its own; a fixture saved or deleted is
// committed at once.
class TfrmDemirbaslar : public QDialog {
  Q_OBJECT
public:
  explicit TfrmDemirbaslar(fb::Connection &db, QWidget *parent = nullptr);
  ~TfrmDemirbaslar() override;

  void Yeni();        // "Yeni "
  void Incele();      // "İncele"
  void Sil();         // "Sil"
  void ExceleAktar(); // "Excel'e Aktar"

  fb::Dataset *tblDemirbaslar() const { return m_liste; }
  ui::Grid *grid() const { return m_grid; }

private:
  void listele();
  bool satirVar() const;
  void editoruAc();

  fb::Transaction m_tr;
  fb::Dataset *m_liste = nullptr;
  ui::Grid *m_grid = nullptr;
};
