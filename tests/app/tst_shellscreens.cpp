// The institution card, the user list and card, and the parameters screen:
// what each stores, its checks and messages.

#include "app/kullanicilar.h"
#include "app/kurum.h"
#include "app/parametreler.h"
#include "app/session.h"
#include "data/password.h"
#include "tests/support/testdatabase.h"
#include "ui/dialogs.h"
#include "ui/editors.h"
#include "ui/fieldform.h"
#include "ui/grid.h"
#include "ui/msg.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QtTest>

using namespace kres;

namespace {

// Drives the institution, user and parameter screens without a person at the keyboard, then reads
// the tables back with plain SQL to see what was really stored. Each test first builds a Fixture,
// which resets the session, puts message boxes and file dialogs under script and connects the data
// module. Screens are then built on that module, filled through their form's dataset or by
// clicking editors, and saved or closed. Session and both scripts are global state, so one Fixture
// may live at a time, and screens are declared after it so that they are destroyed before the
// module they work on.
struct Fixture {
  // Declared before the data module: members are destroyed in reverse order, so the module goes
  // before the database it is connected to.
  TestDatabase db;
  TdModulKres dm;

  // The session is shared by the whole process, so it is replaced by a fresh one before the user
  // and branch are set; otherwise folders or rights from the previous test would leak in. The
  // scripts start before Baglan, so a message raised while connecting is recorded too.
  Fixture() {
    session() = Session{};
    session().userName = "ali";
    session().branch = "1";
    ui::msg::script();
    ui::dialogs::script({});
    QVERIFY(dm.Baglan(db.location(), {}, {}));
  }
  // Ending the scripts here and not at the end of each test makes it happen also when a failed
  // QVERIFY returns from the test early.
  ~Fixture() {
    ui::dialogs::endScript();
    ui::msg::endScript();
  }
  QList<ui::msg::Shown> shown() const { return ui::msg::shown(); }
  // Gives an empty string when nothing was shown, so a missing message fails the comparison and
  // last() is not called on an empty list.
  QString lastText() const { return shown().isEmpty() ? QString() : shown().last().text; }
};

} // namespace

class TestShellScreens : public QObject {
  Q_OBJECT
private slots:
  // ---- institution ------------------------------------------------------

