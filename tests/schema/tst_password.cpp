// Password verifiers of KULLANICILAR.SIFRESI and the older plain passwords.
#include "data/password.h"

#include <sodium.h>

#include <QtTest>

// Checks the password functions alone, without a database. checkPassword takes both kinds of
// stored text, an Argon2id verifier or an older plain password, and reports through its third
// argument whether the stored text should be replaced by a new verifier.
class TestPassword : public QObject {
  Q_OBJECT
private slots:
  void verifierChecks_data();
  void verifierChecks();
  void plainPasswordAcceptedOnceForUpgrade_data();
  void plainPasswordAcceptedOnceForUpgrade();
  void verifiersAreSaltedAndNotThePassword();
  void weakerVerifierAsksForUpgrade();
};

void TestPassword::verifierChecks_data() {
  QTest::addColumn<QString>("password");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<bool>("accepted");
  QTest::newRow("same") << QStringLiteral("Kavak2024") << QStringLiteral("Kavak2024") << true;
  QTest::newRow("letter case differs")
      << QStringLiteral("Kavak2024") << QStringLiteral("kavak2024") << false;
  // Letters outside ASCII must be turned into bytes the same way when the verifier is made and
  // when it is checked.
  QTest::newRow("turkish letters")
      << QStringLiteral("ışıkİĞÜŞÖÇ") << QStringLiteral("ışıkİĞÜŞÖÇ") << true;
  // The two differ only in the last letter, so folding Turkish letters to ASCII would wrongly
  // accept it.
  QTest::newRow("dotless versus dotted i")
      << QStringLiteral("şifre-ı") << QStringLiteral("şifre-i") << false;
  QTest::newRow("empty typed") << QStringLiteral("Kavak2024") << QString() << false;
}

void TestPassword::verifierChecks() {
  QFETCH(QString, password);
  QFETCH(QString, typed);
  QFETCH(bool, accepted);
  const QString stored = kres::makeVerifier(password);
  QVERIFY(kres::isVerifier(stored));
  // Starts as true, so the function must clear it, for a wrong password as well as for the right
  // one.
  bool upgrade = true;
  QCOMPARE(kres::checkPassword(typed, stored, &upgrade), accepted);
  QVERIFY(!upgrade);
}

void TestPassword::plainPasswordAcceptedOnceForUpgrade_data() {
  QTest::addColumn<QString>("stored");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<bool>("accepted");
  QTest::newRow("equal") << QStringLiteral("1234") << QStringLiteral("1234") << true;
  // The stored text is a prefix of the typed one, which must not be enough.
  QTest::newRow("different") << QStringLiteral("1234") << QStringLiteral("12345") << false;
  QTest::newRow("trailing blank matters")
      << QStringLiteral("1234") << QStringLiteral("1234 ") << false;
  // A user without a password cannot log in, not even with an empty one.
  QTest::newRow("nothing stored, nothing typed") << QString() << QString() << false;
  QTest::newRow("nothing stored") << QString() << QStringLiteral("1234") << false;
}

void TestPassword::plainPasswordAcceptedOnceForUpgrade() {
  QFETCH(QString, stored);
  QFETCH(QString, typed);
  QFETCH(bool, accepted);
  bool upgrade = false;
  QCOMPARE(kres::checkPassword(typed, stored, &upgrade), accepted);
  // Only an accepted plain password asks for the upgrade; a refused one must not lead to the
  // stored text being replaced.
  QCOMPARE(upgrade, accepted);
  if (accepted) {
    // The replacement verifies the same password, and needs no further upgrade.
    const QString replaced = kres::makeVerifier(typed);
    // The flag is still true from the first check, so this also shows that it is cleared.
    QVERIFY(kres::checkPassword(typed, replaced, &upgrade));
    QVERIFY(!upgrade);
    QVERIFY(!kres::checkPassword(typed + QLatin1Char('x'), replaced));
  }
}

void TestPassword::verifiersAreSaltedAndNotThePassword() {
  const QString a = kres::makeVerifier(QStringLiteral("Kavak2024"));
  const QString b = kres::makeVerifier(QStringLiteral("Kavak2024"));
  // The same password twice gives different texts because each verifier gets its own random salt.
  QVERIFY(a != b);
  QVERIFY(!a.contains(QStringLiteral("Kavak2024")));
  QVERIFY(a.startsWith(QStringLiteral("$argon2id$")));
  // A plain password that happens to look like a verifier is still checked as one.
  QVERIFY(!kres::checkPassword(a, a));
}

// Makes a verifier with libsodium directly at its lowest cost limits, to stand for one whose cost
// is below what is wanted now.
void TestPassword::weakerVerifierAsksForUpgrade() {
  // libsodium must be initialised before its other functions are used; it returns 1 if that was
  // already done and a negative value on failure.
  QVERIFY(sodium_init() >= 0);
  // The constant includes the terminating zero, so the buffer can be read as a C string below.
  char weak[crypto_pwhash_STRBYTES];
  const QByteArray pw("Kavak2024");
  QCOMPARE(crypto_pwhash_str(weak, pw.constData(), pw.size(), crypto_pwhash_OPSLIMIT_MIN,
                             crypto_pwhash_MEMLIMIT_MIN),
           0);
  bool upgrade = false;
  // Salt and cost are stored inside the text, so the password still matches; only the flag tells
  // that the cost is too low.
  QVERIFY(kres::checkPassword(QStringLiteral("Kavak2024"), QString::fromLatin1(weak), &upgrade));
  QVERIFY(upgrade);
}

QTEST_GUILESS_MAIN(TestPassword)
#include "tst_password.moc"
