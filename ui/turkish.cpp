#include "ui/turkish.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace ui {

QLocale turkishLocale() {
  return QLocale(QLocale::Turkish, QLocale::Turkey);
}

void installTurkish(QApplication &app) {
  QLocale::setDefault(turkishLocale());
  const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  auto *translator = new QTranslator(&app);
  if (translator->load(QStringLiteral("qtbase_tr"), dir))
    app.installTranslator(translator);
  else
    delete translator;
}

QString turkishUpper(const QString &text) {
  QString t = text;
  for (QChar &c : t) {
    if (c == u'i')
      c = u'İ';
    else if (c == u'ı')
      c = u'I';
  }
  return t.toUpper();
}

QString turkishLower(const QString &text) {
  QString t = text;
  for (QChar &c : t) {
    if (c == u'I')
      c = u'ı';
    else if (c == u'İ')
      c = u'i';
  }
  return t.toLower();
}

} // namespace ui
