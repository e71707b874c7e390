#pragma once

#include "data/fb/transaction.h"

#include <QDialog>

class QMenu;

namespace fb {
class Connection;
class Dataset;
} // namespace fb

namespace ui {
class Grid;
}

// "Etkinlikler": the activities of one term and branch. Modeless; a new
// list each time the command is used. "Yeni Etkinlik" and "İncele" open the
// activity card, "Sil" deletes the activity row at once (its participants
// and instalments stay).
class TfrmFaaliyetler : public QDialog {
  Q_OBJECT
public:
  TfrmFaaliyetler(fb::Connection &db, int donem, const QString &sube, QWidget *parent = nullptr);
  ~TfrmFaaliyetler() override;

  void YeniEtkinlik();
  void Incele();
  bool Sil();
  void ExceleAktar();

  fb::Dataset *tblFaaliyetler() const { return m_tbl; }
  ui::Grid *grid() const { return m_grid; }
  QMenu *menu() const { return m_menu; }

private:
  void kartAc(qint64 id);

  fb::Transaction m_tr;
  fb::Dataset *m_tbl = nullptr;
  ui::Grid *m_grid = nullptr;
  QMenu *m_menu = nullptr;
};
