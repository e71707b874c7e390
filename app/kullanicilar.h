#pragma once

// Users and their rights: the user list ("Kullanıcılar"), in a transaction of
// its own, and the user card that edits the list's current row.

#include <QDialog>
#include <QStringList>
#include <functional>
#include <memory>

class QLineEdit;
class TdModulKres;

namespace fb {
class Dataset;
class Transaction;
} // namespace fb
namespace ui {
class FieldForm;
class Grid;
} // namespace ui

// The right columns of KULLANICILAR with their captions on the user card.
struct UserRight {
  QString column;
  QString caption;
};
const QList<UserRight> &userRights();

class TfrmKullaniciEkle : public QDialog {
  Q_OBJECT
public:
  TfrmKullaniciEkle(TdModulKres &dm, fb::Dataset &users, fb::Transaction &tr,
                    QWidget *parent = nullptr);

  ui::FieldForm *form() const { return m_form; }
  QLineEdit *password() const { return m_password; }

  // "Kaydet": a typed password is stored as a new verifier, an empty box
  // keeps the stored one; the row is stored and committed; the card closes.
  bool Kaydet();
  // "Kullanıcı Sil": after a Yes the row is deleted; the card stays open.
  void KullaniciSil();
  void reject() override; // "Kapat", Esc: nothing is stored

private:
  TdModulKres &m_dm;
  fb::Dataset &m_users;
  fb::Transaction &m_tr;
  ui::FieldForm *m_form = nullptr;
  QLineEdit *m_password = nullptr;
};

class TfrmKullanicilar : public QDialog {
  Q_OBJECT
public:
  explicit TfrmKullanicilar(TdModulKres &dm, QWidget *parent = nullptr);
  ~TfrmKullanicilar() override;

  fb::Dataset *list() const { return m_list; }
  ui::Grid *grid() const { return m_grid; }

  // The card opener; tests put their own in place of the modal card.
  std::function<void(TfrmKullaniciEkle &card)> runCard;

  void YeniKullanici();
  void Incele();
  void ExceleAktar();

private:
  void openCard();

  TdModulKres &m_dm;
  std::unique_ptr<fb::Transaction> m_tr;
  fb::Dataset *m_list = nullptr;
  ui::Grid *m_grid = nullptr;
};

namespace kres {
// Reads the logged-in user's row again, so that changed rights reach the
// screens opened from now on.
void refreshLoggedInUser(TdModulKres &dm);
} // namespace kres
