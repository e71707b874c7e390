/*
 * Implements the input boxes for dates, times, money, whole numbers, lookups, pictures and
 * passwords. The date, time and money boxes hold the last good value beside their text; typing is
 * read on textEdited, which setText() does not fire, so filling a box from code stays silent. Text
 * that cannot be read leaves the held value alone and is settled when the focus leaves: a date
 * warns, a time goes back to the held one, an amount is shown again from its value. checkDates()
 * repeats the date test over a whole window before saving.
 */
#include "ui/editors.h"

#include "data/fb/abstractdataset.h"
#include "ui/icons.h"
#include "ui/msg.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QValidator>

namespace ui {
namespace {

const QString kDateFormat = QStringLiteral("dd.MM.yyyy");
const QString kTimeFormat = QStringLiteral("hh:mm");

// With an input mask the separators stay in text(): an emptied date box reads "..", not "".
// Looking for a digit tells an empty box from a filled one.
bool hasDigits(const QString &text) {
  for (QChar c : text)
    if (c.isDigit())
      return true;
  return false;
}

QIcon calendarIcon() {
  static const QIcon icon = icons::tile(QStringLiteral("31"), QColor(0x3a, 0x78, 0xc2));
  return icon;
}

// What may stand in a money box: an amount Money::parse reads, or the way to
// one while typing ("12,", "1.234.5"). More than two decimals never pass.
class MoneyValidator : public QValidator {
public:
  using QValidator::QValidator;
  // Intermediate lets a keystroke through just as Acceptable does; Invalid refuses it.
  State validate(QString &input, int &) const override {
    QString t = input.trimmed();
    // Without the focus the box holds the display form, such as "1.234,56 TL", which has to pass
    // too.
    if (t.endsWith(QLatin1String("TL"), Qt::CaseInsensitive))
      t = t.chopped(2).trimmed();
    if (t.isEmpty() || t == QLatin1String("-"))
      return Intermediate;
    if (Money::parse(t))
      return Acceptable;
    const QChar last = t.back();
    // "12," passes because "12" without its last character's separator is an amount.
    if ((last == QLatin1Char(',') || last == QLatin1Char('.')) && Money::parse(t.chopped(1)))
      return Intermediate;
    // Whole groups of three, then a dot with up to two digits: "1.234.5" is on its way to
    // "1.234.567". A third digit in the last group no longer matches here and is left to
    // Money::parse.
    static const QRegularExpression partialGroups(
        QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*\\.\\d{0,2}$"));
    if (partialGroups.match(t).hasMatch())
      return Intermediate;
    return Invalid;
  }
};

class CalendarPopup : public QCalendarWidget {
public:
  explicit CalendarPopup(QWidget *owner) : QCalendarWidget(owner) {
    setWindowFlags(Qt::Popup);
    // Closing the popup deletes it, so each opening makes a new one.
    setAttribute(Qt::WA_DeleteOnClose);
    setGridVisible(true);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setLocale(QLocale());
    // After setLocale(), because a locale change makes the calendar take that locale's first day.
    setFirstDayOfWeek(Qt::Monday);
  }
};

class HashPasswordStyle : public QProxyStyle {
public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                QStyleHintReturn *ret) const override {
    if (hint == SH_LineEdit_PasswordCharacter)
      return '#';
    // No delay, so that a typed character is covered at once on platforms that would show it for a
    // moment.
    if (hint == SH_LineEdit_PasswordMaskDelay)
      return 0;
    return QProxyStyle::styleHint(hint, option, widget, ret);
  }
};

} // namespace

// ---- DateEdit -----------------------------------------------------------------

DateEdit::DateEdit(QWidget *parent) : QLineEdit(parent) {
  // A 0 in the mask permits a digit without demanding it, so the box may stay empty or half
  // filled.
  setInputMask(QStringLiteral("00.00.0000;_"));
  QAction *open = addAction(calendarIcon(), QLineEdit::TrailingPosition);
  open->setToolTip(QStringLiteral("Takvim"));
  connect(open, &QAction::triggered, this, &DateEdit::showCalendar);
  // m_shown is the date last set or reported. Typed into an empty box, 01.02.2026 is reported
  // once, with its last digit, as the shorter texts are no dates. Clearing reports a null date
  // once, and typing back the date already held reports nothing.
  connect(this, &QLineEdit::textEdited, this, [this] {
    if (isEmpty()) {
      if (!m_shown.isNull()) {
        m_shown = QDate();
        Q_EMIT userEdited(QDate());
      }
      return;
    }
    const QDate d = date();
    if (d.isValid() && d != m_shown) {
      m_shown = d;
      Q_EMIT userEdited(d);
    }
  });
}

QDate DateEdit::date() const {
  return QDate::fromString(text(), kDateFormat);
}
bool DateEdit::isEmpty() const {
  return !hasDigits(text());
}

void DateEdit::setDate(const QDate &d) {
  // An invalid date empties the box. The held date changes along with the text, so the next edit
  // is compared with what is shown.
  m_shown = d.isValid() ? d : QDate();
  setText(m_shown.isValid() ? m_shown.toString(kDateFormat) : QString());
}

void DateEdit::showCalendar() {
  if (isReadOnly() || !isEnabled())
    return;
  auto *cal = new CalendarPopup(this);
  // Starts from the last good date, even when the text is half typed.
  cal->setSelectedDate(m_shown.isValid() ? m_shown : QDate::currentDate());
  // setDate() is silent, so the choice is reported here, also when it is the day already shown.
  connect(cal, &QCalendarWidget::clicked, this, [this, cal](const QDate &d) {
    cal->close();
    setDate(d);
    Q_EMIT userEdited(d);
  });
  // The placing below needs the size before the calendar is first shown.
  cal->adjustSize();
  // Opens under the box, moved left when it would pass the right edge and put above the box when
  // it would pass the bottom. With the box at y 1000 and 24 high, a calendar 200 high and the
  // screen ending at 1079, 1024 + 200 is too far, so it goes to 800.
  QPoint at = mapToGlobal(QPoint(0, height()));
  if (const QScreen *s = screen()) {
    const QRect area = s->availableGeometry();
    at.setX(std::min(at.x(), area.right() - cal->width()));
    if (at.y() + cal->height() > area.bottom())
      at.setY(mapToGlobal(QPoint(0, 0)).y() - cal->height());
  }
  cal->move(at);
  cal->show();
  cal->setFocus();
}

void DateEdit::keyPressEvent(QKeyEvent *e) {
  if (e->key() == Qt::Key_F4 || (e->key() == Qt::Key_Down && (e->modifiers() & Qt::AltModifier))) {
    showCalendar();
    return;
  }
  QLineEdit::keyPressEvent(e);
}

void DateEdit::focusOutEvent(QFocusEvent *e) {
  QLineEdit::focusOutEvent(e);
  // Not when the window loses the focus or the calendar opens; after the
  // focus has settled, and only while the box is still shown (a window
  // closed by the click that took the focus asks nothing).
  if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason &&
      isWrong())
    QTimer::singleShot(0, this, &DateEdit::warnIfWrong);
}

