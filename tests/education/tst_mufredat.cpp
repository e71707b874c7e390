// The daily lesson log on a real database: entries written in the rich-text
// editor stored as RTF, listed by date range, deleted, printed; files
// dropped on the editor (RTF, plain text, damaged, binary, too large); the
// editor's toolbar and ruler on its document.

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "data/fb/query.h"
#include "education/tfrmmufredat.h"
#include "education/tfrmmufredatekle.h"
#include "education/zenginmetin.h"
#include "finance/finansortak.h"
#include "formats/rtf.h"
#include "tests/support/testdatabase.h"
#include "ui/editors.h"
#include "ui/fieldform.h"
#include "ui/grid.h"
#include "ui/msg.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QtTest>

using formats::RichParagraph;
using formats::RichText;

namespace {

// Gives a test its own database, connection and folder, and stands in for the user. A test sets
// editorIsi and then calls a list method such as YeniKayit or Incele; the dialog handler passes
// the editor to that function and returns its result as the dialog's. Questions take their answers
// from ui::msg::script, and printouts end up in basilan. The screens work through dm while the
// tests read through db, so what a test finds there has been committed. The handlers are global
// and hold this object, so two fixtures must not be alive together.
struct Fixture {
  // Declared before dm, so it is destroyed after it: the connection is gone before the database
  // is.
  TestDatabase db;
  TdModulKres dm;
  QTemporaryDir dir;
  int donem = 0;
  // Returns the dialog result. It can be replaced between two openings, and while it is empty
  // dialogs are rejected.
  std::function<int(TfrmMufredatEkle &)> editorIsi;
  QString basilan; // the text of the last printout

