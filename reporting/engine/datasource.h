#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class QAbstractItemModel;

namespace report {

// A named table of rows that a template reads as [name."FIELD"]. The program
// implements it over its datasets; field names are matched without regard to
// letter case.
class DataSource {
public:
  virtual ~DataSource() = default;

  virtual QString name() const = 0;
  virtual QStringList fieldNames() const = 0;
  virtual int rowCount() const = 0;
  virtual QVariant value(int row, int field) const = 0;

  // The row a template sees outside of a data band (a form printed for the row
  // the screen shows). The engine moves it while it walks the rows of a data
  // band, so that data sets that follow this one (master and detail) can keep
  // in step, and puts it back afterwards.
  virtual int currentRow() const { return 0; }
  virtual void setCurrentRow(int) {}

  // -1 when there is no such field.
  int fieldIndex(const QString &field) const;
  QVariant value(int row, const QString &field) const;

private:
  mutable QHash<QString, int> m_index;
  mutable int m_indexedFields = -1;
};

// Rows kept in memory: tests, built-in layouts and small lists made by a screen.
class MemoryDataSource : public DataSource {
public:
  MemoryDataSource(QString name, QStringList fields, QList<QVariantList> rows = {});

  QString name() const override { return m_name; }
  QStringList fieldNames() const override { return m_fields; }
  int rowCount() const override { return int(m_rows.size()); }
  QVariant value(int row, int field) const override;
  int currentRow() const override { return m_current; }
  void setCurrentRow(int row) override { m_current = row; }
  using DataSource::value;

  void appendRow(QVariantList row) { m_rows.append(std::move(row)); }
  void clear() { m_rows.clear(); }

private:
  QString m_name;
  QStringList m_fields;
  QList<QVariantList> m_rows;
  int m_current = 0;
};

// Any item model: the horizontal header texts are the field names, the values
// come from `role` (the edit role: raw values, not display texts).
class ModelDataSource : public DataSource {
public:
  ModelDataSource(QString name, QAbstractItemModel *model, int role = Qt::EditRole);

  QString name() const override { return m_name; }
  QStringList fieldNames() const override;
  int rowCount() const override;
  QVariant value(int row, int field) const override;
  int currentRow() const override;
  void setCurrentRow(int row) override;
  using DataSource::value;

  // Ties the current row to the program's dataset (its own current row).
  std::function<int()> currentRowGetter;
  std::function<void(int)> currentRowSetter;

private:
  QString m_name;
  QPointer<QAbstractItemModel> m_model;
  int m_role;
  int m_current = 0;
};

// Answers the variables of the program ("senetyaziyla", "kullanici"): a value
// (an invalid QVariant for "no value", which prints empty), or nullopt when the
// name is not the program's, so that the template's own variables apply.
using VariableResolver = std::function<std::optional<QVariant>(const QString &name)>;

// Amount in words for YAZIYLA(amount[, kind]). The program sets its own routine;
// until then a built-in one writes the same upper-case Turkish words.
using AmountInWords = std::function<QString(double amount, int kind)>;
void setAmountInWords(AmountInWords fn);
QString amountInWords(double amount, int kind = 0);
QString builtinAmountInWords(double amount, int kind = 0);

} // namespace report
