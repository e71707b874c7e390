#pragma once

#include "data/money.h"
#include "reporting/engine/datasource.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class QDialog;
class QWidget;

namespace fb {
class AbstractDataset;
class Connection;
class Transaction;
} // namespace fb

namespace report {
class Report;
}

// What the finance screens share: the connection, how dialogs and report
// previews are run (so that tests can take them over), report data sources
// over datasets and the command wrapper that shows refusals.
namespace finans {

// The program's one connection (TdModulKres).
fb::Connection &baglanti();

// Runs a modal dialog and returns its result. Tests install a handler that
// works the dialog instead of showing it.
int calistir(QDialog &dialog);
using DiyalogIsleyici = std::function<int(QDialog &dialog)>;
void setDiyalogIsleyici(DiyalogIsleyici isleyici);

// Shows a report's preview, or opens its designer. Tests install a handler
// that exports instead.
enum class RaporModu { Onizleme, Tasarim };
void raporCalistir(report::Report &rapor, RaporModu mod, QWidget *parent);
using RaporIsleyici = std::function<void(report::Report &rapor, RaporModu mod)>;
void setRaporIsleyici(RaporIsleyici isleyici);

// Loads a template from the session's template folder (after restoring the
// start-up folder, which a file dialog may have changed). The engine's own
// message is shown when the file cannot be read.
bool sablonYukle(report::Report &rapor, const QString &dosya, QWidget *parent);
// The program's amount-in-words routine for the templates' YAZIYLA().
void yaziylaKur();

// Runs a command handler: a refusal (finans::Ret) is shown as a warning, a
// database error with the server's message. True when it ran through.
bool komut(QWidget *ekran, const std::function<void()> &f);

// A dataset as a report data source. It walks rows of its own and leaves the
// dataset's current row alone; it starts on the dataset's current row.
class DatasetKaynagi : public report::DataSource {
public:
  DatasetKaynagi(QString ad, fb::AbstractDataset *ds);
  QString name() const override { return m_ad; }
  QStringList fieldNames() const override;
  int rowCount() const override;
  QVariant value(int row, int field) const override;
  int currentRow() const override { return m_satir; }
  void setCurrentRow(int row) override { m_satir = row; }
  using DataSource::value;

private:
  QString m_ad;
  QPointer<fb::AbstractDataset> m_ds;
  int m_satir = 0;
};

// The KURUM row of the active branch as the data source "kurum" (read once).
std::shared_ptr<report::DataSource> kurumKaynagi(fb::Transaction &t);
// The rows of a select as a data source, read at once.
std::shared_ptr<report::DataSource> sorguKaynagi(const QString &ad, fb::Transaction &t,
                                                 const QString &sql,
                                                 const QVariantMap &params = {});

// First name + " " + surname.
QString adSoyad(const QVariant &adi, const QVariant &soyadi);
// A money value as read from a dataset (null is 0).
Money para(const QVariant &v);

} // namespace finans

namespace finans {
// The sum of a money column over every row of a dataset.
Money toplam(const fb::AbstractDataset &ds, const QString &alan);
// Said when a command on the selected row finds that row hidden by the
// list's filter row.
QString gizliSatirMesaji();
} // namespace finans
