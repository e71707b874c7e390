#pragma once

// Printing for the education records: the layouts the screens fall back on
// when their template file is missing, built from a table of columns or of
// captioned blocks, and one run of a template with the screen's data sets.

#include "reporting/engine/model.h"

#include <QList>
#include <QString>
#include <functional>

class QAbstractItemModel;
class QWidget;

namespace report {
class Report;
}

namespace egitim {

struct RaporSutunu {
  QString baslik;
  QString alan; // field of the data set
  double en;    // mm
  bool tarih = false;
};

// A list: title, column heads on every page, one line per row (growing with
// long texts), and the page footer "Sayfa No : " with the page number and the
// print date and time. A "Sıra No" column, when wanted, is the first.
report::Template listeSablonu(const QString &baslik, const QString &veriKumesi,
                              const QList<RaporSutunu> &sutunlar, bool siraNo);

struct FormBolumu {
  QString baslik;
  QString icerik; // text with [expressions]
};

// A form of one row: title, a line of heads (e.g. the student's name and the
// date), then each block as a caption and its text, growing with the text.
report::Template formSablonu(const QString &baslik, const QString &veriKumesi,
                             const QList<FormBolumu> &ustBilgi, const QList<FormBolumu> &bolumler);

// "[<set>."<FIELD>"]"
QString alanIfadesi(const QString &veriKumesi, const QString &alan);

// Loads `dosya` from the template folder, or takes `yerlesik` when the file is
// missing; `hazirla` adds the data sets. False (after telling why) when the
// file exists but cannot be read.
bool raporHazirla(report::Report &r, const QString &dosya, const report::Template &yerlesik,
                  QWidget *parent);

} // namespace egitim
