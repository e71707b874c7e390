/*
 * Fills an exception with the server's codes or, for text Windows-1254 cannot hold, with the field
 * and character concerned. Callers tell the cases apart through isUpdateConflict() and
 * isUnstorableCharacter(), and unstorableAt() finds such a character beforehand.
 */
#include "data/fb/error.h"

#include "data/fb/fbapi_p.h"

namespace fb {

Error::Error(const QString &message, int sqlCode, int gdsCode)
    : std::runtime_error(message.toStdString()), m_message(message), m_sqlCode(sqlCode),
      m_gdsCode(gdsCode) {}

Error Error::unstorableCharacter(const QString &field, const QString &character) {
  Error e(unstorableMessage(field, character));
  e.m_field = field;
  e.m_character = character;
  return e;
}

QString Error::unstorableMessage(const QString &field, const QString &character) {
  return QStringLiteral("'%1' alanına \"%2\" karakteri kaydedilemez").arg(field, character);
}

bool Error::isUpdateConflict() const {
  switch (m_gdsCode) {
  case 335544345: // lock conflict on no wait transaction
  case 335544336: // deadlock
  case 335544878: // concurrent transaction number is ...
  case 335544451: // update conflicts with concurrent update
    return true;
  default:
    // Any other gds code still counts as a conflict when the SQL code is -913, the deadlock class.
    return m_sqlCode == -913;
  }
}

qsizetype unstorableAt(const QString &text) {
  return detail::unencodable1254(text);
}

} // namespace fb
