/*
 * Shows the notes of the session's branch as a pivot with students down the side and term, year
 * and month across the top. Listele runs one query, turns each row into a map of named fields and
 * hands the whole list to the pivot model, which the table view displays. The radio buttons are
 * read only at that moment: one group picks the amount that goes into the cells, the other narrows
 * the students. Changing a button therefore has no effect until Listele runs again.
 */
#include "finance/tfrmraporogrencibakiye.h"

#include "data/dmodulkres.h"
#include "data/fb/query.h"
#include "finance/finansmetinleri.h"
#include "finance/finansortak.h"
#include "finance/pivot.h"
#include "ui/gridexport.h"
#include "ui/guard.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

using finans::PivotModel;

TfrmRaporOgrenciBakiye::TfrmRaporOgrenciBakiye(fb::Connection &db, QWidget *parent)
    : QDialog(parent), m_tr(db) {
  setWindowTitle(QStringLiteral("Öğrenci Ödeme Raporu"));
  setAccessibleName(windowTitle());
  m_pivot = new PivotModel(this);
  // The field names given here must match the keys that Listele puts into its maps. SIRA, YILNO
  // and AY are numeric companions of the visible texts, because month names sorted as text would
  // not follow the calendar.
  m_pivot->kur(
      {{QStringLiteral("Adı Soyadı"), QStringLiteral("ADISOYADI"), QStringLiteral("SIRA"), false,
        QStringLiteral("OGRENCIID")}},
      {{QStringLiteral("Dönem"), QStringLiteral("DONEM"), {}, true},
       {QStringLiteral("Yıl"), QStringLiteral("YIL"), QStringLiteral("YILNO"), true},
       {QStringLiteral("Ay - Yazıyla"), QStringLiteral("AYYAZIYLA"), QStringLiteral("AY")}},
      {{QStringLiteral("Kalan"), QStringLiteral("TUTAR")}});

  auto *v = new QVBoxLayout(this);
  auto *ust = new QHBoxLayout;
  // Takes the addresses of the member pointers so that it can create the buttons and store them in
  // the members in one go. Both lists must have the same length and order, since the index pairs
  // each button with its text.
  auto grup = [this, ust](const QString &baslik, QList<QRadioButton **> dugmeler,
                          const QStringList &metinler) {
    auto *kutu = new QGroupBox(baslik, this);
    auto *l = new QHBoxLayout(kutu);
    auto *g = new QButtonGroup(kutu);
    for (int i = 0; i < dugmeler.size(); ++i) {
      *dugmeler[i] = new QRadioButton(metinler.at(i), kutu);
      (*dugmeler[i])->setAccessibleName(metinler.at(i));
      g->addButton(*dugmeler[i]);
      l->addWidget(*dugmeler[i]);
    }
    ust->addWidget(kutu);
  };
  grup(QStringLiteral("Tutar"), {&m_vadeler, &m_tahsil, &m_kalan},
       {QStringLiteral("Vadeler"), QStringLiteral("Tahsil Edilenler"), QStringLiteral("Kalan")});
  grup(QStringLiteral("Öğrenciler"), {&m_tumu, &m_kayitli, &m_onKayit},
       {QStringLiteral("Tümü"), QStringLiteral("Sadece Kayıtlı Öğrenciler"),
        QStringLiteral("Sadece Görüşme-Ön Kayıt Yapılanlar")});
  // Listele relies on one button of each group being checked; these are the starting choices.
  m_kalan->setChecked(true);
  m_tumu->setChecked(true);
  ust->addStretch();
  for (const auto &[metin, yap] : std::initializer_list<std::pair<QString, std::function<void()>>>{
           {QStringLiteral("Listele"), [this] { Listele(); }},
           {QStringLiteral("Excel'e Aktar"), [this] { ExceleAktar(); }},
           {QStringLiteral("Kapat"), [this] { reject(); }}}) {
    auto *b = new QPushButton(metin, this);
    b->setAccessibleName(metin);
    // Keeps the Enter key from triggering whichever of these buttons the dialog would otherwise
    // treat as its default.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, yap);
    ust->addWidget(b);
  }
  v->addLayout(ust);
  m_gorunum = new QTableView(this);
  m_gorunum->setAccessibleName(QStringLiteral("Öğrenci Ödemeleri"));
  m_gorunum->setModel(m_pivot);
  m_gorunum->verticalHeader()->hide();
  m_gorunum->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // Column groups head their columns one level a line; a long term name is
  // cut short (the whole caption is the header's tool tip).
  m_gorunum->horizontalHeader()->setMaximumSectionSize(180);
  m_gorunum->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  v->addWidget(m_gorunum, 1);
  resize(1000, 640);
}

