// The rich-text reader and writer the lesson log stores its descriptions
// with: our own documents read back the same, documents LibreOffice Writer
// wrote keep their text and formatting, Turkish letters in every escape
// form, and damaged or random input never crashes or hangs the reader.

#include "formats/rtf.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QtTest>

using namespace formats;

namespace {

QByteArray fixture(const QString &name) {
  QFile f(QDir(qEnvironmentVariable("YUVA_SOURCE_DIR")).filePath("tests/formats/rtf/" + name));
  if (!f.open(QIODevice::ReadOnly))
    qFatal("fixture %s missing", qPrintable(name));
  return f.readAll();
}

TextRun run(const QString &text, CharFormat f = {}) {
  return {text, f};
}

// A document with everything the editor can show.
RichText ornek() {
  RichText t;
  RichParagraph baslik;
  baslik.alignment = Alignment::Center;
  baslik.runs = {run(QStringLiteral("Mevsimler: "), {QStringLiteral("Liberation Serif"), 16, true}),
                 run(QStringLiteral("İĞÜŞÖÇ ığüşöç"),
                     {QStringLiteral("Liberation Sans"), 11.5, false, true, true})};
  t.paragraphs << baslik;
  for (const char *madde : {"Ağaçlar ve yapraklar", "Göçmen kuşlar € “tırnak”"}) {
    RichParagraph p;
    p.bullet = true;
    p.leftIndent = 36;
    p.firstLineIndent = -18;
    p.runs = {run(QString::fromUtf8(madde), {QStringLiteral("Liberation Sans"), 12})};
    t.paragraphs << p;
  }
  t.paragraphs << RichParagraph{}; // an empty line in the middle
  RichParagraph sag;
  sag.alignment = Alignment::Right;
  sag.rightIndent = 14.5;
  sag.runs = {run(QString::fromUtf8("Süslü {ayraç} \\ ters bölü\tsekme\u2028satır 😀"))};
  t.paragraphs << sag;
  RichParagraph yasli;
  yasli.alignment = Alignment::Justify;
  yasli.firstLineIndent = 28.35;
  yasli.leftIndent = 56.7;
  yasli.runs = {run(QStringLiteral("İki yana yaslı."), {{}, 0, false, false, true})};
  t.paragraphs << yasli;
  return t;
}

} // namespace

class TestRtf : public QObject {
  Q_OBJECT
private slots:
  void ourDocumentReadsBackTheSame() {
    const RichText t = ornek();
    const QByteArray rtf = writeRtf(t);
    const RtfReadResult r = readRtf(rtf);
    QVERIFY2(r.ok(), qPrintable(r.error));
    QCOMPARE(r.text.plainText(), t.plainText());
    QCOMPARE(r.text.paragraphs.size(), t.paragraphs.size());
    for (int i = 0; i < t.paragraphs.size(); ++i)
      QVERIFY2(r.text.paragraphs[i] == t.paragraphs[i], qPrintable(QString::number(i)));
    // Seven-bit output; Turkish letters as Unicode escapes with their code
    // page 1254 byte for readers that know no Unicode.
    for (char c : rtf)
      QVERIFY(uchar(c) < 0x80);
    QVERIFY(rtf.contains("\\ansicpg1254"));
    QVERIFY(rtf.contains("\\u305\\'fd"));  // ı
    QVERIFY(rtf.contains("\\u304\\'dd"));  // İ
    QVERIFY(rtf.contains("\\u8364\\'80")); // € is in code page 1254 too
  }

  void emptyAndPlainText() {
    QCOMPARE(readRtf(writeRtf({})).text, RichText{});
    const RichText duz = RichText::fromPlainText(QStringLiteral("bir\r\niki\n\nüç\n"));
    QCOMPARE(duz.paragraphs.size(), 4);
    QCOMPARE(duz.plainText(), QStringLiteral("bir\niki\n\nüç"));
    QCOMPARE(readRtf(writeRtf(duz)).text, duz);
  }

