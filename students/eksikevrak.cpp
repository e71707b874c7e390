/*
 * Three dialogs about the documents asked for at enrolment: the catalogue of documents, the ones a
 * student has still to bring, and a report of students with missing ones. Catalogue names are
 * copied into the student's rows, and the report joins those rows to the students. Each dialog
 * works in its own transaction; the first two write through it and commit in their save commands,
 * the catalogue also after a delete. The dialogs register themselves as screens during static
 * initialisation, while their connection is fetched when one is opened.
 */
#include "students/eksikevrak.h"

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "reporting/dmodulrapor.h"
#include "students/ekranparcalari.h"
#include "ui/editors.h"
#include "ui/grid.h"
#include "ui/gridexport.h"
#include "ui/guard.h"
#include "ui/msg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using kres::parca::dugme;
using kres::parca::s;

namespace {

// The second member of the factory stays empty, so these screens register no action for a screen
// that already exists.
kres::ScreenFactory fabrika(std::function<QWidget *(QWidget *, const QVariantMap &)> yap) {
  return {std::move(yap), {}};
}

const kres::ScreenRegistration
    katalog(QStringLiteral("TfrmEksikEvraklar"), fabrika([](QWidget *parent, const QVariantMap &) {
              return new TfrmEksikEvraklar(TdModulKres::instance()->db, parent);
            }));
const kres::ScreenRegistration
    ogrenciEvraklari(QStringLiteral("TfrmOgrenciEksikEvrak"),
                     fabrika([](QWidget *parent, const QVariantMap &args) -> QWidget * {
                       // An absent argument converts to 0, which stands for a student not yet
                       // stored. No dialog is created then, because its rows could not refer to a
                       // student, and the caller receives a null widget.
                       const qint64 id = args.value(QStringLiteral("ogrenciid")).toLongLong();
                       if (id == 0) {
                         ui::msg::uyari(s("Öncelikle Öğrenci Bilgilerini Kaydetmelisiniz!"),
                                        parent);
                         return nullptr;
                       }
                       return new TfrmOgrenciEksikEvrak(TdModulKres::instance()->db, id, parent);
                     }));
const kres::ScreenRegistration
    rapor(QStringLiteral("TfrmRaporEksikEvrak"), fabrika([](QWidget *parent, const QVariantMap &) {
            return new TfrmRaporEksikEvrak(TdModulKres::instance()->db, parent);
          }));

// Shared by the catalogue dialog and the left list of the student dialog, so both show the
// documents in the same order.
const QString kEvrakSql = QStringLiteral("select ID, EVRAKADI from EVRAKTANIM order by ID");

// Builds the one-column list used by both editing dialogs. The grid is a child of parent, but the
// dataset stays with the caller, who must delete the grid before it.
ui::Grid *evrakListesi(QWidget *parent, const QString &baslik, const QString &sutun,
                       fb::Dataset *ds, bool saltOkunur) {
  auto *g = new ui::Grid(parent);
  g->setCaption(baslik);
  g->setColumns({{sutun, QStringLiteral("EVRAKADI")}});
  g->setColumnsFillWidth(true);
  g->setReadOnly(saltOkunur);
  g->setDataset(ds);
  return g;
}

} // namespace

// ---- TfrmEksikEvraklar -------------------------------------------------------

TfrmEksikEvraklar::TfrmEksikEvraklar(fb::Connection &db, QWidget *parent)
    : QDialog(parent), m_tr(db) {
  setWindowTitle(s("Evraklar"));
  setAccessibleName(windowTitle());
  m_evrak = new fb::Dataset(m_tr, this);
  m_evrak->setSelectSql(kEvrakSql);
  auto *v = new QVBoxLayout(this);
  const QString baslik = s("Kayıt Esnasında İstenilecek Evraklar");
  m_liste = evrakListesi(this, baslik, baslik, m_evrak, false);
  // Together with the writable grid this lets the user type new documents straight into the list,
  // besides using "Yeni Kayıt".
  m_liste->setAllowAppend(true);
  v->addWidget(m_liste, 1);
  auto *h = new QHBoxLayout;
  dugme(this, h, s("Yeni Kayıt"), [this] { YeniKayit(); });
  dugme(this, h, s("Sil"), [this] { Sil(); });
  dugme(this, h, s("Kaydet"), [this] { Kaydet(); });
  dugme(this, h, s("Excel'e Aktar"), [this] { ExceleAktar(); });
  h->addStretch(1);
  dugme(this, h, s("Kapat"), [this] { reject(); });
  v->addLayout(h);
  resize(520, 460);
  m_evrak->open();
}

