#pragma once

#include "education/kayitekrani.h"
#include "reporting/engine/model.h"

#include <QDate>

class QLineEdit;

namespace ui {
class DateEdit;
}

namespace report {
class Report;
}

// The weekday name written into a meal plan day ("Pazar" for a Sunday).
QString yemekGunAdi(const QDate &tarih);
// A meal's text after a dish was chosen for it: the dish alone for an empty
// meal, otherwise the text, " , " and the dish.
QString yemekEkle(const QString &onceki, const QString &yemek);
// The column of a meal name ("Sabah" -> SABAH, "Öğle" -> OGLE, "İkindi" ->
// IKINDI, "Açıklama" -> ACIKLAMA).
QString yemekAlani(const QString &ogun);
// The layout of "yemekler.fr3" used when the file is missing.
report::Template yemekListesiSablonu();

// "Yemek Planı": the plan days in a transaction of the screen's own; a
// modeless window, one at a time, remembered under "yemekplani".
class TfrmYemekPlan : public egitim::KayitListesi {
  Q_OBJECT
public:
  explicit TfrmYemekPlan(fb::Connection &db, QWidget *parent = nullptr);

  // The plan days, all of them or from :ilk and/or up to :son.
  static QString sorgu(bool ilk, bool son);

  ui::DateEdit *ilkTarih() const { return m_ilk; }
  ui::DateEdit *sonTarih() const { return m_son; }

  bool Sorgula();
  bool YeniKayit();
  bool Incele();
  bool Sil();
  bool Yazdir();
  // The report "Yazdır" previews, ready to be shown or exported.
  bool raporuHazirla(report::Report &r);

private:
  int editor();
  ui::DateEdit *m_ilk = nullptr;
  ui::DateEdit *m_son = nullptr;
};

// "Yemek Planı Ekle": one plan day. "Kaydet" writes the weekday and commits
// the list's transaction; a date that has a plan already is refused.
class TfrmYemekPlanEkle : public egitim::KayitKarti {
  Q_OBJECT
public:
  TfrmYemekPlanEkle(fb::Transaction &tr, fb::AbstractDataset &tbl, QWidget *parent = nullptr);

  // The dish picker of a meal, as the "Seç" link beside it opens it.
  void sec(const QString &ogun);

protected:
  bool kontrol() override;
};

// "Yemek Tanım": the dishes of one meal (shared transaction); "<< SEÇ" adds
// the chosen dish to the meal's text on the plan day being edited.
class TfrmYemekTanim : public QDialog {
  Q_OBJECT
public:
  TfrmYemekTanim(fb::AbstractDataset &plan, const QString &ogun, QWidget *parent = nullptr);

  fb::Dataset *yemekler() const { return m_tbl; }
  QLineEdit *metin() const { return m_metin; }
  ui::Grid *grid() const { return m_grid; }

  bool Ekle();
  bool Sil();
  bool Sec();

private:
  fb::AbstractDataset &m_plan;
  QString m_ogun;
  fb::Dataset *m_tbl = nullptr;
  QLineEdit *m_metin = nullptr;
  ui::Grid *m_grid = nullptr;
};
