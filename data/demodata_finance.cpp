// The demo data's money: contracts with their notes and collections, the cash
// book's other income and expenses, and the invoices of paid notes.

#include "data/demodata_p.h"
#include "data/kdv.h"

#include <algorithm>

namespace kres::demo {

// The money side of each student: contract() prices a term, splits the rest into notes, decides
// how each was paid and passes every payment to collect(), which writes one income row into the
// cash book. cashBook() adds unrelated daily income and expenses. invoices() runs on what
// contract() has stored, reading the notes back through the same transaction, so it must come
// after the contracts. Amounts are whole cents (std::int64_t) until money() wraps them for an
// insert. All random choices come from one generator, so adding, dropping or reordering a draw
// changes all data made after it.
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
  // Weighted choice from 0 to 99, each bound being the running sum of the shares: cash 50, credit
  // card 25, bank 12, Pos 6, cheque 2, other 3 and Senet 2 percent. For example 86 gives Banka and
  // 87 gives Pos.
  const int w = rnd(0, 99);
  const QString way = w < 50   ? QStringLiteral("Nakit")
                      : w < 75 ? QStringLiteral("Kredi Kartı")
                      : w < 87 ? QStringLiteral("Banka")
                      : w < 93 ? QStringLiteral("Pos")
                      : w < 95 ? QStringLiteral("Çek")
                      : w < 98 ? QStringLiteral("Diğer")
                               : QStringLiteral("Senet");
  // REFERANSID holds the note's ID, which ties the cash row to its note, and the due date is kept
  // in ODENENVADETARIHI. The 1 is ISLEMTURU for income; cashBook() uses 2 for expenses. The clerk
  // is the second one in m_clerks, or m_user when there are fewer than two.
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
  // The fee has the same position in m_yearlyFee as the type has in m_ogrenimSekli. An unknown
  // type gives -1 from indexOf(), which max() turns into the first type.
  const int typeIndex = std::max(0, int(m_ogrenimSekli.indexOf(ogrenimSekli)));
  // b.terms must not be empty and its last entry must be the newest term, because the fee list
  // holds that year's prices.
  const int yearsBack = b.terms.back().startYear - term.startYear;
  std::int64_t total = m_yearlyFee.value(typeIndex);
  // Each year back costs 70 % of the following one. A fee of 12,345,000 cents becomes 8,641,500
  // one year earlier, which the next step cuts to 8,640,000.
  for (int i = 0; i < yearsBack; ++i)
    total = total * 70 / 100;
  total = total / 10000 * 10000; // whole hundreds of lira
  const bool free = chance(0.04);
  if (free)
    total = 0;
  // A free contract has no down payment and skips the draw; of the others one in five has none.
  // Otherwise it is 10 to 20 % cut down to whole hundreds of lira: 15 % of 8,640,000 is 1,296,000,
  // so 1,290,000 is paid and 7,350,000 remains for the notes.
  std::int64_t pesinat = free || chance(0.2) ? 0 : total * rnd(10, 20) / 100 / 10000 * 10000;
  const std::int64_t kalan = total - pesinat;
  // With a term starting on 1 September this gives a day from 18 June to 11 September. A day still
  // ahead of m_today means the family has not signed yet: the method stops before it takes an ID,
  // so neither contract nor notes appear.
  const QDate signedOn = dateIn(term.start.addDays(-75), term.start.addDays(10));
  if (signedOn > m_today)
    return;
  const QString name = child.full();
  const qint64 id = nextId(QStringLiteral("GEN_SOZLESME_ID"));
  const QString pesinatWay = chance(0.7) ? QStringLiteral("Nakit") : QStringLiteral("Kredi Kartı");
  // Only the first name is used; the debtor gets the child's surname, here and on the invoice.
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
  // The down payment never becomes a note, so it needs its own cash row. Here REFERANSID is the
  // contract's ID, not a note's, and REFERANSTURU tells the two apart.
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
  // Free contracts end here, with a total of 0 and no notes.
  if (kalan <= 0)
    return;

