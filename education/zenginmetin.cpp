/*
 * Moves rich text between stored strings, the RTF model and a QTextDocument, and builds the
 * editor, its ruler and printing on top of that. Loading runs through saklanandanZengin and
 * zengindenBelgeye; saving runs back through belgedenZengin and zengindenSaklanan. The model and
 * the ruler count in points and the document in pixels, so values are scaled by kPikselPerPunto at
 * each crossing, and a bulleted paragraph also gains or loses its list indent there. Toolbar and
 * ruler signals change the document through the setters, while araclariGuncelle copies the state
 * at the cursor back to the controls.
 */
#include "education/zenginmetin.h"

#include "ui/icons.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSpinBox>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QVBoxLayout>
#include <cmath>

namespace egitim {

namespace {

// A bulleted paragraph's text starts one list indent (the document's indent
// width) to the right of its margin.
double listeGirintisi(const QTextDocument &belge) {
  // With Qt's default indent width of 40 pixels this comes to 30 points.
  return belge.indentWidth();
}

formats::Alignment hizaModeli(Qt::Alignment a) {
  // The value is a set of flags that may also carry vertical bits, so single bits are tested
  // instead of comparing the whole; with none of the three set the paragraph counts as
  // left-aligned.
  if (a & Qt::AlignHCenter)
    return formats::Alignment::Center;
  if (a & Qt::AlignRight)
    return formats::Alignment::Right;
  if (a & Qt::AlignJustify)
    return formats::Alignment::Justify;
  return formats::Alignment::Left;
}

Qt::Alignment hizaQt(formats::Alignment a) {
  switch (a) {
  case formats::Alignment::Center:
    return Qt::AlignHCenter;
  case formats::Alignment::Right:
    return Qt::AlignRight;
  case formats::Alignment::Justify:
    return Qt::AlignJustify;
  case formats::Alignment::Left:
    break;
  }
  return Qt::AlignLeft;
}

double yuvarla(double d) {
  // For example 12.34 * 20 = 246.8 rounds to 247, which gives 12.35. This also removes the noise
  // of converting to pixels and back, so 10 points are read back as 10.
  return std::round(d * 20.0) / 20.0; // to the twip, as RTF keeps it
}

YazdirmaIsleyici &yazdirmaIsleyici() {
  // Created on first use and returned by reference, so that setYazdirmaIsleyici can replace the
  // one handler that belgeYazdir looks at.
  static YazdirmaIsleyici i;
  return i;
}

} // namespace

formats::RichText belgedenZengin(const QTextDocument &belge) {
  formats::RichText sonuc;
  const QFont varsayilan = belge.defaultFont();
  for (QTextBlock b = belge.begin(); b.isValid(); b = b.next()) {
    formats::RichParagraph p;
    const QTextBlockFormat bf = b.blockFormat();
    p.alignment = hizaModeli(bf.alignment());
    p.bullet = b.textList() != nullptr;
    double sol = bf.leftMargin();
    // The model's left indent says where the text starts, so the list's own indent is added to the
    // margin. A margin of 0 in a first-level list gives 40 pixels, or 30 points, at Qt's default
    // width. A second-level item is stored as 60 points and comes back as a first-level item with
    // a wider margin, its text in the same place.
    if (p.bullet)
      sol += listeGirintisi(belge) * std::max(1, b.textList()->format().indent());
    p.leftIndent = yuvarla(sol / kPikselPerPunto);
    p.firstLineIndent = yuvarla(bf.textIndent() / kPikselPerPunto);
    p.rightIndent = yuvarla(bf.rightMargin() / kPikselPerPunto);
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      if (!f.isValid())
        continue;
      QString metin = f.text();
      // Qt puts this character where an inline object such as an image stands; a run holds only
      // text, so a fragment with nothing else in it is dropped.
      metin.remove(QChar::ObjectReplacementCharacter);
      if (metin.isEmpty())
        continue;
      const QTextCharFormat cf = f.charFormat();
      const QFont font = cf.font();
      formats::CharFormat m;
      // Only the first family of the list goes into the model; the others serve Qt as fallbacks.
      const QStringList aileler = cf.fontFamilies().toStringList();
      m.font = aileler.isEmpty() ? varsayilan.family() : aileler.first();
      // The size reads as 0 when the text sets none in points.
      m.pointSize = cf.fontPointSize() > 0 ? cf.fontPointSize() : varsayilan.pointSizeF();
      m.bold = font.bold();
      m.italic = font.italic();
      m.underline = font.underline();
      // Qt also splits fragments on properties the model does not carry, such as colour.
      // Neighbours that look equal to the model are joined into one run here.
      if (!p.runs.isEmpty() && p.runs.last().format == m)
        p.runs.last().text += metin;
      else
        p.runs.append({metin, m});
    }
    // Paragraphs without runs are appended too, which keeps blank lines between texts; only a lone
    // empty paragraph is dropped below.
    sonuc.paragraphs.append(p);
  }
  // An empty editor is an empty description.
  if (sonuc.paragraphs.size() == 1 && sonuc.paragraphs.first().runs.isEmpty())
    sonuc.paragraphs.clear();
  return sonuc;
}

