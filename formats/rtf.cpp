/*
 * Converts between RTF bytes and RichText, whose paragraphs are lists of equally formatted runs.
 * Reading is one pass: run() keeps a stack of group states for the braces, control() splits off
 * backslash sequences, word() changes the state, and byte() and symbol() send characters through
 * append() into the current paragraph until endParagraph() stores it. A byte above 127 is decoded
 * by the code page of its font, so the font table has to come before the text that uses it.
 * Writing first collects the fonts, whose positions become their numbers, and then writes each
 * paragraph with its full formatting.
 */
#include "formats/rtf.h"

#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>
#include <array>
#include <cmath>
#include <map>
#include <vector>

namespace formats {

QString RichParagraph::text() const {
  QString t;
  for (const TextRun &r : runs)
    t += r.text;
  return t;
}

QString RichText::plainText() const {
  QStringList satirlar;
  for (const RichParagraph &p : paragraphs)
    satirlar << p.text();
  return satirlar.join(QLatin1Char('\n'));
}

// "a\nb\n" splits into "a", "b" and an empty piece, which is dropped again, leaving two
// paragraphs. Empty text still gives one empty paragraph.
RichText RichText::fromPlainText(const QString &text) {
  RichText r;
  QString t = text;
  // The pair is replaced first; otherwise "\r\n" would count as two line breaks.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), '\n');
  const QStringList satirlar = t.split(QLatin1Char('\n'));
  for (const QString &s : satirlar) {
    RichParagraph p;
    if (!s.isEmpty())
      p.runs.append({s, {}});
    r.paragraphs.append(p);
  }
  // A final line break ends the last line; it does not start another one.
  if (r.paragraphs.size() > 1 && r.paragraphs.last().runs.isEmpty())
    r.paragraphs.removeLast();
  return r;
}

// White space and the bytes of a UTF-8 byte order mark may stand before the signature. Data that
// ends too early gives a shorter piece and compares unequal.
bool looksLikeRtf(const QByteArray &data) {
  int i = 0;
  while (i < data.size() &&
         (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n' ||
          uchar(data[i]) == 0xEF || uchar(data[i]) == 0xBB || uchar(data[i]) == 0xBF))
    ++i;
  return data.mid(i, 5) == "{\\rtf";
}

namespace {

// The characters of a single-byte code page, by byte.
class CodePages {
public:
  const std::array<char16_t, 256> &table(int codePage) {
    // Each table is built once. The returned reference stays good when others are added, because
    // std::map does not move its elements.
    auto it = m_tables.find(codePage);
    if (it != m_tables.end())
      return it->second;
    std::array<char16_t, 256> t{};
    for (int b = 0; b < 128; ++b)
      t[b] = char16_t(b);
    const QByteArray ad = QByteArray("windows-") + QByteArray::number(codePage);
    QStringDecoder dec(ad.constData());
    // A code page the decoder does not know falls back to Windows-1252.
    if (!dec.isValid())
      dec = QStringDecoder("windows-1252");
    for (int b = 128; b < 256; ++b) {
      const char c = char(b);
      const QString s = dec.decode(QByteArrayView(&c, 1));
      // A byte that does not decode to exactly one UTF-16 unit becomes the replacement character.
      // The reset that follows keeps it from affecting the next byte.
      t[b] = s.size() == 1 ? s[0].unicode() : char16_t(0xFFFD);
      dec.resetState();
    }
    return m_tables.emplace(codePage, t).first->second;
  }

private:
  std::map<int, std::array<char16_t, 256>> m_tables;
};

// Maps a font's charset to a code page: 162, Turkish, gives 1254. Charsets 0 and 1 name no
// language and take the document's page; unlisted ones take 1252.
int codePageOfCharset(int charset, int ansi) {
  switch (charset) {
  case 161:
    return 1253;
  case 162:
    return 1254;
  case 163:
    return 1258;
  case 177:
    return 1255;
  case 178:
    return 1256;
  case 186:
    return 1257;
  case 204:
    return 1251;
  case 222:
    return 874;
  case 238:
    return 1250;
  case 0:
  case 1:
    return ansi;
  default:
    return 1252;
  }
}

// Where a group's characters go: into the document, nowhere, or into font names. Pn is the bullet
// description, of which only a few words matter and no text is kept.
enum class Dest { Text, Skip, FontTable, Pn };

// Copied at "{" and dropped at "}", so a change of format or destination ends with its group.
struct GroupState {
  Dest dest = Dest::Text;
  int font = -1;
  int halfPoints = 0; // 0: not given
  bool bold = false, italic = false, underline = false;
  int uc = 1;
};

struct Font {
  QString name;
  int codePage = 0; // 0: the document's
};

// Kept outside the group stack: a closing brace does not undo these, only "\pard" does. They take
// effect when the paragraph ends.
struct ParaState {
  Alignment alignment = Alignment::Left;
  bool bullet = false;
  int fi = 0, li = 0, ri = 0; // twips
};

// Words that open a group whose text is not document text.
const QSet<QByteArray> &skippedDestinations() {
  // Also consulted inside the font table and the bullet group, where such words open nested groups
  // whose text must not be taken for a font name.
  static const QSet<QByteArray> s{"colortbl",     "stylesheet",
                                  "info",         "pict",
                                  "header",       "headerl",
                                  "headerr",      "headerf",
                                  "footer",       "footerl",
                                  "footerr",      "footerf",
                                  "listtable",    "listoverridetable",
                                  "rsidtbl",      "xmlnstbl",
                                  "generator",    "fldinst",
                                  "pntext",       "listtext",
                                  "themedata",    "colorschememapping",
                                  "latentstyles", "datastore",
                                  "objdata",      "shpinst",
                                  "nonshppict",   "footnote",
                                  "annotation",   "bkmkstart",
                                  "bkmkend",      "revtbl",
                                  "filetbl",      "pgdsctbl",
                                  "mmathPr",      "docvar",
                                  "userprops",    "author",
                                  "operator",     "title",
                                  "subject",      "comment",
                                  "doccomm",      "keywords",
                                  "company",      "template",
                                  "xe",           "tc",
                                  "txe",          "atnid",
                                  "atnauthor",    "ftnsep",
                                  "ftnsepc",      "aftnsep",
                                  "aftnsepc",     "pnseclvl",
                                  "pntxta",       "pntxtb",
                                  "blipuid",      "panose",
                                  "falt",         "fname",
                                  "upr"};
  return s;
}

// Keeps a reference to the input, so the bytes must outlive the object. The state is never reset,
// so one object serves one run().
class Reader {
public:
  Reader(const QByteArray &d, int ansi) : m_d(d), m_ansi(ansi) {}

