/*
 * Builds label and editor pairs from a table of fields and keeps them in step with the current row
 * of a dataset. setFields creates the widgets, and setDataset connects the row signals and fills
 * them. Values travel from the row to the editors through fill and back through write; m_filling
 * and m_writing keep one direction from setting off the other. A form hidden inside a visible
 * window only notes that it is stale and is filled when it is shown or when its editors are read.
 */
#include "ui/fieldform.h"

#include "data/fb/abstractdataset.h"
#include "data/fb/error.h"
#include "data/money.h"
#include "ui/dialogs.h"
#include "ui/editors.h"
#include "ui/enternavigation.h"
#include "ui/msg.h"
#include "ui/turkish.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTextCursor>
#include <QVBoxLayout>

namespace ui {

// The run-time state of one field. The lookup connections must be cut here: their slots hold a
// reference to this object, while both the form and the lookup dataset may live on after setFields
// throws the old table away.
struct FieldForm::Bound {
  ~Bound() {
    for (const auto &c : std::as_const(lookupConnections))
      QObject::disconnect(c);
  }
  Field field;
  QList<QMetaObject::Connection> lookupConnections;
  QLabel *label = nullptr;
  QWidget *editor = nullptr;
  // The caller's wish from setFieldEnabled; updateEnabled combines it with the presence of a row
  // and the read-only option.
  bool enabled = true;
  bool visible = true;
  // Starts as the folder from the options and can be replaced later by setPictureFolder.
  QString pictureFolder;
};

namespace {

QString asText(const QVariant &v) {
  return v.isNull() ? QString() : v.toString();
}

// Null gives an invalid date, which stands for an empty field. Text is tried as "05.03.2024" first
// and then in ISO form, "2024-03-05".
QDate asDate(const QVariant &v) {
  if (v.isNull())
    return {};
  if (v.metaType().id() == QMetaType::QDateTime)
    return v.toDateTime().date();
  if (v.metaType().id() == QMetaType::QString) {
    const QDate d = QDate::fromString(v.toString(), QStringLiteral("dd.MM.yyyy"));
    return d.isValid() ? d : QDate::fromString(v.toString(), Qt::ISODate);
  }
  return v.toDate();
}

// Works like asDate: "14:30" matches the first format, "14:30:15" fails it and is read as ISO.
QTime asTime(const QVariant &v) {
  if (v.isNull())
    return {};
  if (v.metaType().id() == QMetaType::QDateTime)
    return v.toDateTime().time();
  if (v.metaType().id() == QMetaType::QString) {
    const QTime t = QTime::fromString(v.toString(), QStringLiteral("hh:mm"));
    return t.isValid() ? t : QTime::fromString(v.toString(), Qt::ISODate);
  }
  return v.toTime();
}

// Stored codes compare as text: 1, "1" and 1.0 are the same flag value.
bool sameCode(const QVariant &stored, const QVariant &code) {
  // Null equals only null, so a field without a value is not taken for the code 0.
  if (stored.isNull() || code.isNull())
    return stored.isNull() && code.isNull();
  bool a = false, b = false;
  const double x = stored.toDouble(&a), y = code.toDouble(&b);
  if (a && b)
    return x == y;
  return stored.toString().trimmed() == code.toString().trimmed();
}

// An emptied editor stores null rather than an empty text.
QVariant orNull(const QString &text) {
  return text.isEmpty() ? QVariant() : QVariant(text);
}

QString captionHtml(const Field &f) {
  QString html = f.caption.toHtmlEscaped();
  if (f.options.required)
    html += QStringLiteral(" <span style=\"color:#c0392b\">*</span>");
  return html;
}

} // namespace

FieldForm::FieldForm(QWidget *parent) : QWidget(parent) {
  // The mark sits on the form itself, so the key handling works in whatever window the form is
  // placed.
  installEnterNavigation(this);
}

FieldForm::~FieldForm() {
  // The Bound objects are not QObjects and need deleting by hand; the editors and labels are child
  // widgets and go with the form.
  qDeleteAll(m_fields);
}

// Column names match without regard to case. The first field wins when two name the same column,
// and an unknown column gives null.
FieldForm::Bound *FieldForm::bound(const QString &column) const {
  for (Bound *b : m_fields)
    if (b->field.column.compare(column, Qt::CaseInsensitive) == 0)
      return b;
  return nullptr;
}

QStringList FieldForm::columns() const {
  QStringList out;
  for (const Bound *b : m_fields)
    out << b->field.column;
  return out;
}

// A hidden form may still show an earlier row, so it is filled before the editor is handed out.
QWidget *FieldForm::editor(const QString &column) const {
  fillIfStale();
  const Bound *b = bound(column);
  return b ? b->editor : nullptr;
}

QLabel *FieldForm::label(const QString &column) const {
  const Bound *b = bound(column);
  return b ? b->label : nullptr;
}

// Builds in one pass over the fields: each finds or creates its page, then its group box there,
// and takes the next free cell of that box's grid.
void FieldForm::setFields(const QList<Field> &fields) {
  struct Container {
    QWidget *widget;
    QGridLayout *grid;
    int columns;
    int row = 0;
    int col = 0;
  };
  // A second table replaces the first.
  qDeleteAll(m_fields);
  m_fields.clear();
  // A widget accepts no second layout while it still has one, so the old layout goes before the
  // new one is created.
  delete layout();
  // Only direct children are listed, because each takes its own children with it; a recursive list
  // would delete nested widgets twice.
  qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));

  // Tabs appear in the order in which the fields first name them.
  QStringList pageNames;
  for (const Field &f : fields)
    if (!f.options.page.isEmpty() && !pageNames.contains(f.options.page))
      pageNames << f.options.page;

  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  QTabWidget *tabs = nullptr;
  if (!pageNames.isEmpty()) {
    tabs = new QTabWidget(this);
    outer->addWidget(tabs);
  }
  QHash<QString, QWidget *> pages;
  QHash<QString, Container> containers;
  // Pages are created when their first field arrives. Without tabs the form itself serves as the
  // page, and with tabs a field that names no page lands on the first one.
  auto pageFor = [&](QString name) -> QWidget * {
    if (!tabs)
      return this;
    if (name.isEmpty())
      name = pageNames.first();
    if (!pages.contains(name)) {
      auto *page = new QWidget;
      page->setAccessibleName(name);
      auto *pl = new QVBoxLayout(page);
      // The stretch keeps the boxes at the top of the page and must remain the last item, which is
      // why boxes are inserted in front of it below.
      pl->addStretch(1);
      tabs->insertTab(int(pageNames.indexOf(name)), page, name);
      pages.insert(name, page);
    }
    return pages.value(name);
  };
  // The reference points into the hash and is good only until the next insertion, so each field
  // asks for it anew.
  auto containerFor = [&](const Field &f) -> Container & {
    QWidget *page = pageFor(f.options.page);
    // The page's address is part of the key, so groups with the same caption on two tabs stay
    // apart. Fields of one group share a box even when other fields stand between them in the
    // table.
    const QString key = QString::number(quintptr(page)) + QLatin1Char('/') + f.options.group;
    if (!containers.contains(key)) {
      QWidget *box;
      if (f.options.group.isEmpty()) {
        box = new QWidget(page);
      } else {
        auto *gb = new QGroupBox(f.options.group, page);
        gb->setAccessibleName(f.options.group);
        box = gb;
      }
      auto *grid = new QGridLayout(box);
      if (f.options.group.isEmpty())
        grid->setContentsMargins(0, 0, 0, 0);
      grid->setHorizontalSpacing(8);
      grid->setVerticalSpacing(5);
      auto *pl = static_cast<QVBoxLayout *>(page == this ? outer : page->layout());
      if (page == this)
        pl->addWidget(box);
      else
        pl->insertWidget(pl->count() - 1, box);
      const int cols = m_groupColumns.value(f.options.group, m_columns);
      // Each layout column takes two grid columns, the label at 2c and the editor at 2c + 1. Only
      // the editors stretch: with two layout columns these are grid columns 1 and 3.
      for (int c = 0; c < cols; ++c)
        grid->setColumnStretch(2 * c + 1, 1);
      containers.insert(key, Container{box, grid, cols});
    }
    return containers[key];
  };

  for (const Field &f : fields) {
    // Allocated separately because the editors' slots keep a reference to it; its address must not
    // change while m_fields grows.
    auto *b = new Bound;
    b->field = f;
    b->pictureFolder = f.options.pictureFolder;
    m_fields.append(b);
    Container &c = containerFor(f);
    b->editor = buildEditor(*b);
    b->editor->setAccessibleName(f.caption);
    b->editor->setParent(c.widget);
    b->label = new QLabel(c.widget);
    // A check box carries its caption itself. The empty label is still created, so the rest of the
    // form can use b->label without a test.
    if (f.kind != FieldKind::Flag) {
      b->label->setText(captionHtml(f));
      b->label->setBuddy(b->editor);
    }
    const bool tall = f.kind == FieldKind::Memo || f.kind == FieldKind::Picture;
    if (tall)
      b->label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A wide field needs a whole row, so a row that is partly filled is closed first.
    if (f.options.wide || c.columns == 1) {
      if (c.col > 0) {
        ++c.row;
        c.col = 0;
      }
      c.grid->addWidget(b->label, c.row, 0);
      // The editor covers all but the label's cell: with two layout columns it spans 2 * 2 - 1 = 3
      // grid columns, 1 to 3.
      c.grid->addWidget(b->editor, c.row, 1, 1, 2 * c.columns - 1);
      ++c.row;
    } else {
      c.grid->addWidget(b->label, c.row, 2 * c.col);
      c.grid->addWidget(b->editor, c.row, 2 * c.col + 1);
      if (++c.col == c.columns) {
        c.col = 0;
        ++c.row;
      }
    }
  }
  if (!tabs)
    outer->addStretch(1);
  // No values are filled in here; they come with setDataset or the next refresh.
  updateEnabled();
}

