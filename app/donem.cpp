/*
 * Three dialogs for terms: a card that edits one row, a list of the branch's terms that opens the
 * card, and a screen that moves students between terms. The card works on the list's own dataset,
 * so the list must append or select the row before opening it, and it reloads afterwards. The
 * transfer screen shows source and target students from two datasets. Single moves go through the
 * module's shared transaction and commitRetaining(), while bulk moves open a transaction of their
 * own and run in batches that can be cancelled.
 */
#include "app/donem.h"

#include "app/session.h"
#include "data/fb/error.h"
#include "ui/editors.h"
#include "ui/enternavigation.h"
#include "ui/fieldform.h"
#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/msg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>
#include <optional>

namespace {

// A caption such as " Sil" gets the accessible name "Sil", without outer spaces and mnemonic
// marks. Auto-default is switched off because a push button in a QDialog can otherwise answer the
// Enter key.
QPushButton *button(QWidget *parent, const QString &caption) {
  auto *b = new QPushButton(caption, parent);
  b->setAccessibleName(caption.trimmed().remove(QLatin1Char('&')));
  b->setAutoDefault(false);
  return b;
}

// The terms of the active branch into a combo box (name shown, ID kept),
// with an empty first item when asked.
void fillTerms(QComboBox *c, TdModulKres &dm, bool emptyFirst) {
  c->clear();
  // Added before the terms, so the combo box settles on this item and the later ones do not move
  // the current index. Its ID 0 is what sourceTermId() and targetTermId() read as no choice.
  if (emptyFirst)
    c->addItem(QString(), 0);
  fb::Query q(dm.tr,
              QStringLiteral("select ID, DONEMADI from DONEM where SUBENO = :sube order by ID"));
  q.bind(QStringLiteral("sube"), kres::session().branch);
  q.exec();
  while (q.next())
    c->addItem(q.value(1).toString(), q.value(0).toInt());
}

// Students handled by one statement of a bulk run; the progress bar and the
// "İptal" button are served between batches.
constexpr int kBatch = 40;

// A statement over a batch of students: the text names them as
// ":s0, :s1, ..." in place of %1; it is prepared once and run for each batch
// (a short batch repeats its last student, which changes nothing).
class BatchStatement {
public:
  // Writes kBatch placeholders into the text, ":s0" to ":s39", whatever the batch sizes turn out
  // to be. The fixed count lets one text serve full and short batches alike.
  BatchStatement(fb::Transaction &t, const QString &sql) : m_query(t) {
    QStringList names;
    for (int i = 0; i < kBatch; ++i)
      names << QStringLiteral(":s%1").arg(i);
    m_query.setSql(sql.arg(names.join(QStringLiteral(", "))));
  }
  // For values that stay the same over the run, such as the term. They are bound once and run()
  // leaves them alone; the returned reference allows chained calls.
  BatchStatement &bind(const QString &name, const QVariant &v) {
    m_query.bind(name, v);
    return *this;
  }
  // Takes 1 to kBatch students. Slot i gets student min(i, size - 1): with three students, s0 to
  // s2 get them and s3 to s39 repeat the third. An empty list would ask for index -1, and students
  // past the fortieth would be ignored. Repeats are harmless because the slots stand in an IN
  // list, which matches a row once however often its ID is named.
  void run(const QList<int> &students) {
    for (int i = 0; i < kBatch; ++i)
      m_query.bind(QStringLiteral("s%1").arg(i),
                   students.at(std::min(i, int(students.size()) - 1)));
    m_query.exec();
  }

private:
  fb::Query m_query;
};

// Enrols students in the target term (those not enrolled yet) and, when
// asked, copies each one's first education row of the source term, unless
// the student already has one in the target term: a student keeps one
// education row per term.
class TermTransfer {
public:
  // The select reads OGRENCI, so a student is inserted at most once, and NOT EXISTS skips those
  // already in the term. Repeating a transfer therefore adds no second enrolment.
  TermTransfer(fb::Transaction &t, int sourceTerm, int targetTerm, bool education)
      : m_enrol(t, QStringLiteral("insert into DONEMOGRENCI (DONEM, OGRENCIID)"
                                  " select :hedef, O.ID from OGRENCI O where O.ID in (%1)"
                                  " and not exists (select 1 from DONEMOGRENCI D"
                                  " where D.DONEM = :hedef and D.OGRENCIID = O.ID)")) {
    m_enrol.bind(QStringLiteral("hedef"), targetTerm);
    if (!education)
      return;
    // "ID + 0" keeps the engine from walking the whole table along its
    // primary key to find the first row: the student's rows of the term are
    // read by their index.
    m_education.emplace(
        t, QStringLiteral("insert into EGITIMLER (DONEMI, OGRENCIID, TARIH, SINIFI, OGRENIMSEKLI,"
                          " DURUMU, SUBENO, AYRILISTARIHI)"
                          " select :hedef, E.OGRENCIID, E.TARIH, E.SINIFI, E.OGRENIMSEKLI,"
                          " E.DURUMU, E.SUBENO, E.AYRILISTARIHI from OGRENCI O"
                          " join EGITIMLER E on E.ID = (select min(E2.ID + 0) from EGITIMLER E2"
                          " where E2.OGRENCIID = O.ID and E2.DONEMI = :kaynak)"
                          " where O.ID in (%1) and not exists (select 1 from EGITIMLER X"
                          " where X.OGRENCIID = O.ID and X.DONEMI = :hedef)"));
    // A student with no row in the source term gets null from the min() subquery, so the join
    // finds nothing and nothing is copied. Otherwise DONEMI takes the target term and the other
    // listed columns are copied as they are.
    m_education->bind(QStringLiteral("hedef"), targetTerm)
        .bind(QStringLiteral("kaynak"), sourceTerm);
  }