  void libreOfficeDocumentsKeepTextAndFormatting() {
    // Written by LibreOffice Writer 7.4 from a web page.
    const RtfReadResult ders = readRtf(fixture("libreoffice_ders.rtf"));
    QVERIFY2(ders.ok(), qPrintable(ders.error));
    QCOMPARE(ders.text.plainText(),
             QStringLiteral("Günlük Ders: Mevsimler\n"
                            "Bugün sonbahar mevsimini işledik; yaprakların dökülmesini "
                            "gözlemledik.\n"
                            "Ağaçlar ve yapraklar\nGöçmen kuşlar: leylek, kırlangıç\n"
                            "Şemsiye ve yağmurluk\n"
                            "Ortalanmış satır: ÇĞİÖŞÜ çğıöşü\nÖğretmen: Ayşe Işık\n"
                            "Girintili paragraf metni, özel karakterler { } \\ ve € işareti."));
    const auto &p = ders.text.paragraphs;
    QVERIFY(p[0].runs[0].format.bold);
    QCOMPARE(p[0].runs[0].format.pointSize, 24.0);
    auto bicim = [&](int para, const QString &metin) {
      for (const TextRun &r : p[para].runs)
        if (r.text == metin)
          return r.format;
      qFatal("no run %s", qPrintable(metin));
    };
    QVERIFY(bicim(1, QStringLiteral("sonbahar")).bold);
    QVERIFY(bicim(1, QStringLiteral("işledik")).italic);
    QVERIFY(bicim(1, QStringLiteral("yaprakların")).underline);
    QVERIFY(!bicim(1, QStringLiteral("Bugün ")).bold);
    QVERIFY(p[2].bullet && p[3].bullet && p[4].bullet && !p[1].bullet && !p[5].bullet);
    QCOMPARE(p[5].alignment, Alignment::Center);
    QCOMPARE(p[6].alignment, Alignment::Right);
    QCOMPARE(qRound(p[7].leftIndent), 57);      // 2 cm
    QCOMPARE(qRound(p[7].firstLineIndent), 28); // 1 cm

    // Our own document after LibreOffice opened and saved it again.
    const RtfReadResult geri = readRtf(fixture("libreoffice_bicimli.rtf"));
    QVERIFY2(geri.ok(), qPrintable(geri.error));
    const auto &g = geri.text.paragraphs;
    QCOMPARE(geri.text.plainText(),
             QStringLiteral("Başlık: Çiçekler ve ağaçlar İĞÜŞÖÇ ığüşöç\nBirinci madde €\n"
                            "İkinci madde\nSağa yaslı {x} \\ son"));
    QCOMPARE(g[0].alignment, Alignment::Center);
    QCOMPARE(g[0].runs[0].format,
             (CharFormat{QStringLiteral("Liberation Serif"), 16, true, false, false}));
    QCOMPARE(g[0].runs[1].format,
             (CharFormat{QStringLiteral("Liberation Sans"), 12, false, true, true}));
    QVERIFY(g[1].bullet && g[2].bullet);
    QCOMPARE(g[1].leftIndent, 36.0);
    QCOMPARE(g[1].firstLineIndent, -18.0);
    QCOMPARE(g[3].alignment, Alignment::Right);
    QCOMPARE(g[3].rightIndent, 20.0);
  }

