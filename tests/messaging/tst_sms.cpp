// SMS to parents: the personalised message, the request the gateway receives
// (checked on a real local HTTP server), the sending screen and the template
// editor.

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "data/smsalici.h"
#include "messaging/smsgonderici.h"
#include "messaging/smsistegi.h"
#include "messaging/tfrmsmsgonder.h"
#include "messaging/tfrmsmssablon.h"
#include "tests/support/smssunucusu.h"
#include "tests/support/testdatabase.h"
#include "ui/editors.h"
#include "ui/fieldform.h"
#include "ui/grid.h"
#include "ui/msg.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// Rounds rather than truncates, because the product can fall just short: 0.29 * 100 is
// 28.999999999999996 as a double and would lose a kuruş.
Money tl(double lira) {
  return Money::fromCents(qRound64(lira * 100));
}

// Sets only the name and the number. Amount, dates and family names stay unset, and the tests rely
// on those placeholders turning into empty text.
kres::SmsAlici alici(const QString &ad, const QString &tel) {
  kres::SmsAlici a;
  a.adisoyadi = ad;
  a.telefonu = tel;
  return a;
}

// What the gateway got in one request: the document, after checking that the
// request has the form the gateway reads.
QString belgesi(const SmsSunucusu::Istek &i) {
  // Problems come back as text in angle brackets instead of a failed check: QCOMPARE and QVERIFY
  // return without a value on failure, so they do not fit a function that returns a string. The
  // caller's comparison then fails and prints the reason.
  if (i.yontem != "POST" || i.yol != "/sms/SendSmsApiN.asp")
    return QStringLiteral("<yöntem ya da yol yanlış: %1 %2>")
        .arg(QString::fromLatin1(i.yontem), QString::fromLatin1(i.yol));
  const QByteArray tur = i.basliklar.value("content-type");
  const QByteArray sinir = sinirOf(tur);
  if (!tur.startsWith("multipart/form-data; boundary=") || sinir.isEmpty())
    return QStringLiteral("<içerik türü yanlış: %1>").arg(QString::fromLatin1(tur));
  const QList<FormParcasi> p = formParcalari(i.govde, sinir);
  if (p.size() != 1)
    return QStringLiteral("<%1 parça>").arg(p.size());
  // The whole header map is compared, so an extra header fails just as a missing or different one
  // does.
  const QMap<QByteArray, QByteArray> beklenen{{"content-disposition", "form-data; name=\"XML\""},
                                              {"content-type", "text/plain"},
                                              {"content-transfer-encoding", "quoted-printable"}};
  if (p.first().basliklar != beklenen)
    return QStringLiteral("<parça başlıkları yanlış>");
  for (const QByteArray &satir : p.first().icerik.split('\n'))
    if (satir.size() > 77) // 76 and the CR
      return QStringLiteral("<satır 76 karakterden uzun>");
  // One byte per character: Latin-1 reads it back.
  return QString::fromLatin1(qpCoz(p.first().icerik));
}

// The main data module on a fresh database, messages scripted.
struct Fixture {
  // The database is declared first, so it is built before the data module and destroyed after it.
  // Tests declare the Fixture before their screens for the same reason: the screens go first,
  // while the module they use still exists.
  TestDatabase db;
  std::unique_ptr<TdModulKres> dm;
  SmsSunucusu sunucu;

  Fixture() {
    // The session is global and outlives a test, so each fixture starts from a default one;
    // otherwise values set by an earlier test would carry over.
    kres::session() = kres::Session{};
    dm = std::make_unique<TdModulKres>();
    QString hata;
    // A constructor cannot end the test slot that called it, and running on without a connection
    // would make later failures misleading, so qFatal stops the program.
    if (!dm->Baglan(db.location(), {}, {}, &hata))
      qFatal("%s", qPrintable(hata));
    if (!sunucu.baslat())
      qFatal("the local server does not listen");
    // From here on message boxes are recorded instead of waiting for a user, who would never
    // answer in a test run. Tests that need an answer call script() again with a list.
    ui::msg::script();
  }
  ~Fixture() {
    ui::msg::endScript();
    // Releases the module by hand while both the server and the database are still alive; the
    // members themselves are destroyed only after this body.
    dm.reset();
  }
  // Adds an active gateway account. The row is written past the module's own dataset, so that
  // dataset is closed and opened again to read it; a test that needs an account calls this before
  // sending.
  void hesap(const QString &kullanici, const QString &sifre, const QString &baslik) {
    db.execute("insert into SMSFIRMALARI (FIRMAADI, AKTIF, KULLANICIADI, SIFRE, BASLIK)"
               " values ('Mesaj A.Ş.', 1, :k, :s, :b)",
               {{"k", kullanici}, {"s", sifre}, {"b", baslik}});
    dm->tblSmsFirmalari->close();
    dm->tblSmsFirmalari->open();
  }
  // Reading also empties the record, so each call returns only the boxes shown since the last one.
  // Captions are lost here; tests that check them read shown() directly and clear it themselves.
  QStringList mesajlar() {
    QStringList l;
    for (const auto &s : ui::msg::shown())
      l << s.text;
    ui::msg::clearShown();
    return l;
  }
};

} // namespace

