/*
 * Draws the frame around the grid's table: a header with one filter box per column under the
 * captions, and a footer with the column summaries. The boxes are children of the header's
 * viewport, stored by logical column, and relayout places them under their sections after a
 * resize, a move or a change of geometry. Editing a box emits filterEdited; the header does no
 * filtering itself. The footer keeps no values: each paint asks the grid for the texts and the
 * table's header for the positions, which keeps them aligned.
 */
#include "ui/gridheader_p.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QTableView>

namespace ui {

// ---- the header with the filter row ---------------------------------------------

GridFilterHeader::GridFilterHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent) {
  setSectionsClickable(true);
  setHighlightSections(false);
  setSectionsMovable(true);
  setContextMenuPolicy(Qt::CustomContextMenu);
  // Measured on a temporary line edit, so it follows the current style; the combo boxes get the
  // same height.
  m_editorHeight = QLineEdit().sizeHint().height();
  connect(this, &QHeaderView::sectionResized, this, &GridFilterHeader::relayout);
  connect(this, &QHeaderView::sectionMoved, this, &GridFilterHeader::relayout);
  connect(this, &QHeaderView::geometriesChanged, this, &GridFilterHeader::relayout);
}

// Builds new boxes, all empty. The old ones are deleted without a filterEdited for the text they
// held, so the caller must bring its filters into line.
void GridFilterHeader::setColumns(const QList<GridColumn> &columns) {
  qDeleteAll(m_editors);
  m_editors.clear();
  for (int c = 0; c < columns.size(); ++c) {
    QWidget *editor;
    const QString name = columns[c].caption + QStringLiteral(" süzgeci");
    if (columns[c].format == ColumnFormat::Flag) {
      auto *box = new QComboBox(viewport());
      box->addItems({QString(), QStringLiteral("Evet"), QStringLiteral("Hayır")});
      // The entry's position gives the filter: 1 (Evet) sends "1", 2 (Hayır) sends "0" and the
      // blank entry sends an empty text. These are the values GridModel gives flags under
      // FilterTextRole. c is the logical column, so moving sections does not disturb it.
      connect(box, &QComboBox::currentIndexChanged, this, [this, c](int i) {
        Q_EMIT filterEdited(c, i == 1   ? QStringLiteral("1")
                               : i == 2 ? QStringLiteral("0")
                                        : QString());
      });
      editor = box;
    } else {
      auto *line = new QLineEdit(viewport());
      line->setClearButtonEnabled(true);
      connect(line, &QLineEdit::textChanged, this,
              [this, c](const QString &t) { Q_EMIT filterEdited(c, t); });
      editor = line;
    }
    editor->setAccessibleName(name);
    editor->setVisible(m_filterVisible);
    m_editors << editor;
  }
  updateGeometries();
  relayout();
}

// A changed text emits filterEdited just as typing does. Equal text is skipped, which leaves the
// cursor in place when the text comes from the box itself. An unknown column gives a null widget
// and nothing happens.
void GridFilterHeader::setFilterText(int col, const QString &text) {
  QWidget *e = m_editors.value(col);
  if (auto *line = qobject_cast<QLineEdit *>(e)) {
    if (line->text() != text)
      line->setText(text);
  } else if (auto *box = qobject_cast<QComboBox *>(e)) {
    box->setCurrentIndex(text == QLatin1String("1") ? 1 : text == QLatin1String("0") ? 2 : 0);
  }
}

void GridFilterHeader::setFilterLengths(const QList<int> &lengths) {
  for (int c = 0; c < m_editors.size(); ++c)
    if (auto *line = qobject_cast<QLineEdit *>(m_editors.at(c))) {
      const int n = lengths.value(c);
      // 32767 is QLineEdit's default limit. A list shorter than the columns yields 0 here and so
      // means no limit.
      line->setMaxLength(n > 0 ? n : 32767);
    }
}

void GridFilterHeader::setFilterVisible(bool visible) {
  m_filterVisible = visible;
  for (QWidget *e : std::as_const(m_editors))
    e->setVisible(visible);
  updateGeometries();
  relayout();
  // The table places the header by its size hint.
  if (auto *view = qobject_cast<QTableView *>(parentWidget()))
    QMetaObject::invokeMethod(view, "updateGeometries");
}

QSize GridFilterHeader::sizeHint() const {
  QSize s = QHeaderView::sizeHint();
  // paintSection and relayout count on the same extra 2 pixels. With boxes 22 high the header
  // grows by 24, and the box leaves one pixel free above and below.
  if (m_filterVisible)
    s.rheight() += m_editorHeight + 2;
  return s;
}

void GridFilterHeader::paintSection(QPainter *painter, const QRect &rect, int logical) const {
  QRect r = rect;
  // The base class only gets the upper part; given the full height it would centre the caption
  // partly behind the filter box.
  if (m_filterVisible)
    r.setBottom(rect.bottom() - m_editorHeight - 2);
  QHeaderView::paintSection(painter, r, logical);
}

void GridFilterHeader::resizeEvent(QResizeEvent *e) {
  QHeaderView::resizeEvent(e);
  relayout();
}

void GridFilterHeader::relayout() {
  const int top = viewport()->height() - m_editorHeight - 1;
  for (int c = 0; c < m_editors.size(); ++c) {
    QWidget *e = m_editors[c];
    if (!m_filterVisible || isSectionHidden(c)) {
      e->hide();
      continue;
    }
    // The position is asked by logical column, so moved sections keep their own box. A section at
    // 100 with a width of 80 gets a box at 101, 78 wide.
    e->setGeometry(sectionViewportPosition(c) + 1, top, sectionSize(c) - 2, m_editorHeight);
    e->show();
  }
}

// ---- the footer -----------------------------------------------------------------

GridFooter::GridFooter(Grid *grid, QTableView *view) : QWidget(grid), m_grid(grid), m_view(view) {
  // Promises Qt that every pixel is painted, which the fillRect in paintEvent must keep doing.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAccessibleName(QStringLiteral("Alt Bilgi"));
}

void GridFooter::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0xee, 0xf1, 0xf5));
  p.setPen(QColor(0xc5, 0xcf, 0xdb));
  p.drawLine(0, 0, width(), 0);
  QHeaderView *header = m_view->horizontalHeader();
  // The left edge of the table's cells in footer coordinates, found by way of the grid, which must
  // contain both widgets. Section positions are relative to this edge.
  const int x0 = m_view->viewport()->mapTo(m_grid, QPoint(0, 0)).x() - x();
  // Without the clip, a column scrolled halfway out would draw its summary beside the cells.
  p.setClipRect(QRect(x0, 0, m_view->viewport()->width(), height()));
  QFont bold = font();
  bold.setBold(true);
  p.setFont(bold);
  p.setPen(QColor(0x1d, 0x2b, 0x3a));
  const QList<GridColumn> columns = m_grid->columns();
  for (int c = 0; c < columns.size(); ++c) {
    if (header->isSectionHidden(c) || columns[c].options.summary == Summary::None)
      continue;
    const QRect cell(x0 + header->sectionViewportPosition(c) + 4, 0, header->sectionSize(c) - 8,
                     height());
    const QString text = m_grid->footerText(columns[c].field);
    // Sums line up on the right, like the numbers above them; other summaries start at the left.
    const Qt::Alignment align =
        columns[c].options.summary == Summary::Sum ? Qt::AlignRight : Qt::AlignLeft;
    p.drawText(cell, int(align | Qt::AlignVCenter),
               fontMetrics().elidedText(text, Qt::ElideRight, std::max(0, cell.width())));
  }
}

} // namespace ui