void zengindenBelgeye(const formats::RichText &metin, QTextDocument &belge) {
  // A cleared document still has one empty block. The first paragraph formats that block and the
  // later ones insert their own, otherwise the text would start with a blank line.
  belge.clear();
  QTextCursor c(&belge);
  QTextList *liste = nullptr;
  bool ilk = true;
  for (const formats::RichParagraph &p : metin.paragraphs) {
    QTextBlockFormat bf;
    bf.setAlignment(hizaQt(p.alignment));
    double sol = p.leftIndent * kPikselPerPunto;
    // Reverses the sum made in belgedenZengin: 45 points are 60 pixels, less a 40 pixel list
    // indent, which leaves a margin of 20. An indent smaller than the list's stops at margin 0, so
    // that text ends up further right than the model asked.
    if (p.bullet)
      sol = std::max(0.0, sol - listeGirintisi(belge));
    bf.setLeftMargin(sol);
    bf.setTextIndent(p.firstLineIndent * kPikselPerPunto);
    bf.setRightMargin(p.rightIndent * kPikselPerPunto);
    if (ilk)
      c.setBlockFormat(bf);
    else
      c.insertBlock(bf, QTextCharFormat());
    ilk = false;
    // Bulleted paragraphs that follow each other share one list; the first of them creates it from
    // the block just written.
    if (p.bullet) {
      if (liste)
        liste->add(c.block());
      else
        liste = c.createList(QTextListFormat::ListDisc);
    } else {
      // Forgetting the list makes the next bullet after a plain paragraph start a new one.
      liste = nullptr;
    }
    for (const formats::TextRun &r : p.runs) {
      QTextCharFormat cf;
      // An empty family or a size of 0 is left unset, so the document's default font shows
      // through.
      if (!r.format.font.isEmpty())
        cf.setFontFamilies({r.format.font});
      if (r.format.pointSize > 0)
        cf.setFontPointSize(r.format.pointSize);
      cf.setFontWeight(r.format.bold ? QFont::Bold : QFont::Normal);
      cf.setFontItalic(r.format.italic);
      cf.setFontUnderline(r.format.underline);
      c.insertText(r.text, cf);
    }
  }
}

formats::RichText saklanandanZengin(const QString &saklanan) {
  if (saklanan.isEmpty())
    return {};
  // The column holds Windows-1254 text; RTF keeps its own bytes in it.
  QStringEncoder enc("windows-1254");
  // The RTF reader works on bytes, so the string is turned back into the code page it was stored
  // in. Text with characters outside that page falls back to UTF-8, where ASCII, and with it the
  // RTF control words, keeps the same bytes.
  QByteArray bayt = enc.encode(saklanan);
  if (enc.hasError())
    bayt = saklanan.toUtf8();
  if (formats::looksLikeRtf(bayt))
    return formats::readRtf(bayt, 1254).text;
  // Plain text is taken from the string itself and not from the encoded bytes, so it does not
  // depend on the encoding step.
  return formats::RichText::fromPlainText(saklanan);
}

QString zengindenSaklanan(const formats::RichText &metin) {
  // No paragraphs are stored as an empty string instead of an RTF frame without text;
  // saklanandanZengin turns that back into an empty model.
  if (metin.paragraphs.isEmpty())
    return {};
  return QString::fromLatin1(formats::writeRtf(metin)); // seven-bit text
}

