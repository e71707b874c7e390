#include "reporting/engine/designer.h"

#include "reporting/engine/preview.h"
#include "reporting/engine/renderer.h"
#include "reporting/engine/report.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QStyleOptionGraphicsItem>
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

constexpr double kCaption = 5.0; // mm above each band body
constexpr double kBandGap = 1.5; // mm between bands
constexpr double kGrid = 0.5;    // mm the mouse snaps to

double snap(double v) {
  return std::round(v / kGrid) * kGrid;
}

// ---------------------------------------------------------------- undo step

class TemplateCommand : public QUndoCommand {
public:
  TemplateCommand(Designer *d, Template before, Template after, const QString &text, QString key)
      : QUndoCommand(text), m_d(d), m_before(std::move(before)), m_after(std::move(after)),
        m_key(std::move(key)) {}

  int id() const override { return m_key.isEmpty() ? -1 : 1; }
  bool mergeWith(const QUndoCommand *other) override {
    const auto *o = static_cast<const TemplateCommand *>(other);
    if (o->m_key != m_key)
      return false;
    m_after = o->m_after;
    return true;
  }
  void redo() override { m_d->setModel(m_after); }
  void undo() override { m_d->setModel(m_before); }

private:
  Designer *m_d;
  Template m_before, m_after;
  QString m_key;
};

ReportObject *findIn(PageSpec &p, const QString &name, Band **band = nullptr) {
  for (Band &b : p.bands)
    for (ReportObject &o : b.objects)
      if (o.name.compare(name, Qt::CaseInsensitive) == 0) {
        if (band)
          *band = &b;
        return &o;
      }
  return nullptr;
}

Band *bandIn(PageSpec &p, const QString &name) {
  for (Band &b : p.bands)
    if (b.name.compare(name, Qt::CaseInsensitive) == 0)
      return &b;
  return nullptr;
}

QColor bandColor(BandType t) {
  switch (t) {
  case BandType::MasterData:
  case BandType::DetailData:
    return QColor(198, 224, 245);
  case BandType::GroupHeader:
  case BandType::GroupFooter:
    return QColor(214, 236, 204);
  case BandType::PageHeader:
  case BandType::PageFooter:
  case BandType::ColumnHeader:
  case BandType::ColumnFooter:
    return QColor(245, 230, 196);
  default:
    return QColor(230, 214, 240);
  }
}

ItemStyle styleOf(const ReportObject &o) {
  ItemStyle s;
  s.font = o.font;
  s.color = o.color;
  s.fill = o.fill;
  s.frame = o.frame;
  s.hAlign = o.hAlign;
  s.vAlign = o.vAlign;
  s.wordWrap = o.wordWrap;
  return s;
}

double viewScale(const QGraphicsItem *item) {
  if (item->scene() && !item->scene()->views().isEmpty())
    return item->scene()->views().first()->transform().m11();
  return 4;
}

// ---------------------------------------------------------------- canvas items

class ObjectItem : public QGraphicsItem {
public:
  enum Edge { None = 0, Left = 1, Top = 2, Right = 4, Bottom = 8 };

  ObjectItem(Designer *d, const ReportObject &o, QString band, const QPointF &origin)
      : m_d(d), m_object(o), m_band(std::move(band)), m_origin(origin),
        m_rect(0, 0, o.rect.width(), o.rect.height()) {
    setPos(origin + o.rect.topLeft());
    setFlags(ItemIsSelectable | ItemIsMovable | ItemIsFocusable);
    setAcceptHoverEvents(true);
    setZValue(2);
    if (o.kind == ObjectKind::Picture && !o.imageData.isEmpty())
      m_image = QImage::fromData(o.imageData);
    setToolTip(QStringLiteral("%1 (%2)").arg(o.name, objectKindCaption(o.kind)));
  }

  QString name() const { return m_object.name; }
  QString band() const { return m_band; }
  QPointF modelPos() const { return m_origin + m_object.rect.topLeft(); }

  QRectF boundingRect() const override {
    const double h = 1.2 / std::max(0.1, viewScale(this)) * 4;
    return m_rect.normalized().adjusted(-h, -h, h, h);
  }

