#pragma once

#include "reporting/engine/model.h"
#include "reporting/engine/prepared.h"

#include <QAbstractScrollArea>
#include <QDialog>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QSpinBox;
class QSplitter;
class QToolBar;
class QTreeWidget;

namespace report {

// The pages of a prepared report one under the other, at a zoom.
class PageView : public QAbstractScrollArea {
  Q_OBJECT
public:
  enum class ZoomMode { WholePage, PageWidth, Percent };

  explicit PageView(QWidget *parent = nullptr);

  void setReport(const PreparedReport *report);
  int currentPage() const { return m_current; }
  void goToPage(int page, double yMm = -1);
  void setZoomMode(ZoomMode mode, double percent = 100);
  ZoomMode zoomMode() const { return m_mode; }
  double zoomPercent() const; // what is shown, whatever the mode
  void setHighlight(int page, int item);

Q_SIGNALS:
  void currentPageChanged(int page);
  void zoomChanged(double percent);

protected:
  void paintEvent(QPaintEvent *) override;
  void resizeEvent(QResizeEvent *) override;
  void scrollContentsBy(int dx, int dy) override;
  void wheelEvent(QWheelEvent *e) override;
  void keyPressEvent(QKeyEvent *e) override;

private:
  const PreparedReport *m_report = nullptr;
  ZoomMode m_mode = ZoomMode::PageWidth;
  double m_percent = 100;
  double m_pxPerMm = 1;
  QList<int> m_tops; // page tops in pixels
  int m_contentWidth = 0, m_contentHeight = 0;
  int m_current = 0;
  int m_highlightPage = -1, m_highlightItem = -1;

  void relayout();
  void updateCurrent();
  QRect pageRect(int page) const; // in content pixels
};

// The size the preview and the designer open at: 90 % of the available area
// of the screen their parent is on (the desktop less its panels).
QSize roomyWindowSize(const QWidget *parent);

// The preview window: page navigation, zoom, find, outline, page setup,
// printing, export, and saving and opening prepared reports.
class PreviewWindow : public QDialog {
  Q_OBJECT
public:
  explicit PreviewWindow(QWidget *parent = nullptr);
  ~PreviewWindow() override;

  void setReport(PreparedReport report);
  const PreparedReport &report() const { return m_report; }
  // Runs the template again with changed page settings ("Sayfa Yapısı");
  // without it page setup is not offered.
  using Reprepare = std::function<bool(const PageSpec &settings, PreparedReport &out)>;
  void setReprepare(Reprepare fn, const PageSpec &current);

  PageView *view() const { return m_view; }
  int currentPage() const;
  QString pageText() const; // "Sayfa 1 / 3"
  // Finds the next text item containing `text` (case-insensitive), from the
  // last match on; false when there is none.
  bool findNext(const QString &text);

  bool exportWith(const QString &filterId, const QString &path);
  bool printTo(QPrinter *printer, int from = -1, int to = -1);

private:
  PreparedReport m_report;
  PageView *m_view = nullptr;
  QTreeWidget *m_outline = nullptr;
  QLabel *m_pageLabel = nullptr;
  QSpinBox *m_pageSpin = nullptr;
  QComboBox *m_zoom = nullptr;
  QLineEdit *m_find = nullptr;
  QLabel *m_status = nullptr;
  QAction *m_outlineAction = nullptr;
  QAction *m_pageSetupAction = nullptr;
  Reprepare m_reprepare;
  PageSpec m_pageSettings;
  QString m_lastFind;
  int m_findPage = 0, m_findItem = -1;

  void buildUi();
  void refresh();
  void updatePageLabel();
  void fillOutline();
  void printWithDialog();
  void quickPrint();
  void exportAs(const QString &filterId);
  void saveReport();
  void openReport();
  void pageSetup();
  void zoomChosen(int index);
};

} // namespace report