// Grid first, then the dataset it shows, and both before m_tr. Left to the QObject base, they
// would be deleted after the transaction member was gone.
TfrmEksikEvraklar::~TfrmEksikEvraklar() {
  delete m_liste;
  delete m_evrak;
}

// Starts an empty row and moves the focus to the grid for typing. Nothing is committed here;
// Kaydet later posts the row or drops it when its name is blank.
void TfrmEksikEvraklar::YeniKayit() {
  ui::guard(this, [this] {
    m_evrak->append();
    m_liste->setFocus();
  });
}

// An empty list or a missing current row ends the command before the user is asked to confirm.
void TfrmEksikEvraklar::Sil() {
  if (m_evrak->isEmpty() || m_evrak->currentRow() < 0)
    return;
  if (!ui::msg::silmeOnayi(this))
    return;
  ui::guard(this, [this] {
    // A row still being inserted has not been posted, so cancelling it is enough; an existing row
    // has to be deleted.
    if (m_evrak->state() == fb::AbstractDataset::State::Insert)
      m_evrak->cancel();
    else
      m_evrak->remove();
    // The delete is stored at once, with the rows written before it.
    m_tr.commit();
  });
}

void TfrmEksikEvraklar::Kaydet() {
  ui::guard(this, [this] {
    // A new row whose name is empty or just spaces is dropped instead of stored, so an accidental
    // "Yeni Kayıt" does not add a nameless document. Other pending edits are posted first, since
    // the commit covers posted changes.
    if (m_evrak->state() == fb::AbstractDataset::State::Insert &&
        m_evrak->value(QStringLiteral("EVRAKADI")).toString().trimmed().isEmpty())
      m_evrak->cancel();
    else if (m_evrak->isModified())
      m_evrak->post();
    m_tr.commit();
    // Reached after a successful commit; an exception before it skips the accept and the dialog
    // stays open with the user's input.
    accept();
  });
}

void TfrmEksikEvraklar::ExceleAktar() {
  ui::exportGrid(*m_liste, QStringLiteral("xls"), this);
}

// ---- TfrmOgrenciEksikEvrak ---------------------------------------------------

TfrmOgrenciEksikEvrak::TfrmOgrenciEksikEvrak(fb::Connection &db, qint64 ogrenciId, QWidget *parent)
    : QDialog(parent), m_tr(db), m_ogrenci(ogrenciId) {
  setWindowTitle(s("Öğrencinin Eksik Evrakları"));
  setAccessibleName(windowTitle());
  m_eksik = new fb::Dataset(m_tr, this);
  // Sorting by ID + 0 gives the same order as ID, but as an expression it cannot be served by an
  // index on ID. Firebird is thereby kept from walking that index for the order and can select by
  // OGRENCIID instead.
  m_eksik->setSelectSql(QStringLiteral("select ID, OGRENCIID, EVRAKADI from OGRENCI_EKSIKEVRAKLAR"
                                       " where OGRENCIID = :ogrenci order by ID + 0"));
  m_eksik->setParam(QStringLiteral("ogrenci"), ogrenciId);
  m_evrak = new fb::Dataset(m_tr, this);
  m_evrak->setSelectSql(kEvrakSql);

  auto *v = new QVBoxLayout(this);
  auto *h = new QHBoxLayout;
  const QString evrakAdi = s("Evrak Adı");
  // Both lists are read-only because rows move between them through the buttons alone, which keeps
  // the duplicate check in ekle effective.
  m_evrakListe = evrakListesi(this, s("İstenilen Evraklar"), evrakAdi, m_evrak, true);
  m_eksikListe = evrakListesi(this, s("Öğrencinin Eksik Evrakları"), evrakAdi, m_eksik, true);
  auto *sol = new QVBoxLayout;
  sol->addWidget(new QLabel(s("İstenilen Evraklar"), this));
  sol->addWidget(m_evrakListe, 1);
  h->addLayout(sol, 1);
  auto *orta = new QVBoxLayout;
  orta->addStretch(1);
  // Pairs each arrow with its tooltip and the member function it runs, so a further button needs
  // one more row here.
  const struct {
    const char *metin, *ipucu;
    void (TfrmOgrenciEksikEvrak::*komut)();
  } oklar[] = {{">", "Seçili Evrağı Ekle", &TfrmOgrenciEksikEvrak::Ekle},
               {"<", "Seçili Evrağı Çıkar", &TfrmOgrenciEksikEvrak::Cikar},
               {">>", "Tüm Evrakları Ekle", &TfrmOgrenciEksikEvrak::TumunuEkle},
               {"<<", "Tüm Evrakları Çıkar", &TfrmOgrenciEksikEvrak::TumunuCikar}};
  for (const auto &o : oklar) {
    // The pointer is copied because the handler outlives the loop and the local table.
    auto komut = o.komut;
    QPushButton *b = dugme(this, orta, s(o.metin), [this, komut] { (this->*komut)(); });
    b->setToolTip(s(o.ipucu));
    // Replaces the accessible name that dugme took from the caption, since a bare ">" tells a
    // screen reader's user nothing.
    b->setAccessibleName(s(o.ipucu));
  }
  orta->addStretch(1);
  h->addLayout(orta);
  auto *sag = new QVBoxLayout;
  sag->addWidget(new QLabel(s("Öğrencinin Eksik Evrakları"), this));
  sag->addWidget(m_eksikListe, 1);
  h->addLayout(sag, 1);
  v->addLayout(h, 1);
  auto *alt = new QHBoxLayout;
  alt->addStretch(1);
  dugme(this, alt, s("Kaydet"), [this] { Kaydet(); });
  dugme(this, alt, s("Kapat"), [this] { reject(); });
  v->addLayout(alt);
  resize(720, 460);
  m_evrak->open();
  m_eksik->open();
}

