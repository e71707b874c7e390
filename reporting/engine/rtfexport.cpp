// A prepared report as an RTF document that word processors open: the items
// of a page that stand side by side become the cells of a table row (frames
// as cell borders, pictures embedded as PNG), the space between rows stays,
// and each page ends with a page break.

#include "reporting/engine/export.h"

#include <QBuffer>
#include <QHash>
#include <QSaveFile>
#include <QTextDocumentFragment>
#include <algorithm>
#include <cmath>

namespace report {

namespace {

// A twip is 1/1440 inch, so 25.4 mm gives 1440 and a 210 mm page width gives 11906 after rounding.
int twips(double mm) {
  return int(std::lround(mm * 1440.0 / 25.4));
}

// Text as RTF: the control characters escaped, everything beyond ASCII as
// \uN with a "?" for readers that do not know Unicode.
QByteArray rtfText(const QString &text) {
  QByteArray out;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u == '\\' || u == '{' || u == '}') {
      out += '\\';
      out += char(u);
    } else if (u == '\n') {
      // The space ends the control word; without it a following letter would be read as part of
      // its name. \line breaks inside the paragraph, so the text stays in its cell.
      out += "\\line ";
    } else if (u == '\t') {
      out += "\\tab ";
    } else if (u == '\r') {
      continue;
    } else if (u < 0x80) {
      out += char(u);
    } else {
      out += "\\u" + QByteArray::number(qint16(u)) + '?';
    }
  }
  return out;
}

// A band across the page from ust to alt, in mm. The pointers lead into the page's own item list,
// so the report must outlive it.
struct Satir {
  double ust = 0, alt = 0;
  QList<const PreparedItem *> ogeler;
};

struct Hucre {
  double sol = 0, sag = 0;
  QList<const PreparedItem *> ogeler; // top to bottom
};

// Writes one report once: the font and colour tables and the left margin build up in members
// during yaz(), so another document needs a new object.
class RtfYazici {
public:
  explicit RtfYazici(const PreparedReport &r) : m_r(r) {}

  QByteArray yaz() {
    // The left margin: 10 mm, less when an item stands further out.
    for (const PreparedPage &p : m_r.pages)
      for (const PreparedItem &it : p.items)
        m_sol = std::max(0.0, std::min(m_sol, double(it.x)));
    // The body is built before the header because font() and renk() fill the tables that the
    // header prints. m_sol must be final by now too, since the \cellx positions are measured from
    // it.
    QByteArray govde;
    for (int p = 0; p < m_r.pageCount(); ++p) {
      if (p > 0)
        govde += "\\page\n";
      govde += sayfa(m_r.pages.at(p));
    }
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1254\\deff0\\uc1\n{\\fonttbl";
    for (int i = 0; i < m_fontlar.size(); ++i)
      out += "{\\f" + QByteArray::number(i) + "\\fswiss\\fcharset162 " + rtfText(m_fontlar.at(i)) +
             ";}";
    // The lone semicolon is the empty entry 0, so the first colour in m_renkler becomes number 1,
    // as renk() returns it.
    out += "}\n{\\colortbl;";
    for (const QColor &c : m_renkler)
      out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) +
             "\\blue" + QByteArray::number(c.blue()) + ';';
    out += "}\n";
    if (!m_r.title.isEmpty())
      out += "{\\info{\\title " + rtfText(m_r.title) + "}}\n";
    if (!m_r.pages.isEmpty()) {
      const PreparedPage &p = m_r.pages.first();
      out += "\\paperw" + QByteArray::number(twips(p.width)) + "\\paperh" +
             QByteArray::number(twips(p.height)) + (p.landscape ? "\\landscape" : "") + "\\margl" +
             QByteArray::number(twips(m_sol)) + "\\margr" + QByteArray::number(twips(m_sol)) +
             "\\margt" + QByteArray::number(twips(m_ust)) + "\\margb" +
             QByteArray::number(twips(m_ust)) + '\n';
    }
    return out + govde + "}\n";
  }

private:
  const PreparedReport &m_r;
  QStringList m_fontlar;
  QList<QColor> m_renkler;
  double m_sol = 10, m_ust = 10;
  const PreparedPage *m_sayfa = nullptr;