  RtfReadResult run() {
    RtfReadResult res;
    if (!looksLikeRtf(m_d)) {
      res.error = QStringLiteral("Dosya RTF biçiminde değil.");
      return res;
    }
    const char *p = m_d.constData();
    const qsizetype n = m_d.size();
    qsizetype i = 0;
    bool ended = false;
    while (i < n && !ended) {
      const char c = p[i];
      if (c == '{') {
        ++i;
        // A brace cancels pending replacement characters, and a "\*" counts only for a word in the
        // same group.
        m_skip = 0;
        m_ignorable = false;
        // Very deep nesting keeps the state of the deepest group it holds.
        if (m_stack.size() < kMaxDepth)
          m_stack.push_back(m_stack.empty() ? GroupState{} : m_stack.back());
        else
          ++m_extraDepth;
        continue;
      }
      if (c == '}') {
        ++i;
        m_skip = 0;
        m_ignorable = false;
        // Groups beyond the limit are closed first. With 514 open, 512 are stored and 2 counted,
        // so the first two closing braces only lower the counter.
        if (m_extraDepth > 0) {
          --m_extraDepth;
        } else if (!m_stack.empty()) {
          // The last font may lack its ";", so it is stored before the group's state goes away.
          if (m_stack.back().dest == Dest::FontTable)
            endFontEntry();
          m_stack.pop_back();
          if (m_stack.empty())
            ended = true;
        } else {
          ended = true;
        }
        continue;
      }
      if (m_stack.empty()) { // text before the first group: not part of the document
        ++i;
        continue;
      }
      if (c == '\\') {
        i = control(p, n, i + 1);
        continue;
      }
      ++i;
      // Bare line breaks only lay out the source; paragraphs come from "\par".
      if (c == '\r' || c == '\n')
        continue;
      byte(uchar(c));
    }
    // Input that runs out inside a group still returns the text read so far, with both the flag
    // and the message set.
    if (!ended) {
      res.truncated = true;
      res.error =
          QStringLiteral("RTF belgesi yarıda kesilmiş ya da bozuk; okunabilen metin alındı.");
    }
    // What follows the last paragraph mark is a paragraph of its own only when
    // it holds something.
    if (!m_para.runs.isEmpty())
      endParagraph();
    res.text = std::move(m_text);
    return res;
  }

private:
  static constexpr size_t kMaxDepth = 512;

