#include "app/login.h"

#include "app/reminders.h"
#include "app/session.h"
#include "data/fb/error.h"
#include "data/fb/scriptrunner.h"
#include "data/password.h"
#include "ui/msg.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace kres {

namespace {

// The current row of a dataset as a map of upper-case field names.
QVariantMap rowOf(const fb::AbstractDataset &d) {
  QVariantMap m;
  if (d.isEmpty())
    return m;
  for (const QString &f : d.fieldNames())
    m.insert(f.toUpper(), d.value(f));
  return m;
}

QString text(const fb::AbstractDataset &d, const QString &field) {
  return d.isEmpty() ? QString() : d.value(field).toString();
}

bool isOne(const QVariant &v) {
  return !v.isNull() && v.toInt() == 1;
}

// Wait cursor while the connection is being opened.
class BusyCursor {
public:
  BusyCursor() {
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
      QApplication::setOverrideCursor(Qt::WaitCursor), m_set = true;
  }
  ~BusyCursor() { restore(); }
  void restore() {
    if (m_set)
      QApplication::restoreOverrideCursor();
    m_set = false;
  }

private:
  bool m_set = false;
};

void call(const std::function<void()> &f) {
  if (f)
    f();
}

} // namespace

QString safetyCopyName(int dayOfMonth) {
  return QStringLiteral("ydk_kres_") + QString::number(dayOfMonth) + QStringLiteral(".fdb");
}

LoginController::LoginController(TdModulKres &dm)
    : programDir(QCoreApplication::applicationDirPath()), m_dm(dm) {}

LoginResult LoginController::login(const QString &userName, const QString &password) {
  Session &s = session();

  // 1. Connect (an open connection is closed and opened again).
  {
    BusyCursor busy;
    QString error;
    if (!m_dm.Baglan(location, dbUser, dbPassword, &error)) {
      busy.restore();
      ui::msg::goster(QString(), error, ui::msg::Icon::None, parent);
      ui::msg::goster(QString(), QStringLiteral("Servera Bağlanılamadı!"), ui::msg::Icon::Warning,
                      parent);
      return LoginResult::NoConnection;
    }
  }

  try {
    // 2. The user and the password.
    if (!checkUser(userName, password)) {
      ui::msg::goster(QStringLiteral("Uyarı"), QStringLiteral("Yanlış Şifre veya Kullanıcı Adı"),
                      ui::msg::Icon::Information, parent);
      call(hooks.focusUserName);
      return LoginResult::WrongPassword;
    }
    const fb::Dataset &user = *m_dm.tblKullanici;
    const bool fullRights = isOne(user.value(QStringLiteral("TAMYETKI")));
    // Every money change of this connection is recorded under this user.
    m_dm.setProgramUser(text(user, QStringLiteral("ADI")));

    // 3. Institution rows and every term.
    m_dm.tblKurum->close();
    m_dm.tblKurum->open();
    m_dm.tblDonem->close();
    m_dm.tblDonem->setSelectSql(QStringLiteral("select * from DONEM"));
    m_dm.tblDonem->open();

    // 4. No term at all: the terms screen. The user's name and branch are
    // known by now, so a term made there belongs to the user's branch.
    if (m_dm.tblDonem->isEmpty()) {
      s.userName = text(user, QStringLiteral("ADI"));
      s.branch = text(user, QStringLiteral("SUBENO"));
      s.user = rowOf(user);
      ui::msg::uyari(QStringLiteral("Dönem Oluşturulmamış Öncelikle Dönem Oluşturmalısınız!"),
                     parent);
      call(hooks.openTermsScreen);
      return LoginResult::NoTerm;
    }

    // 5. User and branch.
    s.userName = text(user, QStringLiteral("ADI"));
    s.branch = text(user, QStringLiteral("SUBENO"));
    s.user = rowOf(user);

    // The class restriction holds for every user who is limited to a class.
    const int sinif = user.value(QStringLiteral("SINIFI")).toInt();
    s.classRestriction =
        (sinif > 0 && isOne(user.value(QStringLiteral("SADECEKENDISINIFINIGORSUN")))) ? sinif : -1;

    // 6. Full rights: the update script, the branch selection and the folders
    // of the chosen branch.
    if (fullRights) {
      if (!VeritabaniGuncelle())
        return LoginResult::UpdateFailed;
      if (hooks.selectBranch && !hooks.selectBranch())
        return LoginResult::Left;
      s.pictureFolder = text(*m_dm.tblKurum, QStringLiteral("RESIMDOSYAYOLU"));
      s.templateFolder = text(*m_dm.tblKurum, QStringLiteral("TASARIMDOSYAYOLU"));
    } else {
      s.templateFolder = QStringLiteral("taslak");
      s.pictureFolder.clear();
      // The institution row of the user's own branch (the first row when the
      // branch has none).
      if (!m_dm.tblKurum->locate(QStringLiteral("SUBENO"), s.branch))
        m_dm.tblKurum->first();
    }

    // The default term of the active branch, now that the branch is known.
    if (!chooseTerm()) {
      ui::msg::uyari(QStringLiteral("Dönem Oluşturulmamış Öncelikle Dönem Oluşturmalısınız!"),
                     parent);
      call(hooks.openTermsScreen);
      return LoginResult::NoTerm;
    }

    // 7. The status bar.
    call(hooks.showSession);
    // 8. SMS accounts.
    m_dm.tblSmsFirmalari->close();
    m_dm.tblSmsFirmalari->open();
    // 9. Rights.
    call(hooks.applyRights);
    // 10. Classes of the term.
    m_dm.openSiniflar(s.term);
    m_dm.tblParametre->close();
    m_dm.tblParametre->open();
    const QDate today = QDate::currentDate();
    // 11-13. Reminders.
    if (hak(QStringLiteral("SOZLESMEYAPABILIR")))
      HatirlatmaGoster(m_dm, parent, today);
    const bool noBirthdays =
        !m_dm.tblParametre->isEmpty() &&
        isOne(m_dm.tblParametre->value(QStringLiteral("DOGUMGUNUYAKLASANGOSTERME")));
    if (!noBirthdays)
      DogumGunuHatirlat(m_dm, parent, today);
    if (hak(QStringLiteral("PERSONELGOREBILIR")))
      MukaveleHatirlat(m_dm, parent, today);
    // 14. Commands.
    call(hooks.showCommandArea);
    // 15. No institution row for the branch.
    if (text(*m_dm.tblKurum, QStringLiteral("SUBENO")).isEmpty()) {
      ui::msg::uyari(QStringLiteral("Kurum Tanımlaması Yapmamışsınız!"), parent);
      call(hooks.openInstitutionScreen);
    }
    // 16. Daily snapshot; the first full-rights login of the day also has
    // the index statistics refreshed (kept off the exit backup).
    if (GunlukDurumKaydi() && fullRights)
      call(hooks.refreshStatistics);
    // 17. Caller identification.
    if (!m_dm.tblKurum->isEmpty() && isOne(m_dm.tblKurum->value(QStringLiteral("CALLERIDKULLAN"))))
      call(hooks.startCallerId);
    // 18. The term switch lists the branch's terms, on the active one.
    m_dm.tblDonem->close();
    m_dm.tblDonem->setSelectSql(QStringLiteral("select * from donem where subeno=:sube"));
    m_dm.tblDonem->setParam(QStringLiteral("sube"), s.branch);
    m_dm.tblDonem->open();
    if (!m_dm.tblDonem->locateId(s.term))
      m_dm.tblDonem->first();
    call(hooks.showSession);
    return LoginResult::LoggedIn;
  } catch (const fb::Error &e) {
    ui::msg::hata(e, parent);
    return LoginResult::Failed;
  }
}

