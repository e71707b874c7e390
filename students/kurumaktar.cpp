/*
 * Lets the user pick a branch and one of its terms, then moves one student there. The screen
 * registration builds the dialog from the "ogrenciid" argument. Each change of branch runs
 * subeDegisti(), which reloads the terms, and Kaydet() checks both choices, asks for confirmation
 * and calls kurumaAktar(). The two lists and the writes share the dialog's transaction m_tr, which
 * Kaydet() commits or rolls back.
 */
#include "students/kurumaktar.h"

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "data/fb/query.h"
#include "students/ekranparcalari.h"
#include "ui/editors.h"
#include "ui/guard.h"
#include "ui/msg.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

using kres::parca::dugme;
using kres::parca::s;

namespace {

const kres::ScreenRegistration kayit(QStringLiteral("TfrmKurumAktar"),
                                     {[](QWidget *parent, const QVariantMap &args) -> QWidget * {
                                        const qint64 id =
                                            args.value(QStringLiteral("ogrenciid")).toLongLong();
                                        // A missing or non-numeric argument converts to 0, so no
                                        // dialog is built without a student.
                                        if (id == 0)
                                          return nullptr;
                                        return new TfrmKurumAktar(TdModulKres::instance()->db, id,
                                                                  parent);
                                      },
                                      {}});

} // namespace

namespace kres {

void kurumaAktar(fb::Transaction &tr, qint64 ogrenciId, const QString &sube, int donem,
                 int aktifDonem) {
  // One map serves all the statements, though each names only some of its entries: the first uses
  // just :sube and :o.
  const QVariantMap p = {{QStringLiteral("o"), ogrenciId},
                         {QStringLiteral("sube"), sube},
                         {QStringLiteral("donem"), donem},
                         {QStringLiteral("aktif"), aktifDonem}};
  // The student row is locked first: a second computer moving the same
  // student waits for nothing and fails here, before anything is written.
  fb::Query::execute(tr, QStringLiteral("update OGRENCI set SUBENO = :sube where ID = :o"), p);
  // Counting first keeps a student who is already in the term from getting a second enrolment row.
  if (fb::Query::scalar(tr,
                        QStringLiteral("select count(*) from DONEMOGRENCI where DONEM = :donem"
                                       " and OGRENCIID = :o"),
                        p)
          .toInt() == 0)
    fb::Query::execute(
        tr, QStringLiteral("insert into DONEMOGRENCI (DONEM, OGRENCIID) values (:donem, :o)"), p);
  // Example with active term 5 and target 7: if the student has no placement in 7, the rows of 5
  // become rows of 7 in the new branch; if there is one, the rows of 5 stay as they are. When both
  // terms are equal the count is not even queried.
  if (donem != aktifDonem &&
      fb::Query::scalar(tr,
                        QStringLiteral("select count(*) from EGITIMLER where DONEMI = :donem"
                                       " and OGRENCIID = :o"),
                        p)
              .toInt() == 0)
    fb::Query::execute(tr,
                       QStringLiteral("update EGITIMLER set DONEMI = :donem, SUBENO = :sube"
                                      " where OGRENCIID = :o and DONEMI = :aktif"),
                       p);
}

} // namespace kres