  // Needs an open group. run() makes sure of that by dropping everything ahead of the first "{".
  GroupState &st() { return m_stack.back(); }

  // Takes the index just after the backslash and returns that of the first byte it did not use.
  qsizetype control(const char *p, qsizetype n, qsizetype i) {
    if (i >= n)
      return i;
    const char c = p[i];
    if (!isAsciiLetter(c)) {
      ++i;
      switch (c) {
      case '\'': {
        if (i + 1 < n && isHex(p[i]) && isHex(p[i + 1])) {
          // "\'fe" gives 15 * 16 + 14 = 254, which is "ş" in code page 1254. It goes through
          // byte() like a plain character, so it can also serve as a replacement character.
          const int v = hex(p[i]) * 16 + hex(p[i + 1]);
          i += 2;
          byte(uchar(v));
        } else {
          i = std::min(n, i + 2);
        }
        break;
      }
      case '{':
      case '}':
      case '\\':
        byte(uchar(c));
        break;
      case '~':
        symbol(QChar(0x00A0));
        break;
      case '_':
        symbol(QChar(0x2011));
        break;
      case '*':
        m_ignorable = true;
        break;
      case '\r':
      case '\n':
        // A backslash before a line break means the same as "\par".
        if (!consumeSkip())
          word("par", false, 0);
        break;
      default: // "\-" and other symbols
        break;
      }
      return i;
    }
    const qsizetype start = i;
    while (i < n && isAsciiLetter(p[i]) && i - start < 32)
      ++i;
    const QByteArray name(p + start, i - start);
    bool hasParam = false;
    bool negative = false;
    qint64 param = 0;
    // The minus belongs to the word only when a digit follows; in "\b-" it is text.
    if (i < n && p[i] == '-' && i + 1 < n && isDigit(p[i + 1])) {
      negative = true;
      ++i;
    }
    const qsizetype digits = i;
    // Ten digits cannot overflow the 64-bit value.
    while (i < n && isDigit(p[i]) && i - digits < 10) {
      param = param * 10 + (p[i] - '0');
      ++i;
    }
    hasParam = i > digits;
    while (i < n && isDigit(p[i])) // overlong numbers: the rest is dropped
      ++i;
    if (negative)
      param = -param;
    // One space ends the word and belongs to it; a second one would be text.
    if (i < n && p[i] == ' ')
      ++i;
    // Handled ahead of the replacement count, because the data may hold braces and backslashes and
    // has to be jumped over in any case. The jump stops at the end of the input.
    if (name == "bin") {
      // Binary data follows; it is never text.
      return std::min(n, i + qsizetype(std::max<qint64>(0, hasParam ? param : 0)));
    }
    // A whole control word counts as one replacement character.
    if (consumeSkip())
      return i;
    // Ten digits can exceed an int, so the value is limited before the cast.
    word(name, hasParam, int(std::clamp<qint64>(param, -2000000000, 2000000000)));
    return i;
  }

  // A "\uN" replacement character to be passed over.
  bool consumeSkip() {
    if (m_skip > 0) {
      --m_skip;
      return true;
    }
    return false;
  }

