/*
 * Turns report templates into XML and back, and offers the lookups and paper sizes that go with
 * the model. Saving runs from saveTemplateFile through writeTemplate to Writer, which walks pages,
 * bands and objects from the top down; loading runs from loadTemplateFile through readTemplate to
 * Reader, which walks the same tree. Both sides share the name tables for bands and objects and
 * leave missing attributes to the defaults of the model structs. A new attribute therefore needs
 * the same name and the same default in Writer and Reader.
 */
#include "reporting/engine/model.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>

namespace report {

namespace {

// The name is what template files store, so changing one makes existing files unreadable. The
// caption is for display and can change freely.
struct BandTypeInfo {
  BandType type;
  const char *name;
  const char *caption;
};

// allBandTypes returns the types in the order of these rows. A type without a row would be saved
// with an empty name, which Reader rejects.
const BandTypeInfo kBandTypes[] = {
    {BandType::ReportTitle, "ReportTitle", "Rapor Başlığı"},
    {BandType::PageHeader, "PageHeader", "Sayfa Başlığı"},
    {BandType::ColumnHeader, "ColumnHeader", "Sütun Başlığı"},
    {BandType::Header, "Header", "Veri Başlığı"},
    {BandType::GroupHeader, "GroupHeader", "Grup Başlığı"},
    {BandType::MasterData, "MasterData", "Ana Veri"},
    {BandType::DetailData, "DetailData", "Detay Veri"},
    {BandType::GroupFooter, "GroupFooter", "Grup Altlığı"},
    {BandType::Footer, "Footer", "Veri Altlığı"},
    {BandType::ColumnFooter, "ColumnFooter", "Sütun Altlığı"},
    {BandType::PageFooter, "PageFooter", "Sayfa Altlığı"},
    {BandType::ReportSummary, "ReportSummary", "Rapor Özeti"},
};

struct KindInfo {
  ObjectKind kind;
  const char *name;
  const char *caption;
};

// The names serve as XML element names, and Reader picks the object kind by them.
const KindInfo kKinds[] = {
    {ObjectKind::Text, "Text", "Metin"},
    {ObjectKind::RichText, "RichText", "Zengin Metin"},
    {ObjectKind::Picture, "Picture", "Resim"},
    {ObjectKind::Line, "Line", "Çizgi"},
    {ObjectKind::Rectangle, "Rectangle", "Dikdörtgen"},
    {ObjectKind::CheckBox, "CheckBox", "Onay Kutusu"},
};

struct PaperInfo {
  const char *name;
  double w, h;
};
// Sizes are upright and in millimetres; setPaper swaps the sides for landscape.
const PaperInfo kPapers[] = {{"A3", 297, 420}, {"A4", 210, 297},         {"A5", 148, 210},
                             {"B5", 176, 250}, {"Letter", 215.9, 279.4}, {"Legal", 215.9, 355.6}};

// Gives numbers one stable text form, at most three decimals: 12.34567 becomes 12346 / 1000 and is
// written as "12.346". Writer::number also compares values in this form.
QString num(double v) {
  double r = std::round(v * 1000.0) / 1000.0;
  // A small negative such as -0.0001 rounds to minus zero, which equals 0 here and is replaced by
  // plain zero.
  if (r == 0)
    r = 0; // no "-0"
  return QString::number(r, 'g', 12);
}

// Opaque colours are written as #RRGGBB, others as #AARRGGBB with the alpha first.
// QColor::fromString reads both forms.
QString colorText(const QColor &c) {
  return c.alpha() == 255 ? c.name(QColor::HexRgb) : c.name(QColor::HexArgb);
}

// Styles other than these three are saved as "solid". The words must match those in penStyleFrom.
const char *penStyleName(Qt::PenStyle s) {
  switch (s) {
  case Qt::DashLine:
    return "dash";
  case Qt::DotLine:
    return "dot";
  case Qt::DashDotLine:
    return "dashdot";
  default:
    return "solid";
  }
}

// A missing attribute arrives as an empty text and, like an unknown word, gives a solid line.
Qt::PenStyle penStyleFrom(QStringView s) {
  if (s == u"dash")
    return Qt::DashLine;
  if (s == u"dot")
    return Qt::DotLine;
  if (s == u"dashdot")
    return Qt::DashDotLine;
  return Qt::SolidLine;
}

// These words are compared again in Reader::object, where anything unknown falls back to left.
const char *hAlignName(HAlign a) {
  switch (a) {
  case HAlign::Center:
    return "center";
  case HAlign::Right:
    return "right";
  case HAlign::Justify:
    return "justify";
  default:
    return "left";
  }
}

const char *vAlignName(VAlign a) {
  switch (a) {
  case VAlign::Center:
    return "center";
  case VAlign::Bottom:
    return "bottom";
  default:
    return "top";
  }
}

const char *formatKindName(DisplayFormat::Kind k) {
  switch (k) {
  case DisplayFormat::Kind::Number:
    return "number";
  case DisplayFormat::Kind::Date:
    return "date";
  case DisplayFormat::Kind::Time:
    return "time";
  case DisplayFormat::Kind::DateTime:
    return "datetime";
  default:
    return "none";
  }
}

// Counterpart of formatKindName; an unknown or missing word means no formatting.
DisplayFormat::Kind formatKindFrom(QStringView s) {
  if (s == u"number")
    return DisplayFormat::Kind::Number;
  if (s == u"date")
    return DisplayFormat::Kind::Date;
  if (s == u"time")
    return DisplayFormat::Kind::Time;
  if (s == u"datetime")
    return DisplayFormat::Kind::DateTime;
  return DisplayFormat::Kind::None;
}

// Writes attributes only where they differ from the defaults, in a fixed order,
// so that a saved file reads back into the same model and saves byte for byte
// the same again.
class Writer {
public:
  explicit Writer(QByteArray *out) : w(out) {
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(1);
  }

