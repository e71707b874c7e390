#pragma once

#include "data/fb/abstractdataset.h"

#include <QHash>
#include <QVariantMap>
#include <memory>
#include <vector>

namespace fb {

class Transaction;

// The rows of a parameterised select, kept in step with one table: append(),
// setValue(), post() writes an INSERT or an UPDATE ... WHERE ID = :ID of the
// table's own writable columns, remove() a DELETE ... WHERE ID = :ID.
//
// Columns written: those the select takes from the table under their own name
// (computed columns, columns of other tables and renamed columns are shown,
// never written). On UPDATE only the fields that changed are written. After
// INSERT the row's ID is known (from the generator or read back with
// RETURNING). A failing post() throws fb::Error and leaves the row, its values
// and the state (Edit/Insert) as they were, so the user can correct and post
// again.
class Dataset : public AbstractDataset {
  Q_OBJECT
public:
  explicit Dataset(Transaction &t, QObject *parent = nullptr);
  ~Dataset() override;

  void setSelectSql(const QString &sql); // e.g. "select * from SINIFLAR where DONEMID = :donem"
  QString selectSql() const;
  void setParam(const QString &name, const QVariant &v);
  QVariant param(const QString &name) const;
  // Table post() and remove() write; default: the first table after FROM.
  void setTableName(const QString &table);
  QString tableName() const;
  // When set, append() fills ID from this generator; by default the table's
  // trigger fills it and the new ID is read back.
  void setGeneratorName(const QString &gen);

  void open();
  void close();
  bool isOpen() const;
  // Long lists: with a number of rows set, open() returns once it has that
  // many and the rest follow from the event loop in short steps, announced
  // as inserted rows, so that the first rows are shown at once. locateId(),
  // append() and remove() first fetch what is left; fetchAll() does so on
  // demand. 0 (the default): open() fetches every row.
  void setFetchInSteps(int firstRows);
  bool isFetching() const;
  void fetchAll();
  // Posts a pending edit, runs the select again and keeps the current row by ID.
  void refresh();
  Transaction &transaction();

  // Moves a row to index `to` of the list (a row just saved to its place in
  // the list's order); nothing is written. The current row stays the same
  // row. Not while an edit is pending.
  void moveRow(int from, int to);

  // The ID of the current row (0 when none or not stored yet).
  qint64 currentId() const;
  bool locateId(qint64 id);

  // AbstractDataset
  QStringList fieldNames() const override;
  int fieldLength(const QString &name) const override;
  using AbstractDataset::value;
  QVariant value(int row, const QString &field) const override;
  QVariant value(int row, int column) const override;
  void setValue(const QString &field, const QVariant &value) override;
  void append() override;
  void post() override;
  void cancel() override;
  void remove() override;

  int rowCount(const QModelIndex &parent = {}) const override;

  // Memory held by the stored rows, in bytes (for measurements).
  qint64 storageBytes() const;

private:
  // Fetches on until `slice` ms have passed (every row left when negative).
  void fetchMore(int slice);

  struct Private;
  std::unique_ptr<Private> d;
};

// The same interface over rows held in memory only, with no table behind it
// (recipient lists, line buffers). post() and remove() cannot fail.
class MemoryDataset : public AbstractDataset {
  Q_OBJECT
public:
  explicit MemoryDataset(const QStringList &fields, QObject *parent = nullptr);

  void clear();
  void appendRow(const QVariantList &values);
  QVariantList row(int row) const { return m_rows.at(row); }

  // AbstractDataset
  QStringList fieldNames() const override { return m_fields; }
  using AbstractDataset::value;
  QVariant value(int row, const QString &field) const override;
  QVariant value(int row, int column) const override;
  void setValue(const QString &field, const QVariant &value) override;
  void append() override;
  void post() override;
  void cancel() override;
  void remove() override;

  int rowCount(const QModelIndex &parent = {}) const override;

private:
  QStringList m_fields;
  QList<QVariantList> m_rows;
  QVariantList m_saved; // the row as it was before an edit
};

} // namespace fb
