/*
 * Shows a prepared report in a scrolling page view and wraps it in a dialog with navigation,
 * search, outline, printing, export and page setup. The window owns the report and the view only
 * points at it, so a new report has to go through setReport, which refreshes the view, the spin
 * box, the search state and the outline. Inside the view, relayout computes the scale and page
 * positions that painting, jumping and tracking the current page rely on. Scrolling or jumping
 * changes the current page, and the view's signals carry that back to the label, spin box and zoom
 * list.
 */
#include "reporting/engine/preview.h"

#include "reporting/engine/export.h"
#include "reporting/engine/report.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

namespace report {

namespace {

constexpr int kGap = 16; // pixels around and between pages

// The percent value travels as item data of the zoom list and zoomChosen reads it back. buildUi
// selects an entry by its position, so reordering this table changes the initial choice.
const struct {
  const char *caption;
  int percent; // 0: whole page, -1: page width
} kZooms[] = {{"Tam Sayfa", 0}, {"Sayfa Genişliği", -1}, {"%50", 50},   {"%75", 75},
              {"%100", 100},    {"%150", 150},           {"%200", 200}, {"%300", 300}};

} // namespace

// ---------------------------------------------------------------- PageView

PageView::PageView(QWidget *parent) : QAbstractScrollArea(parent) {
  // paintEvent covers the whole viewport itself, so Qt need not clear it first.
  viewport()->setAutoFillBackground(false);
  setFocusPolicy(Qt::StrongFocus);
  verticalScrollBar()->setSingleStep(20);
  horizontalScrollBar()->setSingleStep(20);
}

// Keeps the pointer without copying, so the report must outlive its use here. The signal goes out
// even if page 0 was current before, because the page count behind the label may have changed.
void PageView::setReport(const PreparedReport *report) {
  m_report = report;
  m_current = 0;
  m_highlightPage = m_highlightItem = -1;
  relayout();
  verticalScrollBar()->setValue(0);
  viewport()->update();
  emit currentPageChanged(0);
}

double PageView::zoomPercent() const {
  // Works from the scale in use, so it also answers for the two fitting modes. 100 percent is the
  // screen's logical resolution: at 96 dpi that is 3.78 pixels per mm.
  return m_pxPerMm / (logicalDpiX() / 25.4) * 100.0;
}

void PageView::setZoomMode(ZoomMode mode, double percent) {
  // relayout changes the scroll ranges, which can move the scroll bar and with it m_current. The
  // page is remembered first so that zooming stays on it.
  const int page = m_current;
  m_mode = mode;
  m_percent = std::clamp(percent, 10.0, 800.0);
  relayout();
  goToPage(page);
  emit zoomChanged(zoomPercent());
}

void PageView::relayout() {
  m_tops.clear();
  const double screenPxPerMm = logicalDpiX() / 25.4;
  double pxPerMm = screenPxPerMm * m_percent / 100.0;
  if (m_report && !m_report->isEmpty()) {
    // The widest and the tallest page set the fit, so that all pages share one scale. They may
    // come from different pages.
    double widest = 1, tallest = 1;
    for (const PreparedPage &p : m_report->pages) {
      widest = std::max(widest, p.width);
      tallest = std::max(tallest, p.height);
    }
    // Leaves a gap on both sides: a viewport 826 pixels wide and a 210 mm page give (826 - 32) /
    // 210 = 3.78 pixels per mm.
    const double byWidth = (viewport()->width() - 2 * kGap) / widest;
    const double byHeight = (viewport()->height() - 2 * kGap) / tallest;
    if (m_mode == ZoomMode::PageWidth)
      pxPerMm = byWidth;
    else if (m_mode == ZoomMode::WholePage)
      pxPerMm = std::min(byWidth, byHeight);
  }
  // A viewport smaller than its gaps would give a zero or negative scale; the lower limit keeps it
  // positive.
  m_pxPerMm = std::max(0.2, pxPerMm);
  int y = kGap, w = 0;
  if (m_report)
    for (const PreparedPage &p : m_report->pages) {
      m_tops.append(y);
      // Heights are rounded here exactly as in pageRect, so pages and gaps line up. At 3.78 pixels
      // per mm an A4 page is 1123 pixels high, and the first two tops are 16 and 1155.
      y += int(std::lround(p.height * m_pxPerMm)) + kGap;
      w = std::max(w, int(std::lround(p.width * m_pxPerMm)) + 2 * kGap);
    }
  m_contentWidth = w;
  m_contentHeight = y;
  // Changing a range can scroll at once and run updateCurrent, which reads m_tops. The tops are
  // therefore complete before this point. A report smaller than the viewport gets an empty range.
  verticalScrollBar()->setRange(0, std::max(0, m_contentHeight - viewport()->height()));
  verticalScrollBar()->setPageStep(viewport()->height());
  horizontalScrollBar()->setRange(0, std::max(0, m_contentWidth - viewport()->width()));
  horizontalScrollBar()->setPageStep(viewport()->width());
  viewport()->update();
}

// Gives the rectangle in content coordinates, before scrolling is taken off. It needs a report and
// tops computed for that same report by relayout.
QRect PageView::pageRect(int page) const {
  const PreparedPage &p = m_report->pages.at(page);
  const int w = int(std::lround(p.width * m_pxPerMm)), h = int(std::lround(p.height * m_pxPerMm));
  // Centres the page in the content or the viewport, whichever is wider. With a viewport of 1000
  // and a page of 794 pixels, x is 103.
  const int x = std::max(kGap, (std::max(m_contentWidth, viewport()->width()) - w) / 2);
  return QRect(x, m_tops.at(page), w, h);
}

void PageView::goToPage(int page, double yMm) {
  if (!m_report || m_report->isEmpty())
    return;
  // Callers rely on this limit: stepping back from the first page or forward from the last passes
  // a number outside the report.
  page = std::clamp(page, 0, m_report->pageCount() - 1);
  int y = m_tops.at(page) - kGap / 2;
  // A negative yMm shows the top of the page with half a gap above it. Otherwise the spot is
  // placed a third of the way down: with top 1155, 100 mm at 3.78 and a viewport of 900, y is 1155
  // + 378 - 300 = 1233.
  if (yMm >= 0)
    y = m_tops.at(page) + int(yMm * m_pxPerMm) - viewport()->height() / 3;
  verticalScrollBar()->setValue(y);
  // Moving the scroll bar runs updateCurrent, which may settle on a neighbour when pages are small
  // or the range ends early. The page that was asked for wins.
  if (m_current != page) {
    m_current = page;
    emit currentPageChanged(page);
  }
}

// The item number is an index into that page's item list, and -1 for both means nothing is marked.
// This only repaints; findNext scrolls to the item separately.
void PageView::setHighlight(int page, int item) {
  m_highlightPage = page;
  m_highlightItem = item;
  viewport()->update();
}

void PageView::updateCurrent() {
  if (!m_report || m_tops.isEmpty())
    return;
  // The current page is the last one whose top lies above a line a third of the way down the
  // viewport. With tops 16 and 1155 and a viewport of 900, the second page takes over at scroll
  // position 855.
  const int probe = verticalScrollBar()->value() + viewport()->height() / 3;
  int page = 0;
  for (int i = 0; i < m_tops.size(); ++i)
    if (m_tops.at(i) <= probe)
      page = i;
  if (page != m_current) {
    m_current = page;
    emit currentPageChanged(page);
  }
}

void PageView::paintEvent(QPaintEvent *) {
  QPainter p(viewport());
  p.fillRect(viewport()->rect(), QColor(128, 128, 128));
  if (!m_report)
    return;
  const int dx = horizontalScrollBar()->value(), dy = verticalScrollBar()->value();
  // The visible area is moved into content coordinates to match pageRect. Pages outside it are
  // skipped, so a long report costs no more to paint than the pages on screen.
  const QRect visible = viewport()->rect().translated(dx, dy);
  for (int i = 0; i < m_report->pageCount(); ++i) {
    const QRect r = pageRect(i);
    if (!r.intersects(visible))
      continue;
    const QRect onScreen = r.translated(-dx, -dy);
    // The shadow goes first and the white sheet covers all but its right and bottom edges.
    // paintPage adds the items but no background.
    p.fillRect(onScreen.translated(3, 3), QColor(60, 60, 60));
    p.fillRect(onScreen, Qt::white);
    paintPage(p, *m_report, i, QRectF(onScreen),
              i == m_highlightPage ? QList<int>{m_highlightItem} : QList<int>{});
  }
}

void PageView::resizeEvent(QResizeEvent *) {
  const int page = m_current;
  relayout();
  // A fixed percentage does not depend on the window size, so the scroll position can stay. In the
  // fitting modes the scale has changed, so the view returns to its page and reports the new zoom.
  if (m_mode != ZoomMode::Percent) {
    goToPage(page);
    emit zoomChanged(zoomPercent());
  }
}

void PageView::scrollContentsBy(int, int) {
  // paintEvent reads the scroll bars itself, so a full repaint is enough and no pixels are
  // shifted. This is also where scrolling by hand updates the current page.
  viewport()->update();
  updateCurrent();
}

void PageView::wheelEvent(QWheelEvent *e) {
  if (e->modifiers() & Qt::ControlModifier) {
    // One step up and one step down cancel out: 100 becomes 110 and then 100 again. Starting from
    // the zoom in use lets the wheel continue from a fitting mode without a jump.
    const double step = e->angleDelta().y() > 0 ? 1.1 : 1 / 1.1;
    setZoomMode(ZoomMode::Percent, zoomPercent() * step);
    e->accept();
    return;
  }
  QAbstractScrollArea::wheelEvent(e);
}

// Page keys move by whole report pages instead of by one viewport height. Other keys, the arrows
// among them, keep the scroll area's own behaviour.
void PageView::keyPressEvent(QKeyEvent *e) {
  switch (e->key()) {
  case Qt::Key_PageDown:
    goToPage(m_current + 1);
    break;
  case Qt::Key_PageUp:
    goToPage(m_current - 1);
    break;
  case Qt::Key_Home:
    goToPage(0);
    break;
  case Qt::Key_End:
    goToPage(m_report ? m_report->pageCount() - 1 : 0);
    break;
  default:
    QAbstractScrollArea::keyPressEvent(e);
  }
}

// ---------------------------------------------------------------- PreviewWindow

QSize roomyWindowSize(const QWidget *parent) {
  // Prefers the screen the parent window is on, then the primary screen, then a fixed size. A free
  // area of 1920 x 1040 gives a window of 1728 x 936.
  const QScreen *screen = parent ? parent->window()->screen() : nullptr;
  if (!screen)
    screen = QGuiApplication::primaryScreen();
  const QSize area = screen ? screen->availableGeometry().size() : QSize(1366, 728);
  return area * 0.9;
}

PreviewWindow::PreviewWindow(QWidget *parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Önizleme"));
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  setWindowFlag(Qt::WindowMinimizeButtonHint, true);
  // Creates the view, labels and actions that the other methods use without a null check, so it
  // belongs in the constructor.
  buildUi();
  resize(roomyWindowSize(parent));
}

PreviewWindow::~PreviewWindow() = default;

// Builds the toolbar first and the view last. The toolbar lambdas read m_view only when they run,
// and the signals of the view are connected at the end, when the labels they write to exist.
void PreviewWindow::buildUi() {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto *bar = new QToolBar(this);
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  bar->setIconSize(QSize(18, 18));
  layout->addWidget(bar);
  QStyle *st = style();
  // Adds one toolbar action and returns it for further changes. The slot may be a member function
  // or a lambda. The tooltip names the shortcut, unless the caller replaces it afterwards.
  auto add = [&](const QString &text, QStyle::StandardPixmap icon, auto slot,
                 const QKeySequence &key = {}) {
    QAction *a = bar->addAction(st->standardIcon(icon), text);
    a->setShortcut(key);
    a->setToolTip(key.isEmpty() ? text
                                : text + QStringLiteral(" (") + key.toString() + QLatin1Char(')'));
    connect(a, &QAction::triggered, this, slot);
    return a;
  };

  add(QStringLiteral("Yazdır"), QStyle::SP_DialogSaveButton, &PreviewWindow::printWithDialog,
      QKeySequence(Qt::CTRL | Qt::Key_P))
      ->setIcon(QIcon::fromTheme(QStringLiteral("document-print"),
                                 st->standardIcon(QStyle::SP_ComputerIcon)));
  add(QStringLiteral("Hızlı Yazdır"), QStyle::SP_ComputerIcon, &PreviewWindow::quickPrint);

  auto *exportButton = new QToolButton(bar);
  exportButton->setText(QStringLiteral("Dışa Aktar"));
  exportButton->setIcon(st->standardIcon(QStyle::SP_DriveFDIcon));
  exportButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  exportButton->setPopupMode(QToolButton::InstantPopup);
  auto *exportMenu = new QMenu(exportButton);
  // The menu is filled anew each time it opens. The id is copied into a local because the lambda
  // outlives the loop variable.
  connect(exportMenu, &QMenu::aboutToShow, this, [this, exportMenu] {
    exportMenu->clear();
    for (const ExportFilter &f : exportFilters()) {
      const QString id = f.id;
      exportMenu->addAction(f.caption + QStringLiteral("…"), this, [this, id] { exportAs(id); });
    }
  });
  exportButton->setMenu(exportMenu);
  exportButton->setAccessibleName(QStringLiteral("Dışa Aktar"));
  bar->addWidget(exportButton);
  add(QStringLiteral("E-posta ile Gönder"), QStyle::SP_ArrowRight, [this] {
    if (m_report.isEmpty())
      return;
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = sendByMail(m_report, &error);
    // The normal cursor comes back before the message box opens.
    QApplication::restoreOverrideCursor();
    if (!ok)
      showMessage(this, QStringLiteral("Uyarı"), error);
  });
  add(QStringLiteral("Kaydet"), QStyle::SP_DialogSaveButton, &PreviewWindow::saveReport,
      QKeySequence(Qt::CTRL | Qt::Key_S));
  add(QStringLiteral("Aç"), QStyle::SP_DialogOpenButton, &PreviewWindow::openReport,
      QKeySequence(Qt::CTRL | Qt::Key_O));
  bar->addSeparator();

  add(QStringLiteral("İlk"), QStyle::SP_MediaSkipBackward, [this] {
    m_view->goToPage(0);
  })->setToolTip(QStringLiteral("İlk Sayfa"));
  // Marks the action that was just added, so this has to follow its add call directly. The loop
  // near the end of the toolbar code turns the mark into an icon-only button.
  bar->actions().last()->setProperty("iconOnly", true);
  add(QStringLiteral("Önceki"), QStyle::SP_MediaSeekBackward, [this] {
    m_view->goToPage(m_view->currentPage() - 1);
  })->setToolTip(QStringLiteral("Önceki Sayfa"));
  bar->actions().last()->setProperty("iconOnly", true);
  m_pageSpin = new QSpinBox(bar);
  m_pageSpin->setMinimum(1);
  m_pageSpin->setAccessibleName(QStringLiteral("Sayfa No"));
  // Without this, typing 12 would first jump to page 1. The value now counts once the entry is
  // finished.
  m_pageSpin->setKeyboardTracking(false);
  connect(m_pageSpin, &QSpinBox::valueChanged, this, [this](int v) {
    // Does nothing when the view is already on that page. updatePageLabel also blocks the spin
    // box's signals, so the two do not keep driving each other.
    if (v - 1 != m_view->currentPage())
      m_view->goToPage(v - 1);
  });
  bar->addWidget(m_pageSpin);
  add(QStringLiteral("Sonraki"), QStyle::SP_MediaSeekForward, [this] {
    m_view->goToPage(m_view->currentPage() + 1);
  })->setToolTip(QStringLiteral("Sonraki Sayfa"));
  bar->actions().last()->setProperty("iconOnly", true);
  add(QStringLiteral("Son"), QStyle::SP_MediaSkipForward, [this] {
    m_view->goToPage(m_report.pageCount() - 1);
  })->setToolTip(QStringLiteral("Son Sayfa"));
  bar->actions().last()->setProperty("iconOnly", true);
  bar->addSeparator();

  m_zoom = new QComboBox(bar);
  m_zoom->setAccessibleName(QStringLiteral("Yakınlaştırma"));
  for (const auto &z : kZooms)
    m_zoom->addItem(QString::fromUtf8(z.caption), z.percent);
  m_zoom->setCurrentIndex(1);
  // activated reports only choices made by the user. Selecting an entry from code, as the
  // zoomChanged handler does, does not change the zoom again.
  connect(m_zoom, &QComboBox::activated, this, &PreviewWindow::zoomChosen);
  bar->addWidget(m_zoom);
  add(
      QStringLiteral("Yakınlaştır"), QStyle::SP_ArrowUp,
      [this] { m_view->setZoomMode(PageView::ZoomMode::Percent, m_view->zoomPercent() * 1.25); },
      QKeySequence(Qt::CTRL | Qt::Key_Plus))
      ->setText(QStringLiteral("+"));
  bar->actions().last()->setProperty("iconOnly", true);
  add(
      QStringLiteral("Uzaklaştır"), QStyle::SP_ArrowDown,
      [this] { m_view->setZoomMode(PageView::ZoomMode::Percent, m_view->zoomPercent() / 1.25); },
      QKeySequence(Qt::CTRL | Qt::Key_Minus))
      ->setText(QStringLiteral("−"));
  bar->actions().last()->setProperty("iconOnly", true);
  bar->addSeparator();

  m_find = new QLineEdit(bar);
  m_find->setPlaceholderText(QStringLiteral("Bul"));
  m_find->setAccessibleName(QStringLiteral("Bul"));
  m_find->setClearButtonEnabled(true);
  m_find->setMaximumWidth(180);
  connect(m_find, &QLineEdit::returnPressed, this, [this] { findNext(m_find->text()); });
  bar->addWidget(m_find);
  add(
      QStringLiteral("Bul"), QStyle::SP_FileDialogContentsView,
      [this] { findNext(m_find->text()); }, QKeySequence(Qt::Key_F3));
  // triggered does not fire when the action is checked from code, so fillOutline shows or hides
  // the tree itself.
  m_outlineAction = add(QStringLiteral("Anahat"), QStyle::SP_FileDialogListView,
                        [this](bool on) { m_outline->setVisible(on); });
  m_outlineAction->setCheckable(true);
  m_pageSetupAction = add(QStringLiteral("Sayfa Yapısı"), QStyle::SP_FileDialogDetailedView,
                          &PreviewWindow::pageSetup);
  // Stays hidden until setReprepare supplies a function that can prepare the report again.
  m_pageSetupAction->setVisible(false);
  bar->addSeparator();
  add(QStringLiteral("Kapat"), QStyle::SP_DialogCloseButton, &QDialog::accept);

  // Page and zoom steps show their icons only; their names are in the tooltips.
  for (QAction *a : bar->actions())
    if (a->property("iconOnly").toBool())
      if (auto *b = qobject_cast<QToolButton *>(bar->widgetForAction(a))) {
        // The buttons exist only after their actions are in the bar, hence this separate pass.
        // With no text beside the icon, the tooltip also becomes the name for screen readers.
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        b->setAccessibleName(a->toolTip());
      }

  auto *split = new QSplitter(this);
  m_outline = new QTreeWidget(split);
  m_outline->setHeaderLabel(QStringLiteral("Anahat"));
  m_outline->setAccessibleName(QStringLiteral("Anahat"));
  m_outline->setVisible(false);
  connect(m_outline, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
    // fillOutline stores the page index in the first role and the height in millimetres in the
    // second.
    m_view->goToPage(item->data(0, Qt::UserRole).toInt(),
                     item->data(0, Qt::UserRole + 1).toDouble());
  });
  m_view = new PageView(split);
  m_view->setAccessibleName(QStringLiteral("Sayfalar"));
  split->addWidget(m_outline);
  split->addWidget(m_view);
  // The pages take the extra width when the window grows; the outline keeps its own.
  split->setStretchFactor(1, 1);
  split->setSizes({180, 820});
  layout->addWidget(split, 1);

