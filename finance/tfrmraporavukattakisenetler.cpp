/*
 * Turns the filters of the dialog into one select and previews its rows as a report. The
 * constructor builds the fields, and nothing is read from them until Listele runs; it loads the
 * template, calls sorgu for the text and parameters, and hands both to a data source on the
 * dialog's own transaction m_tr. sorgu only reads the widgets and the session, so it can be called
 * without a report. Each optional condition is added to the text together with the parameter it
 * names, and the two must stay in step.
 */
#include "finance/tfrmraporavukattakisenetler.h"

#include "data/dmodulkres.h"
#include "finance/faturasorgulari.h"
#include "finance/finansortak.h"
#include "reporting/engine/report.h"
#include "ui/editors.h"
#include "ui/guard.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmRaporAvukattakiSenetler::TfrmRaporAvukattakiSenetler(fb::Connection &db, QWidget *parent)
    : QDialog(parent), m_tr(db) {
  setWindowTitle(QStringLiteral("Avukattaki Senetler"));
  setAccessibleName(windowTitle());
  auto *v = new QVBoxLayout(this);
  auto *form = new QFormLayout;
  m_durum = new QComboBox(this);
  m_durum->setAccessibleName(QStringLiteral("Kayıt Durumu"));
  // The blank first entry is the default and means no status filter. The other texts go unchanged
  // into the parameter :durum, so they must equal the values stored in EGITIMLER.DURUMU, Turkish
  // letters included.
  m_durum->addItems({QString(), QStringLiteral("Bekliyor"), QStringLiteral("Devam Ediyor"),
                     QStringLiteral("Tamamladı"), QStringLiteral("Dondurdu"),
                     QStringLiteral("İptal")});
  form->addRow(QStringLiteral("Kayıt Durumu"), m_durum);
  m_sube = new QLineEdit(this);
  m_sube->setAccessibleName(QStringLiteral("Şube No"));
  m_sube->setMaxLength(20);
  form->addRow(QStringLiteral("Şube No"), m_sube);
  // Another branch's notes only for users with every right.
  const bool tamYetki = kres::hak(QStringLiteral("TAMYETKI"));
  m_sube->setVisible(tamYetki);
  // The form layout keeps the caption as a widget of its own, so hiding the field alone would
  // leave its label standing.
  form->labelForField(m_sube)->setVisible(tamYetki);
  auto *tarihler = new QHBoxLayout;
  m_t1 = new ui::DateEdit(this);
  m_t1->setAccessibleName(QStringLiteral("Avukata Veriliş Başlangıç"));
  m_t2 = new ui::DateEdit(this);
  m_t2->setAccessibleName(QStringLiteral("Avukata Veriliş Bitiş"));
  tarihler->addWidget(m_t1);
  tarihler->addWidget(m_t2);
  form->addRow(QStringLiteral("Avukata Veriliş Tarih Aralığı"), tarihler);
  v->addLayout(form);

  auto *kutu = new QGroupBox(this);
  auto *r = new QHBoxLayout(kutu);
  auto *grup = new QButtonGroup(kutu);
  m_tahsil = new QRadioButton(QStringLiteral("Tahsil Edilenler"), kutu);
  m_tahsilsiz = new QRadioButton(QStringLiteral("Tahsil Edilemeyenler"), kutu);
  m_tumu = new QRadioButton(QStringLiteral("Tümü"), kutu);
  for (QRadioButton *b : {m_tahsil, m_tahsilsiz, m_tumu}) {
    b->setAccessibleName(b->text());
    grup->addButton(b);
    r->addWidget(b);
  }
  // One button is checked from the start; sorgu tests only the other two and takes this one as the
  // case without a condition.
  m_tumu->setChecked(true);
  v->addWidget(kutu);

  auto *h = new QHBoxLayout;
  h->addStretch();
  for (const auto &[metin, yap] : std::initializer_list<std::pair<QString, std::function<void()>>>{
           {QStringLiteral("Listele"), [this] { Listele(); }},
           {QStringLiteral("Kapat"), [this] { reject(); }}}) {
    auto *b = new QPushButton(metin, this);
    b->setAccessibleName(metin);
    b->setObjectName(metin);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a filter
    // field would then press one of them.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, yap);
    h->addWidget(b);
  }
  v->addLayout(h);
  setMinimumWidth(460);
}

