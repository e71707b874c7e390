#pragma once

// The store of a dataset's fetched rows: how each column is kept and the
// blocks the rows are packed into. Not for use outside the Firebird layer.

#include <QString>
#include <cstddef>
#include <memory>
#include <vector>

namespace fb {

// How a column is kept in a stored row.
enum class Kind : unsigned char { Fixed, Text, Blob };

struct Field {
  QString name;     // as the select names it (upper case)
  QString relation; // table it comes from; empty for a computed value
  QString source;   // column name in that table
  Kind kind = Kind::Fixed;
  unsigned char size = 0; // bytes of a fixed value
  bool writable = false;  // written by post()
};

// Rows fetched from the server are packed one after the other into large
// blocks: a null bitmap, then each non-null value (fixed values as the
// server sends them, texts as a 16-bit length and their WIN1254 bytes, blobs
// as a 32-bit length and their bytes). Values are decoded when asked for.
// A row that was edited or appended is held as a list of QVariant instead.
class Arena {
public:
  char *allocate(size_t size);
  void clear();
  size_t bytes() const { return m_total; }

private:
  static constexpr size_t kFirstBlock = 4 * 1024;
  static constexpr size_t kBlock = 256 * 1024;
  struct Spare {
    std::unique_ptr<char[]> data;
    size_t capacity = 0;
  };
  std::vector<std::unique_ptr<char[]>> m_blocks;
  Spare m_spare; // kept over clear() for the next listing
  bool m_reuse = false;
  size_t m_used = 0, m_capacity = 0, m_total = 0, m_firstCapacity = 0;
};

} // namespace fb
