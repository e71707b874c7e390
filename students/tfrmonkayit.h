#pragma once

#include "data/fb/transaction.h"

#include <QDialog>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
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
} // namespace ui

namespace kres {

// The interview outcomes of a prospect, the empty one first.
QStringList gorusmeDurumlari();

// The two group reports of the pre-registration, also on the main window:
// "onkayit_grupraporu.fr3" (the number of prospects per group whose outcome
// is "KAYIT OLDU") and "onkayit_grupraporu_isimli.fr3" (those prospects, by
// group and name), over the prospects of every branch. The rows go to the
// shared report rows "rpTmp"; the start-up folder becomes the current folder.
void onKayitGrupRaporu(fb::Connection &db, QWidget *parent, const QString &sablon);

} // namespace kres

// "Ön Kayıt ve Görüşme Kaydı": the prospects of the active branch (OGRENCI
// rows with KAYITTURU 0) with their parents and interview. The screen keeps a
// transaction of its own: "Kaydet" commits it, a confirmed delete and a
// registration commit at once, closing drops what was not saved.
class TfrmOnKayit : public QWidget {
  Q_OBJECT
public:
  explicit TfrmOnKayit(fb::Connection &db, QWidget *parent = nullptr);
  ~TfrmOnKayit() override;

  void TumOgrencileriListele();
  void Ara();
  void YeniOgrenci();
  void Kaydet();
  void OgrenciSil();
  void KayitliOgrenciBolumuneAktar();
  void EvAdresiniAl(bool anne); // the "Ev Adresi" caption of a parent
  void Rapor1();
  void Rapor2();
  void KayitFormu();
  void Rapor3();

  fb::Dataset *tblOgrenci() const { return m_ogrenci; }
  fb::Dataset *tblAnne() const { return m_anne; }
  fb::Dataset *tblBaba() const { return m_baba; }
  ui::FieldForm *form() const { return m_form; }
  ui::FieldForm *anneForm() const { return m_anneForm; }
  ui::FieldForm *babaForm() const { return m_babaForm; }
  ui::Grid *liste() const { return m_liste; }
  ui::Grid *onKayitListe() const { return m_tamListe; }
  ui::DateEdit *tarih1() const { return m_tarih1; }
  ui::DateEdit *tarih2() const { return m_tarih2; }
  QLineEdit *adi() const { return m_adi; }
  QLineEdit *soyadi() const { return m_soyadi; }
  QComboBox *durumu() const { return m_durumu; }
  QLabel *yasEtiketi() const { return m_yas; }
  QTabWidget *sayfalar() const { return m_sayfalar; }

protected:
  void closeEvent(QCloseEvent *e) override;

private:
  void listele(bool kriterli);
  void veliOku();
  void yasGuncelle();
  void gruplariOku();
  bool veliHazirla(fb::Dataset *ds);
  qint64 ogrenciId() const; // the current prospect, also a new one not stored yet

  fb::Connection &m_db;
  fb::Transaction m_tr;
  fb::Dataset *m_ogrenci = nullptr;
  fb::Dataset *m_anne = nullptr;
  fb::Dataset *m_baba = nullptr;
  fb::Dataset *m_sekiller = nullptr;
  fb::Dataset *m_personel = nullptr;
  fb::Dataset *m_gruplar = nullptr;
  ui::FieldForm *m_form = nullptr;
  ui::FieldForm *m_anneForm = nullptr;
  ui::FieldForm *m_babaForm = nullptr;
  ui::FieldForm *m_aileForm = nullptr;
  ui::Grid *m_liste = nullptr;
  ui::Grid *m_tamListe = nullptr;
  ui::DateEdit *m_tarih1 = nullptr;
  ui::DateEdit *m_tarih2 = nullptr;
  QLineEdit *m_adi = nullptr;
  QLineEdit *m_soyadi = nullptr;
  QComboBox *m_durumu = nullptr;
  QLabel *m_yas = nullptr;
  QTabWidget *m_sayfalar = nullptr;
  qint64 m_veliOgrencisi = -1; // the prospect whose parents are read
};

// "Ön Kayıt Görüşme Bilgisi": the interview of a student, read only.
class TfrmOnKayitGorusmeBilgisi : public QDialog {
  Q_OBJECT
public:
  TfrmOnKayitGorusmeBilgisi(fb::Connection &db, qint64 ogrenciId, QWidget *parent = nullptr);
  ~TfrmOnKayitGorusmeBilgisi() override;

  ui::FieldForm *form() const { return m_form; }

private:
  fb::Transaction m_tr;
  fb::Dataset *m_ogrenci = nullptr;
  ui::FieldForm *m_form = nullptr;
};

// "Grup Raporu": the prospects of a group, printed from
// "onkayit_grupraporu_secimli.fr3".
class TfrmRaporGrup : public QDialog {
  Q_OBJECT
public:
  explicit TfrmRaporGrup(fb::Connection &db, QWidget *parent = nullptr);
  ~TfrmRaporGrup() override;

  void sorgula();
  void Listele();

  fb::Dataset *rapor() const { return m_rapor; }
  ui::LookupCombo *grup() const { return m_grup; }
  QCheckBox *sadeceKayitOlanlar() const { return m_sadece; }

private:
  fb::Transaction m_tr;
  fb::Dataset *m_gruplar = nullptr;
  fb::Dataset *m_rapor = nullptr;
  ui::LookupCombo *m_grup = nullptr;
  QCheckBox *m_sadece = nullptr;
};
