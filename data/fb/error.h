#pragma once

#include <QString>
#include <stdexcept>

namespace fb {

// An error reported by the database (or by this layer on its behalf). what()
// holds the server's own message text in UTF-8.
class Error : public std::runtime_error {
public:
  explicit Error(const QString &message, int sqlCode = 0, int gdsCode = 0);

  QString message() const { return m_message; }
  int sqlCode() const { return m_sqlCode; }
  int gdsCode() const { return m_gdsCode; }
  // A lock conflict on a no-wait transaction or an update conflict: another
  // transaction holds the row. The user may try again later.
  bool isUpdateConflict() const;

private:
  QString m_message;
  int m_sqlCode = 0;
  int m_gdsCode = 0;
};

} // namespace fb
