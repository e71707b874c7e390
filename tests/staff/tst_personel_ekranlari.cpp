// The screens beside the staff card: job applicants (their own files, the
// one-off move of older applicant file rows, "<< Personel Kartına Ekle"), the
// staff leave report and its templates, the needs list with its groups and
// printed list, and the fixtures.

#include "data/fb/dataset.h"
#include "data/fb/scriptrunner.h"
#include "personelfixture.h"
#include "staff/listeraporu.h"
#include "staff/personelkurallari.h"
#include "staff/tfrmdemirbaslar.h"
#include "staff/tfrmdemirbaslarekle.h"
#include "staff/tfrmihtiyacgrup.h"
#include "staff/tfrmihtiyaclar.h"
#include "staff/tfrmihtiyaclarekle.h"
#include "staff/tfrminsankaynaklari.h"
#include "staff/tfrminsankaynaklariekle.h"
#include "staff/tfrmpersonel.h"
#include "staff/tfrmraporpersonelizin.h"
#include "ui/dosyapaneli.h"
#include "ui/editors.h"
#include "ui/fieldform.h"
#include "ui/grid.h"

#include <QDoubleSpinBox>
#include <QRadioButton>
#include <QTabWidget>

// Drives the screens through their public methods, as their buttons would, and checks both the
// form's own dataset and the stored rows. Each slot starts from a new PersonelFixture and inserts
// the rows it needs with plain SQL, so slots don't build on each other's data. Whatever a modal
// window will need is queued before the call that opens it: f.sonra for the edit forms,
// ui::msg::script for answers to questions, ui::dialogs::script for chosen files.
class TestPersonelEkranlari : public QObject {
  Q_OBJECT
private slots:
  void basvuruPersonelKartinaEklenir();
  void basvuruFormuVeSilme();
  void basvuruVePersonelDosyalariAyri();
  void eskiBasvuruDosyalariTasinir();
  void izinRaporu();
  void izinSablonlariPdfOlur();
  void ihtiyaclar();
  void ihtiyacGruplari();
  void ihtiyacListesiYazdirilir();
  void demirbaslar();
};

namespace {

// The fixed values are the ones basvuruPersonelKartinaEklenir compares field by field, so change
// both together. Only the name and the registration date vary; the date is there for the list's
// range filter.
int basvuru(PersonelFixture &f, const QString &adi, const QString &soyadi,
            const QDate &kayit = QDate(2024, 6, 1)) {
  return f.ekle("insert into INSANKAYNAKLARI (ADI, SOYADI, DOGUMTARIHI, DOGUMYERI, MEDENIHALI,"
                " EVTEL, CEPTEL, ADRESI, EMAILADRESI, ISTEDIGIMAAS, KAYITTARIHI) values (:a, :s,"
                " '1995-02-03', 'Manisa', 'Bekar', '0232 111 22 33', '0532 444 55 66',"
                " 'Bornova İzmir', 'ayse@example.com', 30000, :k) returning ID",
                {{"a", adi}, {"s", soyadi}, {"k", kayit}});
}

// Gives the callback passed to f.sonra the result code to close the form with. A refused save
// comes back as Rejected and fails no check here, so the caller has to notice it from the stored
// rows.
int formuKaydet(TfrmInsanKaynaklariEkle &d) {
  return d.Kaydet() ? int(QDialog::Accepted) : int(QDialog::Rejected);
}

} // namespace

