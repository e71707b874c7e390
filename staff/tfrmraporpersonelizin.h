#pragma once

#include "data/fb/transaction.h"
#include "finance/finansortak.h"

#include <QDialog>

class QRadioButton;

namespace fb {
class Connection;
class Dataset;
} // namespace fb
namespace ui {
class DateEdit;
class LookupCombo;
} // namespace ui

// "Personel İzin Raporu": the leaves of the branch's employees as a list
// ("izinliste.fr3") or summed per month ("izinlisteaylik.fr3"), data set
// "rpPersonelizin".
class TfrmRaporPersonelIzin : public QDialog {
  Q_OBJECT
public:
  explicit TfrmRaporPersonelIzin(fb::Connection &db, QWidget *parent = nullptr);
  ~TfrmRaporPersonelIzin() override;

  void Listele(); // "Listele"
  void Tasarla(); // "Tasarla"

  QString sablon() const; // the template of the chosen radio
  ui::LookupCombo *personel() const { return m_personel; }
  ui::LookupCombo *sube() const { return m_sube; }
  ui::DateEdit *baslangic() const { return m_t1; }
  ui::DateEdit *bitis() const { return m_t2; }
  QRadioButton *liste() const { return m_liste; }
  QRadioButton *aylik() const { return m_aylik; }
  fb::Dataset *rpPersonelizin() const { return m_izin; }

private:
  void calistir(finans::RaporModu mod);

  fb::Transaction m_tr;
  fb::Dataset *m_izin = nullptr;
  ui::LookupCombo *m_personel = nullptr;
  ui::LookupCombo *m_sube = nullptr;
  ui::DateEdit *m_t1 = nullptr;
  ui::DateEdit *m_t2 = nullptr;
  QRadioButton *m_liste = nullptr;
  QRadioButton *m_aylik = nullptr;
};
