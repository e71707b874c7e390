/*
 * Draws one template page as a stack of bands and turns mouse, key and drop input into calls on
 * the designer. rebuild() makes the scene afresh from the designer's page and records where each
 * band body lies. The items hold copies of the model: during a drag they change only their own
 * geometry, and on release the final rectangle, height or places go to the designer. Scene units
 * are millimetres, so sizes meant in screen pixels are divided by the view's scale. The selection
 * is kept in the designer and put back on the new items by each rebuild.
 */
#include "reporting/engine/designercanvas.h"

#include "reporting/engine/designer.h"
#include "reporting/engine/renderer.h"

#include <QApplication>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyleOptionGraphicsItem>
#include <cmath>

namespace report {

namespace {

constexpr double kCaption = 5.0; // mm above each band body
constexpr double kBandGap = 1.5; // mm between bands
constexpr double kGrid = 0.5;    // mm the mouse snaps to

// Rounds to the nearest multiple of kGrid: 3.3 / 0.5 is 6.6, which rounds to 7 and gives 3.5,
// while 3.2 gives 3.0.
double snap(double v) {
  return std::round(v / kGrid) * kGrid;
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

// Screen pixels per millimetre, read from the first view. setZoom scales both axes alike, so m11
// serves for either. At 96 dpi and 100 percent it is 96 / 25.4, about 3.78; an item without a
// scene or view gets 4, close to that.
double viewScale(const QGraphicsItem *item) {
  if (item->scene() && !item->scene()->views().isEmpty())
    return item->scene()->views().first()->transform().m11();
  return 4;
}

// ---------------------------------------------------------------- canvas items

class ObjectItem : public QGraphicsItem {
public:
  // Bits, so that a corner is two edges at once: Left | Top is 3, Right | Bottom is 12.
  enum Edge { None = 0, Left = 1, Top = 2, Right = 4, Bottom = 8 };

  ObjectItem(Designer *d, const ReportObject &o, QString band, const QPointF &origin)
      : m_d(d), m_object(o), m_band(std::move(band)), m_origin(origin),
        m_rect(0, 0, o.rect.width(), o.rect.height()) {
    // The item sits at the object's place in the scene while m_rect starts at (0, 0). A resize
    // changes m_rect only, so after the left or top edge was dragged m_rect no longer starts at
    // zero.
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
  // Where the model has the object, in scene coordinates. objectsMoved() compares it with pos() to
  // see whether a drag moved the item.
  QPointF modelPos() const { return m_origin + m_object.rect.topLeft(); }

  QRectF boundingRect() const override {
    // A margin of 4.8 screen pixels, 1.2 mm at scale 4. It must cover the half of each 5 pixel
    // handle that lies outside the rectangle and the 4 pixel reach of edgeAt(), because the
    // default shape for mouse hits is this rectangle too.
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
    // Resize cursors show only on a selected item, matching mousePressEvent, which starts a resize
    // only then.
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
    // The item must be selected before the press, so the first click on an edge just selects. When
    // a resize starts, the base class is not called; otherwise its ItemIsMovable handling would
    // drag the item as well.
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
    // Must come before m_rect changes, since boundingRect() is computed from it and the scene has
    // to learn of the old area first. Each dragged edge stops at the opposite one: with the right
    // edge at 20, a left edge pulled to 25 stays at 20 and the width is 0.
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
      // Turns the item's rectangle into band coordinates, as the model stores it. An object at x
      // 10 whose left edge was dragged to -2 has m_rect.left() -2 and pos() - m_origin 10, so its
      // new x is 8.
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
    // Four screen pixels in millimetres, 1 mm at scale 4. For a 40 by 6 rectangle the point (39.5,
    // 5.8) is then near the right and the bottom edge and gives Right | Bottom. On a rectangle
    // narrower than the tolerance, left wins over right and top over bottom.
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
    // Below the objects at 2, so a press on an object reaches the object and not its band.
    setZValue(1);
  }

  QRectF boundingRect() const override {
    // The item stays at position (0, 0), so its coordinates are scene coordinates. The caption
    // lies above the body, and the extra millimetre below holds the bottom line and lets it be
    // grabbed from just under the body.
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
    // From here one unit is one screen pixel, so the caption's size in millimetres is divided by s
    // as well. At scale 4, s is 0.25 and a caption 190 mm wide becomes 760 units, less 4 of
    // padding on either side.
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
    // The height is snapped, not the scene position, since the body's top need not lie on the
    // grid. With the top at 15.2 and the mouse at 41.4, the height 26.2 becomes 26.0. Above the
    // top the height stays 0.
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

} // namespace

// ---------------------------------------------------------------- DesignerCanvas

DesignerCanvas::DesignerCanvas(Designer *designer, QWidget *parent)
    : QGraphicsView(parent), m_designer(designer) {
  setScene(new QGraphicsScene(this));
  // Bands accept each press on them, so a rubber band can start only on the paper or the
  // background around them.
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
  // Clearing the scene and selecting the new items both emit selectionChanged. Without this flag
  // the slot would overwrite the designer's list of selected objects while the loop below still
  // reads it.
  m_rebuilding = true;
  QGraphicsScene *s = scene();
  s->clear();
  m_bandBodies.clear();
  const PageSpec &page = m_designer->page();
  double y = page.topMargin;
  const double left = page.leftMargin, width = page.printable().width();
  QList<QGraphicsItem *> objects;
  for (const Band &b : page.bands) {
    // Each body starts below its own caption. With a top margin of 10 and a first band 20 high,
    // the first body starts at 15, y then moves on to 36.5, and the second body starts at 41.5.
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
  // Captions and gaps take room that the printed page does not have, so the paper grows when the
  // stack is taller than the page.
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
  // Names are matched without regard to case, which a hash lookup would not do. An unknown band
  // gives (0, 0).
  for (auto it = m_bandBodies.cbegin(); it != m_bandBodies.cend(); ++it)
    if (it.key().compare(band, Qt::CaseInsensitive) == 0)
      return it.value().topLeft();
  return {};
}

QString DesignerCanvas::bandAt(const QPointF &p) const {
  // The small margin gives a band of height 0 an area that contains() can hit. Captions and gaps
  // belong to no band, and since they keep the bodies apart, the order of the hash does not
  // matter.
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
  // An empty selection leaves the chosen band alone, because choosing a band also goes with having
  // no objects selected. mousePressEvent clears the band instead.
  if (!names.isEmpty())
    m_designer->m_selBand.clear();
  m_designer->rebuildProperties();
}

void DesignerCanvas::objectsMoved() {
  QList<Designer::Placement> moves;
  for (QGraphicsItem *i : scene()->selectedItems()) {
    auto *o = dynamic_cast<ObjectItem *>(i);
    // Skips items still at their model place, so a plain click makes no undo step.
    if (!o || (o->pos() - o->modelPos()).manhattanLength() < 0.01)
      continue;
    const QPointF pos(snap(o->pos().x()), snap(o->pos().y()));
    // Looks up to 1 mm below the top edge, so an object dropped slightly too high still lands in
    // the band under it: a top at 14.5 is tested at 15.5, inside a body starting at 15. Dropped on
    // no band, the object stays in its old one.
    QString band = bandAt(pos + QPointF(0, std::min(1.0, o->boundingRect().height() / 2)));
    if (band.isEmpty())
      band = o->band();
    moves.append({o->name(), band, pos - bandOrigin(band)});
  }
  // All moves go in one call, so dragging several objects is a single undo step.
  if (!moves.isEmpty())
    m_designer->placeObjects(moves);
}

void DesignerCanvas::mousePressEvent(QMouseEvent *e) {
  QGraphicsView::mousePressEvent(e);
  // Here the press hit the background or the paper, the only plain rectangle item in the scene.
  // rebuild() is needed to redraw the band's caption without its highlight.
  if (!itemAt(e->pos()) || dynamic_cast<QGraphicsRectItem *>(itemAt(e->pos())))
    if (!m_designer->m_selBand.isEmpty() && scene()->selectedItems().isEmpty()) {
      m_designer->m_selBand.clear();
      m_designer->rebuildProperties();
      rebuild();
    }
}

void DesignerCanvas::keyPressEvent(QKeyEvent *e) {
  const QStringList sel = m_designer->selectedObjects();
  // Arrows move by 1 mm, or 0.1 mm with Ctrl, without snapping to the grid. Shift resizes instead:
  // Shift+Right widens by 1 mm, Ctrl+Shift+Up shortens by 0.1 mm.
  const double step = (e->modifiers() & Qt::ControlModifier) ? 0.1 : 1.0;
  QPointF d;
  switch (e->key()) {
  // Handled before the test for selected objects, so the key also reaches removeSelection() when
  // only a band is chosen.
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
  // addObject takes the place relative to the band's body, and the dropped text becomes the text
  // of the new object.
  const QPointF local = p - bandOrigin(band);
  m_designer->addObject(ObjectKind::Text, band, QPointF(snap(local.x()), snap(local.y())),
                        e->mimeData()->text());
  e->acceptProposedAction();
}

} // namespace report
