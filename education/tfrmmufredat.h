#pragma once

#include "data/fb/transaction.h"

#include <QDialog>

class QTextDocument;

namespace fb {
class Connection;
class Dataset;
} // namespace fb

namespace ui {
class DateEdit;
class Grid;
} // namespace ui

// "Günlük İşlenen Dersler": the daily lesson log. Lists every entry (or those
// of a date range after "Sorgula"); "Yeni Kayıt" and "İncele" open the editor
// on a new or the current entry, "Sil" deletes the current entry at once,
// "Yazdır" prints the current entry's description and the list. The screen
// works in a transaction of its own: the editor's "Kaydet" commits the entry.
class TfrmMufredat : public QDialog {
  Q_OBJECT
public:
  TfrmMufredat(fb::Connection &db, QWidget *parent = nullptr);
  ~TfrmMufredat() override;

  void Sorgula();
  void YeniKayit();
  void Incele();
  bool Sil();
  void Yazdir();
  void ExceleAktar();

  fb::Dataset *tblMufredat() const { return m_tbl; }
  ui::Grid *grid() const { return m_grid; }
  ui::DateEdit *tarih1() const { return m_tarih1; }
  ui::DateEdit *tarih2() const { return m_tarih2; }
  fb::Transaction &transaction() { return m_tr; }
  // The printout of the current entry and the list (also for tests).
  void yazdirmaBelgesi(QTextDocument &belge) const;

private:
  void editorAc();

  fb::Transaction m_tr;
  fb::Dataset *m_tbl = nullptr;
  ui::Grid *m_grid = nullptr;
  ui::DateEdit *m_tarih1 = nullptr;
  ui::DateEdit *m_tarih2 = nullptr;
};
