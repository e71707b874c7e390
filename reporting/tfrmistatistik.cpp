/*
 * Shows a statistics dialog with a report menu on the left and a stack of four pages on the right.
 * Picking a menu entry reaches menuSecildi, which reads the number stored on the entry and opens
 * the matching page. A pie is queried and drawn at once, while the month and neighbourhood pages
 * wait for their "Listele" button. The database reads share the transaction m_tr, and the session
 * supplies the term. The stack's page order has to match the Gorunum enum, because both are
 * converted by plain casts.
 */
#include "reporting/tfrmistatistik.h"

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "data/fb/query.h"
#include "finance/finansortak.h"
#include "finance/pivot.h"
#include "finance/raporortak.h"
#include "ui/dialogs.h"
#include "ui/grid.h"
#include "ui/gridexport.h"
#include "ui/msg.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// These share the Qt::UserRole slot with the pie indexes, so they must stay above the largest
// index of pastaKalemleri(), or menuSecildi would open the wrong page.
constexpr int kAylik = 100, kMahalle = 101; // menu items beside the pie items 0..10
} // namespace

TfrmIstatistik::TfrmIstatistik(fb::Connection &db, QWidget *parent) : QDialog(parent), m_tr(db) {
  setWindowTitle(QStringLiteral("İstatistikler"));
  setAccessibleName(windowTitle());
  auto *v = new QVBoxLayout(this);
  auto *bolme = new QSplitter(this);
  v->addWidget(bolme, 1);

  m_menu = new QTreeWidget(bolme);
  m_menu->setHeaderHidden(true);
  m_menu->setAccessibleName(QStringLiteral("Raporlar"));
  auto *genel = new QTreeWidgetItem(m_menu, {QStringLiteral("Genel İstatistikler")});
  auto *kayit = new QTreeWidgetItem(m_menu, {QStringLiteral("Kayıt İstatistikleri")});
  const QList<raporlar::PastaKalemi> kalemler = raporlar::pastaKalemleri();
  for (int i = 0; i < kalemler.size(); ++i) {
    auto *it = new QTreeWidgetItem(kalemler[i].kayit ? kayit : genel, {kalemler[i].baslik});
    // The stored number is the position in pastaKalemleri(), not the position under the heading,
    // since pastaCiz looks the item up by it. The two headings get no number, which is how
    // menuSecildi knows to ignore them.
    it->setData(0, Qt::UserRole, i);
  }
  new QTreeWidgetItem(kayit, {QStringLiteral("Aylara Göre Öğrenci Sayıları")});
  kayit->child(kayit->childCount() - 1)->setData(0, Qt::UserRole, kAylik);
  new QTreeWidgetItem(kayit, {QStringLiteral("Mahal Raporu")});
  kayit->child(kayit->childCount() - 1)->setData(0, Qt::UserRole, kMahalle);
  m_menu->expandAll();
  // The click signal serves the mouse and the activation signal serves the keyboard. One gesture
  // may raise both; the page is then just opened a second time, as each opening starts again from
  // the menu's current item.
  connect(m_menu, &QTreeWidget::itemClicked, this, [this] { menuSecildi(); });
  connect(m_menu, &QTreeWidget::itemActivated, this, [this] { menuSecildi(); });

  // Pages are added in the order hints, pie, months, neighbourhoods, giving the indexes 0 to 3 of
  // Gorunum. A new page needs its enum value at the same position.
  m_sag = new QStackedWidget(bolme);
  // The hints shown until an item is picked.
  auto *ipucu = new QWidget(m_sag);
  auto *iv = new QVBoxLayout(ipucu);
  for (const QString &m :
       {QStringLiteral("<< Rapor almak için soldaki menüyü kullanınız."),
        QStringLiteral("Raporlar Dönemliktir. Rapor almak istediğiniz dönemi aktif dönem yapıp o "
                       "şekilde rapor alınız.")}) {
    auto *l = new QLabel(m, ipucu);
    l->setWordWrap(true);
    iv->addWidget(l);
  }
  iv->addStretch();
  m_sag->addWidget(ipucu);

  // The pie chart.
  auto *pasta = new QWidget(m_sag);
  auto *pv = new QVBoxLayout(pasta);
  auto *chart = new QChart;
  // The chart owns this one series for its whole life; pastaCiz empties and refills it rather than
  // making a new one, so the pointer stays valid.
  m_seri = new QPieSeries(chart);
  chart->addSeries(m_seri);
  chart->legend()->setAlignment(Qt::AlignRight);
  QFont baslik = chart->titleFont();
  baslik.setPointSizeF(baslik.pointSizeF() * 1.4);
  baslik.setBold(true);
  chart->setTitleFont(baslik);
  chart->setAnimationOptions(QChart::NoAnimation);
  m_grafik = new QChartView(chart, pasta);
  m_grafik->setRenderHint(QPainter::Antialiasing);
  m_grafik->setAccessibleName(QStringLiteral("Grafik"));
  auto *kaydet = new QAction(QStringLiteral("Resim Olarak Kaydet"), m_grafik);
  connect(kaydet, &QAction::triggered, this, [this] { grafigiKaydet(); });
  m_grafik->addAction(kaydet);
  // With this policy Qt builds the right-click menu from the actions added to the widget, so the
  // save action needs no menu code of its own.
  m_grafik->setContextMenuPolicy(Qt::ActionsContextMenu);
  pv->addWidget(m_grafik, 1);
  auto *ph = new QHBoxLayout;
  ph->addStretch();
  finans::raporDugmesi(pasta, ph, QStringLiteral("Resim Olarak Kaydet"),
                       [this] { grafigiKaydet(); });
  pv->addLayout(ph);
  m_sag->addWidget(pasta);

  // The months of a year.
  auto *aylik = new QWidget(m_sag);
  auto *av = new QVBoxLayout(aylik);
  auto *ah = new QHBoxLayout;
  ah->addWidget(new QLabel(QStringLiteral("Listelenecek Dönem"), aylik));
  m_yil = new QComboBox(aylik);
  m_yil->setEditable(true);
  m_yil->setAccessibleName(QStringLiteral("Listelenecek Dönem"));
  // The box takes free text without a validator; aylikListele checks the year when the list is
  // asked for.
  m_yil->setValidator(nullptr);
  ah->addWidget(m_yil);
  finans::raporDugmesi(aylik, ah, QStringLiteral("Listele"), [this] { aylikListele(); });
  ah->addStretch();
  av->addLayout(ah);
  m_aylik = new finans::PivotModel(this);
  // The field names here must equal the keys that aylikListele puts into each record, otherwise
  // the pivot finds no values for them.
  m_aylik->kur({{QStringLiteral("Ay"), QStringLiteral("AY"), QStringLiteral("AYSAYI")}},
               {{QStringLiteral("Durum"), QStringLiteral("DURUM")}},
               {{QStringLiteral("Sayısı"), QStringLiteral("SAYISI")}});
  m_aylikTablo = new QTableView(aylik);
  m_aylikTablo->setAccessibleName(QStringLiteral("Aylara Göre Öğrenci Sayıları"));
  m_aylikTablo->setModel(m_aylik);
  m_aylikTablo->setEditTriggers(QAbstractItemView::NoEditTriggers);
  av->addWidget(m_aylikTablo, 1);
  m_sag->addWidget(aylik);

  // Students per neighbourhood.
  auto *mahalle = new QWidget(m_sag);
  auto *mv = new QVBoxLayout(mahalle);
  auto *mh = new QHBoxLayout;
  m_mahalleSecim = new QButtonGroup(this);
  int i = 0;
  for (const QString &m : {QStringLiteral("Tümü"), QStringLiteral("Sadece Kayıtlı Öğrenciler"),
                           QStringLiteral("Sadece Görüşme-Ön Kayıt Yapılanlar")}) {
    auto *r = new QRadioButton(m, mahalle);
    r->setAccessibleName(m);
    // The ids 0, 1 and 2 follow the order of the captions and are passed unchanged to
    // raporlar::mahalle, so reordering the captions changes what is counted.
    m_mahalleSecim->addButton(r, i++);
    mh->addWidget(r);
  }
  m_mahalleSecim->button(0)->setChecked(true);
  m_iptaller = new QCheckBox(QStringLiteral("İptaller Dahil"), mahalle);
  m_iptaller->setAccessibleName(m_iptaller->text());
  mh->addWidget(m_iptaller);
  finans::raporDugmesi(mahalle, mh, QStringLiteral("Listele"), [this] { mahalleListele(); });
  mh->addStretch();
  mv->addLayout(mh);
  m_mahalle = new fb::Dataset(m_tr, this);
  m_mahalleGrid = new ui::Grid(mahalle);
  m_mahalleGrid->setCaption(QStringLiteral("Mahal Raporu"));
  m_mahalleGrid->setColumns({{QStringLiteral("Mahalle"),
                              QStringLiteral("OGRENCIMAHALLE"),
                              ui::ColumnFormat::Text,
                              {.width = 300, .summary = ui::Summary::Count}},
                             {QStringLiteral("Sayısı"),
                              QStringLiteral("SAYISI"),
                              ui::ColumnFormat::Number,
                              {.width = 100, .summary = ui::Summary::Sum}}});
  m_mahalleGrid->setReadOnly(true);
  m_mahalleGrid->setFooterVisible(true);
  m_mahalleGrid->setDataset(m_mahalle);
  auto *aktar = new QAction(QStringLiteral("Excel'e Aktar"), m_mahalleGrid);
  connect(aktar, &QAction::triggered, this,
          [this] { ui::exportGrid(*m_mahalleGrid, QStringLiteral("xls"), this); });
  m_mahalleGrid->view()->addAction(aktar);
  m_mahalleGrid->view()->setContextMenuPolicy(Qt::ActionsContextMenu);
  mv->addWidget(m_mahalleGrid, 1);
  m_sag->addWidget(mahalle);

  bolme->setStretchFactor(1, 1);
  bolme->setSizes({280, 900});
  auto *h = new QHBoxLayout;
  h->addStretch();
  finans::raporDugmesi(this, h, QStringLiteral("Kapat"), [this] { reject(); });
  v->addLayout(h);
  resize(1200, 680);
}