// The first tests call the text and address functions alone, the next ones run the sender against
// a local server, and those from ekranGonderir on drive the screens on a Fixture. Each sets up its
// own server and data, so none depends on the order of the slots.
class TestSms : public QObject {
  Q_OBJECT
private slots:
  void kisisellestirme_data();
  void kisisellestirme();
  void belge();
  void tekBaytVeQuotedPrintable();
  void adres_data();
  void adres();
  void aliciListesiTasinir();
  void ucAliciUcIstekSirayla();
  void ilkHatadaDurur();
  void zamanAsimiAliciyiAnar();
  void httpsIleGider();
  void ekranGonderir();
  void ekranIptalVeDugme();
  void ekranGondermeyenDurumlar();
  void ekranListeKomutlari();
  void kayitliEkranListeyiAlir();
  void sablonEditoru();
};

void TestSms::kisisellestirme_data() {
  QTest::addColumn<QString>("metin");
  QTest::addColumn<QString>("beklenen");
  // The all-capital form is recognised, but #AdıSoyadı is not: its dotless ı is a different letter
  // from the i of the placeholder.
  QTest::newRow("capitals") << "Sayın #ADISOYADI, #AdıSoyadı"
                            << "Sayın Ayşe Çınar, #AdıSoyadı";
  // The decimal sign is a comma and the trailing zero is dropped, so 1250.50 reads 1250,5. The
  // payment date is unset and leaves nothing behind, not even the placeholder.
  QTest::newRow("note") << "#tutari TL, vade #vadetarihi, ödeme #odemetarihi."
                        << "1250,5 TL, vade 05.03.2024, ödeme .";
  QTest::newRow("family") << "#anneadi / #BABAADI / #veliadi"
                          << "Ayşe Çınar /  / Hasan Çınar";
  QTest::newRow("none") << "Yarın okul tatil."
                        << "Yarın okul tatil.";
  // Both lack their last letter. A placeholder counts only when complete; anything else stays in
  // the message as typed.
  QTest::newRow("partial") << "#adisoyad #tutar"
                           << "#adisoyad #tutar";
}

void TestSms::kisisellestirme() {
  QFETCH(QString, metin);
  QFETCH(QString, beklenen);
  kres::SmsAlici a = alici(QStringLiteral("Ayşe Çınar"), QStringLiteral("5321112233"));
  a.tutar = tl(1250.50);
  a.vadetarihi = QDate(2024, 3, 5);
  a.anneadi = QStringLiteral("Ayşe Çınar");
  a.veliadi = QStringLiteral("Hasan Çınar");
  QCOMPARE(sms::kisisellestir(metin, a), beklenen);
}

// Amounts, dates and the order of replacement; the counter; the schedule.
void TestSms::belge() {
  // No thousands separator and no trailing zeros, yet a zero amount still reads "0". That differs
  // from an amount that was never set, which leaves an empty text in the message.
  const struct {
    double tutar;
    const char *metin;
  } tutarlar[] = {{180, "180"},   {1250.5, "1250,5"}, {1234567.89, "1234567,89"},
                  {0.05, "0,05"}, {-12.75, "-12,75"}, {0, "0"}};
  for (const auto &t : tutarlar)
    QCOMPARE(sms::tutarMetni(tl(t.tutar)), QString::fromUtf8(t.metin));
  // The name is replaced first, so a placeholder inside it is replaced too.
  kres::SmsAlici a = alici(QStringLiteral("#tutari"), {});
  a.tutar = tl(5);
  QCOMPARE(sms::kisisellestir(QStringLiteral("#adisoyadi"), a), QStringLiteral("5"));

  // A line break counts as two characters: Merhaba 7 + 2, yarın 5 + 2, together 16.
  QCOMPARE(sms::karakterSayisi(QStringLiteral("Merhaba\nyarın\n")), 16);
  QCOMPARE(sms::gonderimTarihi(QDate(2014, 3, 25), QTime(9, 30)), QStringLiteral("14-03-25 09:30"));
  QCOMPARE(sms::gonderimTarihi(QDate(2026, 12, 1), QTime(21, 5)), QStringLiteral("26-12-01 21:05"));
  // Without a date the time is ignored and the schedule is empty, which becomes an empty date
  // element in the document.
  QCOMPARE(sms::gonderimTarihi(QDate(), QTime(9, 30)), QString());

  // The signs <, > and & in account values and message must be escaped, or the document would no
  // longer be well-formed. The letter ö is still intact here, because the reduction to one byte is
  // a separate step, and the leading blank of the number is kept.
  const sms::Hesap h{QStringLiteral("kavak"), QStringLiteral("p<&>"), QStringLiteral("KAVAK")};
  QCOMPARE(sms::belge(h, QString(), QStringLiteral("Ali & Veli <3> ödedi"),
                      QStringLiteral(" 5321112233")),
           QStringLiteral("<root><username>kavak</username><pass>p&lt;&amp;&gt;</pass>"
                          "<originator>KAVAK</originator><date></date>"
                          "<mesaj>Ali &amp; Veli &lt;3&gt; ödedi</mesaj>"
                          "<gsm> 5321112233</gsm></root>"));
}

