#pragma once

// "Kurum Tanımları": the institution's rows, one per branch, on the shared
// KURUM dataset of the main data module.

#include <QDialog>
#include <functional>

class QPushButton;
class TdModulKres;

namespace ui {
class FieldForm;
class Grid;
} // namespace ui

class TfrmKurum : public QDialog {
  Q_OBJECT
public:
  explicit TfrmKurum(TdModulKres &dm, QWidget *parent = nullptr);

  ui::FieldForm *form() const { return m_form; }
  ui::Grid *grid() const { return m_grid; }
  QPushButton *mailButton() const { return m_mail; }

  void Yeni();   // "Yeni "
  bool Kaydet(); // true when the row was stored
  void Sil();
  void reject() override; // "Kapat", Esc: refused while the branch number is empty

  // Opens an address in the desktop's mail program (tests replace it).
  std::function<void(const QString &url)> openMail;

private:
  bool branchNumberMissing();

  TdModulKres &m_dm;
  ui::FieldForm *m_form = nullptr;
  ui::Grid *m_grid = nullptr;
  QPushButton *m_mail = nullptr;
};
