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

// "Parmak izi okuyucu ayarları": which field of a line of the terminal's
// export file holds which value (positions 1 to 5), and whether student
// numbers lose their leading zeros. The one settings row is made when the
// table is empty; "Tamam" stores it and commits, "Kapat" drops the edit.
class TfrmParmakIziAyarlar : public QDialog {
  Q_OBJECT
public:
  explicit TfrmParmakIziAyarlar(fb::Connection &db, QWidget *parent = nullptr);
  ~TfrmParmakIziAyarlar() override;

  fb::Dataset *ayarlar() const { return m_tbl; }
  ui::FieldForm *form() const { return m_form; }
  bool Tamam();

private:
  fb::Transaction m_tr;
  fb::Dataset *m_tbl = nullptr;
  ui::FieldForm *m_form = nullptr;
  bool m_kaydedildi = false;
};