  void escapesAndCodePages() {
    struct Durum {
      const char *rtf;
      const char *metin;
    } durumlar[] = {
        // code page 1254 escapes, from \ansicpg and from a Turkish font
        {"{\\rtf1\\ansi\\ansicpg1254 \\'fd\\'f0\\'fe\\'dd\\'d0\\'de}", "ığşİĞŞ"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset162 Arial;}}\\f0 \\'fd\\'fe}", "ış"},
        {"{\\rtf1\\ansi \\'e7\\'f6}", "çö"}, // 1252 by default
        // Unicode escapes with one, none and two replacement characters
        {"{\\rtf1\\uc1 \\u305?\\u351\\'fe}", "ış"},
        {"{\\rtf1\\uc0 \\u305 x}", "ıx"},
        {"{\\rtf1\\uc2 \\u287\\'f0\\'f0y}", "ğy"},
        {"{\\rtf1 \\u-10179?\\u-8704?}", "😀"},
        // unknown words and destinations are passed over, the text around kept
        {"{\\rtf1 a\\foo123 b{\\*\\unknown x}c{\\info{\\title T}}d{\\pict\\bin3 }}}} e}", "abcd e"},
        {"{\\rtf1\\ansicpg1254 {\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt ba\\'f0}}}", "bağ"},
        {"{\\rtf1 x\\line y\\tab z\\~w\\emdash}", "x\u2028y\tz\u00a0w\u2014"},
        {"{\\rtf1 bir\\par iki\\par}", "bir\niki"},
        {"{\\rtf1 \\{\\}\\\\}", "{}\\"},
    };
    for (const Durum &d : durumlar) {
      const RtfReadResult r = readRtf(QByteArray(d.rtf));
      QVERIFY2(r.ok(), d.rtf);
      QCOMPARE(r.text.plainText(), QString::fromUtf8(d.metin));
    }
  }

  void damagedInput() {
    const QByteArray tam = writeRtf(ornek());
    // Not RTF at all.
    for (const QByteArray &b : {QByteArray(), QByteArray("düz metin"),
                                QByteArray("\x7f"
                                           "ELF\0\0",
                                           6)}) {
      const RtfReadResult r = readRtf(b);
      QVERIFY(!r.ok());
      QVERIFY(r.text.paragraphs.isEmpty());
    }
    // Cut in the middle: what was read up to there is kept and the cut said.
    const RtfReadResult yarim = readRtf(tam.left(tam.size() / 2));
    QVERIFY(!yarim.ok());
    QVERIFY(yarim.truncated);
    QVERIFY(yarim.text.plainText().startsWith(QStringLiteral("Mevsimler: İĞÜŞÖÇ")));
    // Deep nesting and a huge \bin count.
    QVERIFY(!readRtf("{\\rtf1 " + QByteArray(200000, '{') + "x").ok());
    QCOMPARE(readRtf("{\\rtf1 a" + QByteArray(100000, '{') + "b" + QByteArray(100001, '}'))
                 .text.plainText(),
             QStringLiteral("ab"));
    QVERIFY(readRtf("{\\rtf1 \\bin999999999999 x}").truncated);
  }

  // Mutated documents: bytes flipped, inserted, deleted and blocks repeated.
  // The reader must come back every time (a hang runs into the test's time limit).
  void fuzz() {
    const QList<QByteArray> kaynaklar = {writeRtf(ornek()), fixture("libreoffice_ders.rtf"),
                                         fixture("libreoffice_bicimli.rtf")};
    const char parcalar[] = "{}\\'*u-0123456789abfiqcpardlsbin ;\r\n\xfd\xff";
    QRandomGenerator rnd(20261215);
    for (int n = 0; n < 3000; ++n) {
      QByteArray b = kaynaklar[n % kaynaklar.size()];
      const int degisiklik = 1 + int(rnd.bounded(20));
      for (int k = 0; k < degisiklik && !b.isEmpty(); ++k) {
        const qsizetype yer = rnd.bounded(b.size());
        switch (rnd.bounded(5)) {
        case 0:
          b[yer] = parcalar[rnd.bounded(int(sizeof parcalar) - 1)];
          break;
        case 1:
          b.insert(yer, parcalar[rnd.bounded(int(sizeof parcalar) - 1)]);
          break;
        case 2:
          b.remove(yer, 1 + rnd.bounded(40));
          break;
        case 3:
          b.insert(yer, b.mid(rnd.bounded(b.size()), 1 + rnd.bounded(200)));
          break;
        default:
          b[yer] = char(rnd.bounded(256));
        }
      }
      const RtfReadResult r = readRtf(b);
      if (r.ok())
        QVERIFY(!writeRtf(r.text).isEmpty());
    }
  }
};

QTEST_GUILESS_MAIN(TestRtf)
#include "tst_rtf.moc"
