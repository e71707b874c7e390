/*
 * Edits one MUFREDAT row that the list lends by reference together with its transaction. Two forms
 * bind the plain fields to the row, while the formatted description lives in the text editor and
 * reaches the row in yaz, which converts it, posts the row and commits. Kaydet closes the window
 * after a successful yaz; reject cancels the pending row. A dropped file comes in through the
 * window's own handlers or through the event filter on the text, and both lead to dosyaBirak,
 * which may first save the present text and then loads the file as an unsaved change.
 */
#include "education/tfrmmufredatekle.h"

#include "data/fb/dataset.h"
#include "data/fb/query.h"
#include "data/fb/transaction.h"
#include "education/zenginmetin.h"
#include "finance/raporortak.h"
#include "ui/editors.h"
#include "ui/fieldform.h"
#include "ui/guard.h"
#include "ui/msg.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QShortcut>
#include <QStringDecoder>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// The first local file of a drag, or empty.
QString yerelDosya(const QMimeData *m) {
  if (!m || !m->hasUrls())
    return {};
  for (const QUrl &u : m->urls())
    if (u.isLocalFile())
      return u.toLocalFile();
  return {};
}

// Plain text as a word processor would take it: UTF-8 when the bytes are
// UTF-8, else Windows-1254. Empty optional for data that is not text.
std::optional<QString> duzMetin(const QByteArray &b) {
  int denetim = 0;
  for (char c : b) {
    const uchar u = uchar(c);
    // A zero byte rules out text at once. This also turns away UTF-16 files with Latin letters,
    // since half of each such letter is a zero byte.
    if (u == 0)
      return std::nullopt;
    if (u < 0x20 && u != '\n' && u != '\r' && u != '\t' && u != '\f')
      ++denetim;
  }
  // A few stray control characters are tolerated: a 250-byte file may hold 250 / 100 + 1 = 3 of
  // them and is refused at 4. An empty file passes and gives an empty text.
  if (denetim > b.size() / 100 + 1)
    return std::nullopt;
  // Stateless makes a character cut off at the end of the data count as an error, instead of being
  // held back for a next call.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString t = utf8.decode(b);
  // The decoding happens when the result is assigned to the QString above, so the error can be
  // asked for only now. A Windows-1254 "ş" is the byte 0xFE, which UTF-8 does not allow, and so
  // leads here.
  if (utf8.hasError())
    t = QStringDecoder("windows-1254").decode(b);
  if (t.startsWith(QChar(0xFEFF)))
    t.remove(0, 1);
  return t;
}

} // namespace

