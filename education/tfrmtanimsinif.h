#pragma once

#include "education/tanimekrani.h"

// "Sınıf Tanımları": the classes. Lists the classes usable in the active term
// (active or without a state, of no term or of the active term); "Tüm
// Kayıtlar" lists every class, whatever its state and term, on this screen
// only: the data module's class list keeps its usual selection.
class TfrmTanimSinif : public TanimEkrani {
  Q_OBJECT
public:
  TfrmTanimSinif(fb::Connection &db, int donem, QWidget *parent = nullptr);

  bool tumKayitlar();
  bool tumKayitlarGosteriliyor() const { return m_tumu; }
  fb::Dataset *tblOgretmen() const { return m_tblOgretmen; }
  fb::Dataset *tblDonem() const { return m_tblDonem; }

protected:
  bool silinebilir() override;
  bool silmeUyarili() const override { return true; }
  void yenileOrtakListeler() override;

private:
  int m_donem;
  bool m_tumu = false;
  fb::Dataset *m_tblOgretmen;
  fb::Dataset *m_tblDonem;
};
