/*
 * Edits the branches of the institution, with a list of them beside a form. Both are bound to the
 * data module's own branch table, so choosing a row in the list changes what the form shows and
 * what saving or deleting acts on. That table and its transaction are shared with the rest of the
 * program, which is why closing cancels an unsaved edit. Both saving and closing are held up while
 * the current row has no branch number.
 */
#include "app/kurum.h"

#include "app/session.h"
#include "ui/enternavigation.h"
#include "ui/fieldform.h"
#include "ui/grid.h"
#include "ui/guard.h"
#include "ui/msg.h"

#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QPushButton *button(QWidget *parent, const QString &caption) {
  auto *b = new QPushButton(caption, parent);
  // Captions may carry a trailing blank, as "Yeni " does; it is kept out of the accessible name.
  b->setAccessibleName(caption.trimmed());
  b->setAutoDefault(false);
  return b;
}

// No current row, a NULL and a text of blanks all come back as an empty string, so callers need
// just one test.
QString text(const fb::AbstractDataset &d, const QString &field) {
  return d.currentRow() < 0 ? QString() : d.value(field).toString().trimmed();
}

} // namespace

TfrmKurum::TfrmKurum(TdModulKres &dm, QWidget *parent) : QDialog(parent), m_dm(dm) {
  setWindowTitle(QStringLiteral("Kurum Tanımları"));
  setAccessibleName(windowTitle());
  setObjectName(QStringLiteral("TfrmKurum"));

  auto *heading = new QLabel(QStringLiteral("Kurum Tanımları"), this);
  QFont f = heading->font();
  f.setBold(true);
  f.setPointSizeF(f.pointSizeF() * 1.3);
  heading->setFont(f);
  auto *intro = new QLabel(QStringLiteral("Kurum bilgilerinizi bu ekrandan tanımlayabilirsiniz. "
                                          "Burada tanımladığınız bilgiler raporlarda ve programın "
                                          "çeşitli bölümlerinde kullanılacaktır."),
                           this);
  intro->setWordWrap(true);

  fb::Dataset &k = *dm.tblKurum;
  // The table may already have been opened elsewhere; reading it again brings in what has changed
  // since.
  ui::guard(this, [&k] {
    if (k.isOpen())
      k.refresh();
    else
      k.open();
  });

  m_grid = new ui::Grid(this);
  m_grid->setCaption(QStringLiteral("Şubeler"));
  m_grid->setColumns({{QStringLiteral("Şube Adı"), QStringLiteral("SUBE")},
                      {QStringLiteral("Şube No"), QStringLiteral("SUBENO")}});
  // The list serves for choosing a branch; its values are changed in the form.
  m_grid->setReadOnly(true);
  m_grid->setFilterRowVisible(false);
  m_grid->setColumnsFillWidth(true);
  m_grid->setDataset(&k);
  m_grid->setMaximumWidth(260);

  using ui::FieldKind;
  ui::FieldOptions kdv;
  kdv.checked = 0; // stored inverted: ticked = VAT included = 0
  kdv.unchecked = 1;
  ui::FieldOptions required;
  required.required = true;
  ui::FieldOptions memo;
  memo.wide = true;
  ui::FieldOptions fees;
  fees.group = QStringLiteral("ÜCRETLER");
  m_form = new ui::FieldForm(this);
  m_form->setColumns(2);
  // Captions and columns do not always match: "KDV Oranı" is kept in YURTDISI, "Rapor Yolu" in
  // TASARIMDOSYAYOLU and "Resim Yolu" in RESIMDOSYAYOLU. Other code has to go by the column.
  m_form->setFields({
      {QStringLiteral("Şirket Adı"), QStringLiteral("SIRKETADI"), FieldKind::Text},
      {QStringLiteral("Kurum Logo"), QStringLiteral("KURUMLOGO"), FieldKind::Picture},
      {QStringLiteral("Resmi Kurum Adı"), QStringLiteral("RESMIKURUMADI"), FieldKind::Text},
      {QStringLiteral("Reklam Adı"), QStringLiteral("REKLAMISMI"), FieldKind::Text},
      {QStringLiteral("Telefon-1"), QStringLiteral("TELEFON1"), FieldKind::Text},
      {QStringLiteral("Telefon-2"), QStringLiteral("TELEFON2"), FieldKind::Text},
      {QStringLiteral("Telefon-3"), QStringLiteral("TELEFON3"), FieldKind::Text},
      {QStringLiteral("E-Mail Adresi"), QStringLiteral("EMAIL"), FieldKind::Text},
      {QStringLiteral("Adres"), QStringLiteral("ADRES"), FieldKind::Memo, memo},
      {QStringLiteral("Vergi Dairesi"), QStringLiteral("VERGIDAIRESI"), FieldKind::Text},
      {QStringLiteral("Vergi No"), QStringLiteral("VERGINO"), FieldKind::Text},
      {QStringLiteral("Şube Adı"), QStringLiteral("SUBE"), FieldKind::Text},
      {QStringLiteral("Şube No"), QStringLiteral("SUBENO"), FieldKind::Text, required},
      {QStringLiteral("Yetkili(1)"), QStringLiteral("GOREVLI1"), FieldKind::Text},
      {QStringLiteral("Görevi"), QStringLiteral("GOREVI1"), FieldKind::Text},
      {QStringLiteral("Yetkili(2)"), QStringLiteral("GOREVLI2"), FieldKind::Text},
      {QStringLiteral("Görevi "), QStringLiteral("GOREVI2"), FieldKind::Text},
      {QStringLiteral("Rapor Yolu"), QStringLiteral("TASARIMDOSYAYOLU"), FieldKind::Text},
      {QStringLiteral("Resim Yolu"), QStringLiteral("RESIMDOSYAYOLU"), FieldKind::Text},
      {QStringLiteral("Fatura Kesiminde Kdv Dahil Olacak"), QStringLiteral("KDVTIPI"),
       FieldKind::Flag, kdv},
      {QStringLiteral("KDV Oranı"), QStringLiteral("YURTDISI"), FieldKind::Integer},
      {QStringLiteral("ARAYAN NUMAYAYI GÖSTEREN SİSTEMİ KULLAN"), QStringLiteral("CALLERIDKULLAN"),
       FieldKind::Flag},
      {QStringLiteral("Yıllık Ücret"), QStringLiteral("YILLIKUCRET"), FieldKind::Money, fees},
      {QStringLiteral("Yemek"), QStringLiteral("YEMEKUCRETI"), FieldKind::Money, fees},
      {QStringLiteral("Kahvaltı"), QStringLiteral("KAHVALTIUCRETI"), FieldKind::Money, fees},
  });
  m_form->setDataset(&k);

  // The mail button sits beside the address box.
  m_mail = button(this, QStringLiteral("..."));
  // Replaces the name set by button(), which would be read out as three dots.
  m_mail->setAccessibleName(QStringLiteral("E-Mail Gönder"));
  m_mail->setToolTip(QStringLiteral("E-Mail Gönder"));
  m_mail->setFixedWidth(32);
  if (QWidget *ed = m_form->editor(QStringLiteral("EMAIL"))) {
    if (auto *g = qobject_cast<QGridLayout *>(ed->parentWidget()->layout())) {
      int r, c, rs, cs;
      // The position is taken while the editor is still in the grid; once it is removed, indexOf
      // no longer finds it. The holder then fills the same cell and span with the box and the
      // button.
      g->getItemPosition(g->indexOf(ed), &r, &c, &rs, &cs);
      auto *holder = new QWidget(ed->parentWidget());
      auto *hl = new QHBoxLayout(holder);
      hl->setContentsMargins(0, 0, 0, 0);
      g->removeWidget(ed);
      hl->addWidget(ed, 1);
      hl->addWidget(m_mail);
      g->addWidget(holder, r, c, rs, cs);
    }
  }
  // A replaceable member, so the step that leaves the program can be exchanged without touching
  // the button.
  openMail = [](const QString &url) { QDesktopServices::openUrl(QUrl(url)); };
  connect(m_mail, &QPushButton::clicked, this, [this] {
    const QString address = text(*m_dm.tblKurum, QStringLiteral("EMAIL"));
    if (!address.isEmpty() && openMail)
      openMail(QStringLiteral("mailto:") + address);
  });

  auto *yeni = button(this, QStringLiteral("Yeni "));
  auto *kaydet = button(this, QStringLiteral("Kaydet"));
  auto *sil = button(this, QStringLiteral("Sil"));
  auto *kapat = button(this, QStringLiteral("Kapat"));
  connect(yeni, &QPushButton::clicked, this, [this] { Yeni(); });
  connect(kaydet, &QPushButton::clicked, this, [this] { Kaydet(); });
  connect(sil, &QPushButton::clicked, this, [this] { Sil(); });
  connect(kapat, &QPushButton::clicked, this, &TfrmKurum::reject);
  auto *buttons = new QHBoxLayout;
  buttons->addWidget(yeni);
  buttons->addWidget(kaydet);
  buttons->addWidget(sil);
  buttons->addStretch();
  buttons->addWidget(kapat);

  auto *body = new QHBoxLayout;
  body->addWidget(m_grid);
  body->addWidget(m_form, 1);
  auto *lay = new QVBoxLayout(this);
  lay->addWidget(heading);
  lay->addWidget(intro);
  lay->addLayout(body, 1);
  lay->addLayout(buttons);
  // Installed on the form alone, which leaves Enter in the branch list and on the buttons as it
  // was.
  ui::installEnterNavigation(m_form);
  resize(980, 640);
}

