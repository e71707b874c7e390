#pragma once

#include <QString>
#include <QStringList>

namespace fb {

class Transaction;

// Runs an SQL script the way isql does: statements end with the terminator
// (";" unless SET TERM changes it) outside strings, quoted names and
// comments ("--" and "/* */"); COMMIT and ROLLBACK end the transaction;
// SET TERM, SET NAMES, SET SQL DIALECT and SET AUTODDL lines are understood.
// COMMIT and ROLLBACK are known whatever terminator follows them (a script
// may leave "SET TERM ^;" in force and still write "COMMIT;").
// Whatever ran before the end of the script is committed.
class ScriptRunner {
public:
  enum class Mode {
    // As isql: a change of the metadata and every COMMIT are committed at
    // once (the schema scripts).
    Isql,
    // All or nothing: the whole script in one transaction, committed at its
    // end and rolled back at the first failure. A script with a statement
    // that cannot run inside one transaction (a COMMIT or ROLLBACK before
    // its end, SET TRANSACTION, CONNECT, CREATE DATABASE, ...) is refused
    // before anything runs, naming that statement.
    Atomic,
  };
  explicit ScriptRunner(Transaction &t, Mode mode = Mode::Isql);

  // Throws Error "<name>: satır N: <server message>" for the first statement
  // that fails (N = its first line); nothing after it runs, and the work since
  // the last COMMIT (in Atomic mode: all of it) is rolled back.
  void run(const QString &script, const QString &name = {});

  struct Statement {
    QString text;
    int line = 0; // 1-based line where the statement starts
  };
  // Splits a script into statements (SET TERM handled, comments dropped).
  static QList<Statement> split(const QString &script);

private:
  Transaction &m_tr;
  Mode m_mode;
};

} // namespace fb
