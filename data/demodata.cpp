/*
 * Fills a new database with made-up demo rows through demo::Generator, which run() drives in an
 * order the steps depend on. definitions() and branches() come first, because their ids and fees,
 * kept in members such as m_classes and m_branches, are what later steps refer to. Staff of all
 * branches precede the users, then the branches are filled one after another. The cash trigger is
 * off meanwhile, and the balances are summed by SQL at the end. Work is committed along the way,
 * so a failure leaves a partial database for the caller to discard.
 */
#include "data/demodata.h"

#include "data/demodata_p.h"
#include "data/password.h"

#include <algorithm>
#include <stdexcept>

namespace kres {

namespace demo {

namespace {

const char *const kBranchNames[] = {"Merkez Şube",  "Çiğdem Şube",  "Işıkkent Şube",
                                    "Gölbaşı Şube", "Öveçler Şube", "Ümitköy Şube",
                                    "Şentepe Şube", "İncek Şube",   "Üsküdar Şube"};

} // namespace

void Generator::definitions() {
  // Classes by age group, shared by all branches; more sections for larger schools.
  const char *const groups[] = {"Minikler (2 Yaş)", "Papatyalar (3 Yaş)", "Gelincikler (4 Yaş)",
                                "Çiğdemler (5 Yaş)", "Işıklar (6 Yaş)"};
  // Estimates the students per term and branch to size the classes. 900 students, 5 years and 2
  // branches give 1800 / 5 / 2 = 180, which makes 180 / 90 = 2 sections per age group, lettered A
  // and B. The inner max calls keep the divisors from being zero.
  const int perTermBranch =
      std::max(1, m_opt.students * 2 / std::max(1, m_opt.years) / std::max(1, m_opt.branches));
  const int sections = std::clamp(perTermBranch / 90, 1, 6);
  for (int g = 0; g < 5; ++g)
    for (int s = 0; s < sections; ++s) {
      QString name = QString::fromUtf8(groups[g]);
      if (sections > 1)
        name += QStringLiteral(" %1").arg(QChar(char16_t(u'A' + s)));
      // The index g is the age group, and users() relies on it: m_classes[2] holds the classes for
      // age 4.
      m_classes[g] << insertReturning(QStringLiteral("SINIFLAR"),
                                      {{QStringLiteral("SINIFADI"), name},
                                       {QStringLiteral("DURUMU"), 1},
                                       {QStringLiteral("KAPASITE"), 20}});
    }
  // A class no longer used: inactive (2), listed in no term.
  insertReturning(QStringLiteral("SINIFLAR"),
                  {{QStringLiteral("SINIFADI"), QStringLiteral("Eski Oyun Grubu")},
                   {QStringLiteral("DURUMU"), 2},
                   {QStringLiteral("KAPASITE"), 12}});

  const std::pair<const char *, std::int64_t> types[] = {{"Tam Gün", 7200000},
                                                         {"Yarım Gün (Sabah)", 4800000},
                                                         {"Yarım Gün (Öğle)", 4500000},
                                                         {"Hafta Sonu", 2400000}};
  for (const auto &[name, fee] : types) {
    // m_ogrenimSekli and m_yearlyFee are filled in step, so one index means the same type in both.
    // Index 0 is "Tam Gün" with 7200000, the fee branches() writes as YILLIKUCRET.
    m_ogrenimSekli << insertReturning(QStringLiteral("OGRENIMSEKLI"),
                                      {{QStringLiteral("OGRENIMSEKLI"), QString::fromUtf8(name)}});
    m_yearlyFee << fee;
  }

  // The rows with these codes must already exist from the schema. toInt() turns a null value into
  // id 0 without an error.
  const auto idOf = [this](const QString &sql) { return fb::Query::scalar(m_tr, sql).toInt(); };
  m_gelirPesinat = idOf(QStringLiteral("SELECT ID FROM GELIRTAN WHERE GELIRKODU = 'PES'"));
  m_gelirSenet = idOf(QStringLiteral("SELECT ID FROM GELIRTAN WHERE GELIRKODU = 'SEN'"));
  m_gelirEtkinlik = idOf(QStringLiteral("SELECT ID FROM GELIRTAN WHERE GELIRKODU = 'ETK'"));
  m_giderPersonel = idOf(QStringLiteral("SELECT ID FROM GIDERTAN WHERE GIDERKODU = 'PER'"));
  const char *const incomes[] = {"Kırtasiye Satışı", "Yemek Ücreti", "Servis Ücreti",
                                 "Kayıt Ücreti", "Kıyafet Satışı"};
  int code = 1;
  for (const char *name : incomes)
    m_gelirDiger << insertReturning(
        QStringLiteral("GELIRTAN"),
        {{QStringLiteral("GELIRKODU"), QStringLiteral("G%1").arg(code++)},
         {QStringLiteral("GELIRADI"), QString::fromUtf8(name)}});
  const char *const expenses[] = {"Kira",
                                  "Elektrik",
                                  "Su",
                                  "Doğalgaz",
                                  "Gıda Alışverişi",
                                  "Temizlik Malzemesi",
                                  "Kırtasiye Gideri",
                                  "Bakım Onarım",
                                  "Vergi ve Harçlar"};
  code = 1;
  for (const char *name : expenses)
    m_giderDiger << insertReturning(
        QStringLiteral("GIDERTAN"),
        {{QStringLiteral("GIDERKODU"), QStringLiteral("D%1").arg(code++)},
         {QStringLiteral("GIDERLER"), QString::fromUtf8(name)}});

  // GENELTANIMLAR holds several lists in one table, and TURU says which list a row belongs to. The
  // first text of a pair becomes TURU, the others become one row each.
  const std::pair<const char *, QList<const char *>> lists[] = {
      {"Güzergah",
       {"Çankaya - Kızılay", "Bahçelievler - Emek", "Ümitköy - Çayyolu", "Öveçler - Dikmen",
        "Işıkkent - Şentepe"}},
      {"OnKayit Grubu", {"Eylül Grubu", "Yaz Okulu", "Bekleme Listesi"}},
      {"Kitap Türü", {"Masal", "Resimli Öykü", "Bilmece", "Şiir", "Boyama"}},
      {"Yayınevi", {"Çınar Yayınları", "Gökkuşağı Yayınevi", "Uğurböceği Kitap", "Işık Yayınları"}},
      {"Kitap Geliş Türü", {"Satın Alma", "Bağış", "Veli Hediyesi"}},
      {"Kitap Durumu", {"Yeni", "İyi", "Yıpranmış"}}};
  for (const auto &[turu, items] : lists)
    for (const char *item : items) {
      add(QStringLiteral("GENELTANIMLAR"), {QStringLiteral("IZAHAT"), QStringLiteral("TURU")},
          {QString::fromUtf8(item), QString::fromUtf8(turu)});
      // The routes are also kept in m_routes. The comparison is byte by byte, so a new spelling of
      // "Güzergah" in the table above must be repeated here, or m_routes gets nothing from this
      // loop.
      if (qstrcmp(turu, "Güzergah") == 0)
        m_routes << QString::fromUtf8(item);
    }

  const char *const documents[] = {"Nüfus Cüzdanı Fotokopisi", "Aşı Kartı Fotokopisi",
                                   "Sağlık Raporu", "Vesikalık Fotoğraf (4 adet)",
                                   "İkametgâh Belgesi"};
  for (const char *d : documents)
    add(QStringLiteral("EVRAKTANIM"), {QStringLiteral("EVRAKADI")}, {QString::fromUtf8(d)});

  const int urun = insertReturning(QStringLiteral("STOKLAR"),
                                   {{QStringLiteral("STOKKODU"), QStringLiteral("EGT-001")},
                                    {QStringLiteral("STOKADI"), QStringLiteral("Eğitim Ücreti")},
                                    {QStringLiteral("BIRIMI"), QStringLiteral("Adet")},
                                    {QStringLiteral("KDVORANI"), 10.0},
                                    {QStringLiteral("SATISFIYATI"), money(720000)}});
  insertReturning(QStringLiteral("STOKLAR"),
                  {{QStringLiteral("STOKKODU"), QStringLiteral("KRT-001")},
                   {QStringLiteral("STOKADI"), QStringLiteral("Kırtasiye Paketi")},
                   {QStringLiteral("BIRIMI"), QStringLiteral("Paket")},
                   {QStringLiteral("KDVORANI"), 20.0},
                   {QStringLiteral("SATISFIYATI"), money(150000)}});
  // No WHERE clause is needed, as PARAMETRELER has a single row. An UPDATE adds none, so the
  // schema must have made it.
  fb::Query::execute(m_tr,
                     QStringLiteral("UPDATE PARAMETRELER SET OGRENCIFATURAURUN = :urun,"
                                    " DEVAMSIZLIKUCRETI = :ucret"),
                     {{QStringLiteral("urun"), urun}, {QStringLiteral("ucret"), money(25000)}});

  const std::pair<const char *, const char *> templates[] = {
      {"Taksit Hatırlatma",
       "Sayın #veliadi, #adisoyadi için #vadetarihi vadeli #tutari TL taksidinizin ödemesini "
       "hatırlatırız."},
      {"Ödeme Teşekkür", "Sayın #veliadi, #odemetarihi tarihli ödemeniz için teşekkür ederiz."},
      {"Veli Toplantısı",
       "Değerli velimiz, Cuma günü saat 17.30'da veli toplantımız vardır. Katılımınızı rica "
       "ederiz."},
      {"Doğum Günü", "#adisoyadi doğum günün kutlu olsun! Nice mutlu yıllara."}};
  for (const auto &[konu, sablon] : templates)
    add(QStringLiteral("SMSSABLON"), {QStringLiteral("KONU"), QStringLiteral("SABLON")},
        {QString::fromUtf8(konu), QString::fromUtf8(sablon)});
  // The gateway account is left without credentials: those are an installation matter.
  add(QStringLiteral("SMSFIRMALARI"),
      {QStringLiteral("FIRMAADI"), QStringLiteral("AKTIF"), QStringLiteral("BASLIK")},
      {QStringLiteral("Örnek SMS Sağlayıcısı"), 0, QStringLiteral("KAVAKKRES")});
  add(QStringLiteral("PARMAKIZIAYARLAR"),
      {QStringLiteral("CIHAZNO"), QStringLiteral("OGRENCINO"), QStringLiteral("ISLEM"),
       QStringLiteral("TARIH"), QStringLiteral("SAAT"),
       QStringLiteral("OGRENCINOBASINDAKISIFIRLARISIL")},
      {1, 2, 3, 4, 5, 1});
}

void Generator::branches() {
  // A school year starts in September. In October 2024 the current one starts in 2024; in March
  // 2025 it is still the one from 2024.
  const int currentStart = m_today.month() >= 9 ? m_today.year() : m_today.year() - 1;
  for (int b = 0; b < m_opt.branches; ++b) {
    Branch br;
    br.subeno = QString::number(b + 1);
    const QString name = b < int(std::size(kBranchNames)) ? QString::fromUtf8(kBranchNames[b])
                                                          : QStringLiteral("Şube %1").arg(b + 1);
    const Person g1 = person(true), g2 = person(false);
    insertReturning(
        QStringLiteral("KURUM"),
        {{QStringLiteral("SIRKETADI"), QStringLiteral("Kavak Eğitim Hizmetleri Ltd. Şti.")},
         {QStringLiteral("RESMIKURUMADI"), QStringLiteral("Özel Kavak Anaokulu")},
         {QStringLiteral("REKLAMISMI"), QStringLiteral("Kavak Kreş & Anaokulu")},
         {QStringLiteral("ADRES"), address()},
         {QStringLiteral("TELEFON1"), landline()},
         {QStringLiteral("TELEFON2"), landline()},
         {QStringLiteral("FAX"), landline()},
         {QStringLiteral("EMAIL"), QStringLiteral("bilgi%1@example.com").arg(b + 1)},
         {QStringLiteral("VERGIDAIRESI"), QStringLiteral("Çankaya")},
         {QStringLiteral("VERGINO"), QStringLiteral("%1").arg(4830000000LL + b * 1117)},
         {QStringLiteral("SUBE"), name},
         {QStringLiteral("SUBENO"), br.subeno},
         {QStringLiteral("GOREVLI1"), g1.full()},
         {QStringLiteral("GOREVI1"), QStringLiteral("Kurucu Müdür")},
         {QStringLiteral("GOREVLI2"), g2.full()},
         {QStringLiteral("GOREVI2"), QStringLiteral("Müdür Yardımcısı")},
         {QStringLiteral("VARSAYILANKURUM"), b == 0 ? 1 : 0},
         {QStringLiteral("TASARIMDOSYAYOLU"), QStringLiteral("taslak")},
         {QStringLiteral("CALLERIDKULLAN"), 0},
         {QStringLiteral("YILLIKUCRET"), money(m_yearlyFee.value(0))},
         {QStringLiteral("YEMEKUCRETI"), money(350000)},
         {QStringLiteral("KAHVALTIUCRETI"), money(150000)},
         {QStringLiteral("KDVTIPI"), 0},
         {QStringLiteral("YURTDISI"), 10}});
    for (int k = 0; k < m_opt.years; ++k) {
      Term t;
      // Terms run from the oldest to the current one. With 3 years and currentStart 2024 they
      // start in 2022, 2023 and 2024, and only the last is marked VARSAYILAN.
      t.startYear = currentStart - (m_opt.years - 1) + k;
      t.start = QDate(t.startYear, 9, 1);
      t.end = QDate(t.startYear + 1, 6, 30);
      const bool current = k == m_opt.years - 1;
      t.id = insertReturning(
          QStringLiteral("DONEM"),
          {{QStringLiteral("DONEMADI"),
            QStringLiteral("%1-%2 Eğitim Öğretim Yılı").arg(t.startYear).arg(t.startYear + 1)},
           {QStringLiteral("ACIKLAMA"), QStringLiteral("%1 dönemi").arg(name)},
           {QStringLiteral("VARSAYILAN"), current ? 1 : 0},
           {QStringLiteral("TARIH"), t.start.addDays(-60)},
           {QStringLiteral("KAYITTARIHI"), t.start.addDays(-60)},
           {QStringLiteral("KAYITSAATI"), QTime(9, 30)},
           {QStringLiteral("KAYDIALAN"), m_user},
           {QStringLiteral("SUBENO"), br.subeno}});
      br.terms.push_back(t);
    }
    // push_back stores a copy, so the terms have to be complete by now.
    m_branches.push_back(br);
  }
  // The first user was inserted before there were branches, and addFirstUser gives it no SUBENO.
  // front() needs at least one branch, which demoOptionsError guarantees.
  fb::Query::execute(m_tr,
                     QStringLiteral("UPDATE KULLANICILAR SET SUBENO = :sube WHERE SUBENO IS NULL"),
                     {{QStringLiteral("sube"), m_branches.front().subeno}});
}

// Runs after definitions(), branches() and staff(), whose results it reads: the classes, the first
// branch's number and the staff ids.
void Generator::users() {
  // name, rights granted (others 0), class restriction
  struct User {
    const char *name;
    QStringList rights;
    bool ownClass;
  };
  const User list[] = {
      {"Müdür",
       {"TAMYETKI", "KASAGOREBILIR", "SOZLESMEGOREBILIR", "PERSONELGOREBILIR", "KASARAPORGOREBILIR",
        "SOZLESMERAPORGOREBILIR", "DEMIRBASGOREBILIR", "SOZLESMEYAPABILIR", "SENETODEYEBILIR",
        "ETKINLIKGOREBILIR", "FATURALARIGOSTER", "ONKAYITALABILIR"},
       false},
      {"Muhasebe",
       {"KASAGOREBILIR", "SOZLESMEGOREBILIR", "KASARAPORGOREBILIR", "SOZLESMERAPORGOREBILIR",
        "SOZLESMEYAPABILIR", "SENETODEYEBILIR", "SENETSILEBILIR", "SOZLESMESILEBILIR",
        "KASASILEBILIR", "FATURALARIGOSTER", "CARILERIGOSTER"},
       false},
      {"Sekreter", {"SOZLESMEGOREBILIR", "ONKAYITALABILIR", "RANDEVUGOREBILIR"}, false},
      {"Öğretmen", {"ETKINLIKGOREBILIR", "SADECEKENDISINIFINIGORSUN"}, true}};
  for (const User &u : list) {
    // A verifier of its own for each user (its own random salt), so that one
    // stored value does not tell that two users share a password.
    QVariantMap row{{QStringLiteral("ADI"), QString::fromUtf8(u.name)},
                    {QStringLiteral("SIFRESI"), makeVerifier(m_opt.userPassword)},
                    {QStringLiteral("SUBENO"), m_branches.front().subeno}};
    for (const QString &r : u.rights)
      row.insert(r, 1);
    // Ties the teacher to the first section for age 4. value(0) gives a default instead of failing
    // if the list is empty.
    if (u.ownClass)
      row.insert(QStringLiteral("SINIFI"), m_classes[2].value(0));
    if (!m_staffIds.isEmpty())
      row.insert(QStringLiteral("ILISKILIPERSONEL"),
                 m_staffIds.value(rnd(0, int(m_staffIds.size()) - 1)));
    insertReturning(QStringLiteral("KULLANICILAR"), row);
    m_clerks << QString::fromUtf8(u.name);
  }
}

void Generator::run() {
  // The user with the lowest ID, in a new database the one made with it, supplies the name that
  // branches() writes to KAYDIALAN.
  m_user =
      fb::Query::scalar(m_tr, QStringLiteral("SELECT FIRST 1 ADI FROM KULLANICILAR ORDER BY ID"))
          .toString();
  if (m_user.isEmpty())
    m_user = QStringLiteral("ADMIN");
  report();
  // The cash rows of the demo are many: their day balances are summed at the
  // end in one statement, not kept row by row while they are written.
  fb::Query::execute(m_tr, QStringLiteral("ALTER TRIGGER KASA_GUNLUK_AIUD INACTIVE"));
  // Firebird carries out DDL at commit, so without this the trigger could still fire for the rows
  // written below.
  m_tr.commit();
  definitions();
  branches();
  // Staff first: classes, users and loans refer to teachers.
  const int perBranch = (m_opt.students + m_opt.branches - 1) / m_opt.branches;
  // perBranch rounds up so that no student is left over: 100 students in 3 branches give 34.
  // perTerm scales that by 1.7 and spreads it over the years, 34 * 17 / 10 = 57 and 57 / 4 = 14
  // for 4 years. The max keeps it at 1 or more when few students meet many years.
  const int perTerm = std::max(1, perBranch * 17 / 10 / m_opt.years);
  for (Branch &b : m_branches)
    staff(b, perTerm);
  users();
  // Counts down what is still to place, so the last branches take only the rest: 34, 34 and 32 for
  // 100 students.
  int left = m_opt.students;
  for (Branch &b : m_branches) {
    const int count = std::min(left, perBranch);
    left -= count;
    students(b, count);
    prospects(b, std::max(2, count / 30));
    cashBook(b, perTerm);
    // Ends the transaction per branch, which keeps it smaller for large student counts, at the
    // price that earlier branches stay if a later one fails.
    m_tr.commit();
    report();
  }
  library();
  mealPlan();
  invoices();
  fb::Query::execute(m_tr, QStringLiteral("UPDATE PARAMETRELER SET OGRENCINO = :no"),
                     {{QStringLiteral("no"), m_okulNo}});
  m_tr.commit();
  report();
  // The cash book's day balances, summed once instead of row by row.
  fb::Query::execute(
      m_tr,
      QStringLiteral("INSERT INTO KASA_GUNLUK (SUBENO, ISLEMSEKLI, DONEMID, SEVIYE, TARIH, TUTAR)"
                     " SELECT SUBENO, ISLEMSEKLI, COALESCE(DONEMID, 0), 0, ISLEMTARIHI,"
                     " SUM(COALESCE(BORC, 0) - COALESCE(ALACAK, 0)) FROM KASA"
                     " WHERE SUBENO IS NOT NULL AND ISLEMSEKLI IS NOT NULL"
                     " AND ISLEMTARIHI IS NOT NULL"
                     " GROUP BY SUBENO, ISLEMSEKLI, COALESCE(DONEMID, 0), ISLEMTARIHI"));
  // ... and added up into their months and years.
  fb::Query::execute(
      m_tr,
      QStringLiteral("INSERT INTO KASA_GUNLUK (SUBENO, ISLEMSEKLI, DONEMID, SEVIYE, TARIH, TUTAR)"
                     " SELECT SUBENO, ISLEMSEKLI, DONEMID, 1, AY, SUM(TUTAR) FROM"
                     " (SELECT SUBENO, ISLEMSEKLI, DONEMID, TUTAR,"
                     "  DATEADD(1 - EXTRACT(DAY FROM TARIH) DAY TO TARIH) AS AY"
                     "  FROM KASA_GUNLUK WHERE SEVIYE = 0)"
                     " GROUP BY SUBENO, ISLEMSEKLI, DONEMID, AY"));
  // SEVIYE 0 is a day, 1 a month and 2 a year. Months are summed from days and years from months,
  // so the order of these inserts matters. Day numbers start at 1 but YEARDAY starts at 0, hence
  // the two formulas: 15 March 2024 minus 14 days is 1 March, and 1 March minus 60 days is 1
  // January.
  fb::Query::execute(
      m_tr,
      QStringLiteral("INSERT INTO KASA_GUNLUK (SUBENO, ISLEMSEKLI, DONEMID, SEVIYE, TARIH, TUTAR)"
                     " SELECT SUBENO, ISLEMSEKLI, DONEMID, 2, YIL, SUM(TUTAR) FROM"
                     " (SELECT SUBENO, ISLEMSEKLI, DONEMID, TUTAR,"
                     "  DATEADD(-EXTRACT(YEARDAY FROM TARIH) DAY TO TARIH) AS YIL"
                     "  FROM KASA_GUNLUK WHERE SEVIYE = 1)"
                     " GROUP BY SUBENO, ISLEMSEKLI, DONEMID, YIL"));
  // Must follow the sums. From the commit below, the trigger keeps the balances again for later
  // changes to KASA.
  fb::Query::execute(m_tr, QStringLiteral("ALTER TRIGGER KASA_GUNLUK_AIUD ACTIVE"));
  m_tr.commit();
}

} // namespace demo

// Appends two check digits to nine digits. For "123456789" the odd places sum to 25 and the even
// ones to 20; 25 * 7 - 20 = 155 gives 5, the ten digits then sum to 50 and give 0, so the result
// is "12345678950". The input needs at least nine characters, the first nine of them digits: at()
// does not tolerate a short string, and digitValue() yields -1 for other characters.
QString tcKimlikNoFrom(const QString &nineDigits) {
  int d[11] = {};
  for (int i = 0; i < 9; ++i)
    d[i] = nineDigits.at(i).digitValue();
  const int odd = d[0] + d[2] + d[4] + d[6] + d[8];
  const int even = d[1] + d[3] + d[5] + d[7];
  // In C++ the remainder of a negative number is negative. "090909090" gives -36, then -6, and
  // adding 10 before the second remainder makes it 4.
  d[9] = ((odd * 7 - even) % 10 + 10) % 10;
  int sum = 0;
  for (int i = 0; i < 10; ++i)
    sum += d[i];
  d[10] = sum % 10;
  QString out;
  for (int v : d)
    out += QChar(u'0' + v);
  return out;
}

// Returns the first problem found, or an empty string when the options can be used. The lower
// limits come first and protect the divisions by branches and years in the generator; the upper
// ones also keep products such as students * 2 within an int.
QString demoOptionsError(const DemoOptions &o) {
  if (o.students <= 0)
    return QStringLiteral("Öğrenci sayısı sıfırdan büyük olmalıdır.");
  if (o.branches <= 0)
    return QStringLiteral("Şube sayısı sıfırdan büyük olmalıdır.");
  if (o.years <= 0)
    return QStringLiteral("Yıl sayısı sıfırdan büyük olmalıdır.");
  if (o.students > 1000000)
    return QStringLiteral("Öğrenci sayısı en çok 1.000.000 olabilir.");
  if (o.branches > 99)
    return QStringLiteral("Şube sayısı en çok 99 olabilir.");
  if (o.years > 50)
    return QStringLiteral("Yıl sayısı en çok 50 olabilir.");
  if (o.branches > o.students)
    return QStringLiteral("Her şubede en az bir öğrenci olmalıdır.");
  if (o.userPassword.isEmpty())
    return QStringLiteral("Örnek kullanıcıların şifresi boş olamaz.");
  return {};
}

// Checks again for callers that did not come through createDatabase, and throws before the
// generator has written anything.
void fillDemoData(fb::Connection &c, const DemoOptions &o) {
  const QString error = demoOptionsError(o);
  if (!error.isEmpty())
    throw std::invalid_argument(error.toStdString());
  demo::Generator g(c, o);
  g.run();
}

} // namespace kres
