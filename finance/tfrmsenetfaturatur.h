#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace fb {
class AbstractDataset;
class Transaction;
} // namespace fb

// "Faturası Kesildi": how the current note of `senetler` is invoiced
// ("Kapalı" K / "Açık" A) and the invoice line text; "Kaydet" marks the note
// invoiced and commits.
class TfrmSenetFaturaTur : public QDialog {
  Q_OBJECT
public:
  TfrmSenetFaturaTur(fb::AbstractDataset &senetler, fb::Transaction &tr, QWidget *parent = nullptr);

  bool Kaydet();
  QComboBox *faturalamaSekli() const { return m_sekil; }
  QLineEdit *satirAciklamasi() const { return m_aciklama; }

private:
  fb::AbstractDataset &m_senetler;
  fb::Transaction &m_tr;
  QComboBox *m_sekil = nullptr;
  QLineEdit *m_aciklama = nullptr;
};