  // QXmlStreamWriter accepts attributes only directly after the start element, before any child.
  // Each method here therefore writes all its attributes first and its children last.
  void write(const Template &t) {
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("YuvaReport"));
    // Written unconditionally, since Reader refuses a file without a version.
    w.writeAttribute(QStringLiteral("version"), QString::number(kTemplateFormatVersion));
    text(u"title", t.title, QString());
    for (const Variable &v : t.variables) {
      w.writeStartElement(QStringLiteral("Variable"));
      w.writeAttribute(QStringLiteral("name"), v.name);
      text(u"expression", v.expression, QString());
      w.writeEndElement();
    }
    for (const PageSpec &p : t.pages)
      page(p);
    w.writeEndElement();
    w.writeEndDocument();
  }

private:
  QXmlStreamWriter w;

  void text(QStringView name, const QString &v, const QString &def) {
    if (v != def)
      w.writeAttribute(name.toString(), v);
  }
  // Compares the rounded texts instead of the doubles, so 10.0001 against a default of 10 is not
  // written: both read "10".
  void number(QStringView name, double v, double def) {
    if (num(v) != num(def))
      w.writeAttribute(name.toString(), num(v));
  }
  void flag(QStringView name, bool v, bool def) {
    if (v != def)
      w.writeAttribute(name.toString(), v ? QStringLiteral("1") : QStringLiteral("0"));
  }

  void page(const PageSpec &p) {
    // A default-constructed page supplies the values to compare with. Changing a default in the
    // struct also changes the meaning of saved files that left the attribute out.
    const PageSpec d;
    w.writeStartElement(QStringLiteral("Page"));
    text(u"name", p.name, d.name);
    text(u"paper", p.paper, d.paper);
    flag(u"landscape", p.landscape, d.landscape);
    number(u"width", p.width, d.width);
    number(u"height", p.height, d.height);
    number(u"left", p.leftMargin, d.leftMargin);
    number(u"top", p.topMargin, d.topMargin);
    number(u"right", p.rightMargin, d.rightMargin);
    number(u"bottom", p.bottomMargin, d.bottomMargin);
    for (const Band &b : p.bands)
      band(b);
    w.writeEndElement();
  }

