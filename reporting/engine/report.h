#pragma once

#include "reporting/engine/datasource.h"
#include "reporting/engine/model.h"
#include "reporting/engine/prepared.h"
#include "reporting/engine/renderer.h"

#include <QHash>
#include <QImage>
#include <QString>
#include <functional>
#include <memory>

class QAbstractItemModel;
class QPrinter;
class QWidget;

// The entry point for screens:
//
//   report::Report r;
//   if (!r.load(report::findTemplateFile(folder, "kasa.fr3"))) { show r.errorString(); }
//   r.addDataSource("rpGelir", gelirModel);
//   r.setVariableResolver(...);
//   r.preview(this);           // or r.design(this), r.print(), r.exportPdf(path)
namespace report {

// Every message the engine's windows show goes through here, so that the
// program and the tests can take them over. Caption "Uyarı" or "Bilgi".
using MessageHandler =
    std::function<void(QWidget *parent, const QString &caption, const QString &text)>;
void setMessageHandler(MessageHandler handler);
void showMessage(QWidget *parent, const QString &caption, const QString &text);

// Yes/No/Cancel questions (caption "Onay"): 1 = "Evet", 0 = "Hayır", -1 = "İptal".
using QuestionHandler = std::function<int(QWidget *parent, const QString &text)>;
void setQuestionHandler(QuestionHandler handler);
int askQuestion(QWidget *parent, const QString &text);

// The file dialogs of the preview and the designer ("Dışa Aktar", "Aç",
// "Resim Yükle"). The answer is the chosen path, empty when cancelled.
struct FileRequest {
  QString caption;
  QString filter; // "PDF Dosyası (*.pdf)"
  QString suggestedName;
  bool save = true;
};
using FileDialogHandler = std::function<QString(QWidget *parent, const FileRequest &request)>;
void setFileDialogHandler(FileDialogHandler handler);
QString askFileName(QWidget *parent, const FileRequest &request);

class Report {
public:
  Report();
  ~Report();
  Report(const Report &) = delete;
  Report &operator=(const Report &) = delete;

  // Reads a template file; false with a Turkish message in errorString().
  // When the file does not exist the report holds a blank page under that
  // name, so that design() can create it.
  bool load(const QString &path);
  // The file in `folder` named fileName without regard to letter case.
  bool loadFromFolder(const QString &folder, const QString &fileName);
  bool save(const QString &path = {}); // to the loaded file when no path is given
  void setTemplate(const Template &t, const QString &fileName = {});
  Template &layout() { return m_template; }
  const Template &layout() const { return m_template; }
  QString fileName() const { return m_fileName; }
  QString errorString() const { return m_error; }

  // Data sets by name; a later one with the same name replaces the earlier.
  void addDataSource(std::shared_ptr<DataSource> source);
  void addDataSource(const QString &name, QAbstractItemModel *model);
  void removeDataSource(const QString &name);
  DataSource *dataSource(const QString &name) const;
  QList<DataSource *> dataSources() const;

  void setVariableResolver(VariableResolver resolver) { m_resolver = std::move(resolver); }
  void setVariable(const QString &name, const QVariant &value);
  // Names the program answers, listed in the designer's tree.
  void setVariableNames(const QStringList &names) { m_variableNames = names; }
  QStringList variableNames() const;

  // Puts a picture into the picture object of that name ("Picture1").
  void setPicture(const QString &name, const QImage &image);

  // Fills the template; false when the user stopped it (progress returned false).
  bool prepare(const std::function<bool(int pages)> &progress = {});
  const PreparedReport &prepared() const { return m_prepared; }
  RenderInput renderInput() const;

  // Prepares (with a progress window for long reports) and shows the preview,
  // modally.
  void preview(QWidget *parent = nullptr);
  // Prints on the given printer, or on the default printer.
  bool print(QPrinter *printer = nullptr);
  bool exportPdf(const QString &path);
  // Any export filter by id ("pdf", "html", "csv", "png", "xlsx"…).
  bool exportTo(const QString &filterId, const QString &path);
  // Opens the designer on the template, modally. True when it was saved.
  bool design(QWidget *parent = nullptr);

private:
  Template m_template;
  QString m_fileName;
  QString m_error;
  QList<std::shared_ptr<DataSource>> m_sources;
  VariableResolver m_resolver;
  QHash<QString, QVariant> m_variables;
  QStringList m_variableNames;
  QHash<QString, QImage> m_pictures;
  PreparedReport m_prepared;
};

// Prints pages [from, to] (0-based, inclusive; -1 = all) of a prepared report.
bool printReport(const PreparedReport &r, QPrinter *printer, QString *error = nullptr,
                 int from = -1, int to = -1);

} // namespace report