  void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override {
    const ReportObject &o = m_object;
    PreparedItem item;
    item.w = float(m_rect.width());
    item.h = float(m_rect.height());
    QString text = o.text;
    switch (o.kind) {
    case ObjectKind::Text:
      item.kind = PreparedItem::Text;
      break;
    case ObjectKind::RichText:
      item.kind = PreparedItem::RichText;
      break;
    case ObjectKind::Line:
      item.kind = PreparedItem::Line;
      item.flags = o.diagonal ? 1 : 0;
      break;
    case ObjectKind::Rectangle:
      item.kind = PreparedItem::Rect;
      break;
    case ObjectKind::Picture:
      item.kind = PreparedItem::Image;
      item.flags = quint8((o.keepAspect ? 1 : 0) | (o.center ? 2 : 0));
      break;
    case ObjectKind::CheckBox:
      item.kind = PreparedItem::CheckBox;
      item.flags = 1;
      break;
    }
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    paintItem(*p, item, styleOf(o), text, m_image.isNull() ? nullptr : &m_image, m_rect, 1.0);
    const double px = 1.0 / std::max(0.1, viewScale(this));
    if (o.kind == ObjectKind::Picture && m_image.isNull()) {
      p->setPen(QPen(QColor(150, 150, 150), 0));
      p->drawRect(m_rect);
      p->drawLine(m_rect.topLeft(), m_rect.bottomRight());
      p->drawLine(m_rect.topRight(), m_rect.bottomLeft());
      QFont f(QStringLiteral("DejaVu Sans"));
      f.setPixelSize(std::max(1, int(3)));
      p->setFont(f);
      p->drawText(m_rect, Qt::AlignCenter, o.name);
    } else if ((o.kind == ObjectKind::Text || o.kind == ObjectKind::RichText) && !o.frame.any()) {
      p->setPen(QPen(QColor(180, 180, 180), 0, Qt::DotLine));
      p->drawRect(m_rect);
    }
    if (isSelected()) {
      p->setPen(QPen(QColor(0, 90, 200), 0, Qt::DashLine));
      p->setBrush(Qt::NoBrush);
      p->drawRect(m_rect.normalized());
      const double h = 5 * px;
      p->setPen(QPen(QColor(0, 90, 200), 0));
      p->setBrush(Qt::white);
      for (const QPointF &c : handles())
        p->drawRect(QRectF(c.x() - h / 2, c.y() - h / 2, h, h));
    }
    p->restore();
  }

protected:
  void hoverMoveEvent(QGraphicsSceneHoverEvent *e) override {
    const int edge = isSelected() ? edgeAt(e->pos()) : None;
    if ((edge & (Left | Right)) && (edge & (Top | Bottom)))
      setCursor(((edge & Left) && (edge & Top)) || ((edge & Right) && (edge & Bottom))
                    ? Qt::SizeFDiagCursor
                    : Qt::SizeBDiagCursor);
    else if (edge & (Left | Right))
      setCursor(Qt::SizeHorCursor);
    else if (edge & (Top | Bottom))
      setCursor(Qt::SizeVerCursor);
    else
      setCursor(Qt::SizeAllCursor);
  }

  void mousePressEvent(QGraphicsSceneMouseEvent *e) override {
    m_resize = (isSelected() && e->button() == Qt::LeftButton) ? edgeAt(e->pos()) : None;
    if (m_resize != None) {
      e->accept();
      return;
    }
    QGraphicsItem::mousePressEvent(e);
  }

  void mouseMoveEvent(QGraphicsSceneMouseEvent *e) override {
    if (m_resize == None) {
      QGraphicsItem::mouseMoveEvent(e);
      return;
    }
    prepareGeometryChange();
    const QPointF p(snap(e->pos().x()), snap(e->pos().y()));
    if (m_resize & Left)
      m_rect.setLeft(std::min(p.x(), m_rect.right()));
    if (m_resize & Right)
      m_rect.setRight(std::max(p.x(), m_rect.left()));
    if (m_resize & Top)
      m_rect.setTop(std::min(p.y(), m_rect.bottom()));
    if (m_resize & Bottom)
      m_rect.setBottom(std::max(p.y(), m_rect.top()));
    update();
  }

