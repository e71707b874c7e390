#pragma once

#include <QList>
#include <QString>
#include <optional>

class QWidget;

namespace fb {
class Error;
}

// Every message the program shows goes through here: modal boxes with Turkish
// captions and the buttons "Evet"/"Hayır" or "Tamam". Texts may hold "\r" as a
// line break; it is shown as a new line.
namespace ui::msg {

enum class Icon { None, Information, Warning, Question, Critical };

// Caption "Uyarı", warning icon, OK.
void uyari(const QString &text, QWidget *parent = nullptr);
// Caption "Bilgi", information icon, OK.
void bilgi(const QString &text, QWidget *parent = nullptr);
// Caption "Onay", question icon, Yes/No; true on Yes.
bool onay(const QString &text, QWidget *parent = nullptr);
// "Silmek İstiyor musunuz?" with caption "Onay"; true on Yes.
bool silmeOnayi(QWidget *parent = nullptr);
// Caption "Hata", error icon: a failure reported by the database or the system.
void hata(const QString &text, QWidget *parent = nullptr);
void hata(const fb::Error &error, QWidget *parent = nullptr);

// Any caption (also an empty one) and icon, OK only.
void goster(const QString &caption, const QString &text, Icon icon, QWidget *parent = nullptr);
// Any caption and icon, Yes/No; true on Yes.
bool sor(const QString &caption, const QString &text, Icon icon = Icon::Question,
         QWidget *parent = nullptr);

// Any caption and icon, Yes/No/Cancel ("Evet", "Hayır", "İptal"): true on
// Yes, false on No, empty on Cancel (also when the box is closed). A test
// answers it with the next scripted answer; with none left it is cancelled.
std::optional<bool> sorIptalli(const QString &caption, const QString &text,
                               Icon icon = Icon::Question, QWidget *parent = nullptr);

// ---- test hooks -------------------------------------------------------------
// After script() no box is shown any more: every message is recorded, and
// each question takes the next scripted answer (false when none is left, which
// is recorded as an unanswered question).
struct Shown {
  QString caption;
  QString text;
  Icon icon = Icon::None;
  bool question = false;
  std::optional<bool> answer; // questions only; empty when no answer was scripted
};
void script(const QList<bool> &answers = {});
QList<Shown> shown();
void clearShown();
int pendingAnswers();
bool isScripted();
void endScript(); // back to real boxes; clears the record and the answers

} // namespace ui::msg