  void institutionStoresEveryField() {
    Fixture f;
    // An old value is planted so that the check after saving proves Kaydet replaced it.
    session().pictureFolder = "eski";
    TfrmKurum k(f.dm);
    k.Yeni();
    fb::AbstractDataset *d = k.form()->dataset();
    // Keyed by column name and used twice: written to the dataset here, compared with the stored
    // row below. A new text column needs only an entry here. The address holds a line break, which
    // must survive the round trip.
    const QVariantMap texts{{"SIRKETADI", "Kavak Eğitim Ltd."},
                            {"RESMIKURUMADI", "Kavak Anaokulu"},
                            {"REKLAMISMI", "Kavakçık"},
                            {"TELEFON1", "0212 111 22 33"},
                            {"TELEFON2", "0212 111 22 34"},
                            {"TELEFON3", "0532 000 00 00"},
                            {"ADRES", "Çınar Sk. 5\nŞişli"},
                            {"EMAIL", "bilgi@kavak.example"},
                            {"VERGIDAIRESI", "Şişli"},
                            {"VERGINO", "1234567890"},
                            {"SUBE", "Merkez"},
                            {"SUBENO", "1"},
                            {"GOREVLI1", "Ayşe Öz"},
                            {"GOREVI1", "Müdür"},
                            {"GOREVLI2", "Ömer Işık"},
                            {"GOREVI2", "Muhasebe"},
                            {"TASARIMDOSYAYOLU", "/srv/taslak"},
                            {"RESIMDOSYAYOLU", "/srv/resim"}};
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
      d->setValue(it.key(), it.value());
    // Amounts are given in whole cents, so no rounding can hide in the comparison: 1250050 is
    // 12500.50 and 75025 is 750.25.
    d->setValue("YILLIKUCRET", QVariant::fromValue(Money::fromCents(1250050)));
    d->setValue("YEMEKUCRETI", QVariant::fromValue(Money::fromCents(150000)));
    d->setValue("KAHVALTIUCRETI", QVariant::fromValue(Money::fromCents(75025)));
    d->setValue("YURTDISI", 18);
    d->setValue("CALLERIDKULLAN", 1);
    // "Fatura Kesiminde Kdv Dahil Olacak" ticked is stored as 0.
    auto *kdv = qobject_cast<QCheckBox *>(k.form()->editor("KDVTIPI"));
    QVERIFY(kdv);
    QVERIFY(!kdv->isChecked());
    // Clicked and not set through the dataset, because the box's own translation from tick to
    // stored number is what is being tested.
    kdv->click();

    QVERIFY(k.Kaydet());
    QCOMPARE(f.shown().size(), 1);
    QCOMPARE(f.shown()[0].caption, QStringLiteral("Bilgi"));
    QCOMPARE(f.shown()[0].text, QStringLiteral("Bilgiler Kaydedildi."));
    // The icon is part of what is pinned down: Warning is expected even though the save succeeded.
    QCOMPARE(f.shown()[0].icon, ui::msg::Icon::Warning);
    // Both folders must follow the saved record at once; the test neither logs in again nor
    // reloads the session.
    QCOMPARE(session().pictureFolder, QStringLiteral("/srv/resim"));
    QCOMPARE(session().templateFolder, QStringLiteral("/srv/taslak"));

    // Read with SQL and not from the dataset, which would also show values that were edited but
    // not written.
    const auto rows = f.db.rows("select * from KURUM");
    QCOMPARE(rows.size(), 1);
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
      QCOMPARE(rows[0][it.key()].toString(), it.value().toString());
    QCOMPARE(Money::fromVariant(rows[0]["YILLIKUCRET"])->cents(), 1250050);
    QCOMPARE(Money::fromVariant(rows[0]["YEMEKUCRETI"])->cents(), 150000);
    QCOMPARE(Money::fromVariant(rows[0]["KAHVALTIUCRETI"])->cents(), 75025);
    QCOMPARE(rows[0]["YURTDISI"].toInt(), 18);
    QCOMPARE(rows[0]["CALLERIDKULLAN"].toInt(), 1);
    QCOMPARE(rows[0]["KDVTIPI"].toInt(), 0);

    // The same open card is saved a second time, now with the box unticked, which covers the other
    // half of the mapping.
    kdv->click();
    QVERIFY(k.Kaydet());
    QCOMPARE(f.db.scalar("select KDVTIPI from KURUM").toInt(), 1);
  }

  // Qt Test pairs this with the test of the same name and runs that once per row, so each format
  // gets its own Fixture and database.
  void institutionLogoFromEachFormat_data() {
    QTest::addColumn<QByteArray>("format");
    QTest::newRow("png") << QByteArray("PNG");
    QTest::newRow("jpeg") << QByteArray("JPEG");
    QTest::newRow("bmp") << QByteArray("BMP");
  }
  void institutionLogoFromEachFormat() {
    QFETCH(QByteArray, format);
    Fixture f;
    // Inserted before the screen is built, so there is a record to hold the picture and Yeni() is
    // not needed.
    f.db.execute("insert into KURUM (SUBENO, SUBE) values ('1', 'Merkez')");
    QTemporaryDir dir;
    // The sides differ, so a swapped width and height would show. Only the size is compared later,
    // because JPEG is lossy and may shift the colour.
    QImage img(24, 16, QImage::Format_RGB32);
    img.fill(QColor(200, 30, 30));
    const QString file = dir.filePath("logo." + QString::fromLatin1(format).toLower());
    // The format is passed explicitly, so the content does not depend on Qt guessing it from the
    // file name.
    QVERIFY(img.save(file, format.constData()));

    TfrmKurum k(f.dm);
    auto *box = qobject_cast<ui::PictureBox *>(k.form()->editor("KURUMLOGO"));
    QVERIFY(box);
    // Must come before the signal: loading asks a file dialog for the name, and this script
    // answers it in place of the empty one set by the Fixture.
    ui::dialogs::script({file});
    // Stands in for the user's request. The screen has to handle it before emit returns, since the
    // next line already looks for the picture.
    Q_EMIT box->loadRequested();
    QVERIFY(box->hasPicture());
    QVERIFY(k.Kaydet());

    // Decoding the stored bytes shows that a readable picture was written, without fixing the
    // format it is kept in.
    const QByteArray stored = f.db.scalar("select KURUMLOGO from KURUM").toByteArray();
    QImage back;
    QVERIFY(back.loadFromData(stored));
    QCOMPARE(back.size(), QSize(24, 16));
  }

