/*
 * Drives a data-bound form through its real editors and checks both directions: what an editor
 * shows for the dataset's current row, and what reaches the dataset when somebody types, clicks or
 * picks. The Fixture joins a form to an in-memory dataset and a second one used as a lookup list;
 * tests fetch an editor by column name, act on it, then read the result with stored(). Message
 * boxes and file dialogs are replaced by shared scripts, which cleanup() ends after a test. Tests
 * about focus put the form in a dialog and wait until its window is active before sending keys.
 */
#include "data/fb/dataset.h"
#include "data/money.h"
#include "ui/dialogs.h"
#include "ui/editors.h"
#include "ui/enternavigation.h"
#include "ui/fieldform.h"
#include "ui/msg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

using ui::Field;
using ui::FieldKind;

namespace {

// The order matters: both appendRow() calls in the Fixture list their fourteen values by position,
// so a column added or moved here has to be added or moved there too.
const QStringList kFields{"ADI",      "OZELALAN3", "DOGUMTARIHI", "SAAT",  "TUTAR",
                          "KAPASITE", "SERVIS",    "DURUMU",      "AKTIF", "SINIFI",
                          "SIFRE",    "NOTLAR",    "RESMI",       "LOGO"};

// Two students and a class list to look up into.
struct Fixture {
  // The two datasets are declared before the form that is given pointers to them. Members are
  // destroyed in reverse order, so the form goes first and does not outlive its data.
  fb::MemoryDataset rows{kFields};
  fb::MemoryDataset classes{{"ID", "SINIFADI"}};
  ui::FieldForm form;
  QTemporaryDir pictures;

  Fixture() {
    // Keys 10 and 11 sit at list positions 0 and 1. Keeping key and position different lets the
    // lookup tests tell a stored key from a stored index.
    classes.appendRow({10, "Papatya"});
    classes.appendRow({11, "Lale"});
    // Row 0 fills every column except the two pictures. The amount is given in cents, so 150050 is
    // shown as 1.500,50 TL, and the 2 near the end is the unticked code of AKTIF.
    rows.appendRow({"Ali", "X", QDate(2019, 3, 20), QTime(8, 30),
                    QVariant::fromValue(Money::fromCents(150050)), 12, 1, "Devam Ediyor", 2, 10,
                    "gizli", "not", QVariant(), QVariant()});
    // Row 1 holds the edge cases: mostly empty values, a class key 99 that the lookup list does
    // not have, and a picture name with no file in the temporary folder.
    rows.appendRow({"Ayşe", {}, {}, {}, {}, {}, 0, {}, {}, 99, {}, {}, "yok.png", QVariant()});
    // SERVIS keeps the default flag codes while AKTIF is given 1 and 2, so the same kind of editor
    // is tested with two codings. The picture folder is read from the temporary directory, which
    // exists by the time this body runs.
    form.setFields({
        {"Adı", "ADI", FieldKind::Text, {.required = true}},
        {"Özel Alan", "OZELALAN3", FieldKind::Text, {.upperCase = true}},
        {"Doğum Tarihi", "DOGUMTARIHI", FieldKind::Date},
        {"Saat", "SAAT", FieldKind::Time},
        {"Tutar", "TUTAR", FieldKind::Money},
        {"Kapasitesi", "KAPASITE", FieldKind::Integer},
        {"Servis Hizmeti Alacak", "SERVIS", FieldKind::Flag},
        {"Durumu",
         "DURUMU",
         FieldKind::Choice,
         {.items = {"Bekliyor", "Devam Ediyor", "Tamamladı", "Dondurdu", "İptal"}}},
        {"Aktif", "AKTIF", FieldKind::Flag, {.checked = 1, .unchecked = 2}},
        {"Sınıfı", "SINIFI", FieldKind::Lookup, {.lookup = &classes, .lookupDisplay = "SINIFADI"}},
        {"Şifre", "SIFRE", FieldKind::Password},
        {"Notlar", "NOTLAR", FieldKind::Memo},
        {"Öğrenci Resmi",
         "RESMI",
         FieldKind::Picture,
         {.pictureFile = true, .pictureFolder = pictures.path()}},
        {"Kurum Logo", "LOGO", FieldKind::Picture},
    });
    // Row 0 is the current row after this, although two rows were appended. Tests that do not call
    // setCurrentRow() rely on it.
    form.setDataset(&rows);
  }
  // Fetches the editor as its concrete widget type. T may also be a base class, as where the
  // lookup is taken as a plain QComboBox; a wrong type or column gives null and trips the
  // assertion in a debug build.
  template <class T> T *editor(const char *column) {
    auto *e = qobject_cast<T *>(form.editor(QString::fromLatin1(column)));
    Q_ASSERT(e);
    return e;
  }
  // Reads the dataset's current row, not a fixed one, so the answer changes after setCurrentRow().
  // A null result means that no value is stored.
  QVariant stored(const char *column) { return rows.value(QString::fromLatin1(column)); }
};

// Writes a small picture and returns its full path. QImage picks the file format from the suffix,
// so the name has to end in .png for the check of the PNG signature in pictures() to hold.
QString writePng(const QString &dir, const QString &name) {
  QImage img(8, 8, QImage::Format_RGB32);
  // A new QImage has uninitialised pixels, so it is filled before it is saved.
  img.fill(Qt::red);
  const QString path = dir + QLatin1Char('/') + name;
  img.save(path);
  return path;
}

// QTest::keyClicks takes Latin-1 only; Turkish letters are typed one by one.
void type(QWidget *w, const QString &text) {
  // The events go straight to the widget, so it needs no focus. The loop sends one UTF-16 unit at
  // a time, which is enough for Turkish letters; a character outside the basic plane would arrive
  // as two halves.
  for (QChar c : text) {
    QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}

} // namespace

// QTest runs the private slots as tests. A slot whose name ends in _data supplies the rows with
// which the slot of the same name is repeated.
class tst_FieldForm : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // QTest calls this after each test function and each data row, also when a check failed and the
  // test returned early, so a script left running cannot answer the dialogs of the next test.
  void cleanup() {
    ui::msg::endScript();
    ui::dialogs::endScript();
  }

