#pragma once

#include "data/fb/transaction.h"
#include "data/smsalici.h"
#include "finance/senetraporlari.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace fb {
class Connection;
class Dataset;
} // namespace fb

namespace ui {
class DateEdit;
class Grid;
class LookupCombo;
} // namespace ui

// "Taksit Tahsilat Raporu" (frmRaporSenet): the contract notes chosen by the
// filters, listed in the grid and printed; the listed debtors can be handed
// to the SMS screen.
class TfrmRaporSenet : public QDialog {
  Q_OBJECT
public:
  explicit TfrmRaporSenet(fb::Connection &db, QWidget *parent = nullptr);
  ~TfrmRaporSenet() override;

  void Listele();            // fills the grid and previews the report
  void VeliTelefonluListe(); // the same rows with the parents' phones
  void SmsGonder();
  void ExceleAktar();

  // The filters as chosen on the screen.
  finans::SenetRaporFiltre filtre() const;
  // The recipients "Sms Gönder" hands over for the listed rows and the
  // ticked boxes, in list order.
  kres::SmsAliciListesi smsAlicilari() const;

  fb::Dataset *rpTahsilat() const { return m_liste; }
  ui::Grid *liste() const { return m_grid; }
  ui::LookupCombo *sinif() const { return m_sinif; }
  ui::LookupCombo *ogrenimSekli() const { return m_ogrenimSekli; }
  ui::LookupCombo *sube() const { return m_sube; }
  ui::LookupCombo *donem() const { return m_donem; }
  QComboBox *kayitDurumu() const { return m_kayitDurumu; }
  QCheckBox *tumDonemler() const { return m_tumDonemler; }
  ui::DateEdit *vade1() const { return m_vade1; }
  ui::DateEdit *vade2() const { return m_vade2; }
  ui::DateEdit *odeme1() const { return m_odeme1; }
  ui::DateEdit *odeme2() const { return m_odeme2; }
  QLineEdit *ozelAlan() const { return m_ozelAlan; }
  QLineEdit *taksitAciklama() const { return m_aciklama; }
  QRadioButton *odenenler() const { return m_odenen; }
  QRadioButton *odenmeyenler() const { return m_odenmeyen; }
  QRadioButton *tumSenetler() const { return m_tumu; }
  QRadioButton *sadeceIptaller() const { return m_sadeceIptal; }
  QCheckBox *iptallerDahil() const { return m_iptalDahil; }
  QCheckBox *avukattakiler() const { return m_avukat; }
  QCheckBox *ayrilanlariDahilEtme() const { return m_ayrilan; }
  QRadioButton *vadeyeGore() const { return m_siraVade; }
  QRadioButton *odemeyeGore() const { return m_siraOdeme; }
  QRadioButton *ismeGore() const { return m_siraIsim; }
  QCheckBox *anneye() const { return m_anneye; }
  QCheckBox *babaya() const { return m_babaya; }
  QCheckBox *iletisim() const { return m_iletisim; }
  QPushButton *smsDugmesi() const { return m_sms; }
  QPushButton *veliListesiDugmesi() const { return m_veliListesi; }

private:
  bool listeyiDoldur();
  void yazdir(const QString &sablon);

  fb::Transaction m_tr;
  fb::Dataset *m_liste = nullptr;
  ui::Grid *m_grid = nullptr;
  ui::LookupCombo *m_sinif = nullptr, *m_ogrenimSekli = nullptr, *m_sube = nullptr,
                  *m_donem = nullptr;
  QComboBox *m_kayitDurumu = nullptr;
  QCheckBox *m_tumDonemler = nullptr;
  ui::DateEdit *m_vade1 = nullptr, *m_vade2 = nullptr, *m_odeme1 = nullptr, *m_odeme2 = nullptr;
  QLineEdit *m_ozelAlan = nullptr, *m_aciklama = nullptr;
  QRadioButton *m_odenen = nullptr, *m_odenmeyen = nullptr, *m_tumu = nullptr,
               *m_sadeceIptal = nullptr;
  QCheckBox *m_iptalDahil = nullptr, *m_avukat = nullptr, *m_ayrilan = nullptr;
  QRadioButton *m_siraVade = nullptr, *m_siraOdeme = nullptr, *m_siraIsim = nullptr;
  QCheckBox *m_anneye = nullptr, *m_babaya = nullptr, *m_iletisim = nullptr;
  QPushButton *m_sms = nullptr, *m_veliListesi = nullptr;
};
