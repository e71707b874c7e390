/*
 * Runs the program's main window from login to exit. The constructor builds a login panel, a
 * hidden command ribbon and a status bar, then registers screen factories and hands the login
 * object a set of hooks, through which a successful login shows the session, applies the user's
 * rights and reveals the ribbon. A ribbon click arrives as a command id, is looked up in the
 * command table and either opens a registered screen or runs a report, link or reminder. The
 * active branch and term live in the shared session object, and the term switch keeps the session,
 * the terms dataset and the labels in step. Two flags, one for an exit under way and one for an
 * approved close, steer the way out through the question and the backup screen.
 */
#include "app/frmkresana.h"

#include "app/callerid.h"
#include "app/donem.h"
#include "app/geriyukle.h"
#include "app/ilkbaslangic.h"
#include "app/kullanicilar.h"
#include "app/kurum.h"
#include "app/parahareketleri.h"
#include "app/parametreler.h"
#include "app/reminders.h"
#include "app/session.h"
#include "app/subesec.h"
#include "app/yedekleme.h"
#include "data/dbcreate.h"
#include "data/fb/connection.h"
#include "data/fb/error.h"
#include "data/queries.h"
#include "ui/guard.h"
#include "ui/msg.h"
#include "ui/ribbon.h"
#include "ui/windows.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolTip>
#include <QUrl>
#include <QVBoxLayout>

#ifdef YUVA_HAVE_REPORT_ENGINE
#include "reporting/engine/report.h"
#endif
#ifdef YUVA_HAVE_REPORTS
#include "reporting/dmodulrapor.h"
#endif

using namespace kres;

namespace {

// Tool-tip duration is a property of the single widget, so it has to be set on widgets that
// already exist: prepareLogin covers those made by the constructor, and buildRibbon repeats it for
// the ribbon's later ones.
constexpr int kToolTipDuration = 7000; // ms

// The scale is relative to the label's present font, so a second call multiplies again: 10 pt at
// 1.35 becomes 13.5 pt. The font must be sized in points, as pointSizeF() gives -1 for one sized
// in pixels.
void setLabelFont(QLabel *l, double scale, bool bold) {
  QFont f = l->font();
  f.setPointSizeF(f.pointSizeF() * scale);
  f.setBold(bold);
  l->setFont(f);
}

} // namespace

// The order matters: the installation settings are read before the status bar shows the support
// phone, and prepareLogin comes last because it clears labels and walks child widgets that must
// exist by then.
TFrmKresAna::TFrmKresAna(TdModulKres &dm, const QString &programDir, QWidget *parent)
    : QMainWindow(parent), m_dm(dm), m_programDir(programDir), m_login(dm) {
  setWindowTitle(QStringLiteral("Kreş Takip Programı"));
  setAccessibleName(windowTitle());
  setObjectName(QStringLiteral("TFrmKresAna"));
  m_install = InstallationSettings::read(installationFilePath(programDir));
  m_login.programDir = programDir;
  m_login.parent = this;
  m_login.dbUser = m_install.dbUser;
  m_login.dbPassword = m_install.dbPassword;

  auto *central = new QWidget(this);
  auto *lay = new QVBoxLayout(central);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(0);
  m_ribbon = new ui::Ribbon(central);
  lay->addWidget(m_ribbon);
  buildLoginPanel();
  lay->addWidget(m_loginPanel, 1);
  auto *filler = new QWidget(central);
  filler->setObjectName(QStringLiteral("workArea"));
  filler->setAttribute(Qt::WA_StyledBackground);
  filler->setStyleSheet(QStringLiteral("#workArea { background: qlineargradient(x1:0, y1:0, "
                                       "x2:0, y2:1, stop:0 #e9eef5, stop:1 #d3deea); }"));
  // The login panel and this area have the same stretch, but one is hidden while the other is
  // shown, so the visible one gets the whole height below the ribbon.
  lay->addWidget(filler, 1);
  setCentralWidget(central);
  // Screens open centred on this free area below the ribbon.
  ui::windows::setWorkArea(filler);
  connect(m_ribbon, &ui::Ribbon::triggered, this, &TFrmKresAna::runCommand);

  // The commands are made when they are first needed (after a login): the
  // login panel comes up without them.
  buildStatusBar();
  setLoginHooks();
  registerOwnScreens();

  // fromUserInput also accepts an address typed without a scheme, as it may stand in the
  // installation settings.
  openUrl = [](const QString &url) { QDesktopServices::openUrl(QUrl::fromUserInput(url)); };
  // exec() blocks until the backup screen is closed, which lets requestClose queue the end of the
  // program after it. The password is asked for at call time, not when the window is built.
  openBackupScreen = [this] {
    TfrmYedekleme y(m_dm, session().databaseLocation, m_login.connectionPassword(), m_programDir,
                    this);
    y.exec();
  };
  // Both flags are set first so that the close below asks nothing and opens no backup screen. The
  // database connection is closed before the new process starts, so the two do not hold it side by
  // side.
  restartProgram = [this] {
    m_ending = true;
    m_closeApproved = true;
    m_dm.closeConnection();
    // The first argument is the program's own path, which startDetached takes separately; mid(1)
    // passes on the rest.
    QProcess::startDetached(QCoreApplication::applicationFilePath(),
                            QCoreApplication::arguments().mid(1), QDir::currentPath());
    // Closing and quitting are queued, so the screen that asked for the restart can return from
    // its call before its parent window goes.
    QTimer::singleShot(0, this, [this] { close(); });
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
  };
  prepareLogin();
}