  auto *status = new QWidget(this);
  auto *sl = new QHBoxLayout(status);
  sl->setContentsMargins(8, 3, 8, 3);
  m_pageLabel = new QLabel(status);
  m_status = new QLabel(status);
  sl->addWidget(m_pageLabel);
  sl->addSpacing(24);
  sl->addWidget(m_status, 1);
  layout->addWidget(status);

  connect(m_view, &PageView::currentPageChanged, this, &PreviewWindow::updatePageLabel);
  connect(m_view, &PageView::zoomChanged, this, [this](double percent) {
    if (m_view->zoomMode() == PageView::ZoomMode::Percent) {
      m_zoom->setEditText(QString());
      // A zoom of 150 selects the matching entry; 110 matches none and leaves the last choice
      // standing. The two fitting entries hold 0 and -1, which a zoom percentage does not reach.
      const int i = m_zoom->findData(int(std::lround(percent)));
      m_zoom->setCurrentIndex(i >= 0 ? i : m_zoom->currentIndex());
    }
    updatePageLabel();
  });
}

// Takes the report by value so that callers can move a large one in. The view's pointer stays the
// same, but its page positions belong to the old contents until refresh has run.
void PreviewWindow::setReport(PreparedReport report) {
  m_report = std::move(report);
  if (!m_report.title.isEmpty())
    setWindowTitle(QStringLiteral("Önizleme - ") + m_report.title);
  refresh();
}

