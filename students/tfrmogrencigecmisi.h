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

// "Öğrencinin Eğitimleri": the EGITIMLER rows of one student over all terms
// (date, status, class, education type), those whose class and education
// type both exist. Read-only; "Kapat" and Esc close.
class TfrmOgrenciGecmisi : public QDialog {
  Q_OBJECT
public:
  TfrmOgrenciGecmisi(fb::Connection &db, qint64 ogrenciId, QWidget *parent = nullptr);
  ~TfrmOgrenciGecmisi() override;

  ui::Grid *liste() const { return m_liste; }
  fb::Dataset *tblEgitimler() const { return m_tbl; }

private:
  fb::Transaction m_tr;
  fb::Dataset *m_tbl = nullptr;
  ui::Grid *m_liste = nullptr;
};
