#pragma once

#include "data/fb/transaction.h"

#include <QDialog>

class QComboBox;
class QTabWidget;

namespace fb {
class Connection;
class Dataset;
} // namespace fb

namespace ui {
class Grid;
class LookupCombo;
} // namespace ui

// "Etkinlik Raporu": the participants of the activities, and the students
// whose activity instalments are due and not paid, over every term and
// branch, narrowed by class, education type, activity and its state.
class TfrmFaaliyetRapor : public QDialog {
  Q_OBJECT
public:
  TfrmFaaliyetRapor(fb::Connection &db, QWidget *parent = nullptr);
  ~TfrmFaaliyetRapor() override;

  enum Sayfa { Katilanlar = 0, Borclular = 1 };
  // The filters of one page.
  struct Suzgec {
    ui::LookupCombo *sinif = nullptr;
    ui::LookupCombo *ogrenimSekli = nullptr;
    QComboBox *etkinlik = nullptr;
    QComboBox *durumu = nullptr; // "", "Tamamlandı", "Devam Ediyor"
    fb::Dataset *sonuc = nullptr;
    ui::Grid *grid = nullptr;
  };

  void Listele(Sayfa sayfa);
  void ExceleAktar();

  const Suzgec &suzgec(Sayfa s) const { return m_sayfa[s]; }
  QTabWidget *sayfalar() const { return m_sayfalar; }

private:
  QWidget *sayfaKur(Sayfa s);

  fb::Transaction m_tr;
  QTabWidget *m_sayfalar = nullptr;
  Suzgec m_sayfa[2];
  QList<fb::Dataset *> m_listeler;
};