void PreviewWindow::refresh() {
  // The view goes first: it moves to page 0 and its signal sets the spin box to 1. Lowering the
  // maximum afterwards cannot cut off a higher page number and cause a jump.
  m_view->setReport(&m_report);
  m_pageSpin->setMaximum(std::max(1, m_report.pageCount()));
  // The last search text is kept, so repeating it in a new report starts at the first item of page
  // 0.
  m_findPage = 0;
  m_findItem = -1;
  fillOutline();
  updatePageLabel();
}

// An empty function hides the page setup action. The given page settings are what the dialog
// starts from.
void PreviewWindow::setReprepare(Reprepare fn, const PageSpec &current) {
  m_reprepare = std::move(fn);
  m_pageSettings = current;
  m_pageSetupAction->setVisible(bool(m_reprepare));
}

int PreviewWindow::currentPage() const {
  return m_view->currentPage();
}

QString PreviewWindow::pageText() const {
  return QStringLiteral("Sayfa %1 / %2")
      .arg(m_report.isEmpty() ? 0 : currentPage() + 1)
      .arg(m_report.pageCount());
}

void PreviewWindow::updatePageLabel() {
  m_pageLabel->setText(pageText() +
                       QStringLiteral("    %1%").arg(std::lround(m_view->zoomPercent())));
  // The value follows the view here, so it must not be sent back as a request to change the page.
  const QSignalBlocker block(m_pageSpin);
  m_pageSpin->setValue(currentPage() + 1);
}

