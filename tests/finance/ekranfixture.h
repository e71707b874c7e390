#pragma once

// What the screen tests add to the finance fixture: every right granted, a
// stand-in for the student card, and dialogs worked by scripted handlers.

#include "data/fb/dataset.h"
#include "data/ogrencikarti.h"
#include "finance/finansortak.h"
#include "finansfixture.h"

#include <QDialog>
#include <QDir>
#include <QWidget>
#include <deque>
#include <functional>

// The student card as the contract page sees it: the student of a select.
class KartTaklidi : public kres::OgrenciKarti {
public:
  explicit KartTaklidi(fb::Connection &db, qint64 ogrenciId)
      : m_tr(db), m_ogrenci(m_tr), m_egitim(m_tr) {
    m_ogrenci.setSelectSql("select * from OGRENCI where ID = :id");
    m_ogrenci.setParam("id", ogrenciId);
    m_ogrenci.open();
    m_egitim.setSelectSql("select * from EGITIMLER where OGRENCIID = :id");
    m_egitim.setParam("id", ogrenciId);
    m_egitim.open();
    kres::acikOgrenciKartiRef() = this;
  }
  ~KartTaklidi() override { kres::acikOgrenciKartiRef() = nullptr; }

  fb::AbstractDataset &ogrenci() override { return m_ogrenci; }
  qint64 ogrenciId() const override { return m_ogrenci.currentId(); }
  bool yeniKayit() const override { return false; }
  fb::AbstractDataset &egitim() override { return m_egitim; }
  QString sinifAdi() const override { return QStringLiteral("Papatya"); }
  fb::AbstractDataset *sayfaVerisi(const QString &tablo) override {
    return sayfa ? sayfa->veri(tablo) : nullptr;
  }
  fb::Transaction &transaction() override { return m_tr; }
  QWidget *pencere() override { return &m_pencere; }

  kres::OgrenciKartiSayfasi *sayfa = nullptr;
  QWidget m_pencere;

private:
  fb::Transaction m_tr;
  fb::Dataset m_ogrenci;
  fb::Dataset m_egitim;
};

struct EkranFixture : FinansFixture {
  // Handlers for the dialogs the commands open, taken in order; a dialog with
  // no handler left is closed with "Kapat" and its class noted.
  std::deque<std::function<int(QDialog &)>> diyaloglar;
  QStringList kapatilanlar;

  EkranFixture() {
    QVariantMap user;
    for (const char *hak :
         {"SOZLESMEGOREBILIR", "SOZLESMEYAPABILIR", "SOZLESMESILEBILIR", "SENETSILEBILIR",
          "SENETODEYEBILIR", "KASASILEBILIR", "KASARAPORGOREBILIR", "FATURALARIGOSTER"})
      user.insert(QString::fromLatin1(hak), 1);
    kres::session().user = user;
    kres::session().templateFolder =
        QDir(qEnvironmentVariable("YUVA_SOURCE_DIR")).filePath(QStringLiteral("taslak"));
    finans::setDiyalogIsleyici([this](QDialog &d) {
      if (diyaloglar.empty()) {
        kapatilanlar << QString::fromLatin1(d.metaObject()->className());
        return int(QDialog::Rejected);
      }
      auto f = std::move(diyaloglar.front());
      diyaloglar.pop_front();
      return f(d);
    });
  }
  ~EkranFixture() {
    finans::setDiyalogIsleyici({});
    finans::setRaporIsleyici({});
  }

  // A handler for the next dialog, which must be of type D.
  template <typename D> void sonra(std::function<int(D &)> f) {
    diyaloglar.push_back([f = std::move(f)](QDialog &d) {
      auto *x = qobject_cast<D *>(&d);
      if (!x) {
        qWarning("beklenmeyen pencere: %s", d.metaObject()->className());
        return int(QDialog::Rejected);
      }
      return f(*x);
    });
  }

  int gelirId(const char *kod = "SEN") {
    return db.scalar("select ID from GELIRTAN where GELIRKODU = :k", {{"k", kod}}).toInt();
  }
};
