// The demo data's school life: staff with their leave and salaries, activities,
// the lesson log and other records of the current term, the library and the
// meal plan.

#include "data/demodata_p.h"

#include <algorithm>

namespace kres::demo {

// Writes a branch's employees with their leave, then books their monthly salaries in a second pass
// over the payees gathered on the way. A perTerm of 120 gives 12 people, and anything below 70
// gives the minimum of 6. The branch needs at least one term, since the first one sets the
// earliest salary date. Run it before library and prospects, which take the first id in m_staffIds
// as the person responsible.
void Generator::staff(Branch &b, int perTerm) {
  const int count = std::max(6, perTerm / 10);
  const QDate firstDay = b.terms.front().start;
  const QStringList cols{QStringLiteral("ID"),
                         QStringLiteral("ADISOYADI"),
                         QStringLiteral("UNVAN"),
                         QStringLiteral("TEL"),
                         QStringLiteral("GSM"),
                         QStringLiteral("EMAIL"),
                         QStringLiteral("ADRES"),
                         QStringLiteral("ISE_BAS_TARIHI"),
                         QStringLiteral("ALACAGIMAAS"),
                         QStringLiteral("AYRILISTARIHI"),
                         QStringLiteral("DURUMU"),
                         QStringLiteral("OGRETMENMI"),
                         QStringLiteral("OGRENIMDURUMU"),
                         QStringLiteral("CALISMASEKLI"),
                         QStringLiteral("MUKAVELEBASTAR"),
                         QStringLiteral("MUKAVELEBITTAR"),
                         QStringLiteral("MESAISAATI"),
                         QStringLiteral("TCKIMLIKNO"),
                         QStringLiteral("BABAADI"),
                         QStringLiteral("ANAADI"),
                         QStringLiteral("DOGUMYERI"),
                         QStringLiteral("DOGUMTARIHI"),
                         QStringLiteral("MEDENIHALI"),
                         QStringLiteral("KANGRUBU"),
                         QStringLiteral("SUBENO")};
  // Carries what the salary pass needs once the PERSONEL row is written; from and to bound the
  // months that are paid.
  struct Payee {
    qint64 id;
    QString name;
    std::int64_t salary;
    QDate from, to;
  };
  std::vector<Payee> payees;
  const char *const titles[] = {"Okul Öncesi Öğretmeni",
                                "Okul Öncesi Öğretmeni",
                                "Okul Öncesi Öğretmeni",
                                "Yardımcı Öğretmen",
                                "Aşçı",
                                "Temizlik Görevlisi",
                                "Servis Şoförü",
                                "Sekreter",
                                "İngilizce Öğretmeni",
                                "Psikolojik Danışman"};
  for (int i = 0; i < count; ++i) {
    // The index picks the title, so this test has to match the titles list: positions 0 to 3 and 8
    // are the teaching posts. Person 18 gets titles[8] and counts as a teacher, person 19 gets
    // titles[9] and does not.
    const bool teacher = i % 10 < 4 || i % 10 == 8;
    const bool female = chance(0.8);
    const Person p = person(female);
    const qint64 id = nextId(QStringLiteral("GEN_PERSONEL_ID"));
    const QDate start = dateIn(firstDay.addYears(-3), m_today.addDays(-90));
    // The first six people never leave, so even the smallest branch keeps four active teachers,
    // and person 0 keeps the contract that is about to end.
    const bool left = i >= 6 && chance(0.15);
    // Starts are drawn up to 90 days ago, which leaves room for the 60 days of service: a start
    // exactly 90 days back gives a leaving date between 30 days ago and yesterday.
    const QDate leaving = left ? dateIn(start.addDays(60), m_today.addDays(-1)) : QDate();
    // One contract in every branch ends within three days (the login reminder shows it).
    const QDate contractEnd = left     ? leaving
                              : i == 0 ? m_today.addDays(2)
                                       : dateIn(m_today.addDays(-5), m_today.addDays(330));
    const std::int64_t salary = (teacher ? rnd(250, 380) : rnd(180, 260)) * 10000LL;
    // Values pair with cols by position, so a new column needs its value at the same place in this
    // list. The leaving date is null for active staff, and DURUMU is 1 for those who have left.
    add(QStringLiteral("PERSONEL"), cols,
        {id,
         p.full(),
         QString::fromUtf8(titles[i % 10]),
         landline(),
         phone(),
         email(p),
         address(),
         start,
         money(salary),
         left ? QVariant(leaving) : QVariant(),
         left ? 1 : 0,
         teacher ? 1 : 0,
         teacher ? QStringLiteral("Lisans") : pick(kEducation, m_rng),
         QStringLiteral("Tam Zamanlı"),
         start,
         contractEnd,
         QStringLiteral("08:00-17:00"),
         tcNo(),
         pick(kBoys, m_rng),
         pick(kGirls, m_rng),
         pick(kCities, m_rng),
         QDate(rnd(1965, 2001), rnd(1, 12), rnd(1, 28)),
         chance(0.6) ? QStringLiteral("Evli") : QStringLiteral("Bekar"),
         QStringLiteral("ARH+"),
         b.subeno});
    // Only teachers who still work here are collected. The list is appended to and not cleared
    // here, so ids from several branches add up and front() stays the first teacher ever added.
    if (teacher && !left)
      m_staffIds << int(id);
    // People hired before the first term are paid only from its first day, because the cash book
    // rows need a term to belong to. For leavers the period ends on the leaving date, for the
    // others today.
    payees.push_back({id, p.full(), salary, std::max(start, firstDay), left ? leaving : m_today});
    // leave
    const int leaves = rnd(0, 3);
    // Zero to three leave records per person. About a third last half a day, the rest one to five
    // whole days; both arms are doubles so that 0.5 survives.
    for (int l = 0; l < leaves; ++l) {
      const char *const kinds[] = {"Hastalık",      "Ücretli İzin", "Yakın Ölümü",
                                   "Ücretsiz İzin", "Doğum",        "Diğer"};
      add(QStringLiteral("PERSONELIZIN"),
          {QStringLiteral("PERSONELID"), QStringLiteral("IZINTURU"), QStringLiteral("TARIH"),
           QStringLiteral("GEREKCESI"), QStringLiteral("GUNTURU")},
          {id, QString::fromUtf8(kinds[rnd(0, 5)]), dateIn(start, m_today),
           QStringLiteral("Dilekçe ile bildirildi."), chance(0.3) ? 0.5 : double(rnd(1, 5))});
    }
  }
  // Monthly salaries in the cash book.
  const QStringList kasa{
      QStringLiteral("REFERANSTURU"), QStringLiteral("REFERANSID"),  QStringLiteral("OGRENCIADI"),
      QStringLiteral("ISLEMTURU"),    QStringLiteral("ISLEMSEKLI"),  QStringLiteral("ISLEM"),
      QStringLiteral("ISLEMTARIHI"),  QStringLiteral("ISLEMTUTARI"), QStringLiteral("ACIKLAMA"),
      QStringLiteral("KAYITTARIHI"),  QStringLiteral("KAYITSAATI"),  QStringLiteral("KAYDIALAN"),
      QStringLiteral("SUBENO"),       QStringLiteral("DONEMID")};
  for (const Payee &p : payees) {
    // Steps through the months worked, starting from the first of the month so that addMonths
    // never has to shorten a date such as the 31st. Someone who starts on 15 March gets a full
    // March salary, as nothing is paid pro rata.
    for (QDate d(p.from.year(), p.from.month(), 1); d <= p.to; d = d.addMonths(1)) {
      // A month is paid on the first day of the next one, moved forward off the weekend: if 1 June
      // is a Saturday, the May salary is booked on Monday 3 June.
      QDate payDay = d.addMonths(1);
      while (payDay.dayOfWeek() > 5)
        payDay = payDay.addDays(1);
      // The current month's salary falls due next month and is therefore not booked yet.
      if (payDay > m_today || payDay < p.from)
        continue;
      // The last term that has started by the pay day wins, so b.terms must be in ascending order.
      // A salary paid in the gap between two terms counts towards the earlier one.
      int donem = b.terms.front().id;
      for (const Term &t : b.terms)
        if (payDay >= t.start)
          donem = t.id;
      add(QStringLiteral("KASA"), kasa,
          {QStringLiteral("Personel Ödemesi"), p.id, p.name, 2,
           chance(0.8) ? QStringLiteral("Banka") : QStringLiteral("Nakit"), m_giderPersonel, payDay,
           money(p.salary),
           QStringLiteral("%1 %2 maaşı").arg(p.name, d.toString(QStringLiteral("MM.yyyy"))), payDay,
           QTime(10, 0), m_user, b.subeno, donem});
    }
  }
}

// Creates three courses for one term, each with a plan of three instalments, and signs up about a
// tenth of the given children. Each child gets a separate set of notes, and the paid ones are
// passed on to collect. students calls this once per term, after all children are known.
void Generator::activities(Branch &b, const Term &term, const Kids &kids) {
  const std::pair<const char *, std::int64_t> list[] = {
      {"İngilizce Kursu", 150000}, {"Jimnastik Kursu", 120000}, {"Müzik ve Ritim Atölyesi", 90000}};
  const QDate planStart(term.startYear, 10, 10);
  for (const auto &[name, instalment] : list) {
    // The plan starts on 10 October, the same for each course, so a term that has not got that far
    // ends up with no activities at all.
    if (planStart > m_today)
      break;
    const qint64 id = nextId(QStringLiteral("GEN_FAALIYETLER_ID"));
    const bool done = term.end < m_today;
    // The total is three times the instalment, for example 3 x 150000 = 450000, and must stay in
    // step with both loops below that write three notes. The course itself opens five days before
    // the first due date.
    add(QStringLiteral("FAALIYETLER"),
        {QStringLiteral("ID"), QStringLiteral("FAALIYETADI"), QStringLiteral("BASLANGICTARIHI"),
         QStringLiteral("BITISTARIHI"), QStringLiteral("OGRETMEN"), QStringLiteral("KISAACIKLAMA"),
         QStringLiteral("FAALIYETTOPLAMTUTAR"), QStringLiteral("KAYDIALAN"),
         QStringLiteral("SUBENO"), QStringLiteral("DURUMU"), QStringLiteral("DONEM")},
        {id, QString::fromUtf8(name), planStart.addDays(-5), term.end.addDays(-20),
         person(true).full(), QStringLiteral("Haftada iki gün, öğleden sonra."),
         money(instalment * 3), m_user, b.subeno, done ? 1 : 0, term.id});
    const QStringList noteCols{QStringLiteral("ID"),          QStringLiteral("OGRENCIID"),
                               QStringLiteral("VADETARIHI"),  QStringLiteral("VADEMIKTARI"),
                               QStringLiteral("ODEMETARIHI"), QStringLiteral("ODEMEMIKTARI"),
                               QStringLiteral("SUBENO"),      QStringLiteral("ACIKLAMA"),
                               QStringLiteral("REFERANS"),    QStringLiteral("REFERANSID"),
                               QStringLiteral("SENETTURU"),   QStringLiteral("DONEMID"),
                               QStringLiteral("KAYDIALAN")};
    // These three notes describe the plan and belong to no child: student, payment, branch and
    // term stay null. REFERANS tells them apart from the children's notes, while REFERANSID holds
    // the activity id in both. Due dates are 10 October, 10 November and 10 December.
    for (int i = 0; i < 3; ++i)
      add(QStringLiteral("SENETLER"), noteCols,
          {nextId(QStringLiteral("GEN_SENETLER_ID")), QVariant(), planStart.addMonths(i),
           money(instalment), QVariant(), QVariant(), QVariant(),
           QStringLiteral("%1 %2. taksit").arg(QString::fromUtf8(name)).arg(i + 1),
           QStringLiteral("Etkinlik Tanim"), id, QStringLiteral("Etkinlik Senedi"), QVariant(),
           m_user});
    for (const Kid &k : kids) {
      const qint64 kid = k.id;
      const Person &who = k.person;
      // Drawn separately for each course, so a child may attend none, one or several.
      if (!chance(0.10))
        continue;
      add(QStringLiteral("FAALIYETLEROGRENCI"),
          {QStringLiteral("FAALIYETID"), QStringLiteral("OGRENCIID"), QStringLiteral("ADISOYADI"),
           QStringLiteral("KAYDIALAN"), QStringLiteral("SUBENO")},
          {id, kid, who.full(), m_user, b.subeno});
      for (int i = 0; i < 3; ++i) {
        const QDate due = planStart.addMonths(i);
        // A note that is not yet due is never paid, and about 15 percent of the due ones stay
        // open.
        const bool paid = due <= m_today && chance(0.85);
        // Payment comes up to ten days after the due date but not in the future: due three days
        // ago and drawn eight days late, it would land five days ahead and is set to today.
        const QDate paidOn = paid ? std::min(m_today, due.addDays(rnd(0, 10))) : QDate();
        // The id is fetched before the insert because collect needs the same one to refer to this
        // note.
        const qint64 noteId = nextId(QStringLiteral("GEN_SENETLER_ID"));
        add(QStringLiteral("SENETLER"), noteCols,
            {noteId, kid, due, money(instalment), paid ? QVariant(paidOn) : QVariant(),
             paid ? money(instalment) : QVariant(), b.subeno,
             QStringLiteral("%1 %2. taksit").arg(QString::fromUtf8(name)).arg(i + 1),
             QStringLiteral("Etkinlik Öğrenci"), id, QStringLiteral("Etkinlik Senedi"), term.id,
             m_user});
        // Receives the full instalment and the same paidOn as the note above, so the note and its
        // collection agree.
        if (paid)
          collect(b.subeno, term.id, noteId, kid, who.full(), due, instalment, paidOn,
                  QStringLiteral("Etkinlik Senet Tahsilatı"), m_gelirEtkinlik);
      }
    }
  }
}

// Fills the records that exist only for the branch's last term. kids must be the children of that
// same term, since the rows combine their ids with t.id; students passes the last list for this
// reason. An empty list is fine and just leaves out the per-child records.
void Generator::extras(const Branch &b, const Kids &kids) {
  const Term &t = b.terms.back();
  // Lesson log of the last weeks of the current term.
  for (QDate d = std::max(t.start, m_today.addDays(-28)); d <= std::min(m_today, t.end);
       d = d.addDays(1)) {
    // With today a weekday and the term covering the whole window, the 29 days give 21 lessons. If
    // the term starts after today or ended more than 28 days ago, the loop bounds cross and
    // nothing is logged.
    if (d.dayOfWeek() > 5)
      continue;
    const char *const topics[] = {"Renkler ve Şekiller", "Mevsimler",        "Sayılar (1-10)",
                                  "Hayvanlar Alemi",     "Trafik Kuralları", "Duygularımız",
                                  "Meslekler",           "Doğa Yürüyüşü"};
    // ACIKLAMA holds an RTF document, hence the doubled backslashes and the braces, while NOTLAR
    // is plain text.
    add(QStringLiteral("MUFREDAT"),
        {QStringLiteral("TARIH"), QStringLiteral("OGRETMEN"), QStringLiteral("KONU"),
         QStringLiteral("ACIKLAMA"), QStringLiteral("NOTLAR"), QStringLiteral("SUBENO"),
         QStringLiteral("DONEMID")},
        {d, person(true).full(), pick(topics, m_rng),
         QStringLiteral("{\\rtf1\\ansi Etkinlik ve oyunlarla işlendi.}"),
         QStringLiteral("Çocuklar çok ilgiliydi."), b.subeno, t.id});
  }
  // The further down the list a child is, the fewer records it gets: the first 12 are measured,
  // the first 6 also have a development report, the first 4 observations and the first 2 an
  // accident. With fewer children the loop simply stops earlier.
  const int n = std::min<int>(int(kids.size()), 12);
  for (int i = 0; i < n; ++i) {
    const qint64 kid = kids[size_t(i)].id;
    if (i < 6)
      add(QStringLiteral("GELISIMRAPORU"),
          {QStringLiteral("OGRENCIID"), QStringLiteral("PSIKOMOTORGELISIMI"),
           QStringLiteral("SOSYALGELISIMI"), QStringLiteral("DILGELISIMI"),
           QStringLiteral("BILISSELGELISIMI"), QStringLiteral("OZBAKIMBECERILERI"),
           QStringLiteral("ILGIALANLARI"), QStringLiteral("SUBENO"), QStringLiteral("DONEMID")},
          {kid, QStringLiteral("Makas kullanımı gelişiyor."),
           QStringLiteral("Arkadaşlarıyla uyumlu oynuyor."),
           QStringLiteral("Cümle kurmakta zorlanmıyor."), QStringLiteral("Renkleri tanıyor."),
           QStringLiteral("Ellerini kendisi yıkıyor."), QStringLiteral("Müzik, resim"), b.subeno,
           t.id});
    // Dividing by 10.0 gives one decimal: a draw of 137 makes a height of 108.7. Heights run from
    // 95.0 to 120.0 and weights from 14.0 to 22.0.
    add(QStringLiteral("OGRENCI_GELISIM"),
        {QStringLiteral("OGRENCIID"), QStringLiteral("TARIH"), QStringLiteral("BOY"),
         QStringLiteral("KILO")},
        {kid, dateIn(t.start, m_today), 95.0 + rnd(0, 250) / 10.0, 14.0 + rnd(0, 80) / 10.0});
    if (i < 4) {
      add(QStringLiteral("ANEKDOT"),
          {QStringLiteral("OGRENCIID"), QStringLiteral("KAYITTUTAN"), QStringLiteral("TARIH"),
           QStringLiteral("GOZLENENDURUM"), QStringLiteral("GOZLENENMEKAN"),
           QStringLiteral("SUBENO"), QStringLiteral("DONEMID")},
          {kid, person(true).full(), dateIn(t.start, m_today),
           QStringLiteral("Oyuncağını arkadaşıyla paylaştı."), QStringLiteral("Oyun odası"),
           b.subeno, t.id});
      add(QStringLiteral("SISTEMATIKGOZLEMFORMU"),
          {QStringLiteral("OGRENCIID"), QStringLiteral("GOZLEMYAPANOGRETMEN"),
           QStringLiteral("TARIH"), QStringLiteral("ZAMANARALIGI"), QStringLiteral("ETKINLIKORTAM"),
           QStringLiteral("SUBENO"), QStringLiteral("DONEMID")},
          {kid, person(true).full(), dateIn(t.start, m_today), QStringLiteral("10:00-10:30"),
           QStringLiteral("Serbest zaman, sınıf"), b.subeno, t.id});
      add(QStringLiteral("OYUNGOZLEMFORMU"),
          {QStringLiteral("OGRENCIID"), QStringLiteral("GOZLEMYAPANOGRETMEN"),
           QStringLiteral("TARIH"), QStringLiteral("OYUNMATERYALI"), QStringLiteral("OYUNTIPI"),
           QStringLiteral("SUBENO"), QStringLiteral("DONEMID")},
          {kid, person(true).full(), dateIn(t.start, m_today), QStringLiteral("Blok köşesi"),
           QStringLiteral("Kooperatif"), b.subeno, t.id});
      add(QStringLiteral("PSIKOLOJI"),
          {QStringLiteral("OGRENCIID"), QStringLiteral("TARIH"), QStringLiteral("NOTLAR")},
          {kid, dateIn(t.start, m_today), QStringLiteral("Uyum süreci olumlu ilerliyor.")});
    }
    if (i < 2)
      add(QStringLiteral("OGRENCI_KAZALAR"),
          {QStringLiteral("OGRENCIID"), QStringLiteral("KAZATARIHI"), QStringLiteral("KAZASAATI"),
           QStringLiteral("TESBITEDEN"), QStringLiteral("ILGILENEN"), QStringLiteral("OLAY"),
           QStringLiteral("YAPILANDETAVI"), QStringLiteral("HASTANEYEGITTIMI"),
           QStringLiteral("BILGIVERILENKISI"), QStringLiteral("SONUC"), QStringLiteral("KAYDIALAN"),
           QStringLiteral("DONEM"), QStringLiteral("SUBENO")},
          {kid, dateIn(t.start, m_today), QTime(10, 40), person(true).full(), person(true).full(),
           QStringLiteral("Bahçede koşarken düştü, dizini sıyırdı."),
           QStringLiteral("Yara temizlendi, bant yapıldı."), 0, QStringLiteral("Annesi"),
           QStringLiteral("Sorun kalmadı."), m_user, t.id, b.subeno});
  }
  // Fingerprint readings of the last school days.
  int day = 0;
  // Walks back from yesterday until three weekdays are found or the term's start is passed.
  // Weekends do not count, so on a Monday the readings are for Friday, Thursday and Wednesday.
  for (QDate d = m_today.addDays(-1); day < 3 && d >= t.start; d = d.addDays(-1)) {
    if (d.dayOfWeek() > 5)
      continue;
    ++day;
    const int readers = std::min<int>(int(kids.size()), 40);
    for (int i = 0; i < readers; ++i) {
      // About one child in ten has no reading on a given day.
      if (!chance(0.9))
        continue;
      // Readings refer to the child by school number and not by id, which is why Kid carries
      // okulNo.
      add(QStringLiteral("PARMAKIZI"),
          {QStringLiteral("CIHAZNO"), QStringLiteral("OGRENCINO"), QStringLiteral("ISLEM"),
           QStringLiteral("TARIH"), QStringLiteral("SAAT")},
          {QStringLiteral("1"), kids[size_t(i)].okulNo, QStringLiteral("0"), d, timeIn(7, 9)});
    }
  }
  // Needs list and fixtures.
  const int groupId = insertReturning(
      QStringLiteral("IHTIYACGRUPLARI"),
      {{QStringLiteral("GRUPADI"), QStringLiteral("Kırtasiye (%1)").arg(b.subeno)}});
  const char *const needs[] = {"Boya kalemi", "Oyun hamuru",   "A4 kağıt",
                               "Yapıştırıcı", "Makas (çocuk)", "Çöp poşeti"};
  for (const char *need : needs) {
    // Always a whole number although it is a double, so the cast back to an integer for the total
    // loses nothing: 12 pieces at 8500 come to exactly 102000.
    const double qty = rnd(2, 40);
    const std::int64_t price = rnd(20, 300) * 100LL;
    add(QStringLiteral("IHTIYACLAR"),
        {QStringLiteral("DURUMU"), QStringLiteral("TARIH"), QStringLiteral("GRUPID"),
         QStringLiteral("ACIKLAMA"), QStringLiteral("MIKTARI"), QStringLiteral("FIYATI"),
         QStringLiteral("TUTARI"), QStringLiteral("SUBENO"), QStringLiteral("DONEMID")},
        {chance(0.4) ? 1 : 0, dateIn(t.start, m_today), groupId, QString::fromUtf8(need), qty,
         money(price), money(std::int64_t(qty) * price), b.subeno, t.id});
  }
  const char *const fixtures[] = {"Çocuk masası", "Sandalye",  "Oyuncak dolabı",
                                  "Projeksiyon",  "Buzdolabı", "Çamaşır makinesi"};
  // Fixtures belong to the branch alone and carry no term, unlike the needs above.
  for (const char *f : fixtures)
    add(QStringLiteral("DEMIRBASLAR"),
        {QStringLiteral("SINIFADI"), QStringLiteral("DEMIRBASADI"), QStringLiteral("MARKA"),
         QStringLiteral("MODEL"), QStringLiteral("SERINO"), QStringLiteral("DURUMU"),
         QStringLiteral("SUBENO")},
        {QStringLiteral("Papatyalar (3 Yaş)"), QString::fromUtf8(f), QStringLiteral("Öztaş"),
         QStringLiteral("2022"), QStringLiteral("SN%1").arg(rnd(100000, 999999)),
         chance(0.85) ? QStringLiteral("Sağlam") : QStringLiteral("Bozuk"), b.subeno});
}

// Writes 40 books and up to three loans for each. The books carry no branch, so one run serves the
// whole database. It has to come after staff and students, because it lends to stored students and
// names the first teacher as custodian.
void Generator::library() {
  const char *const titles[] = {"Küçük Kurbağa",   "Ayıcığın Kış Uykusu", "Renkli Şemsiye",
                                "Uğurböceği Uğur", "Işıl ile Gökkuşağı",  "Çınar Ağacının Sırrı",
                                "Öykücü Baykuş",   "Şapkalı Kedi",        "Gümüş Balık",
                                "Yağmur Damlası"};
  const QStringList cols{QStringLiteral("ID"),
                         QStringLiteral("KAYITTARIHI"),
                         QStringLiteral("KITAPSIRANO"),
                         QStringLiteral("ADI"),
                         QStringLiteral("TURU"),
                         QStringLiteral("YAZARI"),
                         QStringLiteral("YAYINEVI"),
                         QStringLiteral("INTISABSEKLI"),
                         QStringLiteral("DURUMU"),
                         QStringLiteral("ODUNCVERILIR"),
                         QStringLiteral("FOTOKOPICEKILIR"),
                         QStringLiteral("ZIMMETLIPERSONEL")};
  // Reads the borrowers back through the transaction m_tr. KAYITTURU = 1 leaves out the prospects,
  // which are stored in the same table with 0, and the descending order takes the 200 highest ids.
  const QList<qint64> kids = [this] {
    QList<qint64> ids;
    fb::Query q(m_tr, QStringLiteral(
                          "SELECT FIRST 200 ID FROM OGRENCI WHERE KAYITTURU = 1 ORDER BY ID DESC"));
    q.exec();
    while (q.next())
      ids << q.value(0).toLongLong();
    return ids;
  }();
  for (int i = 0; i < 40; ++i) {
    const qint64 id = nextId(QStringLiteral("GEN_KITAPLAR_ID"));
    // Ten titles serve 40 books, so later rounds get a number: book 1 is "Küçük Kurbağa", book 11
    // is "Küçük Kurbağa 2". The shelf number is padded to three digits, K-001 to K-040. The outer
    // QString turns the concatenation into a plain string even if Qt's string builder is enabled.
    add(QStringLiteral("KITAPLAR"), cols,
        {id, m_today.addDays(-rnd(30, 900)),
         QStringLiteral("K-%1").arg(i + 1, 3, 10, QLatin1Char('0')),
         QString(QString::fromUtf8(titles[i % 10]) +
                 (i >= 10 ? QStringLiteral(" %1").arg(i / 10 + 1) : QString())),
         QStringLiteral("Masal"), person(true).full(), QStringLiteral("Çınar Yayınları"),
         QStringLiteral("Satın Alma"), QStringLiteral("İyi"), 1, 0,
         m_staffIds.isEmpty() ? QVariant() : QVariant(m_staffIds.front())});
    // The check on kids also protects the draw below, whose upper bound would be -1 for an empty
    // list.
    for (int l = 0; l < 3 && !kids.isEmpty(); ++l) {
      const QDate taken = m_today.addDays(-rnd(1, 200));
      const bool back = chance(0.8);
      // Returned books come back after seven days, or today if that is still ahead: taken three
      // days ago means returned today. A loan still out has null for date, time and receiver.
      // value(0) yields 0 when there are no teachers, where front() would be invalid.
      add(QStringLiteral("KITAPLARHAREKET"),
          {QStringLiteral("KITAPID"), QStringLiteral("OGRENCIID"), QStringLiteral("ALIMTARIHI"),
           QStringLiteral("ALIMSAATI"), QStringLiteral("TESLIMTARIHI"),
           QStringLiteral("TESLIMSAATI"), QStringLiteral("VERENPERSONEL"),
           QStringLiteral("TESLIMALANPERSONEL")},
          {id, kids.value(rnd(0, int(kids.size()) - 1)), taken, timeIn(15, 16),
           back ? QVariant(std::min(m_today, taken.addDays(7))) : QVariant(),
           back ? QVariant(timeIn(8, 9)) : QVariant(), m_staffIds.value(0),
           back ? QVariant(m_staffIds.value(0)) : QVariant()});
    }
  }
}

// Plans meals for the weekdays from two weeks ago to two weeks ahead, one plan for all classes and
// branches, then lists the same dishes as definitions.
void Generator::mealPlan() {
  const char *const days[] = {"Pazartesi", "Salı",      "Çarşamba", "Perşembe",
                              "Cuma",      "Cumartesi", "Pazar"};
  const char *const breakfast[] = {"Peynir, zeytin, domates, ekmek, süt",
                                   "Haşlanmış yumurta, bal, ekmek", "Menemen, ıhlamur",
                                   "Simit, kaşar peyniri, süt"};
  const char *const lunch[] = {
      "Mercimek çorbası, tavuk sote, pilav", "Ezogelin çorbası, kıymalı makarna, yoğurt",
      "Kuru fasulye, bulgur pilavı, cacık", "Sebze çorbası, köfte, patates püresi"};
  const char *const snack[] = {"Meyve tabağı", "Sütlaç", "Kek ve süt", "Ayran, poğaça"};
  for (QDate d = m_today.addDays(-14); d <= m_today.addDays(14); d = d.addDays(1)) {
    if (d.dayOfWeek() > 5)
      continue;
    // dayOfWeek counts from 1 for Monday, hence the minus one for the array index.
    add(QStringLiteral("YEMEKPROGRAMI"),
        {QStringLiteral("TARIH"), QStringLiteral("ILGILI"), QStringLiteral("GUN"),
         QStringLiteral("SABAH"), QStringLiteral("OGLE"), QStringLiteral("IKINDI")},
        {d, QStringLiteral("Tüm Sınıflar"), QString::fromUtf8(days[d.dayOfWeek() - 1]),
         pick(breakfast, m_rng), pick(lunch, m_rng), pick(snack, m_rng)});
  }
  const std::pair<const char *, const char *const *> dishes[] = {
      {"Sabah", breakfast}, {"Öğle", lunch}, {"İkindi", snack}};
  // The pairs hold bare pointers, so the length of each list is lost and the 4 must match the
  // arrays above. A shorter list would be read past its end, and a fifth dish would be missing
  // from the definitions.
  for (const auto &[turu, list] : dishes)
    for (int i = 0; i < 4; ++i)
      add(QStringLiteral("YEMEKTANIM"), {QStringLiteral("TURU"), QStringLiteral("ACIKLAMA")},
          {QString::fromUtf8(turu), QString::fromUtf8(list[i])});
}

} // namespace kres::demo