bool LoginController::checkUser(const QString &userName, const QString &password) {
  fb::Transaction &tr = m_dm.tr;
  fb::Query q(tr,
              QStringLiteral("select ID, SIFRESI from KULLANICILAR where ADI = :adi order by ID"));
  q.bind(QStringLiteral("adi"), userName);
  q.exec();
  if (!q.next())
    return false;
  const qint64 id = q.value(0).toLongLong();
  const QString stored = q.value(1).toString();
  q.close();
  bool upgrade = false;
  if (!checkPassword(password, stored, &upgrade))
    return false;
  if (upgrade) {
    // An older plain password is replaced by a verifier at once.
    fb::Query::execute(tr, QStringLiteral("update KULLANICILAR set SIFRESI = :v where ID = :id"),
                       {{QStringLiteral("v"), makeVerifier(password)}, {QStringLiteral("id"), id}});
    tr.commitRetaining();
  }
  m_dm.tblKullanici->close();
  m_dm.tblKullanici->setParam(QStringLiteral("id"), id);
  m_dm.tblKullanici->open();
  return !m_dm.tblKullanici->isEmpty();
}

bool LoginController::chooseTerm() {
  fb::Dataset &d = *m_dm.tblDonem;
  const QString branch = session().branch;
  int firstOfBranch = -1;
  for (int row = 0; row < d.rowCount(); ++row) {
    if (d.value(row, QStringLiteral("SUBENO")).toString() != branch)
      continue;
    if (firstOfBranch < 0)
      firstOfBranch = row;
    if (isOne(d.value(row, QStringLiteral("VARSAYILAN")))) {
      firstOfBranch = row;
      break;
    }
  }
  if (firstOfBranch < 0)
    return false;
  d.setCurrentRow(firstOfBranch);
  session().term = d.value(QStringLiteral("ID")).toInt();
  return true;
}