// The new row exists only in the dataset until Kaydet posts it; Sil takes it back without a
// delete.
void TfrmKurum::Yeni() {
  ui::guard(this, [this] {
    m_dm.tblKurum->append();
    m_form->focusField(QStringLiteral("SIRKETADI"));
  });
}

// This is more than a test: when it returns true the user has been warned and the cursor is in the
// number box, so callers just return. Having no current row counts as missing too.
bool TfrmKurum::branchNumberMissing() {
  if (!text(*m_dm.tblKurum, QStringLiteral("SUBENO")).isEmpty())
    return false;
  ui::msg::uyari(QStringLiteral("Şube No alanını boş bırakamazsınız!"), this);
  m_form->focusField(QStringLiteral("SUBENO"));
  return true;
}

bool TfrmKurum::Kaydet() {
  // The lambda leaves early when the number is missing, so the outcome is carried out in this
  // flag. It is set right after the commit: a failure in the later steps does not turn a stored
  // row into an unsaved one.
  bool saved = false;
  ui::guard(this, [&] {
    fb::Dataset &k = *m_dm.tblKurum;
    // Checked before the post, so that a row without a branch number does not reach the table from
    // here.
    if (branchNumberMissing())
      return;
    if (k.isModified())
      k.post();
    // This commits whatever is pending in the data module's transaction, not the branch row alone.
    // Being a retaining commit, it lets the datasets on it stay open.
    m_dm.tr.commitRetaining();
    saved = true;
    m_form->focusField(QStringLiteral("SIRKETADI"));
    // The session takes over both folders at once, so the new paths count without a restart. They
    // are those of the row just saved, whichever branch that is; a NULL gives an empty path.
    kres::session().pictureFolder = k.value(QStringLiteral("RESIMDOSYAYOLU")).toString();
    kres::session().templateFolder = k.value(QStringLiteral("TASARIMDOSYAYOLU")).toString();
    ui::msg::goster(QStringLiteral("Bilgi"), QStringLiteral("Bilgiler Kaydedildi."),
                    ui::msg::Icon::Warning, this);
  });
  return saved;
}