  void run(const QList<int> &students) {
    m_enrol.run(students);
    if (m_education)
      m_education->run(students);
  }

private:
  BatchStatement m_enrol;
  std::optional<BatchStatement> m_education;
};

} // namespace

// ---------------------------------------------------------------------------
// Term card

TfrmDonemEkle::TfrmDonemEkle(TdModulKres &dm, fb::Dataset &donem, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_donem(donem) {
  setWindowTitle(QStringLiteral("Dönem Oluşturma Kartı"));
  setAccessibleName(windowTitle());
  setObjectName(QStringLiteral("TfrmDonemEkle"));
  m_form = new ui::FieldForm(this);
  m_form->setFields({
      {QStringLiteral("Tarih"), QStringLiteral("TARIH"), ui::FieldKind::Date},
      {QStringLiteral("Dönem Adı"), QStringLiteral("DONEMADI"), ui::FieldKind::Text},
      {QStringLiteral("Açıklama"), QStringLiteral("ACIKLAMA"), ui::FieldKind::Memo},
      {QStringLiteral("Varsayılan Dönem Yap"), QStringLiteral("VARSAYILAN"), ui::FieldKind::Flag},
  });
  // The dataset must already stand on the row to edit: the card neither loads nor appends one. It
  // belongs to the caller and has to outlive the card, which keeps a reference to it.
  m_form->setDataset(&donem);
  auto *kaydet = button(this, QStringLiteral("Kaydet"));
  auto *kapat = button(this, QStringLiteral("Kapat"));
  connect(kaydet, &QPushButton::clicked, this, [this] { Kaydet(); });
  connect(kapat, &QPushButton::clicked, this, &TfrmDonemEkle::reject);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(kaydet);
  buttons->addWidget(kapat);
  auto *lay = new QVBoxLayout(this);
  lay->addWidget(m_form);
  lay->addLayout(buttons);
  ui::installEnterNavigation(this);
  resize(460, 300);
}

// Returns false when the dates fail the check, before anything is written. The rest runs inside
// guard(), where an exception skips accept(), so the card stays open.
bool TfrmDonemEkle::Kaydet() {
  if (!ui::checkDates(this))
    return false;
  return ui::guard(this, [this] {
    const bool varsayilan = m_donem.value(QStringLiteral("VARSAYILAN")).toInt() == 1;
    if (varsayilan) {
      fb::Query::execute(m_dm.tr,
                         QStringLiteral("update donem set varsayilan=0 where subeno=:sube"),
                         {{QStringLiteral("sube"), kres::session().branch}});
      m_dm.tr.commitRetaining();
    }
    if (m_donem.isModified())
      m_donem.post();
    m_dm.tr.commitRetaining();
    // The session moves to this term after the commit, so a failed save leaves it on the old one.
    // Without the flag the session keeps its term.
    if (varsayilan)
      kres::session().term = int(m_donem.currentId());
    accept();
  });
}

// Reached from Kapat and from Escape, which QDialog sends here as well. Cancelling first drops
// pending edits from the dataset shared with the list.
void TfrmDonemEkle::reject() {
  if (m_donem.isModified())
    m_donem.cancel();
  QDialog::reject();
}

// ---------------------------------------------------------------------------
// Terms screen

TfrmDonem::TfrmDonem(TdModulKres &dm, std::function<bool()> leaveProgram, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_leave(std::move(leaveProgram)) {
  setWindowTitle(QStringLiteral("Dönemler"));
  setAccessibleName(windowTitle());
  setObjectName(QStringLiteral("TfrmDonem"));

  m_list = new fb::Dataset(dm.tr, this);
  m_list->setSelectSql(QStringLiteral("select * from DONEM where SUBENO = :sube"));
  m_list->onNewRow = [](fb::AbstractDataset &d) {
    d.setValue(QStringLiteral("KAYDIALAN"), kres::session().userName);
    d.setValue(QStringLiteral("SUBENO"), kres::session().branch);
    d.setValue(QStringLiteral("TARIH"), QDate::currentDate());
  };

  m_grid = new ui::Grid(this);
  m_grid->setCaption(windowTitle());
  ui::GridColumn varsayilan{QStringLiteral("Varsayılan"), QStringLiteral("VARSAYILAN"),
                            ui::ColumnFormat::Flag};
  varsayilan.options.width = 80;
  ui::GridColumn adi{QStringLiteral("Dönem Adı"), QStringLiteral("DONEMADI")};
  adi.options.summary = ui::Summary::Count;
  m_grid->setColumns({varsayilan,
                      adi,
                      {QStringLiteral("Açıklama"), QStringLiteral("ACIKLAMA")},
                      {QStringLiteral("Kaydı Alan"), QStringLiteral("KAYDIALAN")}});
  m_grid->setReadOnly(true);
  m_grid->setFooterVisible(true);
  m_grid->setFilterRowVisible(false);
  m_grid->setColumnsFillWidth(true);
  m_grid->setDataset(m_list);
  connect(m_grid, &ui::Grid::rowDoubleClicked, this, [this] { Incele(); });

  auto *yeni = button(this, QStringLiteral("Yeni Kayıt"));
  auto *incele = button(this, QStringLiteral("İncele"));
  auto *sil = button(this, QStringLiteral(" Sil"));
  auto *ogrenciler = button(this, QStringLiteral("Dönemin Öğrencileri"));
  auto *kapat = button(this, QStringLiteral("Kapat"));
  connect(yeni, &QPushButton::clicked, this, [this] { YeniKayit(); });
  connect(incele, &QPushButton::clicked, this, [this] { Incele(); });
  connect(sil, &QPushButton::clicked, this, [this] { Sil(); });
  connect(ogrenciler, &QPushButton::clicked, this, [this] { DonemOgrencileri(); });
  connect(kapat, &QPushButton::clicked, this, &TfrmDonem::reject);
  auto *buttons = new QHBoxLayout;
  for (QPushButton *b : {yeni, incele, sil, ogrenciler})
    buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(kapat);

  auto *lay = new QVBoxLayout(this);
  lay->addWidget(m_grid, 1);
  lay->addLayout(buttons);
  resize(840, 420); // room for the long term names

  runCard = [](TfrmDonemEkle &card) { card.exec(); };
  ui::guard(this, [this] { reload(); });
}

TfrmDonem::~TfrmDonem() = default;

void TfrmDonem::reload() {
  m_list->close();
  m_list->setParam(QStringLiteral("sube"), kres::session().branch);
  m_list->open();
}

// The caller picks the row first. Edits still pending when runCard returns, for instance because
// it ended in neither Kaydet() nor reject(), are cancelled here, so no half-edited row reaches the
// reload.
void TfrmDonem::openCard() {
  TfrmDonemEkle card(m_dm, *m_list, this);
  runCard(card);
  if (m_list->isModified())
    m_list->cancel();
}

void TfrmDonem::reopenSharedTerms() {
  // The term switch of the main window lists the shared term list.
  fb::Dataset &d = *m_dm.tblDonem;
  d.close();
  d.open();
  // Puts the shared list back on the session's term, which Kaydet() may have just changed. If that
  // term is not in the list, the first row is taken.
  if (!d.locateId(kres::session().term))
    d.first();
}

void TfrmDonem::YeniKayit() {
  ui::guard(this, [this] {
    m_list->append();
    openCard();
    reload();
    reopenSharedTerms();
  });
}

void TfrmDonem::Incele() {
  ui::guard(this, [this] {
    if (m_list->isEmpty())
      return;
    const qint64 id = m_list->currentId();
    openCard();
    reload();
    m_list->locateId(id);
  });
}

// Three checks stand before the delete: more than one term in the list, so an empty list ends here
// too; the user's consent; and no student enrolled in the term.
void TfrmDonem::Sil() {
  ui::guard(this, [this] {
    // The last term of a branch stays.
    if (m_list->rowCount() <= 1)
      return;
    if (!ui::msg::sor(QStringLiteral("Onay"),
                      QStringLiteral("Seçili Dönemi Silmek İstiyor musunuz?"),
                      ui::msg::Icon::Warning, this))
      return;
    const QVariant used =
        fb::Query::scalar(m_dm.tr, QStringLiteral("select id from donemogrenci where donem=:donem"),
                          {{QStringLiteral("donem"), m_list->currentId()}});
    if (!used.isNull()) {
      ui::msg::goster(QStringLiteral("Bilgi"), QStringLiteral("Hareketi Olan Dönem Silinemez!"),
                      ui::msg::Icon::Warning, this);
      return;
    }
    m_list->remove();
    m_dm.tr.commitRetaining();
  });
}

void TfrmDonem::DonemOgrencileri() {
  ui::guard(this, [this] {
    if (m_list->isEmpty())
      return;
    m_dm.openSiniflar(kres::session().term);
    if (!m_dm.tblOgrenimSekli->isOpen())
      m_dm.tblOgrenimSekli->open();
    // The students screen is looked up by name and made by its factory, so this dialog does not
    // need its class. A null factory ends with a message.
    const kres::ScreenFactory *f = kres::screenFactory(QStringLiteral("TfrmOgrenciDonem"));
    if (!f) {
      ui::msg::bilgi(QStringLiteral("Bu ekran henüz hazır değil."), this);
      return;
    }
    const QVariantMap args{{QStringLiteral("donem"), m_list->currentId()},
                           {QStringLiteral("sube"), m_list->value(QStringLiteral("SUBENO"))}};
    // The pointer deletes the screen when the handler ends, although this dialog is passed as its
    // parent. activate comes before exec(), because exec() blocks until the screen closes. A
    // widget that is not a QDialog is not run at all.
    std::unique_ptr<QWidget> w(f->create(this, args));
    if (f->activate)
      f->activate(w.get(), args);
    if (auto *d = qobject_cast<QDialog *>(w.get()))
      d->exec();
  });
}

// If the user agrees and m_leave returns true, the dialog closes at once, even with no terms.
// Otherwise, whether the user declined, m_leave is empty or it returned false, an empty list keeps
// the dialog open with a warning and a list with terms lets it close.
void TfrmDonem::reject() {
  // The shared lists and the status bar keep the old term until a restart.
  if (ui::msg::sor(QStringLiteral("Uyarı"),
                   QStringLiteral("Yaptığınız ayarların aktif olması için programı\r"
                                  "Kapatıp açmalısınız!"),
                   ui::msg::Icon::Warning, this) &&
      m_leave && m_leave()) {
    QDialog::reject();
    return;
  }
  if (m_list->isEmpty()) {
    ui::msg::uyari(QStringLiteral("Hiç Dönem Eklemediniz!"), this);
    return;
  }
  QDialog::reject();
}

// ---------------------------------------------------------------------------
// Term transfer

TfrmDonemAktar::TfrmDonemAktar(TdModulKres &dm, QWidget *parent) : QDialog(parent), m_dm(dm) {
  setWindowTitle(QStringLiteral("Dönem Aktarım"));
  setAccessibleName(windowTitle());
  setObjectName(QStringLiteral("TfrmDonemAktar"));

  m_source = new fb::Dataset(dm.tr, this);
  m_target = new fb::Dataset(dm.tr, this);
  auto nameColumns = [](bool count) {
    ui::GridColumn adi{QStringLiteral("Adı"), QStringLiteral("ADI")};
    if (count)
      adi.options.summary = ui::Summary::Count;
    return QList<ui::GridColumn>{adi, {QStringLiteral("Soyadı"), QStringLiteral("SOYADI")}};
  };

  // Source
  auto *left = new QGroupBox(QStringLiteral("Aktarılacak Öğrenciler"), this);
  m_adi = new QLineEdit(left);
  m_adi->setAccessibleName(QStringLiteral("Adı"));
  m_soyadi = new QLineEdit(left);
  m_soyadi->setAccessibleName(QStringLiteral("Soyadı"));
  // The names are compared with the student's columns: no longer than those.
  ui::guard(this, [this, &dm] {
    for (const auto &[box, column] :
         {std::pair{m_adi, QStringLiteral("ADI")}, std::pair{m_soyadi, QStringLiteral("SOYADI")}})
      if (const int n = fb::columnLength(dm.tr, QStringLiteral("OGRENCI"), column); n > 0)
        box->setMaxLength(n);
  });
  m_kaynak = new QComboBox(left);
  m_kaynak->setAccessibleName(QStringLiteral("Dönem"));
  auto *filters = new QFormLayout;
  filters->addRow(QStringLiteral("Adı"), m_adi);
  filters->addRow(QStringLiteral("Soyadı"), m_soyadi);
  filters->addRow(QStringLiteral("Dönem"), m_kaynak);
  auto *listele = button(left, QStringLiteral("Listele"));
  auto *tum = button(left, QStringLiteral("Tüm Öğrenciler"));
  auto *lb = new QHBoxLayout;
  lb->addWidget(listele);
  lb->addWidget(tum);
  lb->addStretch();
  m_sourceGrid = new ui::Grid(left);
  m_sourceGrid->setCaption(left->title());
  m_sourceGrid->setColumns(nameColumns(true));
  m_sourceGrid->setReadOnly(true);
  m_sourceGrid->setFooterVisible(true);
  m_sourceGrid->setColumnsFillWidth(true);
  m_sourceGrid->setDataset(m_source);
  auto *ll = new QVBoxLayout(left);
  ll->addLayout(filters);
  ll->addLayout(lb);
  ll->addWidget(m_sourceGrid, 1);

  // Target
  auto *right = new QGroupBox(QStringLiteral("Hangi Döneme Aktarılacak"), this);
  m_hedef = new QComboBox(right);
  m_hedef->setAccessibleName(right->title());
  m_targetGrid = new ui::Grid(right);
  m_targetGrid->setCaption(right->title());
  m_targetGrid->setColumns(nameColumns(true));
  m_targetGrid->setReadOnly(true);
  m_targetGrid->setFooterVisible(true);
  m_targetGrid->setColumnsFillWidth(true);
  m_targetGrid->setDataset(m_target);
  auto *rl = new QVBoxLayout(right);
  rl->addWidget(m_hedef);
  rl->addWidget(m_targetGrid, 1);

  // Between them
  auto *tek = button(this, QStringLiteral(">"));
  auto *geri = button(this, QStringLiteral("<"));
  auto *hepsi = button(this, QStringLiteral(">>"));
  auto *hepsiGeri = button(this, QStringLiteral("<<"));
  tek->setAccessibleName(QStringLiteral("Seçili öğrenciyi aktar"));
  geri->setAccessibleName(QStringLiteral("Seçili öğrenciyi geri al"));
  hepsi->setAccessibleName(QStringLiteral("Tüm öğrencileri aktar"));
  hepsiGeri->setAccessibleName(QStringLiteral("Tüm öğrencileri geri al"));
  auto *mid = new QVBoxLayout;
  mid->addStretch();
  for (QPushButton *b : {tek, geri, hepsi, hepsiGeri}) {
    b->setFixedWidth(48);
    mid->addWidget(b);
  }
  mid->addStretch();

  m_egitim = new QCheckBox(QStringLiteral("Eğitimleride Aktar"), this);
  m_progress = new QProgressBar(this);
  m_progress->setTextVisible(true);
  m_progress->setValue(0);
  m_iptal = button(this, QStringLiteral("İptal"));
  m_iptal->setEnabled(false);
  auto *kapat = button(this, QStringLiteral("Kapat"));

  connect(listele, &QPushButton::clicked, this, [this] { Listele(); });
  connect(tum, &QPushButton::clicked, this, [this] { TumOgrenciler(); });
  connect(tek, &QPushButton::clicked, this, [this] { Aktar(); });
  connect(geri, &QPushButton::clicked, this, [this] { GeriAl(); });
  connect(hepsi, &QPushButton::clicked, this, [this] { TumunuAktar(); });
  connect(hepsiGeri, &QPushButton::clicked, this, [this] { TumunuGeriAl(); });
  connect(m_iptal, &QPushButton::clicked, this, [this] { Iptal(); });
  connect(kapat, &QPushButton::clicked, this, &QDialog::reject);
  connect(m_sourceGrid, &ui::Grid::rowDoubleClicked, this, [this] { Aktar(); });
  connect(m_targetGrid, &ui::Grid::rowDoubleClicked, this, [this] { GeriAl(); });
  // Fires also while the constructor fills the combo box further down: the first item moves the
  // index from -1 to 0, so loadTarget() runs then with term 0.
  connect(m_hedef, &QComboBox::currentIndexChanged, this,
          [this] { ui::guard(this, [this] { loadTarget(); }); });
  // The buttons runBulk() disables while it works. m_iptal is left out because it is enabled
  // during that time; the combo boxes and the check box stay usable.
  m_commands = {listele, tum, tek, geri, hepsi, hepsiGeri, kapat};

  auto *top = new QHBoxLayout;
  top->addWidget(left, 1);
  top->addLayout(mid);
  top->addWidget(right, 1);
  auto *bottom = new QHBoxLayout;
  bottom->addWidget(m_egitim);
  bottom->addWidget(m_progress, 1);
  bottom->addWidget(m_iptal);
  bottom->addWidget(kapat);
  auto *lay = new QVBoxLayout(this);
  lay->addLayout(top, 1);
  lay->addLayout(bottom);
  resize(860, 560);

  ui::guard(this, [this] {
    m_dm.openSiniflar(kres::session().term);
    if (!m_dm.tblOgrenimSekli->isOpen())
      m_dm.tblOgrenimSekli->open();
    m_dm.tblDonem->refresh();
    fillTerms(m_kaynak, m_dm, true);
    fillTerms(m_hedef, m_dm, true);
  });
}

TfrmDonemAktar::~TfrmDonemAktar() = default;

// The empty item has ID 0 and stands for the session's term, so there is a source even with
// nothing chosen.
int TfrmDonemAktar::sourceTermId() const {
  const int chosen = m_kaynak->currentData().toInt();
  return chosen > 0 ? chosen : kres::session().term;
}

// Gives 0 when no target is chosen, also for a combo box without items, where toInt() works on an
// invalid QVariant. The transfer methods test for this before they write.
int TfrmDonemAktar::targetTermId() const {
  return m_hedef->currentData().toInt();
}

// Lists the students of a term, matched exactly by the names given. The SQL text and the
// parameters follow the same two tests, so a parameter is set just when its placeholder exists.
// With adi "Ali" and no soyadi, the text gains " and o.ADI = :adi" and soyadi is not set.
void TfrmDonemAktar::loadSource(int term, const QString &adi, const QString &soyadi) {
  QString sql = QStringLiteral("select o.ID, o.ADI, o.SOYADI from OGRENCI o where o.KAYITTURU = 1"
                               " and exists (select 1 from DONEMOGRENCI d where"
                               " d.OGRENCIID = o.ID and d.DONEM = :donem)");
  if (!adi.isEmpty())
    sql += QStringLiteral(" and o.ADI = :adi");
  if (!soyadi.isEmpty())
    sql += QStringLiteral(" and o.SOYADI = :soyadi");
  sql += QStringLiteral(" order by o.ADI, o.SOYADI");
  m_source->close();
  m_source->setSelectSql(sql);
  m_source->setParam(QStringLiteral("donem"), term);
  if (!adi.isEmpty())
    m_source->setParam(QStringLiteral("adi"), adi);
  if (!soyadi.isEmpty())
    m_source->setParam(QStringLiteral("soyadi"), soyadi);
  m_source->open();
  m_sourceTermUsed = term;
}

void TfrmDonemAktar::loadTarget() {
  m_target->close();
  m_target->setSelectSql(QStringLiteral(
      "select o.ID, o.ADI, o.SOYADI from OGRENCI o where o.KAYITTURU = 1"
      " and exists (select 1 from DONEMOGRENCI d where d.OGRENCIID = o.ID and d.DONEM = :donem)"
      " order by o.ADI, o.SOYADI"));
  m_target->setParam(QStringLiteral("donem"), targetTermId());
  m_target->open();
}

void TfrmDonemAktar::Listele() {
  ui::guard(this, [this] {
    loadSource(sourceTermId(), m_adi->text().trimmed(), m_soyadi->text().trimmed());
  });
}

void TfrmDonemAktar::TumOgrenciler() {
  ui::guard(this, [this] { loadSource(kres::session().term, QString(), QString()); });
}

void TfrmDonemAktar::Aktar() {
  ui::guard(this, [this] {
    if (targetTermId() <= 0) {
      ui::msg::uyari(QStringLiteral("Aktarılacak Dönemi Seçmediniz!"), this);
      return;
    }
    if (m_source->isEmpty())
      return;
    const int student = int(m_source->currentId());
    // The source is the term of the listed rows, not what the combo box shows now. If term 3 was
    // listed and the box then set to 5, education rows still come from 3. Without a recorded term
    // it falls back to sourceTermId().
    const int source = m_sourceTermUsed > 0 ? m_sourceTermUsed : sourceTermId();
    TermTransfer(m_dm.tr, source, targetTermId(), m_egitim->isChecked()).run({student});
    m_dm.tr.commitRetaining();
    loadTarget();
  });
}

void TfrmDonemAktar::GeriAl() {
  ui::guard(this, [this] {
    if (targetTermId() <= 0 || m_target->isEmpty())
      return;
    // Removes the enrolment and leaves the student's EGITIMLER rows in place. A later transfer
    // with education finds such a row in the target term and does not copy another.
    fb::Query::execute(m_dm.tr,
                       QStringLiteral("Delete From donemogrenci where ogrenciid=:ogr and "
                                      "donem=:donemi"),
                       {{QStringLiteral("ogr"), m_target->currentId()},
                        {QStringLiteral("donemi"), targetTermId()}});
    m_dm.tr.commitRetaining();
    loadTarget();
  });
}

// Returns true only when the whole run was committed. prepare() receives the run's transaction and
// returns the step, so its statements belong to that transaction and not to m_dm.tr. With 100
// students the batches have 40, 40 and 20, and the bar goes to 40, 80 and 100. An empty list runs
// no step, commits and returns true.
bool TfrmDonemAktar::runBulk(const QList<int> &students, const BulkStep &prepare) {
  // One transaction for the whole run: a cancel or an error leaves the terms
  // as they were.
  fb::Transaction t(m_dm.db);
  m_cancel = false;
  m_running = true;
  for (QPushButton *b : m_commands)
    b->setEnabled(false);
  m_iptal->setEnabled(true);
  m_progress->setRange(0, int(students.size()));
  m_progress->setValue(0);
  bool done = false;
  const bool ok = ui::guard(this, [&] {
    const std::function<void(const QList<int> &)> step = prepare(t);
    for (qsizetype at = 0; at < students.size() && !m_cancel; at += kBatch) {
      const QList<int> batch = students.mid(at, kBatch);
      step(batch);
      for (qsizetype i = at; i < at + batch.size() && !m_cancel; ++i)
        if (onProgress)
          onProgress(int(i + 1));
      m_progress->setValue(int(at + batch.size()));
      // Delivers waiting clicks; without it the İptal button could not act while this loop runs. A
      // click here sets m_cancel, and the next batch is not started.
      QCoreApplication::processEvents();
    }
    // Tested again after the loop, so a cancel during the last batch still rolls everything back.
    if (m_cancel) {
      t.rollback();
    } else {
      t.commit();
      done = true;
    }
  });
  // After an exception the transaction may or may not still be open, hence the isActive() test.
  if (!ok && t.isActive())
    t.rollback();
  m_running = false;
  m_iptal->setEnabled(false);
  for (QPushButton *b : m_commands)
    b->setEnabled(true);
  m_progress->setValue(0);
  ui::guard(this, [this] { loadTarget(); });
  return done;
}

void TfrmDonemAktar::TumunuAktar() {
  if (targetTermId() <= 0) {
    ui::msg::uyari(QStringLiteral("Aktarılacak Dönemi Seçmediniz!"), this);
    return;
  }
  // The IDs, terms and check box are read before the run, since runBulk() lets events through and
  // the user could change the choices meanwhile.
  QList<int> students;
  for (int r = 0; r < m_source->rowCount(); ++r)
    students << m_source->value(r, QStringLiteral("ID")).toInt();
  const int source = m_sourceTermUsed > 0 ? m_sourceTermUsed : sourceTermId();
  const int target = targetTermId();
  const bool education = m_egitim->isChecked();
  // std::function needs a callable that can be copied, so the transfer sits behind a shared_ptr
  // and copies of the step share one set of statements. The outer lambda can capture by reference
  // because runBulk() calls it before returning.
  runBulk(students, [&](fb::Transaction &t) {
    auto transfer = std::make_shared<TermTransfer>(t, source, target, education);
    return [transfer](const QList<int> &batch) { transfer->run(batch); };
  });
}

void TfrmDonemAktar::TumunuGeriAl() {
  if (targetTermId() <= 0)
    return;
  // Takes the listed students, not everyone enrolled in the term: those with a KAYITTURU other
  // than 1 are not in m_target and keep their enrolment. As in GeriAl(), education rows stay.
  QList<int> students;
  for (int r = 0; r < m_target->rowCount(); ++r)
    students << m_target->value(r, QStringLiteral("ID")).toInt();
  const int target = targetTermId();
  runBulk(students, [&](fb::Transaction &t) {
    auto undo = std::make_shared<BatchStatement>(
        t, QStringLiteral("delete from DONEMOGRENCI where DONEM = :hedef and OGRENCIID in (%1)"));
    undo->bind(QStringLiteral("hedef"), target);
    return [undo](const QList<int> &batch) { undo->run(batch); };
  });
}

// Sets a flag and nothing more; runBulk() does the rollback when it next looks. Outside a run the
// call has no effect.
void TfrmDonemAktar::Iptal() {
  if (m_running)
    m_cancel = true;
}
