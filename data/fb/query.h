#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>

namespace fb {

class Transaction;

// One SQL statement with named parameters (":name"). Values are always bound,
// never spliced into the text; the same name may appear several times.
//
// Values read: NUMERIC/DECIMAL with scale 2 -> Money; other scaled numerics ->
// double; INTEGER/SMALLINT -> int; BIGINT -> qint64; DATE -> QDate; TIME ->
// QTime; TIMESTAMP -> QDateTime; CHAR/VARCHAR/text BLOB -> QString (CHAR
// right-trimmed); binary BLOB -> QByteArray; NULL -> null QVariant.
// A text WIN1254 cannot hold is refused with an Error naming the parameter.
class Query {
public:
  Query(Transaction &t, const QString &sql = {});
  ~Query();
  Query(const Query &) = delete;
  Query &operator=(const Query &) = delete;

  void setSql(const QString &sql); // prepared again on the next exec()
  // With named parameters off the text goes to the server as it stands
  // (scripts, where ":name" only occurs in procedure bodies).
  void setNamedParameters(bool on);
  QString sql() const;
  // Case-insensitive. QString/int/qint64/double/QDate/QTime/QDateTime/
  // QByteArray/Money/bool or a null QVariant. A null QString and an invalid
  // date, time or timestamp are sent as NULL.
  Query &bind(const QString &name, const QVariant &v);
  void bindAll(const QVariantMap &params);

  void exec();  // runs; for a select, positions before the first row
  bool next();  // fetches the next row; false at the end
  void close(); // releases an open cursor

  QVariant value(int column) const;
  QVariant value(const QString &field) const; // case-insensitive; Error for an unknown field
  bool isNull(int column) const;
  int columnCount() const;
  QString columnName(int i) const;     // alias as the server reports it (upper case)
  QString columnRelation(int i) const; // table the column comes from; empty for a computed one
  QString columnField(int i) const;    // column name in that table
  int columnIndex(const QString &field) const; // -1 when none
  int rowsAffected() const;
  bool isSelect() const;
  bool isDdl() const; // CREATE, ALTER, DROP, ... (known after exec())

  // Runs once and returns the first column of the first row (null when no row).
  static QVariant scalar(Transaction &t, const QString &sql, const QVariantMap &params = {});
  static void execute(Transaction &t, const QString &sql, const QVariantMap &params = {});

private:
  friend class Dataset;
  // Low-level access to the current row, used by fb::Dataset: the raw output
  // buffer and the layout of the columns in it.
  struct Column {
    QString name, relation, field;
    unsigned type = 0; // SQL_* without the null bit
    int subType = 0, scale = 0, charSet = 0;
    unsigned length = 0, offset = 0, nullOffset = 0;
    bool nullable = false;
  };
  const QList<Column> &columns() const;
  const unsigned char *rowBuffer() const;
  // Reads a blob by id into bytes.
  QByteArray readBlob(const unsigned char *blobId) const;

  struct Private;
  std::unique_ptr<Private> d;
};

// Next value of GEN_<TABLE>_ID.
qint64 nextId(Transaction &t, const QString &table);

// The characters a text column of a table holds (VARCHAR(60): 60); 0 when it
// is not a text column or there is no such column.
int columnLength(Transaction &t, const QString &table, const QString &column);

} // namespace fb
