/*
 * Turns a grid or a pivot model into a formats::Table and writes it to the file the user picks.
 * gridTable takes the shown text for columns whose stored value means little to a reader and typed
 * values for the others; pivotTable walks a tree of any depth and finds money columns from their
 * values. Both results pass through writeChosen, which maps the key to a dialog filter, settles
 * the extension and reports write errors. Either way money travels as whole cents in a column of
 * kind Money.
 */
#include "ui/gridexport.h"

#include "formats/writer.h"
#include "ui/dialogs.h"
#include "ui/grid.h"
#include "ui/msg.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QTableView>

namespace ui {
namespace {

struct Choice {
  const char *key;
  const char *filter;
};

// The dialog filter of each key (the extension is the key itself).
constexpr Choice kChoices[] = {
    {"xls", "Microsoft Excel Belgesi (*.xls)"},
    {"txt", "Metin Belgesi (*.txt)"},
    {"html", "Web Sayfası (*.html)"},
    {"xml", "Xml Belgesi (*.xml)"},
};
// Kept out of kChoices, so "xlsx" is not a key callers can pass; it is only offered beside "xls".
constexpr const char *kXlsxFilter = "Excel Çalışma Kitabı (*.xlsx)";

// Formats without a kind of their own, such as Flag and Password, become Text. This agrees with
// gridTable, which writes those cells as text.
formats::ColumnKind kindOf(ColumnFormat f) {
  switch (f) {
  case ColumnFormat::Date:
    return formats::ColumnKind::Date;
  case ColumnFormat::DateTime:
    return formats::ColumnKind::DateTime;
  case ColumnFormat::Time:
    return formats::ColumnKind::Time;
  case ColumnFormat::Money:
    return formats::ColumnKind::Money;
  case ColumnFormat::Number:
    return formats::ColumnKind::Number;
  default:
    return formats::ColumnKind::Text;
  }
}

// Asks for the file and writes the table; shared by both exports.
bool writeChosen(const formats::Table &table, const QString &key, QWidget *parent) {
  const Choice *choice = nullptr;
  for (const Choice &c : kChoices)
    if (key == QLatin1String(c.key))
      choice = &c;
  // An unknown key ends here, before a dialog opens.
  if (!choice)
    return false;
  QStringList filters{QString::fromUtf8(choice->filter)};
  const bool spreadsheet = key == QLatin1String("xls");
  if (spreadsheet)
    filters << QString::fromUtf8(kXlsxFilter);
  int chosen = 0;
  QString path = dialogs::SharedSave::instance().ask(parent, filters,
                                                     QString::fromLatin1(choice->key), &chosen);
  if (path.isEmpty())
    return false;
  // chosen is the position in filters: 0 is .xls and 1 is .xlsx, so the order in which the filters
  // were added matters.
  const QString extension =
      spreadsheet && chosen == 1 ? QStringLiteral("xlsx") : QString::fromLatin1(choice->key);
  path = withExtension(path, extension);
  try {
    // The result of kindFromKey is used directly, so it must know every key of kChoices and "xlsx"
    // as well.
    formats::writeTable(table, path, *formats::kindFromKey(extension));
  } catch (const formats::Error &e) {
    msg::hata(e.message(), parent);
    return false;
  }
  return true;
}

bool isMoney(const QVariant &v) {
  return v.metaType() == QMetaType::fromType<Money>();
}

} // namespace

// Only the last dot counts: "a.b.txt" becomes "a.b.xls". A dot at the very start belongs to the
// name, so ".liste" becomes ".liste.xls".
QString withExtension(const QString &path, const QString &extension) {
  const QFileInfo info(path);
  QString name = info.fileName();
  const int dot = name.lastIndexOf(QLatin1Char('.'));
  if (dot > 0)
    name.truncate(dot);
  return info.dir().filePath(name + QLatin1Char('.') + extension);
}

formats::Table gridTable(const Grid &grid) {
  formats::Table table;
  table.title = grid.window() ? grid.window()->windowTitle() : QString();
  const QStringList fields = grid.visibleFields();
  const QList<GridColumn> all = grid.columns();
  QList<GridColumn> columns;
  // Pixel widths are turned into characters: 210 pixels at 7 per character make 30. The lower
  // bound of 1 keeps the division valid.
  const int charWidth = std::max(1, grid.fontMetrics().averageCharWidth());
  for (const QString &field : fields) {
    const GridColumn &c = all.at(grid.columnIndex(field));
    columns << c;
    // Text shown through a lookup or a display function is written as shown.
    const bool shownAsText = c.options.lookup || c.format == ColumnFormat::Custom;
    table.columns.append({c.caption, shownAsText ? formats::ColumnKind::Text : kindOf(c.format),
                          grid.columnWidth(field) / charWidth});
  }
  for (const Grid::ShownRow &shown : grid.shownRows()) {
    QVariantList row;
    row.reserve(columns.size());
    if (shown.groupHeader) {
      // A group heading is a row with a single cell, so rows can be shorter than the column list.
      row << shown.groupCaption;
      table.rows << row;
      continue;
    }
    for (const GridColumn &c : std::as_const(columns)) {
      // These are exactly the columns whose kind was set to Text above; the two tests must change
      // together. A password thus goes through cellText and not through cellValue.
      const bool asText = c.options.lookup || c.format == ColumnFormat::Custom ||
                          c.format == ColumnFormat::Text || c.format == ColumnFormat::Flag ||
                          c.format == ColumnFormat::Password;
      if (asText) {
        row << grid.cellText(shown.row, c.field);
        continue;
      }
      const QVariant v = grid.cellValue(shown.row, c.field);
      if (c.format == ColumnFormat::Money) {
        const auto m = Money::fromVariant(v);
        // 12,50 is written as 1250; a value that is not money becomes an empty cell.
        row << (m ? QVariant(qint64(m->cents())) : QVariant());
      } else {
        row << v;
      }
    }
    table.rows << row;
  }
  return table;
}

// Columns start with kind Auto, and the last loop changes those that hold money.
formats::Table pivotTable(const QAbstractItemModel &model) {
  formats::Table table;
  const int columns = model.columnCount();
  // The row headers (the tree's first column, indented by depth, or the
  // vertical header) come first.
  bool rowHeaders = false;
  // Qt's default vertical header is the row number, so a label counts only if it is not empty and
  // differs from r + 1. One such top-level label is enough to add the header column.
  for (int r = 0; r < model.rowCount() && !rowHeaders; ++r)
    rowHeaders =
        model.headerData(r, Qt::Vertical, Qt::DisplayRole).isValid() &&
        !model.headerData(r, Qt::Vertical, Qt::DisplayRole).toString().isEmpty() &&
        model.headerData(r, Qt::Vertical, Qt::DisplayRole).toString() != QString::number(r + 1);
  if (rowHeaders)
    table.columns.append({QString(), formats::ColumnKind::Text, 0});
  for (int c = 0; c < columns; ++c)
    table.columns.append({model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(),
                          formats::ColumnKind::Auto, 0});

  QList<QList<QVariant>> raw;
  // Depth first, each parent before its children, which lists the groups expanded. It is a
  // std::function because a plain lambda cannot call itself by name.
  std::function<void(const QModelIndex &, int)> walk = [&](const QModelIndex &parent, int depth) {
    for (int r = 0, n = model.rowCount(parent); r < n; ++r) {
      QVariantList row;
      if (rowHeaders)
        row << (parent.isValid() ? QVariant() : model.headerData(r, Qt::Vertical, Qt::DisplayRole));
      for (int c = 0; c < columns; ++c) {
        const QModelIndex index = model.index(r, c, parent);
        // EditRole keeps numbers and dates typed. Missing or text values fall back to what the
        // pivot displays.
        QVariant v = index.data(Qt::EditRole);
        if (!v.isValid() || v.metaType().id() == QMetaType::QString)
          v = index.data(Qt::DisplayRole);
        // Two spaces per level, so a label at depth 2 starts after four. Numbers are left alone,
        // as indenting would turn them into text.
        if (c == 0 && depth > 0 && v.metaType().id() == QMetaType::QString)
          v = QString(QString(depth * 2, QLatin1Char(' ')) + v.toString());
        row << v;
      }
      raw << row;
      const QModelIndex first = model.index(r, 0, parent);
      // Children are looked for under column 0, where Qt models keep them by convention.
      if (model.hasChildren(first))
        walk(first, depth + 1);
    }
  };
  walk(QModelIndex(), 0);

  // Money cells are written as money; the column kind follows its values.
  for (int c = 0; c < table.columns.size(); ++c) {
    // Rows and table.columns both include the optional header column, so c means the same in each.
    // One Money cell decides the kind; other cells of that column, such as blanks, stay as they
    // are.
    bool money = false;
    for (const auto &row : std::as_const(raw))
      if (c < row.size() && isMoney(row[c])) {
        money = true;
        break;
      }
    if (!money)
      continue;
    table.columns[c].kind = formats::ColumnKind::Money;
    for (auto &row : raw)
      if (c < row.size() && isMoney(row[c]))
        row[c] = qint64(row[c].value<Money>().cents());
  }
  table.rows = raw;
  return table;
}

bool exportGrid(const Grid &grid, const QString &key, QWidget *parent) {
  return writeChosen(gridTable(grid), key, parent ? parent : grid.window());
}

bool exportPivot(const QAbstractItemModel &model, QWidget *parent) {
  return writeChosen(pivotTable(model), QStringLiteral("xls"), parent);
}

} // namespace ui
