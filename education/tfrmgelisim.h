#pragma once

#include "education/kayitekrani.h"
#include "reporting/engine/model.h"

#include <array>

namespace report {
class Report;
}

// The nine sections of a development report, in screen order.
struct GelisimBolumu {
  const char *alan;   // GELISIMRAPORU column
  const char *baslik; // caption
};
const std::array<GelisimBolumu, 9> &gelisimBolumleri();

// The section clipboard: one text per section for the whole run of the
// program; a text copied from a section pastes only into that section.
QString gelisimPanosu(int bolum);
void gelisimPanosunaKoy(int bolum, const QString &metin);
void gelisimPanosunuBosalt();

// The layout of "gelisimraporu.fr3" as shipped.
report::Template gelisimRaporuSablonu();

// "Gelişim Raporu": a student's development report (the first one stored for
// the student, whatever its term), in the shared transaction. "Kaydet"
// stores it (creating it the first time) and stays open; "Kapat" drops what
// was not saved.
class TfrmGelisimRaporu : public egitim::KayitKarti {
  Q_OBJECT
public:
  TfrmGelisimRaporu(fb::Connection &db, qint64 ogrenciId, QWidget *parent = nullptr);

  // The student's report (by :oid), and the student, mother and father rows
  // the printout shows beside it.
  static QString sorgu();
  static const QStringList &kisiSorgulari();

  void Kopyala(int bolum);
  void Yapistir(int bolum);
  bool Sil();
  bool Yazdir();
  bool raporuHazirla(report::Report &r);

protected:
  void kaydedildi() override;

private:
  qint64 m_ogrenciId;
  fb::Dataset *m_ogrenci = nullptr;
  fb::Dataset *m_anne = nullptr;
  fb::Dataset *m_baba = nullptr;
};

// "Öğrencinin Gelişimi": a student's heights and weights, in a transaction of
// the screen's own.
class TfrmGelisim : public egitim::KayitListesi {
  Q_OBJECT
public:
  TfrmGelisim(fb::Connection &db, qint64 ogrenciId, QWidget *parent = nullptr);

  bool YeniKayit();
  bool Incele();
  bool Sil();

private:
  int kart();
};

// "Gelişim Giriş Kartı". Height and weight are typed with a decimal comma.
class TfrmGelisimEkle : public egitim::KayitKarti {
  Q_OBJECT
public:
  TfrmGelisimEkle(fb::Transaction &tr, fb::AbstractDataset &tbl, QWidget *parent = nullptr);

protected:
  bool kontrol() override;
};
