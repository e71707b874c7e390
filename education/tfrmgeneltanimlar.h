#pragma once

#include "education/tanimekrani.h"

// "Tanımlar": one of the general definition lists (GENELTANIMLAR rows of one
// TURU: "Güzergah", "OnKayit Grubu", "Kitap Türü", "Yayınevi", "Kitap Geliş
// Türü", "Kitap Durumu"). The list name is shown above the grid and written
// into every new row. Rows are deleted without a use check: students, books
// and prospects keep the texts as they are.
class TfrmGenelTanimlar : public TanimEkrani {
  Q_OBJECT
public:
  TfrmGenelTanimlar(fb::Connection &db, const QString &turu, QWidget *parent = nullptr);

  QString turu() const { return m_turu; }

protected:
  void yenileOrtakListeler() override;

private:
  QString m_turu;
};
