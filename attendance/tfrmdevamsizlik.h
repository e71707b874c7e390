#pragma once

#include "data/fb/transaction.h"

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;

namespace fb {
class Connection;
class Dataset;
class MemoryDataset;
} // namespace fb

namespace ui {
class FieldForm;
class Grid;
} // namespace ui

// "Devamsızlık Giriş Ekranı": one student's absences of the active term, in
// a transaction of the screen's own. "Kaydet" stores and commits, a confirmed
// delete commits at once, and every other way out drops what was not
// committed. The counter line above the grid counts the student's absences
// of every term by kind, once, when the screen opens.
class TfrmDevamsizlik : public QDialog {
  Q_OBJECT
public:
  TfrmDevamsizlik(fb::Connection &db, qint64 ogrenciId, QWidget *parent = nullptr);
  ~TfrmDevamsizlik() override;

  fb::Dataset *tablo() const { return m_tbl; }
  ui::Grid *grid() const { return m_grid; }
  fb::Transaction &transaction() { return m_tr; }
  QStringList sayacMetinleri() const; // "İzinli : 2", ..., "Toplam : 3"

  bool YeniKayit();
  bool Kaydet();
  bool Sil();
  void TopluDevamsizlikGir();
  bool ExceleAktar();

  void done(int result) override;

private:
  fb::Transaction m_tr;
  qint64 m_ogrenciId = 0;
  fb::Dataset *m_tbl = nullptr;
  ui::Grid *m_grid = nullptr;
  QList<QLabel *> m_sayac;
  bool m_kapandi = false;
};

// "Devamsızlık Oluşturma Ekranı": an absence of several days for the
// student of the absence screen, one row a day, the end date included.
class TfrmDevamsizlik_Coklu : public QDialog {
  Q_OBJECT
public:
  TfrmDevamsizlik_Coklu(fb::Transaction &tr, fb::Dataset &tbl, qint64 ogrenciId,
                        QWidget *parent = nullptr);

  fb::MemoryDataset *alanlar() const { return m_alanlar; } // BASLANGIC, BITIS, TUR, SEBEP
  ui::FieldForm *form() const { return m_form; }
  // Creates the rows and commits; true when rows were made or every day was
  // stored already.
  bool Olustur();

private:
  fb::Transaction &m_tr;
  fb::Dataset &m_tbl;
  qint64 m_ogrenciId;
  fb::MemoryDataset *m_alanlar = nullptr;
  ui::FieldForm *m_form = nullptr;
};
