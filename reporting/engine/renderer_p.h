#pragma once

// The renderer's inside, shared by its parts: renderer.cpp (running the bands
// over the data and filling pages), rendercompile.cpp (the template made ready
// to run) and renderband.cpp (one band laid out, the aggregates). Not for use
// outside the renderer.

#include "reporting/engine/expression.h"
#include "reporting/engine/renderer.h"

#include <QDate>
#include <QHash>
#include <QImage>
#include <QList>
#include <QTime>
#include <memory>
#include <vector>

namespace report {

constexpr double kEpsilon = 0.01; // mm

class Renderer::Impl : public ExpressionScope {
public:
  Impl(const Template &t, const RenderInput &in, int totalPages);

  PreparedReport run();

  bool cancelled() const { return m_cancelled; }

protected:
  bool builtinName(const QString &n, QVariant &out) override;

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
  void compile(const PageSpec &sheet);

  void compileLinks(CBand &detail);

  std::unique_ptr<CBand> compileBand(const Band &b);

  void compilePicture(CObject &co);

  QImage loadPictureFile(const QString &file, const QSizeF &size);

  QImage pictureFromValue(const QVariant &v, const QSizeF &size);

  // ------------------------------------------------------------ running
  void runPage(const PageSpec &sheet);

  template <typename F> void withScope(const Scope &s, F f);

  bool passesFilter(CBand *band);

  QList<int> rowsOf(CBand *band);

  QList<int> detailRowsOf(DetailBlock &d, MasterBlock &m, int masterRow);

  QVariant groupValue(CBand *header);

  void runBlock(MasterBlock &block);

  template <typename MoveTo>
  void runGroups(MasterBlock &block, const QList<QList<QVariant>> &values, int level, int from,
                 int to, MoveTo &moveTo);

  template <typename MoveTo> void printMasterRow(MasterBlock &block, int index, MoveTo &moveTo);

  void runDetail(MasterBlock &block, DetailBlock &d, int masterRow);

  // ------------------------------------------------------------ pages
  void startPage();

  Scope firstBlockScope();

  void finishPage();

  void newPage();

  void beginKeep() { ++m_keepDepth; }

  void endKeep();

  void printBand(CBand *band, int row = -1, int masterRow = -1, int groupLevel = -1);

  bool fits(double h) const;

  void place(Instance inst);

  void placeNow(Instance inst);

  // ------------------------------------------------------------ one band
  Instance render(CBand *band);
};

} // namespace report
