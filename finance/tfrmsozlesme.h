#pragma once

#include "data/fb/transaction.h"
#include "data/money.h"

#include <QDialog>
#include <QVariantMap>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace fb {
class Connection;
class Dataset;
} // namespace fb

namespace ui {
class DateEdit;
class FieldForm;
class Grid;
class MoneyEdit;
} // namespace ui

// "Sözleşme Ekranı" (frmSozlesme): one fee contract of a student with its
// instalment plan. Everything happens in the screen's own transaction:
// "Kaydet" commits it (for a new contract together with the down payment's
// cash row), "Sözleşme Sil" commits the deletion, closing any other way
// rolls back, generated notes included.
class TfrmSozlesme : public QDialog {
  Q_OBJECT
public:
  enum class Mod { Yeni, Inceleme };
  enum class BorcluKaynagi { Baba, Anne, Ogrenci };

  // `ogrenci`: the student's OGRENCI row (ID, ADI, SOYADI, OKULNO, ...).
  TfrmSozlesme(fb::Connection &db, const QVariantMap &ogrenci, Mod mod, qint64 sozlesmeId = 0,
               QWidget *parent = nullptr);
  ~TfrmSozlesme() override;

  // ---- commands
  void OtomatikTaksitOlustur(); // "Otomatik Tahsit Oluştur"
  void TaksitEkle();            // "Taksit Ekle"
  void TaksitleriSil();         // "Taksitleri Sil"
  void SeciliTaksitSil();       // "Seçili Taksit Sil" and the grid menu's "Senet Sil"
  void SenetDuzenle();          // grid menu "Senet Düzenle"
  void PesinatIptal();          // "x" beside the down payment
  void PesinatTutariCikis();    // the focus leaves "Peşinat Tutarı"
  bool Kaydet();                // true when saved and closed
  void SozlesmeSil();           // "Sözleşme Sil"
  void OtomatikGetir(BorcluKaynagi kaynak);

  // ---- state and parts
  Mod mod() const { return m_mod; }
  qint64 sozlesmeId() const;
  fb::Dataset *tblSozlesme() const { return m_sozlesme; }
  fb::Dataset *tblSenetler() const { return m_senetler; }
  ui::FieldForm *form() const { return m_form; }
  ui::Grid *senetListesi() const { return m_liste; }
  ui::DateEdit *vadeTarihi() const { return m_vadeTarihi; }
  QComboBox *vadeGunSayisi() const { return m_vadeGun; }
  QComboBox *vadeSayisi() const { return m_vadeSayisi; }
  ui::MoneyEdit *vadeMiktari() const { return m_vadeMiktari; }
  QLineEdit *aciklama() const { return m_aciklama; }
  QCheckBox *kusuratsiz() const { return m_kusuratsiz; }
  QPushButton *sozlesmeSilButonu() const { return m_sil; }
  QMenu *otomatikGetirMenusu() const { return m_getir; }
  Money kalan() const;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  enum class PlanTuru { Otomatik, Tekli };
  bool planKontrol(PlanTuru tur);
  bool senetSil(); // the current note, unless it was paid
  void kalaniHesapla();
  void tutarlariDenetle();
  void sozlesmeyiYaz();
  void senetEkle(const QDate &vade, Money tutar, const QString &aciklama);
  void pesinatiKaydet();
  void kur();

  fb::Transaction m_tr;
  QVariantMap m_ogrenci;
  Mod m_mod;
  fb::Dataset *m_sozlesme = nullptr;
  fb::Dataset *m_senetler = nullptr;
  ui::FieldForm *m_form = nullptr;
  ui::Grid *m_liste = nullptr;
  ui::DateEdit *m_vadeTarihi = nullptr;
  QComboBox *m_vadeGun = nullptr;
  QComboBox *m_vadeSayisi = nullptr;
  ui::MoneyEdit *m_vadeMiktari = nullptr;
  QLineEdit *m_aciklama = nullptr;
  QCheckBox *m_kusuratsiz = nullptr;
  QPushButton *m_sil = nullptr;
  QMenu *m_getir = nullptr;
  QMenu *m_senetMenusu = nullptr;
};
