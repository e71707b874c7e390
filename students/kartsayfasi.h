#pragma once

#include "data/ogrencikarti.h"

#include <QList>
#include <QString>
#include <QWidget>

class QAbstractButton;
class QToolButton;

namespace fb {
class Dataset;
}
namespace ui {
class FieldForm;
class Grid;
} // namespace ui

// A page of the student card whose rows are the current student's rows of
// some tables (read by OGRENCIID, one indexed query each). The rows are read
// the first time the page (or the inner page of their group) is shown for
// the current student and follow the student from then on (a hidden page
// reads them again when shown or asked for them); edits go into the
// card's transaction, which the card's "Kaydet" commits. A one-row table gets
// a new row to fill in when the student has none yet; "Kaydet" stores it.
class KartSayfasi : public QWidget, public kres::OgrenciKartiSayfasi {
  Q_OBJECT
public:
  KartSayfasi(kres::OgrenciKarti &kart, QString baslik);
  ~KartSayfasi() override;

  // ---- kres::OgrenciKartiSayfasi
  QString baslik() const override { return m_baslik; }
  QWidget *widget() override { return this; }
  void ogrenciDegisti(qint64 ogrenciId) override;
  void gosteriliyor() override;
  void kaydet(qint64 ogrenciId) override;
  void geriAlindi() override;
  fb::AbstractDataset *veri(const QString &tablo) override;

  // Reads every table of the page not read for the current student (a
  // document about to be printed needs them).
  void hepsiniOku();
  // The dataset of a table of the page (read or not).
  fb::Dataset *tablo(const QString &ad) const;
  kres::OgrenciKarti &kart() const { return m_kart; }

protected:
  // Declares a table of the page, read by the student's ID in `anahtar`
  // (with the further condition `kosul`, SQL of the program's own). Group 0
  // is read whenever the page is shown, the others when gosterilenGruplar()
  // names them.
  fb::Dataset *tabloEkle(const QString &ad, bool tekSatir, int grup = 0,
                         const QString &siralama = QStringLiteral("ID"),
                         const QString &anahtar = QStringLiteral("OGRENCIID"),
                         const QString &kosul = {});
  // A read-only query of the page with the parameter :oid (the student).
  fb::Dataset *sorguEkle(const QString &ad, const QString &sql, int grup = 0);
  // Forgets what a group read, so that it is read again when shown.
  void grubuBirak(int grup);
  void grupOku(int grup);
  virtual QList<int> gosterilenGruplar() const { return {0}; }
  // After the tables of a group were read for the current student.
  virtual void okundu(int grup) { Q_UNUSED(grup); }
  // Whether the rows, once read, follow every new current student when
  // asked for by veri() (false: only while the page is shown).
  virtual bool ogrenciyiIzler() const { return true; }

  // The editable list of a table: "Yeni Kayıt" and "Sil" under it.
  ui::Grid *liste(const QString &tablo, const QString &baslik, QWidget *parent,
                  QAbstractButton **yeniKayit = nullptr);
  // "Yeni Kayıt" and "Sil" of a list.
  void yeniSatir(const QString &tablo);
  void satirSil(const QString &tablo);

private:
  struct Tablo {
    QString ad;
    fb::Dataset *ds = nullptr;
    QString anahtar;
    bool tekSatir = false;
    int grup = 0;
    qint64 okunan = -1;  // the student read for; -1 = not read
    bool acildi = false; // read once: follows the student from then on
  };
  Tablo *bul(const QString &ad) const;
  void yeniKimlik(Tablo &t);
  void birak(Tablo &t);

  kres::OgrenciKarti &m_kart;
  QString m_baslik;
  QList<Tablo *> m_tablolar;
};

namespace kres {

// The icon buttons beside an e-mail address and a mobile number (both with
// the hint "Mail Gönder"). The e-mail button opens "mailto:" + the address
// with the desktop's e-mail program (an empty address opens an empty
// message); the SMS button opens the SMS screen with one recipient.
QToolButton *mailDugmesi(ui::FieldForm *form, const QString &sutun);
QToolButton *smsDugmesi(QWidget *parent);
void mailAc(const QString &adres);
// Opens the SMS screen with these recipients ("adisoyadi", "telefonu" with the
// number cleaned up), or says the screen is not ready.
void smsEkraniAc(OgrenciKarti &kart, const QString &adiSoyadi, const QString &telefon);
// Opens a registered screen for the card's current student, modally, or
// shows the not-ready note. True when it was opened.
bool kartEkraniAc(OgrenciKarti &kart, const QString &formClass, const QVariantMap &args = {});

// Registers the card's pages ("Öğrenci Bilgileri - Detay", "Veli ve Aile
// Bilgileri", "Öğrenci Sağlık Bilgisi", "Fatura Bilgisi", "Etkinlikler",
// "Dosya"); only once however often it is called.
void ogrenciSayfalariniKaydet();

} // namespace kres