  void band(const Band &b) {
    const Band d;
    w.writeStartElement(QStringLiteral("Band"));
    w.writeAttribute(QStringLiteral("type"), bandTypeName(b.type));
    text(u"name", b.name, d.name);
    // Reader clamps heights to 0 or more, so a band that was read never has the -1 used here as
    // its default.
    number(u"height", b.height, -1); // always written
    text(u"dataSet", b.dataSet, d.dataSet);
    text(u"condition", b.condition, d.condition);
    text(u"filter", b.filter, d.filter);
    text(u"linkFields", b.linkFields, d.linkFields);
    flag(u"canGrow", b.canGrow, d.canGrow);
    flag(u"canShrink", b.canShrink, d.canShrink);
    flag(u"keepTogether", b.keepTogether, d.keepTogether);
    flag(u"startNewPage", b.startNewPage, d.startNewPage);
    flag(u"printOnFirstPage", b.printOnFirstPage, d.printOnFirstPage);
    flag(u"reprintOnNewPage", b.reprintOnNewPage, d.reprintOnNewPage);
    for (const ReportObject &o : b.objects)
      object(o);
    w.writeEndElement();
  }

  void object(const ReportObject &o) {
    const ReportObject d;
    w.writeStartElement(objectKindName(o.kind));
    text(u"name", o.name, d.name);
    number(u"left", o.rect.x(), -1);
    number(u"top", o.rect.y(), -1);
    number(u"width", o.rect.width(), -1);
    number(u"height", o.rect.height(), -1);
    // Font, alignment and format settings are saved for the two text kinds only. Values set on
    // other kinds are lost on saving.
    const bool hasFont = o.kind == ObjectKind::Text || o.kind == ObjectKind::RichText;
    if (hasFont) {
      text(u"font", o.font.family, d.font.family);
      number(u"size", o.font.size, d.font.size);
      flag(u"bold", o.font.bold, d.font.bold);
      flag(u"italic", o.font.italic, d.font.italic);
      flag(u"underline", o.font.underline, d.font.underline);
      flag(u"strikeOut", o.font.strikeOut, d.font.strikeOut);
    }
    if (o.color != d.color)
      w.writeAttribute(QStringLiteral("color"), colorText(o.color));
    // An invalid colour means no fill. The attribute is then left out and Reader falls back to an
    // invalid colour again.
    if (o.fill.isValid())
      w.writeAttribute(QStringLiteral("fill"), colorText(o.fill));
    // The drawn sides become letters in one attribute: left and bottom give "LB", and no sides
    // give no attribute.
    QString sides;
    if (o.frame.left)
      sides += QLatin1Char('L');
    if (o.frame.top)
      sides += QLatin1Char('T');
    if (o.frame.right)
      sides += QLatin1Char('R');
    if (o.frame.bottom)
      sides += QLatin1Char('B');
    text(u"frame", sides, QString());
    number(u"frameWidth", o.frame.width, d.frame.width);
    if (o.frame.color != d.frame.color)
      w.writeAttribute(QStringLiteral("frameColor"), colorText(o.frame.color));
    if (o.frame.style != d.frame.style)
      w.writeAttribute(QStringLiteral("frameStyle"), QLatin1String(penStyleName(o.frame.style)));
    if (hasFont) {
      if (o.hAlign != d.hAlign)
        w.writeAttribute(QStringLiteral("halign"), QLatin1String(hAlignName(o.hAlign)));
      if (o.vAlign != d.vAlign)
        w.writeAttribute(QStringLiteral("valign"), QLatin1String(vAlignName(o.vAlign)));
      flag(u"wordWrap", o.wordWrap, d.wordWrap);
      flag(u"allowExpressions", o.allowExpressions, d.allowExpressions);
      flag(u"hideZeros", o.hideZeros, d.hideZeros);
      if (o.format.kind != d.format.kind)
        w.writeAttribute(QStringLiteral("format"), QLatin1String(formatKindName(o.format.kind)));
      text(u"pattern", o.format.pattern, d.format.pattern);
    }
    flag(u"canGrow", o.canGrow, d.canGrow);
    flag(u"canShrink", o.canShrink, d.canShrink);
    flag(u"stretchToBand", o.stretchToBand, d.stretchToBand);
    if (o.kind == ObjectKind::Picture) {
      text(u"file", o.fileName, d.fileName);
      flag(u"keepAspect", o.keepAspect, d.keepAspect);
      flag(u"center", o.center, d.center);
    }
    if (o.kind == ObjectKind::Line)
      flag(u"diagonal", o.diagonal, d.diagonal);
    if (!o.text.isEmpty()) {
      // A carriage return is written as a character reference: a bare one would
      // be read back as a line feed.
      w.writeStartElement(QStringLiteral("Content"));
      // "A\r\nB" splits into "A" and "\nB" and is written as A, the reference &#13;, a line feed
      // and B. Empty parts, as between two carriage returns, only contribute their references.
      const QStringList parts = o.text.split(QLatin1Char('\r'));
      for (int i = 0; i < parts.size(); ++i) {
        if (i > 0)
          w.writeEntityReference(QStringLiteral("#13"));
        if (!parts.at(i).isEmpty())
          w.writeCharacters(parts.at(i));
      }
      w.writeEndElement();
    }
    // XML text cannot carry arbitrary bytes, so the image is stored as Base64, which
    // Reader::object decodes.
    if (!o.imageData.isEmpty())
      w.writeTextElement(QStringLiteral("Image"), QString::fromLatin1(o.imageData.toBase64()));
    w.writeEndElement();
  }
};

// Reads one template in a single forward pass. Each of page, band and object is entered on its
// start element and must leave the reader on the matching end element, or the loop of its caller
// would lose its place among the siblings. An instance serves one read, because the message and
// the position stay.
class Reader {
public:
  Reader(const QByteArray &xml, const QString &fileName) : r(xml), file(fileName) {}

