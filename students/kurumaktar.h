#pragma once

#include "data/fb/transaction.h"

#include <QDialog>

namespace fb {
class Connection;
class Dataset;
} // namespace fb
namespace ui {
class LookupCombo;
}

namespace kres {

// Moves a student to another branch and one of its terms, in the transaction
// (the caller commits): the student's branch becomes `sube`; it is enrolled in
// `donem` unless it already is; its class placement of the active term moves
// to `donem` and `sube` unless that term holds one for it already. Its
// enrolment in the active term stays.
void kurumaAktar(fb::Transaction &tr, qint64 ogrenciId, const QString &sube, int donem,
                 int aktifDonem);

} // namespace kres

// "Kurumlar Arası Transfer": the card's current student to another branch.
class TfrmKurumAktar : public QDialog {
  Q_OBJECT
public:
  TfrmKurumAktar(fb::Connection &db, qint64 ogrenciId, QWidget *parent = nullptr);
  ~TfrmKurumAktar() override;

  void Kaydet();

  ui::LookupCombo *kurum() const { return m_kurum; }
  ui::LookupCombo *donem() const { return m_donem; }
  // The branch whose terms are listed (after a change of the branch choice).
  void subeDegisti();

private:
  fb::Transaction m_tr;
  qint64 m_ogrenci;
  fb::Dataset *m_kurumlar = nullptr;
  fb::Dataset *m_donemler = nullptr;
  ui::LookupCombo *m_kurum = nullptr;
  ui::LookupCombo *m_donem = nullptr;
};
