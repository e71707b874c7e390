#pragma once

// Lookups in a template page shared by the parts of the designer (the
// designer itself and its property panel). Not for use outside the designer.

#include "reporting/engine/model.h"

namespace report {

inline ReportObject *findIn(PageSpec &p, const QString &name, Band **band = nullptr) {
  for (Band &b : p.bands)
    for (ReportObject &o : b.objects)
      if (o.name.compare(name, Qt::CaseInsensitive) == 0) {
        if (band)
          *band = &b;
        return &o;
      }
  return nullptr;
}

inline Band *bandIn(PageSpec &p, const QString &name) {
  for (Band &b : p.bands)
    if (b.name.compare(name, Qt::CaseInsensitive) == 0)
      return &b;
  return nullptr;
}

} // namespace report
