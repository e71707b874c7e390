#pragma once

// The first start: when Ayarlar/baglanti.ini is missing, or names a database
// file on this computer that does not exist, the program offers to make a new
// empty database at the default place (<program folder>/data/kres.fdb), with
// the first user's name and password typed twice (stored only as a
// verifier), or to open the location tool `baglanti`. Either way the login
// panel follows; nothing here leaves the user in a box without a way on.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kres {

enum class VeritabaniDurumu {
  Hazir,         // a location is set and, for a local file, the file is there
  AyarYok,       // baglanti.ini gives no location
  VeritabaniYok, // the local file it names does not exist
};

VeritabaniDurumu veritabaniDurumu(const QString &location);
// <programDir>/data/kres.fdb
QString varsayilanVeritabaniYeri(const QString &programDir);

} // namespace kres

class TfrmIlkBaslangic : public QDialog {
  Q_OBJECT
public:
  // location: what baglanti.ini names now (maybe empty); baglantiProgram:
  // the location tool to offer; dbUser/dbPassword: the installation's
  // database account (empty for the embedded engine).
  TfrmIlkBaslangic(const QString &programDir, const QString &location,
                   const QString &baglantiProgram, const QString &dbUser, const QString &dbPassword,
                   QWidget *parent = nullptr);

  QLineEdit *kullaniciAdi() const { return m_user; }
  QLineEdit *sifre() const { return m_password; }
  QLineEdit *sifreTekrar() const { return m_again; }
  QLabel *neden() const { return m_reason; }
  // The first user's name once a database was made here (empty otherwise).
  QString olusturulanKullanici() const { return m_created; }

  // "Veritabanını Oluştur": makes the database at the default place (or,
  // when a database is already there, only points baglanti.ini at it).
  bool Olustur();
  // "Bağlantı Ayarları": runs `baglanti` and waits for it; accepted when
  // it left a usable location.
  bool BaglantiAyarlari();

private:
  QString m_programDir;
  QString m_target;
  QString m_baglanti;
  QString m_dbUser, m_dbPassword;
  QString m_created;
  QLabel *m_reason = nullptr;
  QLineEdit *m_user = nullptr;
  QLineEdit *m_password = nullptr;
  QLineEdit *m_again = nullptr;
};
