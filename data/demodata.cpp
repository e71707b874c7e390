#include "data/demodata.h"

#include "data/fb/connection.h"
#include "data/fb/error.h"
#include "data/fb/query.h"
#include "data/fb/transaction.h"
#include "data/kdv.h"
#include "data/money.h"
#include "data/password.h"

#include <QHash>
#include <QList>
#include <QTime>
#include <QVariant>
#include <algorithm>
#include <array>
#include <memory>
#include <random>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace kres {

namespace {

const char *const kGirls[] = {
    "Ayşe",   "Zeynep", "Elif",   "Eylül", "Defne",  "Ecrin", "Azra",  "Nehir",  "Duru",
    "Asya",   "Gökçe",  "Çağla",  "Şule",  "Işıl",   "İpek",  "Öykü",  "Ümran",  "Güneş",
    "Beril",  "Irmak",  "Naz",    "Ela",   "Yağmur", "Sıla",  "Büşra", "Şevval", "Özge",
    "İlayda", "Çiçek",  "Gülşen", "Miray", "Rüya",   "Selin", "Tuğçe", "Hülya",  "Damla"};
const char *const kBoys[] = {
    "Mehmet", "Mustafa", "Ahmet", "Ali",   "Yusuf",   "Eymen",  "Ömer",    "Çınar",  "Aras",
    "Kerem",  "Emir",    "Burak", "Doğan", "Ilgaz",   "Işık",   "İsmail",  "Göktuğ", "Şahin",
    "Ümit",   "Özgür",   "Barış", "Oğuz",  "Çağatay", "Tuğrul", "Erdoğan", "Kağan",  "Batuhan",
    "Efe",    "Arda",    "Berk",  "Deniz", "Selçuk",  "Tolga",  "Onur",    "Sinan",  "Koray"};
const char *const kSurnames[] = {
    "Yılmaz",  "Kaya",     "Demir",    "Şahin",  "Çelik",   "Yıldız",    "Yıldırım", "Öztürk",
    "Aydın",   "Özdemir",  "Arslan",   "Doğan",  "Kılıç",   "Aslan",     "Çetin",    "Kara",
    "Koç",     "Kurt",     "Özkan",    "Şimşek", "Polat",   "Güneş",     "Işık",     "Çakır",
    "Erdoğan", "Bulut",    "Ünal",     "Güler",  "Akgül",   "İnce",      "Tekin",    "Gündoğdu",
    "Uğurlu",  "Karaağaç", "Türkoğlu", "Ilıcak", "Sarıgül", "Büyükışık", "Göçmen",   "Öğüt"};
const char *const kCities[] = {"Ankara", "İstanbul",  "İzmir", "Çorum",    "Eskişehir",
                               "Muğla",  "Şanlıurfa", "Iğdır", "Kırşehir", "Düzce"};
const char *const kQuarters[] = {"Çankaya",       "Bahçelievler", "Kavaklıdere",
                                 "Gaziosmanpaşa", "Çiğdem",       "Ümitköy",
                                 "Öveçler",       "Işıkkent",     "Şentepe"};
const char *const kJobs[] = {"Öğretmen",   "Mühendis", "Doktor", "Hemşire", "Avukat",
                             "Muhasebeci", "Esnaf",    "Memur",  "Şoför",   "Ev Hanımı",
                             "Mimar",      "Eczacı",   "Polis",  "Aşçı",    "İşçi"};
const char *const kEducation[] = {"İlkokul", "Ortaokul",      "Lise",   "Ön Lisans",
                                  "Lisans",  "Yüksek Lisans", "Doktora"};
const char *const kBlood[] = {"A RH (+)",  "A RH (-)",  "B RH (+)", "B RH (-)",
                              "AB RH (+)", "AB RH (-)", "0 RH (+)", "0 RH (-)"};
const char *const kBranchNames[] = {"Merkez Şube",  "Çiğdem Şube",  "Işıkkent Şube",
                                    "Gölbaşı Şube", "Öveçler Şube", "Ümitköy Şube",
                                    "Şentepe Şube", "İncek Şube",   "Üsküdar Şube"};
const char *const kAbsenceReasons[] = {"Hastalık", "Doktor kontrolü", "Aile ziyareti",
                                       "Tatil",    "Bilgi verilmedi", "Ateşlendi",
                                       "Aşı günü", "Şehir dışı"};

template <size_t N> QString pick(const char *const (&list)[N], std::mt19937 &rng) {
  return QString::fromUtf8(list[rng() % N]);
}

// ASCII form of a Turkish text for e-mail addresses.
QString ascii(const QString &s) {
  static const QHash<QChar, QChar> map{
      {QChar(0x00E7), QLatin1Char('c')}, {QChar(0x00C7), QLatin1Char('c')},
      {QChar(0x011F), QLatin1Char('g')}, {QChar(0x011E), QLatin1Char('g')},
      {QChar(0x0131), QLatin1Char('i')}, {QChar(0x0130), QLatin1Char('i')},
      {QChar(0x00F6), QLatin1Char('o')}, {QChar(0x00D6), QLatin1Char('o')},
      {QChar(0x015F), QLatin1Char('s')}, {QChar(0x015E), QLatin1Char('s')},
      {QChar(0x00FC), QLatin1Char('u')}, {QChar(0x00DC), QLatin1Char('u')}};
  QString out;
  for (QChar c : s) {
    if (map.contains(c))
      out += map.value(c);
    else if (c.isLetterOrNumber())
      out += c.toLower();
  }
  return out;
}

QVariant money(std::int64_t cents) {
  return QVariant::fromValue(Money::fromCents(cents));
}
QVariant nullIfEmpty(const QString &s) {
  return s.isEmpty() ? QVariant() : QVariant(s);
}

// One prepared INSERT, run once per row.
class Inserter {
public:
  Inserter(fb::Transaction &t, const QString &table, const QStringList &columns)
      : m_columns(columns), m_query(t) {
    QStringList params;
    for (const QString &c : columns)
      params << QLatin1Char(':') + c;
    m_query.setSql(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(table, columns.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))));
  }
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
  Generator(fb::Connection &c, const DemoOptions &o)
      : m_opt(o), m_today(o.today.isValid() ? o.today : QDate::currentDate()), m_tr(c),
        m_rng(o.seed) {}

  void run();

