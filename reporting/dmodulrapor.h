#pragma once

// The shared report module: one report with the program's named datasets and
// variables, made for a single preview or design run and destroyed after it.
// Screens that keep a report object of their own use report::Report directly
// and only take the template folder rules and the missing-template warning
// from here.

#include "reporting/engine/report.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class QWidget;

namespace fb {
class AbstractDataset;
}

class TdmodulRapor : public QObject {
public:
  enum class Kip { Onizleme, Tasarim };

  explicit TdmodulRapor(QObject *parent = nullptr);
  ~TdmodulRapor() override;
  TdmodulRapor(const TdmodulRapor &) = delete;
  TdmodulRapor &operator=(const TdmodulRapor &) = delete;

  // The module of the run in progress; null between runs.
  static TdmodulRapor *instance();

  report::Report frxReport;

  // The names templates may read. The student-card sets are present only
  // while the card is open, "rpPersonel" only once setPersonel() was called.
  static QStringList veriKumesiAdlari();
  static QStringList degiskenAdlari();

  // The staff card's staff query (current row = the staff member shown).
  void setPersonel(fb::AbstractDataset *personel);
  // The contract print screen's boxes as displayed, by variable name
  // ("baslamatar", "geneltutar", ...).
  void setSozlesmeDegerleri(const QHash<QString, QString> &degerler);

  // The answer to a template's variable: a value (invalid = prints empty), or
  // nullopt for names that are the template's own.
  std::optional<QVariant> degisken(const QString &ad) const;

  // Loads the template from the template folder. A missing or unreadable file
  // is reported to the user (naming the file) and gives false.
  bool yukle(const QString &dosyaAdi, bool klasoruGeriYukle, QWidget *parent = nullptr);
  // Preview or designer, modally.
  void calistir(Kip kip, QWidget *parent = nullptr);

private:
  void veriKumeleriniBagla();
  report::DataSource *kaynak(const QString &ad) const;

  QHash<QString, QString> m_sozlesme;
};

namespace kres::reports {

// The template folder of the session as an absolute path. A relative folder
// ("taslak") is taken from the current folder; with restoreFolder the start-up
// folder is made the current folder first.
QString templateFolder(bool restoreFolder = false);
// The template file in that folder (letter case of the name not minding).
QString templatePath(const QString &fileName, bool restoreFolder = false);
// "\"<path>\" rapor şablonu bulunamadı!"
QString missingTemplateText(const QString &path);
// Loads a template into any report; on failure tells the user why (the missing
// file by name, or the engine's own message) and returns false.
bool loadTemplate(report::Report &report, const QString &fileName, bool restoreFolder,
                  QWidget *parent = nullptr);

// One run of the shared module: creates it, lets `prepare` add what the
// calling screen holds (staff query, contract print values, pictures), loads
// the template, shows the preview or the designer and destroys the module.
// False when the template could not be loaded.
bool runTemplate(QWidget *parent, const QString &fileName, TdmodulRapor::Kip kip,
                 bool restoreFolder = false,
                 const std::function<void(TdmodulRapor &)> &prepare = {});

// The "Rapor Tasarımları" commands of the main window: the designer on one
// template file. "onkayitformu.fr3" restores the start-up folder first.
bool designTemplate(QWidget *parent, const QString &fileName);
bool designRestoresFolder(const QString &fileName);

// Tests: a run that would show the preview or the designer is handed here
// instead (an empty hook: the windows are shown again).
using RunHook = std::function<void(report::Report &report, TdmodulRapor::Kip kip)>;
void setRunHook(RunHook hook);

// The text of the main window's term switch, for the variable "donem".
void setTermText(const QString &text);
QString termText();

// Hooks the report engine to the program: amounts in words by Yaziyla, XLS and
// XLSX export through the spreadsheet writers, messages, questions and file
// dialogs through ui::msg and ui::dialogs. Runs once by itself when the
// library is linked into the program; calling it again does no harm.
void install();

} // namespace kres::reports
