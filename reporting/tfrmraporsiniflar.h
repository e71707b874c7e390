#pragma once

#include "data/fb/transaction.h"
#include "reporting/raporfiltreleri.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QPushButton;

namespace fb {
class Connection;
class Dataset;
} // namespace fb

namespace report {
struct Template;
}

// "Sınıf Raporu": class counts or class lists of a term, through a template
// or (counts by gender) the window's built-in layout; SMS to the listed.
class TfrmRaporSiniflar : public QDialog {
  Q_OBJECT
public:
  explicit TfrmRaporSiniflar(fb::Connection &db, QWidget *parent = nullptr);
  ~TfrmRaporSiniflar() override;

  void Listele();
  void Tasarla();
  void SmsGonder();

  // The built-in layout of the gender mode ("SINIF RAPORU").
  static report::Template cinsiyetSablonu();

  raporlar::Filtreler &filtreler() { return m_filtreler; }
  void setMod(raporlar::SinifModu mod);
  raporlar::SinifModu mod() const;
  QCheckBox *iletisim() const { return m_iletisim; }
  QPushButton *smsDugmesi() const { return m_sms; }
  fb::Dataset *rpSinifOgrenciSayisi() const { return m_liste; }

private:
  fb::Transaction m_tr;
  fb::Dataset *m_liste = nullptr;
  raporlar::Filtreler m_filtreler;
  QButtonGroup *m_mod = nullptr;
  QCheckBox *m_iletisim = nullptr;
  QPushButton *m_sms = nullptr;
};