  int font(const QString &aile) {
    // The position in m_fontlar is the number written as \f. Names are only appended, so numbers
    // already in the body stay valid.
    int i = int(m_fontlar.indexOf(aile));
    if (i < 0) {
      m_fontlar << aile;
      i = int(m_fontlar.size()) - 1;
    }
    return i;
  }
  int renk(const QColor &c) {
    int i = int(m_renkler.indexOf(c));
    if (i < 0) {
      m_renkler << c;
      i = int(m_renkler.size()) - 1;
    }
    return i + 1; // 0 is the automatic colour
  }

  QByteArray sayfa(const PreparedPage &p) {
    m_sayfa = &p;
    QList<const PreparedItem *> ogeler;
    for (const PreparedItem &it : p.items)
      if (it.kind == PreparedItem::Text || it.kind == PreparedItem::RichText ||
          it.kind == PreparedItem::Image || it.kind == PreparedItem::CheckBox)
        ogeler << &it;
    std::stable_sort(ogeler.begin(), ogeler.end(),
                     [](const PreparedItem *a, const PreparedItem *b) {
                       if (std::abs(a->y - b->y) > 0.3f)
                         return a->y < b->y;
                       return a->x < b->x;
                     });
    // Rows: an item joins the row while it starts above the row's bottom.
    QList<Satir> satirlar;
    // With a row from 10 to 15 mm, an item at 14 joins and may push the bottom down, while one at
    // 14.8 opens a new row: the 0.3 mm tolerance keeps touching items apart.
    for (const PreparedItem *it : ogeler) {
      if (satirlar.isEmpty() || it->y >= satirlar.last().alt - 0.3)
        satirlar.append({it->y, it->y + it->h, {}});
      Satir &s = satirlar.last();
      s.alt = std::max(s.alt, double(it->y + it->h));
      s.ogeler << it;
    }
    QByteArray out;
    double y = m_ust;
    for (const Satir &s : satirlar) {
      // The gap is an empty paragraph; a negative \sl means an exact line height, and the tiny
      // font cannot stretch it. A first row at 25 mm under the 10 mm margin gets 15 mm, or 850
      // twips.
      if (s.ust - y > 0.5)
        out +=
            "{\\pard\\plain\\fs2\\sl-" + QByteArray::number(twips(s.ust - y)) + "\\slmult0\\par}\n";
      out += satir(s);
      y = s.alt;
    }
    return out;
  }

  // Builds the row in two strings, the cell definitions and the cell contents. RTF pairs them by
  // order, so each \cellx added to tanim needs one \cell in icerik.
  QByteArray satir(const Satir &s) {
    QList<const PreparedItem *> l = s.ogeler;
    std::stable_sort(l.begin(), l.end(),
                     [](const PreparedItem *a, const PreparedItem *b) { return a->x < b->x; });
    // Cells: items that overlap sideways share one, one under the other.
    QList<Hucre> hucreler;
    for (const PreparedItem *it : l) {
      if (!hucreler.isEmpty() && it->x < hucreler.last().sag - 0.3) {
        Hucre &h = hucreler.last();
        h.sag = std::max(h.sag, double(it->x + it->w));
        h.ogeler << it;
      } else {
        hucreler.append({it->x, it->x + it->w, {it}});
      }
    }
    for (Hucre &h : hucreler)
      std::stable_sort(h.ogeler.begin(), h.ogeler.end(),
                       [](const PreparedItem *a, const PreparedItem *b) { return a->y < b->y; });
    QByteArray tanim = "\\trowd\\trgaph0\\trleft0\\trrh" + QByteArray::number(twips(s.alt - s.ust));
    QByteArray icerik;
    double x = m_sol;
    for (const Hucre &h : hucreler) {
      // \cellx gives only a right edge, so without an empty cell here the next one would stretch
      // back over the gap. With m_sol at 10, a first cell at 30 mm gets a filler ending at 1134
      // twips.
      if (h.sol - x > 0.5) { // the gap before the cell
        tanim += "\\cellx" + QByteArray::number(twips(h.sol - m_sol));
        icerik += "\\pard\\intbl\\cell\n";
      }
      const ItemStyle &st = m_r.styles.value(h.ogeler.first()->style);
      // Border, fill and vertical alignment come from one style, so a cell shared by several items
      // gets none, nor does a picture. They must precede the \cellx they apply to.
      if (h.ogeler.size() == 1 && h.ogeler.first()->kind != PreparedItem::Image) {
        const FrameSpec &f = st.frame;
        // At least one twip, so that a frame of zero width is still drawn.
        const QByteArray kalin = QByteArray::number(std::max(1, twips(f.width)));
        auto kenar = [&](bool var, const char *ad) {
          return var ? QByteArray("\\clbrdr") + ad + "\\brdrs\\brdrw" + kalin : QByteArray();
        };
        tanim +=
            kenar(f.top, "t") + kenar(f.left, "l") + kenar(f.bottom, "b") + kenar(f.right, "r");
        if (st.fill.isValid() && st.fill.alpha() > 0)
          tanim += "\\clcbpat" + QByteArray::number(renk(st.fill));
        if (st.vAlign == VAlign::Center)
          tanim += "\\clvertalc";
        else if (st.vAlign == VAlign::Bottom)
          tanim += "\\clvertalb";
      }
      tanim += "\\cellx" + QByteArray::number(twips(h.sag - m_sol));
      x = h.sag;
      icerik += hucre(h);
    }
    return tanim + '\n' + icerik + "\\row\n";
  }

