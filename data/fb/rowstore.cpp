// The row store of fb::Dataset: the arena's blocks and the packing of a
// fetched row into them and of its values out of them.

#include "data/fb/dataset_p.h"
#include "data/fb/fbapi_p.h"
#include "data/fb/rowstore_p.h"

#include <QByteArray>
#include <algorithm>
#include <cstring>

using namespace Firebird;

namespace fb {

char *Arena::allocate(size_t size) {
  size = (size + 1) & ~size_t(1); // rows start on an even address
  if (m_blocks.empty() || m_used + size > m_capacity) {
    if (m_reuse && m_spare.capacity >= size) {
      // The first block of the last listing: a list read again (the next
      // student's rows of a card page) costs no new memory.
      m_blocks.push_back(std::move(m_spare.data));
      m_capacity = m_spare.capacity;
    } else {
      // Blocks grow from small to kBlock, so that a one-row read does not
      // take (and clear) a whole block.
      const size_t grown = std::min(kBlock, kFirstBlock << std::min<size_t>(m_blocks.size(), 8));
      m_capacity = std::max(grown, size);
      m_blocks.push_back(std::make_unique_for_overwrite<char[]>(m_capacity));
      if (m_blocks.size() == 1)
        m_firstCapacity = m_capacity;
    }
    m_reuse = false;
    m_total += m_capacity;
    m_used = 0;
  }
  char *p = m_blocks.back().get() + m_used;
  m_used += size;
  return p;
}

void Arena::clear() {
  if (!m_blocks.empty()) {
    m_spare.data = std::move(m_blocks.front());
    m_spare.capacity = m_firstCapacity;
    m_reuse = true;
  }
  m_blocks.clear();
  m_used = m_capacity = m_total = 0;
}

// Packs the query's current row into the arena.
quintptr Dataset::Private::pack(const Query &q) {
  const unsigned char *buf = q.rowBuffer();
  const int n = int(layout.size());
  // Size first.
  size_t size = bitmapBytes;
  QList<QByteArray> blobs;
  for (int i = 0; i < n; ++i) {
    const Query::Column &c = layout.at(i);
    qint16 flag;
    std::memcpy(&flag, buf + c.nullOffset, 2);
    if (flag)
      continue;
    const Field &f = fields.at(i);
    if (f.kind == Kind::Fixed) {
      size += f.size;
    } else if (f.kind == Kind::Text) {
      size += 2 + textLength(c, buf + c.offset);
    } else {
      blobs.append(q.readBlob(buf + c.offset));
      size += 4 + size_t(blobs.last().size());
    }
  }
  char *row = arena.allocate(size);
  std::memset(row, 0, bitmapBytes);
  char *p = row + bitmapBytes;
  int blob = 0;
  for (int i = 0; i < n; ++i) {
    const Query::Column &c = layout.at(i);
    qint16 flag;
    std::memcpy(&flag, buf + c.nullOffset, 2);
    if (flag) {
      row[i >> 3] |= char(1 << (i & 7));
      continue;
    }
    const Field &f = fields.at(i);
    const unsigned char *at = buf + c.offset;
    if (f.kind == Kind::Fixed) {
      std::memcpy(p, at, f.size);
      p += f.size;
    } else if (f.kind == Kind::Text) {
      const quint16 len = quint16(textLength(c, at));
      std::memcpy(p, &len, 2);
      std::memcpy(p + 2, c.type == SQL_VARYING ? at + 2 : at, len);
      p += 2 + len;
    } else {
      const QByteArray &b = blobs.at(blob++);
      const quint32 len = quint32(b.size());
      std::memcpy(p, &len, 4);
      std::memcpy(p + 4, b.constData(), len);
      p += 4 + len;
    }
  }
  return quintptr(row);
}

size_t Dataset::Private::textLength(const Query::Column &c, const unsigned char *at) {
  if (c.type == SQL_VARYING) {
    quint16 len;
    std::memcpy(&len, at, 2);
    return len;
  }
  size_t len = c.length;
  if (c.charSet != detail::kCharsetOctets)
    while (len > 0 && at[len - 1] == ' ')
      --len;
  return len;
}

// Decodes one value of a packed row.
QVariant Dataset::Private::unpack(const char *row, int column) const {
  if (row[column >> 3] & (1 << (column & 7)))
    return {};
  const char *p = row + bitmapBytes;
  for (int i = 0; i < column; ++i) {
    if (row[i >> 3] & (1 << (i & 7)))
      continue;
    const Field &f = fields.at(i);
    if (f.kind == Kind::Fixed) {
      p += f.size;
    } else if (f.kind == Kind::Text) {
      quint16 len;
      std::memcpy(&len, p, 2);
      p += 2 + len;
    } else {
      quint32 len;
      std::memcpy(&len, p, 4);
      p += 4 + len;
    }
  }
  const Field &f = fields.at(column);
  const Query::Column &c = layout.at(column);
  if (f.kind == Kind::Text) {
    quint16 len;
    std::memcpy(&len, p, 2);
    if (c.charSet == detail::kCharsetOctets)
      return QByteArray(p + 2, len);
    return detail::decode1254(p + 2, len);
  }
  if (f.kind == Kind::Blob) {
    quint32 len;
    std::memcpy(&len, p, 4);
    if (c.subType == 1 && c.charSet != detail::kCharsetOctets)
      return detail::decode1254(p + 4, len);
    return QByteArray(p + 4, len);
  }
  return detail::decodeFixed(c.type, c.scale, reinterpret_cast<const unsigned char *>(p));
}

} // namespace fb
