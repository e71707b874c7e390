#pragma once

#include "reporting/engine/datasource.h"
#include "reporting/engine/model.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

// Expressions of text objects: what stands between [ and ].
//
//   [rpOgrenci."ADI"]   a field of a data set (also rpOgrenci.ADI and <rpOgrenci."ADI">)
//   [kullanici]         a variable: the program's, else the template's
//   [PAGE#] [TOTALPAGES#] [LINE#] [DATE] [TIME]
//   [SUM(<rpGelir."ISLEMTUTARI">, MasterData1)]   SUM COUNT AVG MIN MAX over a band
//   + - * / div mod, = <> < > <= >=, and or not, 'text' or "text", 12.5
//   IIF YAZIYLA FORMATFLOAT FORMATDATETIME UPPERCASE LOWERCASE COPY LENGTH TRIM
//   POS ROUND ABS INT DATETOSTR TIMETOSTR
namespace report {

struct EvalError {
  QString message;
};

struct ExprNode {
  enum class Kind { Literal, Field, Name, Unary, Binary, Call };
  enum class Op {
    None,
    Add,
    Sub,
    Mul,
    Div,
    IntDiv,
    Mod,
    Eq,
    Ne,
    Lt,
    Gt,
    Le,
    Ge,
    And,
    Or,
    Not,
    Neg
  };

  Kind kind = Kind::Literal;
  Op op = Op::None;
  QVariant literal;
  QString name;  // data set (Field), upper-cased name (Name, Call)
  QString field; // Field
  std::vector<std::unique_ptr<ExprNode>> args;

  // Filled by the scope on first use: the data source and column of a field,
  // the slot of an aggregate.
  mutable DataSource *source = nullptr;
  mutable int column = -1;
  mutable int slot = -1;
};

class EvalContext {
public:
  virtual ~EvalContext() = default;
  virtual QVariant field(const ExprNode &node) = 0;
  virtual QVariant name(const ExprNode &node) = 0;
  virtual QVariant aggregate(const ExprNode &call) = 0;
};

class Expression {
public:
  // Parses; a syntax error is kept and reported by evaluate().
  explicit Expression(const QString &source);

  bool isValid() const { return m_error.isEmpty(); }
  QString error() const { return m_error; }
  QString source() const { return m_source; }
  const ExprNode *root() const { return m_root.get(); }

  // Throws EvalError.
  QVariant evaluate(EvalContext &ctx) const;
  static QVariant evaluate(const ExprNode &node, EvalContext &ctx);

private:
  QString m_source;
  QString m_error;
  std::unique_ptr<ExprNode> m_root;
};

// A text with [expressions], compiled once per run.
class TextTemplate {
public:
  TextTemplate() = default;
  TextTemplate(const QString &text, bool allowExpressions);

  struct Piece {
    QString literal;
    std::shared_ptr<Expression> expression;
  };
  const QList<Piece> &pieces() const { return m_pieces; }
  bool isConstant() const { return m_constant; }

  // Evaluates each expression and joins the pieces. A failing expression leaves
  // its error text in its place; the rest of the text still prints.
  QString evaluate(EvalContext &ctx, const DisplayFormat &format, bool hideZeros,
                   bool htmlEscape = false) const;

private:
  QList<Piece> m_pieces;
  bool m_constant = true;
};

// The expressions inside a text, in order (what stands between the brackets).
QStringList expressionsIn(const QString &text);

// Data sources, current rows and variables: the environment of expressions
// outside the renderer (tests, the designer's checks) and the base of the
// renderer's own context.
class ExpressionScope : public EvalContext {
public:
  void addSource(DataSource *source);
  DataSource *source(const QString &name) const;
  const QHash<QString, DataSource *> &sources() const { return m_sources; }

  void setResolver(VariableResolver resolver) { m_resolver = std::move(resolver); }
  void setVariables(const QList<Variable> &vars);
  void setVariable(const QString &name, const QVariant &value);

  // The row a data source is on while the engine walks it; otherwise its own
  // current row.
  void setRow(DataSource *source, int row) { m_rows.insert(source, row); }
  void clearRow(DataSource *source) { m_rows.remove(source); }
  int row(DataSource *source) const;

  QVariant field(const ExprNode &node) override;
  QVariant name(const ExprNode &node) override;
  QVariant aggregate(const ExprNode &call) override;

  // Evaluates one expression text; throws EvalError.
  QVariant evaluate(const QString &expression);

protected:
  // Names the engine itself answers (PAGE#, LINE#); false when unknown.
  virtual bool builtinName(const QString &upperName, QVariant &out);

private:
  QHash<QString, DataSource *> m_sources; // by upper-cased name
  QHash<DataSource *, int> m_rows;
  VariableResolver m_resolver;
  QHash<QString, QVariant> m_fixed;                   // set by the program
  QHash<QString, std::shared_ptr<Expression>> m_vars; // the template's own
  QSet<QString> m_evaluating;                         // guards against a variable using itself
};

// Values and their text.
bool isNumeric(const QVariant &v);
std::optional<double> toNumber(const QVariant &v); // null and unparsable text: nullopt
bool isTrue(const QVariant &v);
// Numbers by value, dates by time, the rest as text; null sorts first.
int compareValues(const QVariant &a, const QVariant &b);
QString valueToText(const QVariant &v);
QString formatValue(const QVariant &v, const DisplayFormat &format);
// "#,##0.00 TL" style patterns with Turkish separators (1.234,56); sections
// "positive;negative;zero".
QString formatFloat(const QString &pattern, double value);
// Qt's date patterns ("dd.MM.yyyy hh:mm"); a pattern without hours takes "mm"
// as the month, as the office writes "dd.mm.yyyy".
QString formatDateTime(const QString &pattern, const QVariant &value);
QString turkishUpper(const QString &s);
QString turkishLower(const QString &s);

} // namespace report
