#pragma once

#include "education/kayitekrani.h"

namespace ui {
class DateEdit;
}

// "Kitaplar": the school's children's library, shared by every branch and
// term, in the shared transaction.
class TfrmKitaplar : public egitim::KayitListesi {
  Q_OBJECT
public:
  explicit TfrmKitaplar(fb::Connection &db, QWidget *parent = nullptr);

  static QString sorgu(); // every book

  bool KitapEkle();
  bool Incele();
  bool KitapZimmetle();

private:
  fb::Connection &m_db;
};

// "Kitap Bilgisi": a book. "&Kaydet" stores it and starts the next new book
// at once; "Kapa&t" drops what was not saved.
class TfrmKitaplarEkle : public egitim::KayitKarti {
  Q_OBJECT
public:
  TfrmKitaplarEkle(fb::Connection &db, fb::Transaction &tr, fb::AbstractDataset &tbl,
                   QWidget *parent = nullptr);

  bool Yeni();
  bool Sil();
  // The general list behind a drop-down ("Kitap Türü", ...), as its "---"
  // button opens it; the drop-down is read again afterwards.
  void tanimlar(const QString &liste);
  fb::Dataset *liste(const QString &turu) const;

protected:
  bool kontrol() override;
  void kaydedildi() override;

private:
  fb::Connection &m_db;
  QHash<QString, fb::Dataset *> m_listeler;
};

// "Kitabın Zimmet Hareketleri": the loans of one book.
class TfrmKitaplarZimmetHareket : public egitim::KayitListesi {
  Q_OBJECT
public:
  TfrmKitaplarZimmetHareket(fb::Connection &db, fb::AbstractDataset &kitap,
                            QWidget *parent = nullptr);

  static QString sorgu(); // by :kitap

  bool Ekle();
  bool Incele();
  bool Sil();

private:
  int kart();
  fb::Connection &m_db;
  fb::AbstractDataset &m_kitap;
};

// "Kitap Zimmetleme": one loan of the book. The book's condition ("Durumu")
// is edited on the book's own row and stored with the loan.
class TfrmKitaplarZimmetle : public egitim::KayitKarti {
  Q_OBJECT
public:
  TfrmKitaplarZimmetle(fb::Connection &db, fb::Transaction &tr, fb::AbstractDataset &tbl,
                       fb::AbstractDataset &kitap, QWidget *parent = nullptr);

  // The name of the student holding book :k by an open loan other than :id.
  static QString kimdeSorgusu();

  ui::FieldForm *kitapFormu() const { return m_kitapFormu; }
  void done(int result) override;

protected:
  bool kontrol() override;
  void ekKayit() override;

private:
  fb::Connection &m_db;
  fb::AbstractDataset &m_kitap;
  ui::FieldForm *m_kitapFormu = nullptr;
};

// "Kitap Okuma Sayıları": loans per book within a date range.
class TfrmKitaplarIstatistik : public egitim::KayitListesi {
  Q_OBJECT
public:
  explicit TfrmKitaplarIstatistik(fb::Connection &db, QWidget *parent = nullptr);

  // Loans per book, from :ilk and/or up to :son.
  static QString sorgu(bool ilk, bool son);

  ui::DateEdit *ilkTarih() const { return m_ilk; }
  ui::DateEdit *sonTarih() const { return m_son; }
  bool Sorgula();

private:
  ui::DateEdit *m_ilk = nullptr;
  ui::DateEdit *m_son = nullptr;
};

// "Öğrencinin Okuduğu Kitaplar": a student's loans with the books.
class TfrmKitaplarOgrenci : public egitim::KayitListesi {
  Q_OBJECT
public:
  TfrmKitaplarOgrenci(fb::Connection &db, qint64 ogrenciId, QWidget *parent = nullptr);

  static QString sorgu(); // by :oid
};