void TestSms::tekBaytVeQuotedPrintable() {
  // Turkish letters outside one byte become "?", the others keep their byte.
  QCOMPARE(sms::tekBayt(QStringLiteral("Şeker ğı çöü İ")), QByteArray("?eker ?? \xE7\xF6\xFC ?"));
  // Brings together the cases that need care: the equals sign, a blank before a tab, a line break,
  // a byte above 126, a run of 200 that has to be folded, and a blank at the very end.
  const QByteArray veri = QByteArray("a=b \t\r\n\xE7") + QByteArray(200, 'x') + " son ";
  const QByteArray qp = sms::quotedPrintable(veri);
  QCOMPARE(qpCoz(qp), veri);
  // The line break is data here and is encoded as =0D=0A; a bare CR LF in the output comes from
  // folding only. A blank inside a line may stay, but the last one must be =20, since
  // quoted-printable lets transport strip white space at a line end.
  QVERIFY(qp.startsWith("a=3Db =09=0D=0A=E7xx"));
  QVERIFY(qp.endsWith("son=20"));
  for (const QByteArray &satir : qp.split('\n'))
    QVERIFY2(satir.size() <= 77, satir.constData());
  for (const char c : qp)
    QVERIFY((c >= 32 && c <= 126) || c == '\r' || c == '\n');
}

void TestSms::adres_data() {
  QTest::addColumn<QString>("ayar");
  QTest::addColumn<QString>("beklenen"); // empty: refused
  QTest::newRow("https") << "https://sms.example:8443"
                         << "https://sms.example:8443/sms/SendSmsApiN.asp";
  // Blanks around the setting are trimmed, and a slash at its end does not double the one that
  // starts the fixed path.
  QTest::newRow("slash") << " http://127.0.0.1:8080/ "
                         << "http://127.0.0.1:8080/sms/SendSmsApiN.asp";
  QTest::newRow("prefix") << "http://h/api"
                          << "http://h/api/sms/SendSmsApiN.asp";
  QTest::newRow("empty") << ""
                         << "";
  // Without a scheme the text before the colon is itself taken for one, so the port cannot be
  // recognised; the setting has to name http or https.
  QTest::newRow("no scheme") << "sms.example:8443"
                             << "";
  QTest::newRow("ftp") << "ftp://sms.example"
                       << "";
  QTest::newRow("no host") << "http://"
                           << "";
}

void TestSms::adres() {
  QFETCH(QString, ayar);
  QFETCH(QString, beklenen);
  QString hata;
  const QUrl u = sms::adres(ayar, &hata);
  // A refusal has two signs, an invalid URL and a message that names the setting. On success the
  // message must stay empty.
  if (beklenen.isEmpty()) {
    QVERIFY(!u.isValid());
    QVERIFY(hata.contains(QStringLiteral("Sms sunucusunun adresi")));
  } else {
    QCOMPARE(u.toString(), beklenen);
    QVERIFY(hata.isEmpty());
  }
}

// The list travels in the screen arguments as its own type, and a list of
// maps (field name to value) reads the same.
void TestSms::aliciListesiTasinir() {
  kres::SmsAlici a = alici(QStringLiteral("Ayşe Çınar"), QStringLiteral(" 5321112233"));
  a.tutar = tl(180);
  a.vadetarihi = QDate(2024, 10, 15);
  a.odemetarihi = QDate(2024, 10, 20);
  a.veliadi = QStringLiteral("Hasan");
  // The second recipient has neither amount nor dates, so the comparison also shows that unset
  // fields survive the way through a map as unset.
  const kres::SmsAliciListesi liste{a, alici(QStringLiteral("Ali"), {})};
  const QVariantMap args{{QString(kres::kSmsAlicilari), QVariant::fromValue(liste)}};
  QCOMPARE(kres::smsAlicilari(args.value(kres::kSmsAlicilari)), liste);
  QCOMPARE(kres::smsAlicilari(QVariantList{a.toMap(), liste.at(1).toMap()}), liste);
  // A value of another type yields an empty list rather than an error.
  QVERIFY(kres::smsAlicilari(QVariant(QStringLiteral("yok"))).isEmpty());
}

