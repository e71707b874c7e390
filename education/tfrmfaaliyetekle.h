#pragma once

#include "data/fb/transaction.h"
#include "education/ekranortak.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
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
class MoneyEdit;
} // namespace ui

// "Etkinlik Ekleme Kartı": one activity with its participants and its
// payment plan, in a transaction of the card's own. "Kaydet" gives the plan
// to the participants who have no instalments of it yet (to all of them when
// the plan was made again), commits and closes; "Kapat" rolls everything
// back, a deleted plan included.
class TfrmFaaliyetEkle : public QDialog {
  Q_OBJECT
public:
  // id 0: a new activity.
  TfrmFaaliyetEkle(fb::Connection &db, qint64 id, QWidget *parent = nullptr);
  ~TfrmFaaliyetEkle() override;

  // ---- participants page
  void Listele();       // "Listele": the filtered students of the term
  void TumOgrenciler(); // "Tüm Öğrenciler"
  bool Ekle();          // ">": the focused candidate
  void HepsiniEkle();   // ">>"
  void Cikar();         // "<": the focused participant
  void HepsiniCikar();  // "<<"
  // ---- payment plan page
  bool Olustur();       // "Oluştur"
  bool OdemePlaniSil(); // "Ödeme Planı Sil"
  // ---- the card
  bool Kaydet();

  qint64 faaliyetId() const;
  bool planYenilendi() const { return m_planYenilendi; }
  fb::Dataset *tblFaaliyet() const { return m_faaliyet; }
  fb::Dataset *tblAdaylar() const { return m_adaylar; }
  fb::Dataset *tblKatilimcilar() const { return m_katilimcilar; }
  fb::Dataset *tblPlan() const { return m_plan; }
  ui::FieldForm *form() const { return m_form; }
  ui::Grid *adayListesi() const { return m_adayListe; }
  ui::Grid *katilimciListesi() const { return m_katilimciListe; }
  ui::Grid *planListesi() const { return m_planListe; }
  ui::LookupCombo *sinif() const { return m_sinif; }
  ui::LookupCombo *ogrenimSekli() const { return m_ogrenimSekli; }
  ui::MoneyEdit *toplamTutar() const { return m_girdiler.toplam; }
  ui::DateEdit *vadeTarihi() const { return m_girdiler.vadeTarihi; }
  QComboBox *vadeGunSayisi() const { return m_girdiler.vadeGun; }
  QComboBox *vadeSayisi() const { return m_girdiler.vadeSayisi; }
  QLineEdit *aciklama() const { return m_girdiler.aciklama; }
  QTabWidget *sayfalar() const { return m_sayfalar; }

private:
  void faaliyetiYaz();
  bool katilimciEkle(int adaySatiri, bool *uyarildi);
  void adaylariOku(bool suzgecli);
  bool planSilOnayli();

  fb::Transaction m_tr;
  fb::Dataset *m_faaliyet = nullptr;
  fb::Dataset *m_adaylar = nullptr;
  fb::Dataset *m_katilimcilar = nullptr;
  fb::Dataset *m_plan = nullptr;
  fb::Dataset *m_siniflar = nullptr;
  fb::Dataset *m_sekiller = nullptr;
  ui::FieldForm *m_form = nullptr;
  ui::Grid *m_adayListe = nullptr;
  ui::Grid *m_katilimciListe = nullptr;
  ui::Grid *m_planListe = nullptr;
  ui::LookupCombo *m_sinif = nullptr;
  ui::LookupCombo *m_ogrenimSekli = nullptr;
  egitim::OdemePlaniGirdileri m_girdiler;
  QTabWidget *m_sayfalar = nullptr;
  bool m_planYenilendi = false;
};
