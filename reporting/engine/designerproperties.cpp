// The designer's property panel: the editors of the selected object, band or
// page, each change one step of undo.

#include "reporting/engine/designer.h"

#include "reporting/engine/designer_p.h"
#include "reporting/engine/report.h"

#include <QBuffer>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cmath>

namespace report {

// Replaces the panel with one for the current selection: a single object comes first, then a mere
// count for several, then the chosen band, and the page when nothing is selected. The editors are
// filled from the model as it is now. A selected name that is no longer on the page leaves the
// form empty.
void Designer::rebuildProperties() {
  if (m_properties) {
    // The call may come from a signal of an editor inside the old panel, so that panel is deleted
    // later, once control is back in the event loop. Until then it is hidden so that two panels do
    // not show together.
    m_properties->hide();
    m_properties->deleteLater();
  }
  m_properties = new QWidget;
  auto *form = new QFormLayout(m_properties);
  form->setContentsMargins(0, 0, 0, 0);
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  if (m_selObjects.size() == 1) {
    if (const ReportObject *o = findIn(page(), m_selObjects.first()))
      objectProperties(form, *o);
  } else if (m_selObjects.size() > 1) {
    form->addRow(new QLabel(QStringLiteral("%1 nesne seçili.").arg(m_selObjects.size())));
  } else if (!m_selBand.isEmpty()) {
    if (const Band *b = bandIn(page(), m_selBand))
      bandProperties(form, *b);
  } else {
    pageProperties(form);
  }
  m_propertyLayout->insertWidget(0, m_properties);
  // True on the first call only, when the layout holds nothing but the new panel. The stretch
  // added then stays below each later panel, which goes in at index 0.
  if (m_propertyLayout->count() == 1)
    m_propertyLayout->addStretch();
}

namespace {

// Builds editors that turn each change into one undo step of the designer.
class Editors {
public:
  Editors(Designer *d, QFormLayout *form, QString owner, bool *fromPanel)
      : d(d), form(form), owner(std::move(owner)), fromPanel(fromPanel) {}

  Designer *d;
  QFormLayout *form;
  // Prefix of the merge keys, such as "obj:Memo1" or "page:0". It keeps equal field keys apart: an
  // object's width and the page's width both use "w".
  QString owner;
  bool *fromPanel;

  // The merge key is the owner, a colon and the field's key, for example "obj:Memo1:x". Changes in
  // a row to one field share it and become one undo step, while a change to another field starts a
  // new one. The flag is up exactly while edit() runs.
  void apply(const QString &key, const std::function<void(Template &)> &change) {
    *fromPanel = true;
    d->edit(QStringLiteral("Özellik"), change, owner + QLatin1Char(':') + key);
    *fromPanel = false;
  }

  QLineEdit *line(const QString &label, const QString &value, const QString &key,
                  std::function<void(Template &, const QString &)> set) {
    auto *e = new QLineEdit(value);
    e->setAccessibleName(label);
    // textEdited is sent for the user's typing only, not when a program sets the text.
    QObject::connect(e, &QLineEdit::textEdited, e, [this, key, set](const QString &v) {
      apply(key, [&](Template &t) { set(t, v); });
    });
    form->addRow(label, e);
    return e;
  }

  QDoubleSpinBox *number(const QString &label, double value, double min, double max,
                         const QString &key, std::function<void(Template &, double)> set,
                         const QString &suffix = QStringLiteral(" mm")) {
    auto *s = new QDoubleSpinBox;
    // The range and the decimals must be set before the value. A spin box starts with a range up
    // to 99.99, so a width of 150 would be cut down if setValue came first.
    s->setRange(min, max);
    s->setDecimals(2);
    s->setSingleStep(0.5);
    s->setSuffix(suffix);
    s->setValue(value);
    s->setAccessibleName(label);
    // Without this, typing 150 would report 1, 15 and 150 in turn. Now the value is reported once,
    // on Enter or when the focus leaves; the arrows still report each step.
    s->setKeyboardTracking(false);
    QObject::connect(s, &QDoubleSpinBox::valueChanged, s,
                     [this, key, set](double v) { apply(key, [&](Template &t) { set(t, v); }); });
    form->addRow(label, s);
    return s;
  }