// Three recipients: three requests in list order, each the exact document.
void TestSms::ucAliciUcIstekSirayla() {
  SmsSunucusu sunucu;
  QVERIFY(sunucu.baslat());
  kres::SmsAliciListesi liste{alici(QStringLiteral("Ayşe & Ali"), QStringLiteral("0532 111 22 33")),
                              alici(QStringLiteral("Şükrü"), QStringLiteral("05321112234")),
                              alici(QStringLiteral("Can"), QString())};
  const sms::Hesap h{QStringLiteral("kavak"), QStringLiteral("gizli=1"), QStringLiteral("KAVAK")};
  QStringList mesajlar;
  // The list is changed in place: the numbers lose their blanks. The messages come back with their
  // Turkish letters intact, while the requests carry the reduced one-byte text.
  const QList<sms::Istek> istekler =
      sms::istekler(QStringLiteral("Sayın #ADISOYADI, toplantı yarın."), liste, h,
                    QStringLiteral("14-03-25 09:30"), &mesajlar);
  QCOMPARE(istekler.size(), 3);
  QCOMPARE(mesajlar.value(1), QStringLiteral("Sayın Şükrü, toplantı yarın."));
  // Blanks are gone from the numbers; the clean-up then blanks the leading 0.
  QCOMPARE(liste.at(0).telefonu, QStringLiteral("05321112233"));

  sms::Gonderici g;
  // The spy has to exist before the send starts. Its wait() runs the event loop, which the local
  // server in this same thread also needs in order to answer.
  QSignalSpy bitti(&g, &sms::Gonderici::bitti);
  QVERIFY(g.baslat(sms::adres(sunucu.adres().toString()), istekler));
  QVERIFY(bitti.wait(10000));
  QCOMPARE(g.sonuc().gonderilen, 3);
  QCOMPARE(g.sonuc().hataliSira, -1);
  QCOMPARE(sunucu.istekler.size(), 3);
  const QString bas = QStringLiteral("<root><username>kavak</username><pass>gizli=1</pass>"
                                     "<originator>KAVAK</originator><date>14-03-25 09:30</date>");
  // replace() acts on the literal alone, not on the joined text; the common start has no ı, so
  // nothing is missed. The ş of Ayşe is written as "?" by hand.
  QCOMPARE(belgesi(sunucu.istekler.at(0)),
           bas + QStringLiteral("<mesaj>Sayın Ay?e &amp; Ali, toplantı yarın.</mesaj>"
                                "<gsm> 5321112233</gsm></root>")
                     .replace(QStringLiteral("ı"), QStringLiteral("?")));
  QCOMPARE(belgesi(sunucu.istekler.at(1)),
           bas + QStringLiteral("<mesaj>Sayın ?ükrü, toplantı yarın.</mesaj>"
                                "<gsm> 5321112234</gsm></root>")
                     .replace(QStringLiteral("ı"), QStringLiteral("?")));
  // An empty number does not drop the recipient; the request goes out with an empty gsm element
  // and counts as sent.
  QCOMPARE(belgesi(sunucu.istekler.at(2)),
           bas + QStringLiteral("<mesaj>Say?n Can, toplant? yar?n.</mesaj><gsm></gsm></root>"));
  // Each request has its own boundary.
  QVERIFY(sunucu.istekler.at(0).basliklar.value("content-type") !=
          sunucu.istekler.at(1).basliklar.value("content-type"));
}

// An error status stops the send: those before it were sent, none after it.
void TestSms::ilkHatadaDurur() {
  SmsSunucusu sunucu;
  QVERIFY(sunucu.baslat());
  // The server calls this with the zero-based index of the request and answers with the status
  // returned, so only the second request fails.
  sunucu.durum = [](int sira) { return sira == 1 ? 500 : 200; };
  kres::SmsAliciListesi liste{alici(QStringLiteral("Bir"), QStringLiteral("5320000001")),
                              alici(QStringLiteral("İki"), QStringLiteral("5320000002")),
                              alici(QStringLiteral("Üç"), QStringLiteral("5320000003"))};
  sms::Gonderici g;
  QSignalSpy ilerledi(&g, &sms::Gonderici::ilerledi);
  QSignalSpy bitti(&g, &sms::Gonderici::bitti);
  QVERIFY(g.baslat(sms::adres(sunucu.adres().toString()),
                   sms::istekler(QStringLiteral("x"), liste, {}, {})));
  QVERIFY(bitti.wait(10000));
  QCOMPARE(sunucu.istekler.size(), 2);
  // Progress is reported for successful messages only, hence once for the two requests made.
  QCOMPARE(ilerledi.size(), 1);
  const sms::Gonderici::Sonuc &s = g.sonuc();
  QCOMPARE(s.gonderilen, 1);
  QCOMPARE(s.hataliSira, 1);
  QCOMPARE(s.hataliAlici, QStringLiteral("İki (5320000002)"));
  QVERIFY2(s.hata.startsWith(QStringLiteral("İki (5320000002): Mesaj gönderilemedi.")),
           qPrintable(s.hata));
  QVERIFY2(s.hata.contains(QStringLiteral("500")), qPrintable(s.hata));

  // A gateway that is not there: the first request fails.
  const QUrl bos = sms::adres(sunucu.adres().toString());
  sunucu.durdur();
  sms::Gonderici g2;
  QSignalSpy bitti2(&g2, &sms::Gonderici::bitti);
  QVERIFY(g2.baslat(bos, sms::istekler(QStringLiteral("x"), liste, {}, {})));
  QVERIFY(bitti2.wait(10000));
  QCOMPARE(g2.sonuc().gonderilen, 0);
  QCOMPARE(g2.sonuc().hataliSira, 0);
  QVERIFY2(g2.sonuc().hata.startsWith(QStringLiteral("Bir (5320000001): Mesaj gönderilemedi.\r")),
           qPrintable(g2.sonuc().hata));
}

