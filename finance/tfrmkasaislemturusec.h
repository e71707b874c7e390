#pragma once

#include <QDialog>

namespace fb {
class Connection;
class Dataset;
} // namespace fb

namespace ui {
class FieldForm;
}

#include "data/fb/transaction.h"

// "Kasa İşlem Türü": the income kind booked for contract down payments
// (PARAMETRELER.PESINSATIS_KASAGELIRID), chosen among all income kinds.
class TfrmKasaIslemTuruSec : public QDialog {
  Q_OBJECT
public:
  explicit TfrmKasaIslemTuruSec(fb::Connection &db, QWidget *parent = nullptr);
  ~TfrmKasaIslemTuruSec() override;

  bool Kaydet();
  ui::FieldForm *form() const { return m_form; }
  fb::Dataset *tblParametre() const { return m_parametre; }
  fb::Dataset *tblGelir() const { return m_gelir; }

private:
  fb::Transaction m_tr;
  fb::Dataset *m_parametre = nullptr;
  fb::Dataset *m_gelir = nullptr;
  ui::FieldForm *m_form = nullptr;
};