  // On failure t may already hold some of the pages, so the caller should pass a scratch template,
  // as readTemplate does. The error is set only on failure and may be null.
  bool read(Template &t, QString *error) {
    if (!r.readNextStartElement()) {
      fail(QStringLiteral("dosya boş ya da XML değil"));
    } else if (r.name() != u"YuvaReport") {
      fail(QStringLiteral("bu bir rapor şablonu değil"));
    } else {
      bool ok = false;
      // A missing or non-numeric version leaves ok false and is refused like a version below 1.
      const int version = r.attributes().value(QLatin1String("version")).toInt(&ok);
      if (!ok || version < 1) {
        fail(QStringLiteral("sürüm bilgisi eksik"));
      } else if (version > kTemplateFormatVersion) {
        // Sets the message directly because this text replaces the usual "could not be read"
        // wording that fail adds.
        message =
            QStringLiteral("\"%1\" rapor şablonu programın bu sürümünden daha yeni bir sürümle "
                           "kaydedilmiş (biçim sürümü %2); açılamıyor. Lütfen programı "
                           "güncelleyin.")
                .arg(displayName())
                .arg(version);
      } else {
        t = Template();
        t.title = r.attributes().value(QLatin1String("title")).toString();
        // A failure inside a page sets the message, which ends this loop before the next element
        // is read.
        while (message.isEmpty() && r.readNextStartElement()) {
          if (r.name() == u"Variable") {
            Variable v;
            v.name = r.attributes().value(QLatin1String("name")).toString();
            v.expression = r.attributes().value(QLatin1String("expression")).toString();
            t.variables.append(v);
            // Moves past the end of the Variable element. Without it the next readNextStartElement
            // would meet that end, return false and finish the loop too early.
            r.skipCurrentElement();
          } else if (r.name() == u"Page") {
            t.pages.append(page());
          } else {
            // Unknown elements are passed over with everything inside them, so they do not make
            // the file fail.
            r.skipCurrentElement();
          }
        }
      }
    }
    // Malformed XML also makes readNextStartElement return false, just like a normal end, so the
    // loops above cannot tell the two apart and the error has to be checked here.
    if (message.isEmpty() && r.hasError())
      fail(QStringLiteral("satır %1: %2").arg(r.lineNumber()).arg(r.errorString()));
    if (!message.isEmpty()) {
      if (error)
        *error = message;
      return false;
    }
    return true;
  }

private:
  QXmlStreamReader r;
  QString file;
  QString message;