  // Every kind shows the current row and follows the row when it changes.
  void fillsFromCurrentRow() {
    Fixture f;
    // Expected texts as UTF-8, one column for each dataset row. Flags are written as "1" for
    // ticked and "0" for unticked whatever code is stored, which is why AKTIF with a stored 2
    // expects "0".
    const struct {
      const char *column;
      const char *row0;
      const char *row1;
    } cases[] = {
        {"ADI", "Ali", "Ayşe"},
        {"DOGUMTARIHI", "20.03.2019", ""},
        {"SAAT", "08:30", ""},
        {"TUTAR", "1.500,50 TL", ""},
        {"KAPASITE", "12", ""},
        {"SERVIS", "1", "0"},
        {"DURUMU", "Devam Ediyor", ""},
        {"AKTIF", "0", "0"},       // 2 = unticked, and an empty value shows unticked
        {"SINIFI", "Papatya", ""}, // a key no longer in the list shows empty
        {"SIFRE", "gizli", ""},
        {"NOTLAR", "not", ""},
    };
    for (const auto &c : cases)
      QCOMPARE(f.form.shownText(QString::fromLatin1(c.column)), QString::fromUtf8(c.row0));
    // Only the dataset is moved; the form has to notice this by itself and refill its editors.
    f.rows.setCurrentRow(1);
    for (const auto &c : cases)
      QCOMPARE(f.form.shownText(QString::fromLatin1(c.column)), QString::fromUtf8(c.row1));
    QCOMPARE(f.stored("SINIFI"), QVariant(99)); // showing it empty did not change it
    // Filling an editor also changes its content, and that must not be mistaken for typing. If it
    // were, merely walking through the rows would put the dataset into edit state.
    QVERIFY(f.rows.state() == fb::AbstractDataset::State::Browse);

    // A value changed by the program shows at once.
    f.rows.setValue(QStringLiteral("ADI"), QStringLiteral("Zeynep"));
    // The write went to the dataset while row 1 was current, so the new text can reach the editor
    // only through the dataset's own notification.
    QCOMPARE(f.form.shownText(QStringLiteral("ADI")), QStringLiteral("Zeynep"));
  }

