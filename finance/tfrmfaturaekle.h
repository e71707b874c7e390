#pragma once

#include "data/fb/transaction.h"
#include "data/money.h"

#include <QDialog>
#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace fb {
class Connection;
class Dataset;
} // namespace fb

namespace report {
class Report;
}

namespace ui {
class FieldForm;
class Grid;
} // namespace ui

// "Fatura" (frmFaturaEkle): one invoice with its lines, in a transaction of its
// own. Lines are written into it at once (with the header's totals), and
// "Kaydet" commits; closing without it rolls back the header and the lines
// added since the last save. Every change of the lines first locks the
// header row, so two computers never add to one invoice at the same time.
class TfrmFaturaEkle : public QDialog {
  Q_OBJECT
public:
  // What the opener hands over (the six openers of the invoice screen).
  struct Acilis {
    qint64 faturaId = 0;  // "İncele": this invoice
    qint64 ogrenciId = 0; // a new invoice for this student, posted at once
    // A line "Öğrenci Geliri", 1 "Adet", at this price, added at once; the
    // line-entry panel is then hidden.
    std::optional<Money> fiyat;
    qint64 senetId = 0;      // the note the line invoices
    qint64 sozPesinatId = 0; // the contract whose down payment it invoices
  };
  TfrmFaturaEkle(fb::Connection &db, const Acilis &acilis, QWidget *parent = nullptr);
  ~TfrmFaturaEkle() override;

  // ---- commands
  bool Ekle();           // the line-entry panel's line
  void MiktarDegistir(); // shows the "Yeni Fiyat" panel for the current line
  bool Uygula();         // the current line again at the new price
  bool SatirSil();
  bool Kaydet();
  void FaturaYazdir();
  void FaturaTasarla();
  void OgrenciSec(); // "---"

  // The template's data sets and variables for the invoice shown.
  void raporKur(report::Report &rapor);

  qint64 faturaId() const;
  fb::Dataset *tblFatura() const { return m_fatura; }
  fb::Dataset *tblFaturaDetay() const { return m_detay; }
  ui::FieldForm *form() const { return m_form; }
  ui::Grid *satirlar() const { return m_satirlar; }
  QComboBox *aciklama() const { return m_aciklama; }
  QLineEdit *miktar() const { return m_miktar; }
  QLineEdit *birim() const { return m_birim; }
  QLineEdit *fiyat() const { return m_fiyat; }
  QLineEdit *oran() const { return m_oran; }
  QLineEdit *indirim() const { return m_indirim; }
  QLineEdit *yeniFiyat() const { return m_yeniFiyat; }
  QWidget *satirPaneli() const { return m_satirPaneli; }
  QWidget *fiyatPaneli() const { return m_fiyatPaneli; }
  QLabel *kdvDurumu() const { return m_kdvDurumu; }
  QString toplamMetni(const QString &alan) const; // "ALTTOPLAM", "KDVTOPLAM", "GENELTOPLAM"
  QPushButton *buton(const QString &metin) const;

private:
  struct Satir;
  void kurumOku();
  void ogrenciyeYaz(qint64 ogrenciId);
  void basligiYaz(); // posts a pending header edit
  // Runs `yaz` between a savepoint and its release, with the header locked;
  // on failure the savepoint is rolled back and the lists read again.
  void satirIslemi(const std::function<void()> &yaz);
  void satirEkle(const Satir &s);
  void toplamlariYaz();
  void toplamlariGoster();
  std::optional<Satir> girdiOku(const QString &fiyatMetni);

  fb::Connection &m_db;
  fb::Transaction m_tr;
  qint64 m_senetId = 0;
  qint64 m_sozPesinatId = 0;
  int m_kurumKdvTipi = 0;
  int m_varsayilanOran = 0;
  fb::Dataset *m_fatura = nullptr;
  fb::Dataset *m_detay = nullptr;
  ui::FieldForm *m_form = nullptr;
  ui::FieldForm *m_notForm = nullptr;
  ui::Grid *m_satirlar = nullptr;
  QWidget *m_satirPaneli = nullptr;
  QWidget *m_fiyatPaneli = nullptr;
  QComboBox *m_aciklama = nullptr;
  QLineEdit *m_miktar = nullptr, *m_birim = nullptr, *m_fiyat = nullptr, *m_oran = nullptr,
            *m_indirim = nullptr, *m_yeniFiyat = nullptr;
  QLabel *m_kdvDurumu = nullptr;
  QLabel *m_altToplam = nullptr, *m_kdvToplam = nullptr, *m_genelToplam = nullptr;
};