// Members are destroyed before QObject deletes the child objects, so without these lines the
// dataset would outlive the transaction m_tr it was built on. The grid goes first because it shows
// the dataset.
TfrmIstatistik::~TfrmIstatistik() {
  delete m_mahalleGrid;
  delete m_mahalle;
}

TfrmIstatistik::Gorunum TfrmIstatistik::gorunum() const {
  return Gorunum(m_sag->currentIndex());
}

void TfrmIstatistik::menuSecildi() {
  // The current item is read instead of the one carried by the signal, so both connections can
  // share this method.
  const QTreeWidgetItem *it = m_menu->currentItem();
  if (!it || !it->data(0, Qt::UserRole).isValid())
    return;
  const int k = it->data(0, Qt::UserRole).toInt();
  if (k == kAylik)
    aylikGoster();
  else if (k == kMahalle)
    mahalleGoster();
  else
    pastaCiz(k);
}

// The old slices are removed before the query runs, so a query that fails cannot leave the
// previous item's slices under the new title. An index outside the list yields a default entry
// from value() instead of failing.
void TfrmIstatistik::pastaCiz(int kalem) {
  m_sag->setCurrentIndex(int(Gorunum::Pasta));
  m_seri->clear();
  m_grafik->chart()->setTitle(raporlar::pastaKalemleri().value(kalem).baslik);
  finans::komut(this, [this, kalem] {
    // A date given through setBugun takes the place of today, which makes results that depend on
    // the date repeatable.
    const raporlar::Sql s = raporlar::pasta(kalem, kres::session().term,
                                            m_bugun.isValid() ? m_bugun : QDate::currentDate());
    fb::Query q(m_tr, s.text);
    q.bindAll(s.params);
    q.exec();
    while (q.next())
      m_seri->append(q.value(0).toString(), q.value(1).toInt());
    // Label, count and share beside each slice.
    for (QPieSlice *d : m_seri->slices()) {
      const QString etiket = d->label().isEmpty() ? QStringLiteral("(Boş)") : d->label();
      d->setLabel(QStringLiteral("%1: %2 (%%3)")
                      .arg(etiket)
                      .arg(qRound(d->value()))
                      .arg(QLocale(QLocale::Turkish).toString(d->percentage() * 100, 'f', 1)));
      d->setLabelVisible(true);
    }
  });
}