// "<< Personel Kartına Ekle" does nothing without a focused applicant; else it
// makes a working employee of the branch from the applicant, which the
// staff card lists at once.
void TestPersonelEkranlari::basvuruPersonelKartinaEklenir() {
  PersonelFixture f;
  {
    // Built while the table is still empty, so there is no current row. The second form is created
    // after the insert because the list is loaded on construction.
    TfrmInsanKaynaklari l(f.dm->db);
    l.PersonelKartinaEkle();
    QCOMPARE(f.say("select count(*) from PERSONEL"), 0);
    QVERIFY(ui::msg::shown().isEmpty());
  }
  basvuru(f, "Ayşe", "Işık");
  TfrmInsanKaynaklari l(f.dm->db);
  l.PersonelKartinaEkle();
  QCOMPARE(f.mesajlar(), QStringList{"Bilgileri Personel Kartına Aktarıldı"});
  // Read after mesajlar(), so the message must still be in the shown list at this point.
  QCOMPARE(ui::msg::shown().value(0).caption, QStringLiteral("Bilgi"));
  const auto p = f.db.rows("select * from PERSONEL");
  QCOMPARE(p.size(), 1);
  // ADI and SOYADI are joined with one space: "Ayşe" and "Işık" give "Ayşe Işık".
  QCOMPARE(p[0]["ADISOYADI"].toString(), QStringLiteral("Ayşe Işık"));
  QCOMPARE(p[0]["DOGUMTARIHI"].toDate(), QDate(1995, 2, 3));
  QCOMPARE(p[0]["DOGUMYERI"].toString(), QStringLiteral("Manisa"));
  QCOMPARE(p[0]["MEDENIHALI"].toString(), QStringLiteral("Bekar"));
  // The columns have other names here: EVTEL goes to TEL and CEPTEL to GSM. The two numbers
  // differ, so a mix-up would show.
  QCOMPARE(p[0]["TEL"].toString(), QStringLiteral("0232 111 22 33"));
  QCOMPARE(p[0]["GSM"].toString(), QStringLiteral("0532 444 55 66"));
  QCOMPARE(p[0]["ADRES"].toString(), QStringLiteral("Bornova İzmir"));
  QCOMPARE(p[0]["EMAIL"].toString(), QStringLiteral("ayse@example.com"));
  // The applicant was inserted without a branch, so this value has to be supplied by the transfer.
  QCOMPARE(p[0]["SUBENO"].toString(), QStringLiteral("1"));
  QCOMPARE(p[0]["DURUMU"].toInt(), 0);
  // The transfer copies: the applicant's own row must survive it.
  QCOMPARE(f.say("select count(*) from INSANKAYNAKLARI"), 1);
  TfrmPersonel k(f.dm->db);
  QCOMPARE(k.tblPersonel()->rowCount(), 1);
}

// The list by registration date; "Yeni Kayıt" and "İncele" open the form,
// whose "Kaydet" commits and whose "Kapat" stores nothing; "Sil" asks.
void TestPersonelEkranlari::basvuruFormuVeSilme() {
  PersonelFixture f;
  basvuru(f, "Ayşe", "Işık", QDate(2024, 6, 1));
  basvuru(f, "Burak", "Kaya", QDate(2024, 3, 1));
  TfrmInsanKaynaklari l(f.dm->db);
  QCOMPARE(l.tblInsanKaynaklari()->rowCount(), 2);
  // Only the start is set, and an unset end does not limit the list: 1 May keeps Ayşe (1 June) and
  // drops Burak (1 March).
  l.baslangic()->setDate(QDate(2024, 5, 1));
  l.Sorgula();
  QCOMPARE(l.tblInsanKaynaklari()->rowCount(), 1);
  // The end, 1 April, is now before the start, 1 May. Sorgula has to give its message and leave
  // the previous result standing, hence still one row below.
  l.bitis()->setDate(QDate(2024, 4, 1));
  l.Sorgula();
  QCOMPARE(f.mesajlar().size(), 1); // the reversed range is refused
  QCOMPARE(l.tblInsanKaynaklari()->rowCount(), 1);
  // Null dates remove both limits. Without this the reversed range would stay in force, and the
  // counts of 3 further down need the unfiltered list.
  l.baslangic()->setDate({});
  l.bitis()->setDate({});
  l.Sorgula();

  // Registered before YeniKayit because the form is filled in and closed while that call runs. The
  // callback returns the result the form closes with.
  f.sonra<TfrmInsanKaynaklariEkle>([](TfrmInsanKaynaklariEkle &d) {
    d.form()->dataset()->setValue("ADI", "Ceren");
    d.form()->dataset()->setValue("SOYADI", "Güneş");
    return formuKaydet(d);
  });
  l.YeniKayit();
  // The callback never sets KAYITTARIHI, so today's date has to come from the form itself.
  QCOMPARE(f.say("select count(*) from INSANKAYNAKLARI where ADI = 'Ceren' and KAYITTARIHI ="
                 " current_date"),
           1);
  l.YeniKayit(); // closed with "Kapat"
  // Two inserted applicants plus Ceren. A callback serves one opening only; had it run again, a
  // fourth row would be here.
  QCOMPARE(f.say("select count(*) from INSANKAYNAKLARI"), 3);
  QCOMPARE(l.tblInsanKaynaklari()->rowCount(), 3);

  // The value is already in the form's dataset when the form is rejected, so this checks that
  // closing undoes a pending edit, not merely that nothing was typed.
  f.sonra<TfrmInsanKaynaklariEkle>([](TfrmInsanKaynaklariEkle &d) {
    d.form()->dataset()->setValue("ILGILENDIGIBOLUM", "Aşçı");
    return int(QDialog::Rejected);
  });
  l.Incele();
  QVERIFY(f.db.scalar("select ILGILENDIGIBOLUM from INSANKAYNAKLARI where ADI = 'Ceren'").isNull());

  // Drops the message about the reversed range, so that value(0) below is the delete question. The
  // scripted true answers it with yes.
  ui::msg::clearShown();
  ui::msg::script({true});
  l.Sil();
  QCOMPARE(ui::msg::shown().value(0).text, QStringLiteral("Silmek İstiyor musunuz?"));
  QCOMPARE(ui::msg::shown().value(0).icon, ui::msg::Icon::Warning);
  QCOMPARE(f.say("select count(*) from INSANKAYNAKLARI"), 2);
  QCOMPARE(l.tblInsanKaynaklari()->rowCount(), 2);
}