  void institutionRefusesANonPicture() {
    Fixture f;
    f.db.execute("insert into KURUM (SUBENO, SUBE) values ('1', 'Merkez')");
    QTemporaryDir dir;
    // The name promises a PNG while the content is text, so the refusal has to come from reading
    // the file and not from its suffix.
    QFile text(dir.filePath("logo.png"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("bir resim değil");
    // Closed to flush the buffered text; the screen would otherwise find an empty file.
    text.close();
    TfrmKurum k(f.dm);
    ui::dialogs::script({text.fileName()});
    Q_EMIT static_cast<ui::PictureBox *>(k.form()->editor("KURUMLOGO"))->loadRequested();
    QCOMPARE(f.lastText(), QStringLiteral("Seçilen dosya bir resim değil!"));
    // A refused file must leave the record untouched, so that no half-loaded logo is waiting for
    // the next save.
    QVERIFY(!f.dm.tblKurum->isModified());
  }

  void institutionBranchNumberRequired() {
    Fixture f;
    // A new database: no rows, and the screen cannot be closed.
    TfrmKurum k(f.dm);
    // Shown first, because visibility is how the test tells whether reject() closed the screen.
    k.show();
    k.reject();
    QVERIFY(k.isVisible());
    QCOMPARE(f.lastText(), QStringLiteral("Şube No alanını boş bırakamazsınız!"));
    QCOMPARE(f.shown().last().caption, QStringLiteral("Uyarı"));

    k.Yeni();
    f.dm.tblKurum->setValue("SIRKETADI", "Kavak");
    // The earlier refusal to close used the same sentence. Without clearing it, the next check
    // would pass even if Kaydet said nothing.
    ui::msg::clearShown();
    QVERIFY(!k.Kaydet());
    QCOMPARE(f.lastText(), QStringLiteral("Şube No alanını boş bırakamazsınız!"));
    QCOMPARE(f.db.scalar("select count(*) from KURUM").toInt(), 0);

    f.dm.tblKurum->setValue("SUBENO", "2");
    QVERIFY(k.Kaydet());
    k.reject();
    QVERIFY(!k.isVisible());
  }

  void institutionDeleteRules() {
    Fixture f;
    f.db.execute("insert into KURUM (SUBENO, SUBE) values ('1', 'Merkez')");
    f.db.execute("insert into KURUM (SUBENO, SUBE) values ('2', 'Şube')");
    // The student is tied to the institution by branch number, so branch 1 is in use and branch 2
    // is free to delete.
    f.db.execute("insert into OGRENCI (ADI, SOYADI, SUBENO) values ('Ela', 'Kaya', '1')");
    TfrmKurum k(f.dm);
    fb::Dataset &d = *f.dm.tblKurum;

    // A branch with students is kept.
    QVERIFY(d.locate("SUBENO", "1"));
    k.Sil();
    QCOMPARE(f.shown().size(), 1);
    QCOMPARE(f.shown()[0].caption, QStringLiteral("Onay"));
    // A plain notice and not a yes/no question: with students present the user is given no way to
    // go on.
    QVERIFY(!f.shown()[0].question);
    QCOMPARE(f.shown()[0].text, QStringLiteral("Kuruma Ait Öğrenciler Mevcut!\r"
                                               "Öncelikle Öğrenci Bilgilerini Silmelisiniz."));

    // Without students: asked, and kept on No, gone on Yes.
    QVERIFY(d.locate("SUBENO", "2"));
    // Answers are used up in order: the first Sil gets No, the second gets Yes.
    ui::msg::script({false, true});
    k.Sil();
    QCOMPARE(f.lastText(), QStringLiteral("Kurum Tanımını Silmek İstiyor musunuz?"));
    QCOMPARE(f.db.scalar("select count(*) from KURUM").toInt(), 2);
    // Nothing is located again, so after a No the dataset must still stand on branch 2; otherwise
    // the wrong branch would be deleted.
    k.Sil();
    QCOMPARE(f.db.scalar("select count(*) from KURUM where SUBENO = '2'").toInt(), 0);
    QCOMPARE(f.db.scalar("select count(*) from KURUM").toInt(), 1);
  }

  void institutionMailButton() {
    Fixture f;
    f.db.execute("insert into KURUM (SUBENO, EMAIL) values ('1', 'bilgi@kavak.example')");
    TfrmKurum k(f.dm);
    QString opened;
    // Replaced before the click, so the address is caught here and no mail program is started.
    k.openMail = [&](const QString &url) { opened = url; };
    k.mailButton()->click();
    QCOMPARE(opened, QStringLiteral("mailto:bilgi@kavak.example"));
  }

  // ---- users ------------------------------------------------------------

  void userCardStoresRightsAndOnlyAVerifier() {
    Fixture f;
    f.db.execute("insert into KURUM (SUBENO, SUBE) values ('2', 'Kuzey')");
    f.db.execute("insert into PERSONEL (ADISOYADI) values ('Ayşe Öz')");
    const int personel = f.db.scalar("select max(ID) from PERSONEL").toInt();
    TfrmKullanicilar list(f.dm);
    // Fixes the length of the list that the loops below run over; a right dropped from it would
    // otherwise go untested unnoticed.
    QCOMPARE(userRights().size(), 18);

    // Takes the place of running the card as a dialog: YeniKullanici hands over the card it
    // opened, and the lambda plays the user. A failed QVERIFY in here leaves only the lambda,
    // though the test still counts as failed.
    list.runCard = [&](TfrmKullaniciEkle &card) {
      fb::AbstractDataset *d = card.form()->dataset();
      d->setValue("ADI", "zeynep");
      d->setValue("SUBENO", "2");
      d->setValue("ILISKILIPERSONEL", personel);
      // Every right ticked through its own box.
      for (const UserRight &r : userRights()) {
        auto *box = qobject_cast<QCheckBox *>(card.form()->editor(r.column));
        QVERIFY2(box, qPrintable(r.column));
        // The caption may sit on the box itself or on the form's label beside it, so whichever is
        // filled is compared.
        QCOMPARE(box->text().isEmpty() ? card.form()->label(r.column)->text() : box->text(),
                 r.caption);
        // A new user starts with no rights, which is also what makes a single click mean ticked.
        QVERIFY(!box->isChecked());
        box->click();
      }
      QCOMPARE(card.password()->echoMode(), QLineEdit::Password);
      card.password()->setText("gizli şifre");
      QVERIFY(card.Kaydet());
    };
    list.YeniKullanici();

    auto rows = f.db.rows("select * from KULLANICILAR where ADI = 'zeynep'");
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0]["SUBENO"].toString(), QStringLiteral("2"));
    QCOMPARE(rows[0]["ILISKILIPERSONEL"].toInt(), personel);
    for (const UserRight &r : userRights())
      QVERIFY2(rows[0][r.column].toInt() == 1, qPrintable(r.column));
    const QString first = rows[0]["SIFRESI"].toString();
    // Three checks together: the value has the form of a verifier, does not contain the typed
    // text, and still accepts the right password.
    QVERIFY(isVerifier(first));
    QVERIFY(!first.contains("gizli"));
    QVERIFY(checkPassword("gizli şifre", first));

    // A right unticked is stored as 0; an empty password box keeps the verifier.
    QVERIFY(list.list()->locate("ADI", "zeynep"));
    list.runCard = [](TfrmKullaniciEkle &card) {
      // The box does not show that a password exists. Empty therefore has to mean "leave it as it
      // is", or each save of another field would wipe the password.
      QVERIFY(card.password()->text().isEmpty());
      qobject_cast<QCheckBox *>(card.form()->editor("KASASILEBILIR"))->click();
      QVERIFY(card.Kaydet());
    };
    list.Incele();
    rows = f.db.rows("select * from KULLANICILAR where ADI = 'zeynep'");
    QCOMPARE(rows[0]["KASASILEBILIR"].toInt(), 0);
    QCOMPARE(rows[0]["SIFRESI"].toString(), first);

    // A changed password: a new verifier, never the typed text.
    list.runCard = [](TfrmKullaniciEkle &card) {
      card.password()->setText("yeni");
      QVERIFY(card.Kaydet());
    };
    list.Incele();
    // No condition is needed, as zeynep is the only user in the table.
    const QString second = f.db.scalar("select SIFRESI from KULLANICILAR").toString();
    QVERIFY(isVerifier(second));
    QVERIFY(second != first);
    QVERIFY(checkPassword("yeni", second));
    QVERIFY(!checkPassword("gizli şifre", second));
  }