// Creates the editor without a parent and connects its edits to write; setFields then places it.
// Signals such as textEdited, clicked and activated come only from the user, but textChanged and
// valueChanged also fire while fill sets a value, so those two slots test m_filling. The slots
// hold b by reference, so b must outlive the editor's signals.
QWidget *FieldForm::buildEditor(Bound &b) {
  const Field &f = b.field;
  const FieldOptions &o = f.options;
  switch (f.kind) {
  case FieldKind::Text:
  case FieldKind::Password: {
    auto *e = new QLineEdit;
    if (f.kind == FieldKind::Password)
      setHashPasswordMask(e);
    e->setReadOnly(o.readOnly);
    connect(e, &QLineEdit::textEdited, this, [this, &b, e](const QString &typed) {
      QString text = typed;
      if (b.field.options.upperCase) {
        const QString upper = turkishUpper(typed);
        if (upper != typed) {
          // setText moves the cursor to the end, so its place is kept for typing in the middle of
          // a word. It does not emit textEdited, so this slot is not entered again.
          const int pos = e->cursorPosition();
          e->setText(upper);
          e->setCursorPosition(pos);
          text = upper;
        }
      }
      write(b, orNull(text));
    });
    return e;
  }
  case FieldKind::Memo: {
    auto *e = new QPlainTextEdit;
    // Enter and the arrow keys stay inside a multi-line editor, which leaves Tab as the key that
    // moves on.
    e->setTabChangesFocus(true);
    e->setReadOnly(o.readOnly);
    e->setMinimumHeight(e->fontMetrics().lineSpacing() * 3 + 12);
    e->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    connect(e, &QPlainTextEdit::textChanged, this, [this, &b, e] {
      if (m_filling)
        return;
      QString text = e->toPlainText();
      const int n = lengthOf(b);
      if (n > 0 && text.size() > n) {
        // Typed or pasted past the column's size: the rest is cut off.
        text.truncate(n);
        QTextCursor at = e->textCursor();
        // With a limit of 10, a paste that leaves the cursor at 14 puts it back at 10. Replacing
        // the text resets the cursor, and a position past the end would be invalid.
        const int pos = std::min(at.position(), n);
        // Without the blocker, setPlainText would run this slot again from within itself.
        const QSignalBlocker block(e);
        e->setPlainText(text);
        at = e->textCursor();
        at.setPosition(pos);
        e->setTextCursor(at);
      }
      write(b, orNull(text));
    });
    return e;
  }
  case FieldKind::Date: {
    auto *e = new DateEdit;
    e->setReadOnly(o.readOnly);
    e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 44);
    connect(e, &DateEdit::userEdited, this,
            [this, &b](const QDate &d) { write(b, d.isValid() ? QVariant(d) : QVariant()); });
    return e;
  }
  case FieldKind::Time: {
    auto *e = new TimeEdit;
    e->setReadOnly(o.readOnly);
    e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("00:000")) + 16);
    connect(e, &TimeEdit::userEdited, this,
            [this, &b](const QTime &t) { write(b, t.isValid() ? QVariant(t) : QVariant()); });
    return e;
  }
  case FieldKind::Money: {
    auto *e = new MoneyEdit;
    e->setReadOnly(o.readOnly);
    connect(e, &MoneyEdit::userEdited, this, [this, &b](std::optional<Money> m) {
      write(b, m ? QVariant::fromValue(*m) : QVariant());
    });
    return e;
  }
  case FieldKind::Integer: {
    auto *e = new IntEdit(o.minimum, o.maximum);
    e->setReadOnly(o.readOnly);
    connect(e, &QSpinBox::valueChanged, this, [this, &b, e] {
      if (!m_filling) {
        // The editor can be without a number, and that is stored as null, not as 0.
        const auto n = e->number();
        write(b, n ? QVariant(*n) : QVariant());
      }
    });
    return e;
  }
  case FieldKind::Flag: {
    auto *e = new QCheckBox(f.caption);
    connect(e, &QCheckBox::clicked, this, [this, &b](bool on) {
      write(b, on ? b.field.options.checked : b.field.options.unchecked);
    });
    return e;
  }
  case FieldKind::Choice: {
    auto *e = new LookupCombo;
    e->setEditable(o.freeText);
    e->addItems(o.items);
    // A long list opens without scrolling: 14 items with dropDownRows at 10 give 14 visible rows.
    e->setMaxVisibleItems(std::max(o.dropDownRows, int(o.items.size())));
    // Adding items to an empty combo box selects the first one, which would show a value the row
    // does not hold.
    e->setCurrentIndex(-1);
    connect(e, &QComboBox::activated, this,
            [this, &b, e](int i) { write(b, orNull(e->itemText(i))); });
    connect(e, &LookupCombo::cleared, this, [this, &b] { write(b, QVariant()); });
    // A line edit exists only in an editable combo box, so setEditable has to come before this
    // test.
    if (e->lineEdit())
      connect(e->lineEdit(), &QLineEdit::textEdited, this,
              [this, &b](const QString &t) { write(b, orNull(t)); });
    return e;
  }
  case FieldKind::Lookup: {
    auto *e = new LookupCombo;
    e->setMaxVisibleItems(o.dropDownRows);
    if (fb::AbstractDataset *lookup = o.lookup) {
      e->setLookup(lookup, o.lookupDisplay);
      // The lookup list may be re-read while the form is open; show the
      // stored key again when its rows change.
      auto again = [this, &b] { fill(b); };
      b.lookupConnections << connect(lookup, &QAbstractItemModel::modelReset, this, again)
                          << connect(lookup, &QAbstractItemModel::rowsInserted, this, again)
                          << connect(lookup, &QAbstractItemModel::rowsRemoved, this, again)
                          << connect(lookup, &QAbstractItemModel::dataChanged, this, again);
    }
    e->setCurrentIndex(-1);
    connect(e, &QComboBox::activated, this, [this, &b](int i) {
      // The combo index is used as the row number in the lookup dataset, so both must keep the
      // same order; fill relies on the same match the other way round.
      write(b, b.field.options.lookup->value(i, b.field.options.lookupKey));
    });
    connect(e, &LookupCombo::cleared, this, [this, &b] { write(b, QVariant()); });
    return e;
  }
  case FieldKind::Picture: {
    auto *e = new PictureBox;
    e->setReadOnly(o.readOnly);
    connect(e, &PictureBox::loadRequested, this, [this, &b] { loadPicture(b); });
    connect(e, &PictureBox::clearRequested, this, [this, &b, e] {
      write(b, QVariant());
      e->setPixmap(QPixmap());
    });
    return e;
  }
  }
  return new QWidget;
}