  Fixture() {
    // The session is global, so values left by an earlier test are wiped before the new ones are
    // set.
    kres::session() = kres::Session{};
    kres::session().branch = QStringLiteral("1");
    kres::session().userName = QStringLiteral("MERVE");
    db.execute("insert into DONEM (DONEMADI, SUBENO) values ('2024-2025', '1')");
    // The term was inserted just before into a new database, so the highest key is its key.
    donem = db.scalar("select max(ID) from DONEM").toInt();
    kres::session().term = donem;
    // Four people for the teacher list. It should offer the two with DURUMU 0 and OGRETMENMI 1;
    // the third fails on DURUMU 1, the fourth on OGRETMENMI 0.
    for (const char *p : {"insert into PERSONEL (ADISOYADI, DURUMU, OGRETMENMI) values"
                          " ('Zeynep Işık', 0, 1)",
                          "insert into PERSONEL (ADISOYADI, DURUMU, OGRETMENMI) values"
                          " ('Ayşe Öztürk', 0, 1)",
                          "insert into PERSONEL (ADISOYADI, DURUMU, OGRETMENMI) values"
                          " ('Şule Ayrıldı', 1, 1)",
                          "insert into PERSONEL (ADISOYADI, DURUMU, OGRETMENMI) values"
                          " ('Gül Sekreter', 0, 0)"})
      db.execute(QString::fromUtf8(p));
    QString hata;
    // QVERIFY would merely return from the constructor and let the test go on unconnected, so a
    // failed connection ends the program.
    if (!dm.Baglan(db.location(), {}, {}, &hata))
      qFatal("%s", qPrintable(hata));
    // Starts scripted answers with none queued. Until a test adds some, a question gets No, or
    // Cancel where that is offered.
    ui::msg::script();
    finans::setDiyalogIsleyici([this](QDialog &d) {
      auto *e = qobject_cast<TfrmMufredatEkle *>(&d);
      // Another kind of dialog, or an editor nobody prepared for, falls through to reject, so a
      // test does not hang waiting for a user.
      if (e && editorIsi)
        return editorIsi(*e);
      d.reject();
      return int(QDialog::Rejected);
    });
    // The text is copied during the call, so the test does not depend on how long the document
    // lives.
    egitim::setYazdirmaIsleyici(
        [this](QTextDocument &belge, const QString &) { basilan = belge.toPlainText(); });
  }
  // The handlers captured this, so they are removed before the members go; a later dialog would
  // otherwise call into a dead object.
  ~Fixture() {
    egitim::setYazdirmaIsleyici({});
    finans::setDiyalogIsleyici({});
    ui::msg::endScript();
  }
  // Adds an entry past the editor, under the branch and term of the session. Call it before the
  // list is built, as the tests do, so that the list reads the row. An empty description is stored
  // as null, not as empty text.
  void kayit(const char *tarih, const char *konu, const QString &aciklama = {}) {
    db.execute("insert into MUFREDAT (TARIH, KONU, ACIKLAMA, SUBENO, DONEMID) values"
               " (:t, :k, :a, '1', :d)",
               {{"t", QDate::fromString(QString::fromLatin1(tarih), "yyyy-MM-dd")},
                {"k", QString::fromUtf8(konu)},
                {"a", aciklama.isEmpty() ? QVariant() : aciklama},
                {"d", donem}});
  }
  // Writes a file into the temporary folder and returns its path. The QFile closes when the
  // function ends, so the content is complete by the time the caller uses it. A repeated name
  // overwrites the earlier file.
  QString dosya(const QString &ad, const QByteArray &icerik) {
    const QString yol = dir.filePath(ad);
    QFile f(yol);
    f.open(QIODevice::WriteOnly);
    f.write(icerik);
    return yol;
  }
  // Returns the first line of each message, as "A\rB" gives "A", and empties the log. Each call
  // therefore reports just what was shown since the last one.
  QStringList mesajlar() {
    QStringList out;
    for (const auto &s : ui::msg::shown())
      out << s.text.section('\r', 0, 0);
    ui::msg::clearShown();
    return out;
  }
};

// Builds a bold, centred 14 point heading followed by one bullet per string, so two strings make
// three paragraphs. The tests count on the heading at index 0 and on a left indent of 30 for the
// bullets.
RichText madde(const QStringList &satirlar) {
  RichText t;
  RichParagraph baslik;
  baslik.runs = {{QStringLiteral("Sonbahar"), {QStringLiteral("DejaVu Sans"), 14, true}}};
  baslik.alignment = formats::Alignment::Center;
  t.paragraphs << baslik;
  for (const QString &s : satirlar) {
    RichParagraph p;
    p.bullet = true;
    p.leftIndent = 30;
    p.runs = {{s, {QStringLiteral("DejaVu Sans"), 11}}};
    t.paragraphs << p;
  }
  return t;
}

} // namespace

// The tests share nothing but the global handlers and session, which a Fixture sets up afresh.
// Those on stored entries follow one pattern: prepare rows, build the list, set editorIsi, call
// the list, read the table.
class TestMufredat : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void yeniKayitKaydedilir();
  void kapatSaklamaz();
  void sorgulaVeSil();
  void dosyaBirakma();
  void yazdir();
  void editorAraclari();
  void ekranGoruntusu();
};