void setYazdirmaIsleyici(YazdirmaIsleyici isleyici) {
  // An empty function brings the print preview back, since belgeYazdir tests the handler before
  // calling it.
  yazdirmaIsleyici() = std::move(isleyici);
}

void belgeYazdir(QTextDocument &belge, const QString &baslik, QWidget *parent) {
  if (yazdirmaIsleyici()) {
    yazdirmaIsleyici()(belge, baslik);
    return;
  }
  QPrinter yazici(QPrinter::HighResolution);
  yazici.setDocName(baslik);
  QPrintPreviewDialog onizleme(&yazici, parent);
  onizleme.setWindowTitle(baslik);
  // The preview asks for the pages again whenever its settings change, so the document is printed
  // from the signal. Capturing it by reference works because exec() returns only after the dialog
  // has closed.
  QObject::connect(&onizleme, &QPrintPreviewDialog::paintRequested, &onizleme,
                   [&belge](QPrinter *p) { belge.print(p); });
  onizleme.exec();
}

// ------------------------------------------------------------------ ruler

Cetvel::Cetvel(QWidget *parent) : QWidget(parent) {
  setAccessibleName(QStringLiteral("Cetvel"));
  // Without tracking, move events arrive only while a mouse button is held, which is when a marker
  // can be dragged.
  setMouseTracking(false);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize Cetvel::sizeHint() const {
  return {m_genislik, 24};
}

// Emits no signal, so the editor can call this while it handles girintiDegisti without starting a
// loop.
void Cetvel::setGirintiler(double ilkSatir, double sol, double sag) {
  m_ilk = ilkSatir;
  m_sol = sol;
  m_sag = sag;
  update();
}

void Cetvel::setGenislik(int piksel) {
  m_genislik = std::max(50, piksel);
  update();
}

double Cetvel::solX() const {
  return m_kenar + m_sol * kPikselPerPunto;
}

double Cetvel::ilkSatirX() const {
  // The first-line indent is relative and may be negative: left 30 and first line -15 put the
  // marker at 4 + 15 * 4/3 = 24 pixels.
  return m_kenar + (m_sol + m_ilk) * kPikselPerPunto;
}

double Cetvel::sagX() const {
  // Counted back from the right end of the text: with a width of 600 and an indent of 30 points
  // the marker stands at 4 + 600 - 40 = 564.
  return m_kenar + m_genislik - m_sag * kPikselPerPunto;
}

void Cetvel::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), palette().base());
  p.setPen(palette().color(QPalette::Mid));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  // A mark every half centimetre, numbered every centimetre.
  const double cm = 72.0 / 2.54 * kPikselPerPunto;
  QFont f = font();
  f.setPointSizeF(std::max(6.0, f.pointSizeF() * 0.7));
  p.setFont(f);
  p.setPen(palette().color(QPalette::Text));
  // The counter runs in half centimetres of about 18.9 pixels. At 2 the number 1 is drawn around x
  // = 41; 0 and the odd steps get a short line.
  for (int i = 0; m_kenar + i * cm / 2 < width(); ++i) {
    const int x = int(m_kenar + i * cm / 2);
    if (i % 2 == 0 && i > 0)
      p.drawText(QRect(x - 10, 4, 20, 12), Qt::AlignCenter, QString::number(i / 2));
    else
      p.drawLine(x, height() / 2 - 2, x, height() / 2 + 2);
  }
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(palette().color(QPalette::Highlight));
  p.setPen(Qt::NoPen);
  const auto asagi = [&](double x) { // first line: pointing down, at the top
    p.drawPolygon(QPolygonF({QPointF(x - 5, 0), QPointF(x + 5, 0), QPointF(x, 7)}));
  };
  const auto yukari = [&](double x) { // left and right: pointing up, at the bottom
    const double h = height();
    p.drawPolygon(QPolygonF({QPointF(x - 5, h), QPointF(x + 5, h), QPointF(x, h - 7)}));
  };
  asagi(ilkSatirX());
  yukari(solX());
  yukari(sagX());
}