// Cuts the connections to the previous dataset first, so its signals no longer reach this form.
// Null is allowed and leaves the editors empty and disabled.
void FieldForm::setDataset(fb::AbstractDataset *dataset) {
  for (const auto &c : std::as_const(m_connections))
    disconnect(c);
  m_connections.clear();
  // m_dataset is a QPointer and becomes null when the dataset is deleted elsewhere, which is why
  // the methods below test it before use.
  m_dataset = dataset;
  if (dataset) {
    m_connections << connect(dataset, &fb::AbstractDataset::currentRowChanged, this,
                             &FieldForm::refresh)
                  << connect(dataset, &QAbstractItemModel::modelReset, this, &FieldForm::refresh)
                  << connect(dataset, &QAbstractItemModel::rowsRemoved, this, &FieldForm::refresh)
                  << connect(dataset, &QAbstractItemModel::dataChanged, this,
                             [this](const QModelIndex &tl, const QModelIndex &br) {
                               onDataChanged(tl.row(), br.row(), tl.column(), br.column());
                             });
  }
  refresh();
}

// The second half of the test matters for a dialog that is still being prepared: its window is not
// visible yet, so the form is filled at once and is ready when the dialog opens.
void FieldForm::refresh() {
  // Moving through a list refills only the forms a person can see; the
  // others catch up when their page is shown.
  if (!isVisible() && window()->isVisible()) {
    m_stale = true;
    return;
  }
  fillNow();
}

