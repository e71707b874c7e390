// The student and class report screens and the statistics, by form class name.

#include "data/dmodulkres.h"
#include "reporting/tfrmistatistik.h"
#include "reporting/tfrmrapordogumgunu.h"
#include "reporting/tfrmraporgenel.h"
#include "reporting/tfrmraporguzargah.h"
#include "reporting/tfrmrapormevcut.h"
#include "reporting/tfrmraporogrenciliste.h"
#include "reporting/tfrmraporogrencisayisi.h"
#include "reporting/tfrmraporsiniflar.h"

namespace {

// Makes a factory for screens whose constructor takes the database and a parent; the parameter map
// is ignored. The database is fetched inside the lambda, when a screen is created, because the
// data module need not exist yet when the factory itself is built.
template <typename Ekran> kres::ScreenFactory basit() {
  return {[](QWidget *parent, const QVariantMap &) -> QWidget * {
            return new Ekran(TdModulKres::instance()->db, parent);
          },
          {}};
}

// Built during static initialisation, so the entries hold only names and factories. A screen added
// here needs the same two-argument constructor, otherwise basit() does not compile for it.
const kres::ScreenRegistration ekranlar[] = {
    {QStringLiteral("TfrmRaporOgrenciListe"), basit<TfrmRaporOgrenciListe>()},
    {QStringLiteral("TfrmRaporSiniflar"), basit<TfrmRaporSiniflar>()},
    {QStringLiteral("TfrmRaporDogumGunu"), basit<TfrmRaporDogumGunu>()},
    {QStringLiteral("TfrmRaporGuzargah"), basit<TfrmRaporGuzargah>()},
    {QStringLiteral("TfrmRaporOgrenciSayisi"), basit<TfrmRaporOgrenciSayisi>()},
    {QStringLiteral("TfrmRaporGenel"), basit<TfrmRaporGenel>()},
    {QStringLiteral("TfrmRaporMevcut"), basit<TfrmRaporMevcut>()},
    {QStringLiteral("TfrmIstatistik"), basit<TfrmIstatistik>()},
};

} // namespace
