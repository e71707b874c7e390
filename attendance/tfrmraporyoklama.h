#pragma once

#include "data/fb/transaction.h"

#include <QDialog>
#include <functional>

class QRadioButton;

namespace fb {
class Connection;
class Dataset;
class MemoryDataset;
} // namespace fb

namespace report {
class Report;
}

namespace ui {
class FieldForm;
}

// "Yoklama Raporu": the blank monthly roll-call sheet of the registered
// students of a branch and term, one class and education type a page, from
// the template "yoklama.fr3" ("Yoklama Listesi") or "yoklamaozel.fr3"
// ("Yoklama Listesi-2"), or from the built-in sheet when the file is
// missing. "Tasarla" opens the chosen template in the designer.
class TfrmRaporYoklama : public QDialog {
  Q_OBJECT
public:
  explicit TfrmRaporYoklama(fb::Connection &db, QWidget *parent = nullptr);

  // SINIF, OGRENIMSEKLI, DURUM, SUBE, DONEM, OZELALAN
  fb::MemoryDataset *filtre() const { return m_filtre; }
  ui::FieldForm *filtreFormu() const { return m_form; }
  QRadioButton *yoklamaListesi2() const { return m_ozel; }
  fb::Dataset *ogrenciler() const { return m_tbl; } // after Listele
  QString sablonAdi() const;                        // "yoklama.fr3" or "yoklamaozel.fr3"

  bool Listele();
  bool Tasarla();

  // Shows the prepared report; the preview unless a test takes it over.
  static std::function<void(report::Report &, QWidget *)> &gosterici();

private:
  fb::Transaction m_tr;
  fb::Dataset *m_siniflar = nullptr;
  fb::Dataset *m_ogrenimSekli = nullptr;
  fb::Dataset *m_subeler = nullptr;
  fb::Dataset *m_donemler = nullptr;
  fb::Dataset *m_tbl = nullptr;
  fb::MemoryDataset *m_filtre = nullptr;
  ui::FieldForm *m_form = nullptr;
  QRadioButton *m_ozel = nullptr;
};
