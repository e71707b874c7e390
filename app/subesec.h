#pragma once

// The branch selection a full-rights user passes through at login.

#include <QDialog>
#include <functional>

class QTableWidget;
class TdModulKres;

namespace kres {
// Makes the branch the active one: the session's branch number, and the
// shared institution dataset on the first row with that number.
void applyBranchChoice(TdModulKres &dm, const QString &subeNo);
} // namespace kres

class TfrmSubeSec : public QDialog {
  Q_OBJECT
public:
  // leaveProgram runs the program's exit path ("Vazgeç", Esc); it returns true
  // when the program is ending, false when the user chose to stay.
  TfrmSubeSec(TdModulKres &dm, std::function<bool()> leaveProgram, QWidget *parent = nullptr);

  QTableWidget *list() const { return m_list; }
  // "Tamam", a double-click or Enter on a row.
  void Tamam();
  // "Vazgeç" or Esc.
  void Vazgec();
  void reject() override { Vazgec(); }

private:
  TdModulKres &m_dm;
  std::function<bool()> m_leave;
  QTableWidget *m_list = nullptr;
};