// The worker is waited for before members go. The single-instance windows are deleted here, while
// this object is still whole, and not later by QObject's child clean-up; a window already
// destroyed has left a null QPointer, and deleting null does nothing.
TFrmKresAna::~TFrmKresAna() {
  if (m_statistics.valid())
    m_statistics.wait();
  for (const auto &w : std::as_const(m_single))
    delete w.data();
}

ui::Ribbon *TFrmKresAna::ribbon() {
  buildRibbon();
  return m_ribbon;
}

// Builds the commands once; later calls return at the flag. The table must list a menu before its
// entries, because an entry finds its parent in `menus`, which is filled as the loop goes: a child
// placed earlier would get a null parent menu.
void TFrmKresAna::buildRibbon() {
  if (m_ribbonBuilt)
    return;
  m_ribbonBuilt = true;
  QHash<QString, QMenu *> menus;
  for (const Command &c : commandTable()) {
    QString tab, group;
    // Translates the command's group key into the tab and caption the ribbon wants. Just the
    // top-level commands use the result; nested ones hang on their parent menu.
    for (const RibbonGroup &g : ribbonGroups())
      if (g.key == c.group)
        tab = g.tab, group = g.caption;
    const QIcon icon = commandIcon(c);
    if (c.parent.isEmpty()) {
      if (c.isMenu)
        menus.insert(c.id, m_ribbon->addMenuButton(tab, group, c.id, c.caption, icon));
      else
        m_ribbon->addButton(tab, group, c.id, c.caption, icon);
    } else {
      QMenu *parentMenu = menus.value(c.parent);
      if (c.isMenu)
        menus.insert(c.id, m_ribbon->addSubMenu(parentMenu, c.id, c.caption, icon));
      else
        m_ribbon->addMenuCommand(parentMenu, c.id, c.caption, icon);
    }
  }
  m_ribbon->setCurrentTab(commandTabs().first());
  for (QWidget *w : m_ribbon->findChildren<QWidget *>())
    w->setToolTipDuration(kToolTipDuration);
}

