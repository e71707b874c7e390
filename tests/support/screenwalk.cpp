/*
 * Builds a whole program instance on a throwaway database and drives its registered screens for
 * tests. The constructor works from the bottom up: rows in the database, settings file and current
 * folder, then the data module and the main window that is given a reference to it. login() goes
 * through the window's own name box, password box and button. forEachScreen() reads branch and
 * term from the shared session once, before its loop, so every screen of a walk gets the same
 * arguments.
 */
#include "tests/support/screenwalk.h"

#include "app/frmkresana.h"
#include "app/kullanicilar.h"
#include "app/reminders.h"
#include "app/session.h"
#include "app/subesec.h"
#include "data/demodata.h"
#include "data/dmodulkres.h"
#include "data/password.h"
#include "data/settingsfile.h"
#include "ui/dialogs.h"
#include "ui/msg.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QWidget>
#include <exception>

namespace kres::test {

TestProgram::TestProgram(const Options &options) : m_options(options) {
  QString cols = "ADI, SIFRESI, SUBENO", vals = ":adi, :sifre, '1'";
  // Columns and values grow in step, so one right with column X gives "ADI, SIFRESI, SUBENO, X"
  // and ":adi, :sifre, '1', 1".
  for (const UserRight &r : userRights()) {
    cols += ", " + r.column;
    vals += ", 1";
  }
  m_db.execute("insert into KULLANICILAR (" + cols + ") values (" + vals + ")",
               {{"adi", "ADMIN"}, {"sifre", makeVerifier(options.password)}});
  DemoOptions demo;
  demo.students = options.students;
  demo.branches = options.branches;
  demo.years = options.years;
  demo.userPassword = options.password;
  fillDemoData(m_db.connection(), demo);

  session() = Session{};
  ui::msg::script();
  ui::dialogs::script({});
  QDir(m_programDir.path()).mkdir("Ayarlar");
  if (!writeDatabaseLocation(settingsFilePath(m_programDir.path()), m_db.location()))
    qFatal("the settings file cannot be written");
  if (options.templates)
    copyFolder(QDir(qEnvironmentVariable("YUVA_SOURCE_DIR")).filePath("taslak"),
               m_programDir.filePath("taslak"));
  QDir::setCurrent(m_programDir.path());

  m_dm = std::make_unique<TdModulKres>();
  m_window = std::make_unique<TFrmKresAna>(*m_dm, m_programDir.path());
  setReminderPresenter(
      [](ReminderKind, const ReminderLayout &, fb::AbstractDataset &, QWidget *) {});
  // Stands in for the branch choice during login: it applies the branch from the options and
  // reports success without asking.
  m_window->loginController().hooks.selectBranch = [this] {
    applyBranchChoice(*m_dm, m_options.branch);
    return true;
  };
}

// The presenter and the scripts live outside this object, so they are undone by hand. The members
// then go in reverse order of declaration: window, data module, folder, database.
TestProgram::~TestProgram() {
  setReminderPresenter({});
  ui::dialogs::endScript();
  ui::msg::endScript();
}

bool TestProgram::login() {
  m_window->show();
  m_window->userNameBox()->setText("ADMIN");
  m_window->passwordBox()->setText(m_options.password);
  if (m_window->btnTamamClick() != LoginResult::LoggedIn)
    return false;
  if (m_options.templates)
    session().templateFolder = m_programDir.filePath("taslak");
  return true;
}

QVariantMap screenArgs() {
  return {{"sube", session().branch},
          {"donem", session().term},
          {"secilidonem", session().term},
          {"bugun", QDate::currentDate()}};
}

ScreenWalk forEachScreen(QWidget *parent,
                         const std::function<void(const QString &name, QWidget *screen)> &visit) {
  ScreenWalk walk;
  const QVariantMap args = screenArgs();
  for (const QString &name : registeredScreens()) {
    const ScreenFactory *f = screenFactory(name);
    std::unique_ptr<QWidget> screen;
    // Making and activating share one try block. When activation throws, the screen already made
    // is destroyed by the unique_ptr, its name goes into failed, and the walk carries on.
    try {
      if (f && f->create)
        screen.reset(f->create(parent, args));
      if (screen && f->activate)
        f->activate(screen.get(), args);
    } catch (const std::exception &e) {
      walk.failed << name + ": " + QString::fromUtf8(e.what());
      continue;
    }
    if (!screen) {
      walk.notMade << name;
      continue;
    }
    // The unique_ptr owns the screen. If closing it inside visit() deleted it as well, it would be
    // freed twice.
    screen->setAttribute(Qt::WA_DeleteOnClose, false);
    screen->setWindowFlag(Qt::Window);
    visit(name, screen.get());
    screen->hide();
  }
  return walk;
}

void copyFolder(const QString &from, const QString &to) {
  QDir().mkpath(to);
  // Only plain files directly in the folder are copied, not subfolders, and QFile::copy does not
  // overwrite a file that already exists.
  for (const QFileInfo &fi : QDir(from).entryInfoList(QDir::Files))
    QFile::copy(fi.filePath(), QDir(to).filePath(fi.fileName()));
}

} // namespace kres::test
