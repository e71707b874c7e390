#pragma once

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <optional>

// The template model: pages holding bands holding objects. Every length is in
// millimetres; font sizes are in points. A template is stored as XML in a format
// of our own (see templateio.cpp) under the program's template file names.
namespace report {

// The format version this program writes. A file of a newer version is refused.
inline constexpr int kTemplateFormatVersion = 1;

enum class BandType {
  ReportTitle,   // once, at the top of the first page
  PageHeader,    // top of every page
  ColumnHeader,  // below the page header on every page
  Header,        // before the rows of the data band that follows it
  GroupHeader,   // when the value of its condition changes
  MasterData,    // once per row of its data set
  DetailData,    // once per row of its data set, under each master row
  GroupFooter,   // closes its group header
  Footer,        // after the rows of the data band above it (totals)
  ColumnFooter,  // above the page footer on every page
  PageFooter,    // bottom of every page
  ReportSummary, // once, after everything else
};

QString bandTypeName(BandType type);    // name used in the file ("MasterData")
QString bandTypeCaption(BandType type); // Turkish caption ("Ana Veri")
std::optional<BandType> bandTypeFromName(const QString &name);
const QList<BandType> &allBandTypes();
bool isDataBand(BandType type);

enum class ObjectKind { Text, RichText, Picture, Line, Rectangle, CheckBox };
QString objectKindName(ObjectKind kind);
QString objectKindCaption(ObjectKind kind);
std::optional<ObjectKind> objectKindFromName(const QString &name);

enum class HAlign { Left, Center, Right, Justify };
enum class VAlign { Top, Center, Bottom };

struct FontSpec {
  QString family = QStringLiteral("DejaVu Sans");
  double size = 10; // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;

  QFont toFont() const; // point size set, hinting off (the same metrics on every device)
  bool operator==(const FontSpec &) const = default;
};

struct FrameSpec {
  bool left = false, top = false, right = false, bottom = false;
  double width = 0.2; // mm
  QColor color = Qt::black;
  Qt::PenStyle style = Qt::SolidLine;

  bool any() const { return left || top || right || bottom; }
  void setAll(bool on) { left = top = right = bottom = on; }
  bool operator==(const FrameSpec &) const = default;
};

// How an expression's value is shown: "#,##0.00 TL" for money, "dd.MM.yyyy" for
// dates. Text values are never reformatted.
struct DisplayFormat {
  enum class Kind { None, Number, Date, Time, DateTime };
  Kind kind = Kind::None;
  QString pattern;
  bool operator==(const DisplayFormat &) const = default;
};

struct ReportObject {
  ObjectKind kind = ObjectKind::Text;
  QString name;
  QRectF rect; // within the band, mm

  // Text and rich text: content with [expressions]. Check box: the expression
  // that decides the tick. Picture: an expression giving the image data (a blob
  // field) or empty.
  QString text;
  FontSpec font;
  QColor color = Qt::black;
  QColor fill; // invalid = transparent
  FrameSpec frame;
  HAlign hAlign = HAlign::Left;
  VAlign vAlign = VAlign::Top;
  bool wordWrap = true;
  bool canGrow = false;
  bool canShrink = false;
  bool stretchToBand = false; // takes the band's full height (table rows)
  bool allowExpressions = true;
  bool hideZeros = false;
  DisplayFormat format;

  // Picture: the program may set the image by the object's name; otherwise the
  // field expression in `text`, then `fileName`, then the embedded image.
  QString fileName;
  QByteArray imageData; // embedded PNG
  bool keepAspect = true;
  bool center = true;

  bool diagonal = false; // line: from top-left to bottom-right instead of straight

  bool operator==(const ReportObject &) const = default;
};

struct Band {
  BandType type = BandType::MasterData;
  QString name;
  double height = 8;
  QString dataSet;   // data bands
  QString condition; // group header: the grouping expression
  QString filter;    // data bands: rows for which this is false are skipped
  // Detail bands: "DETAILFIELD=MASTERFIELD;..." keeps the detail rows whose
  // fields equal the master row's.
  QString linkFields;
  bool canGrow = false;
  bool canShrink = false;
  bool keepTogether = false;
  bool startNewPage = false;
  bool printOnFirstPage = true;
  bool reprintOnNewPage = false; // headers and group headers
  QList<ReportObject> objects;

  bool operator==(const Band &) const = default;
};

struct PageSpec {
  QString name;
  QString paper = QStringLiteral("A4"); // A3, A4, A5, B5, Letter, Legal or Custom
  bool landscape = false;
  double width = 210, height = 297; // as printed (landscape already swapped)
  double leftMargin = 10, topMargin = 10, rightMargin = 10, bottomMargin = 10;
  QList<Band> bands;

  QSizeF size() const { return {width, height}; }
  QRectF printable() const;
  // Sets the paper and orientation and the page size that goes with them.
  void setPaper(const QString &paperName, bool landscapeOrientation);
  bool operator==(const PageSpec &) const = default;
};

struct Variable {
  QString name;
  QString expression; // evaluated when the program does not answer the name
  bool operator==(const Variable &) const = default;
};

struct Template {
  int version = kTemplateFormatVersion;
  QString title;
  QList<Variable> variables;
  QList<PageSpec> pages;

  // A new template: one A4 portrait page with 10 mm margins and no bands.
  static Template blank();
  bool operator==(const Template &) const = default;

  // Lookups by name (case-insensitive); null when absent.
  ReportObject *findObject(const QString &name);
  const ReportObject *findObject(const QString &name) const;
  Band *findBand(const QString &name);
  // A name not used by any band or object: prefix followed by the first free number.
  QString uniqueName(const QString &prefix) const;
};

// Paper sizes in millimetres, portrait.
QSizeF paperSize(const QString &paperName);
QStringList paperNames();

// Reading and writing the XML file. Messages are Turkish and name the file.
bool readTemplate(const QByteArray &xml, Template &out, QString *error,
                  const QString &fileName = {});
QByteArray writeTemplate(const Template &t);
bool loadTemplateFile(const QString &path, Template &out, QString *error);
// Writes atomically. Refuses a read-only file with a message naming it.
bool saveTemplateFile(const QString &path, const Template &t, QString *error);

// The path of fileName inside folder, matched without regard to letter case;
// the plain joined path when nothing matches.
QString findTemplateFile(const QString &folder, const QString &fileName);

} // namespace report
