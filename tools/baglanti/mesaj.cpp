/*
 * Asks the user through a message box or a folder browser, unless a hook is set: then the hook
 * gets the request and its answer is the result. Both hooks live in function-local statics reached
 * by reference, so a hook set now serves from the next call on.
 */
#include "tools/baglanti/mesaj.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace baglanti {

namespace {
MesajHook &mesajHook() {
  static MesajHook hook;
  return hook;
}
KlasorHook &klasorHook() {
  static KlasorHook hook;
  return hook;
}
} // namespace

void setMesajHook(MesajHook hook) {
  mesajHook() = std::move(hook);
}
void setKlasorHook(KlasorHook hook) {
  klasorHook() = std::move(hook);
}

void mesaj(QWidget *parent, Icon icon, const QString &caption, const QString &text) {
  if (mesajHook()) {
    mesajHook()(icon, caption, text);
    return;
  }
  QMessageBox box(parent);
  box.setWindowTitle(caption);
  box.setText(text);
  switch (icon) {
  case Icon::None:
    box.setIcon(QMessageBox::NoIcon);
    break;
  case Icon::Information:
    box.setIcon(QMessageBox::Information);
    break;
  case Icon::Warning:
    box.setIcon(QMessageBox::Warning);
    break;
  }
  box.addButton(QStringLiteral("Tamam"), QMessageBox::AcceptRole);
  box.exec();
}

std::optional<QString> klasorSec(QWidget *parent, const QString &caption, const QString &start) {
  if (klasorHook())
    return klasorHook()(caption);
  const QString dir = QFileDialog::getExistingDirectory(
      parent, caption, start, QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
  // Qt reports a cancelled browser as an empty string; it becomes nullopt so that callers have one
  // test for a cancel.
  if (dir.isEmpty())
    return std::nullopt;
  return dir;
}

} // namespace baglanti