void TfrmKurum::Sil() {
  ui::guard(this, [this] {
    fb::Dataset &k = *m_dm.tblKurum;
    if (k.currentRow() < 0)
      return;
    // The branch number ties students to a branch, so a branch in use must stay. The count has no
    // other condition: a single student row of any kind makes it 1 and stops the deletion. A new
    // row whose number is still NULL matches no student, gives 0 and goes on.
    const int students =
        fb::Query::scalar(m_dm.tr,
                          QStringLiteral("select count(id) from ogrenci where subeno=:sube"),
                          {{QStringLiteral("sube"), k.value(QStringLiteral("SUBENO"))}})
            .toInt();
    if (students > 0) {
      ui::msg::goster(QStringLiteral("Onay"),
                      QStringLiteral("Kuruma Ait Öğrenciler Mevcut!\r"
                                     "Öncelikle Öğrenci Bilgilerini Silmelisiniz."),
                      ui::msg::Icon::Warning, this);
      return;
    }
    if (!ui::msg::sor(QStringLiteral("Onay"),
                      QStringLiteral("Kurum Tanımını Silmek İstiyor musunuz?"),
                      ui::msg::Icon::Warning, this))
      return;
    // A row not yet posted has nothing in the database to delete or commit, so cancelling it is
    // enough.
    if (k.state() == fb::AbstractDataset::State::Insert) {
      k.cancel();
      return;
    }
    k.remove();
    m_dm.tr.commitRetaining();
  });
}

// Kapat, Esc and the window's close button all come through here. After Yeni the dialog stays open
// until a number is entered or Sil drops the new row.
void TfrmKurum::reject() {
  if (branchNumberMissing())
    return;
  // What was typed and not saved is dropped.
  if (m_dm.tblKurum->isModified())
    m_dm.tblKurum->cancel();
  QDialog::reject();
}