  void mouseReleaseEvent(QGraphicsSceneMouseEvent *e) override {
    if (m_resize != None) {
      m_resize = None;
      const QRectF r = m_rect.translated(pos() - m_origin);
      m_d->setObjectRect(m_object.name, r);
      return;
    }
    QGraphicsItem::mouseReleaseEvent(e);
    if (scene() && !scene()->views().isEmpty())
      static_cast<DesignerCanvas *>(scene()->views().first())->objectsMoved();
  }

  void mouseDoubleClickEvent(QGraphicsSceneMouseEvent *) override {
    // The text box of the property panel takes the focus.
    if (QWidget *w = QApplication::activeWindow())
      if (auto *edit = w->findChild<QPlainTextEdit *>(QStringLiteral("objectText")))
        edit->setFocus();
  }

private:
  Designer *m_d;
  ReportObject m_object;
  QString m_band;
  QPointF m_origin;
  QRectF m_rect;
  QImage m_image;
  int m_resize = None;

  QList<QPointF> handles() const {
    const QRectF r = m_rect.normalized();
    return {r.topLeft(),     QPointF(r.center().x(), r.top()),
            r.topRight(),    QPointF(r.right(), r.center().y()),
            r.bottomRight(), QPointF(r.center().x(), r.bottom()),
            r.bottomLeft(),  QPointF(r.left(), r.center().y())};
  }

  int edgeAt(const QPointF &p) const {
    const double tol = 4.0 / std::max(0.1, viewScale(this));
    int e = None;
    const QRectF r = m_rect.normalized();
    if (p.y() >= r.top() - tol && p.y() <= r.bottom() + tol) {
      if (std::abs(p.x() - r.left()) <= tol)
        e |= Left;
      else if (std::abs(p.x() - r.right()) <= tol)
        e |= Right;
    }
    if (p.x() >= r.left() - tol && p.x() <= r.right() + tol) {
      if (std::abs(p.y() - r.top()) <= tol)
        e |= Top;
      else if (std::abs(p.y() - r.bottom()) <= tol)
        e |= Bottom;
    }
    // A line has no height: its ends and its length only.
    if (m_object.kind == ObjectKind::Line && r.height() < tol)
      e &= (Left | Right);
    return e;
  }
};

class BandItem : public QGraphicsItem {
public:
  BandItem(Designer *d, const Band &b, const QRectF &body, bool selected)
      : m_d(d), m_band(b), m_body(body), m_selected(selected) {
    setAcceptHoverEvents(true);
    setZValue(1);
  }

  QRectF boundingRect() const override {
    return QRectF(m_body.left(), m_body.top() - kCaption, m_body.width(),
                  kCaption + m_body.height() + 1);
  }

  void paint(QPainter *p, const QStyleOptionGraphicsItem *, QWidget *) override {
    const QRectF caption(m_body.left(), m_body.top() - kCaption, m_body.width(), kCaption);
    p->fillRect(caption, m_selected ? bandColor(m_band.type).darker(115) : bandColor(m_band.type));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(7.5);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setBold(m_selected);
    // The caption is drawn at a fixed screen size whatever the zoom.
    p->save();
    p->translate(caption.topLeft());
    const double s = 1.0 / std::max(0.1, viewScale(this));
    p->scale(s, s);
    p->setFont(f);
    p->setPen(QColor(40, 40, 40));
    QString text = bandTypeCaption(m_band.type) + QStringLiteral(": ") + m_band.name;
    if (!m_band.dataSet.isEmpty())
      text += QStringLiteral("  [") + m_band.dataSet + QLatin1Char(']');
    if (!m_band.condition.isEmpty())
      text += QStringLiteral("  ") + m_band.condition;
    p->drawText(QRectF(4, 0, caption.width() / s - 8, caption.height() / s),
                Qt::AlignVCenter | Qt::AlignLeft, text);
    p->restore();
    p->fillRect(m_body, Qt::white);
    p->setPen(QPen(QColor(200, 200, 200), 0, Qt::DashLine));
    p->drawLine(m_body.bottomLeft(), m_body.bottomRight());
  }

protected:
  void hoverMoveEvent(QGraphicsSceneHoverEvent *e) override {
    setCursor(nearBottom(e->pos()) ? Qt::SizeVerCursor : Qt::ArrowCursor);
  }
  void mousePressEvent(QGraphicsSceneMouseEvent *e) override {
    m_resizing = e->button() == Qt::LeftButton && nearBottom(e->pos());
    if (!m_resizing) {
      // A click on the band's empty area chooses the band.
      m_d->select({}, m_band.name);
    }
    e->accept();
  }
  void mouseMoveEvent(QGraphicsSceneMouseEvent *e) override {
    if (!m_resizing)
      return;
    prepareGeometryChange();
    m_body.setBottom(std::max(m_body.top(), m_body.top() + snap(e->pos().y() - m_body.top())));
    update();
  }
  void mouseReleaseEvent(QGraphicsSceneMouseEvent *) override {
    if (m_resizing) {
      m_resizing = false;
      m_d->setBandHeight(m_band.name, m_body.height());
    }
  }

private:
  Designer *m_d;
  Band m_band;
  QRectF m_body;
  bool m_selected;
  bool m_resizing = false;

