#pragma once

// What the note and staff payment report screens share: buttons, date pairs,
// drop-downs over small lookup lists, and the check that a date range is not
// reversed.

#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <utility>

class QBoxLayout;
class QComboBox;
class QDate;
class QPushButton;
class QWidget;

namespace fb {
class Dataset;
class Transaction;
} // namespace fb

namespace report {
class Report;
}

namespace ui {
class DateEdit;
class LookupCombo;
} // namespace ui

namespace finans {

// A push button known by its caption (object and accessible name), which
// does not take Enter as the dialog's default.
QPushButton *raporDugmesi(QWidget *sahip, QBoxLayout *l, const QString &metin,
                          std::function<void()> yap);

// A drop-down over the rows of `sql` (ID and one shown column), empty at
// first; Delete or Backspace empties it again. The dataset is opened before
// the shown column is set, so that the list has its rows when it opens.
ui::LookupCombo *secimKutusu(QWidget *sahip, fb::Transaction &tr, const QString &sql,
                             const QVariantMap &params, const QString &gosterilen,
                             const QString &ad);
// The ID of the chosen row (0 when none).
int secilenId(const ui::LookupCombo *kutu);
// The value of `alan` in the chosen row (empty when none).
QVariant secilenDeger(const ui::LookupCombo *kutu, const QString &alan);

// A date box with its accessible name.
ui::DateEdit *tarihKutusu(QWidget *sahip, const QString &ad);
// "İşlem Tarih Aralığı" and its two date boxes ("İşlem Tarihi Başlangıç",
// "İşlem Tarihi Bitiş"), added to `satir`.
std::pair<ui::DateEdit *, ui::DateEdit *> islemTarihAraligi(QWidget *sahip, QBoxLayout *satir);

// Refuses a range whose start lies after its end ("<caption>: Başlangıç
// Tarihi Bitiş Tarihinden Sonra Olamaz!") and a date box holding a date that
// does not exist; true when both are fine.
bool aralikGecerli(QWidget *ekran, const QString &baslik, const ui::DateEdit *t1,
                   const ui::DateEdit *t2);

// The variables every list report may print: "kullanici" (the user's name)
// and "donem" (the name of the term `donem`, else of the active term).
void oturumDegiskenleri(report::Report &rapor, fb::Transaction &tr, int donem = 0);

// Opens a registered screen with the session's arguments and `args`; a
// dialog runs modally through finans::calistir. A screen that is not built
// yet gives the not-ready note. False when nothing was opened.
bool ekranAc(QWidget *ekran, const QString &formClass, const QVariantMap &args = {});

// Runs the student picker (TfrmOgrenciSec) through finans::calistir: the
// chosen OGRENCI row, or nothing when none was chosen or the program has no
// picker.
std::optional<QVariantMap> ogrenciSec(QWidget *ekran);

} // namespace finans
