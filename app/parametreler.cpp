/*
 * Shows and edits the parameters row and the SMS accounts in one dialog. The form is bound to
 * dm.tblParametre and the grid to dm.tblSmsFirmalari; both belong to the data module, so their
 * state outlives the dialog. Two datasets of the dialog's own feed the form's lookups. Edits
 * gather in the bound datasets until Kaydet posts them, commits the shared transaction and closes.
 * Leaving through reject cancels edits that were not posted yet.
 */
#include "app/parametreler.h"

#include "app/session.h"
#include "ui/enternavigation.h"
#include "ui/fieldform.h"
#include "ui/grid.h"
#include "ui/guard.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TfrmParametreler::TfrmParametreler(TdModulKres &dm, QWidget *parent) : QDialog(parent), m_dm(dm) {
  setWindowTitle(QStringLiteral("Parametreler"));
  setAccessibleName(windowTitle());
  setObjectName(QStringLiteral("TfrmParametreler"));

  // Both lookup datasets have the dialog as parent and go away with it. They read on the shared
  // transaction dm.tr.
  m_gelir = new fb::Dataset(dm.tr, this);
  m_gelir->setSelectSql(QStringLiteral("select * from GELIRTAN"));
  m_stok = new fb::Dataset(dm.tr, this);
  m_stok->setSelectSql(QStringLiteral("select * from stoklar"));
  // The lookups are opened here, before the form is given them. The opens share one guarded block:
  // an exception from one skips those after it.
  ui::guard(this, [this, &dm] {
    m_gelir->open();
    m_stok->open();
    // Opened at login; opened here too when the screen is reached otherwise.
    for (fb::Dataset *d : {dm.tblParametre, dm.tblSmsFirmalari})
      if (!d->isOpen())
        d->open();
  });

  using ui::FieldKind;
  // One option set per table, because the two Lookup fields choose from different lists:
  // PESINSATIS_KASAGELIRID from GELIRTAN, OGRENCIFATURAURUN from stoklar.
  ui::FieldOptions gelir;
  gelir.lookup = m_gelir;
  gelir.lookupDisplay = QStringLiteral("GELIRADI");
  ui::FieldOptions stok;
  stok.lookup = m_stok;
  stok.lookupDisplay = QStringLiteral("STOKADI");
  m_form = new ui::FieldForm(this);
  m_form->setFields({
      {QStringLiteral("En Son Girilen Öğrenci No"), QStringLiteral("OGRENCINO"),
       FieldKind::Integer},
      {QStringLiteral("Sözleşme Peşinat Ödemelerinde Kullanılacak Kasa İşlem Türü"),
       QStringLiteral("PESINSATIS_KASAGELIRID"), FieldKind::Lookup, gelir},
      {QStringLiteral("Faturada Kullanılacak Öğrenci Ödeme Türü"),
       QStringLiteral("OGRENCIFATURAURUN"), FieldKind::Lookup, stok},
      {QStringLiteral("1 Günlük Devamsızlık Ücreti"), QStringLiteral("DEVAMSIZLIKUCRETI"),
       FieldKind::Money},
      {QStringLiteral("Açılışta Hatırlatma Gösterme"), QStringLiteral("HATIRLATMAGOSTERME"),
       FieldKind::Flag},
      {QStringLiteral("Açılışta Doğum Günü Yaklaşanları Gösterme"),
       QStringLiteral("DOGUMGUNUYAKLASANGOSTERME"), FieldKind::Flag},
  });
  m_form->setDataset(dm.tblParametre);
  ui::installEnterNavigation(m_form);

  // SMS accounts, edited in place.
  auto *smsBox = new QGroupBox(QStringLiteral("Sms Ayarları"), this);
  ui::GridColumn sifre{
      QStringLiteral("Şifre"), QStringLiteral("SIFRE"), ui::ColumnFormat::Password, {.width = 100}};
  m_sms = new ui::Grid(smsBox);
  m_sms->setCaption(smsBox->title());
  m_sms->setColumns({
      {QStringLiteral("Aktif"), QStringLiteral("AKTIF"), ui::ColumnFormat::Flag, {.width = 50}},
      {QStringLiteral("Firma Adı"),
       QStringLiteral("FIRMAADI"),
       ui::ColumnFormat::Text,
       {.width = 190}},
      {QStringLiteral("Kullanıcı Adı"),
       QStringLiteral("KULLANICIADI"),
       ui::ColumnFormat::Text,
       {.width = 130}},
      sifre,
      {QStringLiteral("Başlık"), QStringLiteral("BASLIK"), ui::ColumnFormat::Text, {.width = 110}},
      {QStringLiteral("Özel Alan-1"),
       QStringLiteral("OZELALAN1"),
       ui::ColumnFormat::Text,
       {.width = 100}},
      {QStringLiteral("Özel Alan-2"),
       QStringLiteral("OZELALAN2"),
       ui::ColumnFormat::Text,
       {.width = 100}},
      {QStringLiteral("Özel Alan-3"),
       QStringLiteral("OZELALAN3"),
       ui::ColumnFormat::Text,
       {.width = 100}},
  });
  m_sms->setReadOnly(false);
  m_sms->setAllowAppend(true);
  m_sms->setFilterRowVisible(false);
  m_sms->setDataset(dm.tblSmsFirmalari);

  // The navigator: insert, delete, edit, post.
  fb::Dataset *smsRows = dm.tblSmsFirmalari;
  // The button faces are bare symbols, so the word goes into the tooltip and the accessible name,
  // where a screen reader can find it.
  auto nav = [smsBox](const QString &text, const QString &name) {
    auto *b = new QToolButton(smsBox);
    b->setText(text);
    b->setToolTip(name);
    b->setAccessibleName(name);
    return b;
  };
  auto *ekle = nav(QStringLiteral("+"), QStringLiteral("Ekle"));
  auto *sil = nav(QStringLiteral("−"), QStringLiteral("Sil"));
  auto *duzelt = nav(QStringLiteral("✎"), QStringLiteral("Düzelt"));
  auto *kaydetSatir = nav(QStringLiteral("✓"), QStringLiteral("Kaydet"));
  connect(ekle, &QToolButton::clicked, this,
          [this, smsRows] { ui::guard(this, [smsRows] { smsRows->append(); }); });
  connect(sil, &QToolButton::clicked, this, [this, smsRows] {
    ui::guard(this, [smsRows] {
      // Without a current row, as in an empty list, there is nothing to delete.
      if (smsRows->currentRow() < 0)
        return;
      // A row still being inserted has not been posted, so it is dropped by cancelling the insert.
      // Any other row is deleted with remove().
      if (smsRows->state() == fb::AbstractDataset::State::Insert)
        smsRows->cancel();
      else
        smsRows->remove();
    });
  });
  // Leaves the dataset alone and just moves the focus into the table, where the cells are edited.
  connect(duzelt, &QToolButton::clicked, this, [this] {
    if (m_sms->view())
      m_sms->view()->setFocus();
  });
  connect(kaydetSatir, &QToolButton::clicked, this, [this, smsRows] {
    ui::guard(this, [smsRows] {
      // Posts the pending row without committing. The commit comes with Kaydet, or with whatever
      // else commits dm.tr.
      if (smsRows->isModified())
        smsRows->post();
    });
  });
  auto *navRow = new QHBoxLayout;
  for (QToolButton *b : {ekle, sil, duzelt, kaydetSatir})
    navRow->addWidget(b);
  navRow->addStretch();
  auto *sl = new QVBoxLayout(smsBox);
  sl->addLayout(navRow);
  sl->addWidget(m_sms, 1);

  auto *kaydet = new QPushButton(QStringLiteral("&Kaydet"), this);
  kaydet->setAccessibleName(QStringLiteral("Kaydet"));
  auto *kapat = new QPushButton(QStringLiteral("Kapa&t"), this);
  kapat->setAccessibleName(QStringLiteral("Kapat"));
  // Push buttons in a QDialog are auto-default, so Enter in a field could press one of them. Both
  // are switched off to keep Enter for moving through the form.
  kaydet->setAutoDefault(false);
  kapat->setAutoDefault(false);
  connect(kaydet, &QPushButton::clicked, this, [this] { Kaydet(); });
  // Esc and the window's close button end in the same virtual reject(), so all three ways out
  // cancel pending edits alike.
  connect(kapat, &QPushButton::clicked, this, &TfrmParametreler::reject);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(kaydet);
  buttons->addWidget(kapat);

  auto *lay = new QVBoxLayout(this);
  lay->addWidget(m_form);
  lay->addWidget(smsBox, 1);
  lay->addLayout(buttons);
  resize(940, 600);
}

TfrmParametreler::~TfrmParametreler() = default;

// Both posts come before the commit, and accept() comes last. An exception on the way skips the
// remaining steps, so the dialog is not accepted. The result is the one ui::guard returns.
bool TfrmParametreler::Kaydet() {
  return ui::guard(this, [this] {
    // Takes in a grid row the user typed but did not confirm with the ✓ button.
    if (m_dm.tblSmsFirmalari->isModified())
      m_dm.tblSmsFirmalari->post();
    if (m_dm.tblParametre->isModified())
      m_dm.tblParametre->post();
    // A retaining commit makes the work permanent but keeps the transaction context, so the shared
    // datasets can go on using it. It covers everything pending in dm.tr, including rows posted or
    // removed earlier with the grid's buttons.
    m_dm.tr.commitRetaining();
    accept();
  });
}

// The datasets are shared, so an edit left pending would outlive the dialog. Cancelling reaches
// unposted changes only: rows already posted or removed stay in the transaction.
void TfrmParametreler::reject() {
  if (m_dm.tblParametre->isModified())
    m_dm.tblParametre->cancel();
  if (m_dm.tblSmsFirmalari->isModified())
    m_dm.tblSmsFirmalari->cancel();
  QDialog::reject();
}