  void captionsAndAccessibleNames() {
    Fixture f;
    // A required field is marked by an asterisk in its label. ADI is declared required and
    // DOGUMTARIHI is not, so the pair proves that the mark follows the option.
    QVERIFY(f.form.label("ADI")->text().contains(QLatin1Char('*')));
    QVERIFY(!f.form.label("DOGUMTARIHI")->text().contains(QLatin1Char('*')));
    QCOMPARE(f.form.editor("ADI")->accessibleName(), QStringLiteral("Adı"));
    // A flag carries its caption on the check box itself, where a click on the text ticks it too.
    QCOMPARE(f.editor<QCheckBox>("SERVIS")->text(), QStringLiteral("Servis Hizmeti Alacak"));
    QCOMPARE(f.editor<QLineEdit>("SIFRE")->echoMode(), QLineEdit::Password);
    // The masking character comes from the style, so the editor's own style is asked, not the line
    // edit.
    QCOMPARE(f.form.editor("SIFRE")->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter),
             int('#'));
  }

  void typedTextWrittenBack() {
    Fixture f;
    auto *name = f.editor<QLineEdit>("ADI");
    // Clearing first matters because the box still holds "Ali", and the typed letters would be
    // added to it.
    name->clear();
    type(name, QStringLiteral("Işıl"));
    QCOMPARE(f.stored("ADI"), QVariant(QStringLiteral("Işıl")));
    // Typing has moved the dataset from browsing to editing. The value is readable at once,
    // without the row having been posted by the test.
    QVERIFY(f.rows.state() == fb::AbstractDataset::State::Edit);
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Delete);
    QVERIFY(f.stored("ADI").isNull()); // an emptied box stores no value

    auto *upper = f.editor<QLineEdit>("OZELALAN3");
    upper->clear();
    // Upper-casing has to follow Turkish rules, where "i" becomes "İ" and "ı" becomes "I".
    // QString::toUpper() would turn "istanbul" into "ISTANBUL" and fail here. Box and dataset must
    // both hold the converted text.
    type(upper, QStringLiteral("istanbul ılık"));
    QCOMPARE(upper->text(), QStringLiteral("İSTANBUL ILIK"));
    QCOMPARE(f.stored("OZELALAN3"), QVariant(QStringLiteral("İSTANBUL ILIK")));

    auto *memo = f.editor<QPlainTextEdit>("NOTLAR");
    // Text goes in at the cursor, so without this move " çok" could land in front of "not" instead
    // of behind it.
    memo->moveCursor(QTextCursor::End);
    type(memo, QStringLiteral(" çok"));
    QCOMPARE(f.stored("NOTLAR"), QVariant(QStringLiteral("not çok")));
  }

  void dateAndTime() {
    Fixture f;
    auto *date = f.editor<ui::DateEdit>("DOGUMTARIHI");
    date->selectAll();
    QTest::keyClick(date, Qt::Key_Backspace);
    QVERIFY(f.stored("DOGUMTARIHI").isNull()); // a date may stay empty
    // Digits are entered from the left, so the cursor is put at the start before the first one.
    date->setCursorPosition(0);
    QTest::keyClicks(date, QStringLiteral("0102"));
    QVERIFY(f.stored("DOGUMTARIHI").isNull()); // nothing stored while incomplete
    QTest::keyClicks(date, QStringLiteral("2020"));
    // The eight digits read as day, month, year: 01, 02, 2020 is the first of February. The fourth
    // digit left the field null and the eighth stored the date.
    QCOMPARE(f.stored("DOGUMTARIHI"), QVariant(QDate(2020, 2, 1)));
    // An impossible date is not stored, and leaving the box shows the stored one.
    date->selectAll();
    QTest::keyClicks(date, QStringLiteral("31022021"));
    QCOMPARE(f.stored("DOGUMTARIHI"), QVariant(QDate(2020, 2, 1)));
    // Leaving the row and coming back makes the form refill the box from the dataset, which
    // replaces the rejected 31.02.2021 with the stored date.
    f.rows.setCurrentRow(1);
    f.rows.setCurrentRow(0);
    QCOMPARE(date->text(), QStringLiteral("01.02.2020"));

    auto *time = f.editor<ui::TimeEdit>("SAAT");
    time->selectAll();
    // Four digits are enough; the separator is not typed, and 0945 is stored as a real QTime.
    QTest::keyClicks(time, QStringLiteral("0945"));
    QCOMPARE(f.stored("SAAT"), QVariant(QTime(9, 45)));
  }

  // A date that is not one (half typed, or a day that does not exist) keeps
  // what was typed; leaving the box and checking before a save both say
  // "\"<caption>\" Alanına Yanlış Tarih Girdiniz!" and bring the focus back.
  // Nothing is stored until the date is whole.
  void wrongDateKeptAndReported_data() {
    QTest::addColumn<QString>("typed");
    // Two different ways to be wrong: eight digits naming a day February does not have, and four
    // digits that stop after the month.
    QTest::newRow("olmayan gün") << "31022021";
    QTest::newRow("yarım") << "1203";
  }
  void wrongDateKeptAndReported() {
    QFETCH(QString, typed);
    // Declared before the fixture so that it is destroyed after it. The form is a member of the
    // fixture but becomes a child of the dialog, and a dialog dying first would delete an object
    // that was not made with new.
    QDialog dialog;
    Fixture f;
    auto *layout = new QVBoxLayout(&dialog);
    f.form.setParent(&dialog);
    layout->addWidget(&f.form);
    dialog.show();
    // Focus moves only inside an active window, so without this wait the focus checks below would
    // depend on timing.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    ui::msg::script();
    const QString message = QStringLiteral("\"Doğum Tarihi\" Alanına Yanlış Tarih Girdiniz!");

    auto *date = f.editor<ui::DateEdit>("DOGUMTARIHI");
    f.form.focusField("DOGUMTARIHI");
    // The stored date is emptied before the wrong one is typed. The later isNull() check then
    // proves that the wrong date was not stored, since row 0 started with a valid date.
    date->selectAll();
    QTest::keyClick(date, Qt::Key_Delete);
    date->setCursorPosition(0);
    QTest::keyClicks(date, typed);
    // Keeps the box's text exactly as it stands, including how an unfinished date is displayed, to
    // compare with after the warning.
    const QString shown = date->text();
    f.form.focusField("SAAT");
    // The retrying form of the comparison runs the event loop, so the warning and the returning
    // focus may arrive after focusField() has returned.
    QTRY_COMPARE(ui::msg::shown().size(), 1);
    QCOMPARE(ui::msg::shown().last().caption, QStringLiteral("Uyarı"));
    QCOMPARE(ui::msg::shown().last().text, message);
    QCOMPARE(date->text(), shown);
    QTRY_COMPARE(QApplication::focusWidget(), date);
    QVERIFY(f.stored("DOGUMTARIHI").isNull());

    // Before saving, also from another field.
    f.form.focusField("ADI");
    // Emptied after the focus has moved to ADI, so the count checked below starts from zero.
    ui::msg::clearShown();
    QVERIFY(!ui::checkDates(&f.form));
    QCOMPARE(ui::msg::shown().size(), 1);
    QCOMPARE(ui::msg::shown().last().text, message);
    // Compared without retrying: checkDates() has to put the focus on the wrong date before it
    // returns false, even though the user was in another field.
    QCOMPARE(QApplication::focusWidget(), date);
    QCOMPARE(date->text(), shown);

    // A read-only or hidden box is not asked about; an empty one is fine.
    f.form.setFieldVisible("DOGUMTARIHI", false);
    // The wrong text is still in the box, but a user cannot correct a field that is not visible,
    // so it must not block a save.
    QVERIFY(ui::checkDates(&f.form));
    f.form.setFieldVisible("DOGUMTARIHI", true);
    date->selectAll();
    QTest::keyClick(date, Qt::Key_Delete);
    QVERIFY(ui::checkDates(&f.form));
    date->setCursorPosition(0);
    QTest::keyClicks(date, QStringLiteral("28022021"));
    QVERIFY(ui::checkDates(&f.form));
    QCOMPARE(f.stored("DOGUMTARIHI"), QVariant(QDate(2021, 2, 28)));
    ui::msg::clearShown();
    f.form.focusField("SAAT");
    // The warning can come late, so an immediate check for an empty list could pass too early. The
    // short wait gives a late message time to appear.
    QTest::qWait(20);
    QVERIFY(ui::msg::shown().isEmpty());
  }

  // A lookup given its model and column while the model has no columns yet
  // (a dataset not open) lists the rows of that column once they come.
  void lookupGivenBeforeItsColumns() {
    QStandardItemModel rows;
    ui::LookupCombo box;
    box.setModel(&rows);
    // Column 1 is requested while the model has none. The combo box has to remember the request
    // and apply it when setColumnCount() below creates the column.
    box.setModelColumn(1);
    rows.setColumnCount(2);
    rows.appendRow({new QStandardItem("10"), new QStandardItem("Papatya")});
    rows.appendRow({new QStandardItem("11"), new QStandardItem("Lale")});
    // The drop-down list keeps its own model column apart from the combo box. If only the box were
    // set, the open list could show the keys 10 and 11 instead of the names.
    auto *list = qobject_cast<QListView *>(box.view());
    QVERIFY(list);
    QCOMPARE(list->modelColumn(), 1);
    QCOMPARE(box.itemText(1), QStringLiteral("Lale"));

    // By field name: found again whenever the dataset's columns change.
    fb::MemoryDataset classes{{"ID", "SINIFADI"}};
    classes.appendRow({10, "Papatya"});
    ui::LookupCombo named;
    // The name is resolved to an index: SINIFADI is the second column, so 1 is expected in the box
    // and in its list.
    named.setLookup(&classes, "SINIFADI");
    QCOMPARE(named.modelColumn(), 1);
    QCOMPARE(qobject_cast<QListView *>(named.view())->modelColumn(), 1);
    QCOMPARE(named.itemText(0), QStringLiteral("Papatya"));
  }

  void money_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<qint64>("cents");
    QTest::newRow("comma") << "1234,56"
                           << "1234,56" << qint64(123456);
    // The point groups thousands and the comma starts the decimals. A single decimal digit counts
    // as tens of cents, so 1.234,5 is 123450 and not 123405.
    QTest::newRow("grouped") << "1.234,5"
                             << "1.234,5" << qint64(123450);
    // The digit that would need a third decimal is dropped while typing, with no rounding: 12,345
    // stays at 12,34, which is 1234 cents.
    QTest::newRow("third decimal refused") << "12,345"
                                           << "12,34" << qint64(1234);
    QTest::newRow("letters refused") << "12a"
                                     << "12" << qint64(1200);
  }
  void money() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(qint64, cents);
    Fixture f;
    auto *e = f.editor<ui::MoneyEdit>("TUTAR");
    e->clear();
    QTest::keyClicks(e, typed);
    QCOMPARE(e->text(), shown);
    // The conversion can fail, so its result is tested before cents() is read from it.
    const auto m = Money::fromVariant(f.stored("TUTAR"));
    QVERIFY(m);
    QCOMPARE(m->cents(), cents);
    // The typed text must be stored as something that converts to Money, so code reading the field
    // can keep working with exact amounts.
    QVERIFY(f.stored("TUTAR").canConvert<Money>());
  }

  // Flags store their own codes: 1/0, 1/2 ("Aktif"), or the other way round.
  void flagCodes_data() {
    QTest::addColumn<QVariant>("checked");
    QTest::addColumn<QVariant>("unchecked");
    QTest::addColumn<QVariant>("start");
    QTest::addColumn<bool>("shownTicked");
    QTest::newRow("1/0 from 1") << QVariant(1) << QVariant(0) << QVariant(1) << true;
    // An empty value matches neither code and is shown unticked. The first click stores 1 and the
    // second stores 2, so the field does not return to empty.
    QTest::newRow("1/2 from empty") << QVariant(1) << QVariant(2) << QVariant() << false;
    QTest::newRow("1/2 from 2") << QVariant(1) << QVariant(2) << QVariant(2) << false;
    // The field holds the text "1" while the code is the number 1. The two must count as equal, or
    // the box would open unticked on a ticked record.
    QTest::newRow("text code \"1\"") << QVariant(1) << QVariant(2) << QVariant("1") << true;
    QTest::newRow("inverted 0/1 from 0") << QVariant(0) << QVariant(1) << QVariant(0) << true;
  }
  void flagCodes() {
    QFETCH(QVariant, checked);
    QFETCH(QVariant, unchecked);
    QFETCH(QVariant, start);
    QFETCH(bool, shownTicked);
    // A dataset of its own is used because the codes and the starting value change with each data
    // row. It is declared before the form, which keeps a pointer to it.
    fb::MemoryDataset rows({"DURUMU"});
    rows.appendRow({start});
    ui::FieldForm form;
    form.setFields(
        {{"Aktif", "DURUMU", FieldKind::Flag, {.checked = checked, .unchecked = unchecked}}});
    form.setDataset(&rows);
    auto *box = qobject_cast<QCheckBox *>(form.editor("DURUMU"));
    QCOMPARE(box->isChecked(), shownTicked);
    box->click();
    // The first click reverses what was shown and the second restores it, so both codes are
    // written once whichever state the row starts in.
    QCOMPARE(rows.value("DURUMU"), shownTicked ? unchecked : checked);
    box->click();
    QCOMPARE(rows.value("DURUMU"), shownTicked ? checked : unchecked);
  }

  void integerChoiceAndLookup() {
    Fixture f;
    // Row 1 has no capacity and no status, and its class key 99 is not in the list, so all three
    // editors start without a matching value.
    f.rows.setCurrentRow(1);
    auto *spin = f.editor<QSpinBox>("KAPASITE");
    spin->stepUp(); // from empty to the smallest value
    // Empty and zero are different states: the first step gives 0 and only the second gives 1.
    // Treating empty as 0 would have stored 1 here.
    QCOMPARE(f.stored("KAPASITE"), QVariant(0));
    spin->stepUp();
    QCOMPARE(f.stored("KAPASITE"), QVariant(1));

    auto *choice = f.editor<QComboBox>("DURUMU");
    choice->setCurrentIndex(4);
    // QComboBox emits activated() for a user's choice and not for setCurrentIndex(), so the signal
    // is sent by hand to stand for the pick.
    Q_EMIT choice->activated(4);
    QCOMPARE(f.stored("DURUMU"), QVariant(QStringLiteral("İptal")));

    auto *lookup = f.editor<QComboBox>("SINIFI");
    // Position 1 is "Lale", whose key is 11. The key has to be stored, not the position.
    Q_EMIT lookup->activated(1);
    QCOMPARE(f.stored("SINIFI"), QVariant(11));
    QTest::keyClick(lookup, Qt::Key_Delete);
    QVERIFY(f.stored("SINIFI").isNull());

    // The lookup list re-read while the form is open still shows the key.
    f.rows.setCurrentRow(0);
    // The list comes back in the opposite order, so "Papatya" moves from position 0 to 1. A form
    // that kept the position would now show "Lale"; it has to search for key 10 again.
    f.classes.clear();
    f.classes.appendRow({11, "Lale"});
    f.classes.appendRow({10, "Papatya"});
    QCOMPARE(f.form.shownText("SINIFI"), QStringLiteral("Papatya"));
  }

  void pictures() {
    Fixture f;
    QTemporaryDir elsewhere;
    const QString chosen = writePng(elsewhere.path(), QStringLiteral("cocuk.png"));
    // Two answers for two dialogs: the photo takes the first and the logo further down takes the
    // second.
    ui::dialogs::script({chosen, chosen});

    // A photo kept in the picture folder: only the file name is stored; it
    // shows from the chosen place now, later only if it lies in the folder.
    auto *photo = f.editor<ui::PictureBox>("RESMI");
    Q_EMIT photo->loadRequested();
    QCOMPARE(f.stored("RESMI"), QVariant(QStringLiteral("cocuk.png")));
    QVERIFY(photo->hasPicture());
    f.rows.setCurrentRow(1);
    QVERIFY(!photo->hasPicture()); // "yok.png" is missing: empty, no message
    f.rows.setCurrentRow(0);
    // The photo was shown from where it was chosen, but on return the form looks for cocuk.png in
    // the picture folder, where it does not exist yet.
    QVERIFY(!photo->hasPicture());
    writePng(f.pictures.path(), QStringLiteral("cocuk.png"));
    // Putting the file in the folder does not refresh the box, so the row is left and entered
    // again to load it.
    f.rows.setCurrentRow(1);
    f.rows.setCurrentRow(0);
    QVERIFY(photo->hasPicture());
    Q_EMIT photo->clearRequested();
    QVERIFY(f.stored("RESMI").isNull());

    // A logo held in the field itself.
    auto *logo = f.editor<ui::PictureBox>("LOGO");
    Q_EMIT logo->loadRequested();
    // This field stores the encoded image rather than a name, so its first bytes are the PNG
    // signature. The hex escape ends at 89 because P is not a hex digit.
    QCOMPARE(f.stored("LOGO").toByteArray().left(4), QByteArray("\x89PNG"));
    f.rows.setCurrentRow(1);
    f.rows.setCurrentRow(0);
    QVERIFY(logo->hasPicture());
    QVERIFY(ui::msg::shown().isEmpty());
  }

  void noRowDisablesEditors() {
    // There are columns but no rows, so an edit would have nowhere to go and the editor must be
    // disabled. append() starts a new row and enables it.
    fb::MemoryDataset rows({"ADI"});
    ui::FieldForm form;
    form.setFields({{"Adı", "ADI"}});
    form.setDataset(&rows);
    QVERIFY(!form.editor("ADI")->isEnabled());
    rows.append();
    QVERIFY(form.editor("ADI")->isEnabled());
  }

  // Enter and Down go to the next field, Up to the previous one; a memo keeps
  // its keys, and Enter does not close the dialog.
  void enterNavigation() {
    QDialog dialog; // outlives the fixture's form placed in it
    Fixture f;
    auto *layout = new QVBoxLayout(&dialog);
    f.form.setParent(&dialog);
    layout->addWidget(&f.form);
    auto *ok = new QPushButton(QStringLiteral("Tamam"), &dialog);
    ok->setDefault(true);
    layout->addWidget(ok);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));

    f.form.focusField("ADI");
    // Asks for the focused widget again at each call, so the next key goes where the last one
    // moved the focus.
    const auto focused = [] { return QApplication::focusWidget(); };
    QCOMPARE(focused(), f.form.editor("ADI"));
    QTest::keyClick(focused(), Qt::Key_Return);
    QCOMPARE(focused(), f.form.editor("OZELALAN3"));
    QTest::keyClick(focused(), Qt::Key_Down);
    QCOMPARE(focused(), f.form.editor("DOGUMTARIHI"));
    // The keypad's Enter has a key code different from Return, so it needs its own check.
    QTest::keyClick(focused(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(focused(), f.form.editor("SAAT"));
    QTest::keyClick(focused(), Qt::Key_Up);
    QCOMPARE(focused(), f.form.editor("DOGUMTARIHI"));
    // Up/Down leave a number box instead of stepping it.
    f.form.focusField("KAPASITE");
    QTest::keyClick(focused(), Qt::Key_Down);
    QCOMPARE(focused(), f.form.editor("SERVIS"));
    QCOMPARE(f.stored("KAPASITE"), QVariant(12));

    f.form.focusField("NOTLAR");
    // The cursor goes to the end so that the line break is stored behind the text, as "not\n".
    f.editor<QPlainTextEdit>("NOTLAR")->moveCursor(QTextCursor::End);
    QTest::keyClick(focused(), Qt::Key_Return);
    QCOMPARE(focused(), f.form.editor("NOTLAR"));
    QCOMPARE(f.stored("NOTLAR"), QVariant(QStringLiteral("not\n")));
    QVERIFY(dialog.isVisible());
  }

  // Hand-built dialogs use the same navigation.
  void enterNavigationByHand() {
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *a = new QLineEdit(&dialog);
    auto *b = new QLineEdit(&dialog);
    auto *search = new QLineEdit(&dialog); // keeps its own Enter
    layout->addWidget(a);
    layout->addWidget(b);
    layout->addWidget(search);
    ui::installEnterNavigation(&dialog);
    // This keeps Enter in the search box but does not take the box out of the chain: Down from b
    // still lands on it.
    ui::setEnterNavigation(search, false);
    bool searched = false;
    connect(search, &QLineEdit::returnPressed, this, [&] { searched = true; });
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    a->setFocus();
    QTest::keyClick(a, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), b);
    QTest::keyClick(b, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), search);
    QTest::keyClick(search, Qt::Key_Return);
    QVERIFY(searched);
    QCOMPARE(QApplication::focusWidget(), search);
  }
};

// Supplies main() with a QApplication, which widgets need. The moc include that follows is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(tst_FieldForm)
#include "tst_fieldform.moc"