void TestSms::zamanAsimiAliciyiAnar() {
  SmsSunucusu sunucu;
  QVERIFY(sunucu.baslat());
  // Status 0 means the request is received but never answered, so the sender has to run into its
  // time limit.
  sunucu.durum = [](int) { return 0; };
  kres::SmsAliciListesi liste{alici(QStringLiteral("Ayşe Çınar"), QStringLiteral("5321112233")),
                              alici(QStringLiteral("Ali"), QStringLiteral("5321112234"))};
  sms::Gonderici g;
  QCOMPARE(g.zamanAsimi(), 30000);
  // 300 ms keeps the test short. The message below speaks of 1 second, so the limit is rounded up
  // to whole seconds and does not read as 0.
  g.setZamanAsimi(300);
  QSignalSpy bitti(&g, &sms::Gonderici::bitti);
  QVERIFY(g.baslat(sms::adres(sunucu.adres().toString()),
                   sms::istekler(QStringLiteral("x"), liste, {}, {})));
  QVERIFY(bitti.wait(10000));
  // A timeout ends the run like an error status: the second recipient gets no request. The wording
  // leaves the outcome open because the gateway did receive this one.
  QCOMPARE(sunucu.istekler.size(), 1);
  QCOMPARE(g.sonuc().hataliSira, 0);
  QCOMPARE(g.sonuc().hata, QStringLiteral("Ayşe Çınar (5321112233): Sms sunucusu 1 saniye "
                                          "içinde cevap vermedi; mesajın gidip gitmediği "
                                          "bilinmiyor."));
}

// An https gateway: the request goes through TLS unchanged. The program
// trusts the certificates the system trusts; the test adds its own to those.
void TestSms::httpsIleGider() {
  QTemporaryDir klasor;
  const QSslConfiguration tls = yerelSertifika(klasor.path());
  if (tls.localCertificate().isNull())
    QSKIP("the openssl program is not there to make a certificate");
  QVERIFY(QSslSocket::supportsSsl());
  const QSslConfiguration eski = QSslConfiguration::defaultConfiguration();
  QSslConfiguration guvenilen = eski;
  guvenilen.addCaCertificate(tls.localCertificate());
  // The default configuration belongs to the whole process, so it must be set before the request
  // is made and put back afterwards. The named guard does that even when a failed check leaves the
  // test early; an unnamed one would restore it at once.
  QSslConfiguration::setDefaultConfiguration(guvenilen);
  auto geri = qScopeGuard([eski] { QSslConfiguration::setDefaultConfiguration(eski); });

  SmsSunucusu sunucu;
  QVERIFY(sunucu.baslat(tls));
  QCOMPARE(sunucu.adres().scheme(), QStringLiteral("https"));
  kres::SmsAliciListesi liste{alici(QStringLiteral("Ali"), QStringLiteral("5321112233"))};
  sms::Gonderici g;
  QSignalSpy bitti(&g, &sms::Gonderici::bitti);
  QVERIFY(g.baslat(sms::adres(sunucu.adres().toString()),
                   sms::istekler(QStringLiteral("Merhaba #adisoyadi"), liste, {}, {})));
  QVERIFY(bitti.wait(20000));
  QVERIFY2(g.sonuc().hata.isEmpty(), qPrintable(g.sonuc().hata));
  QCOMPARE(sunucu.istekler.size(), 1);
  QCOMPARE(belgesi(sunucu.istekler.at(0)),
           QStringLiteral("<root><username></username><pass></pass><originator></originator>"
                          "<date></date><mesaj>Merhaba Ali</mesaj><gsm>5321112233</gsm></root>"));
}