  void word(const QByteArray &w, bool hasParam, int param) {
    GroupState &s = st();
    // "\b" switches on and "\b0" switches off; the same rule serves italic and underline.
    const bool on = !hasParam || param != 0;
    if (s.dest == Dest::Skip)
      return;
    if (m_ignorable) {
      // "{\*\word ...}": a destination a reader may pass over; the old-style
      // bullet ("\pn") is the one read here.
      m_ignorable = false;
      // The destination holds for the rest of the group and is inherited by the groups inside it.
      s.dest = w == "pn" ? Dest::Pn : Dest::Skip;
      return;
    }
    if (s.dest == Dest::Pn) {
      if (w == "pnlvlblt" || w == "pnlvlbody")
        m_paraState.bullet = true;
      else if (skippedDestinations().contains(w))
        s.dest = Dest::Skip;
      return;
    }
    if (s.dest == Dest::FontTable) {
      // Starting an entry stores the one before it, for tables that do not close each font with
      // ";".
      if (w == "f" && hasParam) {
        endFontEntry();
        m_fontEntry = param;
        m_fontCodePage = 0;
      } else if (w == "fcharset" && hasParam) {
        // Charsets 0 and 1 take the document's code page as known at this moment, so "\ansicpg"
        // has to come before the font table.
        m_fontCodePage = codePageOfCharset(param, m_ansi);
      } else if (w == "cpg" && hasParam) {
        m_fontCodePage = param;
      } else if (skippedDestinations().contains(w)) {
        s.dest = Dest::Skip;
      }
      return;
    }
    if (w == "fonttbl") {
      s.dest = Dest::FontTable;
      m_fontEntry = -1;
    } else if (skippedDestinations().contains(w)) {
      s.dest = Dest::Skip;
    } else if (w == "pn") {
      s.dest = Dest::Pn;
    } else if (w == "par" || w == "sect" || w == "page" || w == "row") {
      // Cells end in tabs and a row ends here, so a table row becomes one paragraph of
      // tab-separated text.
      endParagraph();
    } else if (w == "line") {
      // A line break within the paragraph, held as the line separator character that writeText
      // turns back into "\line".
      symbol(QChar(0x2028));
    } else if (w == "tab" || w == "cell" || w == "nestcell") {
      symbol(QLatin1Char('\t'));
    } else if (w == "emdash") {
      symbol(QChar(0x2014));
    } else if (w == "endash") {
      symbol(QChar(0x2013));
    } else if (w == "bullet") {
      symbol(QChar(0x2022));
    } else if (w == "lquote") {
      symbol(QChar(0x2018));
    } else if (w == "rquote") {
      symbol(QChar(0x2019));
    } else if (w == "ldblquote") {
      symbol(QChar(0x201C));
    } else if (w == "rdblquote") {
      symbol(QChar(0x201D));
    } else if (w == "u" && hasParam) {
      int v = param;
      // The number is a signed 16-bit value: -4096 stands for 61440, or 0xF000.
      if (v < 0)
        v += 65536;
      if (v > 0 && v < 65536)
        symbol(QChar(char16_t(v)));
      m_skip = s.uc;
    } else if (w == "uc" && hasParam) {
      // The limit keeps a wild count from swallowing the text that follows.
      s.uc = std::clamp(param, 0, 10);
    } else if (w == "ansicpg" && hasParam) {
      if (param > 0 && param < 100000)
        m_ansi = param;
    } else if (w == "plain") {
      // Resets the character format alone; the replacement count and the paragraph settings stay.
      s.font = -1;
      s.halfPoints = 0;
      s.bold = s.italic = s.underline = false;
    } else if (w == "f" && hasParam) {
      s.font = param;
    } else if (w == "fs" && hasParam) {
      s.halfPoints = param > 0 && param < 3277 ? param : 0;
    } else if (w == "b") {
      s.bold = on;
    } else if (w == "i") {
      s.italic = on;
    } else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "ulth" ||
               w == "uldash" || w == "uldashd" || w == "uldashdd" || w == "ulwave") {
      s.underline = on;
    } else if (w == "ulnone") {
      s.underline = false;
    } else if (w == "pard") {
      m_paraState = ParaState{};
    } else if (w == "ql") {
      m_paraState.alignment = Alignment::Left;
    } else if (w == "qc") {
      m_paraState.alignment = Alignment::Center;
    } else if (w == "qr") {
      m_paraState.alignment = Alignment::Right;
    } else if (w == "qj") {
      m_paraState.alignment = Alignment::Justify;
    } else if (w == "fi" && hasParam) {
      m_paraState.fi = param;
    } else if ((w == "li" || w == "lin") && hasParam) {
      // Both spellings set the same field, so the later one wins.
      m_paraState.li = param;
    } else if ((w == "ri" || w == "rin") && hasParam) {
      m_paraState.ri = param;
    } else if (w == "ls" && hasParam) {
      // Any reference to a list marks the paragraph as a bullet, whatever kind of list it is.
      m_paraState.bullet = true;
    }
  }

