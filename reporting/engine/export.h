#pragma once

#include "reporting/engine/prepared.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Writing a prepared report to files. PDF, HTML, CSV, images and the prepared
// report itself are written here; the program registers further writers
// (spreadsheets) through registerExportFilter().
namespace report {

using ExportProgress = std::function<bool(int page, int pages)>;

bool exportPdf(const PreparedReport &r, const QString &path, QString *error = nullptr,
               const ExportProgress &progress = {});
bool exportHtml(const PreparedReport &r, const QString &path, QString *error = nullptr);
bool exportCsv(const PreparedReport &r, const QString &path, QString *error = nullptr,
               QChar separator = QLatin1Char(';'));
// A word-processor document: side-by-side items as table rows, pictures
// embedded, a page break after each page.
bool exportRtf(const PreparedReport &r, const QString &path, QString *error = nullptr);
QByteArray rtfDocument(const PreparedReport &r);

// Hands a report to the desktop's mail program as a PDF attachment
// ("E-posta ile Gönder"): the PDF is written into a temporary folder and
// given to `xdg-email --attach`. False with a Turkish message when there is
// no mail program set up or the file cannot be written. Tests replace the
// hand-over with their own.
bool sendByMail(const PreparedReport &r, QString *error = nullptr);
using MailSender =
    std::function<bool(const QString &pdfPath, const QString &subject, QString *error)>;
void setMailSender(MailSender sender);

// One file per page: "liste.png" for a single page, "liste_1.png", "liste_2.png"…
// otherwise. The format follows the suffix: png, jpg/jpeg, bmp, tif/tiff.
bool exportImages(const PreparedReport &r, const QString &path, QString *error = nullptr,
                  int dpi = 150);

// One page as a picture on white paper.
QImage renderPageImage(const PreparedReport &r, int page, int dpi);
// The files exportImages() writes for a report of `pages` pages.
QStringList imageFileNames(const QString &path, int pages);
// A baseline TIFF (uncompressed RGB), which Qt cannot write without a plug-in.
bool writeTiff(const QImage &image, const QString &path, QString *error = nullptr);

// The report's texts as rows and cells: text items that stand on one line of a
// page form a row, from left to right. What CSV and spreadsheet writers use.
QList<QStringList> reportTable(const PreparedReport &r);

struct ExportFilter {
  QString id;        // "pdf", "xlsx"
  QString caption;   // "PDF Dosyası"
  QString extension; // "pdf"
  std::function<bool(const PreparedReport &, const QString &path, QString *error)> write;
};

// The program adds writers for formats this library does not write itself
// (spreadsheets); a filter with the same id replaces the earlier one.
void registerExportFilter(const ExportFilter &filter);
// Built-in filters followed by the registered ones.
QList<ExportFilter> exportFilters();
std::optional<ExportFilter> findExportFilter(const QString &id);

} // namespace report