// The grids go before their datasets, and the datasets before m_tr is destroyed as a member.
TfrmOgrenciEksikEvrak::~TfrmOgrenciEksikEvrak() {
  delete m_eksikListe;
  delete m_evrakListe;
  delete m_eksik;
  delete m_evrak;
}

// Copies one catalogue row to the student, unless a row with exactly the same name is there
// already. The comparison is case-sensitive and uses the name because the student's row holds no
// catalogue id. The new row is posted at once but stays uncommitted until Kaydet.
void TfrmOgrenciEksikEvrak::ekle(int katalogSatiri) {
  const QString ad = m_evrak->value(katalogSatiri, QStringLiteral("EVRAKADI")).toString();
  for (int r = 0; r < m_eksik->rowCount(); ++r)
    if (m_eksik->value(r, QStringLiteral("EVRAKADI")).toString() == ad)
      return;
  m_eksik->append();
  m_eksik->setValue(QStringLiteral("OGRENCIID"), m_ogrenci);
  m_eksik->setValue(QStringLiteral("EVRAKADI"), ad);
  m_eksik->post();
}

void TfrmOgrenciEksikEvrak::Ekle() {
  if (m_evrak->isEmpty() || m_evrak->currentRow() < 0)
    return;
  // The row is passed by number, so the catalogue's own cursor is not moved by the copy.
  ui::guard(this, [this] { ekle(m_evrak->currentRow()); });
}

// Names already listed are skipped by ekle: with A, B and C in the catalogue and B at the student,
// A and C are added. Repeating the command adds nothing.
void TfrmOgrenciEksikEvrak::TumunuEkle() {
  ui::guard(this, [this] {
    for (int r = 0; r < m_evrak->rowCount(); ++r)
      ekle(r);
  });
}

// Removes the row within the open transaction, without asking for confirmation, since the change
// is not committed before Kaydet.
void TfrmOgrenciEksikEvrak::Cikar() {
  if (m_eksik->isEmpty() || m_eksik->currentRow() < 0)
    return;
  ui::guard(this, [this] { m_eksik->remove(); });
}

void TfrmOgrenciEksikEvrak::TumunuCikar() {
  ui::guard(this, [this] {
    // Deleting shifts the remaining rows, so the loop returns to the first row each time instead
    // of counting upwards. An exception from remove leaves the loop.
    while (!m_eksik->isEmpty()) {
      m_eksik->first();
      m_eksik->remove();
    }
  });
}

// The additions were posted as they were made, so just the commit is left. The dialog closes after
// it succeeds.
void TfrmOgrenciEksikEvrak::Kaydet() {
  ui::guard(this, [this] {
    m_tr.commit();
    accept();
  });
}

// ---- TfrmRaporEksikEvrak -----------------------------------------------------

