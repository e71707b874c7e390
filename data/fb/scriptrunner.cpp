/*
 * Turns a script text into statements and runs them one after another on the transaction handed
 * in. The splitter walks the text once, tracking the current terminator and line number, and gives
 * each statement the line it starts on. The runner then classifies each text after normalising it,
 * and the class decides whether it ends the transaction, is skipped, is refused or goes to the
 * server through a fresh Query. Atomic mode classifies the statements once more beforehand, so a
 * refusal comes before the first execution. An Error raised by a statement leads to a rollback and
 * is thrown again with the script name and line.
 */
#include "data/fb/scriptrunner.h"

#include "data/fb/error.h"
#include "data/fb/query.h"
#include "data/fb/transaction.h"

#include <QRegularExpression>

namespace fb {

namespace {

// Commands of the isql tool itself that a script may carry; they have no
// meaning for the server and are skipped.
bool isToolCommand(const QString &upper) {
  static const QRegularExpression re(
      QStringLiteral("^SET\\s+(NAMES|SQL\\s+DIALECT|AUTODDL|AUTO|ECHO|LIST|BAIL|COUNT|HEADING|"
                     "PLAN|PLANONLY|STATS|TIME|WARNINGS|WNG|BLOB|BLOBDISPLAY|WIDTH|ROWCOUNT|"
                     "SQLDA_DISPLAY|EXPLAIN|EXEC_PATH_DISPLAY|PER_TABLE_STATS)\\b"));
  return re.match(upper).hasMatch() || upper == QLatin1String("SET");
}

// What a statement is to the runner. Trailing semicolons are dropped first,
// so that "COMMIT;" under another terminator is still a COMMIT.
enum class Kind { Commit, Rollback, ToolCommand, Unsupported, Sql };

// Matching is done on a copy with whitespace runs collapsed and letters upper-cased, so "commit\n
// work ;" is compared as "COMMIT WORK". The patterns here and in isToolCommand() rely on that
// form.
Kind kindOf(const QString &text) {
  static const QRegularExpression unsupported(
      QStringLiteral("^(CREATE\\s+DATABASE|CREATE\\s+SCHEMA|DROP\\s+DATABASE|CONNECT|INPUT|"
                     "OUTPUT|SHELL|QUIT|EXIT|SET\\s+TRANSACTION)\\b"));
  static const QRegularExpression commit(QStringLiteral("^COMMIT(\\s+WORK)?$"));
  static const QRegularExpression rollback(QStringLiteral("^ROLLBACK(\\s+WORK)?$"));
  QString upper = text.simplified().toUpper();
  while (upper.endsWith(QLatin1Char(';')))
    upper = upper.chopped(1).trimmed();
  if (commit.match(upper).hasMatch())
    return Kind::Commit;
  if (rollback.match(upper).hasMatch())
    return Kind::Rollback;
  if (isToolCommand(upper))
    return Kind::ToolCommand;
  if (unsupported.match(upper).hasMatch())
    return Kind::Unsupported;
  return Kind::Sql;
}

} // namespace

// Only a reference to the transaction is kept, so it must outlive the runner.
ScriptRunner::ScriptRunner(Transaction &t, Mode mode) : m_tr(t), m_mode(mode) {}

QList<ScriptRunner::Statement> ScriptRunner::split(const QString &script) {
  // SET TERM is consumed here because it changes where the next statement ends. With ";" in force,
  // "SET TERM ^ ;" arrives as "SET TERM ^" and makes "^" the terminator.
  static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)$"),
                                          QRegularExpression::CaseInsensitiveOption);
  QList<Statement> out;
  QString term = QStringLiteral(";");
  const qsizetype n = script.size();
  int line = 1;
  qsizetype start = -1; // first character of the statement being read
  int startLine = 0;
  auto finish = [&](qsizetype end) {
    if (start < 0)
      return;
    const QString text = script.mid(start, end - start).trimmed();
    start = -1;
    // A terminator with nothing before it sets start and ends at the same position, so ";;" adds
    // no empty statement.
    if (text.isEmpty())
      return;
    const auto m = setTerm.match(text);
    if (m.hasMatch()) {
      term = m.captured(1);
      return;
    }
    out.append({text, startLine});
  };
  for (qsizetype i = 0; i < n; ++i) {
    const QChar c = script.at(i);
    if (c == QLatin1Char('\n')) {
      ++line;
      continue;
    }
    if (c == QLatin1Char('-') && i + 1 < n && script.at(i + 1) == QLatin1Char('-')) {
      const qsizetype end = script.indexOf(QLatin1Char('\n'), i);
      // Stops one short of the newline: the loop's ++i then lands on it and the line is counted
      // above.
      i = (end < 0 ? n : end) - 1;
      continue;
    }
    if (c == QLatin1Char('/') && i + 1 < n && script.at(i + 1) == QLatin1Char('*')) {
      qsizetype end = script.indexOf(QLatin1String("*/"), i + 2);
      end = end < 0 ? n : end + 2;
      // The jump passes over these newlines, so they are counted here to keep later line numbers
      // right.
      line += int(QStringView(script).mid(i, end - i).count(QLatin1Char('\n')));
      i = end - 1;
      continue;
    }
    if (c.isSpace())
      continue;
    if (start < 0) {
      start = i;
      startLine = line;
    }
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      // A doubled quote needs no special case: 'it''s' is read as two adjacent literals, 'it' and
      // 's'. An unclosed one runs to the end of the script.
      qsizetype end = script.indexOf(c, i + 1);
      end = end < 0 ? n : end + 1;
      line += int(QStringView(script).mid(i, end - i).count(QLatin1Char('\n')));
      i = end - 1;
      continue;
    }
    if (QStringView(script).mid(i, term.size()) == term) {
      finish(i);
      i += term.size() - 1;
    }
  }
  // The last statement may lack a terminator.
  finish(n);
  return out;
}

