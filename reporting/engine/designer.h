#pragma once

#include "reporting/engine/designercanvas.h"
#include "reporting/engine/model.h"
#include "reporting/engine/prepared.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLabel;
class QTabBar;
class QTreeWidget;
class QUndoStack;
class QVBoxLayout;
class QFormLayout;

namespace report {

class Report;
class Designer;

// The template designer: bands and objects on a canvas, a property panel, a
// tree of data sets, fields and variables to drop onto bands, undo and redo,
// preview with the program's data, and saving back to the same file.
class Designer : public QDialog {
  Q_OBJECT
public:
  enum class Alignment { Left, Right, Top, Bottom, SameWidth, SameHeight };

  // Edits the report's template; "Kaydet" writes it to the report's file and
  // hands it back to the report.
  explicit Designer(Report *report, QWidget *parent = nullptr);
  ~Designer() override;

  const Template &model() const { return m_model; }
  int currentPage() const { return m_page; }
  QUndoStack *undoStack() const { return m_undo; }
  DesignerCanvas *canvas() const { return m_canvas; }
  bool isModified() const;
  bool wasSaved() const { return m_saved; }

  // Each change below is one step of undo.
  QString addObject(ObjectKind kind, const QString &band, const QPointF &posMm,
                    const QString &text = {});
  QString addBand(BandType type);
  void moveObjects(const QStringList &names, const QPointF &deltaMm);
  // Moves objects to new places, possibly into other bands: (name, band, top-left).
  struct Placement {
    QString name, band;
    QPointF pos;
  };
  void placeObjects(const QList<Placement> &placements);
  void setObjectRect(const QString &name, const QRectF &rectMm);
  void resizeObjects(const QStringList &names, const QSizeF &deltaMm);
  void setBandHeight(const QString &band, double height);
  void removeObjects(const QStringList &names);
  void removeBand(const QString &band);
  void removeSelection();
  void align(Alignment how);
  void copySelection();
  void paste();
  // Applies `change` to a copy of the template as one undo step. Edits with
  // the same merge key in a row become one step (typing in a property).
  void edit(const QString &text, const std::function<void(Template &)> &change,
            const QString &mergeKey = {});

  QStringList selectedObjects() const { return m_selObjects; }
  QString selectedBand() const { return m_selBand; }
  void select(const QStringList &objects, const QString &band = {});

  bool save();
  PreparedReport prepareCurrent() const;
  void showPreview();

  // Rebuilds the property panel once the current event is done.
  void rebuildPropertiesLater();

  // Used by the undo steps and the canvas.
  void setModel(const Template &t);
  PageSpec &page() { return m_model.pages[m_page]; }
  const PageSpec &page() const { return m_model.pages[m_page]; }

  // "Kapat": asks before dropping unsaved changes.
  void reject() override;

private:
  Report *m_report;
  Template m_model;
  int m_page = 0;
  QUndoStack *m_undo;
  DesignerCanvas *m_canvas = nullptr;
  QTreeWidget *m_tree = nullptr;
  QWidget *m_propertyHost = nullptr;
  QVBoxLayout *m_propertyLayout = nullptr;
  QWidget *m_properties = nullptr;
  QTabBar *m_pages = nullptr;
  QComboBox *m_zoom = nullptr;
  QLabel *m_status = nullptr;
  QStringList m_selObjects;
  QString m_selBand;
  QList<std::pair<QString, ReportObject>> m_clipboard; // band name, object
  bool m_fromPanel = false;
  bool m_saved = false;

  void buildUi();
  void fillTree();
  void updateTitle();
  void rebuildProperties();
  void objectProperties(QFormLayout *form, const ReportObject &o);
  void bandProperties(QFormLayout *form, const Band &b);
  void pageProperties(QFormLayout *form);
  void editVariables();
  void insertObject(ObjectKind kind);
  QString targetBand() const;
  void changed();
  friend class DesignerCanvas;
};

} // namespace report
