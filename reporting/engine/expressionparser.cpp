// Parsing of report expressions: the tokens of an expression text and the
// tree of ExprNode they make.

#include "reporting/engine/expression.h"

#include <cmath>

namespace report {

namespace {

using Kind = ExprNode::Kind;
using Op = ExprNode::Op;

// ---------------------------------------------------------------- tokens

enum class Tok { End, Number, String, Ident, Punct };

// One piece of the expression text. A default Token is the end marker. The number is set only for
// Number tokens, and integral has a second meaning for String tokens, where it tells which quote
// was used.
struct Token {
  Tok type = Tok::End;
  QString text;
  double number = 0;
  bool integral = false;
  int pos = 0;
};

// Cuts the expression text into tokens in one pass. It holds a reference to the text, so the
// string has to outlive the lexer, and it is meant for a single run because the position is not
// reset.
class Lexer {
public:
  explicit Lexer(const QString &s) : src(s) {}

  // On success the list ends with an End token, which the parser relies on. On failure the message
  // is set and the list is empty, so the caller has to check the error before parsing.
  QList<Token> run(QString *error) {
    QList<Token> out;
    while (true) {
      while (i < src.size() && src.at(i).isSpace())
        ++i;
      Token t;
      t.pos = i;
      if (i >= src.size()) {
        out.append(t);
        return out;
      }
      const QChar c = src.at(i);
      if (c.isDigit()) {
        const int start = i;
        while (i < src.size() && src.at(i).isDigit())
          ++i;
        bool integral = true;
        // The dot belongs to the number only when a digit follows; otherwise it is left to become
        // a token of its own.
        if (i + 1 < src.size() && src.at(i) == u'.' && src.at(i + 1).isDigit()) {
          integral = false;
          ++i;
          while (i < src.size() && src.at(i).isDigit())
            ++i;
        }
        t.type = Tok::Number;
        t.text = src.mid(start, i - start);
        t.number = t.text.toDouble();
        // Up to 17 digits are sure to fit a 64-bit integer. Longer numbers, like those with a
        // fraction, are carried as double.
        t.integral = integral && t.text.size() < 18;
      } else if (c == u'\'' || c == u'"') {
        const QChar q = c;
        ++i;
        QString s;
        bool closed = false;
        while (i < src.size()) {
          if (src.at(i) == q) {
            // A doubled quote stands for one quote inside the text: 'a''b' is read as a'b.
            if (i + 1 < src.size() && src.at(i + 1) == q) {
              s += q;
              i += 2;
              continue;
            }
            ++i;
            closed = true;
            break;
          }
          s += src.at(i++);
        }
        if (!closed) {
          *error = QStringLiteral("kapanmamış metin");
          return {};
        }
        t.type = Tok::String;
        t.text = s;
        t.integral = q == u'"'; // marks a double-quoted text (a field name after a dot)
      } else if (c.isLetter() || c == u'_') {
        const int start = i;
        // '#' is allowed after the first character so that PAGE# and TOTALPAGES# are single names.
        while (i < src.size() &&
               (src.at(i).isLetterOrNumber() || src.at(i) == u'_' || src.at(i) == u'#'))
          ++i;
        t.type = Tok::Ident;
        t.text = src.mid(start, i - start);
      } else {
        static const QStringList two = {QStringLiteral("<>"), QStringLiteral("<="),
                                        QStringLiteral(">=")};
        // Pairs are tried first, or "<=" would be split into "<" and "=".
        const QString pair = src.mid(i, 2);
        t.type = Tok::Punct;
        if (two.contains(pair)) {
          t.text = pair;
          i += 2;
        } else if (QStringLiteral("+-*/=<>(),.").contains(c)) {
          t.text = c;
          ++i;
        } else {
          *error = QStringLiteral("beklenmeyen karakter '%1'").arg(c);
          return {};
        }
      }
      out.append(t);
    }
  }

private:
  const QString &src;
  int i = 0;
};

// ---------------------------------------------------------------- parser

class Parser {
public:
  explicit Parser(QList<Token> tokens) : t(std::move(tokens)) {}

  std::unique_ptr<ExprNode> parseAll() {
    auto n = parseOr();
    // Anything left over is an error; without this test "1 2" would quietly pass as 1.
    if (peek().type != Tok::End)
      throw EvalError{QStringLiteral("fazla ifade: '%1'").arg(peek().text)};
    return n;
  }

private:
  QList<Token> t;
  int p = 0;

  // Looking past the end gives the last token, the End marker, so the other methods need no range
  // checks. The list must not be empty.
  const Token &peek(int ahead = 0) const { return t.at(std::min<int>(p + ahead, t.size() - 1)); }
  bool isPunct(const char *s, int ahead = 0) const {
    return peek(ahead).type == Tok::Punct && peek(ahead).text == QLatin1String(s);
  }
  // Operator words are ordinary identifiers in any letter case. A quoted 'and' is a String token
  // and so stays text.
  bool isWord(const char *s) const {
    return peek().type == Tok::Ident &&
           peek().text.compare(QLatin1String(s), Qt::CaseInsensitive) == 0;
  }
  void expect(const char *s) {
    if (!isPunct(s))
      throw EvalError{QStringLiteral("'%1' bekleniyordu").arg(QLatin1String(s))};
    ++p;
  }

  static std::unique_ptr<ExprNode> make(Kind k, Op op = Op::None) {
    auto n = std::make_unique<ExprNode>();
    n->kind = k;
    n->op = op;
    return n;
  }
  static std::unique_ptr<ExprNode> binary(Op op, std::unique_ptr<ExprNode> a,
                                          std::unique_ptr<ExprNode> b) {
    auto n = make(Kind::Binary, op);
    n->args.push_back(std::move(a));
    n->args.push_back(std::move(b));
    return n;
  }