  bool nearBottom(const QPointF &p) const {
    const double tol = 4.0 / std::max(0.1, viewScale(this));
    return std::abs(p.y() - m_body.bottom()) <= tol;
  }
};

// The data tree hands "[dataset."FIELD"]" to the canvas when dragged.
class DataTree : public QTreeWidget {
public:
  using QTreeWidget::QTreeWidget;

protected:
  QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override {
    if (items.isEmpty() || items.first()->data(0, Qt::UserRole).toString().isEmpty())
      return nullptr;
    auto *m = new QMimeData;
    m->setText(items.first()->data(0, Qt::UserRole).toString());
    return m;
  }
  QStringList mimeTypes() const override { return {QStringLiteral("text/plain")}; }
};

} // namespace

// ---------------------------------------------------------------- DesignerCanvas

DesignerCanvas::DesignerCanvas(Designer *designer, QWidget *parent)
    : QGraphicsView(parent), m_designer(designer) {
  setScene(new QGraphicsScene(this));
  setDragMode(QGraphicsView::RubberBandDrag);
  setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
  setBackgroundBrush(QColor(128, 128, 128));
  setAcceptDrops(true);
  setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
  connect(scene(), &QGraphicsScene::selectionChanged, this, &DesignerCanvas::selectionChanged);
  setZoom(100);
}

void DesignerCanvas::setZoom(double percent) {
  const double pxPerMm = logicalDpiX() / 25.4 * percent / 100.0;
  setTransform(QTransform::fromScale(pxPerMm, pxPerMm));
}

void DesignerCanvas::rebuild() {
  m_rebuilding = true;
  QGraphicsScene *s = scene();
  s->clear();
  m_bandBodies.clear();
  const PageSpec &page = m_designer->page();
  double y = page.topMargin;
  const double left = page.leftMargin, width = page.printable().width();
  QList<QGraphicsItem *> objects;
  for (const Band &b : page.bands) {
    y += kCaption;
    const QRectF body(left, y, width, b.height);
    m_bandBodies.insert(b.name, body);
    s->addItem(new BandItem(m_designer, b, body,
                            m_designer->selectedBand().compare(b.name, Qt::CaseInsensitive) == 0));
    for (const ReportObject &o : b.objects) {
      auto *item = new ObjectItem(m_designer, o, b.name, body.topLeft());
      s->addItem(item);
      if (m_designer->selectedObjects().contains(o.name, Qt::CaseInsensitive))
        item->setSelected(true);
    }
    y += b.height + kBandGap;
  }
  const double height = std::max(page.height, y + page.bottomMargin);
  auto *paper = s->addRect(QRectF(0, 0, page.width, height), Qt::NoPen, Qt::white);
  paper->setZValue(-2);
  // The margins, as thin lines.
  QPen margin(QColor(170, 190, 230), 0, Qt::DotLine);
  s->addLine(left, 0, left, height, margin)->setZValue(-1);
  s->addLine(left + width, 0, left + width, height, margin)->setZValue(-1);
  s->setSceneRect(QRectF(-5, -5, page.width + 10, height + 10));
  m_rebuilding = false;
}