QList<QPair<QString, int>> TfrmIstatistik::dilimler() const {
  QList<QPair<QString, int>> l;
  // Recovers the plain label from the text pastaCiz composed, so the two formats must change
  // together. Cutting at the last ": " keeps labels that contain one themselves: "A: B: 3 (%25,0)"
  // gives "A: B". The placeholder for an empty label turns back into an empty string.
  for (const QPieSlice *d : m_seri->slices()) {
    QString etiket = d->label();
    etiket = etiket.left(etiket.lastIndexOf(QStringLiteral(": ")));
    l.append({etiket == QStringLiteral("(Boş)") ? QString() : etiket, qRound(d->value())});
  }
  return l;
}

bool TfrmIstatistik::grafigiKaydet(const QString &yol) {
  QString dosya = yol;
  if (dosya.isEmpty())
    dosya = ui::dialogs::saveFile(this, QStringLiteral("Resim Olarak Kaydet"),
                                  QStringLiteral("PNG Resmi (*.png)"),
                                  m_grafik->chart()->title() + QStringLiteral(".png"));
  // Still empty here means the file dialog was cancelled, which returns false without a message,
  // unlike a failed write.
  if (dosya.isEmpty())
    return false;
  dosya = ui::withExtension(dosya, QStringLiteral("png"));
  // The widget is captured as it is displayed, so the picture's size follows the current size of
  // the chart view.
  if (!m_grafik->grab().save(dosya, "PNG")) {
    ui::msg::uyari(QStringLiteral("\"%1\" dosyası yazılamadı!").arg(dosya), this);
    return false;
  }
  return true;
}