  QString displayName() const { return file.isEmpty() ? QStringLiteral("?") : file; }
  // Keeps the first failure; later ones are usually its consequences.
  void fail(const QString &why) {
    if (message.isEmpty())
      message = QStringLiteral("\"%1\" rapor şablonu okunamadı: %2").arg(displayName(), why);
  }

  // An attribute that is present but empty gives an empty text, not the default. Attributes are
  // available only while the reader stands on the start element, so they must be read before going
  // on to the children.
  QString str(const char *name_, const QString &def = {}) const {
    const QXmlStreamAttributes a = r.attributes();
    return a.hasAttribute(QLatin1String(name_)) ? a.value(QLatin1String(name_)).toString() : def;
  }
  double dbl(const char *name_, double def) const {
    const QXmlStreamAttributes a = r.attributes();
    if (!a.hasAttribute(QLatin1String(name_)))
      return def;
    bool ok = false;
    const double v = a.value(QLatin1String(name_)).toDouble(&ok);
    // "nan" and "inf" convert without an error, so they are filtered out here before they can
    // reach the layout sizes.
    return ok && std::isfinite(v) ? v : def;
  }
  bool flag(const char *name_, bool def) const {
    const QXmlStreamAttributes a = r.attributes();
    if (!a.hasAttribute(QLatin1String(name_)))
      return def;
    const QStringView v = a.value(QLatin1String(name_));
    // An attribute that is present with another word, such as "yes", means false even where the
    // default is true.
    return v == u"1" || v.compare(u"true", Qt::CaseInsensitive) == 0;
  }
  // A missing or unreadable colour gives the default instead of failing the file.
  QColor color(const char *name_, const QColor &def) const {
    const QXmlStreamAttributes a = r.attributes();
    if (!a.hasAttribute(QLatin1String(name_)))
      return def;
    const QColor c = QColor::fromString(a.value(QLatin1String(name_)));
    return c.isValid() ? c : def;
  }

  // The size comes from width and height alone. The paper name is kept as text and not looked up,
  // so a file may name A4 and still have other dimensions.
  PageSpec page() {
    PageSpec p;
    p.name = str("name");
    p.paper = str("paper", p.paper);
    p.landscape = flag("landscape", false);
    p.width = dbl("width", p.width);
    p.height = dbl("height", p.height);
    p.leftMargin = dbl("left", p.leftMargin);
    p.topMargin = dbl("top", p.topMargin);
    p.rightMargin = dbl("right", p.rightMargin);
    p.bottomMargin = dbl("bottom", p.bottomMargin);
    while (r.readNextStartElement()) {
      if (r.name() == u"Band")
        band(p);
      else
        r.skipCurrentElement();
    }
    return p;
  }

  void band(PageSpec &p) {
    const auto type = bandTypeFromName(str("type"));
    // Unlike an unknown element, an unknown band type makes the whole file fail. A missing type
    // attribute ends here too, as an empty name matches no row.
    if (!type) {
      fail(QStringLiteral("bilinmeyen bant türü \"%1\" (satır %2)")
               .arg(str("type"))
               .arg(r.lineNumber()));
      // The page loop goes on with the next band after this failure, so the reader must stand at
      // the end of this one.
      r.skipCurrentElement();
      return;
    }
    Band b;
    b.type = *type;
    b.name = str("name");
    b.height = std::max(0.0, dbl("height", b.height));
    b.dataSet = str("dataSet");
    b.condition = str("condition");
    b.filter = str("filter");
    b.linkFields = str("linkFields");
    b.canGrow = flag("canGrow", b.canGrow);
    b.canShrink = flag("canShrink", b.canShrink);
    b.keepTogether = flag("keepTogether", b.keepTogether);
    b.startNewPage = flag("startNewPage", b.startNewPage);
    b.printOnFirstPage = flag("printOnFirstPage", b.printOnFirstPage);
    b.reprintOnNewPage = flag("reprintOnNewPage", b.reprintOnNewPage);
    while (r.readNextStartElement()) {
      // The element name selects the object kind; children with other names are skipped.
      const auto kind = objectKindFromName(r.name().toString());
      if (kind)
        b.objects.append(object(*kind));
      else
        r.skipCurrentElement();
    }
    p.bands.append(b);
  }

