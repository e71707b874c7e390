/*
 * Runs each compiled sheet of a template over its data and collects finished pages in m_out.
 * Control goes from runPage through runBlock, runGroups and printMasterRow down to runDetail, and
 * their bands pass through printBand, which renders a band and then buffers it or places it at
 * m_cursor. A band that does not fit makes newPage close the page and open the next in the middle
 * of these loops. The current data row, m_scope and m_line are shared state that has to be set
 * before a band is rendered, as rendering takes its values from them.
 */
#include "reporting/engine/renderer.h"

#include "reporting/engine/renderer_p.h"

#include <algorithm>

namespace report {

namespace {

// Thrown by startPage and caught in Impl::run, it leaves the nested block, group and detail loops
// in one step.
struct Cancelled {};

} // namespace

// Keeps references to the template and the input, so both must outlive this object. Date and time
// are taken once, which gives all pages of a run the same values.
Renderer::Impl::Impl(const Template &t, const RenderInput &in, int totalPages)
    : m_template(t), m_in(in), m_totalPages(totalPages), m_today(QDate::currentDate()),
      m_now(QTime::currentTime()) {
  for (DataSource *s : in.sources)
    addSource(s);
  setResolver(in.resolver);
  // Template variables come first so that values set by the program under the same name replace
  // them.
  setVariables(t.variables);
  for (auto it = in.variables.cbegin(); it != in.variables.cend(); ++it)
    setVariable(it.key(), it.value());
  // Stored in upper case because compilePicture looks names up that way, making the match
  // case-insensitive.
  for (auto it = in.pictures.cbegin(); it != in.pictures.cend(); ++it)
    m_pictures.insert(it.key().toUpper(), it.value());
  m_out.title = t.title;
}

PreparedReport Renderer::Impl::run() {
  try {
    for (const PageSpec &sheet : m_template.pages)
      runPage(sheet);
  } catch (const Cancelled &) {
    // Pages made before the stop are still returned. newPage finishes a page before startPage can
    // throw, so the last one has its footers.
    m_cancelled = true;
  }
  return std::move(m_out);
}

bool Renderer::Impl::builtinName(const QString &n, QVariant &out) {
  if (n == u"PAGE#") {
    out = m_pageNo;
    return true;
  }
  if (n == u"TOTALPAGES#") {
    // During the counting run the total is 0, and the current page number stands in for it.
    out = m_totalPages > 0 ? m_totalPages : m_pageNo;
    return true;
  }
  if (n == u"LINE#") {
    out = m_line;
    return true;
  }
  if (n == u"DATE") {
    out = m_today;
    return true;
  }
  if (n == u"TIME") {
    out = m_now;
    return true;
  }
  return false;
}

// --------------------------------------------------------------------- running

void Renderer::Impl::runPage(const PageSpec &sheet) {
  compile(sheet);
  m_pageInSpec = 0;
  m_reprint.clear();
  startPage();
  for (MasterBlock &block : m_blocks)
    runBlock(block);
  if (m_summary) {
    Scope s;
    s.kind = Scope::Rows;
    // The summary aggregates over the first block's rows, which runBlock has filled by now.
    s.block = m_blocks.isEmpty() ? nullptr : &m_blocks.first();
    if (s.block)
      s.to = int(s.block->rows.size());
    withScope(s, [&] { printBand(m_summary); });
  }
  finishPage();
}

// Puts a scope in place for the bands printed inside f and restores the former one. Calls nest: a
// page break during a detail band switches to the page scope for headers and footers, then returns
// to the detail's rows. Cancelled skips the restore, which does no harm as it ends the run.
template <typename F> void Renderer::Impl::withScope(const Scope &s, F f) {
  const Scope saved = m_scope;
  m_scope = s;
  f();
  m_scope = saved;
}

bool Renderer::Impl::passesFilter(CBand *band) {
  if (!band->filter)
    return true;
  try {
    return isTrue(band->filter->evaluate(*this));
  } catch (const EvalError &) {
    // A filter that cannot be evaluated keeps the row.
    return true;
  }
}

QList<int> Renderer::Impl::rowsOf(CBand *band) {
  QList<int> rows;
  if (!band->source) {
    // A band without a source prints once; the 0 stands for that single pass.
    rows.append(0);
    return rows;
  }
  const int n = band->source->rowCount();
  rows.reserve(n);
  for (int r = 0; r < n; ++r) {
    // The filter reads its fields from the row set here, so this must come before passesFilter.
    setRow(band->source, r);
    if (passesFilter(band))
      rows.append(r);
  }
  return rows;
}

// Finds the detail rows belonging to one master row: all links must match, then the filter must
// pass. With the link OrderId=Id and a master row whose Id is 17, only rows with OrderId 17
// remain. The master's values are read once, before the scan.
QList<int> Renderer::Impl::detailRowsOf(DetailBlock &d, MasterBlock &m, int masterRow) {
  QList<int> rows;
  if (!d.data->source) {
    rows.append(0);
    return rows;
  }
  QList<QVariant> wanted;
  for (const auto &link : d.data->links)
    wanted.append(m.data->source ? m.data->source->value(masterRow, link.second) : QVariant());
  const int n = d.data->source->rowCount();
  for (int r = 0; r < n; ++r) {
    bool match = true;
    for (int i = 0; i < d.data->links.size() && match; ++i)
      match = compareValues(d.data->source->value(r, d.data->links[i].first), wanted[i]) == 0;
    if (!match)
      continue;
    setRow(d.data->source, r);
    if (passesFilter(d.data))
      rows.append(r);
  }
  return rows;
}

QVariant Renderer::Impl::groupValue(CBand *header) {
  if (!header->condition)
    return {};
  try {
    return header->condition->evaluate(*this);
  } catch (const EvalError &e) {
    // The message serves as the group value, so neighbouring rows failing with the same message
    // fall into one group.
    return e.message;
  }
}

// Prints one master block: header, rows in their groups, footer. A source with no rows left after
// filtering prints nothing, not even the header. The source's current row is saved first and put
// back at the end, because moveTo changes it.
void Renderer::Impl::runBlock(MasterBlock &block) {
  DataSource *src = block.data->source;
  const int savedCurrent = src ? src->currentRow() : 0;
  block.rows = rowsOf(block.data);
  if (src && block.data->b->dataSet.size() && block.rows.isEmpty()) {
    clearRow(src);
    return;
  }
  const int n = int(block.rows.size());
  // Group values, computed once per row and level.
  QList<QList<QVariant>> values(block.groups.size());
  for (int g = 0; g < block.groups.size(); ++g) {
    values[g].reserve(n);
    for (int i = 0; i < n; ++i) {
      if (src)
        setRow(src, block.rows[i]);
      // Worked out ahead so that runGroups can look forward for a group's end without moving the
      // data row.
      values[g].append(groupValue(block.groups[g].header));
    }
  }
  // Moves the row seen by expressions and the source's own current row together. Without a source
  // it does nothing.
  auto moveTo = [&](int index) {
    if (src && index >= 0 && index < n) {
      setRow(src, block.rows[index]);
      src->setCurrentRow(block.rows[index]);
    }
  };
  Scope all;
  all.kind = Scope::Rows;
  all.block = &block;
  all.to = n;
  if (block.header) {
    moveTo(0);
    withScope(all, [&] { printBand(block.header); });
    // Registered only after printing; otherwise a page break caused by the header itself would
    // print it twice.
    if (block.header->b->reprintOnNewPage)
      m_reprint.append(block.header);
  }
  m_line = 0;
  runGroups(block, values, 0, 0, n, moveTo);
  if (block.header && block.header->b->reprintOnNewPage)
    m_reprint.removeAll(block.header);
  if (block.footer) {
    moveTo(n - 1);
    withScope(all, [&] { printBand(block.footer); });
  }
  if (src) {
    clearRow(src);
    src->setCurrentRow(savedCurrent);
  }
}

template <typename MoveTo>
void Renderer::Impl::runGroups(MasterBlock &block, const QList<QList<QVariant>> &values, int level,
                               int from, int to, MoveTo &moveTo) {
  if (level == block.groups.size()) {
    for (int i = from; i < to; ++i)
      printMasterRow(block, i, moveTo);
    return;
  }
  const GroupLevel &g = block.groups[level];
  int i = from;
  while (i < to) {
    int j = i + 1;
    while (j < to && compareValues(values[level][j], values[level][i]) == 0)
      ++j;
    Scope s;
    s.kind = Scope::Rows;
    s.block = &block;
    s.from = i;
    s.to = j;
    const bool keep = g.header->b->keepTogether;
    if (keep)
      beginKeep();
    moveTo(i);
    withScope(s, [&] { printBand(g.header, -1, -1, level); });
    if (g.header->b->reprintOnNewPage)
      m_reprint.append(g.header);
    // Reset after the group header, so LINE# counts from 1 within the innermost group.
    m_line = 0;
    runGroups(block, values, level + 1, i, j, moveTo);
    // Must come before endKeep: if that moves the group to a new page, the header is already in
    // the buffer and would appear twice.
    if (g.header->b->reprintOnNewPage)
      m_reprint.removeAll(g.header);
    if (g.footer) {
      // Fields in the footer show the last row of the group.
      moveTo(j - 1);
      withScope(s, [&] { printBand(g.footer); });
    }
    if (keep)
      endKeep();
    i = j;
  }
}

template <typename MoveTo>
void Renderer::Impl::printMasterRow(MasterBlock &block, int index, MoveTo &moveTo) {
  moveTo(index);
  const int row = block.rows[index];
  ++m_line;
  Scope running;
  running.kind = Scope::Rows;
  running.block = &block;
  running.to = index + 1;
  const bool keep = block.data->b->keepTogether && !block.details.isEmpty();
  if (keep)
    beginKeep();
  withScope(running, [&] { printBand(block.data, row, -1); });
  // runDetail counts its own lines in m_line, so the master's number is kept aside and restored
  // after the details.
  const qint64 masterLine = m_line;
  for (DetailBlock &d : block.details)
    runDetail(block, d, row);
  m_line = masterLine;
  if (keep)
    endKeep();
}

// Prints the detail rows of one master row with their header and footer, or nothing when a source
// has no matching rows. LINE# starts again at 1 for each master row.
void Renderer::Impl::runDetail(MasterBlock &block, DetailBlock &d, int masterRow) {
  DataSource *src = d.data->source;
  const int savedCurrent = src ? src->currentRow() : 0;
  Scope s;
  s.kind = Scope::Detail;
  s.block = &block;
  s.detail = &d;
  s.detailRows = detailRowsOf(d, block, masterRow);
  if (src && s.detailRows.isEmpty()) {
    clearRow(src);
    return;
  }
  auto moveTo = [&](int r) {
    if (src) {
      setRow(src, r);
      src->setCurrentRow(r);
    }
  };
  withScope(s, [&] {
    if (d.header) {
      moveTo(s.detailRows.first());
      printBand(d.header);
    }
    m_line = 0;
    for (int r : s.detailRows) {
      moveTo(r);
      ++m_line;
      printBand(d.data, r, masterRow);
    }
    if (d.footer) {
      moveTo(s.detailRows.last());
      printBand(d.footer);
    }
  });
  if (src) {
    clearRow(src);
    src->setCurrentRow(savedCurrent);
  }
}

// ----------------------------------------------------------------------- pages

void Renderer::Impl::startPage() {
  if (m_in.progress && !m_in.progress(int(m_out.pages.size())))
    throw Cancelled{};
  m_out.pages.append(PreparedPage());
  // Taken afresh for each page, because appending can move the list's elements.
  m_page = &m_out.pages.last();
  m_page->width = m_spec->width;
  m_page->height = m_spec->height;
  m_page->paper = m_spec->paper;
  m_page->landscape = m_spec->landscape;
  ++m_pageNo;
  ++m_pageInSpec;
  // Marks where this page's rows begin in m_placed.
  m_pagePlacedStart = int(m_placed.size());
  const QRectF area = m_spec->printable();
  m_cursor = area.top();
  m_limit = area.bottom();
  if (m_pageFooter)
    m_limit -= m_pageFooter->b->height;
  if (m_columnFooter)
    m_limit -= m_columnFooter->b->height;
  m_inPageBreak = true;
  Scope page;
  page.kind = Scope::Page;
  // The title prints before any block has run, so firstBlockScope works out the first block's rows
  // for its aggregates.
  if (m_pageInSpec == 1 && m_title)
    withScope(m_scope.kind == Scope::None ? firstBlockScope() : m_scope,
              [&] { placeNow(render(m_title)); });
  if (m_pageHeader && (m_pageInSpec > 1 || m_pageHeader->b->printOnFirstPage))
    withScope(page, [&] { placeNow(render(m_pageHeader)); });
  if (m_columnHeader && (m_pageInSpec > 1 || m_columnHeader->b->printOnFirstPage))
    withScope(page, [&] { placeNow(render(m_columnHeader)); });
  m_bodyTop = m_cursor;
  for (CBand *b : std::as_const(m_reprint))
    placeNow(render(b));
  m_inPageBreak = false;
}

Renderer::Impl::Scope Renderer::Impl::firstBlockScope() {
  Scope s;
  s.kind = Scope::Rows;
  if (!m_blocks.isEmpty()) {
    s.block = &m_blocks.first();
    if (s.block->rows.isEmpty())
      s.block->rows = rowsOf(s.block->data);
    // Filtering leaves the source on the last row it tested; clear that before the title is
    // rendered.
    if (s.block->data->source)
      clearRow(s.block->data->source);
    s.to = int(s.block->rows.size());
  }
  return s;
}

void Renderer::Impl::finishPage() {
  Scope page;
  page.kind = Scope::Page;
  withScope(page, [&] {
    if (m_columnFooter && (m_pageInSpec > 1 || m_columnFooter->b->printOnFirstPage))
      placeNow(render(m_columnFooter));
    if (m_pageFooter && (m_pageInSpec > 1 || m_pageFooter->b->printOnFirstPage)) {
      Instance inst = render(m_pageFooter);
      // The page footer sits at the bottom edge however full the page is, while the column footer
      // follows the last band.
      m_cursor = m_spec->printable().bottom() - inst.height;
      placeNow(std::move(inst));
    }
  });
}

void Renderer::Impl::newPage() {
  finishPage();
  startPage();
}

// Only the outermost keep places the buffer. With the body from 20 to 280 mm and the cursor at
// 200, a group of 100 mm moves to a new page; one of 300 mm starts here and breaks between its
// bands.
void Renderer::Impl::endKeep() {
  if (--m_keepDepth > 0)
    return;
  QList<Instance> buffer;
  buffer.swap(m_keepBuffer);
  double total = 0;
  for (const Instance &i : buffer)
    total += i.height;
  // What does not fit here but fits on a fresh page moves there whole; what
  // is taller than a page runs on from here.
  if (m_cursor + total > m_limit + kEpsilon && m_cursor > m_bodyTop + kEpsilon &&
      total <= m_limit - m_bodyTop + kEpsilon)
    newPage();
  for (Instance &i : buffer)
    place(std::move(i));
}

// Renders a band for the current row, then buffers it while a keep is open or places it. Inside a
// keep a forced new page is ignored.
void Renderer::Impl::printBand(CBand *band, int row, int masterRow, int groupLevel) {
  if (band->b->startNewPage && m_cursor > m_bodyTop + kEpsilon && m_keepDepth == 0)
    newPage();
  Instance inst = render(band);
  inst.row = row;
  inst.masterRow = masterRow;
  inst.groupLevel = groupLevel;
  if (m_keepDepth > 0) {
    m_keepBuffer.append(std::move(inst));
    return;
  }
  // Break first and render again, so that PAGE# shows the page the band lands on.
  if (!fits(inst.height) && band->usesPage) {
    newPage();
    Instance again = render(band);
    again.row = row;
    again.masterRow = masterRow;
    again.groupLevel = groupLevel;
    place(std::move(again));
    return;
  }
  place(std::move(inst));
}

// Anything fits at the top of the body, so a band taller than the page is placed there instead of
// breaking without end. kEpsilon absorbs rounding.
bool Renderer::Impl::fits(double h) const {
  return m_cursor + h <= m_limit + kEpsilon || m_cursor <= m_bodyTop + kEpsilon;
}

void Renderer::Impl::place(Instance inst) {
  if (!m_inPageBreak && !fits(inst.height))
    newPage();
  placeNow(std::move(inst));
}

void Renderer::Impl::placeNow(Instance inst) {
  const double left = m_spec->printable().left();
  for (PendingItem &pi : inst.items) {
    // Items come with positions relative to the band; here they become positions on the page.
    pi.item.x += float(left);
    pi.item.y += float(m_cursor);
    m_out.addItem(*m_page, pi.item, pi.text);
  }
  if (inst.band && isDataBand(inst.band->b->type))
    m_placed.append(Placed{inst.band, inst.row, inst.masterRow});
  // Only group headers carry a level. The first non-blank text becomes the outline entry, and a
  // header without text gets none.
  if (inst.groupLevel >= 0) {
    OutlineEntry e;
    e.page = int(m_out.pages.size()) - 1;
    e.y = m_cursor;
    e.level = inst.groupLevel;
    for (const PendingItem &pi : std::as_const(inst.items))
      if (pi.item.kind == PreparedItem::Text && !pi.text.trimmed().isEmpty()) {
        e.text = pi.text.simplified();
        break;
      }
    if (!e.text.isEmpty())
      m_out.outline.append(e);
  }
  m_cursor += inst.height;
}

// ---------------------------------------------------------------- Renderer

Renderer::Renderer(const Template &t, RenderInput input)
    : m_template(t), m_input(std::move(input)) {}

Renderer::~Renderer() = default;

PreparedReport Renderer::run() {
  bool needsTotal = false;
  for (const PageSpec &p : m_template.pages)
    for (const Band &b : p.bands)
      for (const ReportObject &o : b.objects)
        if (o.text.contains(QLatin1String("TOTALPAGES#"), Qt::CaseInsensitive))
          needsTotal = true;
  int total = 0;
  if (needsTotal) {
    // The first run only counts pages; its progress is not reported.
    RenderInput counting = m_input;
    // Impl refers to this copy, so it has to live until the counting run is over.
    counting.progress = nullptr;
    Impl first(m_template, counting, 0);
    total = first.run().pageCount();
  }
  Impl impl(m_template, m_input, total);
  PreparedReport r = impl.run();
  m_cancelled = impl.cancelled();
  return r;
}

} // namespace report
