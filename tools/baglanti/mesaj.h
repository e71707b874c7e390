#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

// The few messages and the folder browser of `baglanti`. The program stays
// small and does not use the widget kit of `yuva`; tests answer these through
// the hooks instead of real dialogs.
namespace baglanti {

enum class Icon { None, Information, Warning };

// A modal message box with the one button "Tamam".
void mesaj(QWidget *parent, Icon icon, const QString &caption, const QString &text);

// The system folder browser, file-system folders only; nullopt when cancelled.
std::optional<QString> klasorSec(QWidget *parent, const QString &caption, const QString &start);

// Test hooks: while set, they are called instead of the dialogs. Pass {} to clear.
using MesajHook = std::function<void(Icon, const QString &caption, const QString &text)>;
using KlasorHook = std::function<std::optional<QString>(const QString &caption)>;
void setMesajHook(MesajHook hook);
void setKlasorHook(KlasorHook hook);

} // namespace baglanti
