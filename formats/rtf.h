#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Rich text as the lesson log stores it (rich-text format, RTF): a neutral
// model of what the program's editor can show, a reader that takes RTF from
// any word processor into it, and a writer that gives RTF a word processor
// shows the same way. Qt Core only; the editor maps the model onto its
// document.
namespace formats {

enum class Alignment { Left, Center, Right, Justify };

// How a run of characters is drawn. An empty font name and a size of 0 mean
// the editor's default.
struct CharFormat {
  QString font;
  double pointSize = 0;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool operator==(const CharFormat &) const = default;
};

struct TextRun {
  QString text; // may hold '\t' and U+2028 (a line break within the paragraph)
  CharFormat format;
  bool operator==(const TextRun &) const = default;
};

// Indents in points; the first-line indent is relative to the left indent
// (negative for a hanging first line).
struct RichParagraph {
  QList<TextRun> runs;
  Alignment alignment = Alignment::Left;
  bool bullet = false;
  double firstLineIndent = 0;
  double leftIndent = 0;
  double rightIndent = 0;
  bool operator==(const RichParagraph &) const = default;
  QString text() const;
};

struct RichText {
  QList<RichParagraph> paragraphs;
  bool operator==(const RichText &) const = default;
  QString plainText() const; // paragraphs joined by '\n'
  // One paragraph per line of the text, in the default format.
  static RichText fromPlainText(const QString &text);
};

struct RtfReadResult {
  RichText text;
  // Empty when the whole document was read. Otherwise a Turkish sentence:
  // the data is not RTF at all (text is empty), or it ends before its groups
  // close (text holds what was read up to there).
  QString error;
  bool truncated = false;
  bool ok() const { return error.isEmpty(); }
};

// True when the data starts like an RTF document ("{\rtf", after blanks).
bool looksLikeRtf(const QByteArray &data);

// Reads an RTF document. Unknown control words are ignored and unknown
// destinations ("{\*\...}", tables of fonts, colours, styles, pictures,
// document information) skipped without losing the text around them.
// Characters come from "\'hh" escapes (in the code page of the run's font
// charset, else of \ansicpg, else 1252), "\uN" escapes and plain bytes.
// Never throws; linear in the size of the data. `defaultCodePage` stands for
// a document that names none (1252 by the format's rule; text stored by a
// Turkish installation may need 1254).
RtfReadResult readRtf(const QByteArray &data, int defaultCodePage = 1252);

// Writes an RTF document: code page 1254, every character above 127 as a
// Unicode escape with its code page 1254 byte (or '?') as the fallback.
QByteArray writeRtf(const RichText &text);

} // namespace formats