// The screen end to end: the account row, the schedule, the personalised
// messages back in the list, the closing line.
void TestSms::ekranGonderir() {
  Fixture f;
  f.hesap(QStringLiteral("kavak"), QStringLiteral("s3&cr"), QStringLiteral("KAVAK"));
  // Without its blanks this number has 10 characters, so the clean-up leaves it alone and no blank
  // takes the place of a leading 0, unlike the 11-digit numbers above.
  kres::SmsAlici a = alici(QStringLiteral("Ayşe Çınar"), QStringLiteral(" 532 111 22 33"));
  a.tutar = tl(180);
  a.vadetarihi = QDate(2024, 10, 15);
  TfrmSmsGonder d({a, alici(QStringLiteral("Ali Veli"), QStringLiteral("5321112234"))},
                  f.sunucu.adres().toString());
  QCOMPARE(d.kisiListesi()->footerText(QStringLiteral("adisoyadi")),
           QStringLiteral("Kişi Sayısı: 2"));
  d.mesajKutusu()->setPlainText(QStringLiteral("#adisoyadi: #tutari TL, vade #vadetarihi"));
  d.tarihKutusu()->setDate(QDate(2014, 3, 25));
  d.saatKutusu()->setTime(QTime(9, 30));
  // True means only that the send has started. The requests run in the event loop, so the test
  // waits until the sender is idle before it looks at the server.
  QVERIFY(d.MesajGonder());
  QTRY_VERIFY(!d.gonderici()->calisiyor());
  QCOMPARE(f.sunucu.istekler.size(), 2);
  QCOMPARE(belgesi(f.sunucu.istekler.at(0)),
           QStringLiteral("<root><username>kavak</username><pass>s3&amp;cr</pass>"
                          "<originator>KAVAK</originator><date>14-03-25 09:30</date>"
                          "<mesaj>Ay?e Ç?nar: 180 TL, vade 15.10.2024</mesaj>"
                          "<gsm>5321112233</gsm></root>"));
  QVERIFY(belgesi(f.sunucu.istekler.at(1))
              .contains(QStringLiteral("<mesaj>Ali Veli:  TL, vade </mesaj>")));
  // The list keeps the full Turkish text although the gateway got "?" for ş, ı and Ç's neighbours
  // outside Latin-1.
  QCOMPARE(d.mesajlar(), (QStringList{QStringLiteral("Ayşe Çınar: 180 TL, vade 15.10.2024"),
                                      QStringLiteral("Ali Veli:  TL, vade ")}));
  QCOMPARE(d.alicilar().at(0).telefonu, QStringLiteral("5321112233"));
  QCOMPARE(d.sonucSatiri()->text(), QStringLiteral("2 mesaj gönderildi."));
  QVERIFY(f.mesajlar().isEmpty());

  // A failing gateway: the error box names the recipient, the line says how far it got.
  f.sunucu.durum = [](int sira) { return sira == 2 ? 503 : 200; };
  QVERIFY(d.MesajGonder());
  QTRY_VERIFY(!d.gonderici()->calisiyor());
  QCOMPARE(f.sunucu.istekler.size(), 3);
  QCOMPARE(d.sonucSatiri()->text(),
           QStringLiteral("2 mesajdan 0 tanesi gönderildi. Gönderilemeyen ilk kişi: Ayşe Çınar "
                          "(5321112233). Ondan sonrakilere gönderilmedi."));
  const QList<ui::msg::Shown> kutular = ui::msg::shown();
  QCOMPARE(kutular.size(), 1);
  QCOMPARE(kutular.first().caption, QStringLiteral("Hata"));
  QVERIFY(kutular.first().text.startsWith(QStringLiteral("Ayşe Çınar (5321112233): ")));
  // The error box must not show the account's password.
  QVERIFY(!kutular.first().text.contains(QStringLiteral("s3&cr")));
}

// While a send runs "Mesaj Gönder" cannot start another; "İptal" stops it.
void TestSms::ekranIptalVeDugme() {
  Fixture f;
  // The first request succeeds and the second stays unanswered, which keeps the send running while
  // the buttons are checked.
  f.sunucu.durum = [](int sira) { return sira == 0 ? 200 : 0; };
  TfrmSmsGonder d({alici(QStringLiteral("Bir"), QStringLiteral("1")),
                   alici(QStringLiteral("İki"), QStringLiteral("2")),
                   alici(QStringLiteral("Üç"), QStringLiteral("3"))},
                  f.sunucu.adres().toString());
  // isVisible() is false for any child of a hidden window, so without show() the checks of the
  // cancel button and the progress bar would prove nothing.
  d.show();
  d.mesajKutusu()->setPlainText(QStringLiteral("Merhaba"));
  QPushButton *gonder = d.dugme(QStringLiteral("Mesaj Gönder"));
  QPushButton *iptal = d.dugme(QStringLiteral("İptal"));
  QVERIFY(!iptal->isVisible() && !d.ilerleme()->isVisible());
  QTest::mouseClick(gonder, Qt::LeftButton);
  QVERIFY(d.gonderici()->calisiyor());
  QVERIFY(!gonder->isEnabled());
  QVERIFY(iptal->isVisible() && d.ilerleme()->isVisible());
  QVERIFY(!d.MesajGonder());
  QTRY_COMPARE(f.sunucu.istekler.size(), 2);
  QCOMPARE(d.ilerleme()->value(), 1);
  QTest::mouseClick(iptal, Qt::LeftButton);
  QTRY_VERIFY(!d.gonderici()->calisiyor());
  QVERIFY(gonder->isEnabled());
  QVERIFY(!iptal->isVisible());
  QCOMPARE(d.sonucSatiri()->text(),
           QStringLiteral("Gönderim durduruldu: 3 mesajdan 1 tanesi gönderildi."));
  QVERIFY(f.mesajlar().isEmpty());
  // Gives a request sent after the stop time to arrive; the count must still be 2.
  QTest::qWait(50);
  QCOMPARE(f.sunucu.istekler.size(), 2);
}