  std::unique_ptr<ExprNode> parseOr() {
    auto a = parseAnd();
    // The loop groups from the left, with the tree so far becoming the left child. The same
    // pattern is used for "and", sums and products.
    while (isWord("or")) {
      ++p;
      a = binary(Op::Or, std::move(a), parseAnd());
    }
    return a;
  }
  std::unique_ptr<ExprNode> parseAnd() {
    auto a = parseNot();
    while (isWord("and")) {
      ++p;
      a = binary(Op::And, std::move(a), parseNot());
    }
    return a;
  }
  // Binds more loosely than a comparison, so "not a = b" means not (a = b).
  std::unique_ptr<ExprNode> parseNot() {
    if (isWord("not")) {
      ++p;
      auto n = make(Kind::Unary, Op::Not);
      n->args.push_back(parseNot());
      return n;
    }
    return parseCompare();
  }
  std::unique_ptr<ExprNode> parseCompare() {
    auto a = parseAdd();
    static const struct {
      const char *s;
      Op op;
    } ops[] = {{"=", Op::Eq},  {"<>", Op::Ne}, {"<=", Op::Le},
               {">=", Op::Ge}, {"<", Op::Lt},  {">", Op::Gt}};
    // Takes at most one comparison. In "a < b < c" the second "<" is left unused and parseAll
    // rejects it.
    for (const auto &o : ops)
      if (isPunct(o.s)) {
        ++p;
        return binary(o.op, std::move(a), parseAdd());
      }
    return a;
  }
  std::unique_ptr<ExprNode> parseAdd() {
    auto a = parseMul();
    while (isPunct("+") || isPunct("-")) {
      const Op op = isPunct("+") ? Op::Add : Op::Sub;
      ++p;
      // Grouping from the left matters for subtraction: 10 - 4 - 3 is (10 - 4) - 3 = 3.
      a = binary(op, std::move(a), parseMul());
    }
    return a;
  }
  std::unique_ptr<ExprNode> parseMul() {
    auto a = parseUnary();
    while (true) {
      Op op = Op::None;
      if (isPunct("*"))
        op = Op::Mul;
      else if (isPunct("/"))
        op = Op::Div;
      else if (isWord("div"))
        op = Op::IntDiv;
      else if (isWord("mod"))
        op = Op::Mod;
      else
        return a;
      ++p;
      a = binary(op, std::move(a), parseUnary());
    }
  }
  // A sign binds tighter than multiplication and may be repeated. A plus leaves no node in the
  // tree.
  std::unique_ptr<ExprNode> parseUnary() {
    if (isPunct("-")) {
      ++p;
      auto n = make(Kind::Unary, Op::Neg);
      n->args.push_back(parseUnary());
      return n;
    }
    if (isPunct("+")) {
      ++p;
      return parseUnary();
    }
    return parsePrimary();
  }

  std::unique_ptr<ExprNode> parsePrimary() {
    const Token tok = peek();
    if (tok.type == Tok::End)
      throw EvalError{QStringLiteral("ifade eksik")};
    if (tok.type == Tok::Number) {
      ++p;
      auto n = make(Kind::Literal);
      n->literal = tok.integral ? QVariant(qint64(tok.text.toLongLong())) : QVariant(tok.number);
      return n;
    }
    if (tok.type == Tok::String) {
      ++p;
      auto n = make(Kind::Literal);
      n->literal = tok.text;
      return n;
    }
    if (isPunct("(")) {
      ++p;
      auto n = parseOr();
      expect(")");
      return n;
    }
    // A "<" where an operand is expected opens a field reference; as a comparison it can only
    // follow an operand. Just a primary is read inside, so the closing ">" is not taken for a
    // comparison.
    if (isPunct("<")) { // <dataset."FIELD">
      ++p;
      auto n = parsePrimary();
      expect(">");
      return n;
    }
    if (tok.type == Tok::Ident) {
      ++p;
      // Checked before fields, calls and variables, so these two words cannot name any of them.
      if (tok.text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
          tok.text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) {
        auto n = make(Kind::Literal);
        n->literal = tok.text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
        return n;
      }
      if (isPunct(".")) {
        ++p;
        // The column may be a bare name or a text in either kind of quote. Both names keep their
        // spelling here, unlike the upper-cased names of calls and variables.
        const Token f = peek();
        if (f.type != Tok::String && f.type != Tok::Ident)
          throw EvalError{QStringLiteral("alan adı bekleniyordu")};
        ++p;
        auto n = make(Kind::Field);
        n->name = tok.text;
        n->field = f.text;
        return n;
      }
      if (isPunct("(")) {
        ++p;
        auto n = make(Kind::Call);
        // Upper-casing lets callFunction compare names exactly, however the template spells them.
        n->name = tok.text.toUpper();
        if (!isPunct(")")) {
          n->args.push_back(parseOr());
          while (isPunct(",")) {
            ++p;
            n->args.push_back(parseOr());
          }
        }
        expect(")");
        return n;
      }
      auto n = make(Kind::Name);
      n->name = tok.text.toUpper();
      n->field = tok.text; // as written, for messages and variable names
      return n;
    }
    throw EvalError{QStringLiteral("beklenmeyen '%1'").arg(tok.text)};
  }
};

} // namespace

// ---------------------------------------------------------------- Expression

Expression::Expression(const QString &source) : m_source(source) {
  QString lexError;
  QList<Token> tokens = Lexer(source).run(&lexError);
  if (!lexError.isEmpty()) {
    m_error = lexError;
    return;
  }
  try {
    m_root = Parser(std::move(tokens)).parseAll();
  } catch (const EvalError &e) {
    m_error = e.message;
  }
}

} // namespace report