TfrmMufredatEkle::TfrmMufredatEkle(fb::Dataset &satir, fb::Transaction &tr, QWidget *parent)
    : QDialog(parent), m_satir(satir), m_tr(tr) {
  setWindowTitle(QStringLiteral("Günlük İşlenen Ders"));
  setAccessibleName(windowTitle());
  setAcceptDrops(true);

  // The working teachers of the staff list; a teacher stored before stays
  // shown as typed.
  QStringList ogretmenler;
  // Read before the form is built because the choice field takes the names in its definition. If
  // the query fails the list is short or empty, and the teacher can still be typed as free text.
  ui::guard(this, [&] {
    fb::Query q(m_tr, QStringLiteral("select ADISOYADI from PERSONEL where DURUMU = 0"
                                     " and OGRETMENMI = 1 and ADISOYADI is not null"
                                     " order by ADISOYADI"));
    q.exec();
    while (q.next())
      ogretmenler << q.value(0).toString();
  });

  auto *v = new QVBoxLayout(this);
  using ui::FieldKind;
  m_form = new ui::FieldForm(this);
  m_form->setColumns(3);
  m_form->setFields({
      {QStringLiteral("Konu"), QStringLiteral("KONU"), FieldKind::Text, {.wide = true}},
      {QStringLiteral("Tarih"), QStringLiteral("TARIH"), FieldKind::Date},
      {QStringLiteral("Öğretmen"),
       QStringLiteral("OGRETMEN"),
       FieldKind::Choice,
       {.items = ogretmenler, .freeText = true}},
  });
  m_form->setDataset(&m_satir);
  v->addWidget(m_form);
  v->addWidget(new QLabel(QStringLiteral("Açıklama"), this));
  m_editor = new egitim::ZenginMetinEditoru(this);
  // Drag events of a QTextEdit arrive at its viewport, so the filter is needed there as well as on
  // the widget. Without it the text would handle a dropped file itself before the window saw it.
  m_editor->metin()->viewport()->installEventFilter(this);
  m_editor->metin()->installEventFilter(this);
  v->addWidget(m_editor, 1);
  auto *notlar = new ui::FieldForm(this);
  notlar->setFields({{QStringLiteral("Notlar"), QStringLiteral("NOTLAR"), FieldKind::Memo}});
  notlar->setDataset(&m_satir);
  if (QWidget *e = notlar->editor(QStringLiteral("NOTLAR")))
    e->setMaximumHeight(70);
  v->addWidget(notlar);
  auto *alt = new QHBoxLayout;
  alt->addStretch();
  finans::raporDugmesi(this, alt, QStringLiteral("Kaydet"), [this] { Kaydet(); });
  finans::raporDugmesi(this, alt, QStringLiteral("Kapat"), [this] { reject(); });
  v->addLayout(alt);
  auto *kapat = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_X), this);
  connect(kapat, &QShortcut::activated, this, [this] { reject(); });

  m_editor->setZengin(
      egitim::saklanandanZengin(m_satir.value(QStringLiteral("ACIKLAMA")).toString()));
  m_form->focusField(QStringLiteral("KONU"));
  resize(900, 680);
}

TfrmMufredatEkle::~TfrmMufredatEkle() = default;

// A wrong date or a failed store returns false and leaves the window open with the text still in
// the editor.
bool TfrmMufredatEkle::yaz() {
  if (!ui::checkDates(this))
    return false;
  return ui::guard(this, [this] {
    const QString aciklama = egitim::zengindenSaklanan(m_editor->zengin());
    // The stored forms are compared, so an equal description does not touch the row. An empty
    // description is written as null.
    if (aciklama != m_satir.value(QStringLiteral("ACIKLAMA")).toString())
      m_satir.setValue(QStringLiteral("ACIKLAMA"), aciklama.isEmpty() ? QVariant() : aciklama);
    if (m_satir.isModified())
      m_satir.post();
    m_tr.commitRetaining();
    // Cleared after the commit, so a failure in any step above leaves the text marked as changed
    // and the next file drop asks about it again.
    m_editor->setDegisti(false);
  });
}

bool TfrmMufredatEkle::Kaydet() {
  if (!yaz())
    return false;
  accept();
  return true;
}

// Escape and the title bar's close button also end up here through QDialog, so they drop a pending
// row just as "Kapat" does.
void TfrmMufredatEkle::reject() {
  // "Kapat" leaves nothing pending: what was not saved is dropped.
  if (m_satir.isModified())
    m_satir.cancel();
  QDialog::reject();
}

