#include "reporting/engine/renderer.h"

#include "reporting/engine/expression.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <memory>

namespace report {

namespace {

constexpr double kEpsilon = 0.01; // mm

struct Cancelled {};

// Pictures are kept at no more than this resolution for the size they print at.
constexpr double kPictureDpi = 300.0;

QImage fitForPrint(const QImage &img, const QSizeF &mm) {
  if (img.isNull() || mm.isEmpty())
    return img;
  const QSize max(std::max(1, int(mm.width() / 25.4 * kPictureDpi)),
                  std::max(1, int(mm.height() / 25.4 * kPictureDpi)));
  if (img.width() <= max.width() && img.height() <= max.height())
    return img;
  return img.scaled(max, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

} // namespace

class Renderer::Impl : public ExpressionScope {
public:
  Impl(const Template &t, const RenderInput &in, int totalPages)
      : m_template(t), m_in(in), m_totalPages(totalPages), m_today(QDate::currentDate()),
        m_now(QTime::currentTime()) {
    for (DataSource *s : in.sources)
      addSource(s);
    setResolver(in.resolver);
    setVariables(t.variables);
    for (auto it = in.variables.cbegin(); it != in.variables.cend(); ++it)
      setVariable(it.key(), it.value());
    for (auto it = in.pictures.cbegin(); it != in.pictures.cend(); ++it)
      m_pictures.insert(it.key().toUpper(), it.value());
    m_out.title = t.title;
  }

  PreparedReport run() {
    try {
      for (const PageSpec &sheet : m_template.pages)
        runPage(sheet);
    } catch (const Cancelled &) {
      m_cancelled = true;
    }
    return std::move(m_out);
  }

  bool cancelled() const { return m_cancelled; }

protected:
  bool builtinName(const QString &n, QVariant &out) override {
    if (n == u"PAGE#") {
      out = m_pageNo;
      return true;
    }
    if (n == u"TOTALPAGES#") {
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

  QVariant aggregate(const ExprNode &call) override;

private:
  // ------------------------------------------------------------ compiled template
  struct CObject {
    const ReportObject *o = nullptr;
    TextTemplate text;
    std::shared_ptr<Expression> expr; // check box, picture field
    int style = 0;
    QImage image; // fixed picture
    bool hasImage = false;
  };
  struct CBand {
    const Band *b = nullptr;
    QList<CObject> objects;
    DataSource *source = nullptr;
    std::unique_ptr<Expression> condition, filter;
    QList<QPair<int, QString>> links; // detail column, master field
    bool usesPage = false;
  };
  struct DetailBlock {
    CBand *header = nullptr, *data = nullptr, *footer = nullptr;
  };
  struct GroupLevel {
    CBand *header = nullptr, *footer = nullptr;
  };
  struct MasterBlock {
    CBand *header = nullptr, *data = nullptr, *footer = nullptr;
    QList<GroupLevel> groups;
    QList<DetailBlock> details;
    QList<int> rows; // filled when the block runs
  };

  // Where aggregates look: a range of a block's rows, the detail rows of one
  // master row, or the rows placed on the current page.
  struct Scope {
    enum Kind { None, Rows, Detail, Page } kind = None;
    MasterBlock *block = nullptr;
    int from = 0, to = 0; // indexes into block->rows
    DetailBlock *detail = nullptr;
    QList<int> detailRows;
  };

  struct PendingItem {
    PreparedItem item;
    QString text;
  };
  struct Instance {
    CBand *band = nullptr;
    double height = 0;
    QList<PendingItem> items;
    int row = -1;
    int masterRow = -1;
    int groupLevel = -1;
  };
  struct Placed {
    CBand *band;
    int row;
    int masterRow;
  };

  const Template &m_template;
  const RenderInput &m_in;
  PreparedReport m_out;
  bool m_cancelled = false;
  int m_totalPages = 0;
  int m_pageNo = 0;
  qint64 m_line = 0;
  QDate m_today;
  QTime m_now;
  QHash<QString, QImage> m_pictures;
  QHash<QString, QImage> m_imageCache;

  // state of the page being filled
  const PageSpec *m_spec = nullptr;
  std::vector<std::unique_ptr<CBand>> m_bands;
  CBand *m_title = nullptr, *m_summary = nullptr, *m_pageHeader = nullptr, *m_pageFooter = nullptr,
        *m_columnHeader = nullptr, *m_columnFooter = nullptr;
  QList<MasterBlock> m_blocks;
  PreparedPage *m_page = nullptr;
  int m_pageInSpec = 0;
  double m_cursor = 0, m_bodyTop = 0, m_limit = 0;
  bool m_inPageBreak = false;
  QList<CBand *> m_reprint;
  int m_keepDepth = 0;
  QList<Instance> m_keepBuffer;
  QList<Placed> m_placed;
  int m_pagePlacedStart = 0;
  Scope m_scope;
  bool m_inAggregate = false;

  // ------------------------------------------------------------ compiling
  void compile(const PageSpec &sheet) {
    m_spec = &sheet;
    m_bands.clear();
    m_blocks.clear();
    m_title = m_summary = m_pageHeader = m_pageFooter = m_columnHeader = m_columnFooter = nullptr;
    CBand *pendingHeader = nullptr;
    QList<CBand *> pendingGroups;
    MasterBlock *master = nullptr;
    DetailBlock *lastDetail = nullptr;
    bool groupFooterSinceDetail = false;
    for (const Band &b : sheet.bands) {
      m_bands.push_back(compileBand(b));
      CBand *cb = m_bands.back().get();
      switch (b.type) {
      case BandType::ReportTitle:
        m_title = m_title ? m_title : cb;
        break;
      case BandType::ReportSummary:
        m_summary = m_summary ? m_summary : cb;
        break;
      case BandType::PageHeader:
        m_pageHeader = m_pageHeader ? m_pageHeader : cb;
        break;
      case BandType::PageFooter:
        m_pageFooter = m_pageFooter ? m_pageFooter : cb;
        break;
      case BandType::ColumnHeader:
        m_columnHeader = m_columnHeader ? m_columnHeader : cb;
        break;
      case BandType::ColumnFooter:
        m_columnFooter = m_columnFooter ? m_columnFooter : cb;
        break;
      case BandType::Header:
        pendingHeader = cb;
        break;
      case BandType::GroupHeader:
        pendingGroups.append(cb);
        break;
      case BandType::MasterData:
      case BandType::DetailData:
        if (b.type == BandType::DetailData && master) {
          master->details.append(DetailBlock{pendingHeader, cb, nullptr});
          lastDetail = &master->details.last();
          groupFooterSinceDetail = false;
        } else {
          MasterBlock block;
          block.header = pendingHeader;
          block.data = cb;
          for (CBand *g : pendingGroups)
            block.groups.append(GroupLevel{g, nullptr});
          pendingGroups.clear();
          m_blocks.append(block);
          master = &m_blocks.last();
          lastDetail = nullptr;
        }
        pendingHeader = nullptr;
        break;
      case BandType::GroupFooter:
        groupFooterSinceDetail = true;
        if (master) {
          // The first footer closes the innermost group without one.
          for (int i = int(master->groups.size()) - 1; i >= 0; --i)
            if (!master->groups[i].footer) {
              master->groups[i].footer = cb;
              break;
            }
        }
        break;
      case BandType::Footer:
        if (lastDetail && !lastDetail->footer && !groupFooterSinceDetail)
          lastDetail->footer = cb;
        else if (master && !master->footer)
          master->footer = cb;
        break;
      }
    }
    for (MasterBlock &block : m_blocks)
      for (DetailBlock &d : block.details)
        if (d.data->b->linkFields.size() && block.data->source && d.data->source)
          compileLinks(*d.data);
  }

  void compileLinks(CBand &detail) {
    const QStringList pairs = detail.b->linkFields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &pair : pairs) {
      const QStringList lr = pair.split(QLatin1Char('='));
      if (lr.size() != 2)
        continue;
      const int col = detail.source->fieldIndex(lr.at(0).trimmed());
      if (col >= 0)
        detail.links.append({col, lr.at(1).trimmed()});
    }
  }

  std::unique_ptr<CBand> compileBand(const Band &b) {
    auto cb = std::make_unique<CBand>();
    cb->b = &b;
    if (isDataBand(b.type) && !b.dataSet.isEmpty())
      cb->source = source(b.dataSet);
    if (!b.condition.trimmed().isEmpty())
      cb->condition = std::make_unique<Expression>(b.condition);
    if (!b.filter.trimmed().isEmpty())
      cb->filter = std::make_unique<Expression>(b.filter);
    for (const ReportObject &o : b.objects) {
      CObject co;
      co.o = &o;
      ItemStyle st;
      st.font = o.font;
      st.color = o.color;
      st.fill = o.fill;
      st.frame = o.frame;
      st.hAlign = o.hAlign;
      st.vAlign = o.vAlign;
      st.wordWrap = o.wordWrap;
      if (o.kind == ObjectKind::Line) // a line is drawn with its frame pen
        st.frame.color = o.frame.color;
      co.style = m_out.addStyle(st);
      switch (o.kind) {
      case ObjectKind::Text:
      case ObjectKind::RichText:
        co.text = TextTemplate(o.text, o.allowExpressions);
        if (o.text.contains(QLatin1String("PAGE#"), Qt::CaseInsensitive))
          cb->usesPage = true;
        break;
      case ObjectKind::CheckBox:
        co.expr = std::make_shared<Expression>(o.text);
        break;
      case ObjectKind::Picture:
        compilePicture(co);
        break;
      default:
        break;
      }
      cb->objects.append(co);
    }
    return cb;
  }

  void compilePicture(CObject &co) {
    const ReportObject &o = *co.o;
    const auto named = m_pictures.constFind(o.name.toUpper());
    if (!o.name.isEmpty() && named != m_pictures.constEnd()) {
      co.image = fitForPrint(named.value(), o.rect.size());
      co.hasImage = true;
      return;
    }
    if (!o.text.trimmed().isEmpty()) {
      co.expr = std::make_shared<Expression>(o.text);
      return;
    }
    if (!o.fileName.isEmpty()) {
      co.image = loadPictureFile(o.fileName, o.rect.size());
      co.hasImage = !co.image.isNull();
      if (co.hasImage)
        return;
    }
    if (!o.imageData.isEmpty()) {
      co.image = fitForPrint(QImage::fromData(o.imageData), o.rect.size());
      co.hasImage = !co.image.isNull();
    }
  }

  QImage loadPictureFile(const QString &file, const QSizeF &size) {
    QString path = file;
    if (QFileInfo(path).isRelative() && !m_in.templateFolder.isEmpty() && !QFileInfo::exists(path))
      path = QDir(m_in.templateFolder).filePath(file);
    const QString key = QStringLiteral("file:") + path;
    const auto it = m_imageCache.constFind(key);
    if (it != m_imageCache.constEnd())
      return it.value();
    const QImage img = fitForPrint(QImage(path), size);
    m_imageCache.insert(key, img);
    return img;
  }

  QImage pictureFromValue(const QVariant &v, const QSizeF &size) {
    if (v.metaType().id() == QMetaType::QImage)
      return fitForPrint(v.value<QImage>(), size);
    if (v.metaType().id() == QMetaType::QByteArray) {
      const QByteArray data = v.toByteArray();
      if (data.isEmpty())
        return {};
      const QString key = QStringLiteral("blob:%1:%2").arg(qHash(data)).arg(data.size());
      const auto it = m_imageCache.constFind(key);
      if (it != m_imageCache.constEnd())
        return it.value();
      const QImage img = fitForPrint(QImage::fromData(data), size);
      m_imageCache.insert(key, img);
      return img;
    }
    if (v.metaType().id() == QMetaType::QString && !v.toString().isEmpty())
      return loadPictureFile(v.toString(), size);
    return {};
  }

  // ------------------------------------------------------------ running
  void runPage(const PageSpec &sheet) {
    compile(sheet);
    m_pageInSpec = 0;
    m_reprint.clear();
    startPage();
    for (MasterBlock &block : m_blocks)
      runBlock(block);
    if (m_summary) {
      Scope s;
      s.kind = Scope::Rows;
      s.block = m_blocks.isEmpty() ? nullptr : &m_blocks.first();
      if (s.block)
        s.to = int(s.block->rows.size());
      withScope(s, [&] { printBand(m_summary); });
    }
    finishPage();
  }

  template <typename F> void withScope(const Scope &s, F f) {
    const Scope saved = m_scope;
    m_scope = s;
    f();
    m_scope = saved;
  }

  bool passesFilter(CBand *band) {
    if (!band->filter)
      return true;
    try {
      return isTrue(band->filter->evaluate(*this));
    } catch (const EvalError &) {
      return true;
    }
  }

  QList<int> rowsOf(CBand *band) {
    QList<int> rows;
    if (!band->source) {
      rows.append(0);
      return rows;
    }
    const int n = band->source->rowCount();
    rows.reserve(n);
    for (int r = 0; r < n; ++r) {
      setRow(band->source, r);
      if (passesFilter(band))
        rows.append(r);
    }
    return rows;
  }

  QList<int> detailRowsOf(DetailBlock &d, MasterBlock &m, int masterRow) {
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

  QVariant groupValue(CBand *header) {
    if (!header->condition)
      return {};
    try {
      return header->condition->evaluate(*this);
    } catch (const EvalError &e) {
      return e.message;
    }
  }

  void runBlock(MasterBlock &block) {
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
        values[g].append(groupValue(block.groups[g].header));
      }
    }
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
  void runGroups(MasterBlock &block, const QList<QList<QVariant>> &values, int level, int from,
                 int to, MoveTo &moveTo) {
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
      m_line = 0;
      runGroups(block, values, level + 1, i, j, moveTo);
      if (g.header->b->reprintOnNewPage)
        m_reprint.removeAll(g.header);
      if (g.footer) {
        moveTo(j - 1);
        withScope(s, [&] { printBand(g.footer); });
      }
      if (keep)
        endKeep();
      i = j;
    }
  }

  template <typename MoveTo> void printMasterRow(MasterBlock &block, int index, MoveTo &moveTo) {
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
    const qint64 masterLine = m_line;
    for (DetailBlock &d : block.details)
      runDetail(block, d, row);
    m_line = masterLine;
    if (keep)
      endKeep();
  }

  void runDetail(MasterBlock &block, DetailBlock &d, int masterRow) {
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

  // ------------------------------------------------------------ pages
  void startPage() {
    if (m_in.progress && !m_in.progress(int(m_out.pages.size())))
      throw Cancelled{};
    m_out.pages.append(PreparedPage());
    m_page = &m_out.pages.last();
    m_page->width = m_spec->width;
    m_page->height = m_spec->height;
    m_page->paper = m_spec->paper;
    m_page->landscape = m_spec->landscape;
    ++m_pageNo;
    ++m_pageInSpec;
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

  Scope firstBlockScope() {
    Scope s;
    s.kind = Scope::Rows;
    if (!m_blocks.isEmpty()) {
      s.block = &m_blocks.first();
      if (s.block->rows.isEmpty())
        s.block->rows = rowsOf(s.block->data);
      if (s.block->data->source)
        clearRow(s.block->data->source);
      s.to = int(s.block->rows.size());
    }
    return s;
  }

  void finishPage() {
    Scope page;
    page.kind = Scope::Page;
    withScope(page, [&] {
      if (m_columnFooter && (m_pageInSpec > 1 || m_columnFooter->b->printOnFirstPage))
        placeNow(render(m_columnFooter));
      if (m_pageFooter && (m_pageInSpec > 1 || m_pageFooter->b->printOnFirstPage)) {
        Instance inst = render(m_pageFooter);
        m_cursor = m_spec->printable().bottom() - inst.height;
        placeNow(std::move(inst));
      }
    });
  }

  void newPage() {
    finishPage();
    startPage();
  }

  void beginKeep() { ++m_keepDepth; }

  void endKeep() {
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

  void printBand(CBand *band, int row = -1, int masterRow = -1, int groupLevel = -1) {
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

  bool fits(double h) const {
    return m_cursor + h <= m_limit + kEpsilon || m_cursor <= m_bodyTop + kEpsilon;
  }

  void place(Instance inst) {
    if (!m_inPageBreak && !fits(inst.height))
      newPage();
    placeNow(std::move(inst));
  }

  void placeNow(Instance inst) {
    const double left = m_spec->printable().left();
    for (PendingItem &pi : inst.items) {
      pi.item.x += float(left);
      pi.item.y += float(m_cursor);
      m_out.addItem(*m_page, pi.item, pi.text);
    }
    if (inst.band && isDataBand(inst.band->b->type))
      m_placed.append(Placed{inst.band, inst.row, inst.masterRow});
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

  // ------------------------------------------------------------ one band
  Instance render(CBand *band) {
    Instance inst;
    inst.band = band;
    const Band &b = *band->b;
    struct Laid {
      const CObject *co;
      PreparedItem item;
      QString text;
      double designedBottom;
      double growth = 0;
      bool hidden = false;
    };
    QList<Laid> laid;
    laid.reserve(band->objects.size());
    bool anyGrowth = false;
    for (const CObject &co : std::as_const(band->objects)) {
      const ReportObject &o = *co.o;
      Laid l{&co, PreparedItem(), QString(), o.rect.bottom()};
      l.item.style = quint16(co.style);
      l.item.x = float(o.rect.x());
      l.item.y = float(o.rect.y());
      l.item.w = float(o.rect.width());
      l.item.h = float(o.rect.height());
      switch (o.kind) {
      case ObjectKind::Text:
      case ObjectKind::RichText: {
        const bool rich = o.kind == ObjectKind::RichText;
        l.item.kind = rich ? PreparedItem::RichText : PreparedItem::Text;
        l.text = co.text.isConstant() ? co.text.pieces().first().literal
                                      : co.text.evaluate(*this, o.format, o.hideZeros, rich);
        if (o.canGrow || o.canShrink) {
          const ItemStyle &st = m_out.styles.at(co.style);
          const double need = rich ? richTextHeight(l.text, st, o.rect.width())
                                   : textHeight(l.text, st, o.rect.width());
          double h = o.rect.height();
          if (o.canGrow && need > h)
            h = need;
          if (o.canShrink && need < h)
            h = l.text.isEmpty() ? 0 : need;
          l.growth = h - o.rect.height();
          l.item.h = float(h);
          l.hidden = h <= 0;
          anyGrowth = anyGrowth || std::abs(l.growth) > kEpsilon;
        }
        break;
      }
      case ObjectKind::Picture: {
        l.item.kind = PreparedItem::Image;
        l.item.flags = quint8((o.keepAspect ? 1 : 0) | (o.center ? 2 : 0));
        QImage img = co.image;
        if (!co.hasImage && co.expr) {
          try {
            img = pictureFromValue(co.expr->evaluate(*this), o.rect.size());
          } catch (const EvalError &) {
            img = QImage();
          }
        }
        if (img.isNull())
          l.item.kind = PreparedItem::Rect; // keeps the frame and fill
        else
          l.item.textOffset = quint32(m_out.addImage(img));
        break;
      }
      case ObjectKind::Line:
        l.item.kind = PreparedItem::Line;
        l.item.flags = o.diagonal ? 1 : 0;
        break;
      case ObjectKind::Rectangle:
        l.item.kind = PreparedItem::Rect;
        break;
      case ObjectKind::CheckBox: {
        l.item.kind = PreparedItem::CheckBox;
        try {
          l.item.flags = isTrue(co.expr->evaluate(*this)) ? 1 : 0;
        } catch (const EvalError &e) {
          l.item.kind = PreparedItem::Text;
          l.text = QStringLiteral("[Hata: %1: %2]").arg(o.text, e.message);
        }
        break;
      }
      }
      laid.append(std::move(l));
    }

    // Objects below a grown or shrunk one move with it.
    if (anyGrowth) {
      QList<int> order(laid.size());
      for (int i = 0; i < laid.size(); ++i)
        order[i] = i;
      std::stable_sort(order.begin(), order.end(), [&](int a, int c) {
        return laid[a].co->o->rect.top() < laid[c].co->o->rect.top();
      });
      QList<double> shift(laid.size(), 0.0);
      for (int oi = 0; oi < order.size(); ++oi) {
        const int i = order[oi];
        const QRectF ri = laid[i].co->o->rect;
        double s = 0;
        for (int pj = 0; pj < oi; ++pj) {
          const int j = order[pj];
          const QRectF rj = laid[j].co->o->rect;
          const bool below = rj.bottom() <= ri.top() + kEpsilon;
          const bool overlap =
              rj.left() < ri.right() - kEpsilon && ri.left() < rj.right() - kEpsilon;
          if (below && overlap)
            s = std::max(s, shift[j] + laid[j].growth);
        }
        shift[i] = s;
        laid[i].item.y = float(ri.top() + s);
      }
    }

    double height = b.height;
    double bottom = 0;
    for (const Laid &l : std::as_const(laid))
      if (!l.hidden)
        bottom = std::max(bottom, double(l.item.y + l.item.h));
    if (b.canGrow && bottom > height)
      height = bottom;
    if (b.canShrink && bottom < height)
      height = bottom;
    inst.height = height;
    inst.items.reserve(laid.size());
    for (Laid &l : laid) {
      if (l.hidden)
        continue;
      if (l.co->o->stretchToBand)
        l.item.h = float(std::max(0.0, height - l.item.y));
      inst.items.append(PendingItem{l.item, std::move(l.text)});
    }
    return inst;
  }
};

// ---------------------------------------------------------------- aggregates

QVariant Renderer::Impl::aggregate(const ExprNode &call) {
  if (m_inAggregate)
    throw EvalError{QStringLiteral("%1 içinde toplam işlevi kullanılamaz").arg(call.name)};
  const bool isCount = call.name == u"COUNT";
  const ExprNode *valueExpr = nullptr;
  const ExprNode *bandArg = nullptr;
  if (isCount) {
    if (call.args.size() > 1)
      throw EvalError{QStringLiteral("COUNT işlevi en çok bir bant adı alır")};
    bandArg = call.args.empty() ? nullptr : call.args[0].get();
  } else {
    if (call.args.empty() || call.args.size() > 3)
      throw EvalError{QStringLiteral("%1 işlevi bir ifade ve bir bant adı alır").arg(call.name)};
    valueExpr = call.args[0].get();
    bandArg = call.args.size() > 1 ? call.args[1].get() : nullptr;
  }

  // The band whose rows are summed.
  CBand *target = nullptr;
  if (bandArg) {
    if (bandArg->kind != ExprNode::Kind::Name)
      throw EvalError{QStringLiteral("%1 için bant adı bekleniyordu").arg(call.name)};
    for (const auto &cb : m_bands)
      if (isDataBand(cb->b->type) && cb->b->name.compare(bandArg->field, Qt::CaseInsensitive) == 0)
        target = cb.get();
    if (!target)
      throw EvalError{QStringLiteral("bilinmeyen bant: %1").arg(bandArg->field)};
  } else if (m_scope.kind == Scope::Detail && m_scope.detail) {
    target = m_scope.detail->data;
  } else if (m_scope.block) {
    target = m_scope.block->data;
  } else if (!m_blocks.isEmpty()) {
    target = m_blocks.first().data;
  } else {
    throw EvalError{QStringLiteral("%1 için veri bandı yok").arg(call.name)};
  }

  MasterBlock *block = nullptr;
  DetailBlock *detail = nullptr;
  for (MasterBlock &m : m_blocks) {
    if (m.data == target)
      block = &m;
    for (DetailBlock &d : m.details)
      if (d.data == target) {
        block = &m;
        detail = &d;
      }
  }
  if (!block)
    return {};

  // Accumulate.
  qint64 count = 0, intSum = 0;
  long double sum = 0;
  bool allIntegral = true;
  QVariant best;
  const QString &fn = call.name;
  auto visit = [&] {
    if (isCount) {
      ++count;
      return;
    }
    const QVariant v = Expression::evaluate(*valueExpr, *this);
    if (!v.isValid() || v.isNull())
      return;
    ++count;
    if (fn == u"MIN" || fn == u"MAX") {
      if (!best.isValid() ||
          (fn == u"MIN" ? compareValues(v, best) < 0 : compareValues(v, best) > 0))
        best = v;
      return;
    }
    const auto d = toNumber(v);
    if (!d)
      throw EvalError{QStringLiteral("%1 için sayı bekleniyordu: '%2'").arg(fn, valueToText(v))};
    const int id = v.metaType().id();
    const bool integral = id == QMetaType::Int || id == QMetaType::LongLong ||
                          id == QMetaType::UInt || id == QMetaType::Short;
    if (integral)
      intSum += v.toLongLong();
    else
      allIntegral = false;
    sum += *d;
  };

  DataSource *masterSrc = block->data->source;
  DataSource *detailSrc = detail ? detail->data->source : nullptr;
  const int savedMaster = masterSrc ? row(masterSrc) : 0;
  const int savedDetail = detailSrc ? row(detailSrc) : 0;
  m_inAggregate = true;
  struct Restore {
    Impl *self;
    DataSource *m, *d;
    int mr, dr;
    ~Restore() {
      self->m_inAggregate = false;
      if (m)
        self->setRow(m, mr);
      if (d)
        self->setRow(d, dr);
    }
  } restore{this, masterSrc, detailSrc, savedMaster, savedDetail};

  if (m_scope.kind == Scope::Page) {
    for (int i = m_pagePlacedStart; i < m_placed.size(); ++i) {
      const Placed &p = m_placed.at(i);
      if (p.band != target)
        continue;
      if (detail) {
        if (masterSrc)
          setRow(masterSrc, p.masterRow);
        if (detailSrc)
          setRow(detailSrc, p.row);
      } else if (masterSrc) {
        setRow(masterSrc, p.row);
      }
      visit();
    }
  } else if (detail && m_scope.kind == Scope::Detail && m_scope.detail == detail) {
    for (int r : std::as_const(m_scope.detailRows)) {
      if (detailSrc)
        setRow(detailSrc, r);
      visit();
    }
  } else {
    if (block->rows.isEmpty() && block != m_scope.block)
      block->rows = rowsOf(block->data);
    int from = 0, to = int(block->rows.size());
    if (block == m_scope.block && m_scope.kind == Scope::Rows) {
      from = m_scope.from;
      to = std::min(m_scope.to, int(block->rows.size()));
    }
    for (int i = from; i < to; ++i) {
      const int r = block->rows[i];
      if (masterSrc)
        setRow(masterSrc, r);
      if (!detail) {
        visit();
        continue;
      }
      if (masterSrc)
        masterSrc->setCurrentRow(r);
      for (int d : detailRowsOf(*detail, *block, r)) {
        if (detailSrc)
          setRow(detailSrc, d);
        visit();
      }
    }
  }

  if (isCount)
    return count;
  if (fn == u"MIN" || fn == u"MAX")
    return best;
  if (fn == u"AVG")
    return count ? QVariant(double(sum / count)) : QVariant();
  if (allIntegral)
    return intSum;
  return double(sum);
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
