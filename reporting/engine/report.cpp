/*
 * Holds a template with its data sources, variables and pictures, turns them into finished pages,
 * and shows, prints or exports those. The pages live in m_prepared: load and setTemplate clear it,
 * and print and exportTo call prepare only when it is empty. New sources, variables or pictures
 * therefore reach existing pages only through another prepare. Messages, questions and file
 * dialogs go through handlers the program can replace; without one, a Qt dialog appears.
 */
#include "reporting/engine/report.h"

#include "reporting/engine/designer.h"
#include "reporting/engine/export.h"
#include "reporting/engine/preview.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QPushButton>

namespace report {

namespace {

// Created on first use, so a handler can be set even while other static objects are being built.
// An empty handler means the built-in dialog.
MessageHandler &messageHandler() {
  static MessageHandler handler;
  return handler;
}

FileDialogHandler &fileDialogHandler() {
  static FileDialogHandler handler;
  return handler;
}

QuestionHandler &questionHandler() {
  static QuestionHandler handler;
  return handler;
}

} // namespace

void setQuestionHandler(QuestionHandler handler) {
  questionHandler() = std::move(handler);
}

// Returns 1 for yes, 0 for no and -1 for cancel. Closing the box also gives -1, as neither of the
// first two buttons was clicked.
int askQuestion(QWidget *parent, const QString &text) {
  if (questionHandler())
    return questionHandler()(parent, text);
  QMessageBox box(QMessageBox::Question, QStringLiteral("Onay"), text, QMessageBox::NoButton,
                  parent);
  QPushButton *yes = box.addButton(QStringLiteral("Evet"), QMessageBox::YesRole);
  QPushButton *no = box.addButton(QStringLiteral("Hayır"), QMessageBox::NoRole);
  box.addButton(QStringLiteral("İptal"), QMessageBox::RejectRole);
  box.exec();
  return box.clickedButton() == yes ? 1 : box.clickedButton() == no ? 0 : -1;
}

void setFileDialogHandler(FileDialogHandler handler) {
  fileDialogHandler() = std::move(handler);
}

QString askFileName(QWidget *parent, const FileRequest &request) {
  if (fileDialogHandler())
    return fileDialogHandler()(parent, request);
  if (request.save)
    return QFileDialog::getSaveFileName(parent, request.caption, request.suggestedName,
                                        request.filter);
  return QFileDialog::getOpenFileName(parent, request.caption, request.suggestedName,
                                      request.filter);
}

void setMessageHandler(MessageHandler handler) {
  messageHandler() = std::move(handler);
}

void showMessage(QWidget *parent, const QString &caption, const QString &text) {
  if (messageHandler()) {
    messageHandler()(parent, caption, text);
    return;
  }
  // The caption picks the icon: "Bilgi" shows the information sign, any other caption the warning
  // sign.
  QMessageBox box(caption == u"Bilgi" ? QMessageBox::Information : QMessageBox::Warning, caption,
                  text, QMessageBox::NoButton, parent);
  box.addButton(QStringLiteral("Tamam"), QMessageBox::AcceptRole);
  box.exec();
}

Report::Report() : m_template(Template::blank()) {}

Report::~Report() = default;

// Reads into a local template, so a file that exists but cannot be read leaves the current
// template, name and pages as they were. A missing file returns false too, yet switches to a blank
// template under that name.
bool Report::load(const QString &path) {
  Template t;
  m_error.clear();
  if (!loadTemplateFile(path, t, &m_error)) {
    // A missing file can still be designed: the designer starts a new page
    // and saves it under this name.
    if (!QFileInfo::exists(path)) {
      m_template = Template::blank();
      m_fileName = path;
      m_prepared.clear();
    }
    return false;
  }
  m_template = t;
  m_fileName = path;
  m_prepared.clear();
  return true;
}

bool Report::loadFromFolder(const QString &folder, const QString &fileName) {
  return load(findTemplateFile(folder, fileName));
}

// An empty path saves under the current name. The name changes only after a successful save;
// renderInput takes the folder for relative pictures from it.
bool Report::save(const QString &path) {
  const QString target = path.isEmpty() ? m_fileName : path;
  m_error.clear();
  if (target.isEmpty()) {
    m_error = QStringLiteral("Şablonun dosya adı yok.");
    return false;
  }
  if (!saveTemplateFile(target, m_template, &m_error))
    return false;
  m_fileName = target;
  return true;
}

void Report::setTemplate(const Template &t, const QString &fileName) {
  m_template = t;
  // An empty name keeps the former one, and with it the folder for relative pictures.
  if (!fileName.isEmpty())
    m_fileName = fileName;
  m_prepared.clear();
}

void Report::addDataSource(std::shared_ptr<DataSource> source) {
  if (!source)
    return;
  // Names are unique without regard to case: a new source replaces the one of the same name and
  // goes to the end of the list.
  removeDataSource(source->name());
  m_sources.append(std::move(source));
}

void Report::addDataSource(const QString &name, QAbstractItemModel *model) {
  addDataSource(std::make_shared<ModelDataSource>(name, model));
}

void Report::removeDataSource(const QString &name) {
  m_sources.removeIf([&](const std::shared_ptr<DataSource> &s) {
    return s->name().compare(name, Qt::CaseInsensitive) == 0;
  });
}

// The pointer is borrowed and stays valid only as long as something, such as this report, holds
// the source.
DataSource *Report::dataSource(const QString &name) const {
  for (const auto &s : m_sources)
    if (s->name().compare(name, Qt::CaseInsensitive) == 0)
      return s.get();
  return nullptr;
}

QList<DataSource *> Report::dataSources() const {
  QList<DataSource *> l;
  for (const auto &s : m_sources)
    l.append(s.get());
  return l;
}

void Report::setVariable(const QString &name, const QVariant &value) {
  m_variables.insert(name, value);
}

// Lists the names in m_variableNames first, then those set by the program, then the template's.
// Names differing only in case count as one, and the first spelling stays.
QStringList Report::variableNames() const {
  QStringList names = m_variableNames;
  for (auto it = m_variables.cbegin(); it != m_variables.cend(); ++it)
    if (!names.contains(it.key(), Qt::CaseInsensitive))
      names << it.key();
  for (const Variable &v : m_template.variables)
    if (!names.contains(v.name, Qt::CaseInsensitive))
      names << v.name;
  return names;
}

void Report::setPicture(const QString &name, const QImage &image) {
  m_pictures.insert(name, image);
}

// Collects what a run needs. The sources are raw pointers owned by this report, so they must not
// be removed while the result is in use.
RenderInput Report::renderInput() const {
  RenderInput in;
  in.sources = dataSources();
  in.resolver = m_resolver;
  in.variables = m_variables;
  in.pictures = m_pictures;
  if (!m_fileName.isEmpty())
    in.templateFolder = QFileInfo(m_fileName).absolutePath();
  return in;
}

// Replaces m_prepared with a new run and returns false if progress stopped it; m_prepared then
// holds the pages finished up to that point.
bool Report::prepare(const std::function<bool(int)> &progress) {
  RenderInput in = renderInput();
  in.progress = progress;
  Renderer renderer(m_template, in);
  m_prepared = renderer.run();
  return !renderer.cancelled();
}

void Report::preview(QWidget *parent) {
  // Long reports show their progress and can be stopped.
  QProgressDialog progress(QStringLiteral("Rapor hazırlanıyor…"), QStringLiteral("İptal"), 0, 0,
                           parent);
  progress.setWindowTitle(QStringLiteral("Önizleme"));
  progress.setWindowModality(Qt::WindowModal);
  // Reports ready within half a second do not bring up the progress dialog.
  progress.setMinimumDuration(500);
  const bool complete = prepare([&](int pages) {
    // The callback gets the number of pages begun so far, 0 at the first call, so adding 1 names
    // the page about to start.
    progress.setLabelText(QStringLiteral("Rapor hazırlanıyor… %1. sayfa").arg(pages + 1));
    // Rendering runs in this same thread; without handling events here a click on cancel would not
    // be noticed.
    QCoreApplication::processEvents();
    return !progress.wasCanceled();
  });
  progress.close();
  if (!complete)
    return;
  PreviewWindow window(parent);
  window.setReport(m_prepared);
  if (!m_template.pages.isEmpty())
    window.setReprepare(
        [this](const PageSpec &settings, PreparedReport &out) {
          // Page settings chosen in the preview go into a copy and apply to all its pages. Neither
          // m_template nor m_prepared changes, so a later print or export from this report keeps
          // the template's own paper and margins.
          Template t = m_template;
          for (PageSpec &p : t.pages) {
            p.paper = settings.paper;
            p.landscape = settings.landscape;
            p.width = settings.width;
            p.height = settings.height;
            p.leftMargin = settings.leftMargin;
            p.topMargin = settings.topMargin;
            p.rightMargin = settings.rightMargin;
            p.bottomMargin = settings.bottomMargin;
          }
          Renderer renderer(t, renderInput());
          out = renderer.run();
          return !renderer.cancelled();
        },
        m_template.pages.first());
  window.exec();
}

bool Report::design(QWidget *parent) {
  Designer designer(this, parent);
  designer.exec();
  return designer.wasSaved();
}

// Prints to the given printer, or to the system's default one when it is null. A missing default
// printer is reported through m_error.
bool Report::print(QPrinter *printer) {
  if (m_prepared.isEmpty())
    prepare();
  m_error.clear();
  if (printer)
    return printReport(m_prepared, printer, &m_error);
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) {
    m_error = QStringLiteral("Tanımlı bir yazıcı bulunamadı.");
    return false;
  }
  QPrinter p(info, QPrinter::HighResolution);
  return printReport(m_prepared, &p, &m_error);
}

