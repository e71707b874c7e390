#pragma once

// The monthly roll-call sheet: the layouts of "yoklama.fr3" (a line per
// student with 31 day cells) and "yoklamaozel.fr3" (a weekly list with the
// parents' phones), and the built-in sheet printed when the template file is
// missing, whose weekend cells of the month are shaded and whose classes are
// padded with empty lines to the foot of their last page.

#include "reporting/engine/model.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <memory>

namespace fb {
class AbstractDataset;
}

namespace report {
class MemoryDataSource;
}

namespace devamsizlik {

// The Turkish name of a month ("Ocak" … "Aralık").
QString ayAdi(int ay);

// The data set the sheets read.
inline const QString kYoklamaVeri = QStringLiteral("rpOgrencirapor");

// yoklama.fr3; with `ay` valid (the built-in sheet) the weekend cells of that
// month are shaded and the line number is the data's "SIRA".
report::Template yoklamaSablonu(const QDate &ay = {});
// yoklamaozel.fr3.
report::Template yoklamaOzelSablonu();

// The built-in sheet's rows: class, education type, line number, name and
// surname of each student of `ogrenciler` (ordered by class), each class and
// education type padded with empty lines while more than 100 units (26.5 mm)
// of its last page stay free.
std::shared_ptr<report::MemoryDataSource> cizelgeSatirlari(const fb::AbstractDataset &ogrenciler,
                                                           const report::Template &t);

} // namespace devamsizlik
