/*
 * Turns random draws into database rows through one path: a part composes the values, add() finds
 * or prepares the matching INSERT through ins(), runs it and lets row() count it, commit at
 * intervals and report. nextId() hands out keys in advance where later rows must refer to them,
 * while insertReturning() asks the database for the key. The parts share one transaction, one
 * random generator and the definition lists, so those lists must be filled before a part that
 * picks from them runs.
 */
#pragma once

// The demo data generator shared by its parts (data/demodata*.cpp): the name
// lists it picks from, the random helpers, the prepared inserts and the state
// carried from one part to the next (branches, terms, definitions, staff).
// Not for use outside the generator.

#include "data/demodata.h"
#include "data/fb/connection.h"
#include "data/fb/query.h"
#include "data/fb/transaction.h"
#include "data/money.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

namespace kres::demo {

// pick() uses the remainder by the list's length, so adding, removing or moving an entry in these
// lists changes the data a given seed produces. The texts must be UTF-8.
inline const char *const kGirls[] = {
    "Ayşe",   "Zeynep", "Elif",   "Eylül", "Defne",  "Ecrin", "Azra",  "Nehir",  "Duru",
    "Asya",   "Gökçe",  "Çağla",  "Şule",  "Işıl",   "İpek",  "Öykü",  "Ümran",  "Güneş",
    "Beril",  "Irmak",  "Naz",    "Ela",   "Yağmur", "Sıla",  "Büşra", "Şevval", "Özge",
    "İlayda", "Çiçek",  "Gülşen", "Miray", "Rüya",   "Selin", "Tuğçe", "Hülya",  "Damla"};
inline const char *const kBoys[] = {
    "Mehmet", "Mustafa", "Ahmet", "Ali",   "Yusuf",   "Eymen",  "Ömer",    "Çınar",  "Aras",
    "Kerem",  "Emir",    "Burak", "Doğan", "Ilgaz",   "Işık",   "İsmail",  "Göktuğ", "Şahin",
    "Ümit",   "Özgür",   "Barış", "Oğuz",  "Çağatay", "Tuğrul", "Erdoğan", "Kağan",  "Batuhan",
    "Efe",    "Arda",    "Berk",  "Deniz", "Selçuk",  "Tolga",  "Onur",    "Sinan",  "Koray"};
inline const char *const kSurnames[] = {
    "Yılmaz",  "Kaya",     "Demir",    "Şahin",  "Çelik",   "Yıldız",    "Yıldırım", "Öztürk",
    "Aydın",   "Özdemir",  "Arslan",   "Doğan",  "Kılıç",   "Aslan",     "Çetin",    "Kara",
    "Koç",     "Kurt",     "Özkan",    "Şimşek", "Polat",   "Güneş",     "Işık",     "Çakır",
    "Erdoğan", "Bulut",    "Ünal",     "Güler",  "Akgül",   "İnce",      "Tekin",    "Gündoğdu",
    "Uğurlu",  "Karaağaç", "Türkoğlu", "Ilıcak", "Sarıgül", "Büyükışık", "Göçmen",   "Öğüt"};
inline const char *const kCities[] = {"Ankara", "İstanbul",  "İzmir", "Çorum",    "Eskişehir",
                                      "Muğla",  "Şanlıurfa", "Iğdır", "Kırşehir", "Düzce"};
inline const char *const kQuarters[] = {"Çankaya",       "Bahçelievler", "Kavaklıdere",
                                        "Gaziosmanpaşa", "Çiğdem",       "Ümitköy",
                                        "Öveçler",       "Işıkkent",     "Şentepe"};
inline const char *const kJobs[] = {"Öğretmen",   "Mühendis", "Doktor", "Hemşire", "Avukat",
                                    "Muhasebeci", "Esnaf",    "Memur",  "Şoför",   "Ev Hanımı",
                                    "Mimar",      "Eczacı",   "Polis",  "Aşçı",    "İşçi"};
inline const char *const kEducation[] = {"İlkokul", "Ortaokul",      "Lise",   "Ön Lisans",
                                         "Lisans",  "Yüksek Lisans", "Doktora"};
inline const char *const kBlood[] = {"A RH (+)",  "A RH (-)",  "B RH (+)", "B RH (-)",
                                     "AB RH (+)", "AB RH (-)", "0 RH (+)", "0 RH (-)"};

// The length comes from the array type, so a list can grow without a count to maintain. Takes
// exactly one draw.
template <size_t N> inline QString pick(const char *const (&list)[N], std::mt19937 &rng) {
  return QString::fromUtf8(list[rng() % N]);
}

// ASCII form of a Turkish text for e-mail addresses.
inline QString ascii(const QString &s) {
  // Capitals map straight to small letters. The dotless i needs its entry because toLower() leaves
  // it as it is.
  static const QHash<QChar, QChar> map{
      {QChar(0x00E7), QLatin1Char('c')}, {QChar(0x00C7), QLatin1Char('c')},
      {QChar(0x011F), QLatin1Char('g')}, {QChar(0x011E), QLatin1Char('g')},
      {QChar(0x0131), QLatin1Char('i')}, {QChar(0x0130), QLatin1Char('i')},
      {QChar(0x00F6), QLatin1Char('o')}, {QChar(0x00D6), QLatin1Char('o')},
      {QChar(0x015F), QLatin1Char('s')}, {QChar(0x015E), QLatin1Char('s')},
      {QChar(0x00FC), QLatin1Char('u')}, {QChar(0x00DC), QLatin1Char('u')}};
  QString out;
  for (QChar c : s) {
    // Spaces and punctuation are dropped, and letters outside the map are only lowered: Çağla
    // gives cagla and Işıl gives isil.
    if (map.contains(c))
      out += map.value(c);
    else if (c.isLetterOrNumber())
      out += c.toLower();
  }
  return out;
}

// Takes cents, not lira: 816667 stands for 8,166.67.
inline QVariant money(std::int64_t cents) {
  return QVariant::fromValue(Money::fromCents(cents));
}
inline QVariant nullIfEmpty(const QString &s) {
  return s.isEmpty() ? QVariant() : QVariant(s);
}

// One prepared INSERT, run once per row.
class Inserter {
public:
  // The parameters are named after the columns, so ID and SUBENO give VALUES (:ID, :SUBENO). Table
  // and column names go into the SQL text as they are and must be plain identifiers from the code.
  Inserter(fb::Transaction &t, const QString &table, const QStringList &columns)
      : m_columns(columns), m_query(t) {
    QStringList params;
    for (const QString &c : columns)
      params << QLatin1Char(':') + c;
    m_query.setSql(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table, columns.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))));
  }
  // Values are matched by position. A list that is too short binds an empty QVariant for the
  // remaining columns, and surplus values are ignored, so a mismatch raises no error here.
  void add(const QVariantList &values) {
    for (int i = 0; i < m_columns.size(); ++i)
      m_query.bind(m_columns.at(i), values.value(i));
    m_query.exec();
  }