private:
  // ---- helpers
  int rnd(int lo, int hi) { return lo + int(m_rng() % quint32(hi - lo + 1)); }
  bool chance(double p) { return double(m_rng()) < p * 4294967296.0; }
  QDate dateIn(const QDate &from, const QDate &to) {
    const qint64 span = from.daysTo(to);
    return span <= 0 ? from : from.addDays(rnd(0, int(span)));
  }
  QTime timeIn(int fromHour, int toHour) { return QTime(rnd(fromHour, toHour), rnd(0, 59)); }
  QString phone() {
    static const int prefixes[] = {530, 532, 533, 535, 536, 541, 542, 505, 506, 555};
    return QStringLiteral("0%1 %2 %3 %4")
        .arg(prefixes[m_rng() % 10])
        .arg(rnd(100, 999))
        .arg(rnd(10, 99))
        .arg(rnd(10, 99));
  }
  QString landline() {
    return QStringLiteral("0312 %1 %2 %3").arg(rnd(200, 499)).arg(rnd(10, 99)).arg(rnd(10, 99));
  }
  QString tcNo() {
    QString nine = QString::number(rnd(1, 9));
    for (int i = 0; i < 8; ++i)
      nine += QChar(char16_t(u'0' + rnd(0, 9)));
    return tcKimlikNoFrom(nine);
  }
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
  void row() {
    if (++m_rows % 25000 == 0) {
      m_tr.commit();
      report();
    }
  }
  void report() {
    if (m_opt.progress)
      m_opt.progress(QStringLiteral("Örnek veri: %1 satır, %2/%3 öğrenci")
                         .arg(m_rows)
                         .arg(m_studentsDone)
                         .arg(m_opt.students));
  }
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
  QHash<QString, IdBlock> m_pools;
  std::unordered_map<QString, std::unique_ptr<Inserter>> m_inserters;
  std::vector<Branch> m_branches;
  // definitions
  QList<int> m_classes[5]; // per age group 2..6
  QList<int> m_ogrenimSekli;
  QList<std::int64_t> m_yearlyFee; // per education type, current year, in cents
  int m_gelirPesinat = 0, m_gelirSenet = 0, m_gelirEtkinlik = 0, m_giderPersonel = 0;
  QList<int> m_gelirDiger, m_giderDiger;
  QStringList m_routes;
  QList<int> m_staffIds;
  QString m_user = QStringLiteral("ADMIN");
  QStringList m_clerks;
};

