#pragma once

#include "data/fb/transaction.h"
#include "students/ogrenciaktarimi.h"

#include <QDialog>
#include <functional>

namespace fb {
class Connection;
class Dataset;
} // namespace fb
namespace ui {
class IntEdit;
class LookupCombo;
} // namespace ui

// "Excel'den Öğrenci Aktar": registered students from the first worksheet of
// a spreadsheet (.xls, .xlsx) or a CSV file, each with its mother and father
// rows, its enrolment in the active term and, when a class or an education
// type is chosen, its class placement. The rows are read and checked first and
// shown before anything is written; then they are written in one transaction
// with a progress bar: a cancelled or failed import leaves no student behind.
class TfrmExcelVeriAl : public QDialog {
  Q_OBJECT
public:
  explicit TfrmExcelVeriAl(fb::Connection &db, QWidget *parent = nullptr);
  ~TfrmExcelVeriAl() override;

  void Aktar();

  // The column boxes in the order of kres::aktarim::alanlar().
  ui::IntEdit *sutun(int alan) const { return m_sutunlar.at(alan); }
  ui::IntEdit *baslangic() const { return m_baslangic; }
  ui::LookupCombo *sinif() const { return m_sinif; }
  ui::LookupCombo *ogrenimSekli() const { return m_sekil; }
  kres::aktarim::Ayar ayar() const;

  // Tests: answers the preview of the rows in place of the user (true =
  // import them).
  using OnizlemeCevabi = std::function<bool(const QList<kres::aktarim::Satir> &satirlar)>;
  static void setOnizlemeCevabi(OnizlemeCevabi cevap);

private:
  bool onizle(const QList<kres::aktarim::Satir> &satirlar, const kres::aktarim::Ayar &ayar);

  fb::Connection &m_db;
  fb::Transaction m_tr; // lookups
  fb::Dataset *m_siniflar = nullptr;
  fb::Dataset *m_sekiller = nullptr;
  QList<ui::IntEdit *> m_sutunlar;
  ui::IntEdit *m_baslangic = nullptr;
  ui::LookupCombo *m_sinif = nullptr;
  ui::LookupCombo *m_sekil = nullptr;
};
