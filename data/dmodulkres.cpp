/*
 * Keeps the session and the screen table in function-local statics, and builds the module object,
 * whose constructor only describes the shared datasets and opens no connection. Baglan connects;
 * setProgramUser and openSiniflar need that connection. Closing runs the other way: datasets and
 * statements first, then the two transactions, then the connection. closeConnection serves both
 * reconnecting and destruction, so the datasets keep their SQL text and can be opened again after
 * the next Baglan.
 */
#include "data/dmodulkres.h"

#include <QHash>
#include <QStringList>
#include <QSysInfo>

namespace kres {

Session &session() {
  static Session s;
  return s;
}

bool hak(const QVariantMap &userRow, const QString &right) {
  const QString key = right.toUpper();
  // Unquoted column names come back from the database in capitals, so the exact lookup is tried
  // first; the linear scan below runs only when it misses.
  auto it = userRow.constFind(key);
  if (it == userRow.constEnd()) {
    // Rows read through other paths may carry their own letter case.
    for (auto i = userRow.constBegin(); i != userRow.constEnd(); ++i)
      if (i.key().compare(key, Qt::CaseInsensitive) == 0) {
        it = i;
        break;
      }
  }
  if (it == userRow.constEnd() || it->isNull() || !it->isValid())
    return false;
  // A value that does not convert to a number leaves ok false and the right is refused. Text "1"
  // passes, while 2 does not.
  bool ok = false;
  const int v = it->toInt(&ok);
  return ok && v == 1;
}

bool hak(const QString &right) {
  return hak(session().user, right);
}

namespace {
QHash<QString, ScreenFactory> &registry() {
  // Built on first use, so a static ScreenRegistration in another source file can register before
  // main() whatever the initialisation order of the files.
  static QHash<QString, ScreenFactory> r;
  return r;
}
} // namespace

void registerScreen(const QString &formClass, ScreenFactory factory) {
  registry().insert(formClass, std::move(factory));
}

bool isScreenRegistered(const QString &formClass) {
  auto it = registry().constFind(formClass);
  return it != registry().constEnd() && it->create;
}

const ScreenFactory *screenFactory(const QString &formClass) {
  auto it = registry().constFind(formClass);
  // The pointer leads into the hash itself: a later registerScreen may move the entries, so use it
  // at once rather than keep it. An entry without a create function counts as absent, as in
  // isScreenRegistered.
  return it == registry().constEnd() || !it->create ? nullptr : &*it;
}

QStringList registeredScreens() {
  QStringList l = registry().keys();
  l.sort();
  return l;
}

} // namespace kres

// ---------------------------------------------------------------------------

#include "data/fb/error.h"
#include "data/helpers.h"

namespace {
TdModulKres *g_instance = nullptr;
}

TdModulKres *TdModulKres::instance() {
  return g_instance;
}

TdModulKres::TdModulKres(QObject *parent) : QObject(parent), tr(db), tr_kasa(db) {
  g_instance = this;
  using kres::session;
  auto make = [this](fb::Transaction &t, const QString &sql, const QString &name) {
    auto *d = new fb::Dataset(t, this);
    d->setObjectName(name);
    d->setSelectSql(sql);
    return d;
  };
  tmpSql = std::make_unique<fb::Query>(tr);
  tmpTbl = make(tr, QStringLiteral("Select * from ogrenci order by grubu asc,adi asc"),
                QStringLiteral("tmpTbl"));
  tblKullanici =
      make(tr, QStringLiteral("select * from KULLANICILAR where ID = :id"), "tblKullanici");
  tblKurum = make(tr, QStringLiteral("select * from KURUM"), "tblKurum");
  tblDonem = make(tr, QStringLiteral("select * from DONEM"), "tblDonem");
  tblSiniflar = make(tr,
                     QStringLiteral("select * from SINIFLAR where (DURUMU = 1 or DURUMU is null)"
                                    " and (DONEMID is null or DONEMID = :donem)"),
                     "tblSiniflar");
  tblSiniflar->setGeneratorName(QStringLiteral("GEN_SINIFLAR_ID"));
  // The session is read when a row is added, not here, so new rows follow a later change of term.
  tblSiniflar->onNewRow = [](fb::AbstractDataset &d) { tblSiniflarNewRecord(d, session().term); };
  tblOgrenimSekli = make(tr, QStringLiteral("select * from OGRENIMSEKLI"), "tblOgrenimSekli");
  tblParametre = make(tr, QStringLiteral("select * from PARAMETRELER"), "tblParametre");
  tblSmsFirmalari = make(tr, QStringLiteral("select * from SMSFIRMALARI"), "tblSmsFirmalari");
  tblSmsSablon = make(tr, QStringLiteral("select * from smssablon"), "tblSmsSablon");
  tblSmsSablon->setGeneratorName(QStringLiteral("GEN_SMSSABLON_ID"));
  tblDevamsizlik = make(
      tr, QStringLiteral("select * from DEVAMSIZLIK where OGRENCIID = :oid and DONEM = :donem"),
      "tblDevamsizlik");
  tblDevamsizlik->setGeneratorName(QStringLiteral("GEN_DEVAMSIZLIK_ID"));
  // On its own transaction, so a commit or rollback of tr leaves cash-book changes untouched, and
  // the reverse.
  tblKasa = make(tr_kasa, QStringLiteral("select * from KASA"), "tblKasa");
  tblKasa->onNewRow = [](fb::AbstractDataset &d) {
    tblKasaNewRecord(d, session().userName, session().branch, session().term);
  };
  tblGelir = make(tr, QStringLiteral("select * from GELIRTAN"), "tblGelir");
  tblGelir->setGeneratorName(QStringLiteral("GEN_GELIRTAN_ID"));
  tblGider = make(tr, QStringLiteral("select * from GIDERTAN"), "tblGider");
  tblGider->setGeneratorName(QStringLiteral("GEN_GIDERTAN_ID"));
  tblPersonel = make(tr, QStringLiteral("select * from PERSONEL"), "tblPersonel");
  tblEksikEvraklar =
      make(tr, QStringLiteral("select ID, EVRAKADI from EVRAKTANIM"), "tblEksikEvraklar");
  // In SQL, joining text with null gives null, so without coalesce a missing surname would blank
  // the whole name. "order by 2" sorts on the joined ISIM.
  tblOgrenci_isim =
      make(tr,
           QStringLiteral("select ID, coalesce(ADI, '') || ' ' || coalesce(SOYADI, '')"
                          " as ISIM from OGRENCI order by 2"),
           "tblOgrenci_isim");
  tblGuzergah =
      make(tr, QStringLiteral("select * from GENELTANIMLAR where TURU = :turu"), "tblGuzergah");
  tblGuzergah->setParam(QStringLiteral("turu"), QStringLiteral("Güzergah"));
  tblParmakIziAyar = make(tr, QStringLiteral("select * from parmakiziayarlar"), "tblParmakIziAyar");
  tblParmakIziAyar->setGeneratorName(QStringLiteral("GEN_PARMAKIZIAYARLAR_ID"));
  tblFaturaDetayHafiza =
      new fb::MemoryDataset({"STOKADI", "MIKTAR", "BIRIMI", "FIYATI", "KDVORANI", "ISKONTOTUTAR1",
                             "KDVSIZTUTAR", "KDVLITOPLAM", "SENETID", "SOZPESINATID"},
                            this);
  tblFaturaDetayHafiza->setObjectName(QStringLiteral("tblFaturaDetayHafiza"));
}

