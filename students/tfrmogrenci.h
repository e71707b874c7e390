#pragma once

#include "data/fb/transaction.h"
#include "data/ogrencikarti.h"
#include "data/queries.h"
#include "data/smsalici.h"

#include <QDate>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;

namespace fb {
class Connection;
class Dataset;
} // namespace fb

namespace ui {
class DateEdit;
class FieldForm;
class Grid;
class LookupCombo;
} // namespace ui

// The student card "Öğrenci Kartı": the list of the active term's students,
// its searches, and the main page on which a student is registered, placed in
// a class and an education type for the term and given its status there.
//
// The card works in a transaction of its own on the program's connection:
// what the user does is written into it, "Kaydet" commits it, "Yeni Öğrenci"
// and closing the card roll it back. The session values (branch, term, user,
// class restriction) are read from kres::session() whenever a command runs.
class TfrmOgrenci : public QWidget, public kres::OgrenciKarti {
  Q_OBJECT
public:
  explicit TfrmOgrenci(fb::Connection &db, QWidget *parent = nullptr);
  ~TfrmOgrenci() override;

  // What the main window's "Öğrenci İşlemleri" does each time: list every
  // student, start a new one when the list is empty, show the card.
  void ac();

  // ---- commands
  void TumOgrencileriListele(); // "Tüm Öğrencileri Listele"
  void Ara();                   // "Ara" of the tab "Ara"
  void DigerAra();              // "Ara" of the tab "Diğer Arama Seçenekleri"
  void YeniOgrenci();           // "Yeni Öğrenci"
  bool Kaydet();                // "Kaydet"; true when stored
  void OgrenciSil();            // "Öğrenci Sil"
  int EgitimLogYaz();           // key F10; the number of log rows written
  void OnKaydaGonder();         // list menu "Ön Kayda Gönder"
  void KayitBilgisi();          // list menu "Kayıt Bilgisi"
  void OgrencininDonemleri();   // list menu "Öğrencinin Dönemleri"
  void EgitimGecmisi();         // list menu "Eğitim Geçmişi"
  void KurumlarArasiTransfer(); // list menu "Kurumlar Arası Transfer"

  // ---- events the card reacts to (public so that tests can raise them)
  void grdOgrenciEnter();             // the focus enters the student list
  void edtSoyadiExit();               // the focus leaves "Soyadı"
  void edtTcKimlikNoExit();           // the focus leaves "TC Kimlik No"
  bool sayfaDegisiyor(int yeniSayfa); // before a page is shown; false refuses

  // ---- state
  QString kayitdurum() const { return m_kayitdurum; }
  QString yasMetni() const;
  bool ayrilisTarihiGorunur() const;
  bool ayrilisNedeniGorunur() const;
  bool servisGuzergahiEtkin() const;
  // The date the age and the birth-date check count from (today unless set).
  void setBugun(const QDate &d) { m_bugun = d; }
  QDate bugun() const;

  // ---- parts, for the pages of other subsystems and for tests
  ui::FieldForm *genelForm() const { return m_genel; }
  ui::FieldForm *sinifForm() const { return m_sinif; }
  ui::Grid *ogrenciListesi() const { return m_liste; }
  QTabWidget *sayfalar() const { return m_sayfalar; }
  QMenu *belgeMenusu() const { return m_belgeMenusu; }
  QMenu *listeMenusu() const { return m_listeMenusu; }
  QWidget *aramaAlani() const { return m_aramaAlani; }
  // An empty place on the main page, beside the contact group, for the
  // student's photo group.
  QWidget *fotoAlani() const { return m_fotoAlani; }
  QString ogrenciSayisiMetni() const;

  // Search boxes (tab "Ara" and "Diğer Arama Seçenekleri").
  QComboBox *araSinif() const;
  QComboBox *araOgrenimSekli() const;
  QLineEdit *araOkulNo() const { return m_araOkulNo; }
  QLineEdit *araAdi() const { return m_araAdi; }
  QLineEdit *araSoyadi() const { return m_araSoyadi; }
  QComboBox *araKayitDurumu() const { return m_araKayitDurumu; }
  QCheckBox *sadeceAktif() const { return m_sadeceAktif; }
  ui::DateEdit *kayitBaslangic() const { return m_kayitBas; }
  ui::DateEdit *kayitBitis() const { return m_kayitBit; }
  QLineEdit *araTcKimlikNo() const { return m_araTc; }
  QComboBox *araCinsiyet() const { return m_araCinsiyet; }
  QComboBox *araKanGrubu() const { return m_araKanGrubu; }
  QCheckBox *iptalleriGoster() const { return m_iptalleriGoster; }

