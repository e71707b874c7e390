#pragma once

#include "data/fb/dataset.h"
#include "data/fb/transaction.h"
#include "ui/grid.h"

#include <QDialog>
#include <QList>
#include <QString>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace fb {
class Connection;
}

// What the three definition screens share: an editable grid over one table,
// in a transaction of the screen's own, with the commands "Yeni Kayıt",
// "Kaydet", "Sil", "Excel'e Aktar" and "Kapat".
//
// Nothing stays pending after the screen closes: "Kaydet" posts the row and
// commits, a confirmed delete commits at once, and every other way out
// ("Kapat", Esc, the window's close button) drops what was not committed.
// After each commit, and when the screen closes, yenileOrtakListeler() brings
// the data module's lists bound to this table up to date.
class TanimEkrani : public QDialog {
  Q_OBJECT
public:
  ~TanimEkrani() override;

  fb::Dataset *tablo() const { return m_tbl; }
  ui::Grid *grid() const { return m_grid; }
  fb::Transaction &transaction() { return m_tr; }
  QPushButton *dugme(const QString &caption) const; // null when the screen has none

  // The commands; each runs inside the command guard and returns true when it
  // went through (a refused or failed command changes nothing).
  bool yeniKayit();
  bool kaydet();
  bool sil();
  bool excelAktar();
  void kapat();

  void done(int result) override;

protected:
  TanimEkrani(fb::Connection &db, const QString &caption, QWidget *parent);

  // Builds the grid and the command row; called by the screen's constructor
  // once the table's query and columns are known.
  void kur(const QList<ui::GridColumn> &columns);
  QPushButton *dugmeEkle(const QString &caption, const std::function<void()> &command);
  void ustBaslik(const QString &text); // a caption above the grid

  // Classes and education types refuse to delete a row still in use: the
  // override shows why and returns false.
  virtual bool silinebilir() { return true; }
  virtual bool silmeUyarili() const { return false; }
  // Brings the data module's lists of this table up to date.
  virtual void yenileOrtakListeler() {}

  void postEt(); // stores a pending edit of the current row
  void commitEt();

  fb::Transaction m_tr;
  fb::Dataset *m_tbl = nullptr;
  ui::Grid *m_grid = nullptr;

private:
  void ilkHucreyeGit();
  QLabel *m_baslik = nullptr;
  QHBoxLayout *m_dugmeler = nullptr;
  QList<QPushButton *> m_dugmeListesi;
  bool m_kapandi = false;
};

// The number of rows a count query finds, on the screen's transaction.
int satirSayisi(fb::Transaction &tr, const QString &sql, const QVariantMap &params);