  // Nine monthly notes from September to May, split as the automatic plan does.
  constexpr int n = 9;
  // Rounded to the nearest cent, with the last note taking the difference so that the nine add up
  // to kalan exactly. For 7,350,000 the first eight are 816,667 each and the last is 816,664.
  const std::int64_t part = (kalan + n / 2) / n;
  const QDate first(term.startYear, 9, 5);
  // Built once from the first due date, so all nine notes carry the same text.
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
  // Drawn once per contract, so a family that pays badly does so on all its notes.
  const bool badPayer = chance(0.06);
  for (int i = 0; i < n; ++i) {
    const QDate due = first.addMonths(i);
    const std::int64_t amount = i == n - 1 ? kalan - part * (n - 1) : part;
    // Only notes due after the leaving day are cancelled; earlier ones remain ordinary debts.
    // Someone who left on 20 January keeps the notes up to 5 January, and those from 5 February on
    // are cancelled. Without a valid leaving day nothing is cancelled.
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
        // Percentage of due notes paid in full; the next band above it is paid in part, the rest
        // not at all. In a running term an ordinary family gives 92 full, 4 part and 4 unpaid, a
        // bad payer 40, 15 and 45. For a finished term these are 98, 1, 1 and 75, 15, 10.
        const int full = badPayer ? (past ? 75 : 40) : (past ? 98 : 92);
        if (r < full)
          paid = amount;
        else if (r < full + (badPayer ? 15 : past ? 1 : 4))
          paid = amount * rnd(30, 70) / 100;
        // Payment may come up to five days early and 10 days late, or 40 for a bad payer. The cap
        // keeps a recently due note from being paid in the future.
        if (paid > 0)
          paidOn = std::min(m_today, dateIn(due.addDays(-5), due.addDays(badPayer ? 40 : 10)));
      } else if (due <= m_today.addDays(60) && chance(0.08)) {
        // A few notes due in the next 60 days are paid ahead, in full and within the last 20 days.
        paid = amount;
        paidOn = dateIn(m_today.addDays(-20), m_today);
      }
    }
    // Taken before the insert because the cash, lawyer and invoice rows below all refer to the
    // note by this ID.
    const qint64 noteId = nextId(QStringLiteral("GEN_SENETLER_ID"));
    // Long unpaid notes go to the lawyer now and then; every branch has one there.
    const bool overdue = !cancelled && paid == 0 && due < m_today.addDays(-60);
    // While the flag is false the first overdue note goes without a draw; after that each has a
    // chance of one in four. Overdue means not cancelled, nothing paid at all and more than 60
    // days late, so partly paid notes stay out.
    const bool atLawyer = overdue && (!m_lawyerShown || chance(0.25));
    m_lawyerShown = m_lawyerShown || atLawyer;
    // These notes get FATURADURUM 1 and their invoice right here, which keeps invoices() from
    // picking them up again.
    const bool invoiced = paid == amount && chance(0.03);
    // Payment date and amount are NULL, not zero, for a note on which nothing was paid. A partly
    // paid note has both, with the amount below VADEMIKTARI.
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
        // The second payment takes the odd cent, so the cash rows add up to the note's
        // ODEMEMIKTARI: 300,001 becomes 150,000 and 150,001. The note itself carries the day of
        // the second payment.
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
      // Net amount out of a price that includes 10 % VAT, rounded to the nearest cent by adding
      // half the divisor. For 816,667 it is 742,425. The VAT is then the difference, 74,242, not a
      // rounded product, so net and VAT always add up to the total.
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
      // The single line repeats the totals of the header and names its note in SENETID.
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

