/*
 * Lets the user maintain the rows of OGRENIMSEKLI in a grid and registers the screen under a name
 * from which it can be created. The constructor sets up the query and opens it under ui::guard.
 * Two overrides tie the screen to the rest of the program: silinebilir refuses to delete a type
 * still used in EGITIMLER, and yenileOrtakListeler brings the data module's own list up to date.
 */
#include "education/tfrmtanimogrenimsekli.h"

#include "data/dmodulkres.h"
#include "ui/guard.h"
#include "ui/msg.h"

namespace {

const kres::ScreenRegistration kayit(QStringLiteral("TfrmTanimOgrenimSekli"),
                                     {[](QWidget *parent, const QVariantMap &) -> QWidget * {
                                        // The data module is looked up when the screen is created,
                                        // not when this static object is built.
                                        return new TfrmTanimOgrenimSekli(
                                            TdModulKres::instance()->db, parent);
                                      },
                                      {}});

} // namespace

TfrmTanimOgrenimSekli::TfrmTanimOgrenimSekli(fb::Connection &db, QWidget *parent)
    : TanimEkrani(db, QStringLiteral("Öğrenim Şekli Tanımları"), parent) {
  // The database gives new rows their ID.
  m_tbl->setSelectSql(QStringLiteral("select * from OGRENIMSEKLI order by ID"));
  m_tbl->setTableName(QStringLiteral("OGRENIMSEKLI"));
  kur({{QStringLiteral("Öğrenim Şekli"), QStringLiteral("OGRENIMSEKLI")},
       {QStringLiteral("Açıklama"), QStringLiteral("ACIKLAMA")}});
  ui::guard(this, [this] { m_tbl->open(); });
}

bool TfrmTanimOgrenimSekli::silinebilir() {
  const QVariant id = m_tbl->value(QStringLiteral("ID"));
  if (id.isNull())
    return true; // a new row not stored yet
  const int kullanan =
      satirSayisi(m_tr, QStringLiteral("select count(*) from EGITIMLER where OGRENIMSEKLI = :id"),
                  {{QStringLiteral("id"), id}});
  if (kullanan > 0) {
    ui::msg::goster(QStringLiteral("Onay"),
                    QStringLiteral("Öğrenim Şekli Öğrenciye Atanmış!\rÖncelikle Öğrenci "
                                   "Bilgilerini Silmelisiniz."),
                    ui::msg::Icon::Warning, this);
    return false;
  }
  return true;
}

// A shared list that is not open is left closed.
void TfrmTanimOgrenimSekli::yenileOrtakListeler() {
  TdModulKres *dm = TdModulKres::instance();
  if (dm && dm->db.isOpen() && dm->tblOgrenimSekli->isOpen())
    dm->tblOgrenimSekli->refresh();
}
