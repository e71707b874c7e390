#pragma once

// The student card as the rest of the program sees it, without its widgets.
//
// The card (students/, TfrmOgrenci) is the one modeless window on which the
// staff work on a student. Screens opened from it act on its current student:
// they read the rows below and take the student's ID from it. Pages that other
// subsystems add to the card (contracts, activities, family, health, files)
// are registered here and written by the card's "Kaydet".

#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>

class QWidget;

namespace fb {
class AbstractDataset;
class Transaction;
} // namespace fb

namespace kres {

class OgrenciKarti {
public:
  virtual ~OgrenciKarti() = default;

  // The student list; its current row is the current student (every column
  // of OGRENCI). Empty when the list is empty.
  virtual fb::AbstractDataset &ogrenci() = 0;
  // ID of the current student; 0 when the list is empty. A new student has
  // its ID from the start, before it is stored.
  virtual qint64 ogrenciId() const = 0;
  // True while the card holds a new student that "Kaydet" has not stored yet
  // (kayitdurum "Yeni Kayıt"); several commands refuse to work then.
  virtual bool yeniKayit() const = 0;
  // The current student's EGITIMLER row of the active term (class, education
  // type, status); may be a new row not stored yet, or empty.
  virtual fb::AbstractDataset &egitim() = 0;
  // The class name shown on the card ("" when none).
  virtual QString sinifAdi() const = 0;
  // Rows of the card's pages by table name ("ANNEBILGISI", "BABABILGISI",
  // "OGRENCI_UCUNCUKISI", "OGRENCI_SAGLIK", "ALERJILERI", ...): null while
  // the page that reads them has not been shown for the current student.
  virtual fb::AbstractDataset *sayfaVerisi(const QString &tablo) = 0;
  // The card's own unit of work: pages write into it, "Kaydet" commits it.
  virtual fb::Transaction &transaction() = 0;
  // The card's window (parent for dialogs opened from it).
  virtual QWidget *pencere() = 0;
};

// The open student card, or null when none is open.
inline OgrenciKarti *&acikOgrenciKartiRef() {
  static OgrenciKarti *kart = nullptr;
  return kart;
}
inline OgrenciKarti *acikOgrenciKarti() {
  return acikOgrenciKartiRef();
}

// A page of the card besides its main page.
class OgrenciKartiSayfasi {
public:
  virtual ~OgrenciKartiSayfasi() = default;

  virtual QString baslik() const = 0; // the page's caption
  virtual QWidget *widget() = 0;      // owned by the card once added
  // Pages that need a stored student ("Sözleşmeler", "Etkinlikler"): the card
  // refuses to show them for a new student or an empty list.
  virtual bool kayitliOgrenciGerekir() const { return false; }
  // The current student changed (0: none). A page drops the rows it read
  // and, when it is the page shown, reads them again.
  virtual void ogrenciDegisti(qint64 ogrenciId) = 0;
  // The page is being shown: read the rows when not read for this student.
  virtual void gosteriliyor() = 0;
  // "Kaydet", after the student row is written: write the pending changes of
  // the rows read since the student became current into the card's
  // transaction. Throws fb::Error; the card shows it and commits nothing.
  virtual void kaydet(qint64 ogrenciId) = 0;
  // "Kaydet" committed the card's transaction (work that must wait for the
  // commit, such as removing a file whose row was deleted).
  virtual void kaydedildi() {}
  // The card rolled its work back ("Yeni Öğrenci", closing, a discarded new
  // student): forget the rows read.
  virtual void geriAlindi() = 0;
  // Rows by table name, for OgrenciKarti::sayfaVerisi; null when not read.
  virtual fb::AbstractDataset *veri(const QString &tablo) {
    Q_UNUSED(tablo);
    return nullptr;
  }
};

// Pages are made by factories registered at start-up; the card adds them in
// the order of `sira` after its main page.
struct OgrenciKartiSayfaKaydi {
  int sira = 0;
  std::function<OgrenciKartiSayfasi *(OgrenciKarti &kart)> olustur;
};
inline QList<OgrenciKartiSayfaKaydi> &ogrenciKartiSayfalari() {
  static QList<OgrenciKartiSayfaKaydi> l;
  return l;
}
inline void ogrenciKartiSayfasiEkle(int sira,
                                    std::function<OgrenciKartiSayfasi *(OgrenciKarti &)> f) {
  ogrenciKartiSayfalari().append({sira, std::move(f)});
}

} // namespace kres
