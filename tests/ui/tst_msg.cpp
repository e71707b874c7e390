/*
 * Runs the message, file dialog, guard and Turkish text helpers of the ui namespace without a
 * user. In most tests a script is set first: the calls under test then take their answers from it
 * instead of opening a window, and what they showed or asked is read back through shown() or
 * asked(). That scripted state is shared by the whole process, so cleanup() ends it between tests.
 * realBox() is the exception and needs it switched off, since it clicks through a real modal box.
 */
#include "data/fb/error.h"
#include "ui/dialogs.h"
#include "ui/guard.h"
#include "ui/msg.h"
#include "ui/turkish.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using ui::msg::Icon;

class tst_Msg : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // QtTest calls this after each test function and data row, also when a check failed and the test
  // returned early. Ending the scripts at the end of each test instead would let a failed one leak
  // its script into realBox().
  void cleanup() {
    ui::msg::endScript();
    ui::dialogs::endScript();
  }

  void scriptedAnswersAndRecord() {
    // Only questions use up answers: uyari() and bilgi() take none, onay() takes true,
    // silmeOnayi() takes false, and sor() finds the list empty.
    ui::msg::script({true, false});
    ui::msg::uyari(QStringLiteral("Eksik Bilgi Girdiniz!"));
    ui::msg::bilgi(QStringLiteral("Bilgiler Kaydedildi."));
    QCOMPARE(ui::msg::onay(QStringLiteral("Devam Etmek İstiyor musunuz?")), true);
    QCOMPARE(ui::msg::silmeOnayi(), false);
    // No answer left: a question counts as No and is marked unanswered.
    QCOMPARE(ui::msg::sor(QString(), QStringLiteral("Emin misiniz?"), Icon::Warning), false);
    ui::msg::goster(QStringLiteral("Onay"), QStringLiteral("Sınıfa Atanmış Öğrenciler Mevcut!"),
                    Icon::Warning);
    ui::msg::hata(fb::Error(QStringLiteral("lock conflict on no wait transaction")));

    struct Expected {
      const char *caption;
      const char *text;
      Icon icon;
      bool question;
      // Optional, to tell a real No from no answer: silmeOnayi() records false, while sor() also
      // returns false but records nullopt.
      std::optional<bool> answer;
    };
    const Expected expected[] = {
        {"Uyarı", "Eksik Bilgi Girdiniz!", Icon::Warning, false, {}},
        {"Bilgi", "Bilgiler Kaydedildi.", Icon::Information, false, {}},
        {"Onay", "Devam Etmek İstiyor musunuz?", Icon::Question, true, true},
        {"Onay", "Silmek İstiyor musunuz?", Icon::Question, true, false},
        {"", "Emin misiniz?", Icon::Warning, true, std::nullopt},
        {"Onay", "Sınıfa Atanmış Öğrenciler Mevcut!", Icon::Warning, false, {}},
        {"Hata", "lock conflict on no wait transaction", Icon::Critical, false, {}},
    };
    const auto shown = ui::msg::shown();
    // Must come before the loop: a differing size ends the test here, so expected[i] is never read
    // past its end.
    QCOMPARE(shown.size(), std::size(expected));
    for (int i = 0; i < shown.size(); ++i) {
      QCOMPARE(shown[i].caption, QString::fromUtf8(expected[i].caption));
      QCOMPARE(shown[i].text, QString::fromUtf8(expected[i].text));
      QCOMPARE(shown[i].icon, expected[i].icon);
      QCOMPARE(shown[i].question, expected[i].question);
      QCOMPARE(shown[i].answer, expected[i].answer);
    }
  }

  // Without a script a real box comes up: Turkish buttons, "\r" as a new line,
  // Yes/No answered by the button pressed.
  void realBox_data() {
    QTest::addColumn<QString>("press");
    QTest::addColumn<bool>("result");
    QTest::newRow("Evet") << QStringLiteral("Evet") << true;
    QTest::newRow("Hayır") << QStringLiteral("Hayır") << false;
  }
  void realBox() {
    QFETCH(QString, press);
    QFETCH(bool, result);
    QStringList buttons;
    QString text, title;
    // Queued before onay(), because that call blocks until the box is closed. The timer fires
    // inside the box's own event loop, and the captured locals are still alive then.
    QTimer::singleShot(0, this, [&] {
      auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
      QVERIFY(box);
      title = box->windowTitle();
      text = box->text();
      QPushButton *target = nullptr;
      for (QAbstractButton *b : box->buttons()) {
        buttons << b->text();
        if (b->text() == press)
          target = qobject_cast<QPushButton *>(b);
      }
      // The button is found by its visible text, so a box with untranslated buttons fails here.
      QVERIFY(target);
      target->click();
    });
    const bool answer = ui::msg::onay(
        QStringLiteral("Kaydedilmemiş Bilgileriniz Mevcut!\rKaydetmek İstiyor musunuz?"));
    QCOMPARE(answer, result);
    QCOMPARE(title, QStringLiteral("Onay"));
    QCOMPARE(text,
             QStringLiteral("Kaydedilmemiş Bilgileriniz Mevcut!\nKaydetmek İstiyor musunuz?"));
    // Button order differs between platforms; sorting makes the comparison independent of it.
    buttons.sort();
    QCOMPARE(buttons, QStringList({QStringLiteral("Evet"), QStringLiteral("Hayır")}));
  }

  void sharedSaveDialogRemembersLastName() {
    ui::dialogs::script({QStringLiteral("/tmp/liste.xls"), QString()});
    // One instance serves the whole process. The empty first suggestion checked below holds only
    // while no earlier code has saved a name through it.
    auto &dlg = ui::dialogs::SharedSave::instance();
    const QStringList filters{QStringLiteral("Microsoft Excel Belgesi (*.xls)")};
    QCOMPARE(dlg.ask(nullptr, filters, QStringLiteral("xls")), QStringLiteral("/tmp/liste.xls"));
    // Cancelled: empty, and the remembered name stays.
    QCOMPARE(dlg.ask(nullptr, filters, QStringLiteral("xls")), QString());
    const auto asked = ui::dialogs::asked();
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked[0].suggested, QString());
    QCOMPARE(asked[1].suggested, QStringLiteral("/tmp/liste.xls"));
    QCOMPARE(dlg.lastFileName(), QStringLiteral("/tmp/liste.xls"));
  }

  // A failing command shows its own message and reports failure; nothing is
  // shown for one that runs through.
  void guardShowsFailures() {
    // No answers are needed, but without a script the two failures would open real boxes and block
    // the test.
    ui::msg::script();
    int ran = 0;
    QVERIFY(ui::guard(nullptr, [&] { ++ran; }));
    QVERIFY(!ui::guard(nullptr, [] {
      throw fb::Error(QStringLiteral("violation of FOREIGN KEY constraint \"FK_EGITIMLER_SINIF\""));
    }));
    QVERIFY(!ui::guard(nullptr,
                       [] { throw std::runtime_error("Dosya yazılamadı: Erişim engellendi"); }));
    QCOMPARE(ran, 1);
    const auto shown = ui::msg::shown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].caption, QStringLiteral("Hata"));
    QCOMPARE(shown[0].text,
             QStringLiteral("violation of FOREIGN KEY constraint \"FK_EGITIMLER_SINIF\""));
    QCOMPARE(shown[1].text, QStringLiteral("Dosya yazılamadı: Erişim engellendi"));
  }

  // Qt's own texts in Turkish, and Turkish case rules.
  void turkishTexts() {
    // Has to run before the button box is built, as its button texts are fetched at that point.
    // cleanup() does not undo it, so later tests run with the Turkish locale.
    ui::installTurkish(*qApp);
    QCOMPARE(QLocale().language(), QLocale::Turkish);
    QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Ok);
    QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("İptal"));
    QCOMPARE(ui::turkishUpper(QStringLiteral("ışık iğne")), QStringLiteral("IŞIK İĞNE"));
    QCOMPARE(ui::turkishLower(QStringLiteral("IŞIK İĞNE")), QStringLiteral("ışık iğne"));
  }

  // The input is label|patterns pairs. Semicolons between patterns become spaces and pairs are
  // joined with ";;", as Qt file dialogs expect. A label that already ends in its pattern does not
  // get it twice.
  void pipeFilters() {
    QCOMPARE(ui::dialogs::fromPipeFilter(QStringLiteral("Microsoft Excel Belgesi(*.xls)|*.xls")),
             QStringLiteral("Microsoft Excel Belgesi (*.xls)"));
    QCOMPARE(ui::dialogs::fromPipeFilter(QStringLiteral("Resimler|*.png;*.jpg|Tümü|*.*")),
             QStringLiteral("Resimler (*.png *.jpg);;Tümü (*.*)"));
  }
};

QTEST_MAIN(tst_Msg)
#include "tst_msg.moc"