void FieldForm::fillNow() {
  m_stale = false;
  // Lengths come before values because setText cuts to the current limit. If the limit were still
  // 10 from another dataset, a text of 40 characters would show only its first 10.
  applyLengths();
  for (Bound *b : std::as_const(m_fields))
    fill(*b);
  updateEnabled();
}

// Const so that the reading methods can call it; the cast changes what the editors show, not the
// row.
void FieldForm::fillIfStale() const {
  if (m_stale)
    const_cast<FieldForm *>(this)->fillNow();
}

void FieldForm::showEvent(QShowEvent *event) {
  // Filling comes first, so the form does not appear with the values of an earlier row.
  fillIfStale();
  QWidget::showEvent(event);
}

int FieldForm::lengthOf(const Bound &b) const {
  const int column = m_dataset ? m_dataset->fieldLength(b.field.column) : 0;
  const int own = b.field.options.maxLength;
  if (own > 0 && column > 0)
    return std::min(own, column);
  // At most one of the two is positive here, so the larger one is the limit: own 0 and column 50
  // give 50. With both given, 20 and 50, the smaller was returned above.
  return std::max(own, column);
}

void FieldForm::applyLengths() {
  // Text longer than its column never reaches the database.
  for (Bound *b : std::as_const(m_fields)) {
    QLineEdit *line = nullptr;
    if (b->field.kind == FieldKind::Text || b->field.kind == FieldKind::Password)
      line = static_cast<QLineEdit *>(b->editor);
    else if (b->field.kind == FieldKind::Choice)
      line = static_cast<QComboBox *>(b->editor)->lineEdit();
    if (line) {
      const int n = lengthOf(*b);
      // 32767 is QLineEdit's own default and lifts a limit left by an earlier dataset.
      line->setMaxLength(n > 0 ? n : 32767);
    }
  }
}

