#pragma once

#include "data/fb/connection.h"

#include <QList>
#include <QString>

namespace fb {

struct Connection::Private {
  Firebird::IAttachment *attachment = nullptr;
  QString location, user;
  // Transactions started on this attachment; rolled back before it closes.
  QList<Transaction *> transactions;
};

} // namespace fb