void Cetvel::mousePressEvent(QMouseEvent *e) {
  const double x = e->position().x();
  // With a first-line indent of 0 both left markers stand at the same x, so the half of the ruler
  // that was pressed decides between them. The right marker is tested first and in both halves.
  // The last test lets the first-line marker be caught from the lower half when the left one is
  // out of reach. A press more than 6 pixels from them leaves nothing to drag.
  const bool ust = e->position().y() < height() / 2.0;
  m_surukle = Isaret::Yok;
  if (std::abs(x - sagX()) <= 6)
    m_surukle = Isaret::Sag;
  else if (ust && std::abs(x - ilkSatirX()) <= 6)
    m_surukle = Isaret::IlkSatir;
  else if (!ust && std::abs(x - solX()) <= 6)
    m_surukle = Isaret::Sol;
  else if (std::abs(x - ilkSatirX()) <= 6)
    m_surukle = Isaret::IlkSatir;
}

void Cetvel::mouseMoveEvent(QMouseEvent *e) {
  if (m_surukle == Isaret::Yok)
    return;
  const double nokta = (e->position().x() - m_kenar) / kPikselPerPunto;
  const double genislik = m_genislik / kPikselPerPunto;
  switch (m_surukle) {
  case Isaret::IlkSatir:
    // The pointer gives a position from the margin, but the indent is kept relative to the left
    // one: pointer at 15 with left 30 stores -15.
    m_ilk = yuvarla(std::clamp(nokta, 0.0, genislik) - m_sol);
    break;
  case Isaret::Sol: {
    // The left indent counts from the first line's: the first line stays.
    const double ilkMutlak = m_sol + m_ilk;
    // With left 30 and first line -15 the first line starts at 15; dragging left to 45 makes the
    // relative value -30 and the start is still 15.
    m_sol = yuvarla(std::clamp(nokta, 0.0, genislik));
    m_ilk = yuvarla(ilkMutlak - m_sol);
    break;
  }
  case Isaret::Sag:
    m_sag = yuvarla(std::clamp(genislik - nokta, 0.0, genislik));
    break;
  case Isaret::Yok:
    break;
  }
  update();
  // Sent on every move and not just on release, so the paragraph follows the marker during the
  // drag.
  Q_EMIT girintiDegisti(m_ilk, m_sol, m_sag);
}

void Cetvel::mouseReleaseEvent(QMouseEvent *) {
  m_surukle = Isaret::Yok;
}

// ------------------------------------------------------------------ editor