void TfrmIstatistik::aylikGoster() {
  m_sag->setCurrentIndex(int(Gorunum::Aylik));
  // Emptying the pivot keeps figures of an earlier year from standing beside a year box that may
  // change before the next "Listele".
  m_aylik->doldur({});
  finans::komut(this, [this] {
    // The typed year is saved first because clear() wipes it. Adding the first item to an empty
    // combo box also selects it, so the selection is dropped before the text is put back; on the
    // first visit the box therefore stays blank.
    const QString onceki = m_yil->currentText();
    m_yil->clear();
    for (int y : raporlar::donemYillari(m_tr, QDate::currentDate().year()))
      m_yil->addItem(QString::number(y));
    m_yil->setCurrentIndex(-1);
    m_yil->setEditText(onceki);
  });
}

void TfrmIstatistik::aylikListele() {
  const QString metin = m_yil->currentText().trimmed();
  bool tamam = true;
  // A blank box means the current year. Text that is no number clears tamam, and a short form such
  // as "24" fails the lower limit of 1900, so both end in the warning and no query runs.
  const int yil = metin.isEmpty() ? QDate::currentDate().year() : metin.toInt(&tamam);
  if (!tamam || yil < 1900 || yil > 9999) {
    ui::msg::uyari(QStringLiteral("Geçerli Bir Yıl Giriniz!"), this);
    return;
  }
  finans::komut(this, [this, yil] {
    QList<QVariantMap> kayitlar;
    for (const raporlar::AylikDurum &d :
         raporlar::aylikDurumlar(m_tr, kres::session().branch, kres::session().term, yil))
      kayitlar.append({{QStringLiteral("AYSAYI"), d.ay},
                       {QStringLiteral("AY"), d.ayAdi},
                       {QStringLiteral("DURUM"), d.durum},
                       {QStringLiteral("SAYISI"), d.sayisi}});
    // The pivot is filled only after the whole list has been read, so a failing query leaves its
    // content as it was.
    m_aylik->doldur(kayitlar);
  });
}

void TfrmIstatistik::mahalleGoster() {
  m_sag->setCurrentIndex(int(Gorunum::Mahalle));
}

void TfrmIstatistik::setMahalleSecim(int secim) {
  // The argument must be one of the ids 0 to 2 given in the constructor, since the button is used
  // without a null check. Nothing is listed until mahalleListele is called.
  m_mahalleSecim->button(secim)->setChecked(true);
}

void TfrmIstatistik::mahalleListele() {
  finans::komut(this, [this] {
    // The dataset is closed before its query is replaced and then reopened with the new one.
    // checkedId() gives -1 when no button is checked, which max() turns into 0, "Tümü".
    m_mahalle->close();
    kres::queries::apply(*m_mahalle,
                         raporlar::mahalle(std::max(0, m_mahalleSecim->checkedId()),
                                           m_iptaller->isChecked(), kres::session().term));
    m_mahalle->open();
  });
}
