#pragma once

#include "data/fb/transaction.h"

#include <QDialog>

class QComboBox;
class QTabWidget;

namespace fb {
class Connection;
class Dataset;
} // namespace fb

namespace ui {
class Grid;
}

// "Öğrencinin Dönemleri": the terms one student is enrolled in (page
// "Öğrencinin Dönemleri") and its enrolment in another term (page "Dönem
// Aktar"). "Kapat" and Esc close.
class TfrmDonemOgrenci : public QDialog {
  Q_OBJECT
public:
  TfrmDonemOgrenci(fb::Connection &db, qint64 ogrenciId, QWidget *parent = nullptr);
  ~TfrmDonemOgrenci() override;

  // "Aktar": enrols the student in the chosen term. No term chosen gives
  // "Aktarılacak Dönemi Seçmediniz!"; a term the student is already enrolled
  // in changes nothing and says nothing. No EGITIMLER row is made.
  void Aktar();

  ui::Grid *donemler() const { return m_liste; }
  QComboBox *aktarilacakDonem() const { return m_aktarilacak; }
  QTabWidget *sayfalar() const { return m_sayfalar; }
  fb::Dataset *tblDonemler() const { return m_tblDonemler; }
  fb::Dataset *tblTumDonemler() const { return m_tblTum; }

private:
  fb::Transaction m_tr;
  qint64 m_ogrenciId;
  fb::Dataset *m_tblDonemler = nullptr;
  fb::Dataset *m_tblTum = nullptr;
  QTabWidget *m_sayfalar = nullptr;
  ui::Grid *m_liste = nullptr;
  QComboBox *m_aktarilacak = nullptr;
};
