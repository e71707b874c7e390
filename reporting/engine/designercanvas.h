#pragma once

#include <QGraphicsView>
#include <QHash>
#include <QRectF>
#include <QString>

namespace report {

class Designer;

// The page of the template with its bands stacked one under the other, as the
// designer shows them. Scene units are millimetres.
class DesignerCanvas : public QGraphicsView {
  Q_OBJECT
public:
  explicit DesignerCanvas(Designer *designer, QWidget *parent = nullptr);

  void rebuild();
  void setZoom(double percent);
  // Scene position of a band's top-left corner (its body, below the caption).
  QPointF bandOrigin(const QString &band) const;
  // The band whose body holds a scene point; empty when none.
  QString bandAt(const QPointF &scenePos) const;
  void objectsMoved();

protected:
  void keyPressEvent(QKeyEvent *e) override;
  void dragEnterEvent(QDragEnterEvent *e) override;
  void dragMoveEvent(QDragMoveEvent *e) override;
  void dropEvent(QDropEvent *e) override;
  void mousePressEvent(QMouseEvent *e) override;

private:
  Designer *m_designer;
  QHash<QString, QRectF> m_bandBodies; // by band name, scene mm
  bool m_rebuilding = false;
  void selectionChanged();
};

} // namespace report
