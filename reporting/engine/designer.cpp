/*
 * Builds the report template editor window and carries out its editing operations. A change
 * normally goes through edit(), which alters a copy of m_model and pushes before and after
 * snapshots on the undo stack; the push runs redo(), and setModel() then installs the snapshot and
 * refreshes canvas, panel, tree and title. Selection is kept as names, not pointers, because each
 * such change replaces the whole model. The page index, the selection and the model are shared by
 * these operations, so code that selects a new object must do it after edit() has returned. The
 * report itself receives the template only in save(), while the preview renders the unsaved model.
 */
#include "reporting/engine/designer.h"

#include "reporting/engine/designer_p.h"
#include "reporting/engine/preview.h"
#include "reporting/engine/renderer.h"
#include "reporting/engine/report.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QUndoStack>
#include <QVBoxLayout>
#include <cmath>

namespace report {

namespace {

// ---------------------------------------------------------------- undo step

class TemplateCommand : public QUndoCommand {
public:
  // Holds two complete templates instead of a description of the change, so undo and redo do not
  // depend on the function that made the edit. An edit function therefore runs once, and a redo
  // brings back exactly the names and positions it produced.
  TemplateCommand(Designer *d, Template before, Template after, const QString &text, QString key)
      : QUndoCommand(text), m_d(d), m_before(std::move(before)), m_after(std::move(after)),
        m_key(std::move(key)) {}

