// "E-posta ile Gönder": the report as a PDF attachment in a new message of the
// desktop's mail program.

#include "reporting/engine/export.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace report {

namespace {

MailSender &mailSender() {
  static MailSender s;
  return s;
}

QString noMailText() {
  return QStringLiteral("Bu bilgisayarda tanımlı bir e-posta programı bulunamadı. Raporu "
                        "\"Dışa Aktar\" ile PDF olarak kaydedip e-postanıza ekleyebilirsiniz.");
}

// xdg-email opens the message and returns; its exit status tells whether a
// mail program took it.
bool desktopMail(const QString &pdf, const QString &subject, QString *error) {
  const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
  if (program.isEmpty()) {
    if (error)
      *error = noMailText();
    return false;
  }
  QProcess p;
  p.start(program, {QStringLiteral("--subject"), subject, QStringLiteral("--attach"), pdf});
  if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    if (error)
      *error = noMailText();
    return false;
  }
  return true;
}

} // namespace

void setMailSender(MailSender sender) {
  mailSender() = std::move(sender);
}

bool sendByMail(const PreparedReport &r, QString *error) {
  // The mail program reads the file after this returns, so the folder stays
  // (in the temporary location, which the system clears).
  QTemporaryDir folder(QDir::temp().filePath(QStringLiteral("yuva-eposta-XXXXXX")));
  if (!folder.isValid()) {
    if (error)
      *error = QStringLiteral("Geçici klasör oluşturulamadı: %1").arg(folder.errorString());
    return false;
  }
  folder.setAutoRemove(false);
  QString name = r.title.isEmpty() ? QStringLiteral("rapor") : r.title;
  name.replace(QLatin1Char('/'), QLatin1Char('_'));
  const QString pdf = QDir(folder.path()).filePath(name + QStringLiteral(".pdf"));
  if (!exportPdf(r, pdf, error))
    return false;
  const QString subject = r.title.isEmpty() ? QStringLiteral("Rapor") : r.title;
  return mailSender() ? mailSender()(pdf, subject, error) : desktopMail(pdf, subject, error);
}

} // namespace report