QPointF DesignerCanvas::bandOrigin(const QString &band) const {
  for (auto it = m_bandBodies.cbegin(); it != m_bandBodies.cend(); ++it)
    if (it.key().compare(band, Qt::CaseInsensitive) == 0)
      return it.value().topLeft();
  return {};
}

QString DesignerCanvas::bandAt(const QPointF &p) const {
  for (auto it = m_bandBodies.cbegin(); it != m_bandBodies.cend(); ++it)
    if (it.value().adjusted(0, -0.01, 0, 0.01).contains(p))
      return it.key();
  return {};
}

void DesignerCanvas::selectionChanged() {
  if (m_rebuilding)
    return;
  QStringList names;
  for (QGraphicsItem *i : scene()->selectedItems())
    if (auto *o = dynamic_cast<ObjectItem *>(i))
      names << o->name();
  m_designer->m_selObjects = names;
  if (!names.isEmpty())
    m_designer->m_selBand.clear();
  m_designer->rebuildProperties();
}

void DesignerCanvas::objectsMoved() {
  QList<Designer::Placement> moves;
  for (QGraphicsItem *i : scene()->selectedItems()) {
    auto *o = dynamic_cast<ObjectItem *>(i);
    if (!o || (o->pos() - o->modelPos()).manhattanLength() < 0.01)
      continue;
    const QPointF pos(snap(o->pos().x()), snap(o->pos().y()));
    QString band = bandAt(pos + QPointF(0, std::min(1.0, o->boundingRect().height() / 2)));
    if (band.isEmpty())
      band = o->band();
    moves.append({o->name(), band, pos - bandOrigin(band)});
  }
  if (!moves.isEmpty())
    m_designer->placeObjects(moves);
}

void DesignerCanvas::mousePressEvent(QMouseEvent *e) {
  QGraphicsView::mousePressEvent(e);
  if (!itemAt(e->pos()) || dynamic_cast<QGraphicsRectItem *>(itemAt(e->pos())))
    if (!m_designer->m_selBand.isEmpty() && scene()->selectedItems().isEmpty()) {
      m_designer->m_selBand.clear();
      m_designer->rebuildProperties();
      rebuild();
    }
}

void DesignerCanvas::keyPressEvent(QKeyEvent *e) {
  const QStringList sel = m_designer->selectedObjects();
  const double step = (e->modifiers() & Qt::ControlModifier) ? 0.1 : 1.0;
  QPointF d;
  switch (e->key()) {
  case Qt::Key_Delete:
    m_designer->removeSelection();
    return;
  case Qt::Key_Left:
    d = {-step, 0};
    break;
  case Qt::Key_Right:
    d = {step, 0};
    break;
  case Qt::Key_Up:
    d = {0, -step};
    break;
  case Qt::Key_Down:
    d = {0, step};
    break;
  default:
    QGraphicsView::keyPressEvent(e);
    return;
  }
  if (sel.isEmpty())
    return;
  if (e->modifiers() & Qt::ShiftModifier)
    m_designer->resizeObjects(sel, QSizeF(d.x(), d.y()));
  else
    m_designer->moveObjects(sel, d);
}

void DesignerCanvas::dragEnterEvent(QDragEnterEvent *e) {
  if (e->mimeData()->hasText())
    e->acceptProposedAction();
}

void DesignerCanvas::dragMoveEvent(QDragMoveEvent *e) {
  if (e->mimeData()->hasText() && !bandAt(mapToScene(e->position().toPoint())).isEmpty())
    e->acceptProposedAction();
  else
    e->ignore();
}

void DesignerCanvas::dropEvent(QDropEvent *e) {
  const QPointF p = mapToScene(e->position().toPoint());
  const QString band = bandAt(p);
  if (band.isEmpty() || !e->mimeData()->hasText())
    return;
  const QPointF local = p - bandOrigin(band);
  m_designer->addObject(ObjectKind::Text, band, QPointF(snap(local.x()), snap(local.y())),
                        e->mimeData()->text());
  e->acceptProposedAction();
}

