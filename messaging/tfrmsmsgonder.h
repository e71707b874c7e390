#pragma once

// "Sms Gönderim": the recipients handed over by the calling screen, a message
// typed or taken from a template, personalised per recipient and posted to the
// SMS gateway one request per recipient.

#include "data/smsalici.h"
#include "messaging/smsistegi.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace fb {
class MemoryDataset;
}
namespace ui {
class DateEdit;
class Grid;
class TimeEdit;
} // namespace ui
namespace sms {
class Gonderici;
}

class TfrmSmsGonder : public QDialog {
  Q_OBJECT
public:
  // gatewayAddress: the [Sms] Adres of the installation settings.
  TfrmSmsGonder(const kres::SmsAliciListesi &alicilar, const QString &gatewayAddress,
                QWidget *parent = nullptr);
  ~TfrmSmsGonder() override;

  // The recipient list (tblHafizaKisi) as it stands, with the messages of the
  // last "Hazırla" or "Mesaj Gönder".
  fb::MemoryDataset *tblHafizaKisi() const { return m_kisiler; }
  kres::SmsAliciListesi alicilar() const;
  QStringList mesajlar() const;

  ui::Grid *kisiListesi() const { return m_kisiGrid; }
  ui::Grid *sablonListesi() const { return m_sablonGrid; }
  QPlainTextEdit *mesajKutusu() const { return m_mesaj; }
  QLabel *karakterSayaci() const { return m_sayac; }
  ui::DateEdit *tarihKutusu() const { return m_tarih; }
  ui::TimeEdit *saatKutusu() const { return m_saat; }
  QProgressBar *ilerleme() const { return m_ilerleme; }
  QLabel *sonucSatiri() const { return m_sonuc; }
  QPushButton *dugme(const QString &caption) const;
  sms::Gonderici *gonderici() const { return m_gonderici; }

  // The commands.
  void Ekle();
  void SeciliKisiyiCikar();
  void Sablonlar();
  void SablonSec(int row); // a double-click on the template list
  void Hazirla();
  // Starts the send; false when nothing was started (an empty message, a
  // gateway address that is not usable, a send already running).
  bool MesajGonder();
  void Iptal();

  void reject() override;

private:
  void karakterSayisiniGoster();
  void kisiSayisiniGoster();
  void kisiselMesajlariYaz();
  void gonderimBitti();
  void calisiyor(bool evet);
  sms::Hesap hesap() const;

  QString m_adres;
  fb::MemoryDataset *m_kisiler = nullptr;
  ui::Grid *m_kisiGrid = nullptr;
  ui::Grid *m_sablonGrid = nullptr;
  QPlainTextEdit *m_mesaj = nullptr;
  QLabel *m_sayac = nullptr;
  ui::DateEdit *m_tarih = nullptr;
  ui::TimeEdit *m_saat = nullptr;
  QProgressBar *m_ilerleme = nullptr;
  QPushButton *m_iptal = nullptr;
  QLabel *m_sonuc = nullptr;
  QList<QPushButton *> m_dugmeler;
  sms::Gonderici *m_gonderici = nullptr;
  int m_bosMesaj = 0; // recipients skipped by the last send: their message was blank
};
