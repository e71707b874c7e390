#pragma once

#include "data/fb/transaction.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace fb {
class Connection;
class Dataset;
} // namespace fb

namespace ui {
class DateEdit;
class Grid;
} // namespace ui

// "Faturalar" (frmFaturaListesi): the invoices of the active branch (from the
// main window) or of one student (from the student card), with the tab
// "Taksitler" of contract notes to invoice. New and examined invoices open
// the invoice screen; deleting an invoice deletes its lines with it, in one
// transaction.
class TfrmFaturaListesi : public QDialog {
  Q_OBJECT
public:
  // ogrenciId 0: the active branch's invoices of this month; otherwise all
  // invoices of that student.
  TfrmFaturaListesi(fb::Connection &db, qint64 ogrenciId = 0, QWidget *parent = nullptr);
  ~TfrmFaturaListesi() override;

  // ---- tab "Fatura Listesi"
  void Listele();
  void Yeni();
  void Incele();
  void Sil();
  void ExceleAktar();
  // ---- tab "Taksitler"
  void TaksitleriListele();
  void Faturalandir();

  fb::Dataset *tblFatura() const { return m_fatura; }
  fb::Dataset *tblTaksit() const { return m_taksit; }
  ui::Grid *liste() const { return m_liste; }
  ui::Grid *taksitListesi() const { return m_taksitListe; }
  ui::DateEdit *baslangic() const { return m_t1; }
  ui::DateEdit *bitis() const { return m_t2; }
  QLineEdit *faturaNo() const { return m_no; }
  QLineEdit *unvan() const { return m_unvan; }
  ui::DateEdit *vadeBaslangic() const { return m_v1; }
  ui::DateEdit *vadeBitis() const { return m_v2; }
  QLineEdit *soyadi() const { return m_soyadi; }
  QTabWidget *sekmeler() const { return m_sekmeler; }
  QPushButton *buton(const QString &metin) const;

private:
  void sekmeDegisti(int sekme);
  void faturaAc(qint64 faturaId, qint64 ogrenciId, qint64 senetId);
  bool satirSecili(const ui::Grid *grid, const fb::Dataset *ds) const;

  fb::Connection &m_db;
  fb::Transaction m_tr;
  qint64 m_ogrenci = 0;
  QTabWidget *m_sekmeler = nullptr;
  fb::Dataset *m_fatura = nullptr;
  fb::Dataset *m_taksit = nullptr;
  ui::Grid *m_liste = nullptr;
  ui::Grid *m_taksitListe = nullptr;
  ui::DateEdit *m_t1 = nullptr, *m_t2 = nullptr, *m_v1 = nullptr, *m_v2 = nullptr;
  QLineEdit *m_no = nullptr, *m_unvan = nullptr, *m_soyadi = nullptr;
  QList<QPushButton *> m_listeDugmeleri;
  QList<QPushButton *> m_taksitDugmeleri;
};