// An applicant and an employee with equal IDs keep their own files: the
// applicant's are of the kind "ik", and deleting one's row never removes the
// other's file.
void TestPersonelEkranlari::basvuruVePersonelDosyalariAyri() {
  PersonelFixture f;
  const int pid = f.personel("Ayşe Işık");
  // The applicant is given the employee's ID on purpose. A file lookup by REFERANS_ID that forgot
  // REFERANS would then mix the two owners' files.
  const int bid = f.ekle("insert into INSANKAYNAKLARI (ID, ADI, SOYADI) values (:i, 'Burak',"
                         " 'Kaya') returning ID",
                         {{"i", pid}});
  // Everything below rests on the IDs being equal, so the test stops here if the given one was not
  // kept.
  QCOMPARE(bid, pid);
  {
    TfrmPersonel k(f.dm->db);
    k.sayfalar()->setCurrentIndex(5);
    ui::dialogs::script({f.kaynak("cv.pdf", "personel")});
    k.dosyalar()->DosyaEkle();
    QVERIFY(k.Kaydet());
  }
  TfrmInsanKaynaklari l(f.dm->db);
  // Starts at -1 so that a callback that never ran cannot pass for "no files seen". The count is
  // compared outside the lambda because a failing QCOMPARE does a bare return, which a lambda
  // returning int does not allow.
  int gorulen = -1;
  f.sonra<TfrmInsanKaynaklariEkle>([&](TfrmInsanKaynaklariEkle &d) {
    d.sayfalar()->setCurrentIndex(1);
    gorulen = d.tblDosyalar()->rowCount();
    // The same file name as the employee's, to force a clash in the folder both kinds of file
    // share.
    ui::dialogs::script({f.kaynak("cv.pdf", "basvuru")});
    d.dosyalar()->DosyaEkle();
    return formuKaydet(d);
  });
  l.Incele();
  QCOMPARE(gorulen, 0); // not the employee's file
  // Ordered by ID, the employee's file comes first because it was added first; index 1 is the
  // applicant's.
  const auto satirlar =
      f.db.rows("select REFERANS, REFERANS_ID, DOSYAADI from DOSYALAR order by ID");
  QCOMPARE(satirlar.size(), 2);
  QCOMPARE(satirlar[1]["REFERANS"].toString(), QStringLiteral("ik"));
  QCOMPARE(satirlar[1]["REFERANS_ID"].toInt(), bid);
  const QString basvuruDosyasi = satirlar[1]["DOSYAADI"].toString();
  // "cv.pdf" is taken by the employee's file, so the applicant's must be stored under another
  // name. With a shared name, deleting one would remove the other's content.
  QVERIFY(basvuruDosyasi != QStringLiteral("cv.pdf"));

  // The applicant's file removed: the employee's stays.
  f.sonra<TfrmInsanKaynaklariEkle>([&](TfrmInsanKaynaklariEkle &d) {
    d.sayfalar()->setCurrentIndex(1);
    // Queued inside the callback, just before DosyaSil asks for confirmation.
    ui::msg::script({true});
    d.dosyalar()->DosyaSil();
    return formuKaydet(d);
  });
  l.Incele();
  QVERIFY(!QFile::exists(f.dosya(basvuruDosyasi)));
  QVERIFY(QFile::exists(f.dosya("cv.pdf")));
  QCOMPARE(f.say("select count(*) from DOSYALAR where REFERANS = 'per'"), 1);

  // A file added on a form closed without "Kaydet" goes again.
  f.sonra<TfrmInsanKaynaklariEkle>([&](TfrmInsanKaynaklariEkle &d) {
    d.sayfalar()->setCurrentIndex(1);
    // DosyaEkle runs before the form is rejected, so both the stored copy and its DOSYALAR row
    // have to be gone afterwards. The single row left is the employee's.
    ui::dialogs::script({f.kaynak("referans.pdf")});
    d.dosyalar()->DosyaEkle();
    return int(QDialog::Rejected);
  });
  l.Incele();
  QVERIFY(!QFile::exists(f.dosya("referans.pdf")));
  QCOMPARE(f.say("select count(*) from DOSYALAR"), 1);

  // Deleting the applicant takes its files along, never the employee's.
  f.sonra<TfrmInsanKaynaklariEkle>([&](TfrmInsanKaynaklariEkle &d) {
    // The form stays on its first page this time, so adding a file must not depend on the files
    // page having been opened.
    ui::dialogs::script({f.kaynak("mezuniyet.pdf")});
    d.dosyalar()->DosyaEkle();
    return formuKaydet(d);
  });
  l.Incele();
  QVERIFY(QFile::exists(f.dosya("mezuniyet.pdf")));
  ui::msg::script({true});
  l.Sil();
  QVERIFY(!QFile::exists(f.dosya("mezuniyet.pdf")));
  QVERIFY(QFile::exists(f.dosya("cv.pdf")));
  QCOMPARE(f.say("select count(*) from DOSYALAR"), 1);
}