  // Reads the attributes of all kinds without looking at the kind. Those Writer leaves out for a
  // kind simply take their defaults.
  ReportObject object(ObjectKind kind) {
    ReportObject o;
    o.kind = kind;
    o.name = str("name");
    // A position may be negative, but a negative width or height becomes 0.
    o.rect = QRectF(dbl("left", 0), dbl("top", 0), std::max(0.0, dbl("width", 0)),
                    std::max(0.0, dbl("height", 0)));
    o.font.family = str("font", o.font.family);
    o.font.size = dbl("size", o.font.size);
    // QFont accepts only point sizes above zero, so others are replaced by the default before
    // toFont uses them.
    if (o.font.size <= 0)
      o.font.size = FontSpec().size;
    o.font.bold = flag("bold", false);
    o.font.italic = flag("italic", false);
    o.font.underline = flag("underline", false);
    o.font.strikeOut = flag("strikeOut", false);
    o.color = color("color", o.color);
    o.fill = color("fill", QColor());
    // The order of the letters does not matter, but they must be capitals; a missing attribute
    // means no sides.
    const QString sides = str("frame");
    o.frame.left = sides.contains(QLatin1Char('L'));
    o.frame.top = sides.contains(QLatin1Char('T'));
    o.frame.right = sides.contains(QLatin1Char('R'));
    o.frame.bottom = sides.contains(QLatin1Char('B'));
    o.frame.width = std::max(0.0, dbl("frameWidth", o.frame.width));
    o.frame.color = color("frameColor", o.frame.color);
    o.frame.style = penStyleFrom(str("frameStyle"));
    const QString ha = str("halign");
    o.hAlign = ha == u"center"    ? HAlign::Center
               : ha == u"right"   ? HAlign::Right
               : ha == u"justify" ? HAlign::Justify
                                  : HAlign::Left;
    const QString va = str("valign");
    o.vAlign = va == u"center" ? VAlign::Center : va == u"bottom" ? VAlign::Bottom : VAlign::Top;
    o.wordWrap = flag("wordWrap", o.wordWrap);
    o.allowExpressions = flag("allowExpressions", o.allowExpressions);
    o.hideZeros = flag("hideZeros", o.hideZeros);
    o.format.kind = formatKindFrom(str("format"));
    o.format.pattern = str("pattern");
    o.canGrow = flag("canGrow", o.canGrow);
    o.canShrink = flag("canShrink", o.canShrink);
    o.stretchToBand = flag("stretchToBand", o.stretchToBand);
    o.fileName = str("file");
    o.keepAspect = flag("keepAspect", o.keepAspect);
    o.center = flag("center", o.center);
    o.diagonal = flag("diagonal", o.diagonal);
    // readElementText already stops at the end element, so only the last branch has to skip. Child
    // elements inside Content or Image are an XML error and fail the file.
    while (r.readNextStartElement()) {
      if (r.name() == u"Content")
        o.text = r.readElementText();
      else if (r.name() == u"Image")
        o.imageData = QByteArray::fromBase64(r.readElementText().toLatin1());
      else
        r.skipCurrentElement();
    }
    return o;
  }
};

} // namespace

// Gives an empty text for a type without a row in the table.
QString bandTypeName(BandType type) {
  for (const auto &i : kBandTypes)
    if (i.type == type)
      return QLatin1String(i.name);
  return {};
}

// Captions contain Turkish letters and are decoded as UTF-8, while the plain ASCII names can be
// read as Latin-1.
QString bandTypeCaption(BandType type) {
  for (const auto &i : kBandTypes)
    if (i.type == type)
      return QString::fromUtf8(i.caption);
  return {};
}