// The text is replaced at the very end, after the file has been checked, read and converted, so a
// refused file leaves it as it was. A save agreed to at the start stays committed even if the file
// is then refused.
bool TfrmMufredatEkle::dosyaBirak(const QString &yol) {
  if (m_editor->degisti()) {
    const std::optional<bool> cevap =
        ui::msg::sorIptalli(QStringLiteral("Onay"),
                            QStringLiteral("Save changes to %1?")
                                .arg(m_dosya.isEmpty() ? QStringLiteral("Untitled") : m_dosya),
                            ui::msg::Icon::Question, this);
    // Three answers are possible: no value cancels the drop, false goes on without saving, and
    // true saves first. A failed save also stops the drop, so the changes are not lost.
    if (!cevap)
      return false;
    if (*cevap && !yaz())
      return false;
  }
  const QFileInfo bilgi(yol);
  if (!bilgi.isFile()) {
    ui::msg::uyari(QStringLiteral("Bırakılan dosya okunamadı:\r%1").arg(yol), this);
    return false;
  }
  // Tested before reading, so an oversized file is not loaded into memory. A file of exactly
  // 16777216 bytes still passes.
  if (bilgi.size() > kEnBuyukDosya) {
    ui::msg::uyari(QStringLiteral("Dosya çok büyük (%1 MB).\rAçıklamaya en çok 16 MB'lık bir "
                                  "dosya alınabilir; açıklama değiştirilmedi.")
                       .arg(bilgi.size() / (1024 * 1024)),
                   this);
    return false;
  }
  QFile f(yol);
  if (!f.open(QIODevice::ReadOnly)) {
    ui::msg::uyari(QStringLiteral("Bırakılan dosya okunamadı:\r%1\r%2").arg(yol, f.errorString()),
                   this);
    return false;
  }
  const QByteArray bayt = f.readAll();
  formats::RichText metin;
  // RTF must be tested first: it is made of plain characters, so duzMetin would accept it and its
  // markup would land in the description.
  if (formats::looksLikeRtf(bayt)) {
    const formats::RtfReadResult r = formats::readRtf(bayt, 1254);
    if (!r.ok()) {
      ui::msg::uyari(QStringLiteral("RTF dosyası bozuk ya da yarıda kesilmiş; açıklama "
                                    "değiştirilmedi.\r%1")
                         .arg(yol),
                     this);
      return false;
    }
    metin = r.text;
  } else if (const std::optional<QString> t = duzMetin(bayt)) {
    metin = formats::RichText::fromPlainText(*t);
  } else {
    ui::msg::uyari(QStringLiteral("Bu dosya düz metin ya da RTF değil; açıklama "
                                  "değiştirilmedi.\r%1")
                       .arg(yol),
                   this);
    return false;
  }
  m_editor->setZengin(metin);
  // The file's content is not stored yet, so it counts as a change. The next drop then asks about
  // it under the name kept in m_dosya.
  m_editor->setDegisti(true);
  m_dosya = yol;
  return true;
}

bool TfrmMufredatEkle::eventFilter(QObject *watched, QEvent *event) {
  // Files dropped on the text go to the window; other drags (text moved
  // within the editor) stay the editor's.
  switch (event->type()) {
  case QEvent::DragEnter:
  case QEvent::DragMove: {
    // QDragEnterEvent derives from QDragMoveEvent, so this one cast serves both event types.
    auto *e = static_cast<QDragMoveEvent *>(event);
    if (!yerelDosya(e->mimeData()).isEmpty()) {
      e->acceptProposedAction();
      return true;
    }
    break;
  }
  case QEvent::Drop: {
    auto *e = static_cast<QDropEvent *>(event);
    const QString yol = yerelDosya(e->mimeData());
    if (!yol.isEmpty()) {
      e->acceptProposedAction();
      // The result is ignored on purpose of the return below: the drop counts as handled even when
      // the file is refused, so the text widget does not insert anything for it.
      dosyaBirak(yol);
      return true;
    }
    break;
  }
  default:
    break;
  }
  return QDialog::eventFilter(watched, event);
}

// Qt sends the drop only to a widget that accepted the drag, so dropEvent depends on this.
void TfrmMufredatEkle::dragEnterEvent(QDragEnterEvent *e) {
  if (!yerelDosya(e->mimeData()).isEmpty())
    e->acceptProposedAction();
}

void TfrmMufredatEkle::dropEvent(QDropEvent *e) {
  const QString yol = yerelDosya(e->mimeData());
  if (yol.isEmpty())
    return;
  e->acceptProposedAction();
  dosyaBirak(yol);
}