  void userCardClosedOrDeleted() {
    Fixture f;
    f.db.execute("insert into KULLANICILAR (ADI, TAMYETKI) values ('mehmet', 1)");
    TfrmKullanicilar list(f.dm);
    // "Kapat" stores nothing, also for a new user.
    list.runCard = [](TfrmKullaniciEkle &card) {
      card.form()->dataset()->setValue("ADI", "taslak");
      card.password()->setText("x");
      card.reject();
    };
    list.YeniKullanici();
    list.Incele();
    // Firebird's list() joins all names into one string, so this one comparison rules out both an
    // added row and a renamed one.
    QCOMPARE(f.db.scalar("select list(ADI) from KULLANICILAR").toString(),
             QStringLiteral("mehmet"));

    // "Kullanıcı Sil": No keeps the row, Yes deletes it and the card stays open.
    ui::msg::script({false, true});
    bool stillOpen = false;
    list.runCard = [&](TfrmKullaniciEkle &card) {
      // The replaced runCard does not show the card, so it is shown here to give the visibility
      // check afterwards a meaning.
      card.show();
      card.KullaniciSil();
      QCOMPARE(f.db.scalar("select count(*) from KULLANICILAR").toInt(), 1);
      card.KullaniciSil();
      QCOMPARE(f.db.scalar("select count(*) from KULLANICILAR").toInt(), 0);
      stillOpen = card.isVisible();
    };
    list.Incele();
    QVERIFY(stillOpen);
    QCOMPARE(f.shown().last().caption, QStringLiteral("Onay"));
    QCOMPARE(f.shown().last().icon, ui::msg::Icon::Warning);
  }