void PreviewWindow::fillOutline() {
  m_outline->clear();
  // Holds the chain of entries from the top level down to the last one added; its length is the
  // depth of the next child.
  QList<QTreeWidgetItem *> parents;
  for (const OutlineEntry &e : std::as_const(m_report.outline)) {
    auto *item = new QTreeWidgetItem(QStringList(e.text));
    item->setData(0, Qt::UserRole, e.page);
    item->setData(0, Qt::UserRole + 1, e.y);
    // Cuts the chain back to the entry's parent. Levels 0, 1, 1, 0 give one root with two children
    // and then a second root. A jump from 0 to 2 hangs the entry under the level 0 one.
    while (parents.size() > e.level)
      parents.removeLast();
    if (parents.isEmpty())
      m_outline->addTopLevelItem(item);
    else
      parents.last()->addChild(item);
    parents.append(item);
  }
  m_outline->expandAll();
  const bool any = !m_report.outline.isEmpty();
  m_outlineAction->setEnabled(any);
  m_outlineAction->setChecked(any);
  m_outline->setVisible(any);
}

bool PreviewWindow::findNext(const QString &text) {
  if (text.isEmpty() || m_report.isEmpty())
    return false;
  // A new text starts at the page in view. The same text continues after the last hit, so pressing
  // Enter or F3 again walks through the matches.
  if (text != m_lastFind) {
    m_lastFind = text;
    m_findPage = currentPage();
    m_findItem = -1;
  }
  const int pages = m_report.pageCount();
  // The range includes the starting page twice. With three pages and the last hit at item 4 of
  // page 1, the search covers page 1 from item 5, then pages 2 and 0, then page 1 from item 0. A
  // single match is thus found again.
  for (int step = 0; step <= pages; ++step) {
    const int page = (m_findPage + step) % pages;
    const PreparedPage &p = m_report.pages.at(page);
    const int start = step == 0 ? m_findItem + 1 : 0;
    for (int i = start; i < p.items.size(); ++i) {
      const PreparedItem &it = p.items.at(i);
      if ((it.kind == PreparedItem::Text || it.kind == PreparedItem::RichText) &&
          p.itemText(it).contains(text, Qt::CaseInsensitive)) {
        m_findPage = page;
        m_findItem = i;
        m_view->goToPage(page, it.y);
        m_view->setHighlight(page, i);
        m_status->clear();
        updatePageLabel();
        return true;
      }
    }
  }
  // The old marker is removed on failure, so it does not look like a hit for the new text.
  m_view->setHighlight(-1, -1);
  m_status->setText(QStringLiteral("\"%1\" bulunamadı.").arg(text));
  return false;
}

