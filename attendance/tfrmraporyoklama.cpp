/*
 * Collects filter values in a one-row memory dataset, turns them into a student query and hands
 * the result to the report engine. The constructor fills the lookup lists and binds the form to
 * the filter row; nothing is queried for the report until Listele runs. Listele builds the SQL
 * piece by piece, picks a template file or the built-in sheet, and passes the finished report to
 * the function held by gosterici(). The lookups and the student list share the transaction m_tr.
 */
#include "attendance/tfrmraporyoklama.h"

#include "attendance/ortak.h"
#include "attendance/yoklamaformu.h"
#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "reporting/dmodulrapor.h"
#include "reporting/engine/report.h"
#include "ui/enternavigation.h"
#include "ui/fieldform.h"
#include "ui/guard.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace devamsizlik;

// Returns a reference to a static, so assigning to it replaces the viewer for every dialog of the
// process until it is set back.
std::function<void(report::Report &, QWidget *)> &TfrmRaporYoklama::gosterici() {
  static std::function<void(report::Report &, QWidget *)> f = [](report::Report &r, QWidget *p) {
    r.preview(p);
  };
  return f;
}

TfrmRaporYoklama::TfrmRaporYoklama(fb::Connection &db, QWidget *parent)
    : QDialog(parent), m_tr(db) {
  setWindowTitle(QStringLiteral("Yoklama Raporu"));
  setAccessibleName(windowTitle());
  const kres::Session &s = kres::session();
  auto liste = [this](const QString &sql) {
    auto *d = new fb::Dataset(m_tr, this);
    d->setSelectSql(sql);
    return d;
  };
  // The classes offered are those of the session's term or of no term; a null DURUMU counts as
  // active. Choosing another term in the form does not reload this list.
  m_siniflar = liste(QStringLiteral("select ID, SINIFADI from SINIFLAR where (DURUMU = 1 or"
                                    " DURUMU is null) and (DONEMID is null or DONEMID = :donem)"
                                    " order by SINIFADI"));
  m_siniflar->setParam(QStringLiteral("donem"), s.term);
  m_ogrenimSekli =
      liste(QStringLiteral("select ID, OGRENIMSEKLI from OGRENIMSEKLI order by OGRENIMSEKLI"));
  m_subeler = liste(QStringLiteral("select SUBENO, SUBE from KURUM order by SUBENO"));
  m_donemler = liste(QStringLiteral("select ID, DONEMADI from DONEM order by ID"));
  ui::guard(this, [this] {
    for (fb::Dataset *d : {m_siniflar, m_ogrenimSekli, m_subeler, m_donemler})
      d->open();
  });
  // Has no SQL yet; Listele gives it a new statement on each run.
  m_tbl = new fb::Dataset(m_tr, this);

  m_filtre = new fb::MemoryDataset({QStringLiteral("SINIF"), QStringLiteral("OGRENIMSEKLI"),
                                    QStringLiteral("DURUM"), QStringLiteral("SUBE"),
                                    QStringLiteral("DONEM"), QStringLiteral("OZELALAN")},
                                   this);
  // One null for each of the six columns above. Null means "no filter" to Listele, and the form
  // needs a current row to edit.
  m_filtre->appendRow({QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
  m_filtre->setCurrentRow(0);

  auto *v = new QVBoxLayout(this);
  m_form = new ui::FieldForm(this);
  m_form->setColumns(2);
  // SUBE names its key column because the branch query returns SUBENO and no ID. The empty first
  // item of DURUM lets the user take a chosen status back.
  m_form->setFields({{QStringLiteral("Sınıf"),
                      QStringLiteral("SINIF"),
                      ui::FieldKind::Lookup,
                      {.lookup = m_siniflar, .lookupDisplay = QStringLiteral("SINIFADI")}},
                     {QStringLiteral("Öğrenim Şekli"),
                      QStringLiteral("OGRENIMSEKLI"),
                      ui::FieldKind::Lookup,
                      {.lookup = m_ogrenimSekli, .lookupDisplay = QStringLiteral("OGRENIMSEKLI")}},
                     {QStringLiteral("Kayıt Durumu"),
                      QStringLiteral("DURUM"),
                      ui::FieldKind::Choice,
                      {.items = {QString(), QStringLiteral("Bekliyor"),
                                 QStringLiteral("Devam Ediyor"), QStringLiteral("Tamamladı"),
                                 QStringLiteral("Dondurdu"), QStringLiteral("İptal")}}},
                     {QStringLiteral("Şube No"),
                      QStringLiteral("SUBE"),
                      ui::FieldKind::Lookup,
                      {.lookup = m_subeler,
                       .lookupKey = QStringLiteral("SUBENO"),
                       .lookupDisplay = QStringLiteral("SUBE")}},
                     {QStringLiteral("Dönem"),
                      QStringLiteral("DONEM"),
                      ui::FieldKind::Lookup,
                      {.lookup = m_donemler, .lookupDisplay = QStringLiteral("DONEMADI")}},
                     {QStringLiteral("Özel Alan"),
                      QStringLiteral("OZELALAN"),
                      ui::FieldKind::Text,
                      {.maxLength = 100}}});
  m_form->setDataset(m_filtre);
  // Without the TAMYETKI right the branch cannot be picked in the form; the value stays null and
  // Listele falls back to the session's branch.
  m_form->setFieldVisible(QStringLiteral("SUBE"), kres::hak(QStringLiteral("TAMYETKI")));
  ui::installEnterNavigation(m_form);
  v->addWidget(m_form);

  auto *secim = new QGroupBox(QStringLiteral("Rapor"), this);
  secim->setAccessibleName(secim->title());
  auto *sl = new QHBoxLayout(secim);
  auto *liste1 = new QRadioButton(QStringLiteral("Yoklama Listesi"), secim);
  m_ozel = new QRadioButton(QStringLiteral("Yoklama Listesi-2"), secim);
  for (QRadioButton *r : {liste1, m_ozel}) {
    r->setAccessibleName(r->text());
    sl->addWidget(r);
  }
  liste1->setChecked(true);
  sl->addStretch();
  v->addWidget(secim);

  auto *h = new QHBoxLayout;
  komut(this, h, QStringLiteral("Listele"), [this] { Listele(); });
  komut(this, h, QStringLiteral("Tasarla"), [this] { Tasarla(); });
  h->addStretch();
  komut(this, h, QStringLiteral("Kapat"), [this] { reject(); });
  v->addLayout(h);
  setMinimumWidth(620);
}

QString TfrmRaporYoklama::sablonAdi() const {
  return m_ozel->isChecked() ? QStringLiteral("yoklamaozel.fr3") : QStringLiteral("yoklama.fr3");
}

bool TfrmRaporYoklama::Listele() {
  return ui::guard(this, [this] {
    const kres::Session &s = kres::session();
    auto filtre = [this](const char *alan) { return m_filtre->value(0, QLatin1String(alan)); };
    // A text of blanks only counts as empty, so "  " in OZELALAN adds no condition.
    auto dolu = [](const QVariant &v) { return !v.isNull() && !v.toString().trimmed().isEmpty(); };
    const QVariant donem = dolu(filtre("DONEM")) ? filtre("DONEM") : QVariant(s.term);
    const QVariant sube = dolu(filtre("SUBE")) ? filtre("SUBE") : QVariant(s.branch);
    // The aliases E, S, OS, A and B come from egitimVeVeliJoinleri(). The "not exists" part keeps
    // one row per student and term, the one with the highest ID: of the DONEMOGRENCI rows 10 and
    // 14 only 14 is left. The last condition ties the term to the branch, so a term of another
    // branch gives an empty list.
    QString sql =
        QStringLiteral("select O.*, E.*, S.SINIFADI as SINIFADIX, OS.OGRENIMSEKLI as OGRENIM,"
                       " A.ADISOYADI as ANNEADI, A.CEPTELEFONU as ANNECEP, B.CEPTELEFONU as BABACEP"
                       " from DONEMOGRENCI DO join OGRENCI O on O.ID = DO.OGRENCIID") +
        devamsizlik::egitimVeVeliJoinleri() +
        QStringLiteral(
            " where DO.DONEM = :donem and O.KAYITTURU = 1 and O.SUBENO = :sube"
            " and not exists (select 1 from DONEMOGRENCI D2 where D2.OGRENCIID = O.ID"
            "   and D2.DONEM = :donem and D2.ID > DO.ID)"
            " and exists (select 1 from DONEM DN where DN.ID = :donem and DN.SUBENO = :sube)");
    m_tbl->close();
    m_tbl->setParam(QStringLiteral("donem"), donem.toInt());
    m_tbl->setParam(QStringLiteral("sube"), sube.toString());
    if (dolu(filtre("OZELALAN"))) {
      sql += QStringLiteral(" and O.OZELALAN3 = :ozel");
      m_tbl->setParam(QStringLiteral("ozel"), filtre("OZELALAN").toString());
    }
    // A class restriction of the session takes precedence over the class chosen in the form. Both
    // cases bind the same parameter, so only one of them may add the condition.
    if (kres::hasClassRestriction()) {
      sql += QStringLiteral(" and E.SINIFI = :sinif");
      m_tbl->setParam(QStringLiteral("sinif"), s.classRestriction);
    } else if (dolu(filtre("SINIF"))) {
      sql += QStringLiteral(" and E.SINIFI = :sinif");
      m_tbl->setParam(QStringLiteral("sinif"), filtre("SINIF").toInt());
    }
    if (dolu(filtre("OGRENIMSEKLI"))) {
      sql += QStringLiteral(" and E.OGRENIMSEKLI = :ogrenim");
      m_tbl->setParam(QStringLiteral("ogrenim"), filtre("OGRENIMSEKLI").toInt());
    }
    // With no status chosen, cancelled records are left out. The null test is needed because in
    // SQL a comparison with null is not true, and "<>" alone would drop students without a status.
    if (dolu(filtre("DURUM"))) {
      sql += QStringLiteral(" and E.DURUMU = :durum");
      m_tbl->setParam(QStringLiteral("durum"), filtre("DURUM").toString());
    } else {
      sql += QStringLiteral(" and (E.DURUMU is null or E.DURUMU <> :iptal)");
      m_tbl->setParam(QStringLiteral("iptal"), QStringLiteral("İptal"));
    }
    // One class and education type after the other, so that each gets its pages.
    sql += QStringLiteral(" order by S.SINIFADI, OS.OGRENIMSEKLI, O.ADI, O.SOYADI, O.ID");
    // The sort order matters beyond looks: cizelgeSatirlari starts a new group whenever class or
    // education type differs from the row before. O.ID settles the order of students with equal
    // names.
    m_tbl->setSelectSql(sql);
    m_tbl->open();

    const QDate bugun = QDate::currentDate();
    report::Report r;
    const QString yol = kres::reports::templatePath(sablonAdi());
    // A template file reads m_tbl directly under the name kYoklamaVeri. Without a file both radio
    // buttons lead to the same built-in sheet, and its rows can be made only after setTemplate,
    // since the padding is worked out from the layout. If loading fails, the return leaves just
    // the lambda and nothing is shown.
    if (QFileInfo::exists(yol)) {
      if (!kres::reports::loadTemplate(r, sablonAdi(), false, this))
        return;
      r.addDataSource(kYoklamaVeri, m_tbl);
    } else {
      // The built-in blank sheet of the month.
      r.setTemplate(yoklamaSablonu(bugun), sablonAdi());
      r.addDataSource(cizelgeSatirlari(*m_tbl, r.layout()));
    }
    r.setVariable(QStringLiteral("paramsinif"), m_form->shownText(QStringLiteral("SINIF")));
    r.setVariable(QStringLiteral("paramogrenimsekli"),
                  m_form->shownText(QStringLiteral("OGRENIMSEKLI")));
    // Uses the same date as the weekend shading, so the printed month and the shaded days agree
    // even if midnight passes in between.
    r.setVariable(QStringLiteral("ay"), ayAdi(bugun.month()));
    // The report is a local object, so a replacement viewer must be done with it before it
    // returns.
    gosterici()(r, this);
  });
}

bool TfrmRaporYoklama::Tasarla() {
  return ui::guard(this, [this] { kres::reports::designTemplate(this, sablonAdi()); });
}