// The match is exact, including case, unlike paperSize and the lookups by object or band name.
std::optional<BandType> bandTypeFromName(const QString &name) {
  for (const auto &i : kBandTypes)
    if (name == QLatin1String(i.name))
      return i.type;
  return std::nullopt;
}

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const QList<BandType> &allBandTypes() {
  static const QList<BandType> all = [] {
    QList<BandType> l;
    for (const auto &i : kBandTypes)
      l.append(i.type);
    return l;
  }();
  return all;
}

bool isDataBand(BandType type) {
  return type == BandType::MasterData || type == BandType::DetailData;
}

QString objectKindName(ObjectKind kind) {
  for (const auto &i : kKinds)
    if (i.kind == kind)
      return QLatin1String(i.name);
  return {};
}

QString objectKindCaption(ObjectKind kind) {
  for (const auto &i : kKinds)
    if (i.kind == kind)
      return QString::fromUtf8(i.caption);
  return {};
}

// Reader::band uses the empty result to recognise child elements that are not objects.
std::optional<ObjectKind> objectKindFromName(const QString &name) {
  for (const auto &i : kKinds)
    if (name == QLatin1String(i.name))
      return i.kind;
  return std::nullopt;
}

QFont FontSpec::toFont() const {
  QFont f(family);
  f.setPointSizeF(size);
  f.setBold(bold);
  f.setItalic(italic);
  f.setUnderline(underline);
  f.setStrikeOut(strikeOut);
  // Hinting fits glyphs to the pixels of the device. Asking for none keeps text widths closer
  // between screen and print.
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

// The area keeps at least 1 in each direction when the margins exceed the page: a width of 210
// with margins of 120 and 100 would give -10 and becomes 1.
QRectF PageSpec::printable() const {
  return QRectF(leftMargin, topMargin, std::max(1.0, width - leftMargin - rightMargin),
                std::max(1.0, height - topMargin - bottomMargin));
}

// Sets the name, the orientation and the matching size together. A4 gives 210 x 297, or 297 x 210
// in landscape, and repeating the call changes nothing.
void PageSpec::setPaper(const QString &paperName, bool landscapeOrientation) {
  paper = paperName;
  landscape = landscapeOrientation;
  QSizeF s = paperSize(paperName);
  // A name without a table row, such as Custom, keeps the current size. The shorter side is made
  // the width first, so that the swap below works as for table sizes: 300 x 200 becomes 200 x 300,
  // and in landscape 300 x 200 again.
  if (s.isEmpty())
    s = QSizeF(std::min(width, height), std::max(width, height));
  if (landscape)
    s.transpose();
  width = s.width();
  height = s.height();
}

// Returns an empty size for an unknown name, which setPaper takes as the sign to keep its current
// dimensions.
QSizeF paperSize(const QString &paperName) {
  for (const auto &p : kPapers)
    if (paperName.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0)
      return {p.w, p.h};
  return {};
}

QStringList paperNames() {
  QStringList l;
  for (const auto &p : kPapers)
    l << QLatin1String(p.name);
  // Custom is offered as a choice but has no row in kPapers, so paperSize finds no size for it.
  l << QStringLiteral("Custom");
  return l;
}

Template Template::blank() {
  Template t;
  PageSpec p;
  p.name = QStringLiteral("Page1");
  t.pages.append(p);
  return t;
}

// Leaves the search to the const overload. Casting the const away is allowed because this template
// is not const here.
ReportObject *Template::findObject(const QString &name) {
  return const_cast<ReportObject *>(std::as_const(*this).findObject(name));
}

// Returns the first match in page, band and object order, so a later object with the same name is
// not reachable. The pointer leads into the list of a band and becomes invalid when that list is
// changed.
const ReportObject *Template::findObject(const QString &name) const {
  for (const PageSpec &p : pages)
    for (const Band &b : p.bands)
      for (const ReportObject &o : b.objects)
        if (o.name.compare(name, Qt::CaseInsensitive) == 0)
          return &o;
  return nullptr;
}

// Follows the same rules as findObject: case is ignored, the first match wins and the pointer
// lasts only until the list changes.
Band *Template::findBand(const QString &name) {
  for (PageSpec &p : pages)
    for (Band &b : p.bands)
      if (b.name.compare(name, Qt::CaseInsensitive) == 0)
        return &b;
  return nullptr;
}

// Pages, bands and objects share one pool of names, compared in lower case because the lookups
// ignore case. With "text1" and "Text3" in use, the prefix "Text" gives "Text2", so gaps are
// filled.
QString Template::uniqueName(const QString &prefix) const {
  QSet<QString> used;
  for (const PageSpec &p : pages) {
    used.insert(p.name.toLower());
    for (const Band &b : p.bands) {
      used.insert(b.name.toLower());
      for (const ReportObject &o : b.objects)
        used.insert(o.name.toLower());
    }
  }
  // Ends because the set of used names is finite.
  for (int i = 1;; ++i) {
    const QString n = prefix + QString::number(i);
    if (!used.contains(n.toLower()))
      return n;
  }
}

bool readTemplate(const QByteArray &xml, Template &out, QString *error, const QString &fileName) {
  // Reading into a local template leaves out unchanged when the file turns out to be unreadable
  // halfway.
  Template t;
  Reader reader(xml, fileName);
  if (!reader.read(t, error))
    return false;
  out = t;
  return true;
}

QByteArray writeTemplate(const Template &t) {
  QByteArray out;
  Writer(&out).write(t);
  return out;
}

bool loadTemplateFile(const QString &path, Template &out, QString *error) {
  QFile f(path);
  const QString name = QFileInfo(path).fileName();
  // Checked before opening to give a missing file its own message, which also names the folder
  // searched.
  if (!QFileInfo::exists(path)) {
    if (error)
      *error = QStringLiteral("\"%1\" rapor şablonu bulunamadı (%2).")
                   .arg(name, QDir::toNativeSeparators(QFileInfo(path).absolutePath()));
    return false;
  }
  if (!f.open(QIODevice::ReadOnly)) {
    if (error)
      *error = QStringLiteral("\"%1\" rapor şablonu açılamadı: %2").arg(name, f.errorString());
    return false;
  }
  return readTemplate(f.readAll(), out, error, name);
}

bool saveTemplateFile(const QString &path, const Template &t, QString *error) {
  const QFileInfo info(path);
  // A read-only file stays as it is, whoever runs the program.
  constexpr QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
  // isWritable asks about the current user, and an administrator may write even to a read-only
  // file. The second test therefore looks at the permission bits themselves.
  if (info.exists() && (!info.isWritable() || !(info.permissions() & anyWrite))) {
    if (error)
      *error = QStringLiteral("\"%1\" dosyası salt okunur; değişiklikler kaydedilemedi.")
                   .arg(QDir::toNativeSeparators(path));
    return false;
  }
  // QSaveFile writes to a temporary file and replaces the target only in commit, so a failed save
  // leaves the old template intact. A failed write makes commit return false, so its result needs
  // no check of its own.
  QSaveFile f(path);
  if (f.open(QIODevice::WriteOnly)) {
    f.write(writeTemplate(t));
    if (f.commit())
      return true;
  }
  // Reached both when the file cannot be opened and when commit fails.
  if (error)
    *error = QStringLiteral("\"%1\" dosyası kaydedilemedi: %2")
                 .arg(QDir::toNativeSeparators(path), f.errorString());
  return false;
}

// An exact name wins over one that differs only in case, which matters on file systems that keep
// such names apart.
QString findTemplateFile(const QString &folder, const QString &fileName) {
  const QDir dir(folder);
  if (dir.exists(fileName))
    return dir.filePath(fileName);
  const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
  for (const QString &e : entries)
    if (e.compare(fileName, Qt::CaseInsensitive) == 0)
      return dir.filePath(e);
  // With no match the requested path is returned all the same, and loadTemplateFile then reports
  // it as not found.
  return dir.filePath(fileName);
}

} // namespace report