// The fixed part joins note, lawyer record and student. KALAN treats a missing amount as 0: 1000
// due with a null payment leaves 1000, not null. DONEMOGRENCI is tested with exists, because a
// join would repeat a note for each term the student is in.
finans::Sorgu TfrmRaporAvukattakiSenetler::sorgu() const {
  finans::Sorgu s;
  QString sql = QStringLiteral(
      "select O.ADI, O.SOYADI, A.VERILISTARIHI, A.VERILDIGIAVUKAT, A.DURUMU, A.ACIKLAMA,"
      " N.VADETARIHI, N.VADEMIKTARI, N.ODEMEMIKTARI,"
      " coalesce(N.VADEMIKTARI, 0) - coalesce(N.ODEMEMIKTARI, 0) as KALAN"
      " from AVUKATTAKISENET A join SENETLER N on N.ID = A.SENETNO"
      " join OGRENCI O on O.ID = N.OGRENCIID"
      " where O.KAYITTURU = 1 and N.AVUKATDURUM = 1 and O.SUBENO = :sube"
      " and exists (select 1 from DONEMOGRENCI D where D.OGRENCIID = O.ID)");
  // The right is asked again here rather than relying on the hidden field, so text in it counts
  // only for a user with TAMYETKI. An empty or blank entry falls back to the session's branch;
  // :sube is therefore bound in every case.
  const QString sube = kres::hak(QStringLiteral("TAMYETKI")) ? m_sube->text().trimmed() : QString();
  s.params.insert(QStringLiteral("sube"), sube.isEmpty() ? kres::session().branch : sube);
  // Each limit works alone and includes its own day; with neither set the range is open. As soon
  // as one is set, records without a VERILISTARIHI drop out, since a comparison with null is not
  // true.
  if (m_t1->date().isValid()) {
    sql += QStringLiteral(" and A.VERILISTARIHI >= :t1");
    s.params.insert(QStringLiteral("t1"), m_t1->date());
  }
  if (m_t2->date().isValid()) {
    sql += QStringLiteral(" and A.VERILISTARIHI <= :t2");
    s.params.insert(QStringLiteral("t2"), m_t2->date());
  }
  // A null ODEMEDURUMU counts as not collected.
  if (m_tahsil->isChecked())
    sql += QStringLiteral(" and N.ODEMEDURUMU = 1");
  else if (m_tahsilsiz->isChecked())
    sql += QStringLiteral(" and coalesce(N.ODEMEDURUMU, 0) = 0");
  // This filters on the student's enrolment status in the session's term, not on A.DURUMU, which
  // is the column listed. With exists, several matching enrolments still give one row per note.
  if (!m_durum->currentText().isEmpty()) {
    sql += QStringLiteral(" and exists (select 1 from EGITIMLER E where E.OGRENCIID = O.ID"
                          " and E.DONEMI = :donem and E.DURUMU = :durum)");
    s.params.insert(QStringLiteral("donem"), kres::session().term);
    s.params.insert(QStringLiteral("durum"), m_durum->currentText());
  }
  s.sql = sql + QStringLiteral(" order by O.ADI, O.SOYADI, N.VADETARIHI, N.ID");
  return s;
}

void TfrmRaporAvukattakiSenetler::Listele() {
  finans::komut(this, [this] {
    report::Report rapor;
    if (!finans::sablonYukle(rapor, QStringLiteral("avukattakisenetler.fr3"), this))
      return;
    // Loading the template comes first, so a failure there ends the command before the select is
    // built.
    const finans::Sorgu s = sorgu();
    rapor.addDataSource(
        finans::sorguKaynagi(QStringLiteral("rpAvukattakiSenetler"), m_tr, s.sql, s.params));
    rapor.addDataSource(finans::kurumKaynagi(m_tr));
    finans::raporCalistir(rapor, finans::RaporModu::Onizleme, this);
  });
}