TfrmKurumAktar::TfrmKurumAktar(fb::Connection &db, qint64 ogrenciId, QWidget *parent)
    : QDialog(parent), m_tr(db), m_ogrenci(ogrenciId) {
  setWindowTitle(s("Kurumlar Arası Transfer"));
  setAccessibleName(windowTitle());
  m_kurumlar = new fb::Dataset(m_tr, this);
  // In SQL a null operand makes the whole concatenation null, so coalesce keeps a branch without a
  // company name readable, as "3 - ". SUBENO is also selected by itself because the code reads the
  // key from there, not from the display text.
  m_kurumlar->setSelectSql(
      QStringLiteral("select SUBENO, SIRKETADI, SUBENO || ' - ' || coalesce(SIRKETADI, '')"
                     " as GOSTERILEN from KURUM order by SUBENO"));
  m_donemler = new fb::Dataset(m_tr, this);
  m_donemler->setSelectSql(
      QStringLiteral("select ID, DONEMADI from DONEM where SUBENO = :sube order by ID"));

  auto *v = new QVBoxLayout(this);
  auto *f = new QFormLayout;
  m_kurum = new ui::LookupCombo(this);
  m_kurum->setAccessibleName(s("Aktarılacak Kurum Bilgisi"));
  m_kurum->setLookup(m_kurumlar, QStringLiteral("GOSTERILEN"));
  m_kurum->setToolTip(s("Şube No - Şirket Adı"));
  f->addRow(s("Aktarılacak Kurum Bilgisi"), m_kurum);
  m_donem = new ui::LookupCombo(this);
  m_donem->setAccessibleName(s("Aktarılacak Dönem Bilgisi"));
  m_donem->setLookup(m_donemler, QStringLiteral("DONEMADI"));
  f->addRow(s("Aktarılacak Dönem Bilgisi"), m_donem);
  v->addLayout(f);
  auto *h = new QHBoxLayout;
  h->addStretch(1);
  dugme(this, h, s("Kaydet"), [this] { Kaydet(); });
  dugme(this, h, s("Kapat"), [this] { reject(); });
  v->addLayout(h);
  resize(460, 130);
  m_kurumlar->open();
  // Starts with no branch chosen, so that Kaydet() can insist on a deliberate choice.
  m_kurum->setCurrentIndex(-1);
  subeDegisti();
  // Connected last: the index change above does not reach subeDegisti(), and the direct call is
  // the only load of terms made here.
  connect(m_kurum, &QComboBox::currentIndexChanged, this, [this] { subeDegisti(); });
}

// The combos go before the datasets they look into, and the datasets before m_tr, which is
// destroyed after this body. Left to the QObject parent, they would be deleted only after m_tr was
// gone.
TfrmKurumAktar::~TfrmKurumAktar() {
  delete m_kurum;
  delete m_donem;
  delete m_kurumlar;
  delete m_donemler;
}

void TfrmKurumAktar::subeDegisti() {
  ui::guard(this, [this] {
    m_donemler->close();
    const int r = m_kurum->currentIndex();
    // The combo's index is used as the row number in the dataset. Without a choice the parameter
    // is null, and since "SUBENO = null" matches no row, the list of terms is empty.
    m_donemler->setParam(QStringLiteral("sube"),
                         r >= 0 ? m_kurumlar->value(r, QStringLiteral("SUBENO")) : QVariant());
    m_donemler->open();
    // A term chosen for the previous branch must not carry over to the new one.
    m_donem->setCurrentIndex(-1);
  });
}

void TfrmKurumAktar::Kaydet() {
  const int k = m_kurum->currentIndex();
  if (k < 0) {
    ui::msg::uyari(s("Aktarılacak Kurumu Seçmediniz!"), this);
    return;
  }
  const int d = m_donem->currentIndex();
  if (d < 0) {
    ui::msg::uyari(s("Aktarılacak Dönemi Seçmediniz!"), this);
    return;
  }
  if (!ui::msg::onay(s("Kurumlar Arası Transferi Onaylıyor musunuz?"), this))
    return;
  const QString sube = m_kurumlar->value(k, QStringLiteral("SUBENO")).toString();
  const int donem = m_donemler->value(d, QStringLiteral("ID")).toInt();
  // The commit is inside the guard too, so a failing commit takes the same way out as a failing
  // statement: everything is rolled back and the dialog stays open.
  const bool tamam = ui::guard(this, [&] {
    kres::kurumaAktar(m_tr, m_ogrenci, sube, donem, kres::session().term);
    m_tr.commit();
  });
  if (!tamam) {
    m_tr.rollback();
    return;
  }
  ui::msg::bilgi(s("İşlem Tamamlandı"), this);
  accept();
}
