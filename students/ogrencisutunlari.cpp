/*
 * Builds the column lists of two student grids, each column pairing a caption with the name of the
 * field it shows. No state is kept: each call returns a fresh list. The short list is written out
 * directly, while the wide one grows in steps: the fixed columns, then the optional identity
 * numbers, then one pass that applies the settings common to the whole list. A field name has to
 * match a column of the select behind the grid.
 */
#include "students/ogrencisutunlari.h"

#include "students/ogrencikurallari.h"

#include <QHash>

namespace kres {

QList<ui::GridColumn> ogrenciListesiSutunlari() {
  ui::GridColumnOptions genis;
  genis.width = 220;
  ui::GridColumnOptions simge;
  simge.width = 28;
  // The display function changes what the cell shows and leaves the field's value as it is, so the
  // gender stays readable as text in the data. The symbol explains itself, hence the empty caption
  // and the narrow width.
  simge.display = [](const QVariant &v, int) { return cinsiyetSimgesi(v.toString()); };
  ui::GridColumnOptions sayac;
  sayac.width = 200;
  sayac.summary = ui::Summary::Count;
  sayac.summaryCaption = QStringLiteral("Öğrenci Sayısı: ");
  return {{QString(), QStringLiteral("CINSIYETI"), ui::ColumnFormat::Custom, simge},
          {QStringLiteral("Adı"), QStringLiteral("ADI"), ui::ColumnFormat::Text, sayac},
          {QStringLiteral("Soyadı"), QStringLiteral("SOYADI"), ui::ColumnFormat::Text, genis}};
}

QList<ui::GridColumn> genisOgrenciSutunlari(bool anneBabaTc) {
  ui::GridColumnOptions gizli;
  // A template for the columns that start hidden. Each column holds its own copy of the options,
  // so the loop at the end can set widths one by one.
  gizli.visible = false;
  ui::GridColumnOptions gizliBayrak = gizli;
  using F = ui::ColumnFormat;
  QList<ui::GridColumn> c{
      {QStringLiteral("Durumu "), QStringLiteral("DURUMU")},
      {QStringLiteral("Okul No"), QStringLiteral("OKULNO")},
      {QStringLiteral("Sınıfı"), QStringLiteral("SINIFADI")},
      {QStringLiteral("Öğrenim Şekli"), QStringLiteral("OGRENIMSEKLIADI")},
      {QStringLiteral("TC Kimlik No"), QStringLiteral("TCKIMLIKNO")},
      {QStringLiteral("Adı"), QStringLiteral("ADI")},
      {QStringLiteral("Soyadı"), QStringLiteral("SOYADI")},
      {QStringLiteral("Doğum Tarihi"), QStringLiteral("DOGUMTARIHI"), F::Date},
      {QStringLiteral("Doğum Yeri"), QStringLiteral("DOGUMYERI")},
      {QStringLiteral("Cinsiyeti"), QStringLiteral("CINSIYETI")},
      {QStringLiteral("Oturduğu Mahalle"), QStringLiteral("OTURDUGUMAHALLE")},
      {QStringLiteral("Oturduğu Ev Adresi"), QStringLiteral("OTURDUGUEVADRESI")},
      {QStringLiteral("Ev Telefonu"), QStringLiteral("OGRENCIEVTEL")},
      {QStringLiteral("Cep Telefonu"), QStringLiteral("OGRENCICEPTEL")},
      {QStringLiteral("İş Telefonu"), QStringLiteral("OGRENCIISTEL")},
      {QStringLiteral("Anne Adı Soyadı"), QStringLiteral("ANNEADISOYADI"), F::Text, gizli},
      {QStringLiteral("Anne Telefonu"), QStringLiteral("ANNETELEFONU"), F::Text, gizli},
      {QStringLiteral("Annenin Mesleği"), QStringLiteral("ANNEMESLEGI"), F::Text, gizli},
      {QStringLiteral("Baba Adı Soyadı"), QStringLiteral("BABAADISOYADI"), F::Text, gizli},
      {QStringLiteral("Baba Telefonu"), QStringLiteral("BABATELEFONU"), F::Text, gizli},
      {QStringLiteral("Babanın Mesleği"), QStringLiteral("BABAMESLEGI"), F::Text, gizli},
      {QStringLiteral("Mahalle"), QStringLiteral("OGRENCIMAHALLE")},
      {QStringLiteral("Adres"), QStringLiteral("OGRENCIADRES")},
      {QStringLiteral("Servis Güzergahı"), QStringLiteral("SERVISGUZERGAHI"), F::Text, gizli},
      {QStringLiteral("Servis Durumu"), QStringLiteral("SERVISLI"), F::Flag, gizliBayrak},
      {QStringLiteral("Özel Alan"), QStringLiteral("OZELALAN3"), F::Text, gizli},
      {QStringLiteral("Referansı"), QStringLiteral("REFERANSI"), F::Text, gizli},
      {QStringLiteral("Kan Grubu"), QStringLiteral("KANGRUBU"), F::Text, gizli},
      {QStringLiteral("Tanıdık mı?"), QStringLiteral("TANIDIKMI"), F::Flag, gizliBayrak}};
  // Appended at the end, so the 29 columns before them keep their positions either way; with the
  // two numbers the list has 31.
  if (anneBabaTc)
    c << ui::GridColumn{QStringLiteral("Baba TC Kimlik No"), QStringLiteral("BABATCKIMLIKNO")}
      << ui::GridColumn{QStringLiteral("Anne TC Kimlik No"), QStringLiteral("ANNETCKIMLIKNO")};
  const QHash<QString, int> genislik{
      {QStringLiteral("DURUMU"), 105},           {QStringLiteral("SINIFADI"), 150},
      {QStringLiteral("OGRENIMSEKLIADI"), 150},  {QStringLiteral("TCKIMLIKNO"), 105},
      {QStringLiteral("OTURDUGUEVADRESI"), 200}, {QStringLiteral("OGRENCIADRES"), 220}};
  // Runs after the optional columns are added, so they become read-only too. A field missing from
  // the width table keeps the width it has: DURUMU gets 105, OKULNO stays at its default.
  for (ui::GridColumn &col : c) {
    col.options.readOnly = true;
    col.options.width = genislik.value(col.field, col.options.width);
  }
  return c;
}

} // namespace kres