// "Yeni Kayıt" opens the editor on a new row with today, the branch and the
// term; the teacher list holds the working teachers; "Kaydet" stores the
// formatted description as RTF and commits.
void TestMufredat::yeniKayitKaydedilir() {
  Fixture f;
  TfrmMufredat liste(f.dm.db);
  // Collected in the editor function and checked outside it: that function returns an int, and the
  // bare return inside QCOMPARE would not compile there.
  QStringList ogretmenler;
  f.editorIsi = [&](TfrmMufredatEkle &e) {
    auto *kutu = qobject_cast<QComboBox *>(e.form()->editor("OGRETMEN"));
    for (int i = 0; i < kutu->count(); ++i)
      ogretmenler << kutu->itemText(i);
    e.form()->dataset()->setValue("KONU", QStringLiteral("Mevsimler ve ağaçlar"));
    e.form()->dataset()->setValue("OGRETMEN", QStringLiteral("Ayşe Öztürk"));
    e.editor()->setZengin(
        madde({QStringLiteral("Yapraklar sararır"), QStringLiteral("Göçmen kuşlar")}));
    return e.Kaydet() ? int(QDialog::Accepted) : int(QDialog::Rejected);
  };
  liste.YeniKayit();
  // A blank choice in the box is not a teacher and is left out of the comparison.
  ogretmenler.removeAll(QString());
  // Zeynep was inserted first but is expected second, so the list is sorted by name.
  QCOMPARE(ogretmenler, (QStringList{"Ayşe Öztürk", "Zeynep Işık"}));
  // value(0) gives an empty map when no row was stored, so the checks below fail instead of
  // reading past the end.
  const QVariantMap r = f.db.rows("select * from MUFREDAT").value(0);
  QCOMPARE(r.value("KONU").toString(), QStringLiteral("Mevsimler ve ağaçlar"));
  QCOMPARE(r.value("TARIH").toDate(), QDate::currentDate());
  QCOMPARE(r.value("SUBENO").toString(), QStringLiteral("1"));
  QCOMPARE(r.value("DONEMID").toInt(), f.donem);
  const QString rtf = r.value("ACIKLAMA").toString();
  QVERIFY(rtf.startsWith("{\\rtf1"));
  // Latin-1 has no ş or ğ, so such letters must already be RTF escapes in the stored text. The
  // plain text check below would show any that were lost.
  const formats::RtfReadResult okunan = formats::readRtf(rtf.toLatin1());
  QVERIFY(okunan.ok());
  // One heading and two bullets. A wrong number stops the test before the paragraphs are indexed.
  QCOMPARE(okunan.text.paragraphs.size(), 3);
  QVERIFY(okunan.text.paragraphs[1].bullet && okunan.text.paragraphs[2].bullet);
  QVERIFY(okunan.text.paragraphs[0].runs[0].format.bold);
  QCOMPARE(okunan.text.plainText(), QStringLiteral("Sonbahar\nYapraklar sararır\nGöçmen kuşlar"));
  QCOMPARE(liste.tblMufredat()->rowCount(), 1);
  // Nothing may stay cached in the list after the editor has saved.
  QVERIFY(!liste.tblMufredat()->isModified());

  // Opened again, the editor shows what was stored.
  RichText gorulen;
  f.editorIsi = [&](TfrmMufredatEkle &e) {
    gorulen = e.editor()->zengin();
    e.reject();
    return int(QDialog::Rejected);
  };
  liste.Incele();
  QCOMPARE(gorulen, okunan.text);
}

// "Kapat" keeps nothing: a new row goes away, an edited row is as stored.
void TestMufredat::kapatSaklamaz() {
  Fixture f;
  f.kayit("2024-10-01", "Renkler");
  TfrmMufredat liste(f.dm.db);
  // The same function serves both openings: it first changes the new row of YeniKayit, then the
  // stored row of Incele.
  f.editorIsi = [&](TfrmMufredatEkle &e) {
    e.form()->dataset()->setValue("KONU", QStringLiteral("Değişti"));
    e.reject();
    return int(QDialog::Rejected);
  };
  liste.YeniKayit();
  QCOMPARE(liste.tblMufredat()->rowCount(), 1);
  QVERIFY(!liste.tblMufredat()->isModified());
  liste.Incele();
  QCOMPARE(liste.tblMufredat()->value("KONU").toString(), QStringLiteral("Renkler"));
  QCOMPARE(f.db.scalar("select count(*) from MUFREDAT").toInt(), 1);
  QCOMPARE(f.db.scalar("select KONU from MUFREDAT").toString(), QStringLiteral("Renkler"));
}

