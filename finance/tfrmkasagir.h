#pragma once

#include "data/fb/transaction.h"

#include <QDate>
#include <QDialog>
#include <QVariantMap>
#include <functional>
#include <optional>

class QRadioButton;

namespace fb {
class Connection;
class Dataset;
} // namespace fb

namespace ui {
class FieldForm;
}

// The cash entry dialog (frmKasaGir): one cash row, new or examined, in a
// transaction of its own. A new collection of a note ("Etkinlik Senet
// Tahsilatı", from the card's activity "Ödeme Yap") raises the note's
// collected amount in the same transaction as the row.
class TfrmKasaGir : public QDialog {
  Q_OBJECT
public:
  enum class Acilis {
    Tahsilat,       // "Tahsilat Ekle": a new income row
    Odeme,          // "Ödeme Ekle": a new expense row
    Incele,         // "İncele": the row `id`
    EtkinlikOdemesi // "Ödeme Yap": a new collection of the activity note `id`
  };
  // `ogrenci`: for EtkinlikOdemesi the student's OGRENCI row (ID, ADI, SOYADI).
  TfrmKasaGir(fb::Connection &db, Acilis acilis, qint64 id = 0, const QVariantMap &ogrenci = {},
              QWidget *parent = nullptr);
  ~TfrmKasaGir() override;

  bool Kaydet();
  bool TaksitlereDagit();
  void OgrenciSec();          // the ellipsis beside "Öğrenci Adı"
  void IslemTanimlari();      // "---"
  void setIslemTuru(int tur); // the radio "Gelir" (1) / "Gider" (2)

  fb::Dataset *tblKasa() const { return m_kasa; }
  fb::Dataset *tblIslemler() const { return m_islemler; }
  ui::FieldForm *form() const { return m_form; }
  QRadioButton *gelir() const { return m_gelir; }
  QRadioButton *gider() const { return m_gider; }
  bool tutarSaltOkunur() const;
  void setBugun(const QDate &d) { m_bugun = d; }

  // The note the student card has selected for a collection kind ("Sözleşme
  // Senet Tahsilatı": the contract page's note, "Etkinlik Senet Tahsilatı":
  // the activity page's note); nullopt when the card offers none. By default
  // it is read from the open card's pages ("SENETLER", "ETKINLIKSENETLERI").
  std::function<std::optional<qint64>(const QString &referansTuru)> kartSenedi;

private:
  void islemleriOku();
  bool kontrol(int tur);
  void aciklamayiDoldur(bool vadeli);

  fb::Connection &m_db;
  fb::Transaction m_tr;
  Acilis m_acilis;
  fb::Dataset *m_kasa = nullptr;
  fb::Dataset *m_islemler = nullptr;
  ui::FieldForm *m_form = nullptr;
  QRadioButton *m_gelir = nullptr;
  QRadioButton *m_gider = nullptr;
  QDate m_bugun;
};
