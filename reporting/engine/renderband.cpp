// The renderer's single band: its objects laid out for one row, grown, shrunk
// and moved, and the aggregate functions over the rows in scope.

#include "reporting/engine/renderer_p.h"

#include <algorithm>
#include <cmath>

namespace report {

// Works in three passes. Every object is first placed at its designed rectangle and its text,
// picture or check value evaluated against this renderer; objects are then pushed down by the
// growth of those above them; last, the band height is fixed and the visible items are handed
// over. The order matters because shifts need all growths, and the height needs the shifted
// positions. Evaluation uses whatever rows are current, so those must be set before the call.
Renderer::Impl::Instance Renderer::Impl::render(CBand *band) {
  Instance inst;
  inst.band = band;
  const Band &b = *band->b;
  struct Laid {
    const CObject *co;
    PreparedItem item;
    QString text;
    double designedBottom;
    // Signed change against the designed height: a text designed 5 high that needs 12 has growth
    // 7, and one that shrinks has a negative growth.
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
      // Constant text takes its literal directly, so the object's format and hideZeros apply only
      // to text that is evaluated.
      l.text = co.text.isConstant() ? co.text.pieces().first().literal
                                    : co.text.evaluate(*this, o.format, o.hideZeros, rich);
      if (o.canGrow || o.canShrink) {
        const ItemStyle &st = m_out.styles.at(co.style);
        const double need = rich ? richTextHeight(l.text, st, o.rect.width())
                                 : textHeight(l.text, st, o.rect.width());
        double h = o.rect.height();
        // Without the matching flag the designed height stays, whatever the text needs. Empty text
        // that may shrink goes to height 0, which hides the item below.
        if (o.canGrow && need > h)
          h = need;
        if (o.canShrink && need < h)
          h = l.text.isEmpty() ? 0 : need;
        l.growth = h - o.rect.height();
        l.item.h = float(h);
        l.hidden = h <= 0;
        // Changes within kEpsilon don't count, so rounding in the text measurement alone doesn't
        // start the shifting pass.
        anyGrowth = anyGrowth || std::abs(l.growth) > kEpsilon;
      }
      break;
    }
    case ObjectKind::Picture: {
      l.item.kind = PreparedItem::Image;
      // Bit 1 is keepAspect and bit 2 is center, so a picture with both has flags 3.
      l.item.flags = quint8((o.keepAspect ? 1 : 0) | (o.center ? 2 : 0));
      QImage img = co.image;
      // The expression is evaluated only when the object has no image of its own. An evaluation
      // error leaves the image null instead of stopping the band.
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
      // A failed check expression turns the item into text, so the message shows in the box's
      // place and the rest of the band still renders.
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
    // Going by designed top means the shift of an object above is final before anything below it
    // reads it. The sort is stable, so objects with equal tops keep their band order.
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
        // Both tests use designed rectangles, not moved ones. Touching edges count as below, while
        // objects that merely share a vertical edge don't overlap and leave each other alone.
        const bool below = rj.bottom() <= ri.top() + kEpsilon;
        const bool overlap = rj.left() < ri.right() - kEpsilon && ri.left() < rj.right() - kEpsilon;
        // The largest push wins, and pushes add up along a chain. If A grows by 7, B under it
        // shifts 7; if B also grows by 3, C under B shifts 10.
        if (below && overlap)
          s = std::max(s, shift[j] + laid[j].growth);
      }
      shift[i] = s;
      laid[i].item.y = float(ri.top() + s);
    }
  }

  double height = b.height;
  double bottom = 0;
  // Hidden items don't hold the band open: if all are hidden, bottom stays 0 and a band that can
  // shrink gets height 0.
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
    // Stretching has to wait for the final height: an item at y 4 in a band that ended up 17 high
    // becomes 13 high. An item starting below the band's end gets 0, not a negative height.
    if (l.co->o->stretchToBand)
      l.item.h = float(std::max(0.0, height - l.item.y));
    inst.items.append(PendingItem{l.item, std::move(l.text)});
  }
  return inst;
}

// ---------------------------------------------------------------- aggregates

QVariant Renderer::Impl::aggregate(const ExprNode &call) {
  // The flag is set while the values below are evaluated, so an aggregate inside another's
  // argument ends here, before it could move the rows the outer one is walking.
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
  // A named band takes precedence; otherwise the innermost scope decides: the current detail, then
  // the current block, then the report's first block.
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
        // For a detail band, block is its master, since its rows are reached through the master's
        // rows.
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
    // Nulls are skipped before counting, so they don't lower an average: 2, null and 4 give 6 / 2
    // = 3. COUNT without a value expression has already returned and counts every row.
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
    // Both sums run side by side because one fractional value can come late: 2 and 3 return the
    // integer 5, while 2, 3 and 0.5 return 5.5 from sum.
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
  // The destructor puts back the rows and clears the flag even when an evaluation throws, so the
  // surrounding band goes on with its own row.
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
    // Page scope reads back what has been placed since the page's start, using the row numbers
    // stored with each band, so rows not yet placed don't count.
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
    // Inside the detail's own scope the master row stays as it is and only the scope's detail rows
    // are visited.
    for (int r : std::as_const(m_scope.detailRows)) {
      if (detailSrc)
        setRow(detailSrc, r);
      visit();
    }
  } else {
    // Another block's rows are fetched on first use and kept in the block. The current block's
    // list is used as it stands, even when empty.
    if (block->rows.isEmpty() && block != m_scope.block)
      block->rows = rowsOf(block->data);
    int from = 0, to = int(block->rows.size());
    // The range is half open and clamped: from 3 to 8 over 6 rows visits 3, 4 and 5.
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
      // Detail rows are gathered per master row, so two masters with 3 and 2 details give a COUNT
      // of 5.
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
  // With no values allIntegral is still true, so a sum over nothing is integer 0, whereas MIN, MAX
  // and AVG return an invalid value.
  if (allIntegral)
    return intSum;
  return double(sum);
}

} // namespace report
