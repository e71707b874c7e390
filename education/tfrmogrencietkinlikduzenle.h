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

// "Etkinlik Bilgilerini Düzenle": the student's instalments of one activity
// in an editable list (due date, amount, text); rows may be added at the
// end. "Kaydet" stores the row being edited, commits and closes; "Kapat"
// drops what was not saved.
class TfrmogrenciEtkinlikDuzenle : public QDialog {
  Q_OBJECT
public:
  TfrmogrenciEtkinlikDuzenle(fb::Connection &db, qint64 ogrenciId, qint64 faaliyetId,
                             QWidget *parent = nullptr);
  ~TfrmogrenciEtkinlikDuzenle() override;

  bool Kaydet();

  fb::Dataset *tblTaksitler() const { return m_taksitler; }
  ui::Grid *grid() const { return m_grid; }

private:
  fb::Transaction m_tr;
  fb::Dataset *m_taksitler = nullptr;
  ui::Grid *m_grid = nullptr;
};