// The database update moves the older "per" rows of applicants to "ik" once:
// an applicant's own rows move, where an employee has the same ID both keep
// the file, employees' rows stay; run again it changes nothing.
void TestPersonelEkranlari::eskiBasvuruDosyalariTasinir() {
  PersonelFixture f;
  // Three owners are set up: this ID belongs to both an employee and an applicant, the ID 50
  // higher to an applicant only, and the one 60 higher to an employee only. With 1 here, the
  // others are 51 and 61.
  const int ortak = f.personel("Ayşe Işık");
  f.ekle("insert into INSANKAYNAKLARI (ID, ADI) values (:i, 'Ortak') returning ID", {{"i", ortak}});
  const int yalnizBasvuru =
      f.ekle("insert into INSANKAYNAKLARI (ID, ADI) values (:i, 'Yalnız') returning ID",
             {{"i", ortak + 50}});
  const int yalnizPersonel =
      f.ekle("insert into PERSONEL (ID, ADISOYADI) values (:i, 'Personel') returning ID",
             {{"i", ortak + 60}});
  // All three rows start as 'per' with a 2023 date, the state the script has to sort out.
  for (const auto &[id, ad] : {std::pair{ortak, "ortak.pdf"}, std::pair{yalnizBasvuru, "b.pdf"},
                               std::pair{yalnizPersonel, "p.pdf"}})
    f.db.execute("insert into DOSYALAR (REFERANS, REFERANS_ID, DOSYAADI, TARIH) values ('per',"
                 " :i, :a, '2023-01-02')",
                 {{"i", id}, {"a", QString::fromLatin1(ad)}});
  // Another kind of row that happens to carry an applicant's ID. The script may touch 'per' rows
  // only, so this one must come through unchanged.
  f.db.execute("insert into DOSYALAR (REFERANS, REFERANS_ID, DOSYAADI) values ('ogr', :i,"
               " 'karne.pdf')",
               {{"i", yalnizBasvuru}});
  // Reads the update script itself from a folder the build passes in as a string literal, so the
  // test follows changes to the script.
  QFile betik(QStringLiteral(YUVA_GUNCELLE_DIR "/02_basvuru_dosyalari.sql"));
  QVERIFY(betik.open(QIODevice::ReadOnly));
  const QString sql = QString::fromUtf8(betik.readAll());
  // Writes each row as kind, ID, file name and year, for example "ik 51 b.pdf 2023". The year is
  // included to show that a moved or copied row keeps its date; sorting by name and then kind
  // makes the order fixed.
  const auto durum = [&] {
    QStringList l;
    for (const auto &r : f.db.rows("select REFERANS, REFERANS_ID, DOSYAADI, TARIH from DOSYALAR"
                                   " order by DOSYAADI, REFERANS"))
      l << QStringLiteral("%1 %2 %3 %4")
               .arg(r["REFERANS"].toString())
               .arg(r["REFERANS_ID"].toInt())
               .arg(r["DOSYAADI"].toString(), r["TARIH"].toDate().toString("yyyy"));
    return l;
  };
  // Both rounds expect the same list. If the script did not recognise its earlier work, the second
  // round would add another 'ik' copy of ortak.pdf. Each round is committed before durum() reads
  // the table.
  for (int tur = 0; tur < 2; ++tur) {
    fb::Transaction tr(f.db.connection());
    fb::ScriptRunner(tr).run(sql, QStringLiteral("guncelle.tnm"));
    tr.commit();
    // The space after karne.pdf belongs there: that row has no TARIH, and an invalid date formats
    // as empty text.
    QCOMPARE(durum(), (QStringList{QStringLiteral("ik %1 b.pdf 2023").arg(yalnizBasvuru),
                                   QStringLiteral("ogr %1 karne.pdf ").arg(yalnizBasvuru),
                                   QStringLiteral("ik %1 ortak.pdf 2023").arg(ortak),
                                   QStringLiteral("per %1 ortak.pdf 2023").arg(ortak),
                                   QStringLiteral("per %1 p.pdf 2023").arg(yalnizPersonel)}));
  }
}