QString DateEdit::wrongDateMessage() const {
  return QStringLiteral("\"%1\" Alanına Yanlış Tarih Girdiniz!").arg(accessibleName());
}

void DateEdit::warnIfWrong() {
  // Called from the event loop, so everything is tested again: the box may have been corrected,
  // hidden or focused since. m_warning stops a second message while the first is open, as its own
  // event loop can deliver another call.
  if (m_warning || hasFocus() || !isVisible() || !isEnabled() || isReadOnly() || !isWrong())
    return;
  m_warning = true;
  msg::uyari(wrongDateMessage(), this);
  m_warning = false;
  setFocus(Qt::OtherFocusReason);
}

bool checkDates(QWidget *root) {
  if (!root)
    return true;
  // A page of a QTabWidget is a child of the stacked widget inside it, so the walk up from a box
  // looks for the tab widget two parents above. It goes on to the window, which brings nested tabs
  // to the front as well.
  for (DateEdit *e : root->findChildren<DateEdit *>()) {
    // isHidden() is false for a box whose page is merely in the back, so such a box counts;
    // isVisible() would leave it out.
    if (e->isHidden() || !e->isEnabled() || e->isReadOnly() || !e->isWrong())
      continue;
    // A box on a tab not shown: that tab first.
    for (QWidget *w = e; w && !w->isWindow(); w = w->parentWidget())
      if (auto *tabs = qobject_cast<QTabWidget *>(
              w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
        if (const int i = tabs->indexOf(w); i >= 0)
          tabs->setCurrentIndex(i);
    // The tabs are switched by now, so the user sees the box the message is about and it can take
    // the focus.
    msg::uyari(e->wrongDateMessage(), e);
    e->setFocus(Qt::OtherFocusReason);
    return false;
  }
  return true;
}

// ---- TimeEdit -----------------------------------------------------------------

TimeEdit::TimeEdit(QWidget *parent) : QLineEdit(parent) {
  setInputMask(QStringLiteral("00:00;_"));
  // Works as in DateEdit: a report comes when the text becomes another valid time or is emptied.
  connect(this, &QLineEdit::textEdited, this, [this] {
    if (!hasDigits(text())) {
      if (!m_shown.isNull()) {
        m_shown = QTime();
        Q_EMIT userEdited(QTime());
      }
      return;
    }
    const QTime t = time();
    if (t.isValid() && t != m_shown) {
      m_shown = t;
      Q_EMIT userEdited(t);
    }
  });
}

QTime TimeEdit::time() const {
  return QTime::fromString(text(), kTimeFormat);
}

void TimeEdit::setTime(const QTime &t) {
  // Seconds are cut off because the text has none; otherwise a stored 08:30:15 would differ from a
  // typed 08:30 and count as a change.
  m_shown = t.isValid() ? QTime(t.hour(), t.minute()) : QTime();
  setText(m_shown.isValid() ? m_shown.toString(kTimeFormat) : QString());
}

void TimeEdit::focusOutEvent(QFocusEvent *e) {
  // A half-typed time is dropped without a report: 09:30 cut to "09:" shows 09:30 again, and
  // digits left in a box that held no time are cleared.
  if (!time().isValid() && (hasDigits(text()) || m_shown.isValid()))
    setTime(m_shown);
  QLineEdit::focusOutEvent(e);
}

// ---- MoneyEdit ----------------------------------------------------------------

MoneyEdit::MoneyEdit(QWidget *parent) : QLineEdit(parent) {
  setValidator(new MoneyValidator(this));
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // Text that is no amount yet, such as a lone "-", keeps the previous value and reports nothing;
  // leaving the box then shows that value again.
  connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
    if (text.trimmed().isEmpty()) {
      m_value.reset();
      Q_EMIT userEdited(m_value);
    } else if (const auto m = Money::parse(text)) {
      m_value = m;
      Q_EMIT userEdited(m_value);
    }
  });
}

