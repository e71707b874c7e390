#pragma once

// "SMS Şablonları": the stored message templates (SMSSABLON), edited on the
// shared template list, so the sending screen shows a saved template at once.

#include <QDialog>

class QPushButton;

namespace fb {
class Dataset;
}
namespace ui {
class FieldForm;
class Grid;
} // namespace ui

class TfrmSmsSablon : public QDialog {
  Q_OBJECT
public:
  explicit TfrmSmsSablon(QWidget *parent = nullptr);
  ~TfrmSmsSablon() override;

  fb::Dataset *tblSmsSablon() const { return m_tbl; }
  ui::Grid *liste() const { return m_liste; }
  ui::FieldForm *alanlar() const { return m_form; }
  QPushButton *dugme(const QString &caption) const;

  // The commands; each returns true when it went through.
  bool Yeni();
  bool Kaydet();
  bool Sil();

  // Closing drops an edit that "Kaydet" did not store.
  void done(int result) override;

private:
  fb::Dataset *m_tbl = nullptr;
  ui::Grid *m_liste = nullptr;
  ui::FieldForm *m_form = nullptr;
  QList<QPushButton *> m_dugmeler;
};
