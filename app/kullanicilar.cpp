/*
 * Lists the program's users and edits one of them at a time in a card. The list and the card work
 * on one dataset and one transaction: the list sets the current row, the card binds its form to
 * it, and saving or deleting commits through the list's transaction. Leaving the card cancels what
 * was not posted. After each card the logged-in user's row is read again into the session, since
 * it may be the one that was edited.
 */
#include "app/kullanicilar.h"

#include "app/session.h"
#include "data/password.h"
#include "ui/editors.h"
#include "ui/enternavigation.h"
#include "ui/fieldform.h"
#include "ui/grid.h"
#include "ui/gridexport.h"
#include "ui/guard.h"
#include "ui/msg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Buttons in a QDialog are auto-default unless told otherwise, and Enter in a text box would then
// press one of them.
QPushButton *button(QWidget *parent, const QString &caption) {
  auto *b = new QPushButton(caption, parent);
  b->setAccessibleName(caption);
  b->setAutoDefault(false);
  return b;
}

} // namespace

// The list is built on first use and shared afterwards. Its order is the order of the tick boxes
// on the card, and each column becomes a bound field there, so an entry needs a column of the same
// name in KULLANICILAR.
const QList<UserRight> &userRights() {
  static const QList<UserRight> rights{
      {QStringLiteral("TAMYETKI"), QStringLiteral("Kullanıcı Tanımlamalarını Görebilir")},
      {QStringLiteral("KASAGOREBILIR"), QStringLiteral("Kasa Ekranını Görebilir")},
      {QStringLiteral("SOZLESMEGOREBILIR"), QStringLiteral("Sözleşme Ekranını Görebilir")},
      {QStringLiteral("PERSONELGOREBILIR"), QStringLiteral("Personel Ekranını Görebilir")},
      {QStringLiteral("KASARAPORGOREBILIR"), QStringLiteral("Kasa Raporlarını Görebilir")},
      {QStringLiteral("SOZLESMERAPORGOREBILIR"), QStringLiteral("Sözleşme Raporlarını Görebilir")},
      {QStringLiteral("DEMIRBASGOREBILIR"), QStringLiteral("Demirbaş Ekranını Görebilir")},
      {QStringLiteral("SOZLESMEYAPABILIR"), QStringLiteral("Sözleşme Yapabilir")},
      {QStringLiteral("SENETODEYEBILIR"), QStringLiteral("Senet Ödeyebilir")},
      {QStringLiteral("SENETSILEBILIR"), QStringLiteral("Senet İptal Edebilir")},
      {QStringLiteral("SADECEKENDISINIFINIGORSUN"), QStringLiteral("Sadece Kendi Sınıfını Görsün")},
      {QStringLiteral("SOZLESMESILEBILIR"), QStringLiteral("Sözleşme Silebilir")},
      {QStringLiteral("KASASILEBILIR"), QStringLiteral("Kasa Silebilir")},
      {QStringLiteral("ETKINLIKGOREBILIR"), QStringLiteral("Etkinlik Düzenleyebilir")},
      {QStringLiteral("FATURALARIGOSTER"), QStringLiteral("Faturaları Görebilir")},
      {QStringLiteral("CARILERIGOSTER"), QStringLiteral("Carileri Görebilir")},
      {QStringLiteral("ONKAYITALABILIR"), QStringLiteral("Ön Kayıt Alabilir")},
      {QStringLiteral("RANDEVUGOREBILIR"), QStringLiteral("Randevu Görebilir")},
  };
  return rights;
}

namespace kres {
void refreshLoggedInUser(TdModulKres &dm) {
  fb::Dataset &u = *dm.tblKullanici;
  // With the table closed there is nothing to read, and the session keeps the row it has.
  if (!u.isOpen())
    return;
  u.refresh();
  // The row is built aside and put in place whole. Keys are in upper case whatever the dataset
  // reports, so "Adi" is stored as "ADI". If the user's row is gone, the session gets an empty map
  // and not the old rights.
  QVariantMap row;
  if (!u.isEmpty())
    for (const QString &f : u.fieldNames())
      row.insert(f.toUpper(), u.value(f));
  session().user = row;
}
} // namespace kres

