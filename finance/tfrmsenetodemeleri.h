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

// "Senet Ödemeleri": the cash rows that collected one contract note.
class TfrmSenetOdemeleri : public QDialog {
  Q_OBJECT
public:
  TfrmSenetOdemeleri(fb::Connection &db, qint64 senetId, QWidget *parent = nullptr);
  ~TfrmSenetOdemeleri() override;

  ui::Grid *liste() const { return m_liste; }
  fb::Dataset *tblOdemeler() const { return m_odemeler; }

private:
  fb::Transaction m_tr;
  fb::Dataset *m_odemeler = nullptr;
  ui::Grid *m_liste = nullptr;
};