// The rows go in as 3, 1 and 2 October and are listed by date. From 2 October two remain, and with
// 2 October as the end too, one: both limits include their own day.
void TestMufredat::sorgulaVeSil() {
  Fixture f;
  {
    // In its own block, so this list is closed before the rows are added.
    TfrmMufredat bos(f.dm.db);
    QVERIFY(!bos.Sil());
    QVERIFY(ui::msg::shown().isEmpty()); // nothing asked on an empty list
  }
  f.kayit("2024-10-03", "Üç");
  f.kayit("2024-10-01", "Bir");
  f.kayit("2024-10-02", "İki");
  TfrmMufredat liste(f.dm.db);
  QCOMPARE(liste.tblMufredat()->value(0, "KONU").toString(), QStringLiteral("Bir"));
  liste.tarih1()->setDate(QDate(2024, 10, 2));
  liste.Sorgula();
  QCOMPARE(liste.tblMufredat()->rowCount(), 2);
  liste.tarih2()->setDate(QDate(2024, 10, 2));
  liste.Sorgula();
  QCOMPARE(liste.tblMufredat()->rowCount(), 1);
  // An empty date field sets no limit, so all three rows return.
  liste.tarih1()->setText(QString());
  liste.tarih2()->setText(QString());
  liste.Sorgula();
  QCOMPARE(liste.tblMufredat()->rowCount(), 3);
  // Row 1 in date order is "İki", the entry that must be missing at the end.
  liste.tblMufredat()->setCurrentRow(1);
  QVERIFY(!liste.Sil()); // answered No
  ui::msg::script({true});
  QVERIFY(liste.Sil());
  // The question answered No is in the log as well, so the last one is taken.
  const auto soru = ui::msg::shown().last();
  QCOMPARE(soru.text, QStringLiteral("Silmek İstiyor musunuz?"));
  QCOMPARE(soru.icon, ui::msg::Icon::Warning);
  QCOMPARE(f.db.scalar("select count(*) from MUFREDAT").toInt(), 2);
  QCOMPARE(f.db.scalar("select count(*) from MUFREDAT where KONU = 'İki'").toInt(), 0);
}