void Generator::definitions() {
  // Classes by age group, shared by all branches; more sections for larger schools.
  const char *const groups[] = {"Minikler (2 Yaş)", "Papatyalar (3 Yaş)", "Gelincikler (4 Yaş)",
                                "Çiğdemler (5 Yaş)", "Işıklar (6 Yaş)"};
  const int perTermBranch =
      std::max(1, m_opt.students * 2 / std::max(1, m_opt.years) / std::max(1, m_opt.branches));
  const int sections = std::clamp(perTermBranch / 90, 1, 6);
  for (int g = 0; g < 5; ++g)
    for (int s = 0; s < sections; ++s) {
      QString name = QString::fromUtf8(groups[g]);
      if (sections > 1)
        name += QStringLiteral(" %1").arg(QChar(char16_t(u'A' + s)));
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
    m_ogrenimSekli << insertReturning(QStringLiteral("OGRENIMSEKLI"),
                                      {{QStringLiteral("OGRENIMSEKLI"), QString::fromUtf8(name)}});
    m_yearlyFee << fee;
  }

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
    m_branches.push_back(br);
  }
  fb::Query::execute(m_tr,
                     QStringLiteral("UPDATE KULLANICILAR SET SUBENO = :sube WHERE SUBENO IS NULL"),
                     {{QStringLiteral("sube"), m_branches.front().subeno}});
}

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
    if (u.ownClass)
      row.insert(QStringLiteral("SINIFI"), m_classes[2].value(0));
    if (!m_staffIds.isEmpty())
      row.insert(QStringLiteral("ILISKILIPERSONEL"),
                 m_staffIds.value(rnd(0, int(m_staffIds.size()) - 1)));
    insertReturning(QStringLiteral("KULLANICILAR"), row);
    m_clerks << QString::fromUtf8(u.name);
  }
}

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
    const bool teacher = i % 10 < 4 || i % 10 == 8;
    const bool female = chance(0.8);
    const Person p = person(female);
    const qint64 id = nextId(QStringLiteral("GEN_PERSONEL_ID"));
    const QDate start = dateIn(firstDay.addYears(-3), m_today.addDays(-90));
    const bool left = i >= 6 && chance(0.15);
    const QDate leaving = left ? dateIn(start.addDays(60), m_today.addDays(-1)) : QDate();
    // One contract in every branch ends within three days (the login reminder shows it).
    const QDate contractEnd = left     ? leaving
                              : i == 0 ? m_today.addDays(2)
                                       : dateIn(m_today.addDays(-5), m_today.addDays(330));
    const std::int64_t salary = (teacher ? rnd(250, 380) : rnd(180, 260)) * 10000LL;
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
    if (teacher && !left)
      m_staffIds << int(id);
    payees.push_back({id, p.full(), salary, std::max(start, firstDay), left ? leaving : m_today});
    // leave
    const int leaves = rnd(0, 3);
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
    for (QDate d(p.from.year(), p.from.month(), 1); d <= p.to; d = d.addMonths(1)) {
      QDate payDay = d.addMonths(1);
      while (payDay.dayOfWeek() > 5)
        payDay = payDay.addDays(1);
      if (payDay > m_today || payDay < p.from)
        continue;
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

void Generator::collect(const QString &subeno, int donemId, qint64 noteId, qint64 studentId,
                        const QString &name, const QDate &due, std::int64_t amount,
                        const QDate &paid, const QString &kind, int islem) {
  const QStringList cols{QStringLiteral("REFERANSTURU"),    QStringLiteral("REFERANSID"),
                         QStringLiteral("OGRENCIID"),       QStringLiteral("OGRENCIADI"),
                         QStringLiteral("ISLEMTURU"),       QStringLiteral("ISLEMSEKLI"),
                         QStringLiteral("ISLEM"),           QStringLiteral("ISLEMTARIHI"),
                         QStringLiteral("ISLEMTUTARI"),     QStringLiteral("BELGENO"),
                         QStringLiteral("ACIKLAMA"),        QStringLiteral("KAYITTARIHI"),
                         QStringLiteral("KAYITSAATI"),      QStringLiteral("KAYDIALAN"),
                         QStringLiteral("SUBENO"),          QStringLiteral("DONEMID"),
                         QStringLiteral("ODENENVADETARIHI")};
  const int w = rnd(0, 99);
  const QString way = w < 50   ? QStringLiteral("Nakit")
                      : w < 75 ? QStringLiteral("Kredi Kartı")
                      : w < 87 ? QStringLiteral("Banka")
                      : w < 93 ? QStringLiteral("Pos")
                      : w < 95 ? QStringLiteral("Çek")
                      : w < 98 ? QStringLiteral("Diğer")
                               : QStringLiteral("Senet");
  add(QStringLiteral("KASA"), cols,
      {kind, noteId, studentId, name, 1, way, islem, paid, money(amount),
       QStringLiteral("M-%1").arg(rnd(10000, 99999)),
       QStringLiteral("Senet Tahsilatı - %1 (%2)")
           .arg(name, due.toString(QStringLiteral("dd.MM.yyyy"))),
       paid, timeIn(8, 17), m_clerks.value(1, m_user), subeno, donemId, due});
}

void Generator::contract(Branch &b, const Term &term, qint64 studentId, const Person &child,
                         const QString &okulNo, const QString &durum, const QDate &leaving,
                         int ogrenimSekli) {
  const int typeIndex = std::max(0, int(m_ogrenimSekli.indexOf(ogrenimSekli)));
  const int yearsBack = b.terms.back().startYear - term.startYear;
  std::int64_t total = m_yearlyFee.value(typeIndex);
  for (int i = 0; i < yearsBack; ++i)
    total = total * 70 / 100;
  total = total / 10000 * 10000; // whole hundreds of lira
  const bool free = chance(0.04);
  if (free)
    total = 0;
  std::int64_t pesinat = free || chance(0.2) ? 0 : total * rnd(10, 20) / 100 / 10000 * 10000;
  const std::int64_t kalan = total - pesinat;
  const QDate signedOn = dateIn(term.start.addDays(-75), term.start.addDays(10));
  if (signedOn > m_today)
    return;
  const QString name = child.full();
  const qint64 id = nextId(QStringLiteral("GEN_SOZLESME_ID"));
  const QString pesinatWay = chance(0.7) ? QStringLiteral("Nakit") : QStringLiteral("Kredi Kartı");
  const Person parent = person(chance(0.5));
  add(QStringLiteral("SOZLESME"),
      {QStringLiteral("ID"),
       QStringLiteral("OGRENCIID"),
       QStringLiteral("OKULNO"),
       QStringLiteral("SOZLESMETARIHI"),
       QStringLiteral("TOPLAMTUTAR"),
       QStringLiteral("PESINAT"),
       QStringLiteral("PESINATODEMESEKLI"),
       QStringLiteral("KALANTUTAR"),
       QStringLiteral("KAYDIALAN"),
       QStringLiteral("KAYITTARIHI"),
       QStringLiteral("KAYITSAATI"),
       QStringLiteral("ACIKLAMA"),
       QStringLiteral("SUBENO"),
       QStringLiteral("UCRETSIZ"),
       QStringLiteral("BORCLUADISOYADI"),
       QStringLiteral("BORCLUTELEFONU"),
       QStringLiteral("BORCLUADRESI"),
       QStringLiteral("DONEMID"),
       QStringLiteral("INDIRIMALIYOR"),
       QStringLiteral("KARDES")},
      {id,
       studentId,
       okulNo,
       signedOn,
       money(total),
       money(pesinat),
       pesinat > 0 ? QVariant(pesinatWay) : QVariant(),
       money(kalan),
       m_user,
       signedOn,
       timeIn(9, 17),
       free ? QStringLiteral("Ücretsiz öğrenci") : QVariant(),
       b.subeno,
       free ? 1 : 0,
       QString(parent.adi + QLatin1Char(' ') + child.soyadi),
       phone(),
       address(),
       term.id,
       chance(0.15) ? 1 : 0,
       chance(0.08) ? 1 : 0});
  if (pesinat > 0) {
    add(QStringLiteral("KASA"),
        {QStringLiteral("REFERANSTURU"), QStringLiteral("REFERANSID"), QStringLiteral("OGRENCIID"),
         QStringLiteral("OGRENCIADI"), QStringLiteral("ISLEMTURU"), QStringLiteral("ISLEMSEKLI"),
         QStringLiteral("ISLEM"), QStringLiteral("ISLEMTARIHI"), QStringLiteral("ISLEMTUTARI"),
         QStringLiteral("ACIKLAMA"), QStringLiteral("KAYITTARIHI"), QStringLiteral("KAYITSAATI"),
         QStringLiteral("KAYDIALAN"), QStringLiteral("SUBENO"), QStringLiteral("DONEMID")},
        {QStringLiteral("Sözleşme Peşinatı"), id, studentId, name, 1, pesinatWay, m_gelirPesinat,
         signedOn, money(pesinat),
         QStringLiteral("%1 Tarihli Sözleşme Peşinatı - %2")
             .arg(signedOn.toString(QStringLiteral("dd.MM.yyyy")), name),
         signedOn, timeIn(9, 17), m_user, b.subeno, term.id});
  }
  if (kalan <= 0)
    return;

  // Nine monthly notes from September to May, split as the automatic plan does.
  constexpr int n = 9;
  const std::int64_t part = (kalan + n / 2) / n;
  const QDate first(term.startYear, 9, 5);
  const QString aciklama =
      first.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" Tarihli Sözleşme Senedi.");
  const QStringList cols{QStringLiteral("ID"),
                         QStringLiteral("OGRENCIID"),
                         QStringLiteral("SOZLESMENO"),
                         QStringLiteral("VADETARIHI"),
                         QStringLiteral("VADEMIKTARI"),
                         QStringLiteral("ODEMETARIHI"),
                         QStringLiteral("ODEMEMIKTARI"),
                         QStringLiteral("IPTAL"),
                         QStringLiteral("AVUKATDURUM"),
                         QStringLiteral("FATURADURUM"),
                         QStringLiteral("SUBENO"),
                         QStringLiteral("ACIKLAMA"),
                         QStringLiteral("KAYDIALAN"),
                         QStringLiteral("KAYITTARIHI"),
                         QStringLiteral("KAYITSAATI"),
                         QStringLiteral("SENETTURU"),
                         QStringLiteral("DONEMID"),
                         QStringLiteral("FATURALANANMIKTAR"),
                         QStringLiteral("FATURALAMATURU")};
  const bool badPayer = chance(0.06);
  for (int i = 0; i < n; ++i) {
    const QDate due = first.addMonths(i);
    const std::int64_t amount = i == n - 1 ? kalan - part * (n - 1) : part;
    const bool cancelled =
        (durum == QStringLiteral("İptal") || durum == QStringLiteral("Dondurdu")) &&
        leaving.isValid() && due > leaving;
    std::int64_t paid = 0;
    QDate paidOn;
    if (!cancelled) {
      if (due <= m_today) {
        const int r = rnd(0, 99);
        // Debts of earlier years have mostly been settled since.
        const bool past = term.end < m_today;
        const int full = badPayer ? (past ? 75 : 40) : (past ? 98 : 92);
        if (r < full)
          paid = amount;
        else if (r < full + (badPayer ? 15 : past ? 1 : 4))
          paid = amount * rnd(30, 70) / 100;
        if (paid > 0)
          paidOn = std::min(m_today, dateIn(due.addDays(-5), due.addDays(badPayer ? 40 : 10)));
      } else if (due <= m_today.addDays(60) && chance(0.08)) {
        paid = amount;
        paidOn = dateIn(m_today.addDays(-20), m_today);
      }
    }
    const qint64 noteId = nextId(QStringLiteral("GEN_SENETLER_ID"));
    // Long unpaid notes go to the lawyer now and then; every branch has one there.
    const bool overdue = !cancelled && paid == 0 && due < m_today.addDays(-60);
    const bool atLawyer = overdue && (!m_lawyerShown || chance(0.25));
    m_lawyerShown = m_lawyerShown || atLawyer;
    const bool invoiced = paid == amount && chance(0.03);
    add(QStringLiteral("SENETLER"), cols,
        {noteId, studentId, id, due, money(amount),
         paidOn.isValid() ? QVariant(paidOn) : QVariant(), paid > 0 ? money(paid) : QVariant(),
         cancelled ? 1 : 0, atLawyer ? 1 : 0, invoiced ? 1 : 0, b.subeno, aciklama, m_user,
         signedOn, QTime(10, 0), QStringLiteral("Sözleşme Senedi"), term.id,
         invoiced ? money(amount) : QVariant(),
         invoiced ? QVariant(QStringLiteral("K")) : QVariant()});
    if (paid > 0) {
      // A partly paid note may have been paid in two goes.
      if (paid < amount && chance(0.4)) {
        const std::int64_t firstPart = paid / 2;
        collect(b.subeno, term.id, noteId, studentId, name, due, firstPart, paidOn.addDays(-7),
                QStringLiteral("Sözleşme Senet Tahsilatı"), m_gelirSenet);
        collect(b.subeno, term.id, noteId, studentId, name, due, paid - firstPart, paidOn,
                QStringLiteral("Sözleşme Senet Tahsilatı"), m_gelirSenet);
      } else {
        collect(b.subeno, term.id, noteId, studentId, name, due, paid, paidOn,
                QStringLiteral("Sözleşme Senet Tahsilatı"), m_gelirSenet);
      }
    }
    if (atLawyer)
      add(QStringLiteral("AVUKATTAKISENET"),
          {QStringLiteral("SENETNO"), QStringLiteral("VERILISTARIHI"),
           QStringLiteral("VERILDIGIAVUKAT"), QStringLiteral("ACIKLAMA"), QStringLiteral("DURUMU"),
           QStringLiteral("ISLEMTARIHI"), QStringLiteral("KAYDIALAN"), QStringLiteral("SUBENO")},
          {noteId, due.addDays(75), QStringLiteral("Av. Gülşen Öztürk"),
           QStringLiteral("İhtarname gönderildi."), QStringLiteral("Takipte"), due.addDays(75),
           m_user, b.subeno});
    if (invoiced) {
      const qint64 faturaId = nextId(QStringLiteral("GEN_FATURA_ID"));
      const std::int64_t matrah = (amount * 100 + 55) / 110;
      add(QStringLiteral("FATURA"),
          {QStringLiteral("ID"), QStringLiteral("FATURANO"), QStringLiteral("FTARIHI"),
           QStringLiteral("ALTTOPLAM"), QStringLiteral("KDVTOPLAM"), QStringLiteral("KDVDURUMU"),
           QStringLiteral("GENELTOPLAM"), QStringLiteral("FATURAUNVANI"),
           QStringLiteral("FATURAADRESI"), QStringLiteral("ILISKILIOGRENCI"),
           QStringLiteral("SUBENO")},
          {faturaId, QStringLiteral("A-%1").arg(faturaId, 6, 10, QLatin1Char('0')), paidOn,
           money(matrah), money(amount - matrah), 0, money(amount),
           QString(parent.adi + QLatin1Char(' ') + child.soyadi), address(), studentId, b.subeno});
      add(QStringLiteral("FATURADETAY"),
          {QStringLiteral("FATURAID"), QStringLiteral("STOKADI"), QStringLiteral("MIKTAR"),
           QStringLiteral("BIRIMI"), QStringLiteral("FIYATI"), QStringLiteral("KDVSIZTUTAR"),
           QStringLiteral("KDVTIPI"), QStringLiteral("KDVORANI"), QStringLiteral("KDVMATRAHI"),
           QStringLiteral("KDVTOPLAMI"), QStringLiteral("KDVLITOPLAM"), QStringLiteral("SENETID")},
          {faturaId, QStringLiteral("Eğitim Ücreti"), 1.0, QStringLiteral("Adet"), money(amount),
           money(amount), 0, 10.0, money(matrah), money(amount - matrah), money(amount), noteId});
    }
  }
}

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
  const QDate last = std::min({term.end, until, m_today});
  for (QDate d = term.start.addDays(10); d <= last; d = d.addDays(1)) {
    if (d.dayOfWeek() > 5 || !chance(0.12))
      continue;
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
    add(QStringLiteral("DEVAMSIZLIK"), cols,
        {studentId, d, pick(kAbsenceReasons, m_rng), kind, okulNo, b.subeno,
         m_clerks.value(3, m_user), d, timeIn(9, 11), term.id, hours});
  }
}