// The leave report's rows: a list, or per month and employee with half days
// added up; each condition only when given; the branch's staff only.
void TestPersonelEkranlari::izinRaporu() {
  PersonelFixture f;
  const int ayse = f.personel("Ayşe Işık");
  const int burak = f.personel("Burak Kaya");
  // His leave falls on the same day as Burak's but in branch "2", so a missing branch condition
  // would add a row to the lists for branch "1".
  const int digerSube = f.personel("Mehmet Öz", "2");
  f.izin(ayse, QDate(2024, 3, 4), 0.5);
  f.izin(ayse, QDate(2024, 3, 20), 0.5);
  f.izin(ayse, QDate(2024, 4, 2), 2);
  f.izin(burak, QDate(2024, 3, 7), 1);
  f.izin(digerSube, QDate(2024, 3, 7), 5);
  fb::Transaction tr(f.db.connection());
  // Runs the query built for the given condition and turns each row into text. The monthly form is
  // read through AY, YIL and IZIN, the plain one through TARIH, so k.aylik decides both the query
  // and the columns asked for.
  const auto satirlar = [&](const personel::IzinRaporuKosulu &k) {
    QStringList l;
    fb::Query q(tr, {});
    kres::queries::apply(q, personel::izinRaporu(k));
    q.exec();
    while (q.next())
      l << (k.aylik ? QStringLiteral("%1/%2 %3 %4")
                          .arg(q.value("AY").toInt())
                          .arg(q.value("YIL").toInt())
                          .arg(q.value("ADISOYADI").toString())
                          .arg(q.value("IZIN").toDouble())
                    : QStringLiteral("%1 %2").arg(q.value("ADISOYADI").toString(),
                                                  q.value("TARIH").toDate().toString("dd.MM")));
    return l;
  };
  personel::IzinRaporuKosulu k;
  k.sube = "1";
  // With only the branch set, dates and employee do not limit the result. The order is by name and
  // then date: Ayşe's 02.04 stands before Burak's 07.03.
  QCOMPARE(satirlar(k), (QStringList{"Ayşe Işık 04.03", "Ayşe Işık 20.03", "Ayşe Işık 02.04",
                                     "Burak Kaya 07.03"}));
  k.aylik = true;
  // Ayşe's two half days in March add up to 0.5 + 0.5 = 1, while April stays a row of its own.
  // Here the month comes first in the order, then the name.
  QCOMPARE(satirlar(k),
           (QStringList{"3/2024 Ayşe Işık 1", "3/2024 Burak Kaya 1", "4/2024 Ayşe Işık 2"}));
  // Added to the branch and monthly settings from above. The start drops the half day of 4 March,
  // the end drops April and the employee drops Burak, which leaves the 0.5 of 20 March.
  k.baslangic = QDate(2024, 3, 5);
  k.bitis = QDate(2024, 3, 31);
  k.personelId = ayse;
  QCOMPARE(satirlar(k), QStringList{"3/2024 Ayşe Işık 0.5"});
  // Resets the whole condition, the monthly flag included, so the plain row format applies again.
  k = {};
  k.sube = "2";
  QCOMPARE(satirlar(k), QStringList{"Mehmet Öz 07.03"});
}

