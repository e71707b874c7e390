#pragma once

// The login sequence of the main window, kept apart from the widgets so it can
// be run step by step against a real database. The main window fills the hooks
// with its own screens and panels; a test fills them with recorders.

#include <QString>
#include <functional>

class TdModulKres;
class QWidget;

namespace kres {

struct LoginHooks {
  // A database without terms: the terms screen, modal. The login stops after it.
  std::function<void()> openTermsScreen;
  // Full-rights users choose the branch (modal). Returns false when the user
  // left the program from it; the login then stops.
  std::function<bool()> selectBranch;
  // The session is set: hide the login panel, fill the status bar.
  std::function<void()> showSession;
  // Show and hide the commands of the main window by the user's rights.
  std::function<void()> applyRights;
  // The command area becomes visible.
  std::function<void()> showCommandArea;
  // The active branch has no institution row: the institution screen, modal.
  std::function<void()> openInstitutionScreen;
  // The institution uses caller identification.
  std::function<void()> startCallerId;
  // Unknown user or wrong password: focus back in the user-name box.
  std::function<void()> focusUserName;
  // The first full-rights login of the day in a branch: the optimiser's index
  // figures are brought up to date (the window does it in the background).
  std::function<void()> refreshStatistics;
};

enum class LoginResult {
  LoggedIn,
  NoConnection,  // the database could not be opened
  WrongPassword, // unknown user or wrong password
  NoTerm,        // no term to work in: the terms screen was shown
  UpdateFailed,  // the pending update script failed
  Left,          // the user left the program from the branch selection
  Failed,        // a database error (shown) stopped the login
};

class LoginController {
public:
  explicit LoginController(TdModulKres &dm);

  // Where the database is and who connects (the installation's server user;
  // both may stay empty for the embedded engine).
  QString location;
  QString dbUser;
  QString dbPassword;
  // The program folder, where guncelle.tnm is looked for.
  QString programDir;
  QWidget *parent = nullptr; // owner of the message boxes
  LoginHooks hooks;

  // Runs the whole login for the typed name and password.
  LoginResult login(const QString &userName, const QString &password);

  // The pending update script guncelle.tnm of the program folder: a safety
  // copy of data/kres.fdb named after the day of the month (one made earlier
  // the same day is kept), the script run all or nothing on the main
  // transaction, the file deleted after it ran. Returns false (the failing
  // line and the server's message already shown) when the script failed or
  // was refused; the file then stays and the database is as it was.
  bool VeritabaniGuncelle();

  // The daily enrolment snapshot of the active branch (HAREKETKAYDI), and the
  // branch's last login date (GIRISZAMANI). True on the branch's first login
  // of the day.
  bool GunlukDurumKaydi();

  // The password the connection was opened with (for the backup at exit).
  QString connectionPassword() const { return dbPassword; }

private:
  bool checkUser(const QString &userName, const QString &password);
  bool chooseTerm(); // the branch's default term, or its first one

  TdModulKres &m_dm;
};

// The name of the day-of-month safety copy made before an update script:
// "ydk_kres_" + day (no leading zero) + ".fdb".
QString safetyCopyName(int dayOfMonth);

} // namespace kres
