#pragma once

#include "data/fb/transaction.h"
#include "finance/faturasorgulari.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace fb {
class Connection;
}

namespace report {
class Report;
}

namespace ui {
class DateEdit;
}

// "Fatura Raporu" (frmFaturaRapor): the branch's contract notes with their
// collections and the invoice lines made for them, previewed with
// "faturarapor.fr3". The simple report (frmFaturaRaporBasit) below shows the
// notes' own invoice mark instead of the invoice lines.
class TfrmFaturaRapor : public QDialog {
  Q_OBJECT
public:
  explicit TfrmFaturaRapor(fb::Connection &db, QWidget *parent = nullptr);

  void Listele();
  void Tasarla();
  // The filters as they stand.
  finans::FaturaRaporFiltresi filtre() const;
  // The template's data set for the filters.
  void raporKur(report::Report &rapor);

  QComboBox *islemSekli() const { return m_sekil; }
  ui::DateEdit *odemeBaslangic() const { return m_o1; }
  ui::DateEdit *odemeBitis() const { return m_o2; }
  ui::DateEdit *vadeBaslangic() const { return m_v1; }
  ui::DateEdit *vadeBitis() const { return m_v2; }
  ui::DateEdit *faturaBaslangic() const { return m_f1; }
  ui::DateEdit *faturaBitis() const { return m_f2; }
  QLineEdit *ozelAlan() const { return m_ozel; }
  QCheckBox *faturalandirilmayanlar() const { return m_faturasiz; }
  QCheckBox *iptallerDahil() const { return m_iptal; }
  QComboBox *faturaTuru() const { return m_tur; }
  QRadioButton *sadeceFaturalandirilanlar() const { return m_rFaturali; }
  QRadioButton *sadeceFaturalandirilmayanlar() const { return m_rFaturasiz; }
  QRadioButton *tumu() const { return m_rTumu; }

protected:
  enum class Tur { Detayli, Basit };
  TfrmFaturaRapor(fb::Connection &db, Tur tur, QWidget *parent);

private:
  QString sablon() const;

  fb::Transaction m_tr;
  Tur m_turu;
  QComboBox *m_sekil = nullptr;
  ui::DateEdit *m_o1 = nullptr, *m_o2 = nullptr, *m_v1 = nullptr, *m_v2 = nullptr;
  ui::DateEdit *m_f1 = nullptr, *m_f2 = nullptr;
  QLineEdit *m_ozel = nullptr;
  QCheckBox *m_faturasiz = nullptr;
  QCheckBox *m_iptal = nullptr;
  QComboBox *m_tur = nullptr;
  QRadioButton *m_rFaturali = nullptr, *m_rFaturasiz = nullptr, *m_rTumu = nullptr;
};

// "Fatura Raporu Detaysız" (frmFaturaRaporBasit, caption "Fatura Raporu"):
// previewed with "faturaraporbasit.fr3".
class TfrmFaturaRaporBasit : public TfrmFaturaRapor {
  Q_OBJECT
public:
  explicit TfrmFaturaRaporBasit(fb::Connection &db, QWidget *parent = nullptr)
      : TfrmFaturaRapor(db, Tur::Basit, parent) {}
};
