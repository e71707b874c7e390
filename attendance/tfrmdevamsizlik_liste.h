#pragma once

#include "data/fb/transaction.h"

#include <QDialog>
#include <QStringList>

namespace fb {
class Connection;
class Dataset;
class MemoryDataset;
} // namespace fb

namespace ui {
class Grid;
}

// "Öğrenci Devamsızlık Listesi": every absence of the active term in the
// branch within an optional date range, with the student's class, phones,
// parents and counts by kind. Which of the personal columns are shown is kept
// in the user's settings store "kres_ayardevamsizlik".
class TfrmDevamsizlik_Liste : public QDialog {
  Q_OBJECT
public:
  explicit TfrmDevamsizlik_Liste(fb::Connection &db, QWidget *parent = nullptr);
  ~TfrmDevamsizlik_Liste() override;

  static QString ayarDeposu(); // "kres_ayardevamsizlik"
  // The columns whose visibility the store keeps.
  static QStringList saklananSutunlar();
  // The select of the list; its parameters :sube, :donem, :izinli, :raporlu,
  // :mazeretsiz, :iptal and, when used, :ilk and :son.
  static QString sorgu(bool ilk, bool son);

  fb::MemoryDataset *aralik() const { return m_aralik; } // ILK, SON
  fb::Dataset *liste() const { return m_tbl; }
  ui::Grid *grid() const { return m_grid; }
  bool Listele();
  bool ExceleAktar();

private:
  void ayarlariYukle();
  void ayarlariSakla() const;
  fb::Transaction m_tr;
  fb::MemoryDataset *m_aralik = nullptr;
  fb::Dataset *m_tbl = nullptr;
  ui::Grid *m_grid = nullptr;
};
