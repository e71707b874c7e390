#pragma once

#include "education/kayitekrani.h"
#include "reporting/engine/model.h"

namespace report {
class Report;
}

// What one kind of observation form is: its table, captions, grid columns,
// the fields of its card, and its template with the data set name.
struct GozlemTuru {
  QString tablo;     // "ANEKDOT"
  QString generator; // "GEN_ANEKDOT_ID"
  QString listeBasligi;
  QString kartBasligi;
  QString ustBaslik;              // the title panel of the card
  QString sablon;                 // "anekdotformu.fr3"
  QString veriKumesi;             // "rpAnekdot"
  QList<ui::GridColumn> sutunlar; // after "Tarih" and "Öğrenci Adı"
  // The card's fields after "Öğrenci" and "Tarih"; the observer column (a
  // staff lookup storing ADISOYADI) when there is one.
  QString gozlemci;
  QList<ui::Field> alanlar;
};
const GozlemTuru &anekdotTuru();
const GozlemTuru &sistematikTuru();
const GozlemTuru &oyunTuru();
// The layout of a form's template as shipped.
report::Template gozlemSablonu(const GozlemTuru &tur);

// An observation list: the forms of one student (all terms) or, with no
// student, those of the session's branch and active term. Shared transaction.
class GozlemListesi : public egitim::KayitListesi {
  Q_OBJECT
public:
  bool Yeni();
  bool Incele();
  bool Sil();
  const GozlemTuru &tur() const { return m_tur; }

  // The list's query: by :oid (one student) or by :sube and :donem.
  static QString sorgu(const GozlemTuru &tur, bool ogrenci);

protected:
  GozlemListesi(fb::Connection &db, const GozlemTuru &tur, qint64 ogrenciId, QWidget *parent);

private:
  int kart();
  const GozlemTuru &m_tur;
};

// An observation card on the list's current row.
class GozlemKarti : public egitim::KayitKarti {
  Q_OBJECT
public:
  GozlemKarti(fb::Transaction &tr, fb::AbstractDataset &tbl, const GozlemTuru &tur,
              QWidget *parent = nullptr);

  bool Yazdir();
  // The report "Yazdır" previews: the list's rows, this form current, and
  // the variable "isim" = the student's name as the card shows it.
  bool raporuHazirla(report::Report &r);

protected:
  bool kontrol() override;

private:
  const GozlemTuru &m_tur;
};

class TfrmAnekdotFormu : public GozlemListesi {
  Q_OBJECT
public:
  TfrmAnekdotFormu(fb::Connection &db, qint64 ogrenciId = 0, QWidget *parent = nullptr)
      : GozlemListesi(db, anekdotTuru(), ogrenciId, parent) {}
};
class TfrmSistematikGozlemFormu : public GozlemListesi {
  Q_OBJECT
public:
  TfrmSistematikGozlemFormu(fb::Connection &db, qint64 ogrenciId = 0, QWidget *parent = nullptr)
      : GozlemListesi(db, sistematikTuru(), ogrenciId, parent) {}
};
class TfrmOyunGozlemFormu : public GozlemListesi {
  Q_OBJECT
public:
  TfrmOyunGozlemFormu(fb::Connection &db, qint64 ogrenciId = 0, QWidget *parent = nullptr)
      : GozlemListesi(db, oyunTuru(), ogrenciId, parent) {}
};