// ---------------------------------------------------------------------------
// User card

TfrmKullaniciEkle::TfrmKullaniciEkle(TdModulKres &dm, fb::Dataset &users, fb::Transaction &tr,
                                     QWidget *parent)
    : QDialog(parent), m_dm(dm), m_users(users), m_tr(tr) {
  setWindowTitle(QStringLiteral("Kullanıcı Kartı"));
  setAccessibleName(windowTitle());
  setObjectName(QStringLiteral("TfrmKullaniciEkle"));

  auto *heading = new QLabel(QStringLiteral("Kullanıcı Tanımlama Ekranı"), this);
  QFont f = heading->font();
  f.setBold(true);
  f.setPointSizeF(f.pointSizeF() * 1.3);
  heading->setFont(f);
  auto *intro = new QLabel(
      QStringLiteral("Bu ekranda programı kullanacak kişilerin tanımlamasını yapabilirsiniz."),
      this);

  // The lists behind the three choices: the staff list opens with the card.
  ui::guard(this, [&dm] {
    // Branches and staff are read again for each card, so that entries added since the last one
    // can be chosen. The classes are opened just once, for the session's term, and an already open
    // list is left as it is.
    for (fb::Dataset *d : {dm.tblKurum, dm.tblPersonel})
      if (!d->isOpen())
        d->open();
      else
        d->refresh();
    if (!dm.tblSiniflar->isOpen())
      dm.openSiniflar(kres::session().term);
  });

  using ui::FieldKind;
  // The key is what goes into the user's row and the display column is what is shown: for "Şube"
  // the row holds SUBENO while the list shows SUBE.
  auto lookup = [](fb::AbstractDataset *ds, const QString &key, const QString &display) {
    ui::FieldOptions o;
    o.lookup = ds;
    o.lookupKey = key;
    o.lookupDisplay = display;
    return o;
  };
  QList<ui::Field> fields{
      {QStringLiteral("Kullanıcı Adı"), QStringLiteral("ADI"), FieldKind::Text},
      {QStringLiteral("Şube"), QStringLiteral("SUBENO"), FieldKind::Lookup,
       lookup(dm.tblKurum, QStringLiteral("SUBENO"), QStringLiteral("SUBE"))},
      {QStringLiteral("Personel"), QStringLiteral("ILISKILIPERSONEL"), FieldKind::Lookup,
       lookup(dm.tblPersonel, QStringLiteral("ID"), QStringLiteral("ADISOYADI"))},
      {QStringLiteral("Sınıfı"), QStringLiteral("SINIFI"), FieldKind::Lookup,
       lookup(dm.tblSiniflar, QStringLiteral("ID"), QStringLiteral("SINIFADI"))},
  };
  // One options value serves all 18 rights, which puts them under a single heading, apart from the
  // four fields above.
  ui::FieldOptions right;
  right.group = QStringLiteral("Yetkileri");
  for (const UserRight &r : userRights())
    fields.append({r.caption, r.column, FieldKind::Flag, right});
  m_form = new ui::FieldForm(this);
  m_form->setGroupColumns(QStringLiteral("Yetkileri"), 2);
  m_form->setFields(fields);
  m_form->setDataset(&users);

  // The password box is not bound: it starts empty and a verifier of what is
  // typed replaces the stored one on "Kaydet".
  // It sits on the user name's row, right after it.
  m_password = new QLineEdit(this);
  m_password->setAccessibleName(QStringLiteral("Şifresi"));
  // The box is kept out of the form's fields, so Kaydet and reject have to deal with its text
  // themselves.
  ui::setHashPasswordMask(m_password);
  auto *pwLabel = new QLabel(QStringLiteral("Şifresi"), this);
  pwLabel->setBuddy(m_password);
  QWidget *adi = m_form->editor(QStringLiteral("ADI"));
  // Without an editor for ADI, or with one whose parent has no grid layout, grid stays null and
  // the password gets a row of its own above the form.
  auto *grid = adi ? qobject_cast<QGridLayout *>(adi->parentWidget()->layout()) : nullptr;
  QHBoxLayout *pw = nullptr;
  if (grid) {
    int r, c, rs, cs;
    // The cell and its span must be read before the editor is taken out, because afterwards the
    // grid no longer knows its place.
    grid->getItemPosition(grid->indexOf(adi), &r, &c, &rs, &cs);
    auto *holder = new QWidget(adi->parentWidget());
    auto *hl = new QHBoxLayout(holder);
    hl->setContentsMargins(0, 0, 0, 0);
    // removeWidget neither deletes nor hides the editor. The holder's layout then takes it over
    // together with the label and the password box, and the holder moves into the old cell with
    // the same span.
    grid->removeWidget(adi);
    hl->addWidget(adi, 1);
    hl->addWidget(pwLabel);
    hl->addWidget(m_password, 1);
    grid->addWidget(holder, r, c, rs, cs);
  } else {
    pw = new QHBoxLayout;
    pw->addWidget(pwLabel);
    pw->addWidget(m_password, 1);
  }

  auto *kaydet = button(this, QStringLiteral("Kaydet"));
  auto *sil = button(this, QStringLiteral("Kullanıcı Sil"));
  auto *kapat = button(this, QStringLiteral("Kapat"));
  connect(kaydet, &QPushButton::clicked, this, [this] { Kaydet(); });
  connect(sil, &QPushButton::clicked, this, [this] { KullaniciSil(); });
  // Connected to this class's reject, as Esc is through the virtual call, so both ways cancel the
  // pending edit.
  connect(kapat, &QPushButton::clicked, this, &TfrmKullaniciEkle::reject);
  auto *buttons = new QHBoxLayout;
  buttons->addWidget(sil);
  buttons->addStretch();
  buttons->addWidget(kaydet);
  buttons->addWidget(kapat);

  auto *lay = new QVBoxLayout(this);
  lay->addWidget(heading);
  lay->addWidget(intro);
  if (pw)
    lay->addLayout(pw);
  lay->addWidget(m_form, 1);
  lay->addLayout(buttons);
  // The password box comes right after the user name.
  setTabOrder(m_form->editor(QStringLiteral("ADI")), m_password);
  // The pairs have to be set in this order to form one chain: name, password, branch.
  setTabOrder(m_password, m_form->editor(QStringLiteral("SUBENO")));
  ui::installEnterNavigation(this);
  resize(640, 620);
}

