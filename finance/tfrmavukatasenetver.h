#pragma once

#include "data/fb/transaction.h"

#include <QDialog>

namespace fb {
class Connection;
class Dataset;
} // namespace fb

namespace ui {
class FieldForm;
}

// "Avukata Senet Verme Ekranı" (FrmAvukataSenetVer): hands a contract note to
// a lawyer or takes it back, in a transaction of its own. The note's
// AVUKATDURUM and its one AVUKATTAKISENET row are written together after the
// note is locked, so they never disagree and a second computer cannot add a
// second row.
class TFrmAvukataSenetVer : public QDialog {
  Q_OBJECT
public:
  TFrmAvukataSenetVer(fb::Connection &db, qint64 senetId, QWidget *parent = nullptr);
  ~TFrmAvukataSenetVer() override;

  bool AvukataVer();
  bool AvukattanAl();

  fb::Dataset *tblAvukat() const { return m_avukat; }
  ui::FieldForm *form() const { return m_form; }

private:
  void senediKilitle(int avukatDurum);

  fb::Transaction m_tr;
  qint64 m_senet = 0;
  fb::Dataset *m_avukat = nullptr;
  ui::FieldForm *m_form = nullptr;
};