std::optional<Money> MoneyEdit::money() const {
  return m_value;
}

void MoneyEdit::setMoney(std::optional<Money> m) {
  m_value = m;
  // The form depends on the focus, so an amount set while the user is in the box appears without
  // "TL".
  showValue(hasFocus());
}

void MoneyEdit::showValue(bool editing) {
  if (!m_value)
    setText(QString());
  else
    setText(editing ? m_value->toString() : m_value->toDisplay());
}

void MoneyEdit::focusInEvent(QFocusEvent *e) {
  showValue(true);
  QLineEdit::focusInEvent(e);
  // After showValue(), whose setText() would drop the selection. A mouse click selects nothing, so
  // the cursor stays where it was put.
  if (e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason ||
      e->reason() == Qt::ShortcutFocusReason)
    selectAll();
}

void MoneyEdit::focusOutEvent(QFocusEvent *e) {
  showValue(false);
  QLineEdit::focusOutEvent(e);
}

// ---- IntEdit ------------------------------------------------------------------

IntEdit::IntEdit(int minimum, int maximum, QWidget *parent) : QSpinBox(parent) {
  // The range is one wider at the bottom: for 0 to 100 it starts at -1, which stands for empty. At
  // the lowest int the subtraction would overflow, so there the minimum itself means empty.
  setRange(minimum > std::numeric_limits<int>::min() ? minimum - 1 : minimum, maximum);
  // A space, because Qt takes an empty text as no special text and would show the number.
  setSpecialValueText(QStringLiteral(" "));
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

std::optional<int> IntEdit::number() const {
  if (value() == minimum())
    return std::nullopt;
  return value();
}

void IntEdit::setNumber(std::optional<int> n) {
  // A number below the range is clamped to that same bottom value and reads back as none.
  setValue(n ? *n : minimum());
}

// ---- LookupCombo --------------------------------------------------------------

void LookupCombo::setModel(QAbstractItemModel *model) {
  // Signals of the previous model must no longer move the column chosen for the new one.
  for (const auto &c : std::as_const(m_modelConnections))
    disconnect(c);
  m_modelConnections.clear();
  QComboBox::setModel(model);
  if (!model)
    return;
  // The list view keeps its column only while the model has it; a model
  // without columns yet (a dataset not open) left it on column 0.
  m_modelConnections
      << connect(model, &QAbstractItemModel::modelReset, this, &LookupCombo::takeColumn)
      << connect(model, &QAbstractItemModel::layoutChanged, this, &LookupCombo::takeColumn)
      << connect(model, &QAbstractItemModel::columnsInserted, this, &LookupCombo::takeColumn);
  // A model that already has its columns may send no signal, so the column is taken at once too.
  takeColumn();
}

void LookupCombo::setLookup(QAbstractItemModel *model, const QString &displayField) {
  // Set first, since setModel() calls takeColumn(), which reads it.
  m_displayField = displayField;
  setModel(model);
}

void LookupCombo::takeColumn() {
  // Without a field name the current column is simply set again, so that the list view takes it
  // up. An unknown field gives -1, raised to column 0.
  int column = modelColumn();
  if (!m_displayField.isEmpty())
    if (auto *ds = qobject_cast<fb::AbstractDataset *>(model()))
      column = std::max(0, ds->fieldIndex(m_displayField));
  setModelColumn(column);
}

void LookupCombo::keyPressEvent(QKeyEvent *e) {
  // An editable box needs both keys for its text. cleared() is sent even when nothing was
  // selected.
  if (!isEditable() && (e->key() == Qt::Key_Delete || e->key() == Qt::Key_Backspace) &&
      e->modifiers() == Qt::NoModifier) {
    setCurrentIndex(-1);
    Q_EMIT cleared();
    return;
  }
  QComboBox::keyPressEvent(e);
}

// ---- PictureBox ---------------------------------------------------------------

PictureBox::PictureBox(QWidget *parent) : QWidget(parent) {
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(3);
  m_view = new QLabel(this);
  m_view->setFrameShape(QFrame::StyledPanel);
  m_view->setAlignment(Qt::AlignCenter);
  m_view->setMinimumSize(120, 140);
  m_view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  m_view->setStyleSheet(QStringLiteral("QLabel { background: white; }"));
  m_view->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(m_view, 1);
  auto *buttons = new QHBoxLayout;
  buttons->setSpacing(3);
  m_load = new QPushButton(QStringLiteral("Resim Ekle"), this);
  m_clear = new QPushButton(QStringLiteral("Resim Sil"), this);
  m_show = new QPushButton(QStringLiteral("Göster"), this);
  for (QPushButton *b : {m_load, m_clear, m_show}) {
    b->setAccessibleName(b->text());
    // Push buttons in a QDialog are auto-default, so Enter in another field could press one of
    // these.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);
  connect(m_load, &QPushButton::clicked, this, &PictureBox::loadRequested);
  connect(m_clear, &QPushButton::clicked, this, &PictureBox::clearRequested);
  connect(m_show, &QPushButton::clicked, this, &PictureBox::showLarge);
  connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
    QMenu menu(this);
    QAction *load = menu.addAction(QStringLiteral("Resim Ekle"));
    QAction *clear = menu.addAction(QStringLiteral("Resim Sil"));
    QAction *show = menu.addAction(QStringLiteral("Göster"));
    // The menu copies the state of the buttons, so setReadOnly() holds for it as well; viewing
    // stays possible.
    load->setEnabled(m_load->isEnabled());
    clear->setEnabled(m_clear->isEnabled());
    // Null when the menu is dismissed, which matches none of the actions.
    QAction *chosen = menu.exec(m_view->mapToGlobal(at));
    if (chosen == load)
      Q_EMIT loadRequested();
    else if (chosen == clear)
      Q_EMIT clearRequested();
    else if (chosen == show)
      showLarge();
  });
}