void PreviewWindow::zoomChosen(int index) {
  const int percent = m_zoom->itemData(index).toInt();
  if (percent == 0)
    m_view->setZoomMode(PageView::ZoomMode::WholePage);
  else if (percent < 0)
    m_view->setZoomMode(PageView::ZoomMode::PageWidth);
  else
    m_view->setZoomMode(PageView::ZoomMode::Percent, percent);
  updatePageLabel();
}

bool PreviewWindow::printTo(QPrinter *printer, int from, int to) {
  QString error;
  if (!printReport(m_report, printer, &error, from, to)) {
    showMessage(this, QStringLiteral("Uyarı"), error);
    return false;
  }
  return true;
}

void PreviewWindow::printWithDialog() {
  if (m_report.isEmpty())
    return;
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle(QStringLiteral("Yazdır"));
  dialog.setMinMax(1, m_report.pageCount());
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, true);
  if (dialog.exec() != QDialog::Accepted)
    return;
  // -1 for both stands when the user chose neither a range nor the current page. The dialog counts
  // from 1 and the report from 0, so pages 2 to 4 become 1 to 3.
  int from = -1, to = -1;
  if (printer.printRange() == QPrinter::PageRange) {
    from = printer.fromPage() - 1;
    to = printer.toPage() - 1;
  } else if (printer.printRange() == QPrinter::CurrentPage) {
    from = to = currentPage();
  }
  printTo(&printer, from, to);
}