// Nothing is sent for an empty message (and nothing said), for an address
// that is missing or not usable (with a clear message), nor for a blank
// personalised message; no account row sends empty account values.
void TestSms::ekranGondermeyenDurumlar() {
  Fixture f;
  const kres::SmsAliciListesi liste{alici(QStringLiteral("Ayşe"), QStringLiteral("1"))};
  {
    TfrmSmsGonder d(liste, f.sunucu.adres().toString());
    d.mesajKutusu()->setPlainText(QStringLiteral("  \n "));
    QVERIFY(!d.MesajGonder());
    QVERIFY(f.mesajlar().isEmpty());
    QVERIFY(d.sonucSatiri()->text().isEmpty());
  }
  for (const QString &adres : {QString(), QStringLiteral("sms.example")}) {
    TfrmSmsGonder d(liste, adres);
    d.mesajKutusu()->setPlainText(QStringLiteral("Merhaba"));
    QVERIFY(!d.MesajGonder());
    const QList<ui::msg::Shown> k = ui::msg::shown();
    ui::msg::clearShown();
    QCOMPARE(k.size(), 1);
    QCOMPARE(k.first().caption, QStringLiteral("Uyarı"));
    QVERIFY(k.first().text.startsWith(QStringLiteral("Sms sunucusunun adresi")));
  }
  {
    // The second recipient has no name, so the message made of #adisoyadi alone comes out blank
    // for it. It is skipped and counted in the closing line.
    TfrmSmsGonder d(
        {alici(QStringLiteral("Ayşe"), QStringLiteral("1")), alici(QString(), QString())},
        f.sunucu.adres().toString());
    d.tarihKutusu()->setText(QStringLiteral("31.02.2024"));
    d.mesajKutusu()->setPlainText(QStringLiteral("#adisoyadi"));
    QVERIFY(!d.MesajGonder());
    QCOMPARE(f.mesajlar(), QStringList{QStringLiteral("Gönderim tarihi geçerli bir tarih değil.")});
    // An impossible date stops the send, but an empty one is allowed and leaves the date element
    // empty.
    d.tarihKutusu()->setText(QString());
    QVERIFY(d.MesajGonder());
    QTRY_VERIFY(!d.gonderici()->calisiyor());
    QCOMPARE(f.sunucu.istekler.size(), 1);
    QCOMPARE(belgesi(f.sunucu.istekler.at(0)),
             QStringLiteral("<root><username></username><pass></pass><originator></originator>"
                            "<date></date><mesaj>Ay?e</mesaj><gsm>1</gsm></root>"));
    QCOMPARE(d.sonucSatiri()->text(),
             QStringLiteral("1 mesaj gönderildi. Mesajı boş kalan 1 kişiye gönderilmedi."));
  }
}

void TestSms::ekranListeKomutlari() {
  Fixture f;
  f.db.execute("insert into SMSSABLON (KONU, SABLON) values ('Vade', 'Sayın #adisoyadi,\n"
               "#tutari TL vadesi #vadetarihi.')");
  kres::SmsAlici a = alici(QStringLiteral("Ayşe"), QStringLiteral("1"));
  a.tutar = tl(99.9);
  a.vadetarihi = QDate(2025, 1, 2);
  TfrmSmsGonder d({a, alici(QStringLiteral("Ali"), QStringLiteral("2"))}, QString());
  QCOMPARE(d.sablonListesi()->rowCount(), 1);
  d.SablonSec(0);
  QCOMPARE(d.mesajKutusu()->toPlainText(),
           QStringLiteral("Sayın #adisoyadi,\n#tutari TL vadesi #vadetarihi."));
  // Counts the template as typed, not the personalised text: 17 for the first line, 2 for the line
  // break and 30 for the second.
  QCOMPARE(d.karakterSayaci()->text(), QStringLiteral("Karekter Sayısı : 49"));
  d.Hazirla();
  QCOMPARE(d.mesajlar(), (QStringList{QStringLiteral("Sayın Ayşe,\n99,9 TL vadesi 02.01.2025."),
                                      QStringLiteral("Sayın Ali,\n TL vadesi .")}));
  QCOMPARE(f.sunucu.istekler.size(), 0);

  // "Ekle" starts a row the user types into; "Seçili Kişiyi Çıkar" asks first.
  d.Ekle();
  d.tblHafizaKisi()->setValue(QStringLiteral("adisoyadi"), QStringLiteral("Yeni Kişi"));
  d.tblHafizaKisi()->setValue(QStringLiteral("telefonu"), QStringLiteral("5329998877"));
  // The typed values belong to the row once it is posted; the list is read after that.
  d.tblHafizaKisi()->post();
  QCOMPARE(d.alicilar().size(), 3);
  QCOMPARE(d.kisiListesi()->footerText(QStringLiteral("adisoyadi")),
           QStringLiteral("Kişi Sayısı: 3"));
  // The scripted answer is no, so the list must keep its three rows.
  ui::msg::script({false});
  d.SeciliKisiyiCikar();
  QCOMPARE(d.alicilar().size(), 3);
  ui::msg::clearShown();
  ui::msg::script({true});
  d.tblHafizaKisi()->setCurrentRow(0);
  d.SeciliKisiyiCikar();
  const QList<ui::msg::Shown> k = ui::msg::shown();
  QCOMPARE(k.size(), 1);
  QCOMPARE(k.first().caption, QStringLiteral("Onay"));
  QCOMPARE(k.first().text, QStringLiteral("Kişi Listeden Çıkartılsın mı?"));
  QCOMPARE(d.alicilar().size(), 2);
  QCOMPARE(d.alicilar().at(0).adisoyadi, QStringLiteral("Ali"));
  QCOMPARE(d.alicilar().at(1).telefonu, QStringLiteral("5329998877"));
}