ZenginMetinEditoru::ZenginMetinEditoru(QWidget *parent) : QWidget(parent) {
  setAccessibleName(QStringLiteral("Açıklama"));
  auto *v = new QVBoxLayout(this);
  v->setContentsMargins(0, 0, 0, 0);
  v->setSpacing(2);
  m_arac = new QToolBar(this);
  m_arac->setAccessibleName(QStringLiteral("Biçim"));
  m_arac->setIconSize(QSize(18, 18));
  m_metin = new QTextEdit(this);
  m_metin->setAccessibleName(QStringLiteral("Açıklama"));
  m_metin->setAcceptRichText(true);
  m_metin->setTabChangesFocus(false);
  // New text takes the platform's default font.
  m_metin->document()->setDefaultFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
  m_cetvel = new Cetvel(this);

  ekle(QStringLiteral("Yazdır"), QStringLiteral("document-print"), [this] { yazdir(); });
  m_arac->addSeparator();
  QAction *kes =
      ekle(QStringLiteral("Kes"), QStringLiteral("edit-cut"), [this] { m_metin->cut(); });
  QAction *kopyala =
      ekle(QStringLiteral("Kopyala"), QStringLiteral("edit-copy"), [this] { m_metin->copy(); });
  QAction *yapistir =
      ekle(QStringLiteral("Yapıştır"), QStringLiteral("edit-paste"), [this] { m_metin->paste(); });
  QAction *geriAl =
      ekle(QStringLiteral("Geri Al"), QStringLiteral("edit-undo"), [this] { m_metin->undo(); });
  // The signals connected below report changes only, so the state for an empty editor has to be
  // set here.
  kes->setEnabled(false);
  kopyala->setEnabled(false);
  geriAl->setEnabled(false);
  connect(m_metin, &QTextEdit::copyAvailable, kes, &QAction::setEnabled);
  connect(m_metin, &QTextEdit::copyAvailable, kopyala, &QAction::setEnabled);
  connect(m_metin, &QTextEdit::undoAvailable, geriAl, &QAction::setEnabled);
  const auto yapistirilabilir = [this, yapistir] { yapistir->setEnabled(m_metin->canPaste()); };
  // What can be pasted depends on the clipboard, so its change signal drives the action. With the
  // action as context the connection ends with it, although the clipboard lives on.
  connect(QApplication::clipboard(), &QClipboard::dataChanged, yapistir, yapistirilabilir);
  yapistirilabilir();
  m_arac->addSeparator();

  m_yaziTipi = new QFontComboBox(m_arac);
  m_yaziTipi->setAccessibleName(QStringLiteral("Yazı Tipi"));
  m_yaziTipi->setMaximumWidth(200);
  m_arac->addWidget(m_yaziTipi);
  // This signal also comes when araclariGuncelle sets the box. Without the flag, moving the cursor
  // would write the displayed font into the text; the size box below needs the same test.
  connect(m_yaziTipi, &QFontComboBox::currentFontChanged, this, [this](const QFont &f) {
    if (!m_guncelleniyor)
      setYaziTipi(f.family());
  });
  m_boyut = new QSpinBox(m_arac);
  m_boyut->setAccessibleName(QStringLiteral("Yazı Boyutu"));
  m_boyut->setRange(6, 96);
  m_arac->addWidget(m_boyut);
  connect(m_boyut, &QSpinBox::valueChanged, this, [this](int b) {
    if (!m_guncelleniyor)
      setBoyut(b);
  });
  m_arac->addSeparator();
  // The toggles pass no function because ekle's callback takes no argument, while they need the
  // checked state. They listen to triggered, which setChecked does not emit, so araclariGuncelle
  // can set them without the flag.
  ekle(QStringLiteral("Kalın"), QStringLiteral("format-text-bold"), {}, true);
  ekle(QStringLiteral("İtalik"), QStringLiteral("format-text-italic"), {}, true);
  ekle(QStringLiteral("Altı Çizili"), QStringLiteral("format-text-underline"), {}, true);
  connect(eylem(QStringLiteral("Kalın")), &QAction::triggered, this,
          [this](bool b) { setKalin(b); });
  connect(eylem(QStringLiteral("İtalik")), &QAction::triggered, this,
          [this](bool b) { setItalik(b); });
  connect(eylem(QStringLiteral("Altı Çizili")), &QAction::triggered, this,
          [this](bool b) { setAltiCizili(b); });
  m_arac->addSeparator();
  m_hizalar = new QActionGroup(this);
  m_hizalar->setExclusive(true);
  for (const auto &[ad, simge, hiza] :
       {std::tuple{"Sola Yasla", "format-justify-left", Qt::AlignLeft},
        std::tuple{"Ortala", "format-justify-center", Qt::AlignHCenter},
        std::tuple{"Sağa Yasla", "format-justify-right", Qt::AlignRight}}) {
    // The lambda keeps its own copy of the alignment, which stays valid after the loop has moved
    // on.
    const Qt::Alignment h = hiza;
    QAction *a = ekle(
        QString::fromUtf8(ad), QString::fromLatin1(simge), [this, h] { setHizalama(h); }, true);
    m_hizalar->addAction(a);
  }
  ekle(QStringLiteral("Madde İşaretleri"), QStringLiteral("format-list-unordered"), {}, true);
  connect(eylem(QStringLiteral("Madde İşaretleri")), &QAction::triggered, this,
          [this](bool b) { setMadde(b); });

  v->addWidget(m_arac);
  v->addWidget(m_cetvel);
  v->addWidget(m_metin, 1);

  auto *yeniKisayol = new QAction(this);
  yeniKisayol->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  // The shortcut works only while the focus is in the editor or one of its children.
  yeniKisayol->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(yeniKisayol, &QAction::triggered, this, [this] { yeni(); });
  addAction(yeniKisayol);
  auto *yazdirKisayol = new QAction(this);
  yazdirKisayol->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  yazdirKisayol->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  connect(yazdirKisayol, &QAction::triggered, this, [this] { yazdir(); });
  addAction(yazdirKisayol);

  // Both signals are needed: moving to another paragraph can change alignment, list and indents,
  // while pressing bold without a selection changes the format but not the cursor.
  connect(m_metin, &QTextEdit::cursorPositionChanged, this, [this] { araclariGuncelle(); });
  connect(m_metin, &QTextEdit::currentCharFormatChanged, this, [this] { araclariGuncelle(); });
  connect(m_cetvel, &Cetvel::girintiDegisti, this,
          [this](double ilk, double sol, double sag) { setGirintiler(ilk, sol, sag); });
  // Has to follow the creation of all controls, because araclariGuncelle uses the actions it looks
  // up without testing for null.
  araclariGuncelle();
}

