#pragma once

// "Parametreler": the single PARAMETRELER row and the SMS gateway accounts,
// both on the shared datasets of the main transaction.

#include <QDialog>

class TdModulKres;

namespace fb {
class Dataset;
}
namespace ui {
class FieldForm;
class Grid;
} // namespace ui

class TfrmParametreler : public QDialog {
  Q_OBJECT
public:
  explicit TfrmParametreler(TdModulKres &dm, QWidget *parent = nullptr);
  ~TfrmParametreler() override;

  ui::FieldForm *form() const { return m_form; }
  ui::Grid *smsGrid() const { return m_sms; }

  bool Kaydet();          // "&Kaydet": store, commit, close
  void reject() override; // "Kapa&t": close without storing the parameters row

private:
  TdModulKres &m_dm;
  fb::Dataset *m_gelir = nullptr;
  fb::Dataset *m_stok = nullptr;
  ui::FieldForm *m_form = nullptr;
  ui::Grid *m_sms = nullptr;
};