bool Report::exportPdf(const QString &path) {
  return exportTo(QStringLiteral("pdf"), path);
}

bool Report::exportTo(const QString &filterId, const QString &path) {
  m_error.clear();
  // Looked up before preparing, so an unknown format fails without rendering the report.
  const auto filter = findExportFilter(filterId);
  if (!filter) {
    m_error = QStringLiteral("\"%1\" biçiminde dışa aktarma yapılamıyor.").arg(filterId);
    return false;
  }
  if (m_prepared.isEmpty())
    prepare();
  return filter->write(m_prepared, path, &m_error);
}

// Prints pages from..to, both counted from 0 and included. A negative from means the first page; a
// negative or too large to means the last: with 5 pages, 1 and -1 print indexes 1 to 4. The caller
// must pass a from below the page count.
bool printReport(const PreparedReport &r, QPrinter *printer, QString *error, int from, int to) {
  if (r.isEmpty()) {
    if (error)
      *error = QStringLiteral("Raporda sayfa yok.");
    return false;
  }
  if (from < 0)
    from = 0;
  if (to < 0 || to >= r.pageCount())
    to = r.pageCount() - 1;
  // Puts the origin at the corner of the paper, since positions on the prepared pages already
  // include the margins.
  printer->setFullPage(true);
  printer->setDocName(r.title.isEmpty() ? QStringLiteral("Rapor") : r.title);
  // The size is given upright and the orientation apart: a page of 297 x 210 mm becomes 210 x 297
  // with Landscape. Width and height decide this, not the page's landscape flag.
  auto layoutFor = [](const PreparedPage &p) {
    QSizeF size(p.width, p.height);
    const bool landscape = p.width > p.height;
    if (landscape)
      size.transpose();
    return QPageLayout(QPageSize(size, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
  };
  // Set before painting begins, because begin already opens the first page.
  printer->setPageLayout(layoutFor(r.pages.at(from)));
  QPainter painter;
  if (!painter.begin(printer)) {
    if (error)
      *error = QStringLiteral("Yazıcıya yazdırılamadı.");
    return false;
  }
  for (int i = from; i <= to; ++i) {
    const PreparedPage &p = r.pages.at(i);
    if (i > from) {
      // A new layout takes effect with the next page, so it must come before newPage; this lets
      // sheets of different sizes share one print job.
      printer->setPageLayout(layoutFor(p));
      printer->newPage();
    }
    // At 600 dpi this is about 23.6 pixels per mm, which makes a 210 mm page about 4961 pixels
    // wide.
    const double pxPerMm = printer->resolution() / 25.4;
    paintPage(painter, r, i, QRectF(0, 0, p.width * pxPerMm, p.height * pxPerMm));
  }
  return painter.end();
}

} // namespace report
