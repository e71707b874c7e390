#pragma once

#include <QString>
#include <QStringList>

namespace fb {

class Transaction;

// Runs an SQL script the way isql does: statements end with the terminator
// (";" unless SET TERM changes it) outside strings, quoted names and
// comments ("--" and "/* */"); COMMIT and ROLLBACK end the transaction;
// SET TERM, SET NAMES, SET SQL DIALECT and SET AUTODDL lines are understood.
// Whatever ran before the end of the script is committed.
class ScriptRunner {
public:
  explicit ScriptRunner(Transaction &t);

  // Throws Error "<name>: satır N: <server message>" for the first statement
  // that fails (N = its first line); nothing after it runs, and the work since
  // the last COMMIT is rolled back.
  void run(const QString &script, const QString &name = {});

  struct Statement {
    QString text;
    int line = 0; // 1-based line where the statement starts
  };
  // Splits a script into statements (SET TERM handled, comments dropped).
  static QList<Statement> split(const QString &script);

private:
  Transaction &m_tr;
};

} // namespace fb