// The steps depend on each other: an exception in the post or the commit skips accept(), and the
// card stays open with the typed values.
bool TfrmKullaniciEkle::Kaydet() {
  return ui::guard(this, [this] {
    // There may be no row left, for instance after the last user was deleted from the open card.
    if (m_users.currentRow() < 0)
      return;
    // The verifier is set before the test for changes, so that a new password alone also counts as
    // a change and is posted.
    if (!m_password->text().isEmpty())
      m_users.setValue(QStringLiteral("SIFRESI"), kres::makeVerifier(m_password->text()));
    if (m_users.isModified())
      m_users.post();
    // A retaining commit keeps the transaction going, so the list that shares it can stay open
    // behind the card.
    m_tr.commitRetaining();
    m_password->clear();
    accept();
  });
}

void TfrmKullaniciEkle::KullaniciSil() {
  ui::guard(this, [this] {
    if (m_users.currentRow() < 0)
      return;
    if (!ui::msg::sor(QStringLiteral("Onay"), QStringLiteral("Silmek İstiyor musunuz?"),
                      ui::msg::Icon::Warning, this))
      return;
    // A row still being inserted is not in the table yet, so it is dropped from the dataset; a
    // stored one needs a real delete.
    if (m_users.state() == fb::AbstractDataset::State::Insert)
      m_users.cancel();
    else
      m_users.remove();
    m_tr.commitRetaining();
  });
}