void PreviewWindow::quickPrint() {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) {
    showMessage(this, QStringLiteral("Uyarı"), QStringLiteral("Tanımlı bir yazıcı bulunamadı."));
    return;
  }
  QPrinter printer(info, QPrinter::HighResolution);
  printTo(&printer);
}

bool PreviewWindow::exportWith(const QString &filterId, const QString &path) {
  const auto filter = findExportFilter(filterId);
  if (!filter)
    return false;
  QString error;
  bool ok = false;
  // A PDF of 21 pages or more gets a progress window that can be cancelled; shorter ones and the
  // other formats show a wait cursor.
  if (filterId == u"pdf" && m_report.pageCount() > 20) {
    QProgressDialog progress(QStringLiteral("PDF dosyası yazılıyor…"), QStringLiteral("İptal"), 0,
                             m_report.pageCount(), this);
    progress.setWindowTitle(QStringLiteral("Dışa Aktar"));
    // Events are handled while the file is written. Blocking the preview window keeps its buttons
    // from replacing the report in the middle.
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    ok = exportPdf(m_report, path, &error, [&](int page, int) {
      progress.setValue(page);
      // Lets the click on cancel arrive; the return value then tells the writer whether to go on.
      QCoreApplication::processEvents();
      return !progress.wasCanceled();
    });
  } else {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ok = filter->write(m_report, path, &error);
    QApplication::restoreOverrideCursor();
  }
  if (!ok)
    showMessage(this, QStringLiteral("Uyarı"), error);
  else
    m_status->setText(
        QStringLiteral("\"%1\" dosyasına aktarıldı.").arg(QFileInfo(path).fileName()));
  return ok;
}

