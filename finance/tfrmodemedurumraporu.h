#pragma once

#include "data/fb/transaction.h"

#include <QDialog>
#include <QVariantMap>

class QLineEdit;

namespace fb {
class Connection;
}

namespace report {
class Report;
}

namespace ui {
class LookupCombo;
}

// "Öğrenci Ödeme Durum Raporu" (frmOdemeDurumRaporu): one student's statement
// of down payments and free entries, notes and their collections.
class TfrmOdemeDurumRaporu : public QDialog {
  Q_OBJECT
public:
  explicit TfrmOdemeDurumRaporu(fb::Connection &db, QWidget *parent = nullptr);

  void OgrenciSec(); // the button beside "Öğrenci Adı"
  void Listele();    // asks for a student first when none is chosen

  // Chooses the student as the selection dialog would.
  void setOgrenci(int id, const QString &adSoyad);
  int ogrenciId() const { return m_ogrenciId; }
  QLineEdit *ogrenciAdi() const { return m_ad; }
  ui::LookupCombo *donem() const { return m_donem; }
  // Loads the template and adds the data sets; false when the template is
  // missing (the user has been told).
  bool hazirla(report::Report &rapor);

private:
  fb::Transaction m_tr;
  QLineEdit *m_ad = nullptr;
  ui::LookupCombo *m_donem = nullptr;
  int m_ogrenciId = 0;
};
