/*
 * Lists the branches and makes the chosen one active for the session. The rows are copied from the
 * shared tblKurum into a plain table when the dialog is built. Tamam takes the branch number back
 * from the first column, applies it and accepts. Cancelling goes through the leaveProgram
 * callback, which may refuse and keep the dialog open.
 */
#include "app/subesec.h"

#include "app/session.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kres {

// The branch set here is the one later queries filter by, such as those of the due-note and
// birthday reminders.
void applyBranchChoice(TdModulKres &dm, const QString &subeNo) {
  session().branch = subeNo;
  dm.tblKurum->locate(QStringLiteral("SUBENO"), subeNo);
}

} // namespace kres

namespace {
// Enter on the list chooses the row.
class EnterFilter : public QObject {
public:
  // The form is also the QObject parent, so the filter is deleted with it and m_form stays valid
  // for the filter's life.
  EnterFilter(TfrmSubeSec *f) : QObject(f), m_form(f) {}
  // Handles both the main Enter key and the one on the numeric keypad. Returning true ends the
  // event here, so neither the table nor the dialog acts on the key as well.
  bool eventFilter(QObject *o, QEvent *e) override {
    if (e->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent *>(e)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        m_form->Tamam();
        return true;
      }
    }
    return QObject::eventFilter(o, e);
  }

private:
  TfrmSubeSec *m_form;
};
} // namespace

TfrmSubeSec::TfrmSubeSec(TdModulKres &dm, std::function<bool()> leaveProgram, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_leave(std::move(leaveProgram)) {
  setWindowTitle(QStringLiteral("Şube Seçimi"));
  setAccessibleName(windowTitle());
  setObjectName(QStringLiteral("TfrmSubeSec"));

  auto *band = new QLabel(QStringLiteral("Tanımlı Şubeler"), this);
  band->setAlignment(Qt::AlignCenter);
  band->setStyleSheet(QStringLiteral("QLabel { background: palette(mid); padding: 3px; "
                                     "font-weight: bold; }"));
  m_list = new QTableWidget(this);
  m_list->setAccessibleName(QStringLiteral("Tanımlı Şubeler"));
  m_list->setColumnCount(2);
  m_list->setHorizontalHeaderLabels({QStringLiteral("Şube Kodu"), QStringLiteral("Şube Adı")});
  m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  m_list->verticalHeader()->hide();
  m_list->horizontalHeader()->setStretchLastSection(true);

  // Every KURUM row, read again when the selection opens.
  fb::Dataset &k = *dm.tblKurum;
  if (!k.isOpen())
    k.open();
  else
    k.refresh();
  // The rows must exist before setItem fills them. Column 0 has to hold the branch number, because
  // Tamam reads it back from there.
  m_list->setRowCount(k.rowCount());
  for (int r = 0; r < k.rowCount(); ++r) {
    m_list->setItem(r, 0, new QTableWidgetItem(k.value(r, QStringLiteral("SUBENO")).toString()));
    m_list->setItem(r, 1, new QTableWidgetItem(k.value(r, QStringLiteral("SUBE")).toString()));
  }
  // With the first row selected and the list focused below, Enter works at once.
  if (k.rowCount() > 0)
    m_list->selectRow(0);
  m_list->installEventFilter(new EnterFilter(this));
  connect(m_list, &QTableWidget::cellDoubleClicked, this, [this] { Tamam(); });

  auto *tamam = new QPushButton(QStringLiteral("Tamam"), this);
  auto *vazgec = new QPushButton(QStringLiteral("Vazgeç"), this);
  tamam->setAccessibleName(tamam->text());
  vazgec->setAccessibleName(vazgec->text());
  // Without auto-default, Enter is not taken by a button, least of all by the one that leaves the
  // program.
  tamam->setAutoDefault(false);
  vazgec->setAutoDefault(false);
  connect(tamam, &QPushButton::clicked, this, &TfrmSubeSec::Tamam);
  connect(vazgec, &QPushButton::clicked, this, &TfrmSubeSec::Vazgec);

  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(tamam);
  buttons->addWidget(vazgec);
  auto *lay = new QVBoxLayout(this);
  lay->addWidget(band);
  lay->addWidget(m_list, 1);
  lay->addLayout(buttons);
  resize(420, 320);
  m_list->setFocus();
}

void TfrmSubeSec::Tamam() {
  const int row = m_list->currentRow();
  // No current row, as in an empty list: the dialog stays open and the session is unchanged.
  if (row < 0 || !m_list->item(row, 0))
    return;
  kres::applyBranchChoice(m_dm, m_list->item(row, 0)->text());
  accept();
}

// reject() is overridden to call this method, so the base version must be named; a plain reject()
// here would recurse without end. Without a callback the dialog simply closes.
void TfrmSubeSec::Vazgec() {
  // Leaving here is leaving the program; when the user stays, so does the list.
  if (!m_leave || m_leave())
    QDialog::reject();
}
