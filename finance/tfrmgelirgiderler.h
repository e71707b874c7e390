#pragma once

#include "data/fb/transaction.h"

#include <QDialog>

class QTabWidget;

namespace fb {
class Connection;
class Dataset;
} // namespace fb

namespace ui {
class Grid;
}

// "Gelir-Gider Tanımları": the income kinds (GELIRTAN) and expense kinds
// (GIDERTAN) the cash book uses, edited in two grids. The built-in kinds
// (DEGISTIRME 1) are neither listed nor deletable.
class TFrmGelir_Giderler : public QDialog {
  Q_OBJECT
public:
  explicit TFrmGelir_Giderler(fb::Connection &db, QWidget *parent = nullptr);
  ~TFrmGelir_Giderler() override;

  bool Kaydet(); // posts both grids, commits, closes
  void Sil();    // the current row of the tab shown

  // The collection dialog's "---" shows the income kinds only.
  void setGiderlerGorunur(bool gorunur);

  QTabWidget *sekmeler() const { return m_sekmeler; }
  ui::Grid *gelirListesi() const { return m_gelirListe; }
  ui::Grid *giderListesi() const { return m_giderListe; }
  fb::Dataset *tblGelir() const { return m_gelir; }
  fb::Dataset *tblGider() const { return m_gider; }

private:
  fb::Transaction m_tr;
  fb::Dataset *m_gelir = nullptr;
  fb::Dataset *m_gider = nullptr;
  QTabWidget *m_sekmeler = nullptr;
  ui::Grid *m_gelirListe = nullptr;
  ui::Grid *m_giderListe = nullptr;
};
