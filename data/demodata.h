#pragma once

#include <QDate>
#include <QString>
#include <functional>

namespace fb {
class Connection;
}

namespace kres {

// Demo data for a new database: a believable Turkish nursery with branches,
// terms, classes, students and families, contracts with their notes and
// collections, the cash book, absences, activities, staff, the library, meal
// plans, SMS templates and a few users with different rights. The same options
// give the same data (fixed seed; dates counted from `today`).
struct DemoOptions {
  int students = 150; // students over all branches and years (plus a few prospects)
  int branches = 1;
  int years = 2;        // terms per branch, the last one is the current school year
  QString userPassword; // password of the demo users; required, never built in
  QDate today;          // invalid = the current date
  quint32 seed = 20240901;
  std::function<void(const QString &)> progress; // progress lines, may be empty
};

// The Turkish message for options that cannot be used, or an empty text.
QString demoOptionsError(const DemoOptions &o);

// Writes the demo data into a database that holds the schema and nothing else
// but the built-in rows and the first user. Commits as it goes. Throws
// fb::Error, or std::invalid_argument for options demoOptionsError() refuses.
void fillDemoData(fb::Connection &c, const DemoOptions &o);

// A valid T.C. identity number made from nine digits (the first not 0): the
// tenth and eleventh digits are the check digits.
QString tcKimlikNoFrom(const QString &nineDigits);

} // namespace kres
