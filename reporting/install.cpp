#include "reporting/dmodulrapor.h"

#include "data/helpers.h"
#include "formats/table.h"
#include "formats/writer.h"
#include "reporting/engine/datasource.h"
#include "reporting/engine/export.h"
#include "ui/dialogs.h"
#include "ui/msg.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

// The report's lines as a sheet: the first line of the report heads the
// columns, every further line is a row of texts as printed.
formats::Table reportSheet(const report::PreparedReport &r) {
  const QList<QStringList> lines = report::reportTable(r);
  formats::Table table;
  table.title = QStringLiteral("Rapor");
  qsizetype width = 0;
  for (const QStringList &line : lines)
    width = qMax(width, line.size());
  for (qsizetype c = 0; c < width; ++c) {
    formats::Column col;
    col.kind = formats::ColumnKind::Text;
    if (!lines.isEmpty() && c < lines.first().size())
      col.caption = lines.first().at(c);
    table.columns.append(col);
  }
  for (qsizetype i = 1; i < lines.size(); ++i) {
    QVariantList row;
    for (const QString &cell : lines.at(i))
      row.append(cell);
    table.rows.append(row);
  }
  return table;
}

report::ExportFilter spreadsheetFilter(const QString &id, const QString &caption,
                                       formats::Kind kind) {
  report::ExportFilter f;
  f.id = id;
  f.caption = caption;
  f.extension = formats::extension(kind);
  f.write = [kind](const report::PreparedReport &r, const QString &path, QString *error) {
    try {
      formats::writeTable(reportSheet(r), path, kind);
      return true;
    } catch (const formats::Error &e) {
      if (error)
        *error = e.message();
    }
    return false;
  };
  return f;
}

} // namespace

namespace kres::reports {

void install() {
  report::setAmountInWords([](double amount, int kind) { return Yaziyla(kind, amount); });

  report::registerExportFilter(spreadsheetFilter(
      QStringLiteral("xls"), QStringLiteral("Excel 97-2003 Dosyası"), formats::Kind::Xls));
  report::registerExportFilter(spreadsheetFilter(
      QStringLiteral("xlsx"), QStringLiteral("Excel Dosyası"), formats::Kind::Xlsx));

  report::setMessageHandler([](QWidget *parent, const QString &caption, const QString &text) {
    if (caption == QStringLiteral("Uyarı"))
      ui::msg::uyari(text, parent);
    else if (caption == QStringLiteral("Bilgi"))
      ui::msg::bilgi(text, parent);
    else
      ui::msg::goster(caption, text, ui::msg::Icon::Information, parent);
  });
  // The engine's questions have a third answer, "İptal" (stay in the designer),
  // which the program's Yes/No boxes lack: shown here with the program's caption
  // and buttons; under a test script they are answered like any other question.
  report::setQuestionHandler([](QWidget *parent, const QString &text) {
    if (ui::msg::isScripted())
      return ui::msg::onay(text, parent) ? 1 : 0;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Onay"), text, QMessageBox::NoButton,
                    parent);
    QPushButton *evet = box.addButton(QStringLiteral("Evet"), QMessageBox::YesRole);
    QPushButton *hayir = box.addButton(QStringLiteral("Hayır"), QMessageBox::NoRole);
    box.addButton(QStringLiteral("İptal"), QMessageBox::RejectRole);
    box.setDefaultButton(evet);
    box.exec();
    if (box.clickedButton() == evet)
      return 1;
    return box.clickedButton() == hayir ? 0 : -1;
  });
  report::setFileDialogHandler([](QWidget *parent, const report::FileRequest &request) {
    if (request.save)
      return ui::dialogs::saveFile(parent, request.caption, request.filter, request.suggestedName);
    return ui::dialogs::openFile(parent, request.caption, request.filter);
  });
}

} // namespace kres::reports

namespace {
// The program links this library whole, so the hooks are in place before the
// first report runs.
const bool installed = [] {
  kres::reports::install();
  return true;
}();
} // namespace