TdModulKres::~TdModulKres() {
  // The datasets and the scratch statement hold the transactions: let them go
  // before the transactions and the connection close.
  try {
    closeConnection();
  } catch (...) {
  }
  // Deleted by hand because QObject would delete its children only after this class's own members,
  // the transactions and db among them, are already gone.
  qDeleteAll(sharedDatasets());
  delete tblFaturaDetayHafiza;
  tmpSql.reset();
  if (g_instance == this)
    g_instance = nullptr;
}

// closeConnection and the destructor both work from this list, so a new database dataset must be
// added here. tblFaturaDetayHafiza lives in memory only and is left out.
QList<fb::Dataset *> TdModulKres::sharedDatasets() const {
  return {tmpTbl,          tblKullanici, tblKurum,        tblDonem,     tblSiniflar,
          tblOgrenimSekli, tblParametre, tblSmsFirmalari, tblSmsSablon, tblDevamsizlik,
          tblKasa,         tblGelir,     tblGider,        tblPersonel,  tblEksikEvraklar,
          tblOgrenci_isim, tblGuzergah,  tblParmakIziAyar};
}

void TdModulKres::closeConnection() {
  // Prepared statements belong to the attachment: release them all (by
  // setting another text and back) before it goes, so that the next
  // connection prepares them anew.
  for (fb::Dataset *d : sharedDatasets()) {
    if (!d)
      continue;
    if (d->isOpen())
      d->close();
    const QString sql = d->selectSql();
    d->setSelectSql(QString());
    d->setSelectSql(sql);
  }
  if (tmpSql) {
    tmpSql->close();
    tmpSql->setSql(QString());
  }
  if (tr.isActive())
    tr.rollback();
  if (tr_kasa.isActive())
    tr_kasa.rollback();
  if (db.isOpen())
    db.close();
}

// A failed attempt leaves the old connection closed, since it is dropped before the new one is
// tried. Only fb::Error becomes a false result; other exceptions pass through.
bool TdModulKres::Baglan(const QString &location, const QString &user, const QString &password,
                         QString *error) {
  try {
    closeConnection();
    db.open(location, user, password);
    return true;
  } catch (const fb::Error &e) {
    if (error)
      *error = e.message();
    return false;
  }
}

// Uses a transaction of its own so that the commit leaves work pending on tr alone. USER_SESSION
// values belong to the attachment: they outlive the commit but not a reconnect, so call this again
// after each Baglan. RDB$DATABASE has exactly one row, so each value is set once.
void TdModulKres::setProgramUser(const QString &userName) {
  fb::Transaction t(db);
  fb::Query::scalar(t,
                    QStringLiteral("SELECT RDB$SET_CONTEXT('USER_SESSION', 'YUVA_KULLANICI', :k),"
                                   " RDB$SET_CONTEXT('USER_SESSION', 'YUVA_BILGISAYAR', :b)"
                                   " FROM RDB$DATABASE"),
                    {{QStringLiteral("k"), userName.left(50)},
                     {QStringLiteral("b"), QSysInfo::machineHostName().left(255)}});
  t.commit();
}

void TdModulKres::openSiniflar(int term) {
  if (tblSiniflar->isOpen())
    tblSiniflar->close();
  tblSiniflar->setParam(QStringLiteral("donem"), term);
  tblSiniflar->open();
}
