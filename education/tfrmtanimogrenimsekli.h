/*
 * Declares the education type screen, which decides through overrides what may be deleted and
 * refreshes the shared list.
 */
#pragma once

#include "education/tanimekrani.h"

// "Öğrenim Şekli Tanımları": the education types.
class TfrmTanimOgrenimSekli : public TanimEkrani {
  Q_OBJECT
public:
  explicit TfrmTanimOgrenimSekli(fb::Connection &db, QWidget *parent = nullptr);

protected:
  bool silinebilir() override;
  bool silmeUyarili() const override { return true; }
  void yenileOrtakListeler() override;
};