private:
  QStringList m_columns;
  fb::Query m_query;
};

struct Term {
  int id = 0;
  int startYear = 0;
  QDate start, end; // 1 September .. 30 June
};

// Terms are kept oldest first; contract() takes back() as the current year when it works out older
// fees.
struct Branch {
  QString subeno;
  std::vector<Term> terms;
};

struct Person {
  QString adi, soyadi;
  QString full() const { return adi + QLatin1Char(' ') + soyadi; }
};

struct Kid {
  qint64 id = 0;
  Person person;
  QString okulNo;
};
using Kids = std::vector<Kid>;

class Generator {
public:
  // Only a reference to the options is kept, so they must outlive the generator. An invalid today
  // is replaced once, here; the parts should use m_today and not m_opt.today.
  Generator(fb::Connection &c, const DemoOptions &o)
      : m_opt(o), m_today(o.today.isValid() ? o.today : QDate::currentDate()), m_tr(c),
        m_rng(o.seed) {}

  void run();

private:
  // ---- helpers
  int rnd(int lo, int hi) { return lo + int(m_rng() % quint32(hi - lo + 1)); }
  // mt19937 yields 0 to 2^32 - 1 and 4294967296 is 2^32, so 0 never succeeds and 1 always does. It
  // uses one draw whatever the outcome.
  bool chance(double p) { return double(m_rng()) < p * 4294967296.0; }
  // Both ends can come up. When to is not after from, the result is from and no draw is used.
  QDate dateIn(const QDate &from, const QDate &to) {
    const qint64 span = from.daysTo(to);
    return span <= 0 ? from : from.addDays(rnd(0, int(span)));
  }
  // The last hour counts in full: timeIn(8, 17) reaches 17:59.
  QTime timeIn(int fromHour, int toHour) { return QTime(rnd(fromHour, toHour), rnd(0, 59)); }
  QString phone() {
    static const int prefixes[] = {530, 532, 533, 535, 536, 541, 542, 505, 506, 555};
    return QStringLiteral("0%1 %2 %3 %4")
        .arg(prefixes[m_rng() % 10])
        .arg(rnd(100, 999))
        .arg(rnd(10, 99))
        .arg(rnd(10, 99));
  }
  // 0312 is the area code of Ankara, the city address() writes.
  QString landline() {
    return QStringLiteral("0312 %1 %2 %3").arg(rnd(200, 499)).arg(rnd(10, 99)).arg(rnd(10, 99));
  }
  QString tcNo() {
    // The first digit is drawn apart because it must not be 0.
    QString nine = QString::number(rnd(1, 9));
    for (int i = 0; i < 8; ++i)
      nine += QChar(char16_t(u'0' + rnd(0, 9)));
    return tcKimlikNoFrom(nine);
  }
  // The number makes equal addresses for equal names less likely but does not rule them out. The
  // domain is reserved for examples, so no real mailbox is reached.
  QString email(const Person &p) {
    return ascii(p.adi) + QLatin1Char('.') + ascii(p.soyadi) + QString::number(rnd(1, 99)) +
           QStringLiteral("@example.com");
  }
  Person person(bool girl) {
    return {girl ? pick(kGirls, m_rng) : pick(kBoys, m_rng), pick(kSurnames, m_rng)};
  }
  QString address() {
    return QStringLiteral("%1 Mah. %2 Sok. No:%3 D:%4 %5")
        .arg(pick(kQuarters, m_rng), pick(kSurnames, m_rng))
        .arg(rnd(1, 120))
        .arg(rnd(1, 24))
        .arg(QStringLiteral("Ankara"));
  }
  // Reserves IDs 10,000 at a time, which saves a query per row. GEN_ID returns the value after the
  // increase: a generator at 120 returns 10120, and the block is 121 to 10120. IDs left over at
  // the end remain gaps.
  qint64 nextId(const QString &generator) {
    IdBlock &pool = m_pools[generator];
    if (pool.next > pool.last) {
      constexpr int kBlock = 10000;
      const qint64 last =
          fb::Query::scalar(
              m_tr,
              QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(generator).arg(kBlock))
              .toLongLong();
      pool = {last - kBlock + 1, last};
    }
    return pool.next++;
  }
  int insertReturning(const QString &table, const QVariantMap &values) {
    QStringList cols, params;
    // Columns and parameters are built in the same pass, so they stay in step; the values are then
    // bound by name.
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
      cols << it.key();
      params << QLatin1Char(':') + it.key();
    }
    const QVariant id = fb::Query::scalar(
        m_tr,
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING ID")
            .arg(table, cols.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))),
        values);
    row();
    return id.toInt();
  }
  // Has to be called once per inserted row, as add() and insertReturning() do. Regular commits
  // keep the transaction from growing with the whole data set, but also mean that an error later
  // on leaves the earlier rows in place.
  void row() {
    if (++m_rows % 25000 == 0) {
      m_tr.commit();
      report();
    }
  }
  void report() {
    // Calling an empty std::function would throw.
    if (m_opt.progress)
      m_opt.progress(QStringLiteral("Örnek veri: %1 satır, %2/%3 öğrenci")
                         .arg(m_rows)
                         .arg(m_studentsDone)
                         .arg(m_opt.students));
  }
  // The key holds the column list as well as the table, since KASA, for one, is filled with
  // different columns by collect(), contract() and cashBook(). The same columns in another order
  // make a separate statement.
  Inserter &ins(const QString &table, const QStringList &columns) {
    auto &slot = m_inserters[table + QLatin1Char('|') + columns.join(QLatin1Char(','))];
    if (!slot)
      slot = std::make_unique<Inserter>(m_tr, table, columns);
    return *slot;
  }
  void add(const QString &table, const QStringList &columns, const QVariantList &values) {
    ins(table, columns).add(values);
    row();
  }

  // ---- parts
  void definitions();
  void branches();
  void users();
  void staff(Branch &b, int perTerm);
  void students(Branch &b, int count);
  void studentTerm(Branch &b, const Term &term, bool current, bool lastTerm, qint64 studentId,
                   const Person &child, const QString &okulNo, int age);
  void contract(Branch &b, const Term &term, qint64 studentId, const Person &child,
                const QString &okulNo, const QString &durum, const QDate &leaving,
                int ogrenimSekli);
  void collect(const QString &subeno, int donemId, qint64 noteId, qint64 studentId,
               const QString &name, const QDate &due, std::int64_t amount, const QDate &paid,
               const QString &kind, int islem);
  void absences(const Branch &b, const Term &term, qint64 studentId, const QString &okulNo,
                const QDate &until);
  void activities(Branch &b, const Term &term, const Kids &kids);
  void cashBook(const Branch &b, int perTerm);
  void extras(const Branch &b, const Kids &currentKids);
  void library();
  void mealPlan();
  void prospects(const Branch &b, int count);
  void invoices();

  const DemoOptions &m_opt;
  QDate m_today;
  // Declared before m_inserters, so it is destroyed after the prepared queries that use it.
  fb::Transaction m_tr;
  std::mt19937 m_rng;
  qint64 m_rows = 0;
  int m_studentsDone = 0;
  int m_okulNo = 1000;
  int m_statusShown = 0;      // per branch, see studentTerm()
  bool m_lawyerShown = false; // per branch, see contract()
  struct IdBlock {
    qint64 next = 1, last = 0; // empty until the first reservation
  };
  // Keyed by generator name; a new entry starts with next above last, which makes nextId() reserve
  // its first block.
  QHash<QString, IdBlock> m_pools;
  std::unordered_map<QString, std::unique_ptr<Inserter>> m_inserters;
  std::vector<Branch> m_branches;
  // definitions
  QList<int> m_classes[5]; // per age group 2..6
  // Runs parallel to m_yearlyFee: the same index means the same education type, so both must be
  // filled in the same order.
  QList<int> m_ogrenimSekli;
  QList<std::int64_t> m_yearlyFee; // per education type, current year, in cents
  // Written to KASA.ISLEM as the kind of income or expense.
  int m_gelirPesinat = 0, m_gelirSenet = 0, m_gelirEtkinlik = 0, m_giderPersonel = 0;
  QList<int> m_gelirDiger, m_giderDiger;
  QStringList m_routes;
  QList<int> m_staffIds;
  // Recorded in KAYDIALAN, and the fallback where m_clerks is too short.
  QString m_user = QStringLiteral("ADMIN");
  QStringList m_clerks;
};

} // namespace kres::demo
