// The demo data's students: the students and their families, their terms with
// contracts and absences, and the prospects of pre-registration.

#include "data/demodata_p.h"

#include <algorithm>

namespace kres::demo {

namespace {

// absences picks one of these at random, independently of the kind of absence it records.
const char *const kAbsenceReasons[] = {"Hastalık", "Doktor kontrolü", "Aile ziyareti",
                                       "Tatil",    "Bilgi verilmedi", "Ateşlendi",
                                       "Aşı günü", "Şehir dışı"};

} // namespace

// Gives a student absences in one term, on about 12 percent of the weekdays, so some 7 in 60
// school days. until is the last day the student attended; studentTerm passes the leaving date or
// the end of the term.
void Generator::absences(const Branch &b, const Term &term, qint64 studentId, const QString &okulNo,
                         const QDate &until) {
  const QStringList cols{QStringLiteral("OGRENCIID"),
                         QStringLiteral("TARIH"),
                         QStringLiteral("DEVAMSIZLIKSEBEBI"),
                         QStringLiteral("DEVAMSIZLIKTURU"),
                         QStringLiteral("OKULNO"),
                         QStringLiteral("SUBENO"),
                         QStringLiteral("KAYDIALAN"),
                         QStringLiteral("KAYITTARIHI"),
                         QStringLiteral("KAYITSAATI"),
                         QStringLiteral("DONEM"),
                         QStringLiteral("SAAT")};
  // Whichever comes first ends the walk, so nothing is recorded after leaving or in the future. If
  // that is less than ten days into the term, the loop does not run.
  const QDate last = std::min({term.end, until, m_today});
  for (QDate d = term.start.addDays(10); d <= last; d = d.addDays(1)) {
    if (d.dayOfWeek() > 5 || !chance(0.12))
      continue;
    // Splits 40, 30, 25 and 5 percent. Either kind or hours is set and the other stays null: 72
    // gives "Mazeretsiz" for a whole day, 97 gives only a number of hours from 1 to 4.
    const int k = rnd(0, 99);
    QVariant kind, hours;
    if (k < 40)
      kind = QStringLiteral("İzinli");
    else if (k < 70)
      kind = QStringLiteral("Raporlu");
    else if (k < 95)
      kind = QStringLiteral("Mazeretsiz");
    else
      hours = double(rnd(1, 4));
    // The fourth clerk signs the entry, or m_user if there are fewer.
    add(QStringLiteral("DEVAMSIZLIK"), cols,
        {studentId, d, pick(kAbsenceReasons, m_rng), kind, okulNo, b.subeno,
         m_clerks.value(3, m_user), d, timeIn(9, 11), term.id, hours});
  }
}

// Takes one student through one term: membership, status, class, log entry, then contract and
// absences, which both depend on the status and leaving date settled first. current marks the
// branch's newest term, lastTerm the final one this student attends.
void Generator::studentTerm(Branch &b, const Term &term, bool current, bool lastTerm,
                            qint64 studentId, const Person &child, const QString &okulNo, int age) {
  add(QStringLiteral("DONEMOGRENCI"), {QStringLiteral("DONEM"), QStringLiteral("OGRENCIID")},
      {term.id, studentId});
  // The defaults describe a finished past term and stay in place for each earlier term of a
  // student who goes on to another.
  QString durum = QStringLiteral("Tamamladı");
  QDate leaving = term.end;
  QString reason;
  int r = rnd(0, 99);
  // The first students of a branch's current term show every status once.
  static constexpr int kEveryStatus[] = {0, 85, 90, 93, 98};
  // The values must fall into the ranges tested below: 0, 85, 90, 93 and 98 hit the five branches
  // in order. The third such student gets 90 and so "Dondurdu". From the sixth on, the random draw
  // counts.
  if (current && m_statusShown < int(std::size(kEveryStatus)))
    r = kEveryStatus[m_statusShown++];
  if (current) {
    // An invalid date means the student has not left; only the three statuses that end attendance
    // set one.
    leaving = QDate();
    if (r < 84) {
      durum = QStringLiteral("Devam Ediyor");
    } else if (r < 89) {
      durum = QStringLiteral("Bekliyor");
    } else if (r < 92) {
      durum = QStringLiteral("Dondurdu");
      leaving = dateIn(term.start.addDays(20), m_today);
      reason = QStringLiteral("Sağlık sorunları nedeniyle ara verildi.");
    } else if (r < 97) {
      durum = QStringLiteral("İptal");
      leaving = dateIn(term.start.addDays(20), m_today);
      reason = QStringLiteral("Ailenin taşınması");
    } else {
      durum = QStringLiteral("Tamamladı");
      leaving = m_today;
    }
  } else if (lastTerm && r < 15) {
    // Dropping out is limited to the student's last term, since otherwise a later term would
    // follow a cancelled one. 0 to 8 means cancelled and 9 to 14 frozen; from 15 on the term
    // counts as completed.
    durum = r < 9 ? QStringLiteral("İptal") : QStringLiteral("Dondurdu");
    leaving = dateIn(term.start.addDays(30), term.end.addDays(-30));
    reason = r < 9 ? QStringLiteral("Başka okula geçiş") : QStringLiteral("Uzun süreli tatil");
  }
  if (leaving.isValid() && leaving > m_today)
    leaving = m_today;
  // Age 2 or less is group 0 and age 6 or more is group 4. A child who starts at 5 and stays three
  // terms reaches 7, which the clamp keeps inside m_classes.
  const int group = std::clamp(age - 2, 0, 4);
  const QList<int> &sections = m_classes[group];
  // The id picks the section, so a student gets the same one each time for the same group. Each
  // group needs at least one section, or the remainder divides by zero.
  const int sinif = sections.value(int(studentId % sections.size()));
  // The first type goes to 70 percent and the others share the rest, which takes at least two
  // entries in m_ogrenimSekli.
  const int os = m_ogrenimSekli.value(rnd(0, 99) < 70 ? 0 : rnd(1, int(m_ogrenimSekli.size()) - 1));
  const bool hasLeaving =
      durum != QStringLiteral("Devam Ediyor") && durum != QStringLiteral("Bekliyor");
  add(QStringLiteral("EGITIMLER"),
      {QStringLiteral("OGRENCIID"), QStringLiteral("DONEMI"), QStringLiteral("SINIFI"),
       QStringLiteral("OGRENIMSEKLI"), QStringLiteral("DURUMU"), QStringLiteral("AYRILISTARIHI"),
       QStringLiteral("AYRILISNEDENI"), QStringLiteral("TARIH"), QStringLiteral("KAYITTARIHI"),
       QStringLiteral("KAYITSAATI"), QStringLiteral("KAYDIALAN"), QStringLiteral("OKULNO"),
       QStringLiteral("SUBENO")},
      {studentId, term.id, sinif, os, durum, hasLeaving ? QVariant(leaving) : QVariant(),
       nullIfEmpty(reason), term.start, term.start.addDays(-30), QTime(11, 0), m_user, okulNo,
       b.subeno});
  // The log records the start of the term, so it says "Devam Ediyor" whatever status the student
  // has by now.
  add(QStringLiteral("EGITIMLOG"),
      {QStringLiteral("OGRENCIID"), QStringLiteral("TARIH"), QStringLiteral("SINIFI"),
       QStringLiteral("OGRENIMSEKLI"), QStringLiteral("DURUMU"), QStringLiteral("DONEMI"),
       QStringLiteral("SUBENO")},
      {studentId, term.start, sinif, os, QStringLiteral("Devam Ediyor"), term.id, b.subeno});
  // Students still waiting get neither a contract nor absences; of the others, about three
  // quarters get a contract.
  if (durum != QStringLiteral("Bekliyor") && chance(0.75))
    contract(b, term, studentId, child, okulNo, durum, leaving, os);
  if (durum != QStringLiteral("Bekliyor"))
    absences(b, term, studentId, okulNo, hasLeaving && leaving.isValid() ? leaving : term.end);
}

// Creates a branch's students with family and health records and sends each through consecutive
// terms with studentTerm. Only afterwards come the activities and extras, which need complete
// lists of children per term. The branch must have its terms and classes by then.
void Generator::students(Branch &b, int count) {
  // Starts the count anew for each branch, so that its first five current enrolments show all
  // statuses again.
  m_statusShown = 0;
  m_lawyerShown = false;
  const QStringList cols{QStringLiteral("ID"),
                         QStringLiteral("KAYITTURU"),
                         QStringLiteral("SUBENO"),
                         QStringLiteral("OKULNO"),
                         QStringLiteral("ADI"),
                         QStringLiteral("SOYADI"),
                         QStringLiteral("TCKIMLIKNO"),
                         QStringLiteral("DOGUMTARIHI"),
                         QStringLiteral("DOGUMYERI"),
                         QStringLiteral("CINSIYETI"),
                         QStringLiteral("KANGRUBU"),
                         QStringLiteral("KRESBASLANGICTARIHI"),
                         QStringLiteral("OGRENCIEVTEL"),
                         QStringLiteral("OGRENCICEPTEL"),
                         QStringLiteral("OGRENCIMAHALLE"),
                         QStringLiteral("OGRENCIADRES"),
                         QStringLiteral("SERVISLI"),
                         QStringLiteral("SERVISGUZERGAHI"),
                         QStringLiteral("TANIDIKMI"),
                         QStringLiteral("OZELALAN2"),
                         QStringLiteral("OZELALAN3"),
                         QStringLiteral("ANNEBABADURUMU"),
                         QStringLiteral("VELIANNEMI"),
                         QStringLiteral("KAYITTARIHI"),
                         QStringLiteral("KAYITSAATI"),
                         QStringLiteral("KAYDIALAN"),
                         QStringLiteral("OTURDUGUMAHALLE")};
  const QStringList parentCols{QStringLiteral("OGRENCIID"),   QStringLiteral("ADISOYADI"),
                               QStringLiteral("TCKIMLIKNO"),  QStringLiteral("DOGUMTARIHI"),
                               QStringLiteral("MESLEGI"),     QStringLiteral("MEZUNIYETDURUMU"),
                               QStringLiteral("EVTELEFONU"),  QStringLiteral("ISTELEFONU"),
                               QStringLiteral("CEPTELEFONU"), QStringLiteral("EMAILADRESI"),
                               QStringLiteral("EVADRESI"),    QStringLiteral("SAGMI"),
                               QStringLiteral("OZMU")};
  const int years = int(b.terms.size());
  // Indexed like b.terms, so a child who stays several terms is in several lists.
  std::vector<Kids> byTerm(static_cast<size_t>(years));
  bool birthdaySet = false;
  for (int i = 0; i < count; ++i) {
    const bool girl = chance(0.5);
    const Person child = person(girl);
    const qint64 id = nextId(QStringLiteral("GEN_OGRENCI_ID"));
    const int startTerm = rnd(0, years - 1);
    const int dr = rnd(0, 9);
    // Half the students stay one term, 30 percent two and 20 percent three, cut to the terms that
    // are left: with three terms, a start in the second and a draw of 9, it is two.
    const int duration = std::min(years - startTerm, dr < 5 ? 1 : dr < 8 ? 2 : 3);
    const Term &first = b.terms.at(size_t(startTerm));
    const int age = rnd(2, 5);
    QDate birth(first.startYear - age, rnd(1, 12), rnd(1, 28));
    // Someone in every branch has a birthday in the coming days.
    if (!birthdaySet && startTerm + duration == years) {
      birthdaySet = true;
      // Stays within the current month: on the 14th the birthday is the 16th, on the 30th of a
      // month with 31 days it is the 31st. The condition above picks a child who is still enrolled
      // in the newest term.
      birth = QDate(b.terms.back().startYear - age, m_today.month(),
                    std::min(m_today.day() + 2, m_today.daysInMonth()));
    }
    const QString okulNo = QString::number(++m_okulNo);
    const QString quarter = pick(kQuarters, m_rng);
    const bool bus = chance(0.3);
    const Person mother{pick(kGirls, m_rng), chance(0.85) ? child.soyadi : pick(kSurnames, m_rng)};
    const Person father{pick(kBoys, m_rng), child.soyadi};
    const QDate enrolled = first.start.addDays(-rnd(10, 80));
    // KAYITTURU 1 marks a real student, and library selects its borrowers by it. The quarter goes
    // into two columns and is drawn once so that they agree, and the bus route is null without the
    // service.
    add(QStringLiteral("OGRENCI"), cols,
        {id,
         1,
         b.subeno,
         okulNo,
         child.adi,
         child.soyadi,
         tcNo(),
         birth,
         pick(kCities, m_rng),
         girl ? QStringLiteral("Kız") : QStringLiteral("Erkek"),
         pick(kBlood, m_rng),
         first.start,
         landline(),
         phone(),
         quarter,
         address(),
         bus ? 1 : 0,
         bus ? QVariant(m_routes.value(rnd(0, int(m_routes.size()) - 1))) : QVariant(),
         chance(0.1) ? 1 : 0,
         chance(0.4) ? 1 : 0,
         chance(0.05) ? QVariant(QStringLiteral("BURSLU")) : QVariant(),
         chance(0.9) ? 1 : 0,
         chance(0.8) ? 1 : 0,
         enrolled,
         timeIn(9, 17),
         m_user,
         quarter});
    // Drawn once so that both parents share an address.
    const QString home = address();
    add(QStringLiteral("ANNEBILGISI"), parentCols,
        {id, mother.full(), tcNo(), QDate(rnd(1980, 1996), rnd(1, 12), rnd(1, 28)),
         pick(kJobs, m_rng), pick(kEducation, m_rng), landline(), landline(), phone(),
         email(mother), home, 1, 1});
    // About one student in twenty has no father on record, so there may be no BABABILGISI row.
    if (chance(0.95))
      add(QStringLiteral("BABABILGISI"), parentCols,
          {id, father.full(), tcNo(), QDate(rnd(1975, 1994), rnd(1, 12), rnd(1, 28)),
           pick(kJobs, m_rng), pick(kEducation, m_rng), landline(), landline(), phone(),
           email(father), home, 1, 1});
    add(QStringLiteral("OGRENCI_SAGLIK"),
        {QStringLiteral("OGRENCIID"), QStringLiteral("SAGLIKSIGORTASIVARMI"),
         QStringLiteral("ALERJISIVARMI"), QStringLiteral("GITTIGIHASTANE"),
         QStringLiteral("SAGLIKDURUMU"), QStringLiteral("BCG"), QStringLiteral("KIZAMIKASI"),
         QStringLiteral("SUCICEGI")},
        {id, 1, 0, QStringLiteral("Çankaya Devlet Hastanesi"), QStringLiteral("Sağlıklı"), 1, 1,
         chance(0.3) ? 1 : 0});
    if (chance(0.06))
      add(QStringLiteral("ALERJILERI"),
          {QStringLiteral("OGRENCIID"), QStringLiteral("BESIN"), QStringLiteral("ILAC"),
           QStringLiteral("ACIKLAMA")},
          {id, chance(0.5) ? QStringLiteral("Fıstık") : QStringLiteral("Süt ürünleri"),
           chance(0.3) ? QVariant(QStringLiteral("Penisilin")) : QVariant(),
           QStringLiteral("Öğle yemeğinde dikkat edilmeli.")});
    if (chance(0.25))
      add(QStringLiteral("KARDESLERI"),
          {QStringLiteral("OGRENCIID"), QStringLiteral("ADISOYADI"), QStringLiteral("UVEYOZ"),
           QStringLiteral("YASI"), QStringLiteral("ACIKLAMA")},
          {id, Person{pick(kGirls, m_rng), child.soyadi}.full(), QStringLiteral("Öz"),
           QString::number(rnd(1, 12)), QVariant()});
    for (int k = startTerm; k < startTerm + duration; ++k) {
      const bool current = k == years - 1;
      // The child gets a year older with each term: starting at 4, the second term is attended at
      // 5 and thus in the next group.
      studentTerm(b, b.terms.at(size_t(k)), current, k == startTerm + duration - 1, id, child,
                  okulNo, age + (k - startTerm));
      byTerm[size_t(k)].push_back({id, child, okulNo});
    }
    if (startTerm + duration == years && chance(0.1))
      add(QStringLiteral("OGRENCI_EKSIKEVRAKLAR"),
          {QStringLiteral("OGRENCIID"), QStringLiteral("EVRAKADI")},
          {id, QStringLiteral("Sağlık Raporu")});
    ++m_studentsDone;
  }
  // Runs after the loop because the lists are complete only now. Older terms get their activities
  // too.
  for (int k = 0; k < years; ++k)
    activities(b, b.terms.at(size_t(k)), byTerm[size_t(k)]);
  // extras reads the last term itself, and the last list belongs to exactly that term.
  extras(b, byTerm.back());
}

// Stores prospects in the same table as the students but with KAYITTURU 0 and no school number,
// family or term records. Call it after staff, or the interviewer stays null.
void Generator::prospects(const Branch &b, int count) {
  const QStringList cols{QStringLiteral("KAYITTURU"),
                         QStringLiteral("SUBENO"),
                         QStringLiteral("ADI"),
                         QStringLiteral("SOYADI"),
                         QStringLiteral("DOGUMTARIHI"),
                         QStringLiteral("CINSIYETI"),
                         QStringLiteral("OGRENCICEPTEL"),
                         QStringLiteral("GRUBU"),
                         QStringLiteral("OGRENIMSEKLI"),
                         QStringLiteral("ONKAYITGORUSMETARIHI"),
                         QStringLiteral("ONKAYITGORUSMESAATI"),
                         QStringLiteral("ONKAYITGORUSMESONUCU"),
                         QStringLiteral("ONKAYITGORUSMEDURUMU"),
                         QStringLiteral("ONKAYITGORUSENKISI"),
                         QStringLiteral("ONKAYIT_SERVISALACAKMI"),
                         QStringLiteral("KAYDIALAN")};
  const char *const outcomes[] = {"KAYIT OLDU", "DÜŞÜNÜYOR", "DÜŞÜNMÜYOR", "BEKLİYOR", ""};
  for (int i = 0; i < count; ++i) {
    const bool girl = chance(0.5);
    const Person p = person(girl);
    // The interviews lie within the last 40 days. The children are two to five years old by
    // calendar year, and days stop at 28 so that the date is valid in every month.
    add(QStringLiteral("OGRENCI"), cols,
        {0, b.subeno, p.adi, p.soyadi, QDate(m_today.year() - rnd(2, 5), rnd(1, 12), rnd(1, 28)),
         girl ? QStringLiteral("Kız") : QStringLiteral("Erkek"), phone(),
         QStringLiteral("Eylül Grubu"), m_ogrenimSekli.value(0),
         dateIn(m_today.addDays(-40), m_today), timeIn(9, 17),
         QStringLiteral("Okulu gezdiler, fiyat bilgisi verildi."),
         nullIfEmpty(QString::fromUtf8(outcomes[rnd(0, 4)])),
         m_staffIds.isEmpty() ? QVariant() : QVariant(m_staffIds.front()), chance(0.3) ? 1 : 0,
         m_clerks.value(2, m_user)});
  }
}

} // namespace kres::demo