void PreviewWindow::exportAs(const QString &filterId) {
  const auto filter = findExportFilter(filterId);
  if (!filter || m_report.isEmpty())
    return;
  FileRequest req;
  req.caption = QStringLiteral("Dışa Aktar");
  req.filter = QStringLiteral("%1 (*.%2)").arg(filter->caption, filter->extension);
  // A report titled "Stok" suggests "Stok.pdf" for an extension of pdf, an untitled one
  // "rapor.pdf".
  req.suggestedName = (m_report.title.isEmpty() ? QStringLiteral("rapor") : m_report.title) +
                      QLatin1Char('.') + filter->extension;
  QString path = askFileName(this, req);
  if (path.isEmpty())
    return;
  // The extension is added only when the name has none, so a different one typed by the user is
  // kept.
  if (QFileInfo(path).suffix().isEmpty())
    path += QLatin1Char('.') + filter->extension;
  exportWith(filterId, path);
}

void PreviewWindow::saveReport() {
  FileRequest req;
  req.caption = QStringLiteral("Hazır Raporu Kaydet");
  req.filter = QStringLiteral("Hazır Rapor (*.yrp)");
  req.suggestedName = QStringLiteral("rapor.yrp");
  QString path = askFileName(this, req);
  if (path.isEmpty())
    return;
  if (QFileInfo(path).suffix().isEmpty())
    path += QStringLiteral(".yrp");
  QString error;
  if (!m_report.saveFile(path, &error))
    showMessage(this, QStringLiteral("Uyarı"), error);
}