  void byte(uchar b) {
    if (consumeSkip())
      return;
    GroupState &s = st();
    if (s.dest == Dest::FontTable) {
      if (b == ';') {
        endFontEntry();
      } else if (m_fontEntry >= 0) {
        // The name is collected as raw bytes, because the code page may be given after its first
        // characters; endFontEntry decodes it.
        m_fontBytes.append(char(b));
      }
      return;
    }
    if (s.dest != Dest::Text)
      return;
    int cp = m_ansi;
    // The font's own code page comes before the document's: 0xFE is "ş" in 1254 but "þ" in 1252.
    if (s.font >= 0) {
      auto it = m_fonts.constFind(s.font);
      if (it != m_fonts.cend() && it->codePage > 0)
        cp = it->codePage;
    }
    const char16_t ch = b < 128 ? char16_t(b) : m_codePages.table(cp)[b];
    if (ch < 0x20 && ch != '\t')
      return;
    append(QChar(ch));
  }

  void symbol(QChar ch) {
    if (st().dest != Dest::Text)
      return;
    append(ch);
  }

  void append(QChar ch) {
    const GroupState &s = st();
    CharFormat f;
    if (s.font >= 0)
      f.font = m_fonts.value(s.font).name;
    f.pointSize = s.halfPoints / 2.0;
    f.bold = s.bold;
    f.italic = s.italic;
    f.underline = s.underline;
    // A new run starts only when the format changes, so groups that alter nothing leave no split
    // in the text.
    if (m_para.runs.isEmpty() || !(m_para.runs.last().format == f))
      m_para.runs.append({QString(), f});
    m_para.runs.last().text.append(ch);
  }

  void endParagraph() {
    // The settings are copied, not cleared: the next paragraph starts with the same ones unless
    // "\pard" comes between.
    m_para.alignment = m_paraState.alignment;
    m_para.bullet = m_paraState.bullet;
    // A twip is a twentieth of a point: 720 becomes 36 points.
    m_para.firstLineIndent = m_paraState.fi / 20.0;
    m_para.leftIndent = m_paraState.li / 20.0;
    m_para.rightIndent = m_paraState.ri / 20.0;
    m_text.paragraphs.append(std::move(m_para));
    // The old object was moved from, so a fresh one takes its place.
    m_para = RichParagraph{};
  }

  // Called at ";", at the next "\f" and at a closing brace, often twice for one font; with no
  // entry open it does nothing.
  void endFontEntry() {
    if (m_fontEntry < 0)
      return;
    const int cp = m_fontCodePage > 0 ? m_fontCodePage : m_ansi;
    QString name;
    for (char c : std::as_const(m_fontBytes))
      name += QChar(uchar(c) < 128 ? char16_t(uchar(c)) : m_codePages.table(cp)[uchar(c)]);
    // Stores the code page as given, not the substitute used for the name. A 0 lets byte() use the
    // document's page for this font's text.
    m_fonts.insert(m_fontEntry, {name.trimmed(), m_fontCodePage});
    m_fontEntry = -1;
    m_fontBytes.clear();
    m_fontCodePage = 0;
  }

  static bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
  static bool isDigit(char c) { return c >= '0' && c <= '9'; }
  static bool isHex(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  }
  // Expects a character that isHex has accepted.
  static int hex(char c) {
    return isDigit(c) ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : c - 'A' + 10;
  }

  const QByteArray &m_d;
  std::vector<GroupState> m_stack;
  size_t m_extraDepth = 0;
  bool m_ignorable = false;
  int m_skip = 0;
  int m_ansi = 1252;
  QHash<int, Font> m_fonts;
  int m_fontEntry = -1;
  QByteArray m_fontBytes;
  int m_fontCodePage = 0;
  ParaState m_paraState;
  RichParagraph m_para;
  RichText m_text;
  CodePages m_codePages;
};

// ---------------------------------------------------------------- writing

void writeText(QByteArray &out, const QString &text, QStringEncoder &enc) {
  for (qsizetype k = 0; k < text.size(); ++k) {
    const QChar ch = text[k];
    const char16_t u = ch.unicode();
    if (u == '\\' || u == '{' || u == '}') {
      out += '\\';
      out += char(u);
    } else if (u == '\t') {
      out += "\\tab ";
    } else if (u == 0x2028 || u == '\n') {
      out += "\\line ";
    } else if (u < 0x20) {
      continue;
    } else if (u < 0x80) {
      out += char(u);
    } else {
      out += "\\u";
      // Written as a signed number, as word() reads it: 0xF000 goes out as -4096.
      out += QByteArray::number(qint16(u));
      QByteArray fallback;
      if (!ch.isSurrogate())
        fallback = enc.encode(QStringView(&ch, 1));
      if (fallback.size() == 1 && uchar(fallback[0]) >= 0x80 && !enc.hasError()) {
        out += "\\'";
        out += QByteArray::number(uchar(fallback[0]), 16).rightJustified(2, '0');
      } else {
        out += '?';
      }
      // Also clears the error mark, so one unencodable character does not turn later ones into
      // "?".
      enc.resetState();
    }
  }
}

QByteArray twips(double points) {
  return QByteArray::number(qint64(std::llround(points * 20.0)));
}

} // namespace