void Generator::studentTerm(Branch &b, const Term &term, bool current, bool lastTerm,
                            qint64 studentId, const Person &child, const QString &okulNo, int age) {
  add(QStringLiteral("DONEMOGRENCI"), {QStringLiteral("DONEM"), QStringLiteral("OGRENCIID")},
      {term.id, studentId});
  QString durum = QStringLiteral("Tamamladı");
  QDate leaving = term.end;
  QString reason;
  int r = rnd(0, 99);
  // The first students of a branch's current term show every status once.
  static constexpr int kEveryStatus[] = {0, 85, 90, 93, 98};
  if (current && m_statusShown < int(std::size(kEveryStatus)))
    r = kEveryStatus[m_statusShown++];
  if (current) {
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
    durum = r < 9 ? QStringLiteral("İptal") : QStringLiteral("Dondurdu");
    leaving = dateIn(term.start.addDays(30), term.end.addDays(-30));
    reason = r < 9 ? QStringLiteral("Başka okula geçiş") : QStringLiteral("Uzun süreli tatil");
  }
  if (leaving.isValid() && leaving > m_today)
    leaving = m_today;
  const int group = std::clamp(age - 2, 0, 4);
  const QList<int> &sections = m_classes[group];
  const int sinif = sections.value(int(studentId % sections.size()));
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
  add(QStringLiteral("EGITIMLOG"),
      {QStringLiteral("OGRENCIID"), QStringLiteral("TARIH"), QStringLiteral("SINIFI"),
       QStringLiteral("OGRENIMSEKLI"), QStringLiteral("DURUMU"), QStringLiteral("DONEMI"),
       QStringLiteral("SUBENO")},
      {studentId, term.start, sinif, os, QStringLiteral("Devam Ediyor"), term.id, b.subeno});
  if (durum != QStringLiteral("Bekliyor") && chance(0.75))
    contract(b, term, studentId, child, okulNo, durum, leaving, os);
  if (durum != QStringLiteral("Bekliyor"))
    absences(b, term, studentId, okulNo, hasLeaving && leaving.isValid() ? leaving : term.end);
}

