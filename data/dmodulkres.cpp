#include "data/dmodulkres.h"

#include <QHash>
#include <QStringList>

namespace kres {

Session &session() {
  static Session s;
  return s;
}

bool hak(const QVariantMap &userRow, const QString &right) {
  const QString key = right.toUpper();
  auto it = userRow.constFind(key);
  if (it == userRow.constEnd()) {
    // Rows read through other paths may carry their own letter case.
    for (auto i = userRow.constBegin(); i != userRow.constEnd(); ++i)
      if (i.key().compare(key, Qt::CaseInsensitive) == 0) {
        it = i;
        break;
      }
  }
  if (it == userRow.constEnd() || it->isNull() || !it->isValid())
    return false;
  bool ok = false;
  const int v = it->toInt(&ok);
  return ok && v == 1;
}

bool hak(const QString &right) { return hak(session().user, right); }

namespace {
QHash<QString, ScreenFactory> &registry() {
  static QHash<QString, ScreenFactory> r;
  return r;
}
} // namespace

void registerScreen(const QString &formClass, ScreenFactory factory) {
  registry().insert(formClass, std::move(factory));
}

bool isScreenRegistered(const QString &formClass) {
  auto it = registry().constFind(formClass);
  return it != registry().constEnd() && it->create;
}

const ScreenFactory *screenFactory(const QString &formClass) {
  auto it = registry().constFind(formClass);
  return it == registry().constEnd() || !it->create ? nullptr : &*it;
}

QStringList registeredScreens() {
  QStringList l = registry().keys();
  l.sort();
  return l;
}

} // namespace kres