// ---------------------------------------------------------------- Designer

Designer::Designer(Report *report, QWidget *parent)
    : QDialog(parent), m_report(report), m_model(report->layout()), m_undo(new QUndoStack(this)) {
  if (m_model.pages.isEmpty())
    m_model = Template::blank();
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  buildUi();
  resize(roomyWindowSize(parent));
  m_canvas->rebuild();
  rebuildProperties();
  updateTitle();
  connect(m_undo, &QUndoStack::cleanChanged, this, &Designer::updateTitle);
}

Designer::~Designer() {
  // The scene deselects its items as it goes; nothing is to hear that.
  m_canvas->scene()->disconnect(m_canvas);
}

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

void Designer::fillTree() {
  m_tree->clear();
  for (DataSource *s : m_report->dataSources()) {
    auto *top = new QTreeWidgetItem(m_tree, QStringList(s->name()));
    top->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
    for (const QString &f : s->fieldNames()) {
      auto *item = new QTreeWidgetItem(top, QStringList(f));
      item->setData(0, Qt::UserRole, QStringLiteral("[%1.\"%2\"]").arg(s->name(), f));
    }
  }
  auto *vars = new QTreeWidgetItem(m_tree, QStringList(QStringLiteral("Değişkenler")));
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

void Designer::setModel(const Template &t) {
  const bool varsChanged = t.variables != m_model.variables;
  m_model = t;
  if (m_model.pages.isEmpty())
    m_model.pages.append(Template::blank().pages.first());
  m_page = std::clamp(m_page, 0, int(m_model.pages.size()) - 1);
  PageSpec &p = page();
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

void Designer::edit(const QString &text, const std::function<void(Template &)> &change,
                    const QString &mergeKey) {
  Template after = m_model;
  change(after);
  if (after == m_model)
    return;
  m_undo->push(new TemplateCommand(this, m_model, after, text, mergeKey));
}

void Designer::select(const QStringList &objects, const QString &band) {
  m_selObjects = objects;
  m_selBand = objects.isEmpty() ? band : QString();
  m_canvas->rebuild();
  rebuildProperties();
}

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
    b.height = type == BandType::MasterData || type == BandType::DetailData ? 6 : 10;
    if (isDataBand(type) && !m_report->dataSources().isEmpty())
      b.dataSet = m_report->dataSources().first()->name();
    // Bands go where they print: after the last band of an earlier kind.
    const QList<BandType> &order = allBandTypes();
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
      Band *b = bandIn(t.pages[m_page], target.isEmpty() ? bandName : target);
      if (!b && !t.pages[m_page].bands.isEmpty())
        b = &t.pages[m_page].bands.first();
      if (!b)
        continue;
      ReportObject o = object;
      o.name = t.uniqueName(o.kind == ObjectKind::Text ? QStringLiteral("Memo")
                                                       : objectKindName(o.kind));
      o.rect.translate(2, 2);
      b->objects.append(o);
      b->height = std::max(b->height, o.rect.bottom());
      names << o.name;
    }
  });
  select(names);
}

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
  QApplication::restoreOverrideCursor();
  PreviewWindow w(this);
  w.setReport(std::move(prepared));
  w.exec();
}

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
  if (dialog.exec() != QDialog::Accepted)
    return;
  QList<Variable> vars;
  for (int i = 0; i < table->rowCount(); ++i) {
    const QString name = table->item(i, 0) ? table->item(i, 0)->text().trimmed() : QString();
    if (!name.isEmpty())
      vars.append({name, table->item(i, 1) ? table->item(i, 1)->text() : QString()});
  }
  edit(QStringLiteral("Değişkenler"), [&](Template &t) { t.variables = vars; });
}

// ---------------------------------------------------------------- properties