void TFrmKresAna::buildLoginPanel() {
  m_loginPanel = new QWidget(this);
  m_loginPanel->setObjectName(QStringLiteral("loginPanel"));
  m_loginPanel->setAttribute(Qt::WA_StyledBackground);
  m_loginPanel->setStyleSheet(
      QStringLiteral("#loginPanel { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                     "stop:0 #e9eef5, stop:1 #d3deea); }"
                     "#loginBox { background: white; border: 1px solid #b8c4d2; "
                     "border-radius: 6px; }"
                     "#loginTitle { color: #1f4e79; }"));
  auto *outer = new QVBoxLayout(m_loginPanel);
  auto *box = new QFrame(m_loginPanel);
  box->setObjectName(QStringLiteral("loginBox"));
  box->setFixedWidth(380);
  auto *title = new QLabel(QStringLiteral("Kavak Kreş-Anaokulu Otomasyonu"), box);
  title->setObjectName(QStringLiteral("loginTitle"));
  title->setAlignment(Qt::AlignCenter);
  setLabelFont(title, 1.35, true);
  auto *sub = new QLabel(QStringLiteral("Kullanıcı Girişi"), box);
  sub->setAlignment(Qt::AlignCenter);

  m_user = new QLineEdit(box);
  m_user->setAccessibleName(QStringLiteral("Kullanıcı Adı"));
  m_password = new QLineEdit(box);
  m_password->setEchoMode(QLineEdit::Password);
  m_password->setAccessibleName(QStringLiteral("Şifre"));
  // Both fields report their keys to eventFilter, which moves the focus between them and starts
  // the login.
  m_user->installEventFilter(this);
  m_password->installEventFilter(this);
  auto *form = new QFormLayout;
  form->addRow(QStringLiteral("Kullanıcı Adı"), m_user);
  form->addRow(QStringLiteral("Şifre"), m_password);

  m_btnTamam = new QPushButton(QStringLiteral("&Tamam"), box);
  m_btnTamam->setObjectName(QStringLiteral("btnTamam"));
  m_btnTamam->setAccessibleName(QStringLiteral("Tamam"));
  m_btnIptal = new QPushButton(QStringLiteral("İ&ptal"), box);
  m_btnIptal->setAccessibleName(QStringLiteral("İptal"));
  connect(m_btnTamam, &QPushButton::clicked, this, [this] { btnTamamClick(); });
  // Cancel goes through closeEvent, so it asks the same question as the window's own close button.
  connect(m_btnIptal, &QPushButton::clicked, this, [this] { close(); });
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(m_btnTamam);
  buttons->addWidget(m_btnIptal);

  auto *bl = new QVBoxLayout(box);
  bl->setContentsMargins(24, 20, 24, 20);
  bl->addWidget(title);
  bl->addWidget(sub);
  bl->addSpacing(12);
  bl->addLayout(form);
  bl->addSpacing(8);
  bl->addLayout(buttons);

  // Stretches of 2 above and 3 below put the box a little over the middle: of 500 spare pixels,
  // 200 go above it and 300 below.
  outer->addStretch(2);
  auto *row = new QHBoxLayout;
  row->addStretch();
  row->addWidget(box);
  row->addStretch();
  outer->addLayout(row);
  outer->addStretch(3);
}

void TFrmKresAna::buildStatusBar() {
  auto *sb = statusBar();
  auto panel = [this](const QString &name, int minWidth) {
    auto *l = new QLabel(this);
    l->setAccessibleName(name);
    l->setMinimumWidth(minWidth);
    l->setFrameShape(QFrame::StyledPanel);
    return l;
  };
  m_lblSube = panel(QStringLiteral("Aktif Şube"), 140);
  m_lblKullanici = panel(QStringLiteral("Aktif Kullanıcı"), 200);
  m_lblKullanici->setToolTip(QStringLiteral("Kullanıcı değiştirmek için çift tıklayın"));
  // QLabel has no double-click signal, so the user switch is caught in eventFilter.
  m_lblKullanici->installEventFilter(this);
  m_lblDonem = panel(QStringLiteral("Aktif Dönem"), 200);
  auto *termBox = new QWidget(this);
  auto *tl = new QHBoxLayout(termBox);
  tl->setContentsMargins(4, 0, 4, 0);
  tl->addWidget(new QLabel(QStringLiteral("Dönem Değiştir"), termBox));
  m_terms = new QComboBox(termBox);
  m_terms->setAccessibleName(QStringLiteral("Dönem Değiştir"));
  m_terms->setMinimumWidth(160);
  // Long term names ("2025-2026 Eğitim Öğretim Yılı") are shown whole.
  m_terms->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  tl->addWidget(m_terms);
  // The signal also fires for changes made by code: clear() reports index -1, and the first item
  // added to an empty box becomes current at once. The flag and the index test keep those from
  // changing the session's term.
  connect(m_terms, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (!m_fillingTerms && index >= 0)
      changeTerm(m_terms->itemData(index).toInt());
  });
  m_lblDestek = panel(QStringLiteral("Destek Telefonu"), 0);
  m_lblDestek->setText(m_install.supportPhone);
  sb->addWidget(m_lblSube);
  sb->addWidget(m_lblKullanici);
  sb->addWidget(m_lblDonem);
  sb->addWidget(termBox);
  sb->addWidget(panel(QString(), 40));
  // This empty panel has the only stretch in the bar and takes up the spare width.
  sb->addWidget(panel(QString(), 40), 1);
  sb->addPermanentWidget(m_lblDestek);
}