void FieldForm::onDataChanged(int firstRow, int lastRow, int firstColumn, int lastColumn) {
  // A stale form is filled as a whole later, so single changes can be passed over.
  if (!m_dataset || m_stale)
    return;
  const int row = m_dataset->currentRow();
  if (row < firstRow || row > lastRow)
    return;
  for (Bound *b : std::as_const(m_fields)) {
    const int c = m_dataset->fieldIndex(b->field.column);
    // The column being written is skipped, so the text under the user's cursor is not replaced
    // while typing. Other columns that change during the same setValue are still refilled.
    if (c >= firstColumn && c <= lastColumn &&
        b->field.column.compare(m_writing, Qt::CaseInsensitive) != 0)
      fill(*b);
  }
}

// Shows the row's value in one editor. With no dataset, no current row or an unknown column the
// value stays null, which shows as an empty editor or an unticked box.
void FieldForm::fill(Bound &b) {
  QVariant v;
  if (m_dataset && m_dataset->currentRow() >= 0 && m_dataset->hasField(b.field.column))
    v = m_dataset->value(b.field.column);
  const FieldOptions &o = b.field.options;
  // The earlier state is put back at the end instead of false, so a fill nested in another does
  // not lift the guard too soon.
  const bool was = m_filling;
  m_filling = true;
  switch (b.field.kind) {
  case FieldKind::Text:
  case FieldKind::Password: {
    auto *e = static_cast<QLineEdit *>(b.editor);
    // Setting an equal text would still move the cursor and drop the selection, so it is left
    // alone.
    if (e->text() != asText(v))
      e->setText(asText(v));
    break;
  }
  case FieldKind::Memo: {
    auto *e = static_cast<QPlainTextEdit *>(b.editor);
    if (e->toPlainText() != asText(v))
      e->setPlainText(asText(v));
    break;
  }
  case FieldKind::Date:
    static_cast<DateEdit *>(b.editor)->setDate(asDate(v));
    break;
  case FieldKind::Time:
    static_cast<TimeEdit *>(b.editor)->setTime(asTime(v));
    break;
  case FieldKind::Money:
    static_cast<MoneyEdit *>(b.editor)->setMoney(Money::fromVariant(v));
    break;
  case FieldKind::Integer:
    static_cast<IntEdit *>(b.editor)->setNumber(v.isNull() ? std::nullopt
                                                           : std::optional<int>(v.toInt()));
    break;
  case FieldKind::Flag:
    static_cast<QCheckBox *>(b.editor)->setChecked(!v.isNull() && sameCode(v, o.checked));
    break;
  case FieldKind::Choice: {
    auto *e = static_cast<QComboBox *>(b.editor);
    if (e->isEditable())
      e->setEditText(asText(v));
    else
      e->setCurrentIndex(v.isNull() ? -1 : e->findText(asText(v)));
    break;
  }
  case FieldKind::Lookup: {
    auto *e = static_cast<QComboBox *>(b.editor);
    // The first row with an equal key wins. A key that is not in the list leaves -1, and since
    // setCurrentIndex does not emit activated, nothing is written back.
    int at = -1;
    if (o.lookup && !v.isNull())
      for (int r = 0, n = o.lookup->rowCount(); r < n; ++r)
        if (sameCode(o.lookup->value(r, o.lookupKey), v)) {
          at = r;
          break;
        }
    e->setCurrentIndex(at);
    break;
  }
  case FieldKind::Picture: {
    // Stays empty for a null value, a file that is not found or data that cannot be decoded, and
    // so clears the previous row's picture.
    QPixmap pm;
    if (!v.isNull()) {
      if (o.pictureFile) {
        const QString path = QDir(b.pictureFolder).filePath(v.toString());
        // An empty folder is ruled out because the name would otherwise be looked up in the
        // working directory.
        if (!b.pictureFolder.isEmpty() && QFileInfo::exists(path))
          pm.load(path);
      } else {
        pm.loadFromData(v.toByteArray());
      }
    }
    static_cast<PictureBox *>(b.editor)->setPixmap(pm);
    break;
  }
  }
  m_filling = was;
}