// A dropped file replaces the description; changes made before are saved on
// Yes, kept unsaved on No, and Cancel stops the drop. Damaged, binary and
// too large files are refused with nothing changed.
void TestMufredat::dosyaBirakma() {
  Fixture f;
  f.kayit("2024-10-01", "Renkler", egitim::zengindenSaklanan(RichText::fromPlainText("Eski")));
  TfrmMufredat liste(f.dm.db);
  const QString rtf = f.dosya("ders.rtf", formats::writeRtf(madde({QStringLiteral("Çınar")})));
  const QString duz = f.dosya("not.txt", QStringLiteral("Düz metin\nikinci satır\n").toUtf8());
  // Cut after 60 bytes, the RTF still starts properly but its groups are not closed.
  const QString bozuk =
      f.dosya("bozuk.rtf", formats::writeRtf(madde({QStringLiteral("Yarım")})).left(60));
  // The length is given because the data holds zero bytes; as a plain C string it would end after
  // 8 of the 16.
  const QString ikili = f.dosya("resim.png", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  // It begins like real RTF, so size is what gets it refused. The resize to 52,428,800 bytes shows
  // that exactly 50 MB is already too much.
  const QString buyuk = f.dosya("buyuk.rtf", "{\\rtf1 ");
  QFile(buyuk).resize(50LL * 1024 * 1024);
  // A separate function without a result, because QVERIFY and QCOMPARE return nothing and could
  // not stand in editorIsi itself.
  const auto isle = [&](TfrmMufredatEkle &e) {
    QTextEdit *t = e.editor()->metin();
    t->moveCursor(QTextCursor::End);
    t->insertPlainText(QStringLiteral(" yeni"));
    QVERIFY(e.editor()->degisti());
    ui::msg::script({true}); // Yes: the entry is saved first
    QVERIFY(e.dosyaBirak(rtf));
    QCOMPARE(f.mesajlar(), QStringList{"Save changes to Untitled?"});
    // Saving before the drop updates the entry being edited and adds no second one.
    QCOMPARE(f.db.scalar("select count(*) from MUFREDAT").toInt(), 1);
    QCOMPARE(egitim::saklanandanZengin(f.db.scalar("select ACIKLAMA from MUFREDAT").toString())
                 .plainText(),
             QStringLiteral("Eski yeni"));
    QCOMPARE(t->toPlainText(), QStringLiteral("Sonbahar\nÇınar"));
    // The dropped file's path becomes the editor's file name, and the next question names it in
    // place of "Untitled".
    QCOMPARE(e.dosyaAdi(), rtf);
    // Nothing was typed since the first drop, yet the question comes again: a dropped text itself
    // counts as an unsaved change.
    QVERIFY(!e.dosyaBirak(duz)); // unanswered: Cancel
    QCOMPARE(f.mesajlar(), QStringList{"Save changes to " + rtf + "?"});
    QCOMPARE(t->toPlainText(), QStringLiteral("Sonbahar\nÇınar"));
    ui::msg::script({false});
    QVERIFY(e.dosyaBirak(duz));
    QCOMPARE(f.mesajlar(), QStringList{"Save changes to " + rtf + "?"});
    // The line break at the end of the file does not become an empty last paragraph.
    QCOMPARE(t->toPlainText(), QStringLiteral("Düz metin\nikinci satır"));
    for (const QString &yol : {bozuk, ikili, buyuk}) {
      // One answer serves one question, so No is queued again for each file.
      ui::msg::script({false});
      QVERIFY(!e.dosyaBirak(yol));
      QCOMPARE(t->toPlainText(), QStringLiteral("Düz metin\nikinci satır"));
    }
    const QStringList m = f.mesajlar();
    // Three files with two messages each, the save question and then the refusal. The refusals are
    // at 1, 3 and 5, in the order of the loop above.
    QCOMPARE(m.size(), 6);
    QVERIFY(m[1].startsWith("RTF dosyası bozuk"));
    QVERIFY(m[3].startsWith("Bu dosya düz metin ya da RTF değil"));
    QVERIFY(m[5].startsWith("Dosya çok büyük (50 MB)"));
  };
  // Runs the checks and then saves, so the text of the last accepted file is what the table must
  // hold.
  f.editorIsi = [&](TfrmMufredatEkle &e) {
    isle(e);
    return e.Kaydet() ? int(QDialog::Accepted) : int(QDialog::Rejected);
  };
  liste.Incele();
  QCOMPARE(egitim::saklanandanZengin(f.db.scalar("select ACIKLAMA from MUFREDAT").toString())
               .plainText(),
           QStringLiteral("Düz metin\nikinci satır"));
}

// The second entry has no description and must still be printed with its date and topic.
void TestMufredat::yazdir() {
  Fixture f;
  f.kayit("2024-10-01", "Renkler", egitim::zengindenSaklanan(madde({QStringLiteral("Kırmızı")})));
  f.kayit("2024-10-02", "Sayılar");
  TfrmMufredat liste(f.dm.db);
  liste.Yazdir();
  QVERIFY(f.basilan.startsWith(QStringLiteral("Günlük İşlenen Dersler")));
  QVERIFY(f.basilan.contains(QStringLiteral("Konu: Renkler")));
  QVERIFY(f.basilan.contains(QStringLiteral("Sonbahar\nKırmızı")));
  QVERIFY(f.basilan.contains(QStringLiteral("02.10.2024")));
  QVERIFY(f.basilan.contains(QStringLiteral("Sayılar")));
}

// The toolbar acts on the selection; the ruler shows and sets the
// paragraph's indents; the text round-trips through the document.
void TestMufredat::editorAraclari() {
  // The editor is tested alone, with no database and no Fixture.
  egitim::ZenginMetinEditoru e;
  const RichText t = madde({QStringLiteral("Bir"), QStringLiteral("İki")});
  e.setZengin(t);
  QCOMPARE(e.zengin(), t);
  // Loading a text is not a change by the user; otherwise an entry just opened would already ask
  // to be saved.
  QVERIFY(!e.degisti());
  QTextEdit *m = e.metin();
  QTextCursor c = m->textCursor();
  c.movePosition(QTextCursor::Start);
  c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
  // textCursor returns a copy, so the selection takes effect only once it is set back. It covers
  // the whole heading, and the buttons and size box must follow it.
  m->setTextCursor(c);
  QVERIFY(e.eylem("Kalın")->isChecked());
  QVERIFY(e.eylem("Ortala")->isChecked());
  QVERIFY(!e.eylem("Madde İşaretleri")->isChecked());
  QVERIFY(e.eylem("Kes")->isEnabled());
  QCOMPARE(e.boyut()->value(), 14);
  // These calls act on the selected heading. It was bold from the start, which is why three flags
  // are expected although just two are set here.
  e.setItalik(true);
  e.setAltiCizili(true);
  e.setHizalama(Qt::AlignRight);
  e.setBoyut(18);
  RichText z = e.zengin();
  QCOMPARE(z.paragraphs[0].alignment, formats::Alignment::Right);
  QCOMPARE(z.paragraphs[0].runs[0].format,
           (formats::CharFormat{"DejaVu Sans", 18, true, true, true}));
  QVERIFY(e.degisti());
  // The second paragraph: a bullet whose indents the ruler shows and sets.
  c.movePosition(QTextCursor::NextBlock);
  m->setTextCursor(c);
  QVERIFY(e.eylem("Madde İşaretleri")->isChecked());
  QCOMPARE(e.cetvel()->sol(), 30.0);
  // The order is first line, left, right, as the three checks below show.
  e.setGirintiler(-12, 48, 20);
  // Read again because z is a copy taken before the indents changed.
  z = e.zengin();
  QCOMPARE(z.paragraphs[1].leftIndent, 48.0);
  QCOMPARE(z.paragraphs[1].firstLineIndent, -12.0);
  QCOMPARE(z.paragraphs[1].rightIndent, 20.0);
  e.setMadde(false);
  QVERIFY(!e.zengin().paragraphs[1].bullet);
  e.yeni();
  // A QTextDocument keeps one empty block even when cleared; that block must not come back as a
  // paragraph.
  QVERIFY(e.zengin().paragraphs.isEmpty());
}

// The screens at the office screen size, for looking at them.
void TestMufredat::ekranGoruntusu() {
  const QString klasor = qEnvironmentVariable("YUVA_SCREENSHOT_DIR");
  if (klasor.isEmpty())
    QSKIP("YUVA_SCREENSHOT_DIR not set");
  Fixture f;
  f.kayit("2024-10-01", "Renkler ve mevsimler",
          egitim::zengindenSaklanan(madde({"Kırmızı", "Sarı"})));
  TfrmMufredat liste(f.dm.db);
  liste.resize(900, 560);
  liste.show();
  // Lets the window system lay out and paint the window before it is grabbed.
  QTest::qWait(50);
  liste.grab().save(QDir(klasor).filePath("mufredat_liste.png"));
  f.editorIsi = [&](TfrmMufredatEkle &e) {
    e.resize(1000, 700);
    // The handler stands in place of the modal call, so the editor has to be shown here to be
    // pictured.
    e.show();
    QTest::qWait(50);
    e.grab().save(QDir(klasor).filePath("mufredat_editor.png"));
    e.reject();
    return int(QDialog::Rejected);
  };
  liste.Incele();
}

QTEST_MAIN(TestMufredat)
#include "tst_mufredat.moc"