  // QUndoStack tries to merge neighbouring commands only when their ids are equal and not -1, so
  // an empty key keeps an edit as a step of its own.
  int id() const override { return m_key.isEmpty() ? -1 : 1; }
  bool mergeWith(const QUndoCommand *other) override {
    const auto *o = static_cast<const TemplateCommand *>(other);
    // The id is shared by all keyed commands, so the key has to tell one run of changes from
    // another. Keeping m_before and taking over the newer m_after turns heights 10 to 12 and 12 to
    // 15 into one step from 10 to 15, and a single undo returns to 10.
    if (o->m_key != m_key)
      return false;
    m_after = o->m_after;
    return true;
  }
  // QUndoStack::push() calls redo() at once, and this call is what first applies a new edit.
  void redo() override { m_d->setModel(m_after); }
  void undo() override { m_d->setModel(m_before); }

private:
  // Not owned. The undo stack is a child of the designer, and deleting a command does not use this
  // pointer.
  Designer *m_d;
  Template m_before, m_after;
  QString m_key;
};

// The data tree hands "[dataset."FIELD"]" to the canvas when dragged.
class DataTree : public QTreeWidget {
public:
  using QTreeWidget::QTreeWidget;

protected:
  QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override {
    // Only leaf items carry an expression in UserRole. Headings such as a dataset name have none,
    // and a null result keeps Qt from starting a drag for them.
    if (items.isEmpty() || items.first()->data(0, Qt::UserRole).toString().isEmpty())
      return nullptr;
    auto *m = new QMimeData;
    m->setText(items.first()->data(0, Qt::UserRole).toString());
    return m;
  }
  QStringList mimeTypes() const override { return {QStringLiteral("text/plain")}; }
};

} // namespace

// ---------------------------------------------------------------- Designer

Designer::Designer(Report *report, QWidget *parent)
    : QDialog(parent), m_report(report), m_model(report->layout()), m_undo(new QUndoStack(this)) {
  // This replacement bypasses the undo stack, so a designer opened on an empty layout starts
  // unmodified and the blank page cannot be undone.
  if (m_model.pages.isEmpty())
    m_model = Template::blank();
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  // Must come before the calls below, which use the canvas, the property layout and the other
  // widgets created here.
  buildUi();
  resize(roomyWindowSize(parent));
  m_canvas->rebuild();
  rebuildProperties();
  updateTitle();
  // setModel() also updates the title, but it runs inside redo() or undo(), before the stack has
  // moved its index, so isModified() can still give the old answer there. This signal comes after
  // the move and sets the asterisk correctly.
  connect(m_undo, &QUndoStack::cleanChanged, this, &Designer::updateTitle);
}

Designer::~Designer() {
  // The scene deselects its items as it goes; nothing is to hear that.
  m_canvas->scene()->disconnect(m_canvas);
}

// Follows the stack's clean mark, not a flag: undoing back to the saved step makes the template
// count as unmodified again.
bool Designer::isModified() const {
  return !m_undo->isClean();
}

void Designer::buildUi() {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto *bar = new QToolBar(this);
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  bar->setIconSize(QSize(16, 16));
  layout->addWidget(bar);
  QStyle *st = style();
  // Captures locals by reference, so it may be called only while buildUi() runs. The slot may be a
  // lambda or a member function, and an empty key leaves the action without a shortcut or a key
  // hint in its tooltip.
  auto add = [&](const QString &text, QStyle::StandardPixmap icon, auto slot,
                 const QKeySequence &key = {}) {
    QAction *a = bar->addAction(st->standardIcon(icon), text);
    if (!key.isEmpty()) {
      a->setShortcut(key);
      a->setToolTip(text + QStringLiteral(" (") + key.toString() + QLatin1Char(')'));
    }
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  add(
      QStringLiteral("Kaydet"), QStyle::SP_DialogSaveButton, [this] { save(); },
      QKeySequence(Qt::CTRL | Qt::Key_S));
  add(QStringLiteral("Önizleme"), QStyle::SP_FileDialogContentsView, &Designer::showPreview,
      QKeySequence(Qt::Key_F5));
  bar->addSeparator();
  QAction *undo = m_undo->createUndoAction(this, QStringLiteral("Geri Al"));
  undo->setIcon(st->standardIcon(QStyle::SP_ArrowBack));
  undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  undo->setText(QStringLiteral("Geri Al"));
  // Qt's undo action appends the command text to its prefix whenever that text changes. This
  // connection is made after Qt's own, so it runs later and puts the short caption back, keeping
  // the toolbar button from changing width.
  connect(m_undo, &QUndoStack::undoTextChanged, undo,
          [undo] { undo->setText(QStringLiteral("Geri Al")); });
  QAction *redo = m_undo->createRedoAction(this, QStringLiteral("Yinele"));
  redo->setIcon(st->standardIcon(QStyle::SP_ArrowForward));
  redo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
  redo->setText(QStringLiteral("Yinele"));
  connect(m_undo, &QUndoStack::redoTextChanged, redo,
          [redo] { redo->setText(QStringLiteral("Yinele")); });
  bar->addAction(undo);
  bar->addAction(redo);
  add(QStringLiteral("Kopyala"), QStyle::SP_FileIcon, &Designer::copySelection,
      QKeySequence(Qt::CTRL | Qt::Key_C));
  add(QStringLiteral("Yapıştır"), QStyle::SP_FileLinkIcon, &Designer::paste,
      QKeySequence(Qt::CTRL | Qt::Key_V));
  add(QStringLiteral("Sil"), QStyle::SP_TrashIcon, &Designer::removeSelection);
  bar->addSeparator();

  auto *insert = new QToolButton(bar);
  insert->setText(QStringLiteral("Nesne Ekle"));
  insert->setIcon(st->standardIcon(QStyle::SP_FileDialogNewFolder));
  insert->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  insert->setPopupMode(QToolButton::InstantPopup);
  auto *insertMenu = new QMenu(insert);
  for (ObjectKind k : {ObjectKind::Text, ObjectKind::RichText, ObjectKind::Picture,
                       ObjectKind::Line, ObjectKind::Rectangle, ObjectKind::CheckBox})
    insertMenu->addAction(objectKindCaption(k), this, [this, k] { insertObject(k); });
  insert->setMenu(insertMenu);
  bar->addWidget(insert);

  auto *bands = new QToolButton(bar);
  bands->setText(QStringLiteral("Bant Ekle"));
  bands->setIcon(st->standardIcon(QStyle::SP_FileDialogListView));
  bands->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  bands->setPopupMode(QToolButton::InstantPopup);
  auto *bandMenu = new QMenu(bands);
  for (BandType t : allBandTypes())
    bandMenu->addAction(bandTypeCaption(t), this, [this, t] { addBand(t); });
  bandMenu->addSeparator();
  bandMenu->addAction(QStringLiteral("Seçili Bandı Sil"), this, [this] {
    if (!m_selBand.isEmpty())
      removeBand(m_selBand);
  });
  bands->setMenu(bandMenu);
  bar->addWidget(bands);

  auto *alignButton = new QToolButton(bar);
  alignButton->setText(QStringLiteral("Hizala"));
  alignButton->setIcon(st->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton));
  alignButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  alignButton->setPopupMode(QToolButton::InstantPopup);
  auto *alignMenu = new QMenu(alignButton);
  const std::pair<const char *, Alignment> aligns[] = {
      {"Sol Kenarları Hizala", Alignment::Left}, {"Sağ Kenarları Hizala", Alignment::Right},
      {"Üst Kenarları Hizala", Alignment::Top},  {"Alt Kenarları Hizala", Alignment::Bottom},
      {"Aynı Genişlik", Alignment::SameWidth},   {"Aynı Yükseklik", Alignment::SameHeight}};
  for (const auto &a : aligns) {
    // Copied into a local so that the lambda holds the value; the array it comes from is gone when
    // the menu is used.
    const Alignment how = a.second;
    alignMenu->addAction(QString::fromUtf8(a.first), this, [this, how] { align(how); });
  }
  alignButton->setMenu(alignMenu);
  bar->addWidget(alignButton);
  add(QStringLiteral("Değişkenler"), QStyle::SP_FileDialogInfoView, &Designer::editVariables);
  bar->addSeparator();
  m_zoom = new QComboBox(bar);
  m_zoom->setAccessibleName(QStringLiteral("Yakınlaştırma"));
  for (int z : {50, 75, 100, 125, 150, 200, 300})
    m_zoom->addItem(QStringLiteral("%%1").arg(z), z);
  // Index 2 is the 100 entry; it must be changed together with the list above if entries are added
  // before it.
  m_zoom->setCurrentIndex(2);
  connect(m_zoom, &QComboBox::activated, this,
          [this](int i) { m_canvas->setZoom(m_zoom->itemData(i).toInt()); });
  bar->addWidget(m_zoom);
  bar->addSeparator();
  add(QStringLiteral("Kapat"), QStyle::SP_DialogCloseButton, &Designer::reject);

  auto *split = new QSplitter(this);
  m_tree = new DataTree(split);
  m_tree->setHeaderLabel(QStringLiteral("Veri Kümeleri ve Değişkenler"));
  m_tree->setAccessibleName(QStringLiteral("Veri Kümeleri ve Değişkenler"));
  m_tree->setDragEnabled(true);
  m_tree->setDragDropMode(QAbstractItemView::DragOnly);
  m_tree->setToolTip(QStringLiteral("Alanları sürükleyip bir banda bırakın."));

  auto *center = new QWidget(split);
  auto *cl = new QVBoxLayout(center);
  cl->setContentsMargins(0, 0, 0, 0);
  cl->setSpacing(0);
  m_pages = new QTabBar(center);
  for (const PageSpec &p : std::as_const(m_model.pages))
    m_pages->addTab(p.name.isEmpty() ? QStringLiteral("Sayfa") : p.name);
  // Connected only after the tabs are added, because the first addTab() already emits
  // currentChanged and m_canvas does not exist yet at that point. Later a page change drops the
  // selection, since the selected names belong to the page being left.
  connect(m_pages, &QTabBar::currentChanged, this, [this](int i) {
    if (i < 0 || i >= m_model.pages.size())
      return;
    m_page = i;
    m_selObjects.clear();
    m_selBand.clear();
    m_canvas->rebuild();
    rebuildProperties();
  });
  m_pages->setVisible(m_model.pages.size() > 1);
  cl->addWidget(m_pages);
  m_canvas = new DesignerCanvas(this, center);
  m_canvas->setAccessibleName(QStringLiteral("Tasarım Alanı"));
  cl->addWidget(m_canvas, 1);

  m_propertyHost = new QScrollArea(split);
  auto *scroll = static_cast<QScrollArea *>(m_propertyHost);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setMinimumWidth(340);
  auto *holder = new QWidget;
  m_propertyLayout = new QVBoxLayout(holder);
  m_propertyLayout->setContentsMargins(6, 6, 6, 6);
  scroll->setWidget(holder);

  // The three widgets already have the splitter as parent; adding them again fixes their order
  // from left to right, on which the stretch factor for index 1 and the three sizes rely.
  split->addWidget(m_tree);
  split->addWidget(center);
  split->addWidget(m_propertyHost);
  split->setStretchFactor(1, 1);
  split->setSizes({220, 760, 360});
  layout->addWidget(split, 1);
  m_status = new QLabel(this);
  m_status->setContentsMargins(8, 3, 8, 3);
  layout->addWidget(m_status);
  fillTree();
}

// Rebuilds the whole tree from the report's data sources and from m_model.variables. Each leaf
// stores the exact expression that a drag will put on the canvas, which can differ from the text
// shown.
void Designer::fillTree() {
  m_tree->clear();
  for (DataSource *s : m_report->dataSources()) {
    auto *top = new QTreeWidgetItem(m_tree, QStringList(s->name()));
    top->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
    for (const QString &f : s->fieldNames()) {
      auto *item = new QTreeWidgetItem(top, QStringList(f));
      // Both texts are passed to one arg() call, so a percent marker inside a dataset name is not
      // replaced by the field name. A dataset Items with field CODE gives [Items."CODE"].
      item->setData(0, Qt::UserRole, QStringLiteral("[%1.\"%2\"]").arg(s->name(), f));
    }
  }
  auto *vars = new QTreeWidgetItem(m_tree, QStringList(QStringLiteral("Değişkenler")));
  // The report's names come first, and a template variable is added only if no name listed so far
  // equals it without regard to case, so Total and TOTAL give one entry.
  QStringList names = m_report->variableNames();
  for (const Variable &v : std::as_const(m_model.variables))
    if (!names.contains(v.name, Qt::CaseInsensitive))
      names << v.name;
  for (const QString &n : std::as_const(names)) {
    auto *item = new QTreeWidgetItem(vars, QStringList(n));
    item->setData(0, Qt::UserRole, QStringLiteral("[%1]").arg(n));
  }
  auto *system = new QTreeWidgetItem(m_tree, QStringList(QStringLiteral("Sistem Değişkenleri")));
  const std::pair<const char *, const char *> sys[] = {{"PAGE#", "Sayfa No"},
                                                       {"TOTALPAGES#", "Toplam Sayfa"},
                                                       {"LINE#", "Satır No"},
                                                       {"DATE", "Tarih"},
                                                       {"TIME", "Saat"}};
  for (const auto &s : sys) {
    auto *item =
        new QTreeWidgetItem(system, QStringList(QStringLiteral("%1 (%2)").arg(
                                        QLatin1String(s.first), QString::fromUtf8(s.second))));
    item->setData(0, Qt::UserRole, QStringLiteral("[%1]").arg(QLatin1String(s.first)));
  }
  m_tree->expandAll();
}

void Designer::updateTitle() {
  const QString file = m_report->fileName().isEmpty() ? QStringLiteral("Yeni Şablon")
                                                      : QFileInfo(m_report->fileName()).fileName();
  setWindowTitle(QStringLiteral("Rapor Tasarımcısı - ") + file +
                 (isModified() ? QStringLiteral(" *") : QString()));
}

// The one place where a new model is installed, reached from both redo() and undo(). It must leave
// the page index and the selection valid for a template that may lack the objects selected before.
void Designer::setModel(const Template &t) {
  // Compared before m_model is overwritten; the tree is refilled only for a change of variables,
  // so ordinary edits do not rebuild it and expand it again.
  const bool varsChanged = t.variables != m_model.variables;
  m_model = t;
  if (m_model.pages.isEmpty())
    m_model.pages.append(Template::blank().pages.first());
  m_page = std::clamp(m_page, 0, int(m_model.pages.size()) - 1);
  PageSpec &p = page();
  // Names that still exist stay selected, so a moved object keeps its selection, while undoing an
  // insertion removes the inserted name from it.
  m_selObjects.removeIf([&](const QString &n) { return !findIn(p, n); });
  if (!m_selBand.isEmpty() && !bandIn(p, m_selBand))
    m_selBand.clear();
  m_canvas->rebuild();
  if (!m_fromPanel)
    rebuildProperties();
  if (varsChanged)
    fillTree();
  updateTitle();
}

// The change function works on a copy and must touch only the template it is given. Callers may
// pass m_selObjects or m_selBand by reference into it, and setModel() can alter those during the
// push, so such arguments must not be read after this call.
void Designer::edit(const QString &text, const std::function<void(Template &)> &change,
                    const QString &mergeKey) {
  Template after = m_model;
  change(after);
  // An edit that changes nothing, such as a move of an object already at 0 further to the left,
  // leaves no undo step and does not mark the template as modified.
  if (after == m_model)
    return;
  m_undo->push(new TemplateCommand(this, m_model, after, text, mergeKey));
}

// Objects and a band are never selected together here: with a non-empty object list the band
// argument is ignored.
void Designer::select(const QStringList &objects, const QString &band) {
  m_selObjects = objects;
  m_selBand = objects.isEmpty() ? band : QString();
  m_canvas->rebuild();
  rebuildProperties();
}

// Chooses the band for a new object: the selected band, else the band holding the first selected
// object, else the first data band, else the first band. The result is empty only if no band is
// selected and the page has none.
QString Designer::targetBand() const {
  if (!m_selBand.isEmpty())
    return m_selBand;
  const PageSpec &p = page();
  if (!m_selObjects.isEmpty())
    for (const Band &b : p.bands)
      for (const ReportObject &o : b.objects)
        if (o.name.compare(m_selObjects.first(), Qt::CaseInsensitive) == 0)
          return b.name;
  for (const Band &b : p.bands)
    if (isDataBand(b.type))
      return b.name;
  return p.bands.isEmpty() ? QString() : p.bands.first().name;
}

void Designer::insertObject(ObjectKind kind) {
  QString band = targetBand();
  if (band.isEmpty())
    band = addBand(BandType::ReportTitle);
  addObject(kind, band, QPointF(2, 1));
}

// Returns the new object's name, or an empty string if the band is not on the current page. That
// check has to precede edit(), whose function uses the band pointer without testing it.
QString Designer::addObject(ObjectKind kind, const QString &band, const QPointF &posMm,
                            const QString &text) {
  if (!bandIn(page(), band))
    return {};
  const char *prefix = "Memo";
  QSizeF size(40, 5);
  switch (kind) {
  case ObjectKind::RichText:
    prefix = "Rich";
    size = QSizeF(80, 15);
    break;
  case ObjectKind::Picture:
    prefix = "Picture";
    size = QSizeF(30, 30);
    break;
  case ObjectKind::Line:
    prefix = "Line";
    size = QSizeF(40, 0);
    break;
  case ObjectKind::Rectangle:
    prefix = "Shape";
    size = QSizeF(30, 15);
    break;
  case ObjectKind::CheckBox:
    prefix = "CheckBox";
    size = QSizeF(4, 4);
    break;
  default:
    break;
  }
  const QString name = m_model.uniqueName(QLatin1String(prefix));
  const double printable = page().printable().width();
  edit(QStringLiteral("Nesne Ekle"), [&](Template &t) {
    Band *b = bandIn(t.pages[m_page], band);
    ReportObject o;
    o.kind = kind;
    o.name = name;
    // Keeps the object inside the printable width: with 190 printable and a width of 40, x 170
    // becomes 150. The inner max keeps the upper limit from falling below 0 when the object is
    // wider than the page, as std::clamp needs ordered limits.
    const double x = std::clamp(posMm.x(), 0.0, std::max(0.0, printable - size.width()));
    o.rect = QRectF(QPointF(x, std::max(0.0, posMm.y())), size);
    if (kind == ObjectKind::Text)
      o.text = text.isEmpty() ? QStringLiteral("Metin") : text;
    else if (kind == ObjectKind::RichText)
      o.text = text.isEmpty() ? QStringLiteral("<p>Metin</p>") : text;
    else if (kind == ObjectKind::CheckBox)
      o.text = text;
    else if (kind == ObjectKind::Rectangle)
      o.frame.setAll(true);
    b->objects.append(o);
    // The band grows to hold the object but does not shrink: an object at y 8 with height 5 raises
    // a band of 10 to 13.
    b->height = std::max(b->height, o.rect.bottom());
  });
  select({name});
  return name;
}

QString Designer::addBand(BandType type) {
  const QString prefix = bandTypeName(type);
  const QString name = m_model.uniqueName(prefix);
  edit(QStringLiteral("Bant Ekle"), [&](Template &t) {
    PageSpec &p = t.pages[m_page];
    Band b;
    b.type = type;
    b.name = name;
    // The conditional covers the whole comparison, so both data band types start at 6 and the
    // others at 10.
    b.height = type == BandType::MasterData || type == BandType::DetailData ? 6 : 10;
    if (isDataBand(type) && !m_report->dataSources().isEmpty())
      b.dataSet = m_report->dataSources().first()->name();
    // Bands go where they print: after the last band of an earlier kind.
    const QList<BandType> &order = allBandTypes();
    // Stops at the first band whose kind comes later in the order. With kinds at positions 0, 3
    // and 5, a new band of kind 3 goes in at index 2, behind the existing one of its kind; if no
    // later kind is found it goes at the end.
    int at = int(p.bands.size());
    for (int i = 0; i < p.bands.size(); ++i)
      if (order.indexOf(p.bands[i].type) > order.indexOf(type)) {
        at = i;
        break;
      }
    p.bands.insert(at, b);
  });
  select({}, name);
  return name;
}

void Designer::moveObjects(const QStringList &names, const QPointF &deltaMm) {
  edit(QStringLiteral("Taşı"), [&](Template &t) {
    for (const QString &n : names)
      if (ReportObject *o = findIn(t.pages[m_page], n)) {
        QPointF p = o->rect.topLeft() + deltaMm;
        // Each object is limited on its own: moving objects at x 5 and 20 by -10 puts them at 0
        // and 10.
        p.setX(std::max(0.0, p.x()));
        p.setY(std::max(0.0, p.y()));
        o->rect.moveTopLeft(p);
      }
  });
}

void Designer::placeObjects(const QList<Placement> &placements) {
  edit(QStringLiteral("Taşı"), [&](Template &t) {
    PageSpec &p = t.pages[m_page];
    for (const Placement &pl : placements) {
      Band *from = nullptr;
      ReportObject *o = findIn(p, pl.name, &from);
      Band *to = bandIn(p, pl.band);
      if (!o || !to)
        continue;
      // A copy is needed because o points into the source band's list, and removing the entry
      // below would leave it dangling. An object that changes bands is appended, so it becomes the
      // last one in its new band.
      ReportObject moved = *o;
      moved.rect.moveTopLeft(QPointF(std::max(0.0, pl.pos.x()), std::max(0.0, pl.pos.y())));
      if (from == to) {
        *o = moved;
      } else {
        from->objects.removeIf([&](const ReportObject &x) { return x.name == moved.name; });
        to = bandIn(p, pl.band);
        to->objects.append(moved);
      }
      to->height = std::max(to->height, moved.rect.bottom());
    }
  });
}

void Designer::setObjectRect(const QString &name, const QRectF &rectMm) {
  edit(QStringLiteral("Boyutlandır"), [&](Template &t) {
    Band *b = nullptr;
    if (ReportObject *o = findIn(t.pages[m_page], name, &b)) {
      // A rectangle dragged past its opposite edge has a negative size: x 30 with width -10
      // becomes x 20 with width 10. The shift to non-negative coordinates that follows keeps this
      // size.
      o->rect = rectMm.normalized();
      o->rect.moveTopLeft(QPointF(std::max(0.0, o->rect.x()), std::max(0.0, o->rect.y())));
      b->height = std::max(b->height, o->rect.bottom());
    }
  });
}

void Designer::resizeObjects(const QStringList &names, const QSizeF &deltaMm) {
  edit(QStringLiteral("Boyutlandır"), [&](Template &t) {
    for (const QString &n : names)
      if (ReportObject *o = findIn(t.pages[m_page], n)) {
        // Sizes stop at 0 instead of turning negative, which lets a line keep its zero height.
        o->rect.setWidth(std::max(0.0, o->rect.width() + deltaMm.width()));
        o->rect.setHeight(std::max(0.0, o->rect.height() + deltaMm.height()));
      }
  });
}

void Designer::setBandHeight(const QString &band, double height) {
  edit(
      QStringLiteral("Bant Yüksekliği"),
      [&](Template &t) {
        if (Band *b = bandIn(t.pages[m_page], band))
          b->height = std::max(0.0, height);
      },
      QStringLiteral("height:") + band);
}

void Designer::removeObjects(const QStringList &names) {
  if (names.isEmpty())
    return;
  edit(QStringLiteral("Sil"), [&](Template &t) {
    for (Band &b : t.pages[m_page].bands)
      b.objects.removeIf(
          [&](const ReportObject &o) { return names.contains(o.name, Qt::CaseInsensitive); });
  });
}

void Designer::removeBand(const QString &band) {
  edit(QStringLiteral("Bant Sil"), [&](Template &t) {
    // The band's objects are stored inside it and go with it; undo restores both from the
    // snapshot.
    t.pages[m_page].bands.removeIf(
        [&](const Band &b) { return b.name.compare(band, Qt::CaseInsensitive) == 0; });
  });
}

void Designer::removeSelection() {
  if (!m_selObjects.isEmpty())
    removeObjects(m_selObjects);
  else if (!m_selBand.isEmpty())
    removeBand(m_selBand);
}

// The first selected object is the reference and stays as it is; the others follow it. Vertical
// positions are measured within each object's own band, so equal tops in two bands mean equal
// distances from the tops of those bands.
void Designer::align(Alignment how) {
  if (m_selObjects.size() < 2)
    return;
  const ReportObject *ref = findIn(page(), m_selObjects.first());
  if (!ref)
    return;
  const QRectF r = ref->rect;
  edit(QStringLiteral("Hizala"), [&](Template &t) {
    for (int i = 1; i < m_selObjects.size(); ++i) {
      ReportObject *o = findIn(t.pages[m_page], m_selObjects.at(i));
      if (!o)
        continue;
      switch (how) {
      case Alignment::Left:
        o->rect.moveLeft(r.left());
        break;
      case Alignment::Right:
        // Moves the object without resizing it: against a right edge at 100, an object 20 wide
        // gets its left edge at 80.
        o->rect.moveRight(r.right());
        break;
      case Alignment::Top:
        o->rect.moveTop(r.top());
        break;
      case Alignment::Bottom:
        o->rect.moveBottom(r.bottom());
        break;
      case Alignment::SameWidth:
        o->rect.setWidth(r.width());
        break;
      case Alignment::SameHeight:
        o->rect.setHeight(r.height());
        break;
      }
    }
  });
}

// Stores copies of the objects with the names of their bands, so pasting still works after the
// originals are deleted. Copying with nothing selected empties the clipboard.
void Designer::copySelection() {
  m_clipboard.clear();
  for (const QString &n : std::as_const(m_selObjects)) {
    Band *b = nullptr;
    if (ReportObject *o = findIn(page(), n, &b))
      m_clipboard.append({b->name, *o});
  }
  if (!m_clipboard.isEmpty())
    m_status->setText(QStringLiteral("%1 nesne kopyalandı.").arg(m_clipboard.size()));
}

void Designer::paste() {
  if (m_clipboard.isEmpty())
    return;
  QStringList names;
  const QString target = m_selBand;
  edit(QStringLiteral("Yapıştır"), [&](Template &t) {
    for (const auto &[bandName, object] : std::as_const(m_clipboard)) {
      // A selected band receives everything; otherwise each object returns to the band it was
      // copied from, or to the page's first band if that one is not there. On a page without bands
      // nothing is pasted.
      Band *b = bandIn(t.pages[m_page], target.isEmpty() ? bandName : target);
      if (!b && !t.pages[m_page].bands.isEmpty())
        b = &t.pages[m_page].bands.first();
      if (!b)
        continue;
      ReportObject o = object;
      // Asks t, not m_model, because t already holds the objects pasted earlier in this loop and
      // their names must be avoided too.
      o.name = t.uniqueName(o.kind == ObjectKind::Text ? QStringLiteral("Memo")
                                                       : objectKindName(o.kind));
      // The shift keeps a copy from covering its original: one copied at (10, 5) lands at (12, 7).
      // The clipboard entry is unchanged, so a second paste into the same band lands there again.
      o.rect.translate(2, 2);
      b->objects.append(o);
      b->height = std::max(b->height, o.rect.bottom());
      names << o.name;
    }
  });
  select(names);
}

// Returns false if the file dialog is cancelled or writing fails. In both cases the report and the
// clean mark stay untouched, and reject() relies on this to keep the window open.
bool Designer::save() {
  QString path = m_report->fileName();
  if (path.isEmpty()) {
    FileRequest req;
    req.caption = QStringLiteral("Şablonu Kaydet");
    req.filter = QStringLiteral("Rapor Şablonu (*.fr3)");
    req.suggestedName = QStringLiteral("rapor.fr3");
    path = askFileName(this, req);
    if (path.isEmpty())
      return false;
  }
  QString error;
  if (!saveTemplateFile(path, m_model, &error)) {
    showMessage(this, QStringLiteral("Uyarı"), error);
    return false;
  }
  m_report->setTemplate(m_model, path);
  m_undo->setClean();
  m_saved = true;
  m_status->setText(QStringLiteral("\"%1\" kaydedildi.").arg(QFileInfo(path).fileName()));
  // Needed besides the cleanChanged signal, which is not emitted if the stack was already clean,
  // as when a new template is saved without edits and only the file name changes.
  updateTitle();
  return true;
}

PreparedReport Designer::prepareCurrent() const {
  Renderer r(m_model, m_report->renderInput());
  return r.run();
}

void Designer::showPreview() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  PreparedReport prepared = prepareCurrent();
  // Restored before the modal preview opens, since exec() returns only when that window closes and
  // the wait cursor would stay until then.
  QApplication::restoreOverrideCursor();
  PreviewWindow w(this);
  w.setReport(std::move(prepared));
  w.exec();
}