void Generator::students(Branch &b, int count) {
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
  std::vector<Kids> byTerm(static_cast<size_t>(years));
  bool birthdaySet = false;
  for (int i = 0; i < count; ++i) {
    const bool girl = chance(0.5);
    const Person child = person(girl);
    const qint64 id = nextId(QStringLiteral("GEN_OGRENCI_ID"));
    const int startTerm = rnd(0, years - 1);
    const int dr = rnd(0, 9);
    const int duration = std::min(years - startTerm, dr < 5 ? 1 : dr < 8 ? 2 : 3);
    const Term &first = b.terms.at(size_t(startTerm));
    const int age = rnd(2, 5);
    QDate birth(first.startYear - age, rnd(1, 12), rnd(1, 28));
    // Someone in every branch has a birthday in the coming days.
    if (!birthdaySet && startTerm + duration == years) {
      birthdaySet = true;
      birth = QDate(b.terms.back().startYear - age, m_today.month(),
                    std::min(m_today.day() + 2, m_today.daysInMonth()));
    }
    const QString okulNo = QString::number(++m_okulNo);
    const QString quarter = pick(kQuarters, m_rng);
    const bool bus = chance(0.3);
    const Person mother{pick(kGirls, m_rng), chance(0.85) ? child.soyadi : pick(kSurnames, m_rng)};
    const Person father{pick(kBoys, m_rng), child.soyadi};
    const QDate enrolled = first.start.addDays(-rnd(10, 80));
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
    const QString home = address();
    add(QStringLiteral("ANNEBILGISI"), parentCols,
        {id, mother.full(), tcNo(), QDate(rnd(1980, 1996), rnd(1, 12), rnd(1, 28)),
         pick(kJobs, m_rng), pick(kEducation, m_rng), landline(), landline(), phone(),
         email(mother), home, 1, 1});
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
  for (int k = 0; k < years; ++k)
    activities(b, b.terms.at(size_t(k)), byTerm[size_t(k)]);
  extras(b, byTerm.back());
}

void Generator::activities(Branch &b, const Term &term, const Kids &kids) {
  const std::pair<const char *, std::int64_t> list[] = {
      {"İngilizce Kursu", 150000}, {"Jimnastik Kursu", 120000}, {"Müzik ve Ritim Atölyesi", 90000}};
  const QDate planStart(term.startYear, 10, 10);
  for (const auto &[name, instalment] : list) {
    if (planStart > m_today)
      break;
    const qint64 id = nextId(QStringLiteral("GEN_FAALIYETLER_ID"));
    const bool done = term.end < m_today;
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
      if (!chance(0.10))
        continue;
      add(QStringLiteral("FAALIYETLEROGRENCI"),
          {QStringLiteral("FAALIYETID"), QStringLiteral("OGRENCIID"), QStringLiteral("ADISOYADI"),
           QStringLiteral("KAYDIALAN"), QStringLiteral("SUBENO")},
          {id, kid, who.full(), m_user, b.subeno});
      for (int i = 0; i < 3; ++i) {
        const QDate due = planStart.addMonths(i);
        const bool paid = due <= m_today && chance(0.85);
        const QDate paidOn = paid ? std::min(m_today, due.addDays(rnd(0, 10))) : QDate();
        const qint64 noteId = nextId(QStringLiteral("GEN_SENETLER_ID"));
        add(QStringLiteral("SENETLER"), noteCols,
            {noteId, kid, due, money(instalment), paid ? QVariant(paidOn) : QVariant(),
             paid ? money(instalment) : QVariant(), b.subeno,
             QStringLiteral("%1 %2. taksit").arg(QString::fromUtf8(name)).arg(i + 1),
             QStringLiteral("Etkinlik Öğrenci"), id, QStringLiteral("Etkinlik Senedi"), term.id,
             m_user});
        if (paid)
          collect(b.subeno, term.id, noteId, kid, who.full(), due, instalment, paidOn,
                  QStringLiteral("Etkinlik Senet Tahsilatı"), m_gelirEtkinlik);
      }
    }
  }
}