void PreviewWindow::openReport() {
  FileRequest req;
  req.caption = QStringLiteral("Hazır Rapor Aç");
  req.filter = QStringLiteral("Hazır Rapor (*.yrp)");
  req.save = false;
  const QString path = askFileName(this, req);
  if (path.isEmpty())
    return;
  // Loads into a local report first, so a file that cannot be read leaves the shown one in place.
  PreparedReport r;
  QString error;
  if (!r.loadFile(path, &error)) {
    showMessage(this, QStringLiteral("Uyarı"), error);
    return;
  }
  m_reprepare = nullptr; // a saved report has no template behind it
  m_pageSetupAction->setVisible(false);
  setReport(std::move(r));
}

void PreviewWindow::pageSetup() {
  if (!m_reprepare)
    return;
  QDialog dialog(this);
  dialog.setWindowTitle(QStringLiteral("Sayfa Yapısı"));
  auto *form = new QFormLayout(&dialog);
  auto *paper = new QComboBox(&dialog);
  paper->addItems(paperNames());
  paper->setCurrentText(m_pageSettings.paper);
  auto *portrait = new QRadioButton(QStringLiteral("Dikey"), &dialog);
  auto *landscape = new QRadioButton(QStringLiteral("Yatay"), &dialog);
  (m_pageSettings.landscape ? landscape : portrait)->setChecked(true);
  auto *orientation = new QWidget(&dialog);
  auto *ol = new QHBoxLayout(orientation);
  ol->setContentsMargins(0, 0, 0, 0);
  ol->addWidget(portrait);
  ol->addWidget(landscape);
  // Range and decimals are set before the value, because the spin box limits and rounds what it is
  // given. A margin of 12.34 shows as 12.3, and that is what gets written back.
  auto margin = [&](double v) {
    auto *s = new QDoubleSpinBox(&dialog);
    s->setRange(0, 100);
    s->setDecimals(1);
    s->setSuffix(QStringLiteral(" mm"));
    s->setValue(v);
    return s;
  };
  QDoubleSpinBox *left = margin(m_pageSettings.leftMargin), *top = margin(m_pageSettings.topMargin),
                 *right = margin(m_pageSettings.rightMargin),
                 *bottom = margin(m_pageSettings.bottomMargin);
  form->addRow(QStringLiteral("Kağıt"), paper);
  form->addRow(QStringLiteral("Yönlendirme"), orientation);
  form->addRow(QStringLiteral("Sol Kenar"), left);
  form->addRow(QStringLiteral("Üst Kenar"), top);
  form->addRow(QStringLiteral("Sağ Kenar"), right);
  form->addRow(QStringLiteral("Alt Kenar"), bottom);
  auto *buttons = new QDialogButtonBox(&dialog);
  buttons->addButton(QStringLiteral("Tamam"), QDialogButtonBox::AcceptRole);
  buttons->addButton(QStringLiteral("İptal"), QDialogButtonBox::RejectRole);
  connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  form->addRow(buttons);
  if (dialog.exec() != QDialog::Accepted)
    return;
  PageSpec s = m_pageSettings;
  // Custom paper with the same orientation keeps its width and height. Other choices go through
  // setPaper, which sets the page size to match.
  if (paper->currentText() != QStringLiteral("Custom") || s.landscape != landscape->isChecked())
    s.setPaper(paper->currentText(), landscape->isChecked());
  s.leftMargin = left->value();
  s.topMargin = top->value();
  s.rightMargin = right->value();
  s.bottomMargin = bottom->value();
  PreparedReport r;
  // The new settings are kept only if preparing succeeds. After a failure the old report and its
  // settings stay together, and the dialog opens with them next time.
  if (m_reprepare(s, r)) {
    m_pageSettings = s;
    setReport(std::move(r));
  }
}

} // namespace report