// "Listele" runs "izinliste.fr3" or "izinlisteaylik.fr3"; the branch picker
// shows only for a user with every right; a reversed range is refused.
void TestPersonelEkranlari::izinSablonlariPdfOlur() {
  PersonelFixture f;
  const int ayse = f.personel("Ayşe Işık");
  f.personel("Zeynep İnce", "1", 1, QDate(2024, 1, 1));
  f.izin(ayse, QDate(2024, 3, 4), 0.5, "Ücretli İzin");
  f.izin(ayse, QDate(2024, 3, 20), 0.5);
  {
    TfrmRaporPersonelIzin r(f.dm->db);
    // The form is never shown, so isVisible() would be false for any child widget. isHidden()
    // tells whether the picker itself was hidden explicitly.
    QVERIFY(r.sube()->isHidden());
    QCOMPARE(r.personel()->count(), 1); // those without a leaving date
    QVERIFY(r.liste()->isChecked());
    r.baslangic()->setDate(QDate(2024, 4, 1));
    r.bitis()->setDate(QDate(2024, 3, 1));
    r.Listele();
    QVERIFY(f.raporlar.isEmpty());
    QCOMPARE(f.mesajlar().size(), 1);
  }
  // Set before the second form is built, because the picker's visibility is already checked
  // straight after construction.
  kres::session().user.insert("TAMYETKI", 1);
  TfrmRaporPersonelIzin r(f.dm->db);
  QVERIFY(!r.sube()->isHidden());
  r.Listele();
  QCOMPARE(f.raporlar.size(), 1);
  QString yazi = pdfMetni(f.raporlar[0].pdf);
  // On failure the whole extracted text is printed, which shows what the report did contain.
  for (const char *beklenen : {"PERSONEL İZİN LİSTESİ", "Ayşe Işık", "Ücretli İzin", "04.03.2024",
                               "Hastalık", "Minik Adımlar Anaokulu"})
    QVERIFY2(yazi.contains(QString::fromUtf8(beklenen)), qPrintable(yazi));
  r.aylik()->setChecked(true);
  QCOMPARE(r.sablon(), QStringLiteral("izinlisteaylik.fr3"));
  r.Listele();
  QCOMPARE(f.raporlar.size(), 2);
  yazi = pdfMetni(f.raporlar[1].pdf);
  for (const char *beklenen : {"PERSONEL AYLIK İZİN RAPORU", "2024 Yılı", "Mart", "Ayşe Işık"})
    QVERIFY2(yazi.contains(QString::fromUtf8(beklenen)), qPrintable(yazi));
  // The half days of 4 and 20 March make 1. The line break in the pattern matters: without it "1"
  // would also match the start of "1,5" or "10".
  QVERIFY2(yazi.contains(QRegularExpression(QStringLiteral("Ayşe Işık\\s+1\\n"))),
           qPrintable(yazi));
  r.Tasarla();
  QCOMPARE(f.raporlar.size(), 3);
  // Tasarla goes through the same recording as Listele; the tasarim flag is what sets a design
  // request apart from a printed report.
  QVERIFY(f.raporlar[2].tasarim);
}

// Needs: every branch's, by date; the editor computes the amount, "Kaydet"
// commits, "Kapat" stores nothing; "Sil" on an empty list asks nothing.
void TestPersonelEkranlari::ihtiyaclar() {
  PersonelFixture f;
  const int grup =
      f.ekle("insert into IHTIYACGRUPLARI (GRUPADI) values ('Kırtasiye') returning ID");
  {
    TfrmIhtiyaclar l(f.dm->db);
    QCOMPARE(l.tblIhtiyaclar()->rowCount(), 0);
    l.Sil();
    QVERIFY(ui::msg::shown().isEmpty());
  }
  f.db.execute("insert into IHTIYACLAR (TARIH, GRUPID, ACIKLAMA, SUBENO) values ('2024-02-01',"
               " :g, 'Boya kalemi', '2')",
               {{"g", grup}});
  TfrmIhtiyaclar l(f.dm->db);
  QCOMPARE(l.tblIhtiyaclar()->rowCount(), 1); // another branch's too
  QCOMPARE(l.grid()->cellText(0, "GRUPADI"), QStringLiteral("Kırtasiye"));
  QCOMPARE(l.grid()->storageName(), QStringLiteral("ihtiyaclistesi"));
  f.sonra<TfrmIhtiyaclarEkle>([&](TfrmIhtiyaclarEkle &d) {
    d.form()->dataset()->setValue("GRUPID", grup);
    d.form()->dataset()->setValue("ACIKLAMA", "Oyun hamuru");
    d.miktar()->setValue(2.5);
    d.tutarForm()->dataset()->setValue("FIYATI", QVariant::fromValue(Money::fromLira(4)));
    // Setting the dataset does not stand in for typing, so the signal the editor would send is
    // emitted by hand to have the amount worked out.
    emit d.tutarForm()->edited("FIYATI", QVariant::fromValue(Money::fromLira(4)));
    return d.Kaydet() ? int(QDialog::Accepted) : int(QDialog::Rejected);
  });
  l.YeniKayit();
  const auto r = f.db.rows("select * from IHTIYACLAR where ACIKLAMA = 'Oyun hamuru'");
  QCOMPARE(r.size(), 1);
  QCOMPARE(r[0]["MIKTARI"].toDouble(), 2.5);
  // 2.5 × 4 = 10. The callback never writes TUTARI, and the branch, term and status checked below
  // are likewise filled in by the form.
  QCOMPARE(Money::fromVariant(r[0]["TUTARI"]), Money::fromLira(10));
  QCOMPARE(r[0]["SUBENO"].toString(), QStringLiteral("1"));
  QCOMPARE(r[0]["DONEMID"].toInt(), f.donem);
  QCOMPARE(r[0]["DURUMU"].toInt(), 0);
  QCOMPARE(l.tblIhtiyaclar()->rowCount(), 2);
  l.YeniKayit(); // "Kapat"
  QCOMPARE(f.say("select count(*) from IHTIYACLAR"), 2);
  QCOMPARE(l.tblIhtiyaclar()->rowCount(), 2);
  // A start of today drops the need of 1 February 2024 and keeps "Oyun hamuru", which got its date
  // from the form. Sil therefore has just that row to delete.
  l.baslangic()->setDate(QDate::currentDate());
  l.Sorgula();
  QCOMPARE(l.tblIhtiyaclar()->rowCount(), 1);
  ui::msg::script({true});
  l.Sil();
  QCOMPARE(ui::msg::shown().value(0).icon, ui::msg::Icon::Warning);
  QCOMPARE(f.say("select count(*) from IHTIYACLAR"), 1);
}

