// The note, debtor and staff payment reports on a small fixture of two
// branches: which notes each filter lists, the SMS recipients built from the
// list, the statement's collection rows, the payment summary, the staff
// payment dialog's checks and the printed totals of every template.

#include "data/fb/dataset.h"
#include "data/helpers.h"
#include "ekranfixture.h"
#include "finance/senetraporlari.h"
#include "finance/tfrmodemedurumraporu.h"
#include "finance/tfrmpersonelodemeekle.h"
#include "finance/tfrmraporborcluogrenci.h"
#include "finance/tfrmraporodemedurum.h"
#include "finance/tfrmraporpersonelodeme.h"
#include "finance/tfrmraporsenet.h"
#include "reporting/engine/report.h"
#include "ui/editors.h"
#include "ui/fieldform.h"
#include "ui/grid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

using Filtre = finans::SenetRaporFiltre;

namespace {

// The text of a report as printed to PDF, read back by pdftotext. With
// YUVA_PDF_DIR set, every PDF is also kept there to be looked at.
QString pdfMetni(report::Report &r) {
  // The directory and its PDF are removed when the function returns, so a copy to be kept must be
  // made before that.
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
  // A failed export gives an empty text, and so does a failed or missing pdftotext further down.
  // The callers' contains() checks then fail instead of reading old output.
  if (!r.exportPdf(pdf))
    return {};
  // The counter runs through the whole process, so two reports with the same title get different
  // names, such as 01_ and 02_ before the title. QFile::copy does not overwrite, so empty the
  // directory before a new run.
  static int sira = 0;
  if (const QString kopya = qEnvironmentVariable("YUVA_PDF_DIR"); !kopya.isEmpty())
    QFile::copy(pdf, QDir(kopya).filePath(QStringLiteral("%1_%2.pdf")
                                              .arg(++sira, 2, 10, QLatin1Char('0'))
                                              .arg(r.layout().title)));
  QProcess p;
  // With -layout the columns of a table row stay on one text line, and the dash sends the text to
  // standard output instead of a file.
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  if (!p.waitForFinished(60000))
    return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Two students of branch 1 in the active term (Ayşe with both parents'
// mobiles, Can with only his mother's), one of branch 2, one of another term
// and a prospect; their notes carry a label in ACIKLAMA.
struct RaporFixture : EkranFixture {
  int can = 0, deniz = 0, eski = 0, aday = 0, digerDonem = 0, sube2Donem = 0;
  // The underscore is needed because "not" is an operator word in C++. Labels must be unique
  // within a fixture, since a repeated one would replace the earlier ID.
  QMap<QString, int> not_; // label -> SENETLER.ID
  // A fixed day handed to the screens that compare with today. The note of 10 March is then
  // overdue and the one of 16 March due tomorrow, whenever the test runs.
  const QDate bugun{2025, 3, 15};

  int egitim(int ogr, int donemId, const QString &durum = QStringLiteral("Devam Ediyor")) {
    return ekle("insert into EGITIMLER (OGRENCIID, DONEMI, DURUMU) values (:o, :d, :s)"
                " returning ID",
                {{"o", ogr}, {"d", donemId}, {"s", durum}});
  }
  // Adds one note with branch 1, the active term, not cancelled and not with a lawyer, unless `ek`
  // says otherwise. A paid amount of 0 leaves payment and payment date empty; any other amount is
  // dated on the due date, which the payment range test relies on.
  void senetEkle(const QString &etiket, int ogr, const QDate &vade, double tutar, double odenen,
                 const QVariantMap &ek = {}) {
    QVariantMap p{{"o", ogr},
                  {"v", vade},
                  {"m", QVariant::fromValue(tl(tutar))},
                  {"p", odenen > 0 ? QVariant::fromValue(tl(odenen)) : QVariant()},
                  {"od", odenen > 0 ? vade : QDate()},
                  {"a", etiket},
                  {"sube", ek.value("sube", "1")},
                  {"d", ek.value("donem", donem)},
                  {"i", ek.value("iptal", 0)},
                  {"av", ek.value("avukat", 0)},
                  {"ref", ek.value("referans")}};
    p.insert("tur", ek.value("tur", QStringLiteral("Sözleşme Senedi")));
    // The label goes into ACIKLAMA, so a listing can be compared by readable names, and the
    // returned ID is kept for tests that link cash rows to a note.
    not_[etiket] = ekle("insert into SENETLER (OGRENCIID, VADETARIHI, VADEMIKTARI, ODEMEMIKTARI,"
                        " ODEMETARIHI, ACIKLAMA, SUBENO, DONEMID, IPTAL, AVUKATDURUM, REFERANS,"
                        " SENETTURU) values (:o, :v, :m, :p, :od, :a, :sube, :d, :i, :av, :ref,"
                        " :tur) returning ID",
                        p);
  }

  RaporFixture() {
    // Ayşe is the one student given a mobile of her own. The SMS test uses this to tell the
    // student's number from the parents' numbers.
    db.execute("update OGRENCI set OGRENCICEPTEL = '0532 111 22 33' where ID = :i",
               {{"i", ogrenciId}});
    egitim(ogrenciId, donem);
    db.execute("insert into ANNEBILGISI (OGRENCIID, ADISOYADI, CEPTELEFONU)"
               " values (:o, 'Fatma Çelik', '0(505) 123-45-67')",
               {{"o", ogrenciId}});
    db.execute("insert into BABABILGISI (OGRENCIID, ADISOYADI, CEPTELEFONU)"
               " values (:o, 'Ali Çelik', '0506 765 43 21')",
               {{"o", ogrenciId}});
    can = ogrenci(QStringLiteral("Can"), QStringLiteral("Işık"));
    // The cancelled enrolment is what the filters on leavers and on enrolment status act on. Can's
    // notes themselves are not cancelled.
    egitim(can, donem, QStringLiteral("İptal"));
    db.execute("insert into ANNEBILGISI (OGRENCIID, ADISOYADI, CEPTELEFONU)"
               " values (:o, 'Gül Işık', '0507 000 00 01')",
               {{"o", can}});
    sube2Donem =
        ekle("insert into DONEM (DONEMADI, SUBENO) values ('2024-2025', '2') returning ID");
    deniz = ogrenci(QStringLiteral("Deniz"), QStringLiteral("Ak"), QStringLiteral("2"));
    // The student's term row is moved to the term of branch 2, so this student belongs to no term
    // of branch 1.
    db.execute("update DONEMOGRENCI set DONEM = :d where OGRENCIID = :o",
               {{"d", sube2Donem}, {"o", deniz}});
    egitim(deniz, sube2Donem);
    digerDonem =
        ekle("insert into DONEM (DONEMADI, SUBENO) values ('2023-2024', '1') returning ID");
    eski = ogrenci(QStringLiteral("Ece"), QStringLiteral("Eski"));
    db.execute("insert into DONEMOGRENCI (DONEM, OGRENCIID) values (:d, :o)",
               {{"d", digerDonem}, {"o", eski}});
    // Ece is enrolled in both terms but her note belongs to the older one. It is therefore absent
    // from an active-term list and comes in once the term limit is lifted.
    egitim(eski, donem);
    egitim(eski, digerDonem);
    aday = ogrenci(QStringLiteral("Aday"), QStringLiteral("Öğrenci"));
    // KAYITTURU 0 is what makes the student a prospect. The enrolment and the note below are
    // otherwise ordinary, so nothing else would keep that note out of the lists.
    db.execute("update OGRENCI set KAYITTURU = 0 where ID = :i", {{"i", aday}});
    egitim(aday, donem);

    // The expected totals rest on these amounts. The contract notes of branch 1 in the active
    // term, without the cancelled one, come to 4 x 1000 + 2 x 750.25 = 5500.50. Paid are 1000 +
    // 400 + 750.25 = 2150.25, which leaves 3350.25.
    senetEkle("odendi", ogrenciId, {2025, 1, 10}, 1000, 1000);
    senetEkle("kismi", ogrenciId, {2025, 2, 10}, 1000, 400);
    senetEkle("gecikmis", ogrenciId, {2025, 3, 10}, 1000, 0);
    senetEkle("yarin", ogrenciId, {2025, 3, 16}, 1000, 0);
    senetEkle("iptal", ogrenciId, {2025, 4, 10}, 500, 0, {{"iptal", 1}});
    senetEkle("avukat", can, {2025, 1, 5}, 750.25, 0, {{"avukat", 1}});
    senetEkle("can_odendi", can, {2025, 2, 5}, 750.25, 750.25);
    senetEkle("etkinlik", ogrenciId, {2025, 3, 1}, 90, 0,
              {{"referans", "Etkinlik Öğrenci"}, {"tur", "Etkinlik Senedi"}});
    senetEkle("sube2", deniz, {2025, 3, 1}, 800, 0, {{"sube", "2"}, {"donem", sube2Donem}});
    senetEkle("eski", eski, {2024, 3, 1}, 600, 0, {{"donem", digerDonem}});
    senetEkle("aday", aday, {2025, 3, 1}, 300, 0);
  }

  // The starting point for the filter tests: branch 1 in its active term, everything else at its
  // default. With the defaults the query lists fully paid notes.
  Filtre filtre() const {
    Filtre f;
    f.sube = QStringLiteral("1");
    f.aktifDonem = donem;
    return f;
  }

  // The labels of the notes a filter lists, in list order.
  QStringList listele(const Filtre &f) {
    fb::Transaction tr(db.connection());
    fb::Query q(tr, QString());
    // The query starts empty and gets its statement and values from the report's own query
    // builder. The tests thus run the same query without opening a screen.
    kres::queries::apply(q, finans::senetTahsilatSorgusu(f));
    q.exec();
    QStringList l;
    while (q.next())
      l << q.value(QStringLiteral("ACIKLAMA")).toString();
    return l;
  }
};

} // namespace

// The report handler set with setRaporIsleyici() is shared by the process and outlasts the test
// that set it. A test that makes a screen print must set its own first, because an earlier one may
// refer to locals that are gone.
class TestSenetRaporlari : public QObject {
  Q_OBJECT
private slots:
  void filtreler_data();
  void filtreler();
  void siralamalar();
  void smsAlicilari();
  void ekranListeleYazdirir();
  void borcluListesi();
  void ogrenciOdemeDurumu();
  void odemeDurumOzeti();
  void personelOdemesiKontrolleri_data();
  void personelOdemesiKontrolleri();
  void personelOdemesiKaydeder();
  void personelOdemeRaporu();
  void tarihAraliklari();
};

// Each row holds a change to the fixture's base filter and the labels expected from it. The rows
// are built before any fixture exists, so they cannot use IDs from the database.
void TestSenetRaporlari::filtreler_data() {
  QTest::addColumn<std::function<void(Filtre &)>>("ayar");
  QTest::addColumn<QStringList>("beklenen");
  using L = QStringList;
  // Test data must have exactly the type of its column. Passing the lambda through this helper
  // turns it into the std::function that the column was declared with.
  auto ayar = [](std::function<void(Filtre &)> f) { return f; };
  QTest::newRow("ödenenler (varsayılan)") << ayar([](Filtre &) {}) << L{"odendi", "can_odendi"};
  // Left out always: the prospect's note, the activity note, the other
  // branch's and the other term's.
  QTest::newRow("ödenmeyenler") << ayar([](Filtre &f) { f.durum = Filtre::Durum::Odenmeyen; })
                                << L{"kismi", "gecikmis", "yarin", "avukat"};
  QTest::newRow("tümü") << ayar([](Filtre &f) { f.durum = Filtre::Durum::Tumu; })
                        << L{"odendi", "kismi", "gecikmis", "yarin", "avukat", "can_odendi"};
  QTest::newRow("tümü, iptaller dahil") << ayar([](Filtre &f) {
    f.durum = Filtre::Durum::Tumu;
    f.iptallerDahil = true;
  }) << L{"odendi", "kismi", "gecikmis", "yarin", "iptal", "avukat", "can_odendi"};
  // Asking for cancelled notes alone is not enough: while iptallerDahil is off they are filtered
  // out as well, and nothing remains. The next row turns it on and gets the one cancelled note.
  QTest::newRow("sadece iptaller, kutusuz hiçbiri")
      << ayar([](Filtre &f) { f.durum = Filtre::Durum::SadeceIptaller; }) << L{};
  QTest::newRow("sadece iptaller, kutuyla") << ayar([](Filtre &f) {
    f.durum = Filtre::Durum::SadeceIptaller;
    f.iptallerDahil = true;
  }) << L{"iptal"};
  QTest::newRow("avukattakiler") << ayar([](Filtre &f) {
    f.durum = Filtre::Durum::Tumu;
    f.avukattakiler = true;
  }) << L{"avukat"};
  // Both of Can's notes drop out because his enrolment is cancelled, whether they are paid or not.
  QTest::newRow("ayrılanlar hariç") << ayar([](Filtre &f) {
    f.durum = Filtre::Durum::Tumu;
    f.ayrilanlariDahilEtme = true;
  }) << L{"odendi", "kismi", "gecikmis", "yarin"};
  QTest::newRow("kayıt durumu İptal") << ayar([](Filtre &f) {
    f.durum = Filtre::Durum::Tumu;
    f.kayitDurumu = QStringLiteral("İptal");
  }) << L{"avukat", "can_odendi"};
  // Both ends fall on a due date: can_odendi is due on 5 February and gecikmis on 10 March. If
  // either end were exclusive, one of them would be missing.
  QTest::newRow("vade aralığı, uçlar dahil") << ayar([](Filtre &f) {
    f.durum = Filtre::Durum::Tumu;
    f.vade1 = QDate(2025, 2, 5);
    f.vade2 = QDate(2025, 3, 10);
  }) << L{"kismi", "gecikmis", "can_odendi"};
  // Without a start the list reaches back to the note of 5 January. The note due on 16 March is
  // one day past the end and stays out.
  QTest::newRow("yalnız vade sonu") << ayar([](Filtre &f) {
    f.durum = Filtre::Durum::Odenmeyen;
    f.vade2 = QDate(2025, 3, 15);
  }) << L{"kismi", "gecikmis", "avukat"};
  // Part payments count here: kismi was paid 400 on 10 February. The payment of 10 January lies
  // before the range, and unpaid notes have no payment date to match.
  QTest::newRow("ödeme aralığı") << ayar([](Filtre &f) {
    f.durum = Filtre::Durum::Tumu;
    f.odeme1 = QDate(2025, 2, 1);
    f.odeme2 = QDate(2025, 2, 28);
  }) << L{"kismi", "can_odendi"};
  QTest::newRow("taksit açıklaması birebir") << ayar([](Filtre &f) {
    f.durum = Filtre::Durum::Tumu;
    f.taksitAciklama = QStringLiteral("gecikmis");
  }) << L{"gecikmis"};
  // The texts must be compared as plain values. Joined into the statement, their conditions would
  // be true and list notes, so an empty result shows they stayed data.
  QTest::newRow("yazılan metin SQL olmaz") << ayar([](Filtre &f) {
    f.durum = Filtre::Durum::Tumu;
    f.taksitAciklama = QStringLiteral("x' or '1'='1");
    f.ozelAlan = QStringLiteral("' or 1=1 --");
  }) << L{};
  QTest::newRow("şube 2, kendi dönemi") << ayar([](Filtre &f) {
    f.durum = Filtre::Durum::Tumu;
    f.sube = QStringLiteral("2");
  }) << L{"sube2"};
}

void TestSenetRaporlari::filtreler() {
  QFETCH(std::function<void(Filtre &)>, ayar);
  QFETCH(QStringList, beklenen);
  RaporFixture fx;
  Filtre f = fx.filtre();
  // Set before the row's change is applied, so a row could still choose another order.
  f.sira = Filtre::Sira::VadeTarihi;
  ayar(f);
  // The term of branch 2 gets its ID when the fixture is built, so it is filled in here and not in
  // the data row.
  if (f.sube == QLatin1String("2"))
    f.donem = fx.sube2Donem;
  QStringList l = fx.listele(f);
  QStringList b = beklenen;
  // Compared as sets here; the order has its own test.
  l.sort();
  b.sort();
  QCOMPARE(l, b);
}

void TestSenetRaporlari::siralamalar() {
  RaporFixture fx;
  Filtre f = fx.filtre();
  f.durum = Filtre::Durum::Tumu;
  f.sira = Filtre::Sira::VadeTarihi;
  // By due date the two students mix: 5 and 10 January, 5 and 10 February, then 10 and 16 March.
  QCOMPARE(fx.listele(f),
           (QStringList{"avukat", "odendi", "can_odendi", "kismi", "gecikmis", "yarin"}));
  f.sira = Filtre::Sira::Isim; // Ayşe before Can, each by due date
  QCOMPARE(fx.listele(f),
           (QStringList{"odendi", "kismi", "gecikmis", "yarin", "avukat", "can_odendi"}));
  // Every term: the older term's note of Ece comes in too, since she has an
  // enrolment row of the active term.
  f.tumDonemler = true;
  QVERIFY(fx.listele(f).contains("eski"));
  // A chosen term binds the note and the student's enrolment.
  f.tumDonemler = false;
  // The term limit has to be back on for the chosen term to count. Ece's 2024 note is the one that
  // belongs to it.
  f.donem = fx.digerDonem;
  QCOMPARE(fx.listele(f), QStringList{"eski"});
}

void TestSenetRaporlari::smsAlicilari() {
  RaporFixture fx;
  TfrmRaporSenet r(fx.baglanti());
  // Unpaid notes due up to 10 March, so the note of 16 March gets no message.
  r.odenmeyenler()->setChecked(true);
  r.vade2()->setDate(QDate(2025, 3, 10));
  // Listele() also hands a report to the handler. An empty handler lets the list fill without
  // printing or showing anything.
  finans::setRaporIsleyici([](report::Report &, finans::RaporModu) {});
  // There is nobody to write to before a list exists, so the button becomes usable with the first
  // filled list.
  QVERIFY(!r.smsDugmesi()->isEnabled());
  r.Listele();
  QVERIFY(r.smsDugmesi()->isEnabled());
  // kismi, gecikmis (Ayşe) and avukat (Can)
  QCOMPARE(r.rpTahsilat()->rowCount(), 3);
  r.anneye()->setChecked(true);
  r.babaya()->setChecked(true);
  const kres::SmsAliciListesi l = r.smsAlicilari();
  // Ayşe: mother and father per note; Can: only his mother has a mobile.
  QCOMPARE(l.size(), 5);
  QCOMPARE(l[0].adisoyadi, "Fatma Çelik");
  // The expected number goes through the same cleaning function as the recipient list, so the
  // check is independent of the brackets and dashes in the stored number.
  QCOMPARE(l[0].telefonu, telefonkarektertemizle(QStringLiteral("0(505) 123-45-67")));
  QCOMPARE(l[1].adisoyadi, "Ali Çelik");
  QCOMPARE(l[0].vadetarihi, QDate(2025, 2, 10));
  // The message carries what is still open, not the face value: 1000 less the 400 already paid.
  QCOMPARE(l[0].tutar.value(), tl(600));
  QCOMPARE(l[4].adisoyadi, "Gül Işık");
  QCOMPARE(l[4].tutar.value(), tl(750.25));
  r.anneye()->setChecked(false);
  r.babaya()->setChecked(false);
  // With both parents off, the student's own mobile is used. The two recipients are the same
  // student, once for each of her two notes.
  r.iletisim()->setChecked(true);
  const kres::SmsAliciListesi ogrenci = r.smsAlicilari();
  QCOMPARE(ogrenci.size(), 2); // Can has no mobile of his own
  QCOMPARE(ogrenci[0].adisoyadi, "Ayşe Çelik");

  // "Sms Gönder" hands the same list to the sending screen.
  kres::SmsAliciListesi alinan;
  // Replaces the sending screen with a function that unpacks the list from its arguments and keeps
  // it. Returning a null pointer means no window is created.
  kres::registerScreen("TfrmSmsGonder", {[&](QWidget *, const QVariantMap &a) -> QWidget * {
                                           alinan = kres::smsAlicilari(
                                               a.value(QString(kres::kSmsAlicilari)));
                                           return nullptr;
                                         },
                                         {}});
  r.SmsGonder();
  // The function above holds `alinan` by reference. Clearing the entry keeps a later call from
  // writing to a variable that no longer exists.
  kres::registerScreen("TfrmSmsGonder", {});
  QVERIFY(alinan == ogrenci);
}

void TestSenetRaporlari::ekranListeleYazdirir() {
  RaporFixture fx;
  TfrmRaporSenet r(fx.baglanti());
  QStringList metinler;
  // Instead of a preview, the handler turns each report into text, so the size of `metinler` also
  // counts how often something was printed.
  finans::setRaporIsleyici(
      [&](report::Report &rapor, finans::RaporModu) { metinler << pdfMetni(rapor); });
  r.tumSenetler()->setChecked(true);
  r.Listele();
  QCOMPARE(r.rpTahsilat()->rowCount(), 6);
  QCOMPARE(metinler.size(), 1);
  // The printed totals are the grid's footer.
  QCOMPARE(r.liste()->footerText(QStringLiteral("VADEMIKTARI")), "5.500,50 TL");
  // The open parts are 600, 1000, 1000 and 750.25; the two paid notes add nothing.
  QCOMPARE(r.liste()->footerText(QStringLiteral("KALAN")), "3.350,25 TL");
  QVERIFY2(metinler[0].contains("5.500,50 TL") && metinler[0].contains("3.350,25 TL"),
           qPrintable(metinler[0]));
  QVERIFY(metinler[0].contains("TAKSİT TAHSİLAT RAPORU"));
  QVERIFY(metinler[0].contains("Ayşe Çelik"));
  QVERIFY(metinler[0].contains("(6 kayıt)"));
  QVERIFY(r.veliListesiDugmesi()->isEnabled());
  // Prints from the list already loaded. It adds a second report without running Listele() again.
  r.VeliTelefonluListe();
  QCOMPARE(metinler.size(), 2);
  QVERIFY(metinler[1].contains("Fatma Çelik") && metinler[1].contains("0506 765 43 21"));
  QVERIFY2(metinler[1].contains("3.350,25 TL"), qPrintable(metinler[1]));

  // A reversed range is refused with a message and lists nothing.
  r.vade1()->setDate(QDate(2025, 3, 1));
  r.vade2()->setDate(QDate(2025, 2, 1));
  // Reading the messages also empties them. This call clears what came before, so the comparison
  // below sees just the message of the next Listele().
  fx.mesajlar();
  r.Listele();
  QCOMPARE(fx.mesajlar(),
           QStringList{"Vade Tarih Aralığı: Başlangıç Tarihi Bitiş Tarihinden Sonra Olamaz!"});
  // The refusal comes before printing, so the number of reports has not grown.
  QCOMPARE(metinler.size(), 2);
  // A filter that selects nothing gives an empty list, not an error.
  r.vade1()->setDate(QDate(2030, 1, 1));
  r.vade2()->setDate(QDate(2030, 1, 31));
  r.Listele();
  QCOMPARE(r.rpTahsilat()->rowCount(), 0);
  // The parent list depends on the rows shown, so its button is switched off again when a new
  // listing is empty.
  QVERIFY(!r.veliListesiDugmesi()->isEnabled());
  QCOMPARE(fx.mesajlar(), QStringList{});
}

void TestSenetRaporlari::borcluListesi() {
  RaporFixture fx;
  TfrmRaporBorcluOgrenci r(fx.baglanti());
  // Must come before Listele(), since by default the report takes in what is due up to this day.
  r.setBugun(fx.bugun);
  QStringList metinler;
  finans::setRaporIsleyici(
      [&](report::Report &rapor, finans::RaporModu) { metinler << pdfMetni(rapor); });
  r.Listele();
  // Ayşe: contract notes 600 + 1000 and the activity note 90 (tomorrow's
  // note and the cancelled one left out); Ece: 600 of an older term; Can's
  // enrolment is cancelled.
  QCOMPARE(r.rpBorclu()->rowCount(), 3);
  QCOMPARE(r.liste()->footerText(QStringLiteral("KALAN")), "2.290,00 TL");
  QVERIFY2(metinler.value(0).contains("2.290,00 TL"), qPrintable(metinler.value(0)));
  r.tumTaksitler()->setChecked(true);
  r.iptalleriGoster()->setChecked(true);
  r.Listele();
  // Every instalment adds tomorrow's 1000, and showing the cancelled enrolments adds Can's 750.25:
  // 2290 + 1000 + 750.25 = 4040.25. The cancelled note of 500 and the prospect's 300 stay out even
  // now.
  QCOMPARE(r.liste()->footerText(QStringLiteral("KALAN")), "4.040,25 TL");
  QVERIFY(metinler.value(1).contains("4.040,25 TL"));
}

void TestSenetRaporlari::ogrenciOdemeDurumu() {
  RaporFixture fx;
  // Two collections of "kismi", one of "odendi", and a down payment.
  const QString tur = QStringLiteral("Sözleşme Senet Tahsilatı");
  // The two collections of kismi add up to the 400 on the note itself. The single 1000 settles
  // odendi in one go and is there to show that it gets no detail rows.
  for (const auto &[etiket, tutar] :
       {std::pair{"odendi", 1000.0}, std::pair{"kismi", 150.0}, std::pair{"kismi", 250.0}})
    fx.db.execute("insert into KASA (REFERANSTURU, REFERANSID, OGRENCIID, ISLEMTURU,"
                  " ISLEMTUTARI, ISLEMTARIHI, SUBENO, DONEMID) values (:t, :r, :o, 1, :m,"
                  " '2025-02-10', '1', :d)",
                  {{"t", tur},
                   {"r", fx.not_.value(etiket)},
                   {"o", fx.ogrenciId},
                   {"m", QVariant::fromValue(tl(tutar))},
                   {"d", fx.donem}});
  fx.db.execute("insert into KASA (REFERANSTURU, OGRENCIID, ISLEMTURU, ISLEMTUTARI, ISLEMTARIHI,"
                " ACIKLAMA, SUBENO, DONEMID) values ('Sözleşme Peşinatı', :o, 1, 2000,"
                " '2024-09-01', 'peşinat', '1', :d)",
                {{"o", fx.ogrenciId}, {"d", fx.donem}});
  TfrmOdemeDurumRaporu r(fx.baglanti());
  r.setOgrenci(fx.ogrenciId, QStringLiteral("Ayşe Çelik"));
  report::Report rapor;
  // Fills the report without showing it, so its data sources can be counted before the printed
  // text is read.
  QVERIFY(r.hazirla(rapor));
  const report::DataSource *detay = rapor.dataSource(QStringLiteral("rpSenetdetay"));
  QVERIFY(detay);
  // Only the note paid in two goes has collection rows.
  QCOMPARE(detay->rowCount(), 2);
  // The down payment is the one row here. The three note collections are not repeated in this
  // list.
  QCOMPARE(rapor.dataSource(QStringLiteral("rpKasa"))->rowCount(), 1);
  // The statement shows every note of Ayşe: four ordinary ones, the cancelled one and the activity
  // note.
  QCOMPARE(rapor.dataSource(QStringLiteral("rpSenet"))->rowCount(), 6);
  const QString metin = pdfMetni(rapor);
  QVERIFY2(metin.contains("Ayşe Çelik") && metin.contains("2.000,00 TL"), qPrintable(metin));
  QCOMPARE(metin.count("Tahsilat:"), 2);
  QVERIFY(metin.contains("150,00 TL") && metin.contains("250,00 TL"));

  // "Listele" with no student asks for one first and stops when none is
  // picked.
  TfrmOdemeDurumRaporu bos(fx.baglanti());
  // The counter shows that no report was handed over at all, rather than an empty one.
  int gosterilen = 0;
  finans::setRaporIsleyici([&](report::Report &, finans::RaporModu) { ++gosterilen; });
  bos.Listele();
  QCOMPARE(gosterilen, 0);
}

void TestSenetRaporlari::odemeDurumOzeti() {
  RaporFixture fx;
  const int soz = fx.sozlesme(tl(5000), tl(500));
  // This ties all of Ayşe's notes to the contract, the cancelled one and the activity note
  // included. The expected sums below depend on it.
  fx.db.execute("update SENETLER set SOZLESMENO = :s where OGRENCIID = :o",
                {{"s", soz}, {"o", fx.ogrenciId}});
  // A second child of the same name with an equal contract keeps its own row.
  const int ikiz = fx.ogrenci(QStringLiteral("Ayşe"), QStringLiteral("Çelik"));
  const int soz2 = fx.sozlesme(tl(5000), tl(500), ikiz);
  fx.db.execute("insert into SENETLER (OGRENCIID, SOZLESMENO, VADETARIHI, VADEMIKTARI, SUBENO,"
                " DONEMID) values (:o, :s, '2025-01-10', 1000, '1', :d)",
                {{"o", ikiz}, {"s", soz2}, {"d", fx.donem}});
  // Paid in advance: no notes, listed with nothing due when no range is set.
  fx.sozlesme(tl(1200), tl(1200), fx.can);
  TfrmRaporOdemeDurum r(fx.baglanti());
  QStringList metinler;
  finans::setRaporIsleyici(
      [&](report::Report &rapor, finans::RaporModu) { metinler << pdfMetni(rapor); });
  r.Listele();
  QCOMPARE(r.rpOdemeDurum()->rowCount(), 3);
  // Ayşe's notes without the cancelled one: 4,000 due (the activity note has
  // no contract), 1,400 paid.
  fb::Dataset *d = r.rpOdemeDurum();
  d->first();
  // Four notes of 1000 and the activity note of 90, which the update above linked to the contract;
  // the cancelled 500 does not count. The twin's note of 1000 brings the footer to 5090, and the
  // prepaid contract adds 0.
  QCOMPARE(finans::para(d->value("ODEYECEGI")), tl(4090));
  QCOMPARE(r.liste()->footerText(QStringLiteral("ODEYECEGI")), "5.090,00 TL");
  QCOMPARE(r.liste()->footerText(QStringLiteral("ODEDIGI")), "1.400,00 TL");
  // 5090 due less the 1400 paid on notes. The down payments of the contracts are not part of these
  // sums.
  QCOMPARE(r.liste()->footerText(QStringLiteral("KALAN")), "3.690,00 TL");
  QVERIFY2(metinler.value(0).contains("3.690,00 TL"), qPrintable(metinler.value(0)));
  // A due range keeps only the contracts with a note in it.
  r.vade1()->setDate(QDate(2025, 3, 1));
  r.vade2()->setDate(QDate(2025, 3, 31));
  r.Listele();
  // Ayşe's notes of 1, 10 and 16 March make 90 + 1000 + 1000 = 2090. The twin's note is due in
  // January and the prepaid contract has none, so both rows vanish.
  QCOMPARE(r.rpOdemeDurum()->rowCount(), 1);
  QCOMPARE(r.liste()->footerText(QStringLiteral("ODEYECEGI")), "2.090,00 TL");
}

// Each row names the one thing left out and the message expected for it. "personel" is not a
// column of the cash row, so the test treats it apart from the field names.
void TestSenetRaporlari::personelOdemesiKontrolleri_data() {
  QTest::addColumn<QString>("eksik");
  QTest::addColumn<QString>("mesaj");
  QTest::newRow("personel") << "personel"
                            << "Personel Seçmediniz!";
  QTest::newRow("işlem şekli") << "ISLEMSEKLI"
                               << "İşlem Şeklini Seçmediniz!";
  QTest::newRow("işlem") << "ISLEM"
                         << "İşlem Seçmediniz!";
  QTest::newRow("tarih") << "ISLEMTARIHI"
                         << "İşlem Tarihini Girmediniz!";
  QTest::newRow("tutar") << "ISLEMTUTARI"
                         << "İşlem Tutarı Sıfırdan Büyük Olmalıdır!";
}

void TestSenetRaporlari::personelOdemesiKontrolleri() {
  QFETCH(QString, eksik);
  QFETCH(QString, mesaj);
  RaporFixture fx;
  const int p = fx.ekle("insert into PERSONEL (ADISOYADI, SUBENO) values ('Zeynep Kaya', '1')"
                        " returning ID");
  const int maas = fx.ekle("insert into GIDERTAN (GIDERLER) values ('Maaş') returning ID");
  // A staff ID of 0 opens the dialog with nobody chosen.
  TfrmPersonelOdemeEkle d(fx.baglanti(), eksik == "personel" ? 0 : p);
  fb::Dataset *k = d.tblKasa();
  k->setValue("ISLEM", maas);
  k->setValue("ISLEMTUTARI", QVariant::fromValue(tl(15000)));
  // The amount is made negative instead of empty, to check that the rule asks for more than zero.
  // The other fields are emptied. ISLEMSEKLI and ISLEMTARIHI are never filled by this test, so the
  // dialog must start with values for them.
  if (eksik == "ISLEMTUTARI")
    k->setValue(eksik, QVariant::fromValue(tl(-5)));
  else if (eksik != "personel")
    k->setValue(eksik, QVariant());
  fx.mesajlar();
  QVERIFY(!d.Kaydet());
  // Exactly one message is expected: the fields that are filled must not complain along with the
  // missing one.
  QCOMPARE(fx.mesajlar(), QStringList{mesaj});
  QCOMPARE(fx.kasaSayisi(), 0);
}

void TestSenetRaporlari::personelOdemesiKaydeder() {
  RaporFixture fx;
  const int p = fx.ekle("insert into PERSONEL (ADISOYADI, SUBENO) values ('Zeynep Kaya', '1')"
                        " returning ID");
  const int maas = fx.ekle("insert into GIDERTAN (GIDERLER) values ('Maaş') returning ID");
  {
    TfrmPersonelOdemeEkle d(fx.baglanti(), 0);
    d.personel()->setCurrentIndex(0);
    // The dialog was opened without a staff member, so this choice made afterwards has to be the
    // one that is saved.
    d.setPersonel(p);
    d.tblKasa()->setValue("ISLEM", maas);
    d.tblKasa()->setValue("ISLEMTUTARI", QVariant::fromValue(tl(15000.5)));
    QVERIFY(d.Kaydet());
  }
  const auto rows = fx.db.rows("select * from KASA");
  QCOMPARE(rows.size(), 1);
  const QVariantMap r = rows[0];
  // The test typed no description, so the text is built from the expense name and the staff
  // member's name.
  QCOMPARE(r.value("ACIKLAMA").toString(), "Maaş(Zeynep Kaya)");
  QCOMPARE(r.value("REFERANSTURU").toString(), "Personel Ödemesi");
  QCOMPARE(r.value("REFERANSID").toInt(), p);
  QCOMPARE(r.value("ISLEMTURU").toInt(), 2);
  // Nor was a payment method set; cash is what the dialog starts with.
  QCOMPARE(r.value("ISLEMSEKLI").toString(), "Nakit");
  QCOMPARE(r.value("SUBENO").toString(), "1");
  QCOMPARE(r.value("KAYDIALAN").toString(), "MERVE");
  QCOMPARE(fx.para(r.value("ALACAK")), tl(15000.5));

  // Edit: the row is read by its ID; a row that is gone opens nothing.
  const qint64 id = r.value("ID").toLongLong();
  {
    // Staff ID 0 is fine here because the person comes from the stored row. The box is locked, so
    // an edit cannot move a payment to someone else.
    TfrmPersonelOdemeEkle d(fx.baglanti(), 0, id);
    QVERIFY(d.bulundu());
    QVERIFY(!d.personel()->isEnabled());
    d.tblKasa()->setValue("ACIKLAMA", QStringLiteral("Aralık maaşı"));
    QVERIFY(d.Kaydet());
  }
  QCOMPARE(fx.db.scalar("select ACIKLAMA from KASA").toString(), "Aralık maaşı");
  // The table holds a single row, so an ID 100 higher cannot exist.
  QVERIFY(!TfrmPersonelOdemeEkle(fx.baglanti(), 0, id + 100).bulundu());
  // Closing without "Kaydet" leaves nothing.
  {
    TfrmPersonelOdemeEkle d(fx.baglanti(), p);
    d.tblKasa()->setValue("ISLEM", maas);
    d.tblKasa()->setValue("ISLEMTUTARI", QVariant::fromValue(tl(10)));
  }
  QCOMPARE(fx.kasaSayisi(), 1);
}

void TestSenetRaporlari::personelOdemeRaporu() {
  RaporFixture fx;
  const int p = fx.ekle("insert into PERSONEL (ADISOYADI, SUBENO) values ('Zeynep Kaya', '1')"
                        " returning ID");
  const int maas = fx.ekle("insert into GIDERTAN (GIDERLER) values ('Maaş') returning ID");
  // Adds one expense row in the form the report looks for: REFERANSTURU marks it as a staff
  // payment and REFERANSID holds the staff member.
  auto odeme = [&](const QDate &t, double tutar, const QString &sube = "1") {
    fx.db.execute(
        "insert into KASA (REFERANSTURU, REFERANSID, ISLEMTURU, ISLEM, ISLEMTUTARI,"
        " ISLEMTARIHI, SUBENO) values ('Personel Ödemesi', :p, 2, :i, :m, :t, :s)",
        {{"p", p}, {"i", maas}, {"m", QVariant::fromValue(tl(tutar))}, {"t", t}, {"s", sube}});
  };
  odeme({2025, 1, 31}, 15000);
  odeme({2025, 3, 14}, 2500.75);
  odeme({2025, 4, 1}, 100);
  odeme({2025, 3, 14}, 999, "2");
  // An expense of another kind stays out.
  fx.db.execute("insert into KASA (REFERANSTURU, ISLEMTURU, ISLEMTUTARI, ISLEMTARIHI, SUBENO)"
                " values ('Kasa Ödeme', 2, 50, '2025-03-14', '1')");
  TfrmRaporPersonelOdeme r(fx.baglanti());
  r.setBugun(fx.bugun);
  // The three payments of branch 1; the 999 of branch 2 is left out even without a date limit.
  QCOMPARE(r.rpPersonelOdeme()->rowCount(), 3); // listed on opening, every date
  r.Yillik();
  // The yearly range ends with the month of the given day, 31 March, so 15000 + 2500.75 count and
  // the 100 of 1 April does not.
  QCOMPARE(r.liste()->footerText(QStringLiteral("ISLEMTUTARI")), "17.500,75 TL");
  r.Aylik();
  QCOMPARE(r.rpPersonelOdeme()->rowCount(), 1);
  QCOMPARE(r.rpPersonelOdeme()->value("PERSONELADI").toString(), "Zeynep Kaya");
  QCOMPARE(r.rpPersonelOdeme()->value("ISLEMADI").toString(), "Maaş");
  // A start alone leaves the range open at the end, so the payment of 1 April comes in although
  // the monthly range before it stopped at 31 March.
  r.baslangic()->setDate(QDate(2025, 3, 1));
  r.Sorgula();
  QCOMPARE(r.rpPersonelOdeme()->rowCount(), 2);
  QString metin;
  finans::setRaporIsleyici(
      [&](report::Report &rapor, finans::RaporModu) { metin = pdfMetni(rapor); });
  r.Yazdir();
  // The printed total follows the current list: 2500.75 + 100 = 2600.75.
  QVERIFY2(metin.contains("PERSONEL ÖDEME RAPORU") && metin.contains("2.600,75 TL"),
           qPrintable(metin));
}

void TestSenetRaporlari::tarihAraliklari() {
  using finans::Aralik;
  const QDate d(2025, 3, 15); // a Saturday
  // Weeks run from Monday to Sunday, so a Saturday gives a range that ends on the following day.
  QCOMPARE(finans::tarihAraligi(Aralik::Haftalik, d),
           std::pair(QDate(2025, 3, 10), QDate(2025, 3, 16)));
  QCOMPARE(finans::tarihAraligi(Aralik::Aylik, d),
           std::pair(QDate(2025, 3, 1), QDate(2025, 3, 31)));
  // The yearly range starts on 1 January but stops at the end of the given month, not at the end
  // of the year.
  QCOMPARE(finans::tarihAraligi(Aralik::Yillik, d),
           std::pair(QDate(2025, 1, 1), QDate(2025, 3, 31)));
  // The last day comes from the calendar: February 2024 is in a leap year and has 29 days.
  QCOMPARE(finans::tarihAraligi(Aralik::Aylik, QDate(2024, 2, 10)).second, QDate(2024, 2, 29));
}

QTEST_MAIN(TestSenetRaporlari)
#include "tst_senet_raporlari.moc"
