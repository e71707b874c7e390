#pragma once

#include "data/fb/transaction.h"
#include "education/ekranortak.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace fb {
class Connection;
class Dataset;
} // namespace fb

namespace ui {
class DateEdit;
class Grid;
class LookupCombo;
class MoneyEdit;
} // namespace ui

// "Etkinlik Taksitleri": one student's activity instalments, opened from
// the student card ("Etkinlik Ekle"). "Oluştur" gives the student a plan of
// the chosen activity and makes the student a participant; "Ödeme Planı
// Sil" deletes the student's instalments of that activity unless one was
// paid. The screen works in a transaction of its own: "Kaydet" commits and
// closes, "Kapat" closes and drops what was not saved.
class TfrmOgrenciEtkinlik : public QDialog {
  Q_OBJECT
public:
  TfrmOgrenciEtkinlik(fb::Connection &db, qint64 ogrenciId, QWidget *parent = nullptr);
  ~TfrmOgrenciEtkinlik() override;

  bool Olustur();
  bool OdemePlaniSil();
  bool Kaydet();

  fb::Dataset *tblTaksitler() const { return m_taksitler; }
  fb::Dataset *tblFaaliyetler() const { return m_faaliyetler; }
  ui::Grid *grid() const { return m_grid; }
  ui::LookupCombo *faaliyet() const { return m_faaliyet; }
  ui::MoneyEdit *toplamTutar() const { return m_girdiler.toplam; }
  ui::DateEdit *vadeTarihi() const { return m_girdiler.vadeTarihi; }
  QComboBox *vadeGunSayisi() const { return m_girdiler.vadeGun; }
  QComboBox *vadeSayisi() const { return m_girdiler.vadeSayisi; }
  QLineEdit *aciklama() const { return m_girdiler.aciklama; }

private:
  qint64 seciliFaaliyet() const;

  fb::Transaction m_tr;
  qint64 m_ogrenci;
  QString m_adi, m_soyadi;
  fb::Dataset *m_taksitler = nullptr;
  fb::Dataset *m_faaliyetler = nullptr;
  ui::Grid *m_grid = nullptr;
  ui::LookupCombo *m_faaliyet = nullptr;
  egitim::OdemePlaniGirdileri m_girdiler;
};