  void ownRightsReReadWhenTheCardCloses() {
    Fixture f;
    f.db.execute("insert into KULLANICILAR (ADI, KASAGOREBILIR) values ('ali', 0)");
    // The parameter is set before opening because it selects the logged-in user's row, which
    // refreshLoggedInUser then reads.
    f.dm.tblKullanici->setParam("id", f.db.scalar("select ID from KULLANICILAR"));
    f.dm.tblKullanici->open();
    refreshLoggedInUser(f.dm);
    QVERIFY(!hak("KASAGOREBILIR"));
    TfrmKullanicilar list(f.dm);
    list.runCard = [](TfrmKullaniciEkle &card) {
      qobject_cast<QCheckBox *>(card.form()->editor("KASAGOREBILIR"))->click();
      QVERIFY(card.Kaydet());
    };
    // The test does not refresh the rights itself; Incele has to do it once the card is done, or
    // hak() would go on answering from the old row.
    list.Incele();
    QVERIFY(hak("KASAGOREBILIR"));
  }

  // ---- parameters -------------------------------------------------------

  void parametersStored() {
    Fixture f;
    f.db.execute("insert into GELIRTAN (GELIRADI) values ('Peşinat')");
    const int gelir = f.db.scalar("select max(ID) from GELIRTAN").toInt();
    f.dm.tblParametre->open();
    TfrmParametreler p(f.dm);
    fb::AbstractDataset *d = p.form()->dataset();
    d->setValue("OGRENCINO", 120);
    d->setValue("PESINSATIS_KASAGELIRID", gelir);
    d->setValue("DEVAMSIZLIKUCRETI", QVariant::fromValue(Money::fromCents(4550)));
    d->setValue("HATIRLATMAGOSTERME", 1);
    d->setValue("DOGUMGUNUYAKLASANGOSTERME", 1);
    QVERIFY(p.Kaydet());
    auto row = f.db.rows("select * from PARAMETRELER")[0];
    QCOMPARE(row["OGRENCINO"].toInt(), 120);
    QCOMPARE(row["PESINSATIS_KASAGELIRID"].toInt(), gelir);
    QCOMPARE(Money::fromVariant(row["DEVAMSIZLIKUCRETI"])->cents(), 4550);
    QCOMPARE(row["HATIRLATMAGOSTERME"].toInt(), 1);
    QCOMPARE(row["DOGUMGUNUYAKLASANGOSTERME"].toInt(), 1);

    // An emptied fee is stored as null; "Kapat" stores nothing.
    TfrmParametreler again(f.dm);
    auto *fee = qobject_cast<ui::MoneyEdit *>(again.form()->editor("DEVAMSIZLIKUCRETI"));
    QVERIFY(fee);
    // Selecting everything and pressing one key empties the field the way a user does, through the
    // editor's own key handling. The result must be null and not 0, so that "no fee set" stays
    // distinct from a fee of zero.
    fee->selectAll();
    QTest::keyClick(fee, Qt::Key_Backspace);
    QVERIFY(again.form()->dataset()->value("DEVAMSIZLIKUCRETI").isNull());
    QVERIFY(again.Kaydet());
    QVERIFY(f.db.scalar("select DEVAMSIZLIKUCRETI from PARAMETRELER").isNull());
    TfrmParametreler closed(f.dm);
    closed.form()->dataset()->setValue("OGRENCINO", 999);
    closed.reject();
    QCOMPARE(f.db.scalar("select OGRENCINO from PARAMETRELER").toInt(), 120);
    // The dataset belongs to the data module and outlives the screen, so the dropped 999 must be
    // gone from it as well as from the table.
    QCOMPARE(f.dm.tblParametre->value("OGRENCINO").toInt(), 120);
  }