// The way each editor's change reaches the dataset. It does nothing during a fill or without a
// current row.
void FieldForm::write(Bound &b, const QVariant &value) {
  if (m_filling || !m_dataset || m_dataset->currentRow() < 0)
    return;
  // Names the column for onDataChanged, which may run inside setValue.
  m_writing = b.field.column;
  try {
    m_dataset->setValue(b.field.column, value);
    m_writing.clear();
  } catch (const fb::Error &e) {
    m_writing.clear();
    msg::hata(e, this);
    // The dataset refused the value, so the editor goes back to what the row holds, and edited is
    // not emitted.
    fill(b);
    return;
  }
  Q_EMIT edited(b.field.column, value);
}

void FieldForm::loadPicture(Bound &b) {
  // Checked before the file dialog opens, since without a row there would be nowhere to store the
  // choice.
  if (!m_dataset || m_dataset->currentRow() < 0)
    return;
  const QString path = dialogs::openFile(this, QStringLiteral("Resim Seç"),
                                         dialogs::pictureFilter(), b.pictureFolder);
  if (path.isEmpty())
    return;
  QPixmap pm;
  if (b.field.options.pictureFile) {
    // The file stays where it is; the row keeps only its name, and the
    // picture shows again later only when a file of that name lies in the
    // picture folder.
    pm.load(path);
    write(b, QFileInfo(path).fileName());
  } else {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
      msg::hata(file.errorString(), this);
      return;
    }
    const QByteArray bytes = file.readAll();
    // Decoding comes before writing, so a file that is not a picture leaves the row unchanged. The
    // stored bytes are those of the file, not a re-encoded picture.
    if (!pm.loadFromData(bytes)) {
      msg::uyari(QStringLiteral("Seçilen dosya bir resim değil!"), this);
      return;
    }
    write(b, bytes);
  }
  static_cast<PictureBox *>(b.editor)->setPixmap(pm);
}