void TFrmKresAna::prepareLogin() {
  // 1. Only the login panel and the status bar.
  showLoginPanel();
  m_lblSube->clear();
  m_lblKullanici->clear();
  m_lblDonem->clear();
  // 2. The start-up folder.
  session().startupFolder = QDir::currentPath();
  // 3. The desktop work area.
  if (QScreen *s = QGuiApplication::primaryScreen())
    setGeometry(s->availableGeometry());
  // 4. Tool-tips.
  QPalette tip = QToolTip::palette();
  tip.setColor(QPalette::ToolTipBase, QColor(71, 140, 255));
  tip.setColor(QPalette::ToolTipText, Qt::white);
  QToolTip::setPalette(tip);
  // Reaches the login panel and the status bar; the ribbon's commands do not exist yet when the
  // constructor gets here.
  for (QWidget *w : findChildren<QWidget *>())
    w->setToolTipDuration(kToolTipDuration);
  // 5. The database location.
  session().databaseLocation = readDatabaseLocation(settingsFilePath(m_programDir));
  // The login object keeps its own copy of the path, so it has to be set again whenever the
  // session's location changes, as checkFirstStart and btnTamamClick do.
  m_login.location = session().databaseLocation;
  // 6. Templates.
  session().templateFolder = QStringLiteral("taslak");
}

// Returns true when the database is ready, at once or after the first-start dialog. The dialog's
// result code is not used: the settings file is read again, as the location in it may have
// changed, and the state of the database found there decides.
bool TFrmKresAna::checkFirstStart() {
  if (veritabaniDurumu(session().databaseLocation) == VeritabaniDurumu::Hazir)
    return true;
  const QString tool =
      QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Ayarlar/baglanti"));
  TfrmIlkBaslangic d(m_programDir, session().databaseLocation, tool, m_install.dbUser,
                     m_install.dbPassword, this);
  d.exec();
  session().databaseLocation = readDatabaseLocation(settingsFilePath(m_programDir));
  m_login.location = session().databaseLocation;
  // A user name reported by the dialog is filled in, which leaves just the password to type.
  if (!d.olusturulanKullanici().isEmpty()) {
    m_user->setText(d.olusturulanKullanici());
    m_password->setFocus();
  }
  return veritabaniDurumu(session().databaseLocation) == VeritabaniDurumu::Hazir;
}

// Serves both the start and a change of user. The user name stays in its field, while the password
// is cleared. The hidden parts come back through the showSession and showCommandArea hooks.
void TFrmKresAna::showLoginPanel() {
  m_ribbon->hide();
  if (auto *w = centralWidget()->findChild<QWidget *>(QStringLiteral("workArea")))
    w->hide();
  m_loginPanel->show();
  m_password->clear();
  m_user->setFocus();
}

// The location is copied again because it may have changed since the window was built. The
// password is cleared after a successful login; after any other result it stays in the field for
// another try.
LoginResult TFrmKresAna::btnTamamClick() {
  m_login.location = session().databaseLocation;
  const LoginResult r = m_login.login(m_user->text(), m_password->text());
  if (r == LoginResult::LoggedIn)
    m_password->clear();
  return r;
}

