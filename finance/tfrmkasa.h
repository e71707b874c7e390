#pragma once

#include "data/fb/transaction.h"

#include <QDate>
#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;

namespace fb {
class Connection;
class Dataset;
} // namespace fb

namespace ui {
class DateEdit;
class Grid;
} // namespace ui

// "Kasa Ekranı" (frmKasa): the cash book of the active branch with its
// filters, the entry dialog for new and examined rows, deletion with the
// reversal on the note, the receipts and the daily cash report.
class TfrmKasa : public QDialog {
  Q_OBJECT
public:
  explicit TfrmKasa(fb::Connection &db, QWidget *parent = nullptr);
  ~TfrmKasa() override;

  // ---- listings
  void Sorgula();  // with the filters
  void Haftalik(); // this week, Monday to Sunday
  void Aylik();    // this month
  void Yillik();   // 1 January to the end of this month
  void Tumu();     // both dates cleared, then Sorgula

  // ---- commands
  void TahsilatEkle();
  void OdemeEkle();
  void Incele();
  void Sil();
  void GunlukKasa();
  void MakbuzYazdir();
  void ExceleAktar();

  fb::Dataset *tblKasa() const { return m_kasa; }
  ui::Grid *liste() const { return m_liste; }
  ui::DateEdit *baslangic() const { return m_t1; }
  ui::DateEdit *bitis() const { return m_t2; }
  QCheckBox *sadeceAktifDonem() const { return m_aktifDonem; }
  QRadioButton *tumu() const { return m_tumu; }
  QRadioButton *sadeceGelirler() const { return m_gelirler; }
  QRadioButton *sadeceGiderler() const { return m_giderler; }
  QComboBox *sirala() const { return m_sirala; }
  QWidget *filtrePaneli() const { return m_filtre; }
  QPushButton *buton(const QString &metin) const;

  // The day the listings count from (today unless set).
  void setBugun(const QDate &d) { m_bugun = d; }
  QDate bugun() const { return m_bugun.isValid() ? m_bugun : QDate::currentDate(); }

private:
  void listele(const QDate &t1, const QDate &t2, bool filtreli);
  void yenidenListele(qint64 konum);
  // Whether the current row is one the grid shows: a row hidden by the filter
  // row is never examined, printed or deleted.
  bool satirSecili() const;

  fb::Connection &m_db;
  std::unique_ptr<fb::Transaction> m_kendiTr;
  fb::Dataset *m_kasa = nullptr;
  ui::Grid *m_liste = nullptr;
  QWidget *m_filtre = nullptr;
  ui::DateEdit *m_t1 = nullptr;
  ui::DateEdit *m_t2 = nullptr;
  QCheckBox *m_aktifDonem = nullptr;
  QRadioButton *m_tumu = nullptr;
  QRadioButton *m_gelirler = nullptr;
  QRadioButton *m_giderler = nullptr;
  QComboBox *m_sirala = nullptr;
  QDate m_bugun;
  // The last listing, for re-reading after a change.
  QDate m_sonT1, m_sonT2;
  bool m_sonFiltreli = true;
};
