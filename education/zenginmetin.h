#pragma once

#include "formats/rtf.h"

#include <QWidget>
#include <functional>

class QAction;
class QActionGroup;
class QFontComboBox;
class QSpinBox;
class QTextCharFormat;
class QTextDocument;
class QTextEdit;
class QToolBar;

// The rich-text editor of the lesson log: the document model of formats/rtf
// mapped onto Qt's text document, the editor with its toolbar and ruler, and
// printing a document.
namespace egitim {

// Ruler and indents: 4/3 pixel per point.
constexpr double kPikselPerPunto = 4.0 / 3.0;

// The document's text and formatting as the RTF model holds it. Every run
// carries its font name and size (the document's default where the text has
// none of its own).
formats::RichText belgedenZengin(const QTextDocument &belge);
// Replaces the document's content with the model's.
void zengindenBelgeye(const formats::RichText &metin, QTextDocument &belge);

// The stored text of a description: RTF (as the lesson log stores it) or,
// for older rows, plain text. Damaged RTF gives what could be read.
formats::RichText saklanandanZengin(const QString &saklanan);
QString zengindenSaklanan(const formats::RichText &metin);

// Prints a document: the print preview with the printer dialog; tests
// install a handler instead.
void belgeYazdir(QTextDocument &belge, const QString &baslik, QWidget *parent);
using YazdirmaIsleyici = std::function<void(QTextDocument &belge, const QString &baslik)>;
void setYazdirmaIsleyici(YazdirmaIsleyici isleyici);

// The ruler above the editor: the current paragraph's first-line and left
// indents (markers at the top and bottom of its left end) and its right
// indent (a marker at its right end). Dragging a marker sets that indent.
class Cetvel : public QWidget {
  Q_OBJECT
public:
  explicit Cetvel(QWidget *parent = nullptr);
  // In points; the first-line indent is relative to the left one.
  void setGirintiler(double ilkSatir, double sol, double sag);
  double ilkSatir() const { return m_ilk; }
  double sol() const { return m_sol; }
  double sag() const { return m_sag; }
  void setGenislik(int piksel); // the text width the right indent counts from
  QSize sizeHint() const override;

Q_SIGNALS:
  void girintiDegisti(double ilkSatir, double sol, double sag);

protected:
  void paintEvent(QPaintEvent *) override;
  void mousePressEvent(QMouseEvent *e) override;
  void mouseMoveEvent(QMouseEvent *e) override;
  void mouseReleaseEvent(QMouseEvent *e) override;

private:
  enum class Isaret { Yok, IlkSatir, Sol, Sag };
  double ilkSatirX() const;
  double solX() const;
  double sagX() const;
  double m_ilk = 0, m_sol = 0, m_sag = 0;
  int m_genislik = 600;
  int m_kenar = 4; // the editor's frame and document margin
  Isaret m_surukle = Isaret::Yok;
};

// The description editor: toolbar (print, cut, copy, paste, undo; font
// name; size; bold, italic, underline; left, centre, right; bullets), ruler
// and text. Ctrl+N empties the text, Ctrl+P prints it.
class ZenginMetinEditoru : public QWidget {
  Q_OBJECT
public:
  explicit ZenginMetinEditoru(QWidget *parent = nullptr);

  QTextEdit *metin() const { return m_metin; }
  Cetvel *cetvel() const { return m_cetvel; }
  QToolBar *aracCubugu() const { return m_arac; }
  QFontComboBox *yaziTipi() const { return m_yaziTipi; }
  QSpinBox *boyut() const { return m_boyut; }
  QAction *eylem(const QString &ad) const; // by its text ("Kalın", "Yazdır", ...)

  formats::RichText zengin() const;
  void setZengin(const formats::RichText &metin);
  bool degisti() const;
  void setDegisti(bool degisti);

  void yeni();   // Ctrl+N
  void yazdir(); // Ctrl+P and the toolbar's print
  // Formatting of the selection, or of what is typed next.
  void setKalin(bool acik);
  void setItalik(bool acik);
  void setAltiCizili(bool acik);
  void setYaziTipi(const QString &ad);
  void setBoyut(double punto);
  void setHizalama(Qt::Alignment hizalama);
  void setMadde(bool acik);
  void setGirintiler(double ilkSatir, double sol, double sag);

private:
  void bicimUygula(const std::function<void(QTextCharFormat &)> &degistir);
  void araclariGuncelle();
  QAction *ekle(const QString &ad, const QString &simge, const std::function<void()> &yap,
                bool secilebilir = false);

  QToolBar *m_arac = nullptr;
  QTextEdit *m_metin = nullptr;
  Cetvel *m_cetvel = nullptr;
  QFontComboBox *m_yaziTipi = nullptr;
  QSpinBox *m_boyut = nullptr;
  QActionGroup *m_hizalar = nullptr;
  bool m_guncelleniyor = false;
};

} // namespace egitim
