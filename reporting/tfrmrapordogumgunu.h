#pragma once

#include "data/fb/transaction.h"
#include "reporting/raporfiltreleri.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;

namespace fb {
class Connection;
class Dataset;
} // namespace fb

// "Doğum Günü Raporu": birthdays of students or parents in a month, and the
// parents' anniversaries, each through its own template.
class TfrmRaporDogumGunu : public QDialog {
  Q_OBJECT
public:
  explicit TfrmRaporDogumGunu(fb::Connection &db, QWidget *parent = nullptr);
  ~TfrmRaporDogumGunu() override;

  void Listele(); // nothing happens while the month is empty

  QComboBox *ay() const { return m_ay; } // "" or 1..12
  raporlar::Filtreler &filtreler() { return m_filtreler; }
  void setKisi(raporlar::DogumGunuKisi k);
  raporlar::DogumGunuKisi kisi() const;
  void setOlay(int olay); // 0 "Doğum Günleri", 1 "Evlilik Yıldönümü", 2 "Tümü"
  int olay() const;
  fb::Dataset *rpDogumgunu() const { return m_liste; }

private:
  fb::Transaction m_tr;
  fb::Dataset *m_liste = nullptr;
  raporlar::Filtreler m_filtreler;
  QComboBox *m_ay = nullptr;
  QButtonGroup *m_kisi = nullptr, *m_olay = nullptr;
};