bool LoginController::VeritabaniGuncelle() {
  m_dm.tr.start();
  const QString script = QDir(programDir).filePath(QStringLiteral("guncelle.tnm"));
  if (!QFileInfo::exists(script))
    return true;
  // A copy of the default database file, one per day of the month. A copy
  // made earlier today is kept: it was taken before the first attempt of
  // this script, and a second attempt must not replace it with a database
  // the first one may have changed. A copy from another month goes.
  const QDir dataDir(QDir::current().filePath(QStringLiteral("data")));
  const QString db = dataDir.filePath(QStringLiteral("kres.fdb"));
  if (QFileInfo::exists(db)) {
    const QString copy = dataDir.filePath(safetyCopyName(QDate::currentDate().day()));
    const QFileInfo existing(copy);
    if (!existing.exists() || existing.lastModified().date() != QDate::currentDate()) {
      QFile::remove(copy);
      if (!QFile::copy(db, copy)) {
        ui::msg::hata(QStringLiteral("Veritabanının yedeği alınamadı: ") + copy, parent);
        return false;
      }
      // Every family's data: readable by the program's user only, and dated
      // today whatever the copy kept.
      QFile made(copy);
      made.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
      if (made.open(QIODevice::ReadWrite)) {
        made.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
        made.close();
      }
    }
  }
  QFile f(script);
  if (!f.open(QIODevice::ReadOnly)) {
    ui::msg::hata(f.fileName() + QStringLiteral(": ") + f.errorString(), parent);
    return false;
  }
  const QByteArray bytes = f.readAll();
  f.close();
  // The script is plain text; UTF-8 when it reads as such, else Windows-1254.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString sql = utf8.decode(bytes);
  if (utf8.hasError())
    sql = QStringDecoder("windows-1254").decode(bytes);
  try {
    // All or nothing: a script that fails half way leaves the database as
    // it was, so that it can run again once mended.
    fb::ScriptRunner(m_dm.tr, fb::ScriptRunner::Mode::Atomic)
        .run(sql, QStringLiteral("guncelle.tnm"));
  } catch (const fb::Error &e) {
    ui::msg::hata(e, parent);
    return false;
  }
  if (!QFile::remove(script)) {
    ui::msg::hata(QStringLiteral("guncelle.tnm silinemedi."), parent);
    return false;
  }
  return true;
}

bool LoginController::GunlukDurumKaydi() {
  const Session &s = session();
  fb::Transaction &tr = m_dm.tr;
  const QDate today = QDate::currentDate();

  const QVariant stored =
      fb::Query::scalar(tr, QStringLiteral("select tarih from giriszamani where subeno=:sube"),
                        {{QStringLiteral("sube"), s.branch}});
  const bool newDay = stored.isNull() || today > stored.toDate();
  if (stored.isNull()) {
    fb::Query::execute(
        tr,
        QStringLiteral(
            "insert into giriszamani (tarih, subeno, donemid) values (:tar, :sube, :donem)"),
        {{QStringLiteral("tar"), today},
         {QStringLiteral("sube"), s.branch},
         {QStringLiteral("donem"), s.term}});
  } else {
    // The branch's row is read without regard to the term, so it is written
    // the same way; otherwise a change of term would make every login a new day.
    fb::Query::execute(
        tr, QStringLiteral("update giriszamani set tarih=:tar, donemid=:donem where subeno=:sube"),
        {{QStringLiteral("tar"), today},
         {QStringLiteral("sube"), s.branch},
         {QStringLiteral("donem"), s.term}});
  }
  tr.commitRetaining();

  QHash<QString, int> counts;
  {
    fb::Query q(tr, QStringLiteral("select durumu, count(*) from egitimler where subeno=:sube "
                                   "group by durumu"));
    q.bind(QStringLiteral("sube"), s.branch);
    q.exec();
    while (q.next())
      counts.insert(q.value(0).toString(), q.value(1).toInt());
  }
  const QVariantMap values{
      {QStringLiteral("tar"), today},
      {QStringLiteral("sube"), s.branch},
      {QStringLiteral("donem"), s.term},
      {QStringLiteral("bekleyen"), counts.value(QStringLiteral("Bekliyor"))},
      {QStringLiteral("devameden"), counts.value(QStringLiteral("Devam Ediyor"))},
      {QStringLiteral("tamamlayan"), counts.value(QStringLiteral("Tamamladı"))},
      {QStringLiteral("iptaleden"), counts.value(QStringLiteral("İptal"))},
      {QStringLiteral("donduran"), counts.value(QStringLiteral("Dondurdu"))}};
  if (newDay) {
    fb::Query::execute(tr,
                       QStringLiteral("insert into hareketkaydi (tarih, bekleyen, devameden, "
                                      "tamamlayan, iptaleden, donduran, subeno, donemid) values "
                                      "(:tar, :bekleyen, :devameden, :tamamlayan, :iptaleden, "
                                      ":donduran, :sube, :donem)"),
                       values);
  } else {
    QVariantMap v = values;
    v.remove(QStringLiteral("donem"));
    fb::Query::execute(tr,
                       QStringLiteral("update hareketkaydi set bekleyen=:bekleyen, "
                                      "devameden=:devameden, tamamlayan=:tamamlayan, "
                                      "iptaleden=:iptaleden, donduran=:donduran "
                                      "where subeno=:sube and tarih=:tar"),
                       v);
  }
  tr.commitRetaining();
  return newDay;
}

} // namespace kres
