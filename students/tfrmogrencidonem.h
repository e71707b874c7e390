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

// The students of one term: registered students enrolled in the term (the
// term belonging to the branch given), with the columns of the student list
// without the parents' identity numbers, a filter row and the hidden columns
// the user can show. "İptal Et" takes the current student out of the term.
class TfrmOgrenciDonem : public QDialog {
  Q_OBJECT
public:
  TfrmOgrenciDonem(fb::Connection &db, int donemId, const QString &subeNo,
                   QWidget *parent = nullptr);
  ~TfrmOgrenciDonem() override;

  // "İptal Et": asks, then deletes the student's enrolment in the term and
  // reads the list again; the student's other rows stay.
  void IptalEt();

  ui::Grid *liste() const { return m_liste; }
  fb::Dataset *tblOgrenciler() const { return m_tbl; }

private:
  fb::Transaction m_tr;
  int m_donem;
  fb::Dataset *m_tbl = nullptr;
  ui::Grid *m_liste = nullptr;
};
