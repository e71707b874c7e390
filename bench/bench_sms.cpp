// SMS to a long list: personalising the message and building the gateway
// request (document, one-byte conversion, quoted-printable, multipart body)
// for 2,000 recipients. Target: under 200 ms; sending itself is the gateway's
// time.
#include "data/smsalici.h"
#include "messaging/smsistegi.h"

#include <QDate>
#include <benchmark/benchmark.h>

namespace {

constexpr int kAlici = 2000;

// Everything derives from the index, with no random source, so each run measures the same list.
kres::SmsAliciListesi alicilar() {
  static const char *const adlar[] = {"Ayşe", "Çağrı", "İsmail", "Işıl",   "Ömer",
                                      "Şule", "Ümit",  "Zeynep", "Gülşen", "Oğuz"};
  static const char *const soyadlar[] = {"Yılmaz", "Öztürk", "Işık",  "Ünal",
                                         "Şahin",  "Çelik",  "Doğan", "Kılıç"};
  kres::SmsAliciListesi l;
  for (int i = 0; i < kAlici; ++i) {
    kres::SmsAlici a;
    // Steps 7 and 3 share no factor with 10 and 8, so every name is used and the pairs repeat
    // after 40 recipients.
    a.adisoyadi = QString::fromUtf8(adlar[(i * 7) % 10]) + QLatin1Char(' ') +
                  QString::fromUtf8(soyadlar[(i * 3) % 8]);
    // The groups stay three, two and two digits wide; numbers repeat every 900 recipients, so 0
    // and 900 both get 0532 100 10 10.
    a.telefonu =
        QStringLiteral("0532 %1 %2 %3").arg(100 + i % 900).arg(10 + i % 90).arg(10 + (i * 7) % 90);
    // Amounts run from 1000.00 to 5999.99; i = 1 gives 107919 cents, 1079.19.
    a.tutar = Money::fromCents(100000 + (i * 7919) % 500000);
    a.vadetarihi = QDate(2025, 1, 5).addMonths(i % 10);
    l << a;
  }
  return l;
}

void BM_IstekHazirla(benchmark::State &state) {
  // Built before the loop, so making the recipients is not timed.
  const kres::SmsAliciListesi kaynak = alicilar();
  const QString metin = QStringLiteral(
      "Sayın #adisoyadi, #vadetarihi vadeli #tutari TL tutarındaki taksidinizin ödemesini "
      "hatırlatırız. Ödediyseniz bu mesajı dikkate almayınız. Papatya Anaokulu & Kreş");
  const sms::Hesap hesap{QStringLiteral("papatya"), QStringLiteral("gizli"),
                         QStringLiteral("PAPATYA")};
  for (auto _ : state) {
    // The call gets a modifiable list, so each round starts from a fresh copy of kaynak.
    kres::SmsAliciListesi liste = kaynak;
    QStringList mesajlar;
    const QList<sms::Istek> istekler = sms::istekler(
        metin, liste, hesap, sms::gonderimTarihi(QDate(2025, 3, 1), QTime(9, 30)), &mesajlar);
    benchmark::DoNotOptimize(istekler.constData());
    // A short result would look fast, so it is reported as an error.
    if (istekler.size() != kAlici)
      state.SkipWithError("not every recipient got a request");
  }
  state.SetItemsProcessed(state.iterations() * kAlici);
}
BENCHMARK(BM_IstekHazirla)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