void Generator::cashBook(const Branch &b, int perTerm) {
  const int perDay = std::max(2, perTerm * 5 / 100);
  const QStringList cols{
      QStringLiteral("REFERANSTURU"), QStringLiteral("OGRENCIADI"), QStringLiteral("ISLEMTURU"),
      QStringLiteral("ISLEMSEKLI"),   QStringLiteral("ISLEM"),      QStringLiteral("ISLEMTARIHI"),
      QStringLiteral("ISLEMTUTARI"),  QStringLiteral("BELGENO"),    QStringLiteral("ACIKLAMA"),
      QStringLiteral("KAYITTARIHI"),  QStringLiteral("KAYITSAATI"), QStringLiteral("KAYDIALAN"),
      QStringLiteral("SUBENO"),       QStringLiteral("DONEMID")};
  const char *const ways[] = {"Nakit", "Nakit", "Nakit", "Kredi Kartı", "Kredi Kartı",
                              "Banka", "Pos",   "Çek",   "Diğer"};
  const char *const suppliers[] = {"Gürbüz Gıda Ltd.", "Çınar Kırtasiye",
                                   "Işık Elektrik",    "Öz Temizlik Malzemeleri",
                                   "Şahin Tesisat",    "Başkent Doğalgaz"};
  for (const Term &t : b.terms) {
    const QDate last = std::min(t.end.addDays(60), m_today);
    for (QDate d = t.start.addDays(-30); d <= last; d = d.addDays(1)) {
      if (d.dayOfWeek() > 5)
        continue;
      const int n = rnd(perDay / 2, perDay * 3 / 2);
      for (int i = 0; i < n; ++i) {
        const bool income = chance(0.55);
        const int kind = income ? m_gelirDiger.value(rnd(0, int(m_gelirDiger.size()) - 1))
                                : m_giderDiger.value(rnd(0, int(m_giderDiger.size()) - 1));
        const std::int64_t amount = income ? rnd(5, 250) * 1000LL : rnd(10, 900) * 1000LL;
        const QString who = income ? Person{pick(kGirls, m_rng), pick(kSurnames, m_rng)}.full()
                                   : pick(suppliers, m_rng);
        add(QStringLiteral("KASA"), cols,
            {income ? QStringLiteral("Kasa Tahsilat") : QStringLiteral("Kasa Ödeme"), who,
             income ? 1 : 2, pick(ways, m_rng), kind, d, money(amount),
             QStringLiteral("B-%1").arg(rnd(1000, 9999)), who, d, timeIn(8, 18),
             m_clerks.value(1, m_user), b.subeno, t.id});
      }
    }
  }
}

