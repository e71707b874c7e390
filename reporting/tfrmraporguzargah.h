#pragma once

#include "data/fb/transaction.h"
#include "reporting/raporfiltreleri.h"

#include <QDialog>

class QButtonGroup;

namespace fb {
class Connection;
class Dataset;
} // namespace fb

// "Güzergah Raporu": the bus users of a term by route, as a list or labels.
class TfrmRaporGuzargah : public QDialog {
  Q_OBJECT
public:
  explicit TfrmRaporGuzargah(fb::Connection &db, QWidget *parent = nullptr);
  ~TfrmRaporGuzargah() override;

  void Listele();
  void Tasarla();

  raporlar::Filtreler &filtreler() { return m_filtreler; }
  ui::LookupCombo *guzergah() const { return m_guzergah; }
  void setAdaGore(bool adaGore);
  void setEtiket(bool etiket);
  QString sablon() const; // "guzergah.fr3" or "guzergah_etiket.fr3"
  fb::Dataset *rpGuzergah() const { return m_liste; }

private:
  fb::Transaction m_tr;
  fb::Dataset *m_liste = nullptr;
  raporlar::Filtreler m_filtreler;
  ui::LookupCombo *m_guzergah = nullptr;
  QButtonGroup *m_sira = nullptr, *m_cikti = nullptr;

  void hazirla(report::Report &r);
};