  // ---- kres::OgrenciKarti
  fb::AbstractDataset &ogrenci() override;
  qint64 ogrenciId() const override;
  bool yeniKayit() const override;
  fb::AbstractDataset &egitim() override;
  QString sinifAdi() const override;
  fb::AbstractDataset *sayfaVerisi(const QString &tablo) override;
  fb::Transaction &transaction() override { return m_tr; }
  QWidget *pencere() override { return this; }

  fb::Dataset *tblOgrenci() const { return m_tblOgrenci; }
  fb::Dataset *tblEgitim() const { return m_tblEgitim; }

  // The key under which "Sadece Aktif Öğrencilerde Göster" is remembered.
  static QString sadeceAktifAyari();

protected:
  void closeEvent(QCloseEvent *e) override;
  void showEvent(QShowEvent *e) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void kur();
  void anaSayfayiKur(QWidget *sayfa);
  void aramaAlaniniKur(QWidget *alan);
  void sayfalariEkle();
  void lookuplariAc();

  // Runs a list query: discards the unsaved edits (asking first about an
  // unsaved new student), opens the list and shows the main page.
  void listele(const kres::queries::StudentListFilter &filtre);
  kres::queries::StudentListFilter temelFiltre() const;
  bool yeniOgrenciBirakilsinMi();
  void duzenlemeleriBirak();
  void geriAl();
  void ogrenciDegisti();
  void egitimSatiriniOku();
  void gorunumuGuncelle();
  void durumAlanlariniGuncelle();
  void servisGuzergahiniGuncelle();
  void yasEtiketiniGuncelle();
  void anaSayfayiGoster();
  void odakla(const QString &alan);
  bool kayitliOgrenciVar(bool uyar);
  bool gecersizTarihVar();
  // A student saved new goes to its place in the list: first name, then
  // surname, in Turkish alphabetical order, as the list read again shows it.
  void yerineTasi();
  // Opens a screen of the registry for the current student; a screen the
  // program does not have yet gives the main window's not-ready note.
  bool ekranHazir(const QString &formClass);
  bool ekranAc(const QString &formClass, const QVariantMap &args);
  // SMS to students of the list: the row's name and its mobile number after
  // the phone clean-up, handed to the sending screen.
  kres::SmsAlici smsAlicisi(int row) const;
  void smsGonder(const kres::SmsAliciListesi &alicilar);

  fb::Connection &m_db;
  fb::Transaction m_tr;
  fb::Dataset *m_tblOgrenci = nullptr;
  fb::Dataset *m_tblEgitim = nullptr;
  fb::Dataset *m_tblSiniflar = nullptr;
  fb::Dataset *m_tblOgrenimSekli = nullptr;
  fb::Dataset *m_tblGuzergah = nullptr;

  QString m_kayitdurum;
  kres::queries::StudentListFilter m_sonFiltre;
  bool m_listelendi = false;
  // Rows written into the transaction since the last commit by the card's
  // own commands (a save that failed half way); a rollback must re-read them.
  bool m_yazilmamisIs = false;
  bool m_yikiliyor = false;
  QWidget *m_soyadiKutu = nullptr;
  QWidget *m_tcKutu = nullptr;
  bool m_soruda = false; // a question raised by leaving a field is on screen

  QTabWidget *m_sayfalar = nullptr;
  QWidget *m_anaSayfa = nullptr;
  ui::FieldForm *m_sinif = nullptr;
  ui::FieldForm *m_genel = nullptr;
  ui::FieldForm *m_iletisim = nullptr;
  ui::FieldForm *m_notlar = nullptr;
  ui::FieldForm *m_servis = nullptr;
  QLabel *m_yas = nullptr;
  QWidget *m_aramaAlani = nullptr;
  QWidget *m_fotoAlani = nullptr;
  ui::LookupCombo *m_araSinif = nullptr;
  ui::LookupCombo *m_araOgrenimSekli = nullptr;
  QLineEdit *m_araOkulNo = nullptr;
  QLineEdit *m_araAdi = nullptr;
  QLineEdit *m_araSoyadi = nullptr;
  QComboBox *m_araKayitDurumu = nullptr;
  QCheckBox *m_sadeceAktif = nullptr;
  ui::DateEdit *m_kayitBas = nullptr;
  ui::DateEdit *m_kayitBit = nullptr;
  QLineEdit *m_araTc = nullptr;
  QComboBox *m_araCinsiyet = nullptr;
  QComboBox *m_araKanGrubu = nullptr;
  QCheckBox *m_iptalleriGoster = nullptr;
  ui::Grid *m_liste = nullptr;
  QMenu *m_listeMenusu = nullptr;
  QMenu *m_belgeMenusu = nullptr;
  QList<kres::OgrenciKartiSayfasi *> m_ekSayfalar;
  int m_gosterilenSayfa = 0;
  QDate m_bugun;
};