TfrmRaporEksikEvrak::TfrmRaporEksikEvrak(fb::Connection &db, QWidget *parent)
    : QDialog(parent), m_tr(db) {
  setWindowTitle(s("Evrakları Eksik Olan Öğrenciler"));
  setAccessibleName(windowTitle());
  m_donemler = new fb::Dataset(m_tr, this);
  m_donemler->setSelectSql(QStringLiteral("select ID, DONEMADI, SUBENO from DONEM order by ID"));
  m_subeler = new fb::Dataset(m_tr, this);
  m_subeler->setSelectSql(QStringLiteral("select SUBENO, SUBE from KURUM order by SUBENO"));
  m_rapor = new fb::Dataset(m_tr, this);

  auto *v = new QVBoxLayout(this);
  auto *g = new QGridLayout;
  g->addWidget(new QLabel(s("Dönem"), this), 0, 0);
  m_donem = new ui::LookupCombo(this);
  m_donem->setAccessibleName(s("Dönem"));
  m_donem->setLookup(m_donemler, QStringLiteral("DONEMADI"));
  g->addWidget(m_donem, 0, 1);
  m_subeEtiket = new QLabel(s("Şube"), this);
  g->addWidget(m_subeEtiket, 1, 0);
  m_sube = new ui::LookupCombo(this);
  m_sube->setAccessibleName(s("Şube"));
  m_sube->setLookup(m_subeler, QStringLiteral("SUBE"));
  g->addWidget(m_sube, 1, 1);
  g->setColumnStretch(1, 1);
  v->addLayout(g);
  auto *h = new QHBoxLayout;
  h->addStretch(1);
  dugme(this, h, s("Listele"), [this] { Listele(); });
  dugme(this, h, s("Kapat"), [this] { reject(); });
  v->addLayout(h);
  // Only users with full rights print other branches.
  const bool tamYetki = kres::hak(QStringLiteral("TAMYETKI"));
  m_subeEtiket->setVisible(tamYetki);
  m_sube->setVisible(tamYetki);
  resize(420, 140);
  m_donemler->open();
  m_subeler->open();
  // Done after the lists are opened, so that both combos start without a choice. sorgula reads -1
  // as the session's term and branch.
  m_donem->setCurrentIndex(-1);
  m_sube->setCurrentIndex(-1);
}

// The datasets work in m_tr and have to be deleted while that member still exists.
TfrmRaporEksikEvrak::~TfrmRaporEksikEvrak() {
  delete m_rapor;
  delete m_donemler;
  delete m_subeler;
}

// Starts from the session's term and branch and replaces them with what was chosen. The combo's
// index is used as the row number of its dataset, so the two must keep the same order.
void TfrmRaporEksikEvrak::sorgula() {
  const kres::Session &oturum = kres::session();
  int donem = oturum.term;
  if (m_donem->currentIndex() >= 0)
    donem = m_donemler->value(m_donem->currentIndex(), QStringLiteral("ID")).toInt();
  QString sube = oturum.branch;
  // isHidden reflects the explicit hiding done in the constructor, whereas isVisible would also be
  // false while the dialog itself is not on screen. A user without full rights therefore stays on
  // the session's branch.
  if (!m_sube->isHidden() && m_sube->currentIndex() >= 0)
    sube = m_subeler->value(m_sube->currentIndex(), QStringLiteral("SUBENO")).toString();
  m_rapor->close();
  // Gives one row per missing document, so a student who lacks three appears three times.
  // Membership in the term is tested with exists and not a join, which would repeat the rows if a
  // student had several entries for it. Ordering by O.ID after the names keeps two students of the
  // same name apart, so a report can group the rows.
  m_rapor->setSelectSql(
      QStringLiteral("select O.*, E.EVRAKADI from OGRENCI O"
                     " join OGRENCI_EKSIKEVRAKLAR E on E.OGRENCIID = O.ID"
                     " where O.KAYITTURU = 1 and O.SUBENO = :sube and exists (select 1 from"
                     " DONEMOGRENCI D where D.OGRENCIID = O.ID and D.DONEM = :donem)"
                     " order by O.ADI, O.SOYADI, O.ID, E.ID"));
  m_rapor->setParam(QStringLiteral("sube"), sube);
  m_rapor->setParam(QStringLiteral("donem"), donem);
  m_rapor->open();
}

void TfrmRaporEksikEvrak::Listele() {
  ui::guard(this, [this] {
    // Runs inside the guard ahead of the template, so a failing query raises its error before a
    // report is started.
    sorgula();
    kres::reports::runTemplate(this, QStringLiteral("eksikevrak.fr3"), TdmodulRapor::Kip::Onizleme,
                               false, [this](TdmodulRapor &modul) {
                                 // The template looks up its rows under this name. It gets m_rapor
                                 // itself, which sorgula has just opened and which stays open
                                 // until the next query closes it.
                                 modul.frxReport.addDataSource(QStringLiteral("rpEksikEvrak"),
                                                               m_rapor);
                               });
  });
}