// An editor is usable when its field is enabled, a row is current and no read-only lock applies.
// Read-only text editors stay enabled, so their text can still be selected and copied.
void FieldForm::updateEnabled() {
  const bool hasRow = m_dataset && m_dataset->currentRow() >= 0;
  for (Bound *b : std::as_const(m_fields)) {
    const FieldKind k = b->field.kind;
    // Editors without a read-only mode of their own are disabled instead.
    const bool lockedRo =
        b->field.options.readOnly &&
        (k == FieldKind::Flag || k == FieldKind::Choice || k == FieldKind::Lookup);
    const bool on = b->enabled && hasRow && !lockedRo;
    b->editor->setEnabled(on);
    // The label ignores the missing row, so captions are not greyed out in an empty form.
    b->label->setEnabled(b->enabled);
  }
}

void FieldForm::setFieldVisible(const QString &column, bool visible) {
  if (Bound *b = bound(column)) {
    b->visible = visible;
    b->editor->setVisible(visible);
    b->label->setVisible(visible);
  }
}

void FieldForm::setFieldEnabled(const QString &column, bool enabled) {
  if (Bound *b = bound(column)) {
    b->enabled = enabled;
    updateEnabled();
  }
}

void FieldForm::setFieldReadOnly(const QString &column, bool readOnly) {
  Bound *b = bound(column);
  if (!b)
    return;
  // Stored first because updateEnabled reads it: check boxes and drop-downs match none of the
  // casts below and are locked only by being disabled.
  b->field.options.readOnly = readOnly;
  if (auto *e = qobject_cast<QLineEdit *>(b->editor))
    e->setReadOnly(readOnly);
  else if (auto *e = qobject_cast<QPlainTextEdit *>(b->editor))
    e->setReadOnly(readOnly);
  else if (auto *e = qobject_cast<QAbstractSpinBox *>(b->editor))
    e->setReadOnly(readOnly);
  else if (auto *e = qobject_cast<PictureBox *>(b->editor))
    e->setReadOnly(readOnly);
  updateEnabled();
}