// Groups: "Kaydet" commits what was added; "Sil" commits at once; "Kapat"
// drops what was not saved.
void TestPersonelEkranlari::ihtiyacGruplari() {
  PersonelFixture f;
  f.ekle("insert into IHTIYACGRUPLARI (GRUPADI) values ('Temizlik') returning ID");
  {
    TfrmIhtiyacGrup g(f.dm->db);
    g.YeniKayit();
    g.tblGruplar()->setValue("GRUPADI", "Oyuncak");
    QVERIFY(g.Kaydet());
  }
  {
    TfrmIhtiyacGrup g(f.dm->db);
    QCOMPARE(g.tblGruplar()->rowCount(), 2);
    // This first form is gone by now, and the second one counting two groups shows that "Oyuncak"
    // was really stored.
    g.YeniKayit();
    g.tblGruplar()->setValue("GRUPADI", "Mutfak");
    // Leaving the new row posts it into the form's open transaction without committing it.
    g.tblGruplar()->first(); // posted, not saved
    // Sil works on the current row, so the cursor has to be on "Temizlik" first.
    QVERIFY(g.tblGruplar()->locate("GRUPADI", "Temizlik"));
    ui::msg::script({true});
    g.Sil();
    QCOMPARE(f.say("select count(*) from IHTIYACGRUPLARI where GRUPADI = 'Temizlik'"), 0);
    // Changes whichever row is current after the deletion. Neither Kaydet nor Sil follows, so
    // reject() has to discard it.
    g.tblGruplar()->setValue("GRUPADI", "Değişti");
    g.reject();
  }
  QStringList gruplar;
  for (const auto &r : f.db.rows("select GRUPADI from IHTIYACGRUPLARI order by GRUPADI"))
    gruplar << r["GRUPADI"].toString();
  // "Mutfak", posted in the list, was committed along with the deletion; the
  // edit after it was not.
  QCOMPARE(gruplar, (QStringList{"Mutfak", "Oyuncak"}));
}

// "Yazdır" prints "ihtiyaclistesi.fr3", or the built-in layout when the
// template folder has none: the needs grouped by group name.
void TestPersonelEkranlari::ihtiyacListesiYazdirilir() {
  PersonelFixture f;
  const int kirtasiye =
      f.ekle("insert into IHTIYACGRUPLARI (GRUPADI) values ('Kırtasiye') returning ID");
  const int temizlik =
      f.ekle("insert into IHTIYACGRUPLARI (GRUPADI) values ('Temizlik') returning ID");
  f.db.execute("insert into IHTIYACLAR (TARIH, GRUPID, ACIKLAMA, MIKTARI, FIYATI, TUTARI, DURUMU)"
               " values ('2024-02-01', :g, 'Boya kalemi', 3, 12.5, 37.5, 1)",
               {{"g", kirtasiye}});
  // Dated before both "Kırtasiye" needs. Printed by date alone, "Temizlik" would come first, so
  // the order checked below can come only from sorting by group.
  f.db.execute("insert into IHTIYACLAR (TARIH, GRUPID, ACIKLAMA, MIKTARI, FIYATI, TUTARI) values"
               " ('2024-01-01', :g, 'Çamaşır suyu', 2, 40, 80)",
               {{"g", temizlik}});
  // Has no quantity, price or amount, so the printed total is that of the other two: 37.50 + 80 =
  // 117.50.
  f.db.execute("insert into IHTIYACLAR (TARIH, GRUPID, ACIKLAMA) values ('2024-03-01', :g,"
               " 'Yapıştırıcı')",
               {{"g", kirtasiye}});
  TfrmIhtiyaclar l(f.dm->db);
  l.Yazdir();
  QCOMPARE(f.raporlar.size(), 1);
  QString yazi = pdfMetni(f.raporlar[0].pdf);
  for (const char *beklenen : {"İHTİYAÇ LİSTESİ :", "Kırtasiye", "Boya kalemi", "37,50 TL",
                               "Tamamlandı", "Çamaşır suyu", "117,50 TL"})
    QVERIFY2(yazi.contains(QString::fromUtf8(beklenen)), qPrintable(yazi));

  // An empty folder forces the built-in layout. The object has to live until Yazdir is done, since
  // QTemporaryDir removes its folder when destroyed.
  QTemporaryDir bos;
  kres::session().templateFolder = bos.path();
  l.Yazdir();
  QCOMPARE(f.raporlar.size(), 2);
  yazi = pdfMetni(f.raporlar[1].pdf);
  QVERIFY2(yazi.contains(QStringLiteral("İHTİYAÇ LİSTESİ :")), qPrintable(yazi));
  // Grouped: both "Kırtasiye" needs under one heading, before "Temizlik".
  const int k = yazi.indexOf(QStringLiteral("Kırtasiye"));
  const int b = yazi.indexOf(QStringLiteral("Boya kalemi"));
  const int y = yazi.indexOf(QStringLiteral("Yapıştırıcı"));
  const int t = yazi.indexOf(QStringLiteral("Temizlik"));
  // indexOf gives -1 for absent text, so k >= 0 with k < b < t proves that these three are present
  // and in order. The count of 1 rules out a heading repeated for each need.
  QVERIFY2(k >= 0 && k < b && b < t && y < t && yazi.count(QStringLiteral("Kırtasiye")) == 1,
           qPrintable(yazi));
}