// The registered opener gives the screen the list the caller handed over;
// the gateway address comes from the installation settings, and where they
// have none the screen says so and sends nothing.
void TestSms::kayitliEkranListeyiAlir() {
  Fixture f;
  const kres::ScreenFactory *fabrika = kres::screenFactory(QStringLiteral("TfrmSmsGonder"));
  QVERIFY(fabrika && fabrika->create);
  QVERIFY(kres::isScreenRegistered(QStringLiteral("TfrmSmsSablon")));
  kres::SmsAlici a = alici(QStringLiteral("Ayşe Çınar"), QStringLiteral(" 5321112233"));
  a.tutar = tl(180);
  a.vadetarihi = QDate(2024, 10, 15);
  const kres::SmsAliciListesi liste{a, alici(QStringLiteral("Ali"), QStringLiteral("1"))};
  std::unique_ptr<QWidget> w(
      fabrika->create(nullptr, {{QString(kres::kSmsAlicilari), QVariant::fromValue(liste)},
                                {QStringLiteral("sube"), QStringLiteral("1")}}));
  auto *d = qobject_cast<TfrmSmsGonder *>(w.get());
  QVERIFY(d);
  QCOMPARE(d->windowTitle(), QStringLiteral("Sms Gönderim"));
  QCOMPARE(d->alicilar(), liste);
  // The next checks hold only if no settings file lies beside the test program; with one, the
  // screen could have an address and would send.
  QVERIFY(!QFile::exists(QCoreApplication::applicationDirPath() + "/Ayarlar/kurulum.ini"));
  d->mesajKutusu()->setPlainText(QStringLiteral("Merhaba"));
  QVERIFY(!d->MesajGonder());
  QVERIFY(f.mesajlar().value(0).startsWith(
      QStringLiteral("Sms sunucusunun adresi kurulum ayarlarında yok.")));
  QCOMPARE(f.sunucu.istekler.size(), 0);
}

// The editor stores on the shared list: the sending screen sees the template
// at once; "Sil" asks and removes.
void TestSms::sablonEditoru() {
  Fixture f;
  // Opened before the editor and never reloaded by the test, so a template that shows up in it
  // proves that both screens work on one shared list.
  TfrmSmsGonder gonder({}, QString());
  TfrmSmsSablon d;
  QCOMPARE(d.windowTitle(), QStringLiteral("SMS Şablonları"));
  QVERIFY(d.Yeni());
  d.tblSmsSablon()->setValue(QStringLiteral("KONU"), QStringLiteral("Toplantı"));
  d.tblSmsSablon()->setValue(QStringLiteral("SABLON"),
                             QStringLiteral("Sayın #veliadi,\nyarın toplantı var."));
  QVERIFY(d.Kaydet());
  // Reads the table through the test's own database access, so it shows what was really stored and
  // not just what the editor holds.
  const QVariantMap satir = f.db.rows("select KONU, SABLON from SMSSABLON").value(0);
  QCOMPARE(satir.value("KONU").toString(), QStringLiteral("Toplantı"));
  QCOMPARE(satir.value("SABLON").toString(),
           QStringLiteral("Sayın #veliadi,\nyarın toplantı var."));
  QVERIFY(f.db.scalar("select ID from SMSSABLON").toInt() > 0);
  QCOMPARE(gonder.sablonListesi()->rowCount(), 1);
  QCOMPARE(gonder.sablonListesi()->cellText(0, QStringLiteral("KONU")), QStringLiteral("Toplantı"));

  // Closing drops what was not stored.
  QVERIFY(d.Yeni());
  d.tblSmsSablon()->setValue(QStringLiteral("KONU"), QStringLiteral("Yarım"));
  d.reject();
  QCOMPARE(f.db.scalar("select count(*) from SMSSABLON").toInt(), 1);
  QCOMPARE(gonder.sablonListesi()->rowCount(), 1);

  ui::msg::script({false});
  // Sil() returns true even when the question is answered with no; only the row count tells
  // whether something was deleted.
  QVERIFY(d.Sil());
  QCOMPARE(f.db.scalar("select count(*) from SMSSABLON").toInt(), 1);
  ui::msg::clearShown();
  ui::msg::script({true});
  QVERIFY(d.Sil());
  QCOMPARE(ui::msg::shown().value(0).text, QStringLiteral("Silmek İstiyor musunuz?"));
  QCOMPARE(f.db.scalar("select count(*) from SMSSABLON").toInt(), 0);
  QCOMPARE(gonder.sablonListesi()->rowCount(), 0);
}

// The screens are widgets and the sender needs an event loop, so this program runs with an
// application object.
QTEST_MAIN(TestSms)
#include "tst_sms.moc"
