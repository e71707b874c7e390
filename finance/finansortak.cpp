/*
 * Gives the finance screens one way to reach the database, run dialogs, show reports and feed
 * report templates. Two replaceable handlers, held in function-local statics for the whole
 * process, decide whether a dialog or report is really shown or handed over. Report data comes
 * either live from a dataset or as a copy of a query's rows. Commands run through a wrapper that
 * turns a refusal into a warning and a false result.
 */
#include "finance/finansortak.h"

#include "data/dmodulkres.h"
#include "data/fb/abstractdataset.h"
#include "data/fb/error.h"
#include "data/fb/query.h"
#include "data/helpers.h"
#include "finance/tahsilat.h"
#include "reporting/engine/report.h"
#include "ui/guard.h"
#include "ui/msg.h"

#include <QDialog>
#include <QDir>

namespace finans {

namespace {
// Returned by reference so that the setter can replace it; while the function is empty, dialogs
// are really executed.
DiyalogIsleyici &diyalogIsleyici() {
  static DiyalogIsleyici h;
  return h;
}
RaporIsleyici &raporIsleyici() {
  static RaporIsleyici h;
  return h;
}
} // namespace

fb::Connection &baglanti() {
  TdModulKres *dm = TdModulKres::instance();
  if (!dm)
    throw fb::Error(QStringLiteral("Veri tabanı bağlantısı yok"));
  return dm->db;
}

int calistir(QDialog &dialog) {
  if (diyalogIsleyici())
    return diyalogIsleyici()(dialog);
  return dialog.exec();
}

void setDiyalogIsleyici(DiyalogIsleyici isleyici) {
  diyalogIsleyici() = std::move(isleyici);
}

void raporCalistir(report::Report &rapor, RaporModu mod, QWidget *parent) {
  if (raporIsleyici()) {
    raporIsleyici()(rapor, mod);
    return;
  }
  if (mod == RaporModu::Tasarim)
    rapor.design(parent);
  else
    rapor.preview(parent);
}

void setRaporIsleyici(RaporIsleyici isleyici) {
  raporIsleyici() = std::move(isleyici);
}

void yaziylaKur() {
  // The static initialiser registers the routine once per process, however often this is called.
  // The engine hands over the amount first and Yaziyla takes the kind first, so the arguments
  // change places.
  static const bool kuruldu = [] {
    report::setAmountInWords([](double tutar, int tur) { return Yaziyla(tur, tutar); });
    return true;
  }();
  Q_UNUSED(kuruldu);
}

bool sablonYukle(report::Report &rapor, const QString &dosya, QWidget *parent) {
  yaziylaKur();
  const kres::Session &s = kres::session();
  if (!s.startupFolder.isEmpty())
    QDir::setCurrent(s.startupFolder);
  if (!rapor.loadFromFolder(s.templateFolder, dosya)) {
    ui::msg::uyari(rapor.errorString(), parent);
    return false;
  }
  return true;
}

bool komut(QWidget *ekran, const std::function<void()> &f) {
  bool reddedildi = false;
  // Ret is caught inside the guarded call, so guard does not see it as an error. The lambda then
  // ends normally, and reddedildi is what still makes the result false.
  const bool tamam = ui::guard(ekran, [&] {
    try {
      f();
    } catch (const Ret &r) {
      reddedildi = true;
      ui::msg::uyari(r.mesaj(), ekran);
    }
  });
  return tamam && !reddedildi;
}

// A negative current row becomes 0. The row is taken over once, so later moves in the dataset do
// not move this source.
DatasetKaynagi::DatasetKaynagi(QString ad, fb::AbstractDataset *ds)
    : m_ad(std::move(ad)), m_ds(ds), m_satir(ds ? std::max(ds->currentRow(), 0) : 0) {}

QStringList DatasetKaynagi::fieldNames() const {
  return m_ds ? m_ds->fieldNames() : QStringList();
}

int DatasetKaynagi::rowCount() const {
  return m_ds ? m_ds->rowCount() : 0;
}

// m_ds is a QPointer: once the dataset is destroyed, this gives null values and rowCount gives 0
// instead of touching freed memory.
QVariant DatasetKaynagi::value(int row, int field) const {
  if (!m_ds || row < 0 || row >= m_ds->rowCount())
    return {};
  return m_ds->value(row, field);
}

namespace {

class SatirKaynagi : public report::MemoryDataSource {
public:
  using MemoryDataSource::MemoryDataSource;
};

// Copies the whole result into memory, so the source does not need the query once this returns.
// The column names are taken before the first fetch, so a select without rows still has its
// fields.
std::shared_ptr<report::DataSource> oku(const QString &ad, fb::Transaction &t, const QString &sql,
                                        const QVariantMap &params) {
  fb::Query q(t, sql);
  q.bindAll(params);
  q.exec();
  QStringList alanlar;
  for (int i = 0; i < q.columnCount(); ++i)
    alanlar << q.columnName(i);
  auto kaynak = std::make_shared<SatirKaynagi>(ad, alanlar);
  while (q.next()) {
    QVariantList satir;
    satir.reserve(alanlar.size());
    for (int i = 0; i < alanlar.size(); ++i)
      satir << q.value(i);
    kaynak->appendRow(std::move(satir));
  }
  return kaynak;
}

} // namespace

std::shared_ptr<report::DataSource> kurumKaynagi(fb::Transaction &t) {
  return oku(QStringLiteral("kurum"), t,
             QStringLiteral("select * from KURUM where SUBENO = :sube order by ID"),
             {{QStringLiteral("sube"), kres::session().branch}});
}

std::shared_ptr<report::DataSource> sorguKaynagi(const QString &ad, fb::Transaction &t,
                                                 const QString &sql, const QVariantMap &params) {
  return oku(ad, t, sql, params);
}

QString adSoyad(const QVariant &adi, const QVariant &soyadi) {
  return adi.toString() + QLatin1Char(' ') + soyadi.toString();
}

Money para(const QVariant &v) {
  // A value that cannot be read as money also becomes the default amount, so toplam can add up a
  // column with gaps.
  return Money::fromVariant(v).value_or(Money());
}

Money toplam(const fb::AbstractDataset &ds, const QString &alan) {
  Money t;
  for (int r = 0; r < ds.rowCount(); ++r)
    t += para(ds.value(r, alan));
  return t;
}

QString gizliSatirMesaji() {
  return QStringLiteral("Seçili Satır Süzgeç Satırı Nedeniyle Listede Görünmüyor!\r"
                        "İşlem Yapmak İstediğiniz Satırı Listeden Seçiniz.");
}

} // namespace finans
