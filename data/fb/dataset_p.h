#pragma once

// The inside of fb::Dataset, shared by dataset.cpp (opening, fetching,
// editing and posting) and rowstore.cpp (how fetched rows are packed and
// read). Not for use outside the Firebird layer.

#include "data/fb/dataset.h"
#include "data/fb/query.h"
#include "data/fb/rowstore_p.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

class QTimer;

namespace fb {

class Transaction;

struct Dataset::Private {
  Transaction *tr = nullptr;
  QString selectSql, tableName, generatorName;
  QVariantMap params;
  std::unique_ptr<Query> select;
  bool open = false;
  int stepRows = 0;       // setFetchInSteps()
  bool fetching = false;  // the select's cursor has rows left
  QTimer *step = nullptr; // fetches the next slice from the event loop

  QList<Field> fields;
  QStringList fieldNames;
  QHash<QString, int> fieldIndex; // upper-case name -> first column of that name
  int idColumn = -1;
  unsigned bitmapBytes = 0;
  QList<Query::Column> layout; // the server's description of the select's row
  bool writableKnown = false;

  // Rows: an even value points at a packed row in the arena, an odd value
  // (index << 1 | 1) names an entry of `loose`.
  Arena arena;
  std::vector<quintptr> rows;
  std::vector<QVariantList> loose;
  std::vector<size_t> freeLoose;

  // The pending edit or insert.
  quintptr saved = 0; // the row as it was before the edit
  std::vector<bool> changed;

  static bool isLoose(quintptr r) { return r & 1; }

  size_t newLoose(QVariantList values) {
    if (!freeLoose.empty()) {
      const size_t i = freeLoose.back();
      freeLoose.pop_back();
      loose[i] = std::move(values);
      return i;
    }
    loose.push_back(std::move(values));
    return loose.size() - 1;
  }
  void dropLoose(quintptr r) {
    if (!isLoose(r))
      return;
    const size_t i = r >> 1;
    loose[i].clear();
    freeLoose.push_back(i);
  }

  void clearRows() {
    rows.clear();
    loose.clear();
    freeLoose.clear();
    arena.clear();
    saved = 0;
  }

  void describe();

  // Packs the query's current row into the arena.
  quintptr pack(const Query &q);
  static size_t textLength(const Query::Column &c, const unsigned char *at);

  // Decodes one value of a packed row.
  QVariant unpack(const char *row, int column) const;

  QVariant valueAt(int row, int column) const {
    const quintptr r = rows[size_t(row)];
    if (isLoose(r))
      return loose[r >> 1].value(column);
    return unpack(reinterpret_cast<const char *>(r), column);
  }

  QVariantList rowValues(int row) const {
    QVariantList out;
    out.reserve(fields.size());
    for (int i = 0; i < fields.size(); ++i)
      out.append(valueAt(row, i));
    return out;
  }

  // Which columns post() writes: those taken from the table under their own
  // name that the table stores (not computed), each once.
  void findWritable();

  bool belongsToTable(const Field &f) const { return f.relation == tableName; }
};

} // namespace fb
