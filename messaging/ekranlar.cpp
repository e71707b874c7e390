// The messaging screens, by form class name.
//
// "TfrmSmsGonder" takes the recipients under the argument kres::kSmsAlicilari
// (data/smsalici.h) and the gateway address from the installation settings
// (Ayarlar/kurulum.ini, [Sms] Adres), read each time the screen opens.

#include "data/dmodulkres.h"
#include "data/settingsfile.h"
#include "data/smsalici.h"
#include "messaging/tfrmsmsgonder.h"
#include "messaging/tfrmsmssablon.h"

#include <QCoreApplication>

namespace {

const bool kayitli = [] {
  kres::registerScreen(
      QStringLiteral("TfrmSmsGonder"),
      {[](QWidget *parent, const QVariantMap &args) -> QWidget * {
         const QString adres =
             kres::InstallationSettings::read(
                 kres::installationFilePath(QCoreApplication::applicationDirPath()))
                 .smsGateway;
         return new TfrmSmsGonder(kres::smsAlicilari(args.value(QString(kres::kSmsAlicilari))),
                                  adres, parent);
       },
       {}});
  kres::registerScreen(
      QStringLiteral("TfrmSmsSablon"),
      {[](QWidget *parent, const QVariantMap &) -> QWidget * { return new TfrmSmsSablon(parent); },
       {}});
  return true;
}();

} // namespace
