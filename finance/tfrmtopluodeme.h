#pragma once

#include "data/fb/transaction.h"
#include "data/money.h"
#include "finance/tahsilat.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QVariantMap>

namespace fb {
class Connection;
class Dataset;
class MemoryDataset;
} // namespace fb

namespace ui {
class FieldForm;
}

// "Toplu Ödeme": the collection of a contract note. The amount typed goes to
// the selected note and, when larger than its open amount, on to the
// following notes of the contract (finans::senetleriTahsilEt).
class TfrmTopluOdeme : public QDialog {
  Q_OBJECT
public:
  // `senetler`: the contract's notes in list order; `bas`: the selected one.
  TfrmTopluOdeme(fb::Connection &db, const QList<qint64> &senetler, int bas,
                 const QVariantMap &ogrenci, Money tutar, const QString &notlar,
                 QWidget *parent = nullptr);
  ~TfrmTopluOdeme() override;

  bool Kaydet();
  void IslemTanimlari(); // "---": the income and expense kinds, then the list again

  ui::FieldForm *form() const { return m_form; }
  fb::MemoryDataset *veri() const { return m_veri; }
  const finans::TahsilatSonucu &sonuc() const { return m_sonuc; }
  // The day the date checks count from (today unless set).
  void setBugun(const QDate &d) { m_bugun = d; }

private:
  fb::Connection &m_db;
  fb::Transaction m_tr;
  QList<qint64> m_senetler;
  int m_bas = 0;
  QVariantMap m_ogrenci;
  fb::MemoryDataset *m_veri = nullptr;
  fb::Dataset *m_gelir = nullptr;
  ui::FieldForm *m_form = nullptr;
  finans::TahsilatSonucu m_sonuc;
  QDate m_bugun;
};
