#pragma once

#include "data/fb/transaction.h"

#include <QDialog>

class QLabel;
class QRadioButton;

namespace fb {
class Connection;
class Dataset;
} // namespace fb

namespace ui {
class DateEdit;
class Grid;
} // namespace ui

// "Öğrenci Mevcut Durum Raporu": new registrations or leavers of the active
// term in a date range, with the boys and girls counted.
class TfrmRaporMevcut : public QDialog {
  Q_OBJECT
public:
  explicit TfrmRaporMevcut(fb::Connection &db, QWidget *parent = nullptr);
  ~TfrmRaporMevcut() override;

  void Listele();

  ui::DateEdit *ilk() const { return m_ilk; }
  ui::DateEdit *son() const { return m_son; }
  QRadioButton *ayrilanlar() const { return m_ayrilanlar; }
  QLabel *erkekSayisi() const { return m_erkek; }
  QLabel *kizSayisi() const { return m_kiz; }
  ui::Grid *liste() const { return m_grid; }
  fb::Dataset *veri() const { return m_liste; }

private:
  fb::Transaction m_tr;
  fb::Dataset *m_liste = nullptr;
  ui::Grid *m_grid = nullptr;
  ui::DateEdit *m_ilk = nullptr, *m_son = nullptr;
  QRadioButton *m_yeni = nullptr, *m_ayrilanlar = nullptr;
  QLabel *m_erkek = nullptr, *m_kiz = nullptr;
};
