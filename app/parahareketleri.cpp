/*
 * Lists the rows of PARAHAREKETKAYDI in a read-only grid, narrowed by date, table, user and record
 * number. The input boxes are gathered into one filter value, a free function turns that into SQL
 * text with named parameters, and the result is applied to the dataset behind the grid. The query
 * builder touches neither widgets nor the connection, so it can be called without the dialog. The
 * dataset reads through the dialog's own transaction member, which therefore has to outlive it.
 */
#include "app/parahareketleri.h"

#include "data/fb/dataset.h"
#include "ui/editors.h"
#include "ui/grid.h"
#include "ui/gridexport.h"
#include "ui/guard.h"
#include "ui/msg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kres {

// These names fill the table box and are also compared with the TABLO column unchanged, so their
// spelling must match what the log holds.
QStringList paraHareketiTablolari() {
  return {QStringLiteral("SOZLESME"), QStringLiteral("SENETLER"), QStringLiteral("KASA"),
          QStringLiteral("FATURA"), QStringLiteral("FATURADETAY")};
}

// A criterion adds its condition and its parameter together, or neither; an empty filter therefore
// has no WHERE and selects the whole log.
queries::Sql paraHareketleriSorgusu(const ParaHareketiFiltresi &f) {
  queries::Sql q;
  QStringList where;
  if (f.from.isValid()) {
    where << QStringLiteral("ZAMAN >= :t1");
    q.params.insert(QStringLiteral("t1"), f.from.startOfDay());
  }
  // The last day counts in full: a filter up to 31 March becomes ZAMAN < 1 April 00:00, which
  // still takes in an entry of 31 March 23:59.
  if (f.to.isValid()) {
    where << QStringLiteral("ZAMAN < :t2");
    q.params.insert(QStringLiteral("t2"), f.to.addDays(1).startOfDay());
  }
  if (!f.table.isEmpty()) {
    where << QStringLiteral("TABLO = :tablo");
    q.params.insert(QStringLiteral("tablo"), f.table);
  }
  // A prefix match without regard to case: "ma" finds "Mavi". Blanks alone count as no filter, and
  // the value is cut to the 50 characters the input box allows.
  if (!f.user.trimmed().isEmpty()) {
    where << QStringLiteral("UPPER(KULLANICI) STARTING WITH UPPER(:kullanici)");
    q.params.insert(QStringLiteral("kullanici"), f.user.trimmed().left(50));
  }
  if (f.recordId > 0) {
    where << QStringLiteral("KAYITID = :kayit");
    q.params.insert(QStringLiteral("kayit"), f.recordId);
  }
  q.text = QStringLiteral("SELECT ID, ZAMAN, KULLANICI, BILGISAYAR, ADRES, VTKULLANICI, TABLO,"
                          " KAYITID, ISLEM, SUBENO, ESKIDEGER, YENIDEGER FROM PARAHAREKETKAYDI");
  if (!where.isEmpty())
    q.text += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
  // ID settles the order of entries that share the same time.
  q.text += QStringLiteral(" ORDER BY ZAMAN DESC, ID DESC");
  return q;
}

} // namespace kres

namespace {

// The parent is the context of the connection, so a callback that captures it is dropped once the
// parent is gone.
QPushButton *button(QWidget *parent, QBoxLayout *into, const QString &caption,
                    const std::function<void()> &f) {
  auto *b = new QPushButton(caption, parent);
  b->setAccessibleName(caption);
  QObject::connect(b, &QPushButton::clicked, parent, f);
  into->addWidget(b);
  return b;
}

} // namespace