void FieldForm::focusField(const QString &column) {
  if (Bound *b = bound(column)) {
    // Show the tab the field is on first.
    for (QWidget *w = b->editor->parentWidget(); w; w = w->parentWidget())
      if (auto *tabs = qobject_cast<QTabWidget *>(
              w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr)) {
        // QTabWidget keeps its pages in an inner stack, so it is the grandparent of a page, not
        // the parent. The walk goes on to the top and thus also switches outer tabs that hold the
        // whole form.
        const int i = tabs->indexOf(w);
        if (i >= 0)
          tabs->setCurrentIndex(i);
      }
    b->editor->setFocus(Qt::OtherFocusReason);
  }
}

void FieldForm::setPictureFolder(const QString &column, const QString &folder) {
  if (Bound *b = bound(column)) {
    b->pictureFolder = folder;
    // File names are resolved against the folder, so the picture has to be looked up again at
    // once.
    fill(*b);
  }
}

QString FieldForm::shownText(const QString &column) const {
  fillIfStale();
  const Bound *b = bound(column);
  if (!b)
    return {};
  // The static casts rely on buildEditor having created the editor for this same kind.
  switch (b->field.kind) {
  case FieldKind::Text:
  case FieldKind::Password:
  case FieldKind::Money:
    return static_cast<QLineEdit *>(b->editor)->text();
  case FieldKind::Date: {
    auto *e = static_cast<DateEdit *>(b->editor);
    return e->isEmpty() ? QString() : e->text();
  }
  case FieldKind::Time: {
    const QTime t = static_cast<TimeEdit *>(b->editor)->time();
    return t.isValid() ? t.toString(QStringLiteral("hh:mm")) : QString();
  }
  case FieldKind::Memo:
    return static_cast<QPlainTextEdit *>(b->editor)->toPlainText();
  case FieldKind::Integer: {
    const auto n = static_cast<IntEdit *>(b->editor)->number();
    return n ? QString::number(*n) : QString();
  }
  case FieldKind::Flag:
    return static_cast<QCheckBox *>(b->editor)->isChecked() ? QStringLiteral("1")
                                                            : QStringLiteral("0");
  case FieldKind::Choice:
  case FieldKind::Lookup: {
    auto *e = static_cast<QComboBox *>(b->editor);
    return e->isEditable() ? e->currentText()
                           : (e->currentIndex() < 0 ? QString() : e->currentText());
  }
  case FieldKind::Picture:
    return static_cast<PictureBox *>(b->editor)->hasPicture() ? QStringLiteral("1") : QString();
  }
  return {};
}

void FieldForm::addBeside(const QString &column, QWidget *widget) {
  QWidget *ed = editor(column);
  if (!ed)
    return;
  // Once a widget has been added, the editor sits in a row box instead of the grid, so a second
  // call for the same field ends here.
  auto *grid = qobject_cast<QGridLayout *>(ed->parentWidget()->layout());
  if (!grid)
    return;
  int r = 0, c = 0, rs = 1, cs = 1;
  // The cell is read before the editor is taken out, as it has no position afterwards. The span is
  // kept too: a wide editor over 3 grid columns gives a box over the same 3.
  grid->getItemPosition(grid->indexOf(ed), &r, &c, &rs, &cs);
  auto *box = new QWidget(ed->parentWidget());
  auto *h = new QHBoxLayout(box);
  h->setContentsMargins(0, 0, 0, 0);
  h->setSpacing(4);
  grid->removeWidget(ed);
  // The stretch of 1 gives the spare width to the editor, and the added widget keeps its natural
  // size.
  h->addWidget(ed, 1);
  h->addWidget(widget);
  grid->addWidget(box, r, c, rs, cs);
}

} // namespace ui