void ScriptRunner::run(const QString &script, const QString &name) {
  const QString prefix = name.isEmpty() ? QString() : name + QStringLiteral(": ");
  const QList<Statement> statements = split(script);
  const auto failure = [&](const Statement &s, const QString &message) {
    return QStringLiteral("%1satır %2: %3").arg(prefix).arg(s.line).arg(message);
  };
  if (m_mode == Mode::Atomic) {
    // Only COMMITs at the very end may stand in an all-or-nothing script.
    qsizetype end = statements.size();
    // For INSERT, COMMIT, COMMIT, end drops from 3 to 1, so only the INSERT is checked below.
    while (end > 0 && kindOf(statements.at(end - 1).text) == Kind::Commit)
      --end;
    for (qsizetype i = 0; i < end; ++i) {
      const Kind k = kindOf(statements.at(i).text);
      if (k == Kind::Commit || k == Kind::Rollback || k == Kind::Unsupported)
        throw Error(
            failure(statements.at(i), QStringLiteral("betik tek işlemde çalıştırılamaz, komut: %1")
                                          .arg(statements.at(i).text.simplified().left(60))));
    }
  }
  for (const Statement &s : statements) {
    try {
      switch (kindOf(s.text)) {
      case Kind::Commit:
        // In Atomic mode a trailing COMMIT does nothing here; the commit after the loop does the
        // work.
        if (m_mode == Mode::Isql)
          m_tr.commit();
        break;
      case Kind::Rollback:
        m_tr.rollback();
        break;
      case Kind::ToolCommand:
        break;
      case Kind::Unsupported:
        // Thrown inside the try, so it is rolled back and given its line like a server error.
        throw Error(QStringLiteral("betikte desteklenmeyen komut: %1").arg(s.text.left(40)));
      case Kind::Sql: {
        Query q(m_tr);
        q.setNamedParameters(false);
        q.setSql(s.text);
        q.exec();
        // As isql does by default: a change of the metadata is committed at
        // once, so that the statements after it can use it.
        if (q.isDdl() && m_mode == Mode::Isql)
          m_tr.commit();
        break;
      }
      }
    } catch (const Error &e) {
      try {
        m_tr.rollback();
      } catch (const Error &) {
        // the original error is the one to report
      }
      // Both codes are carried over, so callers can still tell errors apart after the text is
      // changed.
      throw Error(failure(s, e.message()), e.sqlCode(), e.gdsCode());
    }
  }
  m_tr.commit();
}

} // namespace fb