  QCheckBox *check(const QString &label, bool value, const QString &key,
                   std::function<void(Template &, bool)> set) {
    auto *c = new QCheckBox(label);
    // Set before the signal is connected, because toggled is also sent for changes made by the
    // program and filling the panel must not count as an edit.
    c->setChecked(value);
    QObject::connect(c, &QCheckBox::toggled, c,
                     [this, key, set](bool v) { apply(key, [&](Template &t) { set(t, v); }); });
    form->addRow(QString(), c);
    return c;
  }

  QComboBox *combo(const QString &label, const QStringList &items, int current, const QString &key,
                   std::function<void(Template &, int)> set) {
    auto *c = new QComboBox;
    c->addItems(items);
    c->setCurrentIndex(current);
    c->setAccessibleName(label);
    // activated is sent only when the user picks an entry, also when it is the entry already
    // shown.
    QObject::connect(c, &QComboBox::activated, c,
                     [this, key, set](int i) { apply(key, [&](Template &t) { set(t, i); }); });
    form->addRow(label, c);
    return c;
  }

  QPushButton *color(const QString &label, const QColor &value, bool allowNone, const QString &key,
                     std::function<void(Template &, const QColor &)> set) {
    auto *row = new QWidget;
    auto *l = new QHBoxLayout(row);
    l->setContentsMargins(0, 0, 0, 0);
    auto *b = new QPushButton(value.isValid() ? value.name() : QStringLiteral("Renk Seç…"));
    b->setAccessibleName(label);
    // The button shows the colour itself. Its text is white on colours with a lightness below 128
    // and black on the others, so it stays readable. An invalid colour means that none is set, and
    // the button then keeps its normal look.
    if (value.isValid())
      b->setStyleSheet(QStringLiteral("QPushButton{background:%1;color:%2}")
                           .arg(value.name(), value.lightness() < 128 ? QStringLiteral("white")
                                                                      : QStringLiteral("black")));
    QObject::connect(b, &QPushButton::clicked, b, [this, key, set, value, label, b] {
      const QColor c = QColorDialog::getColor(value.isValid() ? value : Qt::white, b, label);
      if (c.isValid())
        apply(key, [&](Template &t) { set(t, c); });
      d->rebuildPropertiesLater();
    });
    l->addWidget(b, 1);
    // Only for properties that may have no colour at all, such as the fill; an invalid QColor
    // stands for that.
    if (allowNone) {
      auto *none = new QPushButton(QStringLiteral("Yok"));
      QObject::connect(none, &QPushButton::clicked, none, [this, key, set] {
        apply(key, [&](Template &t) { set(t, QColor()); });
        d->rebuildPropertiesLater();
      });
      l->addWidget(none);
    }
    form->addRow(label, row);
    return b;
  }
};

} // namespace

// Queues the rebuild in the event loop, so a handler can ask for it while the widget that sent the
// signal is still at work. With the designer as the context object, a queued call is dropped if
// the designer is destroyed first.
void Designer::rebuildPropertiesLater() {
  QMetaObject::invokeMethod(
      this, [this] { rebuildProperties(); }, Qt::QueuedConnection);
}

void Designer::objectProperties(QFormLayout *form, const ReportObject &o) {
  // Taken by value because the setters run long after this call, when o may no longer refer to a
  // living object. The page index is fixed as well, so a change goes to the page for which the
  // panel was built, even if m_page has moved on.
  const QString name = o.name;
  const int pageIndex = m_page;
  Editors e(this, form, QStringLiteral("obj:") + name, &m_fromPanel);
  // Every setter finds the object again in the copy being edited.
  auto obj = [name, pageIndex](Template &t) -> ReportObject & {
    static ReportObject none;
    // A missing object yields the static one, so the setter has something to write to and the
    // template copy stays as it was.
    ReportObject *o = findIn(t.pages[pageIndex], name);
    return o ? *o : none;
  };
  auto *title = new QLabel(
      QStringLiteral("<b>%1</b> (%2)").arg(o.name.toHtmlEscaped(), objectKindCaption(o.kind)));
  form->addRow(title);
  e.line(QStringLiteral("Ad"), o.name, QStringLiteral("name"),
         [this, obj, name](Template &t, const QString &v) {
           const QString n = v.trimmed();
           // Comparing with the object's own name first lets a change of case through, such as
           // memo1 to Memo1, which the search could otherwise report as a name already taken.
           if (n.isEmpty() || (n.compare(name, Qt::CaseInsensitive) != 0 && t.findObject(n)))
             return; // names stay unique: the program fills pictures by name
           obj(t).name = n;
           m_selObjects = {n};
         });
  // The position is relative to the band's body. moveLeft keeps the width: an object at 10 and 40
  // wide, moved to 25, ends at 65. setLeft would keep the right edge at 50 and shrink the width to
  // 25.
  e.number(QStringLiteral("Sol"), o.rect.x(), 0, 2000, QStringLiteral("x"),
           [obj](Template &t, double v) { obj(t).rect.moveLeft(v); });
  e.number(QStringLiteral("Üst"), o.rect.y(), 0, 2000, QStringLiteral("y"),
           [obj](Template &t, double v) { obj(t).rect.moveTop(v); });
  // setWidth and setHeight keep the top-left corner, so the object grows or shrinks to the right
  // and downwards.
  e.number(QStringLiteral("Genişlik"), o.rect.width(), 0, 2000, QStringLiteral("w"),
           [obj](Template &t, double v) { obj(t).rect.setWidth(v); });
  e.number(QStringLiteral("Yükseklik"), o.rect.height(), 0, 2000, QStringLiteral("h"),
           [obj](Template &t, double v) { obj(t).rect.setHeight(v); });

  const bool textual = o.kind == ObjectKind::Text || o.kind == ObjectKind::RichText;
  // These four kinds share one field, text, under different labels: plain text, HTML, the
  // expression of a check box or the data field of a picture. Lines and rectangles get no text
  // box.
  if (textual || o.kind == ObjectKind::CheckBox || o.kind == ObjectKind::Picture) {
    const QString label = o.kind == ObjectKind::CheckBox   ? QStringLiteral("İşaret İfadesi")
                          : o.kind == ObjectKind::Picture  ? QStringLiteral("Veri Alanı")
                          : o.kind == ObjectKind::RichText ? QStringLiteral("HTML Metni")
                                                           : QStringLiteral("Metin");
    auto *text = new QPlainTextEdit(o.text);
    // The canvas looks for the box by this name to give it the focus on a double click, so the two
    // strings must stay the same.
    text->setObjectName(QStringLiteral("objectText"));
    text->setAccessibleName(label);
    text->setMinimumHeight(textual ? 90 : 40);
    text->setToolTip(
        QStringLiteral("Köşeli ayraç içindeki ifadeler hesaplanır: [rpOgrenci.\"ADI\"], [PAGE#], "
                       "[SUM(<ds.\"ALAN\">, MasterData1)], [IIF(...)], [YAZIYLA(...)]"));
    // The box got its text in the constructor, before this connection, so opening the panel sends
    // no edit. Each keystroke does, and the common merge key joins a run of typing into one undo
    // step.
    connect(text, &QPlainTextEdit::textChanged, text, [this, text, obj, name] {
      m_fromPanel = true;
      const QString v = text->toPlainText();
      edit(
          QStringLiteral("Metin"), [&](Template &t) { obj(t).text = v; },
          QStringLiteral("obj:") + name + QStringLiteral(":text"));
      m_fromPanel = false;
    });
    form->addRow(label, text);
  }
  if (textual) {
    auto *fontRow = new QWidget;
    auto *fl = new QHBoxLayout(fontRow);
    fl->setContentsMargins(0, 0, 0, 0);
    auto *family = new QFontComboBox;
    // Sizes the box for eight characters; otherwise the longest font name installed could force
    // the panel wider.
    family->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    family->setMinimumContentsLength(8);
    // Set before the connection below, since currentFontChanged is also sent when the program sets
    // the font.
    family->setCurrentFont(QFont(o.font.family));
    family->setAccessibleName(QStringLiteral("Yazı Tipi"));
    auto *size = new QDoubleSpinBox;
    // A stored size outside 4 to 96 is shown as the nearest limit, but the template keeps its own
    // value until the user changes it.
    size->setRange(4, 96);
    size->setDecimals(1);
    size->setValue(o.font.size);
    size->setAccessibleName(QStringLiteral("Yazı Boyutu"));
    size->setKeyboardTracking(false);
    fl->addWidget(family, 1);
    fl->addWidget(size);
    connect(family, &QFontComboBox::currentFontChanged, family, [obj, this, name](const QFont &f) {
      m_fromPanel = true;
      edit(
          QStringLiteral("Yazı Tipi"), [&](Template &t) { obj(t).font.family = f.family(); },
          QStringLiteral("obj:") + name + QStringLiteral(":font"));
      m_fromPanel = false;
    });
    connect(size, &QDoubleSpinBox::valueChanged, size, [obj, this, name](double v) {
      m_fromPanel = true;
      edit(
          QStringLiteral("Yazı Boyutu"), [&](Template &t) { obj(t).font.size = v; },
          QStringLiteral("obj:") + name + QStringLiteral(":size"));
      m_fromPanel = false;
    });
    form->addRow(QStringLiteral("Yazı Tipi"), fontRow);
    e.check(QStringLiteral("Kalın"), o.font.bold, QStringLiteral("bold"),
            [obj](Template &t, bool v) { obj(t).font.bold = v; });
    e.check(QStringLiteral("İtalik"), o.font.italic, QStringLiteral("italic"),
            [obj](Template &t, bool v) { obj(t).font.italic = v; });
    e.check(QStringLiteral("Altı Çizili"), o.font.underline, QStringLiteral("underline"),
            [obj](Template &t, bool v) { obj(t).font.underline = v; });
    e.color(QStringLiteral("Yazı Rengi"), o.color, false, QStringLiteral("color"),
            [obj](Template &t, const QColor &c) { obj(t).color = c; });
    // The index is cast straight to HAlign and back, so the entries must keep the order of the
    // enum's values. The same holds for the vertical alignment below.
    e.combo(QStringLiteral("Yatay Hizalama"),
            {QStringLiteral("Sola"), QStringLiteral("Ortaya"), QStringLiteral("Sağa"),
             QStringLiteral("İki Yana")},
            int(o.hAlign), QStringLiteral("halign"),
            [obj](Template &t, int i) { obj(t).hAlign = HAlign(i); });
    e.combo(QStringLiteral("Dikey Hizalama"),
            {QStringLiteral("Üste"), QStringLiteral("Ortaya"), QStringLiteral("Alta")},
            int(o.vAlign), QStringLiteral("valign"),
            [obj](Template &t, int i) { obj(t).vAlign = VAlign(i); });
    e.check(QStringLiteral("Sözcükleri Alt Satıra Kaydır"), o.wordWrap, QStringLiteral("wrap"),
            [obj](Template &t, bool v) { obj(t).wordWrap = v; });
    e.check(QStringLiteral("Büyüyebilir"), o.canGrow, QStringLiteral("grow"),
            [obj](Template &t, bool v) { obj(t).canGrow = v; });
    e.check(QStringLiteral("Küçülebilir"), o.canShrink, QStringLiteral("shrink"),
            [obj](Template &t, bool v) { obj(t).canShrink = v; });
    e.check(QStringLiteral("Bant Yüksekliğine Uzat"), o.stretchToBand, QStringLiteral("stretch"),
            [obj](Template &t, bool v) { obj(t).stretchToBand = v; });
    e.check(QStringLiteral("İfadeleri Hesapla"), o.allowExpressions, QStringLiteral("expr"),
            [obj](Template &t, bool v) { obj(t).allowExpressions = v; });
    e.check(QStringLiteral("Sıfırları Gizle"), o.hideZeros, QStringLiteral("zeros"),
            [obj](Template &t, bool v) { obj(t).hideZeros = v; });
    // Three lists must agree in order: these entries, the values of DisplayFormat::Kind and the
    // default patterns. Picking the second entry sets kind 1 and "#,##0.00 TL". The default
    // replaces a pattern the user typed before, even when the same kind is picked again.
    e.combo(QStringLiteral("Biçim"),
            {QStringLiteral("Yok"), QStringLiteral("Sayı"), QStringLiteral("Tarih"),
             QStringLiteral("Saat"), QStringLiteral("Tarih ve Saat")},
            int(o.format.kind), QStringLiteral("format"), [obj](Template &t, int i) {
              ReportObject &x = obj(t);
              x.format.kind = DisplayFormat::Kind(i);
              static const char *const defaults[] = {"", "#,##0.00 TL", "dd.MM.yyyy", "hh:mm",
                                                     "dd.MM.yyyy hh:mm"};
              x.format.pattern = QLatin1String(defaults[i]);
            });
    // The pattern box exists only if the object had a format when the panel was built. The last
    // branch below serves both time kinds.
    if (o.format.kind != DisplayFormat::Kind::None) {
      auto *pattern = new QComboBox;
      pattern->setEditable(true);
      pattern->setAccessibleName(QStringLiteral("Biçim Kalıbı"));
      if (o.format.kind == DisplayFormat::Kind::Number)
        pattern->addItems({QStringLiteral("#,##0.00 TL"), QStringLiteral("#,##0.00"),
                           QStringLiteral("#,##0"), QStringLiteral("0")});
      else if (o.format.kind == DisplayFormat::Kind::Date)
        pattern->addItems({QStringLiteral("dd.MM.yyyy"), QStringLiteral("d MMMM yyyy"),
                           QStringLiteral("dd.MM.yy")});
      else
        pattern->addItems({QStringLiteral("hh:mm"), QStringLiteral("dd.MM.yyyy hh:mm")});
      // addItems makes the first suggestion the current text, so the stored pattern has to be set
      // after it, and both have to come before the connection. Connected earlier, the signal would
      // write the first suggestion into the template.
      pattern->setCurrentText(o.format.pattern);
      connect(pattern, &QComboBox::currentTextChanged, pattern,
              [this, obj, name](const QString &v) {
                m_fromPanel = true;
                edit(
                    QStringLiteral("Biçim"), [&](Template &t) { obj(t).format.pattern = v; },
                    QStringLiteral("obj:") + name + QStringLiteral(":pattern"));
                m_fromPanel = false;
              });
      form->addRow(QStringLiteral("Biçim Kalıbı"), pattern);
    }
  }
  if (o.kind != ObjectKind::Line && o.kind != ObjectKind::CheckBox)
    e.color(QStringLiteral("Zemin Rengi"), o.fill, true, QStringLiteral("fill"),
            [obj](Template &t, const QColor &c) { obj(t).fill = c; });
  if (o.kind != ObjectKind::Line && o.kind != ObjectKind::CheckBox) {
    auto *frameRow = new QWidget;
    auto *fr = new QHBoxLayout(frameRow);
    fr->setContentsMargins(0, 0, 0, 0);
    // The numbers choose the side in three places: the initial check mark, the field written and
    // the end of the merge key. Because of that key, ticking left and then top makes two undo
    // steps.
    const std::pair<const char *, int> sides[] = {{"Sol", 0}, {"Üst", 1}, {"Sağ", 2}, {"Alt", 3}};
    for (const auto &side : sides) {
      auto *c = new QCheckBox(QString::fromUtf8(side.first));
      const int which = side.second;
      c->setChecked(which == 0   ? o.frame.left
                    : which == 1 ? o.frame.top
                    : which == 2 ? o.frame.right
                                 : o.frame.bottom);
      connect(c, &QCheckBox::toggled, c, [this, obj, name, which](bool v) {
        m_fromPanel = true;
        edit(
            QStringLiteral("Çerçeve"),
            [&](Template &t) {
              // The conditional expression yields the chosen field itself, not a copy, so the
              // assignment changes the frame in the template.
              FrameSpec &f = obj(t).frame;
              (which == 0 ? f.left : which == 1 ? f.top : which == 2 ? f.right : f.bottom) = v;
            },
            QStringLiteral("obj:") + name + QStringLiteral(":frame") + QString::number(which));
        m_fromPanel = false;
      });
      fr->addWidget(c);
    }
    form->addRow(QStringLiteral("Çerçeve"), frameRow);
  }
  // One field serves two purposes: frame.width is the thickness of the stroke for a line and of
  // the frame for the other kinds. The colour below is shared in the same way.
  e.number(o.kind == ObjectKind::Line ? QStringLiteral("Çizgi Kalınlığı")
                                      : QStringLiteral("Çerçeve Kalınlığı"),
           o.frame.width, 0, 10, QStringLiteral("fw"),
           [obj](Template &t, double v) { obj(t).frame.width = v; });
  e.color(o.kind == ObjectKind::Line ? QStringLiteral("Çizgi Rengi")
                                     : QStringLiteral("Çerçeve Rengi"),
          o.frame.color, false, QStringLiteral("fc"),
          [obj](Template &t, const QColor &c) { obj(t).frame.color = c; });
  if (o.kind == ObjectKind::Line)
    e.check(QStringLiteral("Çapraz"), o.diagonal, QStringLiteral("diag"),
            [obj](Template &t, bool v) { obj(t).diagonal = v; });
  if (o.kind == ObjectKind::Picture) {
    e.line(QStringLiteral("Resim Dosyası"), o.fileName, QStringLiteral("file"),
           [obj](Template &t, const QString &v) { obj(t).fileName = v; });
    e.check(QStringLiteral("En-Boy Oranını Koru"), o.keepAspect, QStringLiteral("aspect"),
            [obj](Template &t, bool v) { obj(t).keepAspect = v; });
    e.check(QStringLiteral("Ortala"), o.center, QStringLiteral("center"),
            [obj](Template &t, bool v) { obj(t).center = v; });
    auto *buttons = new QWidget;
    auto *bl = new QHBoxLayout(buttons);
    bl->setContentsMargins(0, 0, 0, 0);
    auto *load = new QPushButton(QStringLiteral("Resim Yükle…"));
    auto *clear = new QPushButton(QStringLiteral("Resmi Kaldır"));
    // Tells only of image data held in the template; a picture that has just a file name leaves
    // the button disabled.
    clear->setEnabled(!o.imageData.isEmpty());
    bl->addWidget(load);
    bl->addWidget(clear);
    connect(load, &QPushButton::clicked, load, [this, obj] {
      FileRequest req;
      req.caption = QStringLiteral("Resim Yükle");
      req.filter = QStringLiteral("Resimler (*.png *.jpg *.jpeg *.bmp *.gif)");
      req.save = false;
      const QString path = askFileName(this, req);
      // An empty path means that no file was chosen, and the template stays untouched.
      if (path.isEmpty())
        return;
      const QImage img(path);
      // A null image means the file could not be read or decoded. The user is told, and the
      // picture the object already had is kept.
      if (img.isNull()) {
        showMessage(this, QStringLiteral("Uyarı"),
                    QStringLiteral("\"%1\" resim olarak okunamadı.").arg(path));
        return;
      }
      // The image is encoded again as PNG, whatever its format was, and the bytes are stored in
      // the template. The object therefore does not depend on the chosen file afterwards, and
      // fileName is not changed.
      QByteArray png;
      QBuffer buf(&png);
      buf.open(QIODevice::WriteOnly);
      img.save(&buf, "PNG");
      edit(QStringLiteral("Resim Yükle"), [&](Template &t) { obj(t).imageData = png; });
    });
    connect(clear, &QPushButton::clicked, clear, [this, obj] {
      edit(QStringLiteral("Resmi Kaldır"), [&](Template &t) { obj(t).imageData.clear(); });
    });
    form->addRow(QString(), buttons);
    auto *hint = new QLabel(QStringLiteral(
        "Program bu ada bir resim verirse (ör. öğrencinin fotoğrafı) o resim basılır."));
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color:#555"));
    form->addRow(hint);
  }
}

void Designer::bandProperties(QFormLayout *form, const Band &b) {
  const QString name = b.name;
  const int pageIndex = m_page;
  Editors e(this, form, QStringLiteral("band:") + name, &m_fromPanel);
  // Finds the band again by name in the template being edited, in the same way as obj does for
  // objects, with a static band as the target when the name is gone.
  auto band = [name, pageIndex](Template &t) -> Band & {
    static Band none;
    Band *x = bandIn(t.pages[pageIndex], name);
    return x ? *x : none;
  };
  form->addRow(new QLabel(
      QStringLiteral("<b>%1</b> (%2)").arg(b.name.toHtmlEscaped(), bandTypeCaption(b.type))));
  e.line(QStringLiteral("Ad"), b.name, QStringLiteral("name"),
         [this, band, name](Template &t, const QString &v) {
           const QString n = v.trimmed();
           // As with objects, an empty name or one held by another band is refused, while a change
           // of case in the band's own name passes.
           if (n.isEmpty() || (n.compare(name, Qt::CaseInsensitive) != 0 && t.findBand(n)))
             return;
           band(t).name = n;
           m_selBand = n;
         });
  e.number(QStringLiteral("Yükseklik"), b.height, 0, 1000, QStringLiteral("height"),
           [band](Template &t, double v) { band(t).height = v; });
  // Data set and filter are offered for data bands, the link fields only for a DetailData band.
  // Their placeholder shows the form expected: detail field, equals sign, master field.
  if (isDataBand(b.type)) {
    auto *ds = new QComboBox;
    ds->setEditable(true);
    ds->setAccessibleName(QStringLiteral("Veri Kümesi"));
    ds->addItem(QString());
    for (DataSource *s : m_report->dataSources())
      ds->addItem(s->name());
    // The box is editable, so a data set the report does not offer at the moment is still shown
    // and kept. Being set before the connection, it causes no edit.
    ds->setCurrentText(b.dataSet);
    // Sent for picked entries and for each typed character alike. The name is trimmed, and the
    // shared merge key makes a typed name one undo step.
    connect(ds, &QComboBox::currentTextChanged, ds, [this, band, name](const QString &v) {
      m_fromPanel = true;
      edit(
          QStringLiteral("Veri Kümesi"), [&](Template &t) { band(t).dataSet = v.trimmed(); },
          QStringLiteral("band:") + name + QStringLiteral(":ds"));
      m_fromPanel = false;
    });
    form->addRow(QStringLiteral("Veri Kümesi"), ds);
    e.line(QStringLiteral("Süzgeç"), b.filter, QStringLiteral("filter"),
           [band](Template &t, const QString &v) { band(t).filter = v; });
    if (b.type == BandType::DetailData)
      e.line(QStringLiteral("Bağlantı Alanları"), b.linkFields, QStringLiteral("links"),
             [band](Template &t, const QString &v) { band(t).linkFields = v; })
          ->setPlaceholderText(QStringLiteral("DETAYALANI=ANAALAN"));
  }
  // The canvas shows this text in the band's caption, after the name and the data set.
  if (b.type == BandType::GroupHeader)
    e.line(QStringLiteral("Gruplama Koşulu"), b.condition, QStringLiteral("condition"),
           [band](Template &t, const QString &v) { band(t).condition = v; })
        ->setPlaceholderText(QStringLiteral("rpOgrenci.\"SINIFI\""));
  e.check(QStringLiteral("Büyüyebilir"), b.canGrow, QStringLiteral("grow"),
          [band](Template &t, bool v) { band(t).canGrow = v; });
  e.check(QStringLiteral("Küçülebilir"), b.canShrink, QStringLiteral("shrink"),
          [band](Template &t, bool v) { band(t).canShrink = v; });
  e.check(QStringLiteral("Bir Arada Tut"), b.keepTogether, QStringLiteral("keep"),
          [band](Template &t, bool v) { band(t).keepTogether = v; });
  e.check(QStringLiteral("Yeni Sayfada Başla"), b.startNewPage, QStringLiteral("newpage"),
          [band](Template &t, bool v) { band(t).startNewPage = v; });
  // Only the four header and footer bands of pages and columns have this choice; repeating on a
  // new page is offered for Header and GroupHeader alone.
  if (b.type == BandType::PageHeader || b.type == BandType::PageFooter ||
      b.type == BandType::ColumnHeader || b.type == BandType::ColumnFooter)
    e.check(QStringLiteral("İlk Sayfada Yazdır"), b.printOnFirstPage, QStringLiteral("first"),
            [band](Template &t, bool v) { band(t).printOnFirstPage = v; });
  if (b.type == BandType::Header || b.type == BandType::GroupHeader)
    e.check(QStringLiteral("Her Sayfada Tekrarla"), b.reprintOnNewPage, QStringLiteral("reprint"),
            [band](Template &t, bool v) { band(t).reprintOnNewPage = v; });
  auto *remove = new QPushButton(QStringLiteral("Bandı Sil"));
  // Captures the name by value, since b may be gone by the time the button is pressed.
  connect(remove, &QPushButton::clicked, remove, [this, name] { removeBand(name); });
  form->addRow(QString(), remove);
}

void Designer::pageProperties(QFormLayout *form) {
  const PageSpec &p = page();
  const int pageIndex = m_page;
  Editors e(this, form, QStringLiteral("page:") + QString::number(pageIndex), &m_fromPanel);
  // Unlike the lookups for objects and bands, this one has no fallback: the index must be valid in
  // the template being edited.
  auto pg = [pageIndex](Template &t) -> PageSpec & { return t.pages[pageIndex]; };
  form->addRow(new QLabel(QStringLiteral("<b>Sayfa</b>")));
  // The title belongs to the whole template, not to this page, so its setter takes the template
  // directly.
  e.line(QStringLiteral("Rapor Başlığı"), m_model.title, QStringLiteral("title"),
         [](Template &t, const QString &v) { t.title = v; });
  const QStringList papers = paperNames();
  // indexOf gives -1 for a paper that is not in the list, and the box then shows the first entry.
  // The template keeps its own paper until the user picks one. The setter holds the same list, so
  // index and name agree, and passes on the current orientation.
  e.combo(QStringLiteral("Kağıt"), papers, std::max(0, int(papers.indexOf(p.paper))),
          QStringLiteral("paper"),
          [pg, papers](Template &t, int i) { pg(t).setPaper(papers.at(i), pg(t).landscape); });
  // The reverse of the paper box: the paper stays as it is and only the orientation changes, entry
  // 1 being landscape.
  e.combo(QStringLiteral("Yönlendirme"), {QStringLiteral("Dikey"), QStringLiteral("Yatay")},
          p.landscape ? 1 : 0, QStringLiteral("orientation"),
          [pg](Template &t, int i) { pg(t).setPaper(pg(t).paper, i == 1); });
  // Width and height can be typed only for a custom paper, from 20 to 2000 mm. For the other
  // papers the size is not offered here.
  if (p.paper == u"Custom") {
    e.number(QStringLiteral("Genişlik"), p.width, 20, 2000, QStringLiteral("w"),
             [pg](Template &t, double v) { pg(t).width = v; });
    e.number(QStringLiteral("Yükseklik"), p.height, 20, 2000, QStringLiteral("h"),
             [pg](Template &t, double v) { pg(t).height = v; });
  }
  // Margins go from 0 to 100 mm. The canvas starts the bands at the left and top margins and takes
  // their width from the page's printable area.
  e.number(QStringLiteral("Sol Kenar"), p.leftMargin, 0, 100, QStringLiteral("ml"),
           [pg](Template &t, double v) { pg(t).leftMargin = v; });
  e.number(QStringLiteral("Üst Kenar"), p.topMargin, 0, 100, QStringLiteral("mt"),
           [pg](Template &t, double v) { pg(t).topMargin = v; });
  e.number(QStringLiteral("Sağ Kenar"), p.rightMargin, 0, 100, QStringLiteral("mr"),
           [pg](Template &t, double v) { pg(t).rightMargin = v; });
  e.number(QStringLiteral("Alt Kenar"), p.bottomMargin, 0, 100, QStringLiteral("mb"),
           [pg](Template &t, double v) { pg(t).bottomMargin = v; });
  auto *hint = new QLabel(
      QStringLiteral("Bir nesneyi ya da bandı seçerek özelliklerini değiştirin. Veri alanlarını "
                     "soldaki ağaçtan bantlara sürükleyebilirsiniz."));
  hint->setWordWrap(true);
  hint->setStyleSheet(QStringLiteral("color:#555"));
  form->addRow(hint);
}

} // namespace report