// Fills every weekday around each term with cash rows that belong to no student. perTerm sets the
// volume: 150 gives perDay 7 and so 3 to 10 rows a day, while the minimum of 2 gives 1 to 3.
void Generator::cashBook(const Branch &b, int perTerm) {
  const int perDay = std::max(2, perTerm * 5 / 100);
  const QStringList cols{
      QStringLiteral("REFERANSTURU"), QStringLiteral("OGRENCIADI"), QStringLiteral("ISLEMTURU"),
      QStringLiteral("ISLEMSEKLI"),   QStringLiteral("ISLEM"),      QStringLiteral("ISLEMTARIHI"),
      QStringLiteral("ISLEMTUTARI"),  QStringLiteral("BELGENO"),    QStringLiteral("ACIKLAMA"),
      QStringLiteral("KAYITTARIHI"),  QStringLiteral("KAYITSAATI"), QStringLiteral("KAYDIALAN"),
      QStringLiteral("SUBENO"),       QStringLiteral("DONEMID")};
  // Repeated entries act as weights: cash has three chances in nine and credit card two.
  const char *const ways[] = {"Nakit", "Nakit", "Nakit", "Kredi Kartı", "Kredi Kartı",
                              "Banka", "Pos",   "Çek",   "Diğer"};
  const char *const suppliers[] = {"Gürbüz Gıda Ltd.", "Çınar Kırtasiye",
                                   "Işık Elektrik",    "Öz Temizlik Malzemeleri",
                                   "Şahin Tesisat",    "Başkent Doğalgaz"};
  for (const Term &t : b.terms) {
    // A term runs from 2 August to 29 August of the next year, or to m_today. Two consecutive
    // terms therefore overlap in August, and those days get rows for both, each under its own
    // DONEMID. A term more than 30 days ahead gets none.
    const QDate last = std::min(t.end.addDays(60), m_today);
    for (QDate d = t.start.addDays(-30); d <= last; d = d.addDays(1)) {
      if (d.dayOfWeek() > 5)
        continue;
      const int n = rnd(perDay / 2, perDay * 3 / 2);
      for (int i = 0; i < n; ++i) {
        const bool income = chance(0.55);
        // definitions() has to come first: with an empty list rnd(0, -1) would divide by zero.
        const int kind = income ? m_gelirDiger.value(rnd(0, int(m_gelirDiger.size()) - 1))
                                : m_giderDiger.value(rnd(0, int(m_giderDiger.size()) - 1));
        // In steps of ten lira: income from 50 to 2,500 lira, expenses from 100 to 9,000. Both are
        // stored as positive amounts, and ISLEMTURU alone tells income (1) from expense (2).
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
  // The notes are read completely before the first insert, because add() can commit in the middle
  // of the loop below and the result set should not be open then.
  std::vector<Note> notes;
  // The invoice name falls back from FATURAUNVANI to a name in ANNEBILGISI and then to the
  // student's own. Sorting by payment day makes invoice IDs rise with their dates. contract() does
  // not insert ODEMEDURUMU, so this filter relies on the value the database holds for it.
  fb::Query q(m_tr, QStringLiteral(
                        "SELECT N.ID, N.OGRENCIID, N.SUBENO, N.ODEMETARIHI, N.VADEMIKTARI,"
                        " COALESCE(O.FATURAUNVANI, (SELECT FIRST 1 A.ADISOYADI FROM ANNEBILGISI A"
                        " WHERE A.OGRENCIID = O.ID), O.ADI || ' ' || O.SOYADI), O.OTURDUGUEVADRESI"
                        " FROM SENETLER N JOIN OGRENCI O ON O.ID = N.OGRENCIID"
                        " WHERE N.SENETTURU = :tur AND N.ODEMEDURUMU = 1"
                        " AND N.FATURADURUM = 0 AND N.ODEMETARIHI IS NOT NULL"
                        " AND MOD(N.OGRENCIID, 4) = 0 ORDER BY N.ODEMETARIHI, N.ID"));
  q.bind(QStringLiteral("tur"), QStringLiteral("Sözleşme Senedi"));
  q.exec();
  // The fields follow the order of Note, not of the SELECT, which is why columns 5 and 6 come
  // before 3 and 4.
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
    // One unit, no discount and a price that already includes the VAT, so the gross amount of the
    // note is what goes in.
    const kdv::Satir s =
        kdv::hesapla(kdv::birMiktar, Money::fromCents(n.amount), Money(), 10, kdv::dahil);
    const qint64 id = nextId(QStringLiteral("GEN_FATURA_ID"));
    // The number is the ID padded to six digits, 42 giving D-000042. contract() draws from the
    // same generator for its A- numbers, so the digits do not repeat between the two series.
    add(QStringLiteral("FATURA"), header,
        {id, QStringLiteral("D-%1").arg(id, 6, 10, QLatin1Char('0')), n.paid,
         money(s.matrah.cents()), money(s.kdv.cents()), kdv::dahil, money(s.toplam.cents()),
         n.unvan, nullIfEmpty(n.adres), n.student, n.subeno});
    add(QStringLiteral("FATURADETAY"), line,
        {id, QStringLiteral("Eğitim Ücreti"), 1.0, QStringLiteral("Adet"), money(n.amount),
         money(s.tutar.cents()), kdv::dahil, 10.0, money(s.matrah.cents()), money(s.kdv.cents()),
         money(s.toplam.cents()), money(0), n.id});
  }
  // row() commits only at every 25,000th row; this stores the remainder, and the report gives the
  // count reached.
  m_tr.commit();
  report();
}

} // namespace kres::demo
