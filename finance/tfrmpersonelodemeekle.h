#pragma once

#include "data/fb/transaction.h"

#include <QDialog>

class QLabel;

namespace fb {
class Connection;
class Dataset;
} // namespace fb

namespace ui {
class FieldForm;
class LookupCombo;
} // namespace ui

// "Personel Ödeme Ekranı" (frmPersonelOdemeEkle): one staff payment, an
// expense row of the cash book of kind "Personel Ödemesi", in a transaction
// of its own.
class TfrmPersonelOdemeEkle : public QDialog {
  Q_OBJECT
public:
  // kasaId 0: a new payment to the staff member personelId (0: chosen on the
  // screen); otherwise that cash row in edit.
  TfrmPersonelOdemeEkle(fb::Connection &db, int personelId, qint64 kasaId = 0,
                        QWidget *parent = nullptr);
  ~TfrmPersonelOdemeEkle() override;

  // Whether the row to edit was found (a new payment always is).
  bool bulundu() const { return m_bulundu; }

  bool Kaydet();
  void IslemTanimlari(); // "---"

  fb::Dataset *tblKasa() const { return m_kasa; }
  ui::FieldForm *form() const { return m_form; }
  ui::LookupCombo *personel() const { return m_personel; }
  void setPersonel(int id);

private:
  void islemleriOku();
  QString personelAdi() const;

  fb::Connection &m_db;
  fb::Transaction m_tr;
  fb::Dataset *m_kasa = nullptr;
  fb::Dataset *m_islemler = nullptr;
  fb::Dataset *m_personeller = nullptr;
  ui::FieldForm *m_form = nullptr;
  ui::LookupCombo *m_personel = nullptr;
  bool m_bulundu = true;
};