QAction *ZenginMetinEditoru::ekle(const QString &ad, const QString &simge,
                                  const std::function<void()> &yap, bool secilebilir) {
  QAction *a = m_arac->addAction(QIcon::fromTheme(simge), ad);
  a->setObjectName(ad);
  a->setToolTip(ad);
  a->setCheckable(secilebilir);
  // An empty function connects nothing and leaves the caller to do it.
  if (yap)
    connect(a, &QAction::triggered, this, [yap] { yap(); });
  return a;
}

// The label is the key, so a text changed in the constructor must also change in every lookup; an
// unknown label gives null.
QAction *ZenginMetinEditoru::eylem(const QString &ad) const {
  for (QAction *a : m_arac->actions())
    if (a->text() == ad)
      return a;
  return nullptr;
}

formats::RichText ZenginMetinEditoru::zengin() const {
  return belgedenZengin(*m_metin->document());
}

void ZenginMetinEditoru::setZengin(const formats::RichText &metin) {
  zengindenBelgeye(metin, *m_metin->document());
  // Filling the document counts as editing, so the undo history and the modified flag are reset
  // afterwards; undo then cannot take the loaded text away.
  m_metin->document()->clearUndoRedoStacks();
  m_metin->document()->setModified(false);
  m_metin->moveCursor(QTextCursor::Start);
  araclariGuncelle();
}

bool ZenginMetinEditoru::degisti() const {
  return m_metin->document()->isModified();
}

void ZenginMetinEditoru::setDegisti(bool degisti) {
  m_metin->document()->setModified(degisti);
}

void ZenginMetinEditoru::yeni() {
  m_metin->clear();
  m_metin->setCurrentCharFormat(QTextCharFormat());
  // Emptying the text has to count as a change, so that degisti() reports it.
  m_metin->document()->setModified(true);
}

void ZenginMetinEditoru::yazdir() {
  belgeYazdir(*m_metin->document(), QStringLiteral("Açıklama"), this);
}

void ZenginMetinEditoru::bicimUygula(const std::function<void(QTextCharFormat &)> &degistir) {
  // The format starts without properties and gets just the one being set. Merging it leaves the
  // rest alone, so making a selection bold keeps its different fonts and sizes.
  QTextCharFormat f;
  degistir(f);
  QTextCursor c = m_metin->textCursor();
  if (c.hasSelection())
    c.mergeCharFormat(f);
  m_metin->mergeCurrentCharFormat(f); // what is typed next
}

void ZenginMetinEditoru::setKalin(bool acik) {
  bicimUygula([acik](QTextCharFormat &f) { f.setFontWeight(acik ? QFont::Bold : QFont::Normal); });
}

void ZenginMetinEditoru::setItalik(bool acik) {
  bicimUygula([acik](QTextCharFormat &f) { f.setFontItalic(acik); });
}

void ZenginMetinEditoru::setAltiCizili(bool acik) {
  bicimUygula([acik](QTextCharFormat &f) { f.setFontUnderline(acik); });
}

void ZenginMetinEditoru::setYaziTipi(const QString &ad) {
  bicimUygula([&ad](QTextCharFormat &f) { f.setFontFamilies({ad}); });
}

void ZenginMetinEditoru::setBoyut(double punto) {
  bicimUygula([punto](QTextCharFormat &f) { f.setFontPointSize(punto); });
}

void ZenginMetinEditoru::setHizalama(Qt::Alignment hizalama) {
  m_metin->setAlignment(hizalama);
  // A new alignment moves no cursor and changes no character format, so the toolbar has to be
  // refreshed by hand.
  araclariGuncelle();
}

