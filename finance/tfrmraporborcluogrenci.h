#pragma once

#include "data/fb/transaction.h"

#include <QDate>
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace fb {
class Connection;
class Dataset;
} // namespace fb

namespace ui {
class Grid;
class LookupCombo;
} // namespace ui

// "Borçlu Öğrenciler" (frmRaporBorcluOgrenci): per registered student and
// note kind the open amount of the unpaid notes, listed and printed.
class TfrmRaporBorcluOgrenci : public QDialog {
  Q_OBJECT
public:
  explicit TfrmRaporBorcluOgrenci(fb::Connection &db, QWidget *parent = nullptr);
  ~TfrmRaporBorcluOgrenci() override;

  void Listele(); // fills the grid and previews "borcluogrenciler.fr3"
  void ExceleAktar();

  fb::Dataset *rpBorclu() const { return m_liste; }
  ui::Grid *liste() const { return m_grid; }
  QComboBox *kayitDurumu() const { return m_kayitDurumu; }
  ui::LookupCombo *sube() const { return m_sube; }
  QLineEdit *ozelAlan() const { return m_ozelAlan; }
  QCheckBox *iptalleriGoster() const { return m_iptaller; }
  QCheckBox *tumTaksitler() const { return m_tumTaksitler; }
  // The day "due today or earlier" counts from (today unless set).
  void setBugun(const QDate &d) { m_bugun = d; }

private:
  fb::Transaction m_tr;
  fb::Dataset *m_liste = nullptr;
  ui::Grid *m_grid = nullptr;
  QComboBox *m_kayitDurumu = nullptr;
  ui::LookupCombo *m_sube = nullptr;
  QLineEdit *m_ozelAlan = nullptr;
  QCheckBox *m_iptaller = nullptr, *m_tumTaksitler = nullptr;
  QDate m_bugun;
};