void Designer::rebuildProperties() {
  if (m_properties) {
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
  QString owner;
  bool *fromPanel;

  void apply(const QString &key, const std::function<void(Template &)> &change) {
    *fromPanel = true;
    d->edit(QStringLiteral("Özellik"), change, owner + QLatin1Char(':') + key);
    *fromPanel = false;
  }

  QLineEdit *line(const QString &label, const QString &value, const QString &key,
                  std::function<void(Template &, const QString &)> set) {
    auto *e = new QLineEdit(value);
    e->setAccessibleName(label);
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
    s->setRange(min, max);
    s->setDecimals(2);
    s->setSingleStep(0.5);
    s->setSuffix(suffix);
    s->setValue(value);
    s->setAccessibleName(label);
    s->setKeyboardTracking(false);
    QObject::connect(s, &QDoubleSpinBox::valueChanged, s,
                     [this, key, set](double v) { apply(key, [&](Template &t) { set(t, v); }); });
    form->addRow(label, s);
    return s;
  }

  QCheckBox *check(const QString &label, bool value, const QString &key,
                   std::function<void(Template &, bool)> set) {
    auto *c = new QCheckBox(label);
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

void Designer::rebuildPropertiesLater() {
  QMetaObject::invokeMethod(
      this, [this] { rebuildProperties(); }, Qt::QueuedConnection);
}

void Designer::objectProperties(QFormLayout *form, const ReportObject &o) {
  const QString name = o.name;
  const int pageIndex = m_page;
  Editors e(this, form, QStringLiteral("obj:") + name, &m_fromPanel);
  // Every setter finds the object again in the copy being edited.
  auto obj = [name, pageIndex](Template &t) -> ReportObject & {
    static ReportObject none;
    ReportObject *o = findIn(t.pages[pageIndex], name);
    return o ? *o : none;
  };
  auto *title = new QLabel(
      QStringLiteral("<b>%1</b> (%2)").arg(o.name.toHtmlEscaped(), objectKindCaption(o.kind)));
  form->addRow(title);
  e.line(QStringLiteral("Ad"), o.name, QStringLiteral("name"),
         [this, obj, name](Template &t, const QString &v) {
           const QString n = v.trimmed();
           if (n.isEmpty() || (n.compare(name, Qt::CaseInsensitive) != 0 && t.findObject(n)))
             return; // names stay unique: the program fills pictures by name
           obj(t).name = n;
           m_selObjects = {n};
         });
  e.number(QStringLiteral("Sol"), o.rect.x(), 0, 2000, QStringLiteral("x"),
           [obj](Template &t, double v) { obj(t).rect.moveLeft(v); });
  e.number(QStringLiteral("Üst"), o.rect.y(), 0, 2000, QStringLiteral("y"),
           [obj](Template &t, double v) { obj(t).rect.moveTop(v); });
  e.number(QStringLiteral("Genişlik"), o.rect.width(), 0, 2000, QStringLiteral("w"),
           [obj](Template &t, double v) { obj(t).rect.setWidth(v); });
  e.number(QStringLiteral("Yükseklik"), o.rect.height(), 0, 2000, QStringLiteral("h"),
           [obj](Template &t, double v) { obj(t).rect.setHeight(v); });

  const bool textual = o.kind == ObjectKind::Text || o.kind == ObjectKind::RichText;
  if (textual || o.kind == ObjectKind::CheckBox || o.kind == ObjectKind::Picture) {
    const QString label = o.kind == ObjectKind::CheckBox   ? QStringLiteral("İşaret İfadesi")
                          : o.kind == ObjectKind::Picture  ? QStringLiteral("Veri Alanı")
                          : o.kind == ObjectKind::RichText ? QStringLiteral("HTML Metni")
                                                           : QStringLiteral("Metin");
    auto *text = new QPlainTextEdit(o.text);
    text->setObjectName(QStringLiteral("objectText"));
    text->setAccessibleName(label);
    text->setMinimumHeight(textual ? 90 : 40);
    text->setToolTip(
        QStringLiteral("Köşeli ayraç içindeki ifadeler hesaplanır: [rpOgrenci.\"ADI\"], [PAGE#], "
                       "[SUM(<ds.\"ALAN\">, MasterData1)], [IIF(...)], [YAZIYLA(...)]"));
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
    family->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    family->setMinimumContentsLength(8);
    family->setCurrentFont(QFont(o.font.family));
    family->setAccessibleName(QStringLiteral("Yazı Tipi"));
    auto *size = new QDoubleSpinBox;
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
    clear->setEnabled(!o.imageData.isEmpty());
    bl->addWidget(load);
    bl->addWidget(clear);
    connect(load, &QPushButton::clicked, load, [this, obj] {
      FileRequest req;
      req.caption = QStringLiteral("Resim Yükle");
      req.filter = QStringLiteral("Resimler (*.png *.jpg *.jpeg *.bmp *.gif)");
      req.save = false;
      const QString path = askFileName(this, req);
      if (path.isEmpty())
        return;
      const QImage img(path);
      if (img.isNull()) {
        showMessage(this, QStringLiteral("Uyarı"),
                    QStringLiteral("\"%1\" resim olarak okunamadı.").arg(path));
        return;
      }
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
           if (n.isEmpty() || (n.compare(name, Qt::CaseInsensitive) != 0 && t.findBand(n)))
             return;
           band(t).name = n;
           m_selBand = n;
         });
  e.number(QStringLiteral("Yükseklik"), b.height, 0, 1000, QStringLiteral("height"),
           [band](Template &t, double v) { band(t).height = v; });
  if (isDataBand(b.type)) {
    auto *ds = new QComboBox;
    ds->setEditable(true);
    ds->setAccessibleName(QStringLiteral("Veri Kümesi"));
    ds->addItem(QString());
    for (DataSource *s : m_report->dataSources())
      ds->addItem(s->name());
    ds->setCurrentText(b.dataSet);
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
  if (b.type == BandType::PageHeader || b.type == BandType::PageFooter ||
      b.type == BandType::ColumnHeader || b.type == BandType::ColumnFooter)
    e.check(QStringLiteral("İlk Sayfada Yazdır"), b.printOnFirstPage, QStringLiteral("first"),
            [band](Template &t, bool v) { band(t).printOnFirstPage = v; });
  if (b.type == BandType::Header || b.type == BandType::GroupHeader)
    e.check(QStringLiteral("Her Sayfada Tekrarla"), b.reprintOnNewPage, QStringLiteral("reprint"),
            [band](Template &t, bool v) { band(t).reprintOnNewPage = v; });
  auto *remove = new QPushButton(QStringLiteral("Bandı Sil"));
  connect(remove, &QPushButton::clicked, remove, [this, name] { removeBand(name); });
  form->addRow(QString(), remove);
}

void Designer::pageProperties(QFormLayout *form) {
  const PageSpec &p = page();
  const int pageIndex = m_page;
  Editors e(this, form, QStringLiteral("page:") + QString::number(pageIndex), &m_fromPanel);
  auto pg = [pageIndex](Template &t) -> PageSpec & { return t.pages[pageIndex]; };
  form->addRow(new QLabel(QStringLiteral("<b>Sayfa</b>")));
  e.line(QStringLiteral("Rapor Başlığı"), m_model.title, QStringLiteral("title"),
         [](Template &t, const QString &v) { t.title = v; });
  const QStringList papers = paperNames();
  e.combo(QStringLiteral("Kağıt"), papers, std::max(0, int(papers.indexOf(p.paper))),
          QStringLiteral("paper"),
          [pg, papers](Template &t, int i) { pg(t).setPaper(papers.at(i), pg(t).landscape); });
  e.combo(QStringLiteral("Yönlendirme"), {QStringLiteral("Dikey"), QStringLiteral("Yatay")},
          p.landscape ? 1 : 0, QStringLiteral("orientation"),
          [pg](Template &t, int i) { pg(t).setPaper(pg(t).paper, i == 1); });
  if (p.paper == u"Custom") {
    e.number(QStringLiteral("Genişlik"), p.width, 20, 2000, QStringLiteral("w"),
             [pg](Template &t, double v) { pg(t).width = v; });
    e.number(QStringLiteral("Yükseklik"), p.height, 20, 2000, QStringLiteral("h"),
             [pg](Template &t, double v) { pg(t).height = v; });
  }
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
