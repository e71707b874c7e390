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

  // A text the database's character set (Windows-1254) cannot hold: the
  // field (or parameter) it was meant for and the character refused.
  static Error unstorableCharacter(const QString &field, const QString &character);
  bool isUnstorableCharacter() const { return !m_character.isEmpty(); }
  QString field() const { return m_field; }
  QString character() const { return m_character; }
  // "'<field>' alanına "<character>" karakteri kaydedilemez"
  static QString unstorableMessage(const QString &field, const QString &character);

private:
  QString m_field, m_character;
  QString m_message;
  int m_sqlCode = 0;
  int m_gdsCode = 0;
};

// The index of the first character of the text that the database's
// character set (Windows-1254) cannot hold, or -1 when it holds all of them:
// for checking a text before anything is written.
qsizetype unstorableAt(const QString &text);

} // namespace fb
