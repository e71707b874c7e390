#pragma once

#include "data/fb/transaction.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace fb {
class Connection;
class Dataset;
} // namespace fb
namespace report {
class Report;
}
namespace ui {
class Grid;
class LookupCombo;
} // namespace ui

// "Evraklar": the catalogue of the documents asked for at registration
// (EVRAKTANIM), one editable list. The screen works in a transaction of its
// own: "Kaydet" commits and closes, a confirmed "Sil" commits at once, and
// "Kapat" drops what was not saved.
class TfrmEksikEvraklar : public QDialog {
  Q_OBJECT
public:
  explicit TfrmEksikEvraklar(fb::Connection &db, QWidget *parent = nullptr);
  ~TfrmEksikEvraklar() override;

  void YeniKayit();
  void Sil();
  void Kaydet();
  void ExceleAktar();

  fb::Dataset *tblEvrak() const { return m_evrak; }
  ui::Grid *liste() const { return m_liste; }

private:
  fb::Transaction m_tr;
  fb::Dataset *m_evrak = nullptr;
  ui::Grid *m_liste = nullptr;
};

// "Öğrencinin Eksik Evrakları": the documents a student still owes
// (OGRENCI_EKSIKEVRAKLAR) beside the catalogue. Additions and removals are
// written as they are made into the screen's own transaction; "Kaydet"
// commits them, "Kapat" drops them.
class TfrmOgrenciEksikEvrak : public QDialog {
  Q_OBJECT
public:
  TfrmOgrenciEksikEvrak(fb::Connection &db, qint64 ogrenciId, QWidget *parent = nullptr);
  ~TfrmOgrenciEksikEvrak() override;

  void Ekle();        // ">"
  void TumunuEkle();  // ">>"
  void Cikar();       // "<"
  void TumunuCikar(); // "<<"
  void Kaydet();

  fb::Dataset *tblEksik() const { return m_eksik; }
  fb::Dataset *tblEvrak() const { return m_evrak; }

private:
  // Adds the catalogue entry of that row unless the student's list holds
  // exactly that name already.
  void ekle(int katalogSatiri);

  fb::Transaction m_tr;
  qint64 m_ogrenci;
  fb::Dataset *m_eksik = nullptr;
  fb::Dataset *m_evrak = nullptr;
  ui::Grid *m_eksikListe = nullptr;
  ui::Grid *m_evrakListe = nullptr;
};

// "Evrakları Eksik Olan Öğrenciler": the registered students of a term and
// branch with each document they still owe, printed from "eksikevrak.fr3".
class TfrmRaporEksikEvrak : public QDialog {
  Q_OBJECT
public:
  explicit TfrmRaporEksikEvrak(fb::Connection &db, QWidget *parent = nullptr);
  ~TfrmRaporEksikEvrak() override;

  // Reads the rows for the chosen term and branch (the active ones when none
  // is chosen or the branch choice is hidden).
  void sorgula();
  void Listele(); // reads the rows and shows the report

  fb::Dataset *rpEksikEvrak() const { return m_rapor; }
  ui::LookupCombo *donem() const { return m_donem; }
  ui::LookupCombo *sube() const { return m_sube; }

private:
  fb::Transaction m_tr;
  fb::Dataset *m_donemler = nullptr;
  fb::Dataset *m_subeler = nullptr;
  fb::Dataset *m_rapor = nullptr;
  ui::LookupCombo *m_donem = nullptr;
  ui::LookupCombo *m_sube = nullptr;
  QLabel *m_subeEtiket = nullptr;
};