  void smsAccountPasswordMaskedAndStored() {
    Fixture f;
    f.dm.tblParametre->open();
    f.dm.tblSmsFirmalari->open();
    TfrmParametreler p(f.dm);
    fb::AbstractDataset *sms = p.smsGrid()->dataset();
    sms->append();
    sms->setValue("AKTIF", 1);
    sms->setValue("FIRMAADI", "Mesaj A.Ş.");
    sms->setValue("KULLANICIADI", "kavak");
    sms->setValue("BASLIK", "KAVAK");
    QTableView *view = p.smsGrid()->view();
    const int col = p.smsGrid()->columnIndex("SIFRE");
    QVERIFY(col >= 0);
    // currentRow() is the row just appended. SIFRE is left unset above so that it can be filled
    // through this cell.
    const QModelIndex cell = view->model()->index(sms->currentRow(), col);
    QVERIFY(cell.flags() & Qt::ItemIsEditable);

    // Typed in a box that hides it, drawn as dots that do not tell its length.
    auto *delegate = qobject_cast<QStyledItemDelegate *>(view->itemDelegateForColumn(col));
    QVERIFY(delegate);
    // Called directly and not by the view, so the caller has to delete the editor. It is declared
    // after the screen and therefore goes before the viewport that is its parent.
    std::unique_ptr<QWidget> editor(
        delegate->createEditor(view->viewport(), QStyleOptionViewItem(), cell));
    auto *box = qobject_cast<QLineEdit *>(editor.get());
    QVERIFY(box);
    QCOMPARE(box->echoMode(), QLineEdit::Password);
    box->setText("s3cr3t!");
    // This is the step a view performs when editing ends; it carries the text through the model
    // into the dataset.
    delegate->setModelData(box, view->model(), cell);
    QCOMPARE(sms->value("SIFRE").toString(), QStringLiteral("s3cr3t!"));
    const QString shown = delegate->displayText(cell.data(Qt::DisplayRole), QLocale());
    QVERIFY(!shown.contains("s3cr3t"));
    // Seven characters and one character must be drawn alike, so the mask cannot be built from the
    // length of the value.
    QCOMPARE(shown, delegate->displayText(QString("x"), QLocale()));

    // The test never posts the appended grid row, so saving the screen must write it along with
    // the parameters.
    QVERIFY(p.Kaydet());
    const auto rows = f.db.rows("select * from SMSFIRMALARI");
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0]["SIFRE"].toString(), QStringLiteral("s3cr3t!"));
    QCOMPARE(rows[0]["FIRMAADI"].toString(), QStringLiteral("Mesaj A.Ş."));
    QCOMPARE(rows[0]["AKTIF"].toInt(), 1);
  }
};

QTEST_MAIN(TestShellScreens)
#include "tst_shellscreens.moc"