// The pending row is cancelled before the card closes, because the dataset belongs to the list and
// outlives the card. A typed password needs no undoing, as it reaches the row only in Kaydet.
void TfrmKullaniciEkle::reject() {
  if (m_users.isModified())
    m_users.cancel();
  QDialog::reject();
}

// ---------------------------------------------------------------------------
// User list

TfrmKullanicilar::TfrmKullanicilar(TdModulKres &dm, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_tr(std::make_unique<fb::Transaction>(dm.db)) {
  setWindowTitle(QStringLiteral("Kullanıcılar"));
  setAccessibleName(windowTitle());
  setObjectName(QStringLiteral("TfrmKullanicilar"));

  // The dataset hangs on this screen's transaction and not on the one in dm, so commits made here
  // do not commit edits pending on other screens.
  m_list = new fb::Dataset(*m_tr, this);
  m_list->setSelectSql(QStringLiteral("select * from KULLANICILAR"));
  m_grid = new ui::Grid(this);
  m_grid->setCaption(windowTitle());
  ui::GridColumn adi{QStringLiteral("Kullanıcı Adı"), QStringLiteral("ADI")};
  adi.options.summary = ui::Summary::Count;
  m_grid->setColumns({adi, {QStringLiteral("Şube"), QStringLiteral("SUBENO")}});
  m_grid->setReadOnly(true);
  m_grid->setFooterVisible(true);
  m_grid->setColumnsFillWidth(true);
  m_grid->setDataset(m_list);
  connect(m_grid, &ui::Grid::rowDoubleClicked, this, [this] { Incele(); });

  auto *yeni = button(this, QStringLiteral("Yeni Kullanıcı"));
  auto *incele = button(this, QStringLiteral("İncele"));
  auto *excel = button(this, QStringLiteral("Excel'e Aktar"));
  auto *kapat = button(this, QStringLiteral("Kapat"));
  connect(yeni, &QPushButton::clicked, this, [this] { YeniKullanici(); });
  connect(incele, &QPushButton::clicked, this, [this] { Incele(); });
  connect(excel, &QPushButton::clicked, this, [this] { ExceleAktar(); });
  connect(kapat, &QPushButton::clicked, this, &QDialog::reject);
  auto *buttons = new QHBoxLayout;
  buttons->addWidget(yeni);
  buttons->addWidget(incele);
  buttons->addWidget(excel);
  buttons->addStretch();
  buttons->addWidget(kapat);
  auto *lay = new QVBoxLayout(this);
  lay->addWidget(m_grid, 1);
  lay->addLayout(buttons);
  resize(520, 420);

  // openCard calls this without testing it, so whoever replaces it must put in something callable.
  runCard = [](TfrmKullaniciEkle &card) { card.exec(); };
  ui::guard(this, [this] { m_list->open(); });
}

// The list is deleted by hand because of the order of destruction: the member m_tr goes before
// QObject deletes the children, and the dataset would then outlive the transaction it refers to.
TfrmKullanicilar::~TfrmKullanicilar() {
  // Work not committed by the card goes with the screen.
  delete m_list;
  m_list = nullptr;
}

// The card lives on the stack, so runCard has to block until the card is finished with; a card
// merely shown would vanish on return.
void TfrmKullanicilar::openCard() {
  TfrmKullaniciEkle card(m_dm, *m_list, *m_tr, this);
  runCard(card);
  // Kaydet and reject leave nothing pending, but a replaced runCard may return without calling
  // either.
  if (m_list->isModified())
    m_list->cancel();
  // One's own rights reach the screens opened from now on.
  kres::refreshLoggedInUser(m_dm);
}

void TfrmKullanicilar::YeniKullanici() {
  ui::guard(this, [this] {
    // append makes the new row the current one, which is how the card comes to show an empty user.
    // If it throws, no card opens.
    m_list->append();
    openCard();
  });
}

void TfrmKullanicilar::Incele() {
  ui::guard(this, [this] {
    if (m_list->isEmpty())
      return;
    openCard();
  });
}

void TfrmKullanicilar::ExceleAktar() {
  ui::exportGrid(*m_grid, QStringLiteral("xls"), this);
}
