/*
 * Edits one named list of general definitions. The list name arrives as a screen argument, filters
 * the select and is stamped into new rows, so that a row added here still matches the filter on
 * the next read. yenileOrtakListeler() rereads the data module's shared route list when that list
 * shows the same name.
 */
#include "education/tfrmgeneltanimlar.h"

#include "data/dmodulkres.h"
#include "ui/guard.h"

namespace {

const kres::ScreenRegistration kayit(QStringLiteral("TfrmGenelTanimlar"),
                                     {[](QWidget *parent, const QVariantMap &args) -> QWidget * {
                                        return new TfrmGenelTanimlar(
                                            TdModulKres::instance()->db,
                                            args.value(QStringLiteral("turu")).toString(), parent);
                                      },
                                      {}});

} // namespace

TfrmGenelTanimlar::TfrmGenelTanimlar(fb::Connection &db, const QString &turu, QWidget *parent)
    : TanimEkrani(db, QStringLiteral("Tanımlar"), parent), m_turu(turu) {
  m_tbl->setSelectSql(QStringLiteral("select * from GENELTANIMLAR where TURU = :turu order by ID"));
  m_tbl->setParam(QStringLiteral("turu"), turu);
  m_tbl->setTableName(QStringLiteral("GENELTANIMLAR"));
  m_tbl->onNewRow = [this](fb::AbstractDataset &d) { d.setValue(QStringLiteral("TURU"), m_turu); };
  kur({{QStringLiteral("Açıklama"), QStringLiteral("IZAHAT")}});
  ustBaslik(turu);
  ui::guard(this, [this] { m_tbl->open(); });
}

void TfrmGenelTanimlar::yenileOrtakListeler() {
  // The routes are also a shared list of the data module.
  TdModulKres *dm = TdModulKres::instance();
  // The tests run left to right: module present, connection open and list open come before the
  // list's parameter is read. A screen on another list name leaves the routes as they are.
  if (dm && dm->db.isOpen() && dm->tblGuzergah->isOpen() &&
      dm->tblGuzergah->param(QStringLiteral("turu")).toString() == m_turu)
    dm->tblGuzergah->refresh();
}