void PictureBox::setPixmap(const QPixmap &pm) {
  m_pixmap = pm;
  updateView();
}

void PictureBox::setReadOnly(bool ro) {
  m_load->setEnabled(!ro);
  m_clear->setEnabled(!ro);
}

void PictureBox::updateView() {
  if (m_pixmap.isNull()) {
    m_view->setPixmap(QPixmap());
    return;
  }
  // Scaled from the full picture each time, so repeated resizing costs no quality. A 400 x 200
  // picture in an area of 120 x 140 becomes 120 x 60.
  m_view->setPixmap(m_pixmap.scaled(m_view->contentsRect().size(), Qt::KeepAspectRatio,
                                    Qt::SmoothTransformation));
}

void PictureBox::resizeEvent(QResizeEvent *e) {
  QWidget::resizeEvent(e);
  updateView();
}

void PictureBox::showLarge() {
  // Lives on the stack and owns its label and button, so they go with it once exec() returns.
  QDialog viewer(window());
  viewer.setWindowTitle(accessibleName());
  auto *layout = new QVBoxLayout(&viewer);
  auto *picture = new QLabel(&viewer);
  picture->setScaledContents(true);
  picture->setPixmap(m_pixmap);
  picture->setMinimumSize(320, 320);
  layout->addWidget(picture, 1);
  auto *close = new QPushButton(QStringLiteral("Kapat"), &viewer);
  close->setAccessibleName(close->text());
  layout->addWidget(close, 0, Qt::AlignRight);
  QObject::connect(close, &QPushButton::clicked, &viewer, &QDialog::accept);
  viewer.resize(560, 600);
  viewer.exec();
}

// ---- password -----------------------------------------------------------------

void setHashPasswordMask(QLineEdit *edit) {
  // One style serves all password boxes, since setStyle() takes no ownership. The QPointer turns
  // null when the application deletes the style, and the next call makes a new one.
  static QPointer<QStyle> style;
  if (!style) {
    // Wraps a fresh style of the same name: a proxy style owns its base and would otherwise take
    // over the application's own.
    auto *proxy = new HashPasswordStyle(QStyleFactory::create(QApplication::style()->name()));
    proxy->setParent(qApp);
    style = proxy;
  }
  edit->setStyle(style);
  edit->setEchoMode(QLineEdit::Password);
}

} // namespace ui
