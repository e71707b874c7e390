#pragma once

#include "data/fb/transaction.h"

#include <QDialog>
#include <QSet>

class QCheckBox;
class QLineEdit;
class QTabWidget;
class QToolButton;

namespace fb {
class Connection;
class Dataset;
} // namespace fb

namespace ui {
class DosyaPaneli;
class FieldForm;
class Grid;
class ResimKutusu;
} // namespace ui

// "Personel Kartı": the employees of the branch on the left, the focused
// employee's pages on the right ("Personel Bilgileri", "Kimlik Bilgileri",
// "Notlar", "Ödemeler", "İzinler", "Dosya"), in a transaction of its own.
// "Kaydet", a leave saved or deleted and an employee deleted commit it;
// closing the card otherwise rolls back what is pending.
//
// The payments, leaves and files of the focused employee are read only for
// the page shown (one indexed read each), when it is shown or the focused
// employee changes while it is shown.
class TfrmPersonel : public QDialog {
  Q_OBJECT
public:
  explicit TfrmPersonel(fb::Connection &db, QWidget *parent = nullptr);
  ~TfrmPersonel() override;

  // The contract templates of "Sözleşme Yazdır", with their menu texts.
  static QList<std::pair<QString, QString>> sozlesmeler();

  // Commands
  void TumPersonelleriListele(); // "Tüm Personelleri Listele" (also on opening)
  void Ara();                    // "Ara"
  void YeniPersonel();           // "Yeni Personel"
  bool Kaydet();                 // "Kaydet"
  void Sil();                    // "Sil"
  void SozlesmeYazdir(const QString &sablon);
  void PersonelOdemeRaporu(); // "Personel Ödeme Raporu"
  void InsanKaynaklari();     // "İnsan Kaynakları"
  void YeniOdeme();           // "Yeni Ödeme"
  void OdemeDuzenle();        // "Düzenle" on "Ödemeler"
  void YeniIzin();            // "Yeni İzin"
  void IzinDuzenle();         // "Düzenle" on "İzinler"
  void IzinSil();             // "Sil" on "İzinler"

  // What tests and the other screens look at.
  fb::Dataset *tblPersonel() const { return m_personel; }
  fb::Dataset *tblOdemeler() const { return m_odemeler; }
  fb::Dataset *tblIzinler() const { return m_izinler; }
  fb::Dataset *tblDosyalar() const { return m_dosyalar; }
  ui::Grid *liste() const { return m_liste; }
  ui::Grid *odemeListesi() const { return m_odemeListesi; }
  ui::Grid *izinListesi() const { return m_izinListesi; }
  ui::FieldForm *genelBilgiler() const { return m_genel; }
  ui::FieldForm *kimlikBilgileri() const { return m_kimlik; }
  ui::DosyaPaneli *dosyalar() const { return m_dosya; }
  ui::ResimKutusu *resim() const { return m_resim; }
  QTabWidget *sayfalar() const { return m_sayfalar; }
  QLineEdit *aranan() const { return m_aranan; }
  QCheckBox *ayrilanlar() const { return m_ayrilanlar; }
  // Whether the focused employee is new and not stored by "Kaydet" yet.
  bool yeniKayit() const;
  // Commits the card's transaction (a leave saved).
  void isleriKaydet();

  void done(int r) override;

private:
  void listele(const QString &aranan);
  void sayfaDegisti(int sayfa);
  void personelDegisti();
  // Reads the rows of the page shown for the focused employee when not read
  // for it yet.
  void sayfayiOku();
  void odemeleriOku(bool yeniden = false);
  void izinleriOku(bool yeniden = false);
  void dosyalariOku(bool yeniden = false);
  qint64 personelId() const;
  bool adiVar() const;
  bool kayitliMi();
  void izinFormu();
  void geriAl();

  fb::Connection &m_db;
  fb::Transaction m_tr;
  fb::Dataset *m_personel = nullptr;
  fb::Dataset *m_odemeler = nullptr;
  fb::Dataset *m_izinler = nullptr;
  fb::Dataset *m_dosyalar = nullptr;
  ui::Grid *m_liste = nullptr;
  ui::Grid *m_odemeListesi = nullptr;
  ui::Grid *m_izinListesi = nullptr;
  ui::FieldForm *m_genel = nullptr;
  ui::FieldForm *m_kimlik = nullptr;
  ui::FieldForm *m_notlar = nullptr;
  ui::ResimKutusu *m_resim = nullptr;
  ui::DosyaPaneli *m_dosya = nullptr;
  QTabWidget *m_sayfalar = nullptr;
  QLineEdit *m_aranan = nullptr;
  QCheckBox *m_ayrilanlar = nullptr;
  QSet<qint64> m_yeniler; // employees added since the last commit
  int m_sayfa = 0;        // the page shown (a refused page change goes back)
  bool m_kapaniyor = false;
};