// Collects every row before touching the model, so the pivot is replaced in one step and keeps its
// former content if the query throws.
void TfrmRaporOgrenciBakiye::Listele() {
  ui::guard(this, [this] {
    QString sql = QStringLiteral(
        "select O.ADI, O.SOYADI, O.ID as OGRENCIID, extract(year from N.VADETARIHI) as YILNO,"
        " extract(month from N.VADETARIHI) as AY, D.DONEMADI,"
        " coalesce(N.VADEMIKTARI, 0) as VADE, coalesce(N.ODEMEMIKTARI, 0) as ODENEN"
        " from SENETLER N join OGRENCI O on O.ID = N.OGRENCIID"
        " left join DONEM D on D.ID = N.DONEMID where N.SUBENO = :sube");
    QVariantMap p{{QStringLiteral("sube"), kres::session().branch}};
    // With all students chosen the condition is left out entirely, so rows with a null KAYITTURU
    // are kept too. Otherwise 1 stands for registered students and 0 for the remaining choice.
    if (!m_tumu->isChecked()) {
      sql += QStringLiteral(" and O.KAYITTURU = :kayitturu");
      p.insert(QStringLiteral("kayitturu"), m_kayitli->isChecked() ? 1 : 0);
    }
    // 4 and 5 are select positions, the year and month of the due date. O.ID comes before them so
    // that the rows of two students with the same name do not interleave, which the numbering
    // below depends on.
    sql += QStringLiteral(" order by O.ADI, O.SOYADI, O.ID, 4, 5");
    fb::Query q(m_tr, sql);
    q.bindAll(p);
    q.exec();
    QList<QVariantMap> kayitlar;
    int sira = 0;
    qint64 oncekiOgrenci = -1;
    while (q.next()) {
      QVariantMap k;
      // A new student id starts a new number. Two students of the same name with ids 7 and 9 thus
      // get SIRA 1 and 2 and remain distinguishable, while all notes of id 7 share the 1.
      if (q.value(2).toLongLong() != oncekiOgrenci) {
        oncekiOgrenci = q.value(2).toLongLong();
        ++sira;
      }
      k.insert(QStringLiteral("ADISOYADI"), finans::adSoyad(q.value(0), q.value(1)));
      k.insert(QStringLiteral("SIRA"), sira);
      k.insert(QStringLiteral("OGRENCIID"), q.value(2));
      k.insert(QStringLiteral("YILNO"), q.value(3));
      // A note without a due date has a null year and month; it gets empty captions instead of a
      // prefix with nothing behind it. A due date in 2024 gives "Yıl : 2024".
      k.insert(QStringLiteral("YIL"),
               q.isNull(3) ? QString() : QStringLiteral("Yıl : ") + q.value(3).toString());
      k.insert(QStringLiteral("AY"), q.value(4));
      k.insert(QStringLiteral("AYYAZIYLA"), q.isNull(4) ? QString()
                                                        : q.value(4).toString() + QLatin1Char(' ') +
                                                              finans::ayAdi(q.value(4).toInt()));
      k.insert(QStringLiteral("DONEM"),
               QString(QStringLiteral("Dönem : ") + q.value(5).toString()));
      // The query already turned null amounts into 0. For a note of 500 with 200 paid, the cell
      // value is 500, 200 or 300, depending on the checked button; the difference is the fallback
      // case.
      const Money vade = finans::para(q.value(6)), odenen = finans::para(q.value(7));
      const Money tutar = m_vadeler->isChecked()  ? vade
                          : m_tahsil->isChecked() ? odenen
                                                  : vade - odenen;
      k.insert(QStringLiteral("TUTAR"), QVariant::fromValue(tutar));
      kayitlar << k;
    }
    q.close();
    m_pivot->doldur(kayitlar);
  });
}

void TfrmRaporOgrenciBakiye::ExceleAktar() {
  ui::exportPivot(*m_pivot, this);
}
