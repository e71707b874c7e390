#pragma once

#include "data/money.h"

#include <QDialog>

class QCheckBox;

namespace fb {
class AbstractDataset;
class Transaction;
} // namespace fb

namespace ui {
class FieldForm;
}

// "Senet Düzenle": due date, amount, payment date and description of one
// note, the current row of `senetler`. Opened from the contract screen, where
// nothing is committed until the contract is saved, or from the student
// card's note menu, where "Kaydet" locks the contract, reads its notes as
// stored and commits at once. Either way the contract's total becomes its
// down payment plus the notes' amounts.
class TfrmSenetDuzenle : public QDialog {
  Q_OBJECT
public:
  enum class Kaynak { Sozlesme, Kart };
  TfrmSenetDuzenle(fb::AbstractDataset &senetler, fb::AbstractDataset &sozlesme, Kaynak kaynak,
                   fb::Transaction &tr, QWidget *parent = nullptr);

  bool Kaydet(); // true when saved (the dialog is then accepted)
  void Kapat();  // drops the edits of the note

  ui::FieldForm *form() const { return m_form; }
  QCheckBox *odendi() const;

protected:
  void reject() override;

private:
  void odendiDegisti();
  // TOPLAMTUTAR := down payment + notes, KALANTUTAR := the notes.
  void toplamiYaz(Money pesinat, Money senetler);

  fb::AbstractDataset &m_senetler;
  fb::AbstractDataset &m_sozlesme;
  Kaynak m_kaynak;
  fb::Transaction &m_tr;
  ui::FieldForm *m_form = nullptr;
};