void Generator::extras(const Branch &b, const Kids &kids) {
  const Term &t = b.terms.back();
  // Lesson log of the last weeks of the current term.
  for (QDate d = std::max(t.start, m_today.addDays(-28)); d <= std::min(m_today, t.end);
       d = d.addDays(1)) {
    if (d.dayOfWeek() > 5)
      continue;
    const char *const topics[] = {"Renkler ve Şekiller", "Mevsimler",        "Sayılar (1-10)",
                                  "Hayvanlar Alemi",     "Trafik Kuralları", "Duygularımız",
                                  "Meslekler",           "Doğa Yürüyüşü"};
    add(QStringLiteral("MUFREDAT"),
        {QStringLiteral("TARIH"), QStringLiteral("OGRETMEN"), QStringLiteral("KONU"),
         QStringLiteral("ACIKLAMA"), QStringLiteral("NOTLAR"), QStringLiteral("SUBENO"),
         QStringLiteral("DONEMID")},
        {d, person(true).full(), pick(topics, m_rng),
         QStringLiteral("{\\rtf1\\ansi Etkinlik ve oyunlarla işlendi.}"),
         QStringLiteral("Çocuklar çok ilgiliydi."), b.subeno, t.id});
  }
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
  for (QDate d = m_today.addDays(-1); day < 3 && d >= t.start; d = d.addDays(-1)) {
    if (d.dayOfWeek() > 5)
      continue;
    ++day;
    const int readers = std::min<int>(int(kids.size()), 40);
    for (int i = 0; i < readers; ++i) {
      if (!chance(0.9))
        continue;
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
  for (const char *f : fixtures)
    add(QStringLiteral("DEMIRBASLAR"),
        {QStringLiteral("SINIFADI"), QStringLiteral("DEMIRBASADI"), QStringLiteral("MARKA"),
         QStringLiteral("MODEL"), QStringLiteral("SERINO"), QStringLiteral("DURUMU"),
         QStringLiteral("SUBENO")},
        {QStringLiteral("Papatyalar (3 Yaş)"), QString::fromUtf8(f), QStringLiteral("Öztaş"),
         QStringLiteral("2022"), QStringLiteral("SN%1").arg(rnd(100000, 999999)),
         chance(0.85) ? QStringLiteral("Sağlam") : QStringLiteral("Bozuk"), b.subeno});
}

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
    add(QStringLiteral("KITAPLAR"), cols,
        {id, m_today.addDays(-rnd(30, 900)),
         QStringLiteral("K-%1").arg(i + 1, 3, 10, QLatin1Char('0')),
         QString(QString::fromUtf8(titles[i % 10]) +
                 (i >= 10 ? QStringLiteral(" %1").arg(i / 10 + 1) : QString())),
         QStringLiteral("Masal"), person(true).full(), QStringLiteral("Çınar Yayınları"),
         QStringLiteral("Satın Alma"), QStringLiteral("İyi"), 1, 0,
         m_staffIds.isEmpty() ? QVariant() : QVariant(m_staffIds.front())});
    for (int l = 0; l < 3 && !kids.isEmpty(); ++l) {
      const QDate taken = m_today.addDays(-rnd(1, 200));
      const bool back = chance(0.8);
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
    add(QStringLiteral("YEMEKPROGRAMI"),
        {QStringLiteral("TARIH"), QStringLiteral("ILGILI"), QStringLiteral("GUN"),
         QStringLiteral("SABAH"), QStringLiteral("OGLE"), QStringLiteral("IKINDI")},
        {d, QStringLiteral("Tüm Sınıflar"), QString::fromUtf8(days[d.dayOfWeek() - 1]),
         pick(breakfast, m_rng), pick(lunch, m_rng), pick(snack, m_rng)});
  }
  const std::pair<const char *, const char *const *> dishes[] = {
      {"Sabah", breakfast}, {"Öğle", lunch}, {"İkindi", snack}};
  for (const auto &[turu, list] : dishes)
    for (int i = 0; i < 4; ++i)
      add(QStringLiteral("YEMEKTANIM"), {QStringLiteral("TURU"), QStringLiteral("ACIKLAMA")},
          {QString::fromUtf8(turu), QString::fromUtf8(list[i])});
}

// Invoices for the collected notes of every fourth student: one invoice per
// fully paid contract note not invoiced yet, dated on its payment day, with
// one VAT-inclusive line at 10 %.
void Generator::invoices() {
  struct Note {
    qint64 id, student;
    QString subeno, unvan, adres;
    QDate paid;
    std::int64_t amount;
  };
  std::vector<Note> notes;
  fb::Query q(m_tr, QStringLiteral(
                        "SELECT N.ID, N.OGRENCIID, N.SUBENO, N.ODEMETARIHI, N.VADEMIKTARI,"
                        " COALESCE(O.FATURAUNVANI, (SELECT FIRST 1 A.ADISOYADI FROM ANNEBILGISI A"
                        " WHERE A.OGRENCIID = O.ID), O.ADI || ' ' || O.SOYADI), O.OTURDUGUEVADRESI"
                        " FROM SENETLER N JOIN OGRENCI O ON O.ID = N.OGRENCIID"
                        " WHERE N.SENETTURU = 'Sözleşme Senedi' AND N.ODEMEDURUMU = 1"
                        " AND N.FATURADURUM = 0 AND N.ODEMETARIHI IS NOT NULL"
                        " AND MOD(N.OGRENCIID, 4) = 0 ORDER BY N.ODEMETARIHI, N.ID"));
  q.exec();
  while (q.next())
    notes.push_back({q.value(0).toLongLong(), q.value(1).toLongLong(), q.value(2).toString(),
                     q.value(5).toString(), q.value(6).toString(), q.value(3).toDate(),
                     Money::fromVariant(q.value(4)).value_or(Money()).cents()});
  q.close();
  const QStringList header{QStringLiteral("ID"),           QStringLiteral("FATURANO"),
                           QStringLiteral("FTARIHI"),      QStringLiteral("ALTTOPLAM"),
                           QStringLiteral("KDVTOPLAM"),    QStringLiteral("KDVDURUMU"),
                           QStringLiteral("GENELTOPLAM"),  QStringLiteral("FATURAUNVANI"),
                           QStringLiteral("FATURAADRESI"), QStringLiteral("ILISKILIOGRENCI"),
                           QStringLiteral("SUBENO")};
  const QStringList line{
      QStringLiteral("FATURAID"),   QStringLiteral("STOKADI"),     QStringLiteral("MIKTAR"),
      QStringLiteral("BIRIMI"),     QStringLiteral("FIYATI"),      QStringLiteral("KDVSIZTUTAR"),
      QStringLiteral("KDVTIPI"),    QStringLiteral("KDVORANI"),    QStringLiteral("KDVMATRAHI"),
      QStringLiteral("KDVTOPLAMI"), QStringLiteral("KDVLITOPLAM"), QStringLiteral("ISKONTOTUTAR1"),
      QStringLiteral("SENETID")};
  for (const Note &n : notes) {
    const kdv::Satir s =
        kdv::hesapla(kdv::birMiktar, Money::fromCents(n.amount), Money(), 10, kdv::dahil);
    const qint64 id = nextId(QStringLiteral("GEN_FATURA_ID"));
    add(QStringLiteral("FATURA"), header,
        {id, QStringLiteral("D-%1").arg(id, 6, 10, QLatin1Char('0')), n.paid,
         money(s.matrah.cents()), money(s.kdv.cents()), kdv::dahil, money(s.toplam.cents()),
         n.unvan, nullIfEmpty(n.adres), n.student, n.subeno});
    add(QStringLiteral("FATURADETAY"), line,
        {id, QStringLiteral("Eğitim Ücreti"), 1.0, QStringLiteral("Adet"), money(n.amount),
         money(s.tutar.cents()), kdv::dahil, 10.0, money(s.matrah.cents()), money(s.kdv.cents()),
         money(s.toplam.cents()), money(0), n.id});
  }
  m_tr.commit();
  report();
}

void Generator::run() {
  m_user =
      fb::Query::scalar(m_tr, QStringLiteral("SELECT FIRST 1 ADI FROM KULLANICILAR ORDER BY ID"))
          .toString();
  if (m_user.isEmpty())
    m_user = QStringLiteral("ADMIN");
  report();
  // The cash rows of the demo are many: their day balances are summed at the
  // end in one statement, not kept row by row while they are written.
  fb::Query::execute(m_tr, QStringLiteral("ALTER TRIGGER KASA_GUNLUK_AIUD INACTIVE"));
  m_tr.commit();
  definitions();
  branches();
  // Staff first: classes, users and loans refer to teachers.
  const int perBranch = (m_opt.students + m_opt.branches - 1) / m_opt.branches;
  const int perTerm = std::max(1, perBranch * 17 / 10 / m_opt.years);
  for (Branch &b : m_branches)
    staff(b, perTerm);
  users();
  int left = m_opt.students;
  for (Branch &b : m_branches) {
    const int count = std::min(left, perBranch);
    left -= count;
    students(b, count);
    prospects(b, std::max(2, count / 30));
    cashBook(b, perTerm);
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
  fb::Query::execute(
      m_tr,
      QStringLiteral("INSERT INTO KASA_GUNLUK (SUBENO, ISLEMSEKLI, DONEMID, SEVIYE, TARIH, TUTAR)"
                     " SELECT SUBENO, ISLEMSEKLI, DONEMID, 2, YIL, SUM(TUTAR) FROM"
                     " (SELECT SUBENO, ISLEMSEKLI, DONEMID, TUTAR,"
                     "  DATEADD(-EXTRACT(YEARDAY FROM TARIH) DAY TO TARIH) AS YIL"
                     "  FROM KASA_GUNLUK WHERE SEVIYE = 1)"
                     " GROUP BY SUBENO, ISLEMSEKLI, DONEMID, YIL"));
  fb::Query::execute(m_tr, QStringLiteral("ALTER TRIGGER KASA_GUNLUK_AIUD ACTIVE"));
  m_tr.commit();
}

} // namespace

QString tcKimlikNoFrom(const QString &nineDigits) {
  int d[11] = {};
  for (int i = 0; i < 9; ++i)
    d[i] = nineDigits.at(i).digitValue();
  const int odd = d[0] + d[2] + d[4] + d[6] + d[8];
  const int even = d[1] + d[3] + d[5] + d[7];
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

void fillDemoData(fb::Connection &c, const DemoOptions &o) {
  const QString error = demoOptionsError(o);
  if (!error.isEmpty())
    throw std::invalid_argument(error.toStdString());
  Generator g(c, o);
  g.run();
}

} // namespace kres
