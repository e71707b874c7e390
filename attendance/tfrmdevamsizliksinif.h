#pragma once

#include "data/fb/transaction.h"

#include <QDialog>

namespace fb {
class Connection;
class Dataset;
class MemoryDataset;
} // namespace fb

namespace ui {
class FieldForm;
class Grid;
} // namespace ui

// "Toplu Öğrenci Devamsızlık Girişi": the morning roll-call. "Listele" lists
// the students of the branch enrolled in the active term (a class and an
// education type narrow it) with what is stored for the day; the teacher
// marks the absent ones; "Kaydet" stores one row per marked student and day.
// "Cihazdan Veri Al" reads the fingerprint terminal's file into the same
// transaction and marks the students it did not see. Everything stays in the
// screen's own transaction until "Kaydet" commits the marks and the readings
// together; closing without it drops both.
class TfrmDevamsizlikSinif : public QDialog {
  Q_OBJECT
public:
  explicit TfrmDevamsizlikSinif(fb::Connection &db, QWidget *parent = nullptr);
  ~TfrmDevamsizlikSinif() override;

  fb::MemoryDataset *filtre() const { return m_filtre; } // SINIF, OGRENIMSEKLI, TARIH
  fb::MemoryDataset *tblHafiza() const { return m_hafiza; }
  ui::FieldForm *filtreFormu() const { return m_form; }
  ui::Grid *grid() const { return m_grid; }
  fb::Transaction &transaction() { return m_tr; }

  bool Listele();
  bool Kaydet();
  bool CihazdanVeriAl();
  bool ExceleAktar();

  void done(int result) override;

private:
  bool tarihVar();
  void turSutununaGit();
  fb::Transaction m_tr;
  fb::Dataset *m_siniflar = nullptr;
  fb::Dataset *m_ogrenimSekli = nullptr;
  fb::MemoryDataset *m_filtre = nullptr;
  fb::MemoryDataset *m_hafiza = nullptr;
  ui::FieldForm *m_form = nullptr;
  ui::Grid *m_grid = nullptr;
  bool m_kapandi = false;
};