  // Each item is a paragraph; \par only separates them, because \cell ends the last one and a
  // further \par would add a blank line.
  QByteArray hucre(const Hucre &h) {
    QByteArray out;
    for (int i = 0; i < h.ogeler.size(); ++i) {
      const PreparedItem *it = h.ogeler.at(i);
      const PreparedPage *sayfa = m_sayfa;
      const ItemStyle &st = m_r.styles.value(it->style);
      QByteArray par = "\\pard\\intbl";
      switch (st.hAlign) {
      case HAlign::Center:
        par += "\\qc";
        break;
      case HAlign::Right:
        par += "\\qr";
        break;
      case HAlign::Justify:
        par += "\\qj";
        break;
      case HAlign::Left:
        par += "\\ql";
        break;
      }
      // \plain clears the character formatting of the paragraph before, so bold does not carry
      // over. \fs counts half points: 9.5 pt becomes 19.
      par += "\\plain\\f" + QByteArray::number(font(st.font.family)) + "\\fs" +
             QByteArray::number(std::lround(st.font.size * 2));
      if (st.font.bold)
        par += "\\b";
      if (st.font.italic)
        par += "\\i";
      if (st.font.underline)
        par += "\\ul";
      if (st.color.isValid() && st.color != Qt::black)
        par += "\\cf" + QByteArray::number(renk(st.color));
      // Ends the last control word, so that a text starting with a digit is not read as part of
      // its number.
      par += ' ';
      if (it->kind == PreparedItem::Image) {
        par += resim(*it);
      } else if (it->kind == PreparedItem::CheckBox) {
        par += (it->flags & 1) ? "[X]" : "[ ]";
      } else if (sayfa) {
        QString metin = sayfa->itemText(*it);
        // The HTML is reduced to its text; what remains of the look is the item's own style.
        if (it->kind == PreparedItem::RichText)
          metin = QTextDocumentFragment::fromHtml(metin).toPlainText();
        par += rtfText(metin);
      }
      out += par + (i + 1 < h.ogeler.size() ? "\\par\n" : QByteArray());
    }
    return out + "\\cell\n";
  }

  QByteArray resim(const PreparedItem &it) {
    // For a picture, textOffset is the index into the report's images. An index without a picture
    // gives a null image and leaves the cell empty.
    const QImage img = m_r.images.value(int(it.textOffset));
    if (img.isNull())
      return {};
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    // The picture keeps its proportions inside the item's box.
    double w = it.w, h = it.h;
    if (img.width() > 0 && img.height() > 0) {
      const double oran = double(img.width()) / img.height();
      // A square picture in a 40 x 20 mm box has ratio 1 against 2, so the height limits it and it
      // becomes 20 x 20.
      if (w / h > oran)
        w = h * oran;
      else
        h = w / oran;
    }
    return "{\\pict\\pngblip\\picw" + QByteArray::number(img.width()) + "\\pich" +
           QByteArray::number(img.height()) + "\\picwgoal" + QByteArray::number(twips(w)) +
           "\\pichgoal" + QByteArray::number(twips(h)) + '\n' + png.toHex() + '}';
  }
};

} // namespace

QByteArray rtfDocument(const PreparedReport &r) {
  return RtfYazici(r).yaz();
}

bool exportRtf(const PreparedReport &r, const QString &path, QString *error) {
  // QSaveFile replaces the target only in commit(), so a failed write leaves an existing file as
  // it was.
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(rtfDocument(r)) < 0 || !f.commit()) {
    if (error)
      *error = QStringLiteral("\"%1\" dosyası yazılamadı: %2").arg(path, f.errorString());
    return false;
  }
  return true;
}

} // namespace report
