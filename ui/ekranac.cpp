/*
 * Looks up the factory registered for a screen, creates its widget inside guard and runs it as a
 * dialog or as a separate window. The result tells whether a widget was created, not how the
 * dialog ended.
 */
#include "ui/ekranac.h"

#include "data/dmodulkres.h"
#include "ui/guard.h"
#include "ui/msg.h"

#include <QDate>
#include <QDialog>

namespace ui {

bool ekranAc(QWidget *sahip, const QString &formClass, const QVariantMap &args,
             const std::function<int(QDialog &)> &calistir) {
  const kres::ScreenFactory *f = kres::screenFactory(formClass);
  if (!f || !f->create) {
    msg::bilgi(QStringLiteral("Bu ekran henüz hazır değil."), sahip);
    return false;
  }
  QVariantMap a{{QStringLiteral("sube"), kres::session().branch},
                {QStringLiteral("donem"), kres::session().term},
                {QStringLiteral("secilidonem"), kres::session().term},
                {QStringLiteral("bugun"), QDate::currentDate()}};
  // Inserting overwrites equal keys: a caller that passes only "donem" replaces that entry, while
  // "secilidonem" still holds the session's term.
  a.insert(args);
  bool acildi = false;
  guard(sahip, [&] {
    QWidget *w = f->create(sahip, a);
    if (!w)
      return;
    acildi = true;
    if (f->activate)
      f->activate(w, a);
    if (auto *d = qobject_cast<QDialog *>(w)) {
      if (calistir)
        calistir(*d);
      else
        d->exec();
      delete d;
    } else {
      w->setAttribute(Qt::WA_DeleteOnClose);
      w->setWindowFlag(Qt::Window);
      w->setWindowModality(Qt::ApplicationModal);
      w->show();
    }
  });
  return acildi;
}

} // namespace ui
