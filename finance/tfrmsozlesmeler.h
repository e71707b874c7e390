#pragma once

#include "data/fb/transaction.h"
#include "data/ogrencikarti.h"
#include "data/smsalici.h"

#include <QWidget>

class QMenu;
class QPushButton;

namespace fb {
class Dataset;
}

namespace ui {
class Grid;
}

// The student card's page "Sözleşmeler": the current student's contracts,
// the notes of the selected contract, and the commands on them (new and
// examined contracts, printing, collecting, cancelling and invoice marks).
// The page reads and writes in a transaction of its own on the card's
// connection; every write is committed at once, so the card's "Kaydet" has
// nothing of it to store.
class TfrmSozlesmeler : public QWidget, public kres::OgrenciKartiSayfasi {
  Q_OBJECT
public:
  explicit TfrmSozlesmeler(kres::OgrenciKarti &kart, QWidget *parent = nullptr);
  ~TfrmSozlesmeler() override;

  // ---- commands
  void YeniSozlesme();
  void SozlesmeIncele();
  void SozlesmeYazdir();
  void TaksitOde();
  void TaksitOdemeleriniGoster();
  void OdemeDokumu();
  void TahsilatMakbuzuBas();
  void TaksitIptal();       // "Taksit İptal Oldu"
  void TaksitIptalGeriAl(); // "Taksit İptali İşlemini Geri Al"
  void SenetBas();
  void Duzenle();
  void FaturasiKesildi();
  void FaturalamayiIptalEt();
  // Commands that open the screens of invoices, the lawyer and messages,
  // when the program has them.
  void OgrencininFaturalari();
  void SozlesmeFaturaYazdir();                 // contract list "Fatura Yazdır"
  void SenetFaturaYazdir(bool sozlesmeTutari); // "Fatura Yazdır (Seçili Takside / Sözleşme Tutarı)"
  void AvukataVerildi();
  enum class SmsAlici { Anne, Baba, Ogrenci };
  void SmsGonder(SmsAlici kime); // "Anneye", "Babaya", "İletişim Bilgisine"

  void listele(); // the contracts of the current student, then the notes
  void haklariUygula();

  fb::Dataset *tblSozlesme() const { return m_sozlesme; }
  fb::Dataset *tblSenetler() const { return m_senet; }
  ui::Grid *sozlesmeListesi() const { return m_sozlesmeListe; }
  ui::Grid *senetListesi() const { return m_senetListe; }
  // The notes' pop-up menu; other screens' commands on a note go here too.
  QMenu *senetMenusu() const { return m_menu; }
  QMenu *sozlesmeMenusu() const { return m_sozlesmeMenusu; }
  QAction *eylem(const QString &metin) const; // a menu item by its text
  QPushButton *buton(const QString &metin) const;
  fb::Transaction &transaction() { return m_tr; }

  // ---- kres::OgrenciKartiSayfasi
  QString baslik() const override { return QStringLiteral("Sözleşmeler"); }
  QWidget *widget() override { return this; }
  bool kayitliOgrenciGerekir() const override { return true; }
  void ogrenciDegisti(qint64 ogrenciId) override;
  void gosteriliyor() override;
  void kaydet(qint64) override {}
  void geriAlindi() override { m_okunan = -1; }
  fb::AbstractDataset *veri(const QString &tablo) override;

private:
  void senetleriOku();
  void senetleriYenile(); // notes and contracts again, keeping both positions
  bool senetSecili() const;
  QVariantMap ogrenciSatiri() const;
  void sablonCalistir(const QString &dosya, bool dokum);
  // Opens a registered screen with the card's student; the main window's
  // not-ready information when the program has no such screen.
  bool ekranAc(const QString &formClass, const QVariantMap &args);
  kres::SmsAliciListesi smsAlicilari(SmsAlici kime);

  kres::OgrenciKarti &m_kart;
  fb::Transaction m_tr;
  fb::Dataset *m_sozlesme = nullptr;
  fb::Dataset *m_senet = nullptr;
  ui::Grid *m_sozlesmeListe = nullptr;
  ui::Grid *m_senetListe = nullptr;
  QMenu *m_menu = nullptr;
  QMenu *m_sozlesmeMenusu = nullptr;
  qint64 m_ogrenci = 0;
  qint64 m_okunan = -1; // the student whose rows are read
};
