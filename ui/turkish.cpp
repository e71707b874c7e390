/*
 * Makes Qt speak Turkish and maps letter case by Turkish rules. Texts missing from the loaded Qt
 * catalogue come from a small table keyed by context, newline and source text, which both the
 * custom translator and the direct lookup read. The environment step has to run before the
 * application object exists, the translator step after it.
 */
#include "ui/turkish.h"

#include <QApplication>
#include <QHash>
#include <QLibraryInfo>
#include <QTranslator>

namespace ui {

namespace {

// Qt's own texts that Debian's qtbase_tr.qm leaves in English (the file
// dialog's type column, for one). Asked before qtbase_tr, it answers only
// for these and lets every other text through.
class MissingQtTexts : public QTranslator {
public:
  using QTranslator::QTranslator;

  QString translate(const char *context, const char *sourceText, const char *, int) const override {
    if (!context || !sourceText)
      return {};
    // An unknown key yields a null string, which Qt takes as "no translation" and goes on to the
    // next translator.
    return texts().value(QLatin1String(context) + QLatin1Char('\n') + QLatin1String(sourceText));
  }
  // No .qm file is loaded here, so the base class would report empty and installTranslator would
  // send no LanguageChange event.
  bool isEmpty() const override { return false; }

  static const QHash<QString, QString> &texts() {
    static const QHash<QString, QString> t = [] {
      const std::pair<const char *, const char *> rows[] = {
          {"QAbstractFileIconProvider\nFolder", "Klasör"},
          {"QAbstractFileIconProvider\nFile Folder", "Dosya Klasörü"},
          {"QAbstractFileIconProvider\nDrive", "Sürücü"},
          {"QAbstractFileIconProvider\nShortcut", "Kısayol"},
          {"QAbstractFileIconProvider\nAlias", "Kısayol"},
          {"QAbstractFileIconProvider\nUnknown", "Bilinmiyor"},
      };
      QHash<QString, QString> h;
      for (const auto &r : rows)
        h.insert(QString::fromUtf8(r.first), QString::fromUtf8(r.second));
      return h;
    }();
    return t;
  }
};

} // namespace

QLocale turkishLocale() {
  return QLocale(QLocale::Turkish, QLocale::Turkey);
}

void prepareTurkishEnvironment() {
  if (qEnvironmentVariableIsEmpty("LC_ALL"))
    qputenv("LC_TIME", "tr_TR.UTF-8");
}

void installTurkish(QApplication &app) {
  QLocale::setDefault(turkishLocale());
  const QString dir = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  // The application owns the translator as its QObject parent; installing it does not transfer
  // ownership.
  auto *translator = new QTranslator(&app);
  if (translator->load(QStringLiteral("qtbase_tr"), dir))
    app.installTranslator(translator);
  else
    delete translator;
  // Installed last, so asked first.
  app.installTranslator(new MissingQtTexts(&app));
}

QString missingQtText(const char *context, const char *sourceText) {
  return MissingQtTexts::texts().value(QLatin1String(context) + QLatin1Char('\n') +
                                       QLatin1String(sourceText));
}

QString turkishUpper(const QString &text) {
  QString t = text;
  // Plain toUpper would turn i into I, so the dotted pair is swapped first: "iki" becomes "İkİ",
  // then "İKİ".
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
