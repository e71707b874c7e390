#pragma once

#include "data/fb/transaction.h"
#include "data/money.h"

#include <QDialog>

class QLabel;

namespace fb {
class Connection;
class Dataset;
class MemoryDataset;
} // namespace fb

namespace ui {
class FieldForm;
class Grid;
} // namespace ui

// "Devamsızlıklar": a student's absences of the active term within an
// optional date range, their number and that number times the daily absence
// fee. Nothing is stored or charged.
class TfrmRDevamsizlik2 : public QDialog {
  Q_OBJECT
public:
  TfrmRDevamsizlik2(fb::Connection &db, qint64 ogrenciId, QWidget *parent = nullptr);

  fb::MemoryDataset *aralik() const { return m_aralik; } // ILK, SON
  fb::Dataset *liste() const { return m_tbl; }
  QString ucretMetni() const;  // "Günlük Devamsızlık Ücreti : 25"
  QString toplamMetni() const; // "Toplam Devamsızlık : 3"
  QString tutarMetni() const;  // "Devamsızlık Tutarı : 75 TL"
  bool Listele();

private:
  fb::Transaction m_tr;
  qint64 m_ogrenciId;
  Money m_ucret;
  fb::MemoryDataset *m_aralik = nullptr;
  fb::Dataset *m_tbl = nullptr;
  ui::Grid *m_grid = nullptr;
  QLabel *m_ucretEtiketi = nullptr;
  QLabel *m_toplam = nullptr;
  QLabel *m_tutar = nullptr;
};