void ZenginMetinEditoru::setMadde(bool acik) {
  QTextCursor c = m_metin->textCursor();
  // Groups the steps below into one undo step.
  c.beginEditBlock();
  if (acik) {
    if (!c.currentList())
      c.createList(QTextListFormat::ListDisc);
  } else if (QTextList *l = c.currentList()) {
    // Runs backwards because removing an item shifts the numbers of those after it.
    for (int i = l->count() - 1; i >= 0; --i) {
      const QTextBlock b = l->item(i);
      // Takes the items the selection touches: for 10 to 20, a block starting at 20 is included
      // and one ending at 10 is not. Without a selection this is just the cursor's own paragraph.
      if (b.position() <= c.selectionEnd() && b.position() + b.length() > c.selectionStart())
        l->remove(b);
    }
    QTextBlockFormat bf = c.blockFormat();
    bf.setObjectIndex(-1);
    c.setBlockFormat(bf);
  }
  c.endEditBlock();
  araclariGuncelle();
}

void ZenginMetinEditoru::setGirintiler(double ilkSatir, double sol, double sag) {
  QTextCursor c = m_metin->textCursor();
  // Starts from the paragraph's present format, so alignment and list membership survive the new
  // indents.
  QTextBlockFormat bf = c.blockFormat();
  double solPiksel = sol * kPikselPerPunto;
  if (c.currentList())
    solPiksel = std::max(0.0, solPiksel - listeGirintisi(*m_metin->document()));
  bf.setLeftMargin(solPiksel);
  bf.setTextIndent(ilkSatir * kPikselPerPunto);
  bf.setRightMargin(sag * kPikselPerPunto);
  c.setBlockFormat(bf);
  // Keeps the ruler in step when the call did not come from it.
  m_cetvel->setGirintiler(ilkSatir, sol, sag);
}

void ZenginMetinEditoru::araclariGuncelle() {
  // Stays set until the last line, so an early return in between would leave the font and size
  // boxes without effect.
  m_guncelleniyor = true;
  const QTextCursor c = m_metin->textCursor();
  const QTextCharFormat cf = m_metin->currentCharFormat();
  const QFont varsayilan = m_metin->document()->defaultFont();
  const QFont f = cf.font();
  eylem(QStringLiteral("Kalın"))->setChecked(f.bold());
  eylem(QStringLiteral("İtalik"))->setChecked(f.italic());
  eylem(QStringLiteral("Altı Çizili"))->setChecked(f.underline());
  eylem(QStringLiteral("Madde İşaretleri"))->setChecked(c.currentList() != nullptr);
  const QStringList aileler = cf.fontFamilies().toStringList();
  m_yaziTipi->setCurrentFont(QFont(aileler.isEmpty() ? varsayilan.family() : aileler.first()));
  // The box holds whole numbers, so 10.5 shows as 11; the flag keeps that rounded value out of the
  // text.
  m_boyut->setValue(qRound(cf.fontPointSize() > 0 ? cf.fontPointSize() : varsayilan.pointSizeF()));
  const Qt::Alignment h = m_metin->alignment();
  eylem(QStringLiteral("Ortala"))->setChecked(bool(h & Qt::AlignHCenter));
  eylem(QStringLiteral("Sağa Yasla"))->setChecked(bool(h & Qt::AlignRight));
  // Checked when neither of the other two applies, so a justified paragraph, which has no button
  // of its own, also shows here.
  eylem(QStringLiteral("Sola Yasla"))->setChecked(!(h & (Qt::AlignHCenter | Qt::AlignRight)));
  const QTextBlockFormat bf = c.blockFormat();
  double sol = bf.leftMargin();
  if (c.currentList())
    sol += listeGirintisi(*m_metin->document());
  // The text width is the viewport without the document margin on both sides: 608 with a margin of
  // 4 gives 600.
  m_cetvel->setGenislik(m_metin->viewport()->width() -
                        2 * int(m_metin->document()->documentMargin()));
  m_cetvel->setGirintiler(yuvarla(bf.textIndent() / kPikselPerPunto),
                          yuvarla(sol / kPikselPerPunto),
                          yuvarla(bf.rightMargin() / kPikselPerPunto));
  m_guncelleniyor = false;
}

} // namespace egitim
