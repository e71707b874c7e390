#pragma once

#include "education/kayitekrani.h"

// "Psikolojik-Pedagog Öğrenci Değerlendirme": evaluations of every student
// (ogrenciId 0, from the main window) or of one student (from the student
// card), in the shared transaction. The editor stores the student it shows,
// also when it was changed on a saved evaluation.
class TfrmPsikolog : public egitim::KayitListesi {
  Q_OBJECT
public:
  TfrmPsikolog(fb::Connection &db, qint64 ogrenciId = 0, QWidget *parent = nullptr);

  // The list's query: every evaluation, or one student's (:oid).
  static QString sorgu(bool ogrenci);

  bool Yeni();
  bool Incele();
  bool Sil();

private:
  int editor();
};

class TfrmPsikologEkle : public egitim::KayitKarti {
  Q_OBJECT
public:
  TfrmPsikologEkle(fb::Transaction &tr, fb::AbstractDataset &tbl, QWidget *parent = nullptr);

protected:
  bool kontrol() override;
};

// "Öğrencinin Geçirdiği Kazalar": one student's accidents in a transaction of
// the screen's own.
class TfrmKazalar : public egitim::KayitListesi {
  Q_OBJECT
public:
  TfrmKazalar(fb::Connection &db, qint64 ogrenciId, QWidget *parent = nullptr);

  static QString sorgu(); // by :oid

  bool YeniKayit();
  bool Incele();
  bool Sil();

private:
  int kart();
  qint64 m_ogrenciId;
};

// "Kaza Giriş Kartı".
class TfrmKazaEkle : public egitim::KayitKarti {
  Q_OBJECT
public:
  TfrmKazaEkle(fb::Transaction &tr, fb::AbstractDataset &tbl, QWidget *parent = nullptr);

protected:
  bool kontrol() override;
};

// "Kaza Raporu": the accidents entered in the active term and branch, with
// the student's name beside each.
class TfrmRaporKaza : public egitim::KayitListesi {
  Q_OBJECT
public:
  explicit TfrmRaporKaza(fb::Connection &db, QWidget *parent = nullptr);

  static QString sorgu(); // by :donem and :sube
};
