#pragma once

#include "students/kartsayfasi.h"

class QMenu;

namespace ui {
class Grid;
}

// The card's page "Etkinlikler": the activities the student takes part in,
// of every term, and the student's payment rows of the current activity.
// Needs a stored student; read whenever shown or the student changes while
// it is shown.
class EtkinlikSayfasi : public KartSayfasi {
  Q_OBJECT
public:
  explicit EtkinlikSayfasi(kres::OgrenciKarti &kart);
  bool kayitliOgrenciGerekir() const override { return true; }

  void EtkinlikEkle();        // "Etkinlik Ekle"
  void EtkinlikSil();         // "Etkinlik Sil"
  void OdemeYap();            // "Ödeme Yap"
  void IptalEdildi();         // "İptal Edildi"
  void IptalIsleminiGeriAl(); // "İptal İşlemini Geri Al"
  void Duzenle();             // "Düzenle"

  ui::Grid *etkinlikler() const { return m_etkinlikler; }
  ui::Grid *odemeler() const { return m_odemeler; }
  QMenu *odemeMenusu() const { return m_menu; }
  fb::Dataset *tblOdemeler() const { return m_tblOdemeler; }

protected:
  void okundu(int grup) override;
  bool ogrenciyiIzler() const override { return false; }

private:
  void odemeleriOku();
  void yenidenOku();
  void iptal(int deger);
  qint64 seciliEtkinlik() const;

  fb::Dataset *m_tblEtkinlik = nullptr;
  fb::Dataset *m_tblOdemeler = nullptr;
  ui::Grid *m_etkinlikler = nullptr;
  ui::Grid *m_odemeler = nullptr;
  QMenu *m_menu = nullptr;
};
