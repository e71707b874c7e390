#pragma once

#include "data/fb/transaction.h"

#include <QDialog>
#include <QVariantMap>

class QCheckBox;

namespace fb {
class Connection;
class Dataset;
} // namespace fb

namespace report {
class Report;
}

namespace ui {
class DateEdit;
class LookupCombo;
} // namespace ui

// "Günlük Kasa Raporu" (frmRaporGunlukKasa): opening balances, the period's
// totals per payment way and the income and expense lines of a date range,
// printed through "kasa.fr3" (or, with "Ayrıntıları Gizle", the totals per
// kind through "kasaayrintisiz.fr3").
class TfrmRaporGunlukKasa : public QDialog {
  Q_OBJECT
public:
  explicit TfrmRaporGunlukKasa(fb::Connection &db, QWidget *parent = nullptr);
  ~TfrmRaporGunlukKasa() override;

  void Listele();
  void Tasarla();

  // Loads the template for the current choices and hands it its data sets
  // and variables; false when the template cannot be read.
  bool hazirla(report::Report &rapor);
  // The variables of the range now chosen (subeadi, tararalik, ToplamNakit, ...).
  QVariantMap degiskenler();
  QString sablon() const;

  ui::DateEdit *baslangic() const { return m_t1; }
  ui::DateEdit *bitis() const { return m_t2; }
  ui::LookupCombo *donem() const { return m_donem; }
  QCheckBox *ayrintilariGizle() const { return m_gizle; }
  QCheckBox *odemeDetayli() const { return m_detay; }
  fb::Dataset *tblDonem() const { return m_donemler; }

private:
  std::optional<int> secilenDonem() const;
  // Both dates given and real ones; otherwise says which to fill in.
  bool tarihlerTamam();

  fb::Transaction m_tr;
  fb::Dataset *m_donemler = nullptr;
  ui::DateEdit *m_t1 = nullptr;
  ui::DateEdit *m_t2 = nullptr;
  ui::LookupCombo *m_donem = nullptr;
  QCheckBox *m_gizle = nullptr;
  QCheckBox *m_detay = nullptr;
};