TfrmParaHareketleriKaydi::TfrmParaHareketleriKaydi(fb::Connection &db, QWidget *parent)
    : QDialog(parent), m_tr(db) {
  setWindowTitle(QStringLiteral("Para Hareketleri Kaydı"));
  setAccessibleName(windowTitle());
  setObjectName(QStringLiteral("TfrmParaHareketleriKaydi"));
  m_kayitlar = new fb::Dataset(m_tr, this);

  auto *v = new QVBoxLayout(this);
  auto *intro = new QLabel(QStringLiteral("Sözleşme, senet, kasa ve fatura kayıtlarında yapılan "
                                          "her ekleme, değişiklik ve silme burada listelenir. "
                                          "Bu kayıtlar değiştirilemez ve silinemez."),
                           this);
  intro->setWordWrap(true);
  v->addWidget(intro);

  auto *filters = new QHBoxLayout;
  const auto labelled = [&](const QString &caption, QWidget *w) {
    filters->addWidget(new QLabel(caption, this));
    w->setAccessibleName(caption);
    filters->addWidget(w);
  };
  m_from = new ui::DateEdit(this);
  m_to = new ui::DateEdit(this);
  // addMonths stops at the end of a shorter month: opened on 31 March, the list starts on the last
  // day of February.
  m_from->setDate(QDate::currentDate().addMonths(-1));
  m_to->setDate(QDate::currentDate());
  labelled(QStringLiteral("Başlangıç Tarihi"), m_from);
  labelled(QStringLiteral("Bitiş Tarihi"), m_to);
  m_table = new QComboBox(this);
  // The null data of this entry reaches the query as an empty table name, meaning no table
  // condition.
  m_table->addItem(QStringLiteral("Tümü"), QString());
  for (const QString &t : kres::paraHareketiTablolari())
    m_table->addItem(t, t);
  labelled(QStringLiteral("Tablo"), m_table);
  m_user = new QLineEdit(this);
  m_user->setMaxLength(50);
  labelled(QStringLiteral("Kullanıcı"), m_user);
  m_id = new QLineEdit(this);
  // Keeps the number within what toInt() can return. A typed 0 is still let through as unfinished
  // input and then means no record filter.
  m_id->setValidator(new QIntValidator(1, std::numeric_limits<int>::max(), m_id));
  m_id->setMaximumWidth(90);
  labelled(QStringLiteral("Kayıt No"), m_id);
  button(this, filters, QStringLiteral("Listele"), [this] { Listele(); })->setDefault(true);
  filters->addStretch();
  v->addLayout(filters);

  m_grid = new ui::Grid(this);
  m_grid->setCaption(windowTitle());
  m_grid->setStorageName(QStringLiteral("TfrmParaHareketleriKaydi"));
  using ui::ColumnFormat;
  m_grid->setColumns({
      {QStringLiteral("Zaman"),
       QStringLiteral("ZAMAN"),
       ColumnFormat::DateTime,
       {.width = 130, .summary = ui::Summary::Count}},
      {QStringLiteral("Kullanıcı"),
       QStringLiteral("KULLANICI"),
       ColumnFormat::Text,
       {.width = 100}},
      {QStringLiteral("Bilgisayar"),
       QStringLiteral("BILGISAYAR"),
       ColumnFormat::Text,
       {.width = 110}},
      {QStringLiteral("Adres"), QStringLiteral("ADRES"), ColumnFormat::Text, {.visible = false}},
      {QStringLiteral("Veritabanı Kullanıcısı"),
       QStringLiteral("VTKULLANICI"),
       ColumnFormat::Text,
       {.visible = false}},
      {QStringLiteral("Tablo"), QStringLiteral("TABLO"), ColumnFormat::Text, {.width = 95}},
      {QStringLiteral("Kayıt No"), QStringLiteral("KAYITID"), ColumnFormat::Number, {.width = 70}},
      {QStringLiteral("İşlem"), QStringLiteral("ISLEM"), ColumnFormat::Text, {.width = 80}},
      {QStringLiteral("Şube No"), QStringLiteral("SUBENO"), ColumnFormat::Text, {.width = 60}},
      {QStringLiteral("Eski Değerler"),
       QStringLiteral("ESKIDEGER"),
       ColumnFormat::Text,
       {.width = 330}},
      {QStringLiteral("Yeni Değerler"),
       QStringLiteral("YENIDEGER"),
       ColumnFormat::Text,
       {.width = 330}},
  });
  m_grid->setReadOnly(true);
  m_grid->setFilterRowVisible(true);
  m_grid->setFooterVisible(true);
  m_grid->setDataset(m_kayitlar);
  m_grid->restoreLayout();
  v->addWidget(m_grid, 1);

  auto *bottom = new QHBoxLayout;
  bottom->addStretch();
  button(this, bottom, QStringLiteral("Excel'e Aktar"), [this] { ExceleAktar(); });
  button(this, bottom, QStringLiteral("Kapat"), [this] { reject(); });
  v->addLayout(bottom);
  resize(1300, 640);
  // Comes last because it reads the filter boxes and fills the dataset set up above.
  Listele();
}

// Left to the QObject parent, both would be deleted only after the member transaction had been
// destroyed. The grid goes first because it displays the dataset.
TfrmParaHareketleriKaydi::~TfrmParaHareketleriKaydi() {
  delete m_grid;
  delete m_kayitlar;
}

kres::ParaHareketiFiltresi TfrmParaHareketleriKaydi::filtre() const {
  kres::ParaHareketiFiltresi f;
  f.from = m_from->date();
  f.to = m_to->date();
  f.table = m_table->currentData().toString();
  f.user = m_user->text();
  f.recordId = m_id->text().toInt();
  return f;
}

void TfrmParaHareketleriKaydi::Listele() {
  // An empty box leaves that side open, but an unreadable date must stop here: the query would
  // drop its bound and list more than was asked for. The rows already shown stay.
  if ((!m_from->isEmpty() && !m_from->date().isValid()) ||
      (!m_to->isEmpty() && !m_to->date().isValid())) {
    ui::msg::uyari(QStringLiteral("Geçerli bir tarih giriniz."), this);
    return;
  }
  ui::guard(this, [this] {
    // The query is replaced while the dataset is closed; reopening reads the log again even when
    // the filters are unchanged.
    m_kayitlar->close();
    kres::queries::apply(*m_kayitlar, kres::paraHareketleriSorgusu(filtre()));
    m_kayitlar->open();
  });
}

// Exports from the grid, so filter changes not yet listed have no effect on the result.
void TfrmParaHareketleriKaydi::ExceleAktar() {
  ui::exportGrid(*m_grid, QStringLiteral("xls"), this);
}