// The given code page holds until the document names its own with "\ansicpg".
RtfReadResult readRtf(const QByteArray &data, int defaultCodePage) {
  return Reader(data, defaultCodePage).run();
}

QByteArray writeRtf(const RichText &text) {
  QStringEncoder enc("windows-1254");
  // In order of first use; the position is the number written after "\f".
  QStringList fonts;
  bool bullets = false;
  for (const RichParagraph &p : text.paragraphs) {
    bullets = bullets || p.bullet;
    for (const TextRun &r : p.runs)
      if (!r.format.font.isEmpty() && !fonts.contains(r.format.font))
        fonts << r.format.font;
  }
  // The bullet font takes the next free number: after two fonts, 0 and 1, it is 2.
  const int symbolFont = int(fonts.size());
  QByteArray out;
  out.reserve(64 + text.plainText().size() * 2);
  out += "{\\rtf1\\ansi\\ansicpg1254\\deff0";
  if (!fonts.isEmpty() || bullets) {
    out += "{\\fonttbl";
    for (int k = 0; k < fonts.size(); ++k) {
      // Charset 162 leads readers to code page 1254, the one the encoder uses for the replacement
      // bytes.
      out += "{\\f" + QByteArray::number(k) + "\\fnil\\fcharset162 ";
      writeText(out, fonts[k], enc);
      out += ";}";
    }
    if (bullets)
      out += "{\\f" + QByteArray::number(symbolFont) + "\\fnil\\fcharset2 Symbol;}";
    out += '}';
  }
  out += "\r\n\\viewkind4\\uc1\r\n";
  for (const RichParagraph &p : text.paragraphs) {
    // Clears what the paragraph before it set, so each one writes all of its settings.
    out += "\\pard";
    switch (p.alignment) {
    case Alignment::Left:
      out += "\\ql";
      break;
    case Alignment::Center:
      out += "\\qc";
      break;
    case Alignment::Right:
      out += "\\qr";
      break;
    case Alignment::Justify:
      out += "\\qj";
      break;
    }
    if (p.bullet) {
      const QByteArray sf = QByteArray::number(symbolFont);
      // The "\pntext" group is a ready-made bullet for programs that do not know "\pn". Reader
      // skips it and takes the bullet from "\pnlvlblt", so the sign does not end up in the text.
      out += "{\\pntext\\f" + sf + "\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf" + sf +
             "\\pnindent0{\\pntxtb\\'B7}}";
    }
    // The closing space ends the last number; without it a text starting with a digit would be
    // read as part of the indent.
    out += "\\fi" + twips(p.firstLineIndent) + "\\li" + twips(p.leftIndent) + "\\ri" +
           twips(p.rightIndent) + ' ';
    for (const TextRun &r : p.runs) {
      if (r.text.isEmpty())
        continue;
      // Each run has its own group, so its format ends at the brace and no words are needed to
      // switch it off.
      out += '{';
      const CharFormat &f = r.format;
      QByteArray words;
      if (!f.font.isEmpty())
        words += "\\f" + QByteArray::number(fonts.indexOf(f.font));
      // Sizes are in half points: 12.5 is written as "\fs25".
      if (f.pointSize > 0)
        words += "\\fs" + QByteArray::number(qint64(std::llround(f.pointSize * 2)));
      if (f.bold)
        words += "\\b";
      if (f.italic)
        words += "\\i";
      if (f.underline)
        words += "\\ul";
      // The space is written only after a word, where it is a delimiter; straight after the brace
      // it would be text.
      if (!words.isEmpty())
        out += words + ' ';
      writeText(out, r.text, enc);
      out += '}';
    }
    // The last paragraph gets its mark too. The reader adds a paragraph after the final mark only
    // when it holds something, so the count stays the same when the text is read back.
    out += "\\par\r\n";
  }
  out += "}\r\n";
  return out;
}

} // namespace formats
