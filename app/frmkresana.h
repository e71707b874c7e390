#pragma once

// The main window: the login panel, the command area (ribbon) and the status
// bar with the active branch, user and term and the term switch.

#include "app/commandtable.h"
#include "app/login.h"
#include "data/settingsfile.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <future>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class TdModulKres;

namespace ui {
class Ribbon;
}

namespace kres {
class CallerIdDevice;
}

class TFrmKresAna : public QMainWindow {
  Q_OBJECT
public:
  // programDir: the folder holding Ayarlar/, taslak/, data/, Datayedek/.
  TFrmKresAna(TdModulKres &dm, const QString &programDir, QWidget *parent = nullptr);
  ~TFrmKresAna() override;

  // "Main window shown": places the window on the work area, reads the
  // settings file, and shows only the login panel.
  void prepareLogin();

  // The first start: without a database location, or with a local database
  // file that is not there, offers to make a new database or to open the
  // location tool (TfrmIlkBaslangic), then reads the location again. True
  // when a usable location is set afterwards; the login panel stays either way.
  bool checkFirstStart();

  // The login command ("&Tamam").
  kres::LoginResult btnTamamClick();
  // Back to the login panel (a double-click on the user panel).
  void showLoginPanel();

  // Runs one command of the table by its id.
  void runCommand(const QString &id);

  // The exit path: the question, then the backup screen; true when the
  // program is ending. The window closes itself.
  bool requestClose();
  bool isEnding() const { return m_ending; }

  // Term switch on the status bar: makes the term the active one.
  void changeTerm(int termId);

  // For tests and for the screens that reach the window.
  kres::LoginController &loginController() { return m_login; }
  ui::Ribbon *ribbon(); // made on first use
  QWidget *loginPanel() const { return m_loginPanel; }
  QLineEdit *userNameBox() const { return m_user; }
  QLineEdit *passwordBox() const { return m_password; }
  QComboBox *termSwitch() const { return m_terms; }
  QLabel *branchPanel() const { return m_lblSube; }
  QLabel *userPanel() const { return m_lblKullanici; }
  QLabel *termPanel() const { return m_lblDonem; }
  QLabel *supportPanel() const { return m_lblDestek; }
  kres::CallerIdDevice *callerId() const { return m_callerId; }
  const kres::InstallationSettings &installation() const { return m_install; }
  // A single-instance screen that is open, by form class (null when none).
  QWidget *openScreen(const QString &formClass) const { return m_single.value(formClass); }

  // The screens the main window opens itself can be taken over by tests.
  std::function<void()> openBackupScreen;          // default: TfrmYedekleme, modal
  std::function<void(const QString &url)> openUrl; // default: QDesktopServices
  // Ends the program without the exit question and the backup and starts it
  // again (after a restore has changed the database location).
  std::function<void()> restartProgram; // default: a new process, this one quits

protected:
  void closeEvent(QCloseEvent *e) override;
  bool eventFilter(QObject *watched, QEvent *e) override;

private:
  void buildRibbon(); // once; the commands of the table with their tiles
  void buildLoginPanel();
  void buildStatusBar();
  void setLoginHooks();
  void applyRights();
  void showSession();
  void fillTermSwitch();
  void publishTermText();
  void startCallerId();
  QVariantMap screenArgs(const kres::Command &c) const;
  void openScreenCommand(const kres::Command &c);
  void designTemplate(const QString &file);
  void groupReport(const QString &file);
  void registerOwnScreens();

  TdModulKres &m_dm;
  QString m_programDir;
  kres::InstallationSettings m_install;
  kres::LoginController m_login;
  ui::Ribbon *m_ribbon = nullptr;
  bool m_ribbonBuilt = false;
  // The background refresh of the index statistics (on its own connection).
  std::future<void> m_statistics;
  QWidget *m_loginPanel = nullptr;
  QLineEdit *m_user = nullptr;
  QLineEdit *m_password = nullptr;
  QPushButton *m_btnTamam = nullptr;
  QPushButton *m_btnIptal = nullptr;
  QLabel *m_lblSube = nullptr;
  QLabel *m_lblKullanici = nullptr;
  QLabel *m_lblDonem = nullptr;
  QComboBox *m_terms = nullptr;
  QLabel *m_lblDestek = nullptr;
  kres::CallerIdDevice *m_callerId = nullptr;
  QTimer *m_callerTimer = nullptr;
  QHash<QString, QPointer<QWidget>> m_single;
  bool m_fillingTerms = false;
  bool m_ending = false;
  bool m_closeApproved = false;
};
