#pragma once

// "Para Hareketleri Kaydı": the record the database keeps of every insert,
// update and delete of contracts, notes, cash rows, invoices and invoice
// lines (table PARAHAREKETKAYDI, written by triggers only). Full rights only;
// the screen lists, filters and exports the record and never changes it.

#include "data/fb/transaction.h"
#include "data/queries.h"

#include <QDate>
#include <QDialog>

class QComboBox;
class QLineEdit;

namespace fb {
class Connection;
class Dataset;
} // namespace fb

namespace ui {
class DateEdit;
class Grid;
} // namespace ui

namespace kres {

// What the record is filtered by; an empty value does not filter.
struct ParaHareketiFiltresi {
  QDate from, to;   // ZAMAN within these days
  QString table;    // SOZLESME, SENETLER, KASA, FATURA, FATURADETAY
  QString user;     // program user, from its first letters
  int recordId = 0; // the changed row's ID
};

// The tables the record covers, in the order the filter offers them.
QStringList paraHareketiTablolari();
// The select of the record, newest first, with every value bound.
queries::Sql paraHareketleriSorgusu(const ParaHareketiFiltresi &f);

} // namespace kres

class TfrmParaHareketleriKaydi : public QDialog {
  Q_OBJECT
public:
  explicit TfrmParaHareketleriKaydi(fb::Connection &db, QWidget *parent = nullptr);
  ~TfrmParaHareketleriKaydi() override;

  // "Listele": the rows the filter fields choose.
  void Listele();
  // "Excel'e Aktar": what the grid lists.
  void ExceleAktar();

  kres::ParaHareketiFiltresi filtre() const;
  ui::Grid *liste() const { return m_grid; }
  fb::Dataset *kayitlar() const { return m_kayitlar; }
  ui::DateEdit *baslangic() const { return m_from; }
  ui::DateEdit *bitis() const { return m_to; }
  QComboBox *tablo() const { return m_table; }
  QLineEdit *kullanici() const { return m_user; }
  QLineEdit *kayitNo() const { return m_id; }

private:
  fb::Transaction m_tr;
  fb::Dataset *m_kayitlar = nullptr;
  ui::Grid *m_grid = nullptr;
  ui::DateEdit *m_from = nullptr, *m_to = nullptr;
  QComboBox *m_table = nullptr;
  QLineEdit *m_user = nullptr, *m_id = nullptr;
};