// The hooks are the login object's way back to this window. Their lambdas capture `this`, so they
// are valid as long as the window lives.
void TFrmKresAna::setLoginHooks() {
  LoginHooks &h = m_login.hooks;
  h.openTermsScreen = [this] {
    if (const ScreenFactory *f = screenFactory(QStringLiteral("TfrmDonem"))) {
      // The screen is opened through the registry like one started from the ribbon. The unique_ptr
      // deletes it when exec() returns, ahead of the parent's own clean-up.
      std::unique_ptr<QWidget> w(f->create(this, screenArgs({})));
      if (auto *d = qobject_cast<QDialog *>(w.get()))
        d->exec();
    }
  };
  h.selectBranch = [this] {
    // The branch dialog can itself end the program through requestClose. An accepted dialog
    // therefore counts as a chosen branch only if no exit has begun.
    TfrmSubeSec s(
        m_dm, [this] { return requestClose(); }, this);
    return s.exec() == QDialog::Accepted && !m_ending;
  };
  h.showSession = [this] { showSession(); };
  h.applyRights = [this] { applyRights(); };
  h.showCommandArea = [this] {
    buildRibbon();
    m_ribbon->show();
    if (auto *w = centralWidget()->findChild<QWidget *>(QStringLiteral("workArea")))
      w->show();
  };
  h.openInstitutionScreen = [this] {
    if (const ScreenFactory *f = screenFactory(QStringLiteral("TfrmKurum"))) {
      std::unique_ptr<QWidget> w(f->create(this, screenArgs({})));
      if (auto *d = qobject_cast<QDialog *>(w.get()))
        d->exec();
    }
  };
  h.startCallerId = [this] { startCallerId(); };
  h.focusUserName = [this] { m_user->setFocus(); };
  h.refreshStatistics = [this] {
    // A zero wait just polls. Without this test, assigning a new future over a running one would
    // block the window, since the destructor of a future from std::async waits for its task.
    if (m_statistics.valid() &&
        m_statistics.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
      return; // one refresh at a time
    m_statistics = std::async(std::launch::async,
                              [location = session().databaseLocation, user = m_login.dbUser,
                               password = m_login.connectionPassword()] {
                                try {
                                  fb::Connection c;
                                  c.open(location, user, password);
                                  kres::refreshIndexStatistics(c);
                                } catch (const fb::Error &) {
                                  // Only the optimiser's figures stay as they were (a user who does
                                  // not own the database may not refresh them); nothing to tell.
                                }
                              });
  };
}

// Finding the session's term also moves the current row of tblDonem, and fillTermSwitch then takes
// that row as the term to select, so it has to come after the search. An unknown term leaves the
// name empty.
void TFrmKresAna::showSession() {
  const Session &s = session();
  m_loginPanel->hide();
  m_lblSube->setText(QStringLiteral("Aktif Şube : ") + s.branch);
  m_lblKullanici->setText(QStringLiteral("Aktif Kullanıcı : ") + s.userName);
  QString termName;
  if (m_dm.tblDonem->isOpen() && m_dm.tblDonem->locateId(s.term))
    termName = m_dm.tblDonem->value(QStringLiteral("DONEMADI")).toString();
  m_lblDonem->setText(QStringLiteral("Aktif Dönem : ") + termName);
  fillTermSwitch();
}

// Lists the terms of the active branch, with the term's ID as item data. With IDs 4, 7 and 9,
// where 7 belongs to another branch and 9 is current, the box holds 4 and 9 and index 1 is
// selected. The flag stays up during the refill so that changeTerm is not called.
void TFrmKresAna::fillTermSwitch() {
  m_fillingTerms = true;
  m_terms->clear();
  fb::Dataset &d = *m_dm.tblDonem;
  if (d.isOpen()) {
    const int current = d.currentRow();
    for (int r = 0; r < d.rowCount(); ++r)
      if (d.value(r, QStringLiteral("SUBENO")).toString() == session().branch)
        m_terms->addItem(d.value(r, QStringLiteral("DONEMADI")).toString(),
                         d.value(r, QStringLiteral("ID")));
    m_terms->setCurrentIndex(m_terms->findData(d.value(current, QStringLiteral("ID"))));
  }
  m_fillingTerms = false;
  publishTermText();
}

void TFrmKresAna::publishTermText() {
#ifdef YUVA_HAVE_REPORTS
  // Templates print the term shown in the switch as the variable "donem".
  kres::reports::setTermText(m_terms->currentText());
#endif
}

// Sets the session's term and moves tblDonem to the same row, because screenArgs reads both.
void TFrmKresAna::changeTerm(int termId) {
  session().term = termId;
  m_dm.tblDonem->locateId(termId);
  m_lblDonem->setText(QStringLiteral("Aktif Dönem : ") +
                      m_dm.tblDonem->value(QStringLiteral("DONEMADI")).toString());
  const int i = m_terms->findData(termId);
  // After a choice in the box the indexes already agree and this is skipped. For a call from
  // elsewhere the box is moved to match, with the flag up so that its signal does not lead back
  // into this method.
  if (i >= 0 && i != m_terms->currentIndex()) {
    m_fillingTerms = true;
    m_terms->setCurrentIndex(i);
    m_fillingTerms = false;
  }
  publishTermText();
}

// Needs the ribbon's commands to exist, hence the build first. Visibility is set for shown and
// hidden commands alike, so a second login with wider rights brings back what the previous user
// could not see.
void TFrmKresAna::applyRights() {
  const QSet<QString> shown = visibleCommands([](const QString &r) { return hak(r); });
  buildRibbon();
  for (const Command &c : commandTable())
    m_ribbon->setCommandVisible(c.id, shown.contains(c.id));
  m_ribbon->setCurrentTab(commandTabs().first());
}

// The hook can be called again at a later login; the device made the first time is kept and not
// started twice.
void TFrmKresAna::startCallerId() {
  if (m_callerId)
    return;
  m_callerId = makeCallerIdDevice(this);
  // Incoming numbers are received and no action is taken on them.
  connect(m_callerId, &CallerIdDevice::callerId, this, [](const QString &) {});
  m_callerId->start();
  m_callerTimer = new QTimer(this);
  m_callerTimer->setInterval(150);
  m_callerTimer->start();
}

// The command's own extras go in first, so the standard keys inserted after them win when a name
// is the same.
QVariantMap TFrmKresAna::screenArgs(const Command &c) const {
  QVariantMap a = c.extra;
  a.insert(QStringLiteral("sube"), session().branch);
  a.insert(QStringLiteral("donem"), session().term);
  const fb::Dataset &d = *m_dm.tblDonem;
  // The selected term can differ from the active one: with session term 5 and the terms dataset
  // standing on row ID 8, "donem" is 5 and "secilidonem" is 8. With the dataset closed or empty,
  // both are the session's term.
  a.insert(QStringLiteral("secilidonem"),
           d.isOpen() && !d.isEmpty() ? d.value(QStringLiteral("ID")).toInt() : session().term);
  a.insert(QStringLiteral("bugun"), QDate::currentDate());
  return a;
}

// An id that is not in the table is ignored. The action runs inside ui::guard, with this window as
// the parent for its messages.
void TFrmKresAna::runCommand(const QString &id) {
  const Command *c = findCommand(id);
  if (!c)
    return;
  ui::guard(this, [&] {
    switch (c->action) {
    case CommandAction::OpenScreen:
      openScreenCommand(*c);
      break;
    case CommandAction::DesignTemplate:
      designTemplate(c->target);
      break;
    case CommandAction::PreviewGroupReport:
      groupReport(c->target);
      break;
    case CommandAction::BirthdayReminder:
      if (!DogumGunuHatirlat(m_dm, this, QDate::currentDate()))
        ui::msg::goster(QStringLiteral("Bilgi"),
                        QStringLiteral("7 Gün İçinde Doğum Günü Olan Öğrenci Yok!"),
                        ui::msg::Icon::Warning, this);
      break;
    case CommandAction::CloseProgram:
      close();
      break;
    case CommandAction::OpenLink: {
      QString url;
      if (c->target == QLatin1String("web"))
        url = m_install.webSite;
      else if (c->target == QLatin1String("facebook"))
        url = m_install.facebook;
      else if (c->target == QLatin1String("twitter"))
        url = m_install.twitter;
      // The address is empty when the installation settings lack it, and also for a target that
      // matches none of the three names.
      if (url.isEmpty())
        ui::msg::bilgi(QStringLiteral("Bu bağlantının adresi kurulum ayarlarında tanımlı değil."),
                       this);
      else if (openUrl)
        openUrl(url);
      break;
    }
    case CommandAction::Nothing:
      break;
    }
  });
}

// Opens a screen in one of three ways: one kept window per target, a new independent window for
// each call, or a modal screen that returns when closed. In each of them `activate`, where the
// factory has one, runs before the window is shown.
void TFrmKresAna::openScreenCommand(const Command &c) {
  const ScreenFactory *f = screenFactory(c.target);
  if (!f) {
    ui::msg::bilgi(QStringLiteral("Bu ekran henüz hazır değil."), this);
    return;
  }
  const QVariantMap args = screenArgs(c);
  if (c.mode == OpenMode::SingleInstance) {
    // The first use of a target inserts a null pointer here, and a destroyed window turns its
    // entry back to null; either way a new window is created. One that was closed but still exists
    // is activated and shown again.
    QPointer<QWidget> &w = m_single[c.target];
    if (!w) {
      w = f->create(this, args);
      if (!w)
        return;
      // The window has a parent, and without this flag it would be drawn inside the main window as
      // a child widget.
      w->setWindowFlag(Qt::Window);
    }
    if (f->activate)
      f->activate(w, args);
    // Tested again because `activate` runs the screen's own code, which may have destroyed the
    // window.
    if (w) {
      w->show();
      w->raise();
      w->activateWindow();
    }
    return;
  }
  QWidget *w = f->create(this, args);
  if (!w)
    return;
  if (c.mode == OpenMode::Modeless) {
    // Nothing keeps a pointer to this window, so it deletes itself on closing.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowFlag(Qt::Window);
    if (f->activate)
      f->activate(w, args);
    w->show();
    return;
  }
  QPointer<QWidget> guardW(w);
  if (f->activate)
    f->activate(w, args);
  if (auto *d = qobject_cast<QDialog *>(w)) {
    d->exec();
  } else if (guardW) {
    // A plain widget has no exec(), so modality is built by hand: it blocks the other windows,
    // deletes itself on closing, and its destroyed signal ends the local loop.
    w->setWindowFlag(Qt::Window);
    w->setWindowModality(Qt::ApplicationModal);
    w->setAttribute(Qt::WA_DeleteOnClose);
    QEventLoop loop;
    connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    w->show();
    loop.exec();
  }
  // Deletes a dialog after exec(). A plain widget has already deleted itself by now, which has
  // made the guard null.
  delete guardW.data();
}

void TFrmKresAna::designTemplate(const QString &file) {
#ifdef YUVA_HAVE_REPORTS
  // The report module loads the template (telling the user when it cannot),
  // hands the designer its datasets and variables, and restores the start-up
  // folder first for the pre-registration form.
  kres::reports::designTemplate(this, file);
#else
  Q_UNUSED(file);
  ui::msg::bilgi(QStringLiteral("Bu ekran henüz hazır değil."), this);
#endif
}

void TFrmKresAna::groupReport(const QString &file) {
  // The session's template folder is the relative path "taslak", which resolves against the
  // current folder, so the start-up folder is set again first.
  QDir::setCurrent(session().startupFolder);
  fb::Dataset &t = *m_dm.tmpTbl;
  // tmpTbl is a dataset shared through the data module; it is closed before it is given another
  // query.
  t.close();
  kres::queries::apply(t, kres::queries::preRegistrationGroupReport(file));
  t.open();
#if defined(YUVA_HAVE_REPORTS)
  // The shared report module reads the rows as "rpTmp"; a missing template
  // is told as for every other report.
  kres::reports::runTemplate(this, file, TdmodulRapor::Kip::Onizleme, true);
#endif
}

// Returns true when the program is going to end and false when the user declines. It is also
// handed to the branch and terms screens as their way out.
bool TFrmKresAna::requestClose() {
  if (m_ending)
    return true;
  if (!ui::msg::sor(QStringLiteral("Onay"), QStringLiteral("Programdan Çıkmak İstiyor musunuz?"),
                    ui::msg::Icon::Warning, this))
    return false;
  // Set before the backup screen opens, so a further request during it returns true without asking
  // again. The close itself is not approved until that screen is done, and closeEvent turns down
  // attempts made in between.
  m_ending = true;
  // The backup screen; however it closes, the program ends.
  if (openBackupScreen)
    openBackupScreen();
  m_closeApproved = true;
  // Queued because the caller may be closeEvent itself or a dialog still on the stack. By the time
  // close() runs, the approval is set and closeEvent accepts.
  QTimer::singleShot(0, this, [this] { close(); });
  QTimer::singleShot(0, qApp, &QCoreApplication::quit);
  return true;
}

// An exit normally passes here twice: the first close is ignored and leads to the question, and
// the queued one from requestClose finds the approval and is accepted, taking the kept
// single-instance windows with it.
void TFrmKresAna::closeEvent(QCloseEvent *e) {
  if (m_closeApproved) {
    for (const auto &w : std::as_const(m_single))
      if (w)
        w->close();
    e->accept();
    return;
  }
  e->ignore();
  requestClose();
}

// Returning true swallows the event, so a handled key does not reach the field as well. Key_Return
// is the main key and Key_Enter the one on the keypad; both are needed. Whatever is not handled
// goes on to the base class.
bool TFrmKresAna::eventFilter(QObject *watched, QEvent *e) {
  if (watched == m_lblKullanici && e->type() == QEvent::MouseButtonDblClick) {
    showLoginPanel();
    return true;
  }
  if (e->type() == QEvent::KeyPress && (watched == m_user || watched == m_password)) {
    const int key = static_cast<QKeyEvent *>(e)->key();
    const bool forward = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down;
    if (watched == m_user && forward) {
      m_password->setFocus();
      return true;
    }
    if (watched == m_password && key == Qt::Key_Up) {
      m_user->setFocus();
      return true;
    }
    if (watched == m_password && forward) {
      btnTamamClick();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, e);
}

// Runs in the constructor, before a login can happen, because the login hooks look up the terms
// and institution screens by name. The entries give just the creating function; openScreenCommand
// skips an empty `activate`. The lambdas capture this window, so the entries must not be used
// after it is gone.
void TFrmKresAna::registerOwnScreens() {
  // The shell's own screens, through the same registry as every other.
  registerScreen(QStringLiteral("TfrmDonem"),
                 {[this](QWidget *parent, const QVariantMap &) -> QWidget * {
                   // The terms screen gets requestClose, so leaving the program from there goes
                   // through the same question and backup screen.
                   return new TfrmDonem(
                       m_dm, [this] { return requestClose(); }, parent);
                 }});
  registerScreen(QStringLiteral("TfrmKurum"),
                 {[this](QWidget *parent, const QVariantMap &) -> QWidget * {
                   return new TfrmKurum(m_dm, parent);
                 }});
  registerScreen(QStringLiteral("TfrmKullanicilar"),
                 {[this](QWidget *parent, const QVariantMap &) -> QWidget * {
                   return new TfrmKullanicilar(m_dm, parent);
                 }});
  registerScreen(QStringLiteral("TfrmParametreler"),
                 {[this](QWidget *parent, const QVariantMap &) -> QWidget * {
                   return new TfrmParametreler(m_dm, parent);
                 }});
  registerScreen(QStringLiteral("TfrmDonemAktar"),
                 {[this](QWidget *parent, const QVariantMap &) -> QWidget * {
                   return new TfrmDonemAktar(m_dm, parent);
                 }});
  registerScreen(QStringLiteral("TfrmGeriYukle"),
                 {[this](QWidget *parent, const QVariantMap &) -> QWidget * {
                   // The password is read when the screen is created, which is after the login.
                   // restartProgram is looked up when the screen calls it, so a function put in
                   // its place later is the one that runs.
                   return new TfrmGeriYukle(
                       m_dm, m_programDir, m_login.connectionPassword(),
                       [this] {
                         if (restartProgram)
                           restartProgram();
                       },
                       parent);
                 }});
  registerScreen(QStringLiteral("TfrmParaHareketleriKaydi"),
                 {[this](QWidget *parent, const QVariantMap &) -> QWidget * {
                   return new TfrmParaHareketleriKaydi(m_dm.db, parent);
                 }});
}
