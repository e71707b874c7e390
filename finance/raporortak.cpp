/*
 * Builds and reads the input widgets that report screens share, and opens further screens from
 * them. secimKutusu puts an opened dataset behind a drop-down, and secilenDeger and secilenId
 * later read the chosen row out of that same dataset, so the box must keep it as its model. The
 * widgets and datasets are children of the `sahip` passed in, which owns them. Dialogs run through
 * calistir, and the student picker hands its choice back in properties.
 */
#include "finance/raporortak.h"

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "finance/finansortak.h"
#include "reporting/engine/report.h"
#include "ui/editors.h"
#include "ui/ekranac.h"
#include "ui/guard.h"
#include "ui/msg.h"

#include <QBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <memory>

namespace finans {

QPushButton *raporDugmesi(QWidget *sahip, QBoxLayout *l, const QString &metin,
                          std::function<void()> yap) {
  auto *b = new QPushButton(metin, sahip);
  b->setAccessibleName(metin);
  b->setObjectName(metin);
  b->setAutoDefault(false);
  // `sahip` is the context object, so the connection ends with it and `yap` cannot run on a
  // destroyed screen.
  QObject::connect(b, &QPushButton::clicked, sahip, std::move(yap));
  // Without a layout the button is still made as a child of `sahip`; the caller then places it.
  if (l)
    l->addWidget(b);
  return b;
}

ui::LookupCombo *secimKutusu(QWidget *sahip, fb::Transaction &tr, const QString &sql,
                             const QVariantMap &params, const QString &gosterilen,
                             const QString &ad) {
  auto *ds = new fb::Dataset(tr, sahip);
  ds->setSelectSql(sql);
  for (auto it = params.cbegin(); it != params.cend(); ++it)
    ds->setParam(it.key(), it.value());
  ui::guard(sahip, [ds] { ds->open(); });
  auto *kutu = new ui::LookupCombo(sahip);
  kutu->setAccessibleName(ad);
  kutu->setModel(ds);
  // A negative index from fieldIndex becomes column 0, so the box still shows a column.
  kutu->setModelColumn(std::max(0, ds->fieldIndex(gosterilen)));
  // QComboBox selects a row itself when it gets a filled model; -1 undoes that.
  kutu->setCurrentIndex(-1);
  QObject::connect(kutu, &ui::LookupCombo::cleared, kutu, [kutu] { kutu->setCurrentIndex(-1); });
  return kutu;
}

QVariant secilenDeger(const ui::LookupCombo *kutu, const QString &alan) {
  auto *ds = qobject_cast<fb::Dataset *>(kutu->model());
  if (!ds || kutu->currentIndex() < 0)
    return {};
  return ds->value(kutu->currentIndex(), alan);
}

int secilenId(const ui::LookupCombo *kutu) {
  return secilenDeger(kutu, QStringLiteral("ID")).toInt();
}

ui::DateEdit *tarihKutusu(QWidget *sahip, const QString &ad) {
  auto *t = new ui::DateEdit(sahip);
  t->setAccessibleName(ad);
  t->setFixedWidth(120);
  return t;
}

std::pair<ui::DateEdit *, ui::DateEdit *> islemTarihAraligi(QWidget *sahip, QBoxLayout *satir) {
  satir->addWidget(new QLabel(QStringLiteral("İşlem Tarih Aralığı"), sahip));
  ui::DateEdit *t1 = tarihKutusu(sahip, QStringLiteral("İşlem Tarihi Başlangıç"));
  ui::DateEdit *t2 = tarihKutusu(sahip, QStringLiteral("İşlem Tarihi Bitiş"));
  satir->addWidget(t1);
  satir->addWidget(t2);
  return {t1, t2};
}

bool aralikGecerli(QWidget *ekran, const QString &baslik, const ui::DateEdit *t1,
                   const ui::DateEdit *t2) {
  for (const ui::DateEdit *t : {t1, t2}) {
    if (!t->isEmpty() && !t->date().isValid()) {
      ui::msg::uyari(QStringLiteral("\"%1\" Alanına Yanlış Tarih Girdiniz!").arg(baslik), ekran);
      return false;
    }
  }
  // Checked only when both ends are filled: one open end passes, and so do two equal dates.
  if (t1->date().isValid() && t2->date().isValid() && t1->date() > t2->date()) {
    ui::msg::uyari(
        QStringLiteral("%1: Başlangıç Tarihi Bitiş Tarihinden Sonra Olamaz!").arg(baslik), ekran);
    return false;
  }
  return true;
}

void oturumDegiskenleri(report::Report &rapor, fb::Transaction &tr, int donem) {
  const QVariant ad =
      fb::Query::scalar(tr, QStringLiteral("select DONEMADI from DONEM where ID = :id"),
                        {{QStringLiteral("id"), donem ? donem : kres::session().term}});
  rapor.setVariable(QStringLiteral("kullanici"), kres::session().userName);
  rapor.setVariable(QStringLiteral("donem"), ad.toString());
  // The report's own names are kept, and the two are appended only where missing, so repeated
  // calls add no duplicates.
  QStringList adlar = rapor.variableNames();
  for (const QString &v : {QStringLiteral("kullanici"), QStringLiteral("donem")})
    if (!adlar.contains(v))
      adlar << v;
  rapor.setVariableNames(adlar);
}

bool ekranAc(QWidget *ekran, const QString &formClass, const QVariantMap &args) {
  return ui::ekranAc(ekran, formClass, args, calistir);
}

std::optional<QVariantMap> ogrenciSec(QWidget *ekran) {
  const kres::ScreenFactory *f = kres::screenFactory(QStringLiteral("TfrmOgrenciSec"));
  if (!f || !f->create)
    return std::nullopt;
  // The dialog also has `ekran` as parent; deleting it here first detaches it, so it is not
  // deleted twice.
  std::unique_ptr<QWidget> w(f->create(ekran, {}));
  auto *d = qobject_cast<QDialog *>(w.get());
  if (!d)
    return std::nullopt;
  calistir(*d);
  if (!d->property("secildi").toBool())
    return std::nullopt;
  // Read while `w` still holds the dialog; the returned map outlives it.
  return d->property("ogrenci").toMap();
}

} // namespace finans