// Fixtures: the branch's own; a new one takes the branch; its classroom is a
// text that stays when the class is renamed; "Sil" asks and commits.
void TestPersonelEkranlari::demirbaslar() {
  PersonelFixture f;
  f.db.execute("insert into DEMIRBASLAR (SINIFADI, DEMIRBASADI, SUBENO) values ('Lale', 'Masa',"
               " '2')");
  TfrmDemirbaslar l(f.dm->db);
  QCOMPARE(l.tblDemirbaslar()->rowCount(), 0);
  QStringList siniflar;
  f.sonra<TfrmDemirbaslarEkle>([&](TfrmDemirbaslarEkle &d) {
    // Collected while the form is open and compared afterwards. "Lale" from the other branch's
    // fixture must not turn up among the choices.
    siniflar = TfrmDemirbaslarEkle::siniflar(*l.tblDemirbaslar());
    d.form()->dataset()->setValue("SINIFADI", "Papatya");
    d.form()->dataset()->setValue("DEMIRBASADI", "Akıllı tahta");
    d.form()->dataset()->setValue("DURUMU", "Sağlam");
    return d.Kaydet() ? int(QDialog::Accepted) : int(QDialog::Rejected);
  });
  l.Yeni();
  QCOMPARE(siniflar, QStringList{"Papatya"});
  QCOMPARE(f.say("select count(*) from DEMIRBASLAR where SUBENO = '1' and SINIFADI = 'Papatya'"),
           1);
  // The footer counts the listed rows, one for this branch, although the table holds two.
  QCOMPARE(l.grid()->footerText("DEMIRBASADI"), QStringLiteral("Demirbaş Sayısı: 1"));
  l.Yeni(); // "Kapat"
  QCOMPARE(f.say("select count(*) from DEMIRBASLAR"), 2);
  // Renamed between two openings of the form. The fixture must still show "Papatya", and saving it
  // unchanged must neither blank the text nor replace it with the new name.
  f.db.execute("update SINIFLAR set SINIFADI = 'Gül' where ID = :i", {{"i", f.papatya}});
  QString sinif;
  f.sonra<TfrmDemirbaslarEkle>([&](TfrmDemirbaslarEkle &d) {
    sinif = d.form()->shownText("SINIFADI");
    return d.Kaydet() ? int(QDialog::Accepted) : int(QDialog::Rejected);
  });
  l.Incele();
  QCOMPARE(sinif, QStringLiteral("Papatya"));
  QCOMPARE(f.say("select count(*) from DEMIRBASLAR where SINIFADI = 'Papatya'"), 1);
  ui::msg::script({true});
  l.Sil();
  QCOMPARE(ui::msg::shown().value(0).text,
           QStringLiteral("Seçili Demirbaşı Silmek İstiyor musunuz?"));
  // The row left is the one of branch "2".
  QCOMPARE(f.say("select count(*) from DEMIRBASLAR"), 1);
}

// Supplies main() with the application object that widgets need. The .moc include after it is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestPersonelEkranlari)
#include "tst_personel_ekranlari.moc"
