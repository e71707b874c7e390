#pragma once

#include "data/fb/transaction.h"

#include <QDialog>
#include <QVariantMap>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace fb {
class Connection;
}

namespace ui {
class DateEdit;
}

namespace finans {
struct Sorgu;
}

// "Avukattaki Senetler" (frmRaporAvukattakiSenetler): the notes at a lawyer,
// filtered, previewed with the template "avukattakisenetler.fr3".
class TfrmRaporAvukattakiSenetler : public QDialog {
  Q_OBJECT
public:
  explicit TfrmRaporAvukattakiSenetler(fb::Connection &db, QWidget *parent = nullptr);

  void Listele();
  // The select of "Listele" for the filters as they stand.
  finans::Sorgu sorgu() const;

  QComboBox *kayitDurumu() const { return m_durum; }
  QLineEdit *subeNo() const { return m_sube; }
  ui::DateEdit *baslangic() const { return m_t1; }
  ui::DateEdit *bitis() const { return m_t2; }
  QRadioButton *tahsilEdilenler() const { return m_tahsil; }
  QRadioButton *tahsilEdilemeyenler() const { return m_tahsilsiz; }
  QRadioButton *tumu() const { return m_tumu; }

private:
  fb::Transaction m_tr;
  QComboBox *m_durum = nullptr;
  QLineEdit *m_sube = nullptr;
  ui::DateEdit *m_t1 = nullptr, *m_t2 = nullptr;
  QRadioButton *m_tahsil = nullptr, *m_tahsilsiz = nullptr, *m_tumu = nullptr;
};
