// Report texts with [expressions] in them, and the scope expressions are
// evaluated in: data sources, their rows and the variables.

#include "reporting/engine/expression.h"

#include <QDate>
#include <QSet>
#include <QTime>
#include <cmath>

namespace report {

// ---------------------------------------------------------------- TextTemplate

namespace {

// The end of the expression that starts after '[' at `from`: the matching ']'
// outside of quoted texts; -1 when there is none.
int closingBracket(const QString &s, int from) {
  // Depth starts at 1 because the caller has already passed the opening bracket. In "[a[1]]" with
  // from = 1, the inner '[' raises depth to 2, the ']' at index 4 lowers it to 1 and the one at
  // index 5 ends the scan.
  int depth = 1;
  QChar quote;
  for (int i = from; i < s.size(); ++i) {
    const QChar c = s.at(i);
    // Inside a quoted text only the same quote character counts, so a bracket or the other kind of
    // quote there changes nothing.
    if (!quote.isNull()) {
      if (c == quote)
        quote = QChar();
    } else if (c == u'\'' || c == u'"') {
      quote = c;
    } else if (c == u'[') {
      ++depth;
    } else if (c == u']' && --depth == 0) {
      return i;
    }
  }
  // An unclosed quote: the first ']' ends the expression, whose error then shows.
  return quote.isNull() ? -1 : int(s.indexOf(QLatin1Char(']'), from));
}

} // namespace

// Uses the same bracket scan as TextTemplate, so both find the same expressions. The first '['
// without an end stops the search.
QStringList expressionsIn(const QString &text) {
  QStringList out;
  int i = 0;
  while (true) {
    const int open = text.indexOf(QLatin1Char('['), i);
    if (open < 0)
      break;
    const int close = closingBracket(text, open + 1);
    if (close < 0)
      break;
    out << text.mid(open + 1, close - open - 1);
    i = close + 1;
  }
  return out;
}

TextTemplate::TextTemplate(const QString &text, bool allowExpressions) {
  if (!allowExpressions) {
    m_pieces.append({text, nullptr});
    return;
  }
  int i = 0;
  QString literal;
  while (i < text.size()) {
    const int open = text.indexOf(QLatin1Char('['), i);
    const int close = open < 0 ? -1 : closingBracket(text, open + 1);
    // Without a closing bracket the rest of the text, '[' included, is printed as it stands.
    if (open < 0 || close < 0) {
      literal += text.mid(i);
      break;
    }
    literal += text.mid(i, open - i);
    // A piece is a literal followed by its expression: "Sum [x] TL" becomes {"Sum ", x} and {"
    // TL", null}.
    m_pieces.append({literal, std::make_shared<Expression>(text.mid(open + 1, close - open - 1))});
    literal.clear();
    m_constant = false;
    i = close + 1;
  }
  // Even an empty text gets one piece.
  if (!literal.isEmpty() || m_pieces.isEmpty())
    m_pieces.append({literal, nullptr});
}

// Errors are caught for each expression, so a failing one prints its message in place and the
// others still appear. Escaping covers values and error texts but not the literals.
QString TextTemplate::evaluate(EvalContext &ctx, const DisplayFormat &format, bool hideZeros,
                               bool htmlEscape) const {
  QString out;
  for (const Piece &p : m_pieces) {
    out += p.literal;
    if (!p.expression)
      continue;
    QString s;
    try {
      const QVariant v = p.expression->evaluate(ctx);
      // A value that fails to convert counts as 1 here and is therefore not hidden as a zero.
      if (!(hideZeros && isNumeric(v) && toNumber(v).value_or(1) == 0))
        s = formatValue(v, format);
    } catch (const EvalError &e) {
      s = QStringLiteral("[Hata: %1: %2]").arg(p.expression->source(), e.message);
    }
    out += htmlEscape ? s.toHtmlEscaped() : s;
  }
  return out;
}

// ---------------------------------------------------------------- ExpressionScope

void ExpressionScope::addSource(DataSource *source) {
  // Keys are upper case to make lookups ignore case. A second source with the same name replaces
  // the first.
  if (source)
    m_sources.insert(source->name().toUpper(), source);
}

DataSource *ExpressionScope::source(const QString &name) const {
  return m_sources.value(name.toUpper(), nullptr);
}

void ExpressionScope::setVariables(const QList<Variable> &vars) {
  m_vars.clear();
  for (const Variable &v : vars)
    m_vars.insert(v.name.toUpper(), std::make_shared<Expression>(v.expression));
}

void ExpressionScope::setVariable(const QString &name, const QVariant &value) {
  m_fixed.insert(name.toUpper(), value);
}

// A row set in m_rows takes precedence over the source's own current row.
int ExpressionScope::row(DataSource *source) const {
  const auto it = m_rows.constFind(source);
  return it != m_rows.constEnd() ? it.value() : source->currentRow();
}

QVariant ExpressionScope::field(const ExprNode &node) {
  // The source and column are looked up once and kept in the node. A source registered later under
  // the same name is not seen by a node that is already resolved.
  if (!node.source) {
    node.source = source(node.name);
    if (!node.source)
      throw EvalError{QStringLiteral("bilinmeyen veri kümesi: %1").arg(node.name)};
    node.column = node.source->fieldIndex(node.field);
  }
  if (node.column < 0)
    throw EvalError{QStringLiteral("bilinmeyen alan: %1.\"%2\"").arg(node.name, node.field)};
  return node.source->value(row(node.source), node.column);
}

bool ExpressionScope::builtinName(const QString &upperName, QVariant &out) {
  if (upperName == u"DATE") {
    out = QDate::currentDate();
    return true;
  }
  if (upperName == u"TIME") {
    out = QTime::currentTime();
    return true;
  }
  return false;
}

// The order of the lookups decides which name wins: built-ins, the resolver, fixed values, then
// variables. A variable called DATE is therefore never reached.
QVariant ExpressionScope::name(const ExprNode &node) {
  QVariant out;
  if (builtinName(node.name, out))
    return out;
  if (m_resolver) {
    if (const auto v = m_resolver(node.field))
      return *v;
  }
  const auto fixed = m_fixed.constFind(node.name);
  if (fixed != m_fixed.constEnd())
    return fixed.value();
  const auto var = m_vars.constFind(node.name);
  if (var != m_vars.constEnd()) {
    // With A defined as B and B as A, evaluating A marks both names and then meets A again, which
    // ends the recursion with an error.
    if (m_evaluating.contains(node.name))
      throw EvalError{QStringLiteral("değişken kendini kullanıyor: %1").arg(node.field)};
    m_evaluating.insert(node.name);
    // The destructor also runs when the evaluation throws. Otherwise the name would stay marked
    // and its next use would be reported as a cycle.
    struct Guard {
      QSet<QString> &set;
      QString name;
      ~Guard() { set.remove(name); }
    } guard{m_evaluating, node.name};
    if (var.value()->source().trimmed().isEmpty())
      return {};
    return var.value()->evaluate(*this);
  }
  throw EvalError{QStringLiteral("bilinmeyen ad: %1").arg(node.field)};
}

QVariant ExpressionScope::aggregate(const ExprNode &call) {
  throw EvalError{QStringLiteral("%1 yalnızca rapor bantlarında kullanılabilir").arg(call.name)};
}

// Unlike in TextTemplate::evaluate, an EvalError passes through to the caller.
QVariant ExpressionScope::evaluate(const QString &expression) {
  return Expression(expression).evaluate(*this);
}

} // namespace report