// Escape and the window's close button arrive here as well as the toolbar action. A negative
// answer keeps the designer open, 0 closes it without saving, and a positive answer closes it only
// if save() succeeds.
void Designer::reject() {
  if (isModified()) {
    const int answer = askQuestion(this, QStringLiteral("Değişiklikler kaydedilsin mi?"));
    if (answer < 0 || (answer > 0 && !save()))
      return;
  }
  QDialog::reject();
}

void Designer::editVariables() {
  QDialog dialog(this);
  dialog.setWindowTitle(QStringLiteral("Değişkenler"));
  auto *l = new QVBoxLayout(&dialog);
  auto *table = new QTableWidget(int(m_model.variables.size()), 2, &dialog);
  table->setHorizontalHeaderLabels({QStringLiteral("Ad"), QStringLiteral("İfade")});
  table->horizontalHeader()->setStretchLastSection(true);
  for (int i = 0; i < m_model.variables.size(); ++i) {
    table->setItem(i, 0, new QTableWidgetItem(m_model.variables.at(i).name));
    table->setItem(i, 1, new QTableWidgetItem(m_model.variables.at(i).expression));
  }
  l->addWidget(new QLabel(
      QStringLiteral("Programın vermediği değişkenler bu ifadelerle hesaplanır."), &dialog));
  l->addWidget(table);
  auto *row = new QHBoxLayout;
  auto *addButton = new QPushButton(QStringLiteral("Ekle"), &dialog);
  auto *removeButton = new QPushButton(QStringLiteral("Çıkar"), &dialog);
  row->addWidget(addButton);
  row->addWidget(removeButton);
  row->addStretch();
  l->addLayout(row);
  connect(addButton, &QPushButton::clicked, table, [table] {
    table->insertRow(table->rowCount());
    // A new row has no items, and editItem() needs one to open the name cell for typing at once.
    table->setItem(table->rowCount() - 1, 0, new QTableWidgetItem);
    table->setItem(table->rowCount() - 1, 1, new QTableWidgetItem);
    table->editItem(table->item(table->rowCount() - 1, 0));
  });
  connect(removeButton, &QPushButton::clicked, table, [table] {
    if (table->currentRow() >= 0)
      table->removeRow(table->currentRow());
  });
  auto *buttons = new QDialogButtonBox(&dialog);
  buttons->addButton(QStringLiteral("Tamam"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("İptal"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  l->addWidget(buttons);
  dialog.resize(520, 360);
  // The table is a working copy, so cancelling leaves the model as it was and no undo step
  // appears.
  if (dialog.exec() != QDialog::Accepted)
    return;
  QList<Variable> vars;
  for (int i = 0; i < table->rowCount(); ++i) {
    const QString name = table->item(i, 0) ? table->item(i, 0)->text().trimmed() : QString();
    // Rows whose name is blank after trimming are dropped, so an added row left empty has no
    // effect. The expression is kept exactly as typed.
    if (!name.isEmpty())
      vars.append({name, table->item(i, 1) ? table->item(i, 1)->text() : QString()});
  }
  // The whole list is replaced in one undo step; setModel() sees that the variables differ and
  // refills the data tree.
  edit(QStringLiteral("Değişkenler"), [&](Template &t) { t.variables = vars; });
}

} // namespace report
