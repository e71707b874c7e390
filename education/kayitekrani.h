#pragma once

// What the record screens of the education area share (evaluations,
// accidents, meal plans, the library, development records and observation
// forms): a list screen over one table and an entry card that edits the
// list's current row in place.
//
// Nothing stays pending when a screen closes: the card's "Kaydet" posts the
// row and commits, a confirmed delete commits at once, and closing a card any
// other way drops its unsaved edits (a new row it started disappears). A list
// in a transaction of its own rolls that transaction back when it closes.

#include "data/fb/dataset.h"
#include "data/fb/transaction.h"
#include "ui/fieldform.h"
#include "ui/grid.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace fb {
class Connection;
}

namespace egitim {

// A push button with its caption as accessible name, added to the row; Enter
// in a field never presses it.
QPushButton *dugme(QWidget *ekran, QBoxLayout *satir, const QString &metin,
                   const std::function<void()> &yap);

// "ADI SOYADI" of a student (empty when there is none).
QString ogrenciAdi(fb::Transaction &tr, const QVariant &ogrenciId);

// One student (ID, ISIM = first name + " " + surname; parameter "id") and the
// staff (ID, ADISOYADI ordered) as lookup sources, on a transaction. A card
// shows its row's student by name only and chooses another one through the
// student selection screen ("---"), so it never reads every student.
fb::Dataset *ogrenciSatiri(fb::Transaction &tr, QObject *parent);
fb::Dataset *personelListesi(fb::Transaction &tr, QObject *parent);

// Refuses an empty field: "<caption> boş bırakılamaz!" and false.
bool doluMu(const fb::AbstractDataset &ds, const QString &alan, const QString &baslik,
            QWidget *ekran);

class KayitListesi : public QDialog {
  Q_OBJECT
public:
  ~KayitListesi() override;

  fb::Dataset *tablo() const { return m_tbl; }
  ui::Grid *grid() const { return m_grid; }
  fb::Transaction &transaction() { return *m_tr; }
  QPushButton *dugmeBul(const QString &caption) const; // null when the screen has none

  // Opens (again) the list, keeping the current row by ID where it can.
  bool yenile();
  bool excelAktar();
  // Asks `soru` and on Yes deletes the current row and commits at once.
  bool silOnayli(const QString &soru = {});

  void done(int result) override;

protected:
  // kendiTransaction: the list works in a transaction of its own, rolled
  // back when it closes; otherwise in the shared transaction "tr".
  KayitListesi(fb::Connection &db, bool kendiTransaction, const QString &caption, QWidget *parent);

  // "Yeni": a new row of the list, edited by `kart` (the screen's card).
  bool yeniSatirla(const std::function<void()> &kart);
  // "İncele" and the like: `kart` on the current row, when the list has one
  // and the grid's filter shows it.
  bool seciliSatirla(const std::function<void()> &kart);

  // Builds the grid over the dataset set up by the screen.
  void kur(const QList<ui::GridColumn> &sutunlar);
  QPushButton *dugmeEkle(const QString &caption, const std::function<void()> &command);
  void dugmeAraligi(); // the buttons added after it go to the right end
  QVBoxLayout *govde() const { return m_govde; }
  QHBoxLayout *ustSatir(); // a row above the grid

  std::unique_ptr<fb::Transaction> m_kendi;
  fb::Transaction *m_tr = nullptr;
  fb::Dataset *m_tbl = nullptr;
  ui::Grid *m_grid = nullptr;

private:
  QVBoxLayout *m_govde = nullptr;
  QHBoxLayout *m_dugmeler = nullptr;
  QList<QPushButton *> m_dugmeListesi;
};

// An entry card on the current row of a list's dataset. "Kaydet" checks the
// row (kontrol), posts it and commits; "Kapat" (and Esc, the window's close
// button) drops the card's unsaved edits.
class KayitKarti : public QDialog {
  Q_OBJECT
public:
  fb::AbstractDataset &tablo() const { return m_tbl; }
  ui::FieldForm *form() const { return m_form; }
  QPushButton *dugmeBul(const QString &caption) const;

  bool kaydet();
  // Asks `soru` and on Yes deletes the row, commits and closes.
  bool sil(const QString &soru = {});
  // "---" beside a student field: the student chosen on the selection screen
  // goes into the row.
  bool OgrenciSec(const QString &alan = QStringLiteral("OGRENCIID"));
  void done(int result) override;

protected:
  KayitKarti(fb::Transaction &tr, fb::AbstractDataset &tbl, const QString &caption,
             const QString &baslik, QWidget *parent);

  // Builds the fields, then the buttons (each a caption and what it does).
  void kur(const QList<ui::Field> &alanlar, int sutun = 1);
  QPushButton *dugmeEkle(const QString &caption, const std::function<void()> &command);
  // The lookup source of a read-only student field `alan`: the row's student,
  // read again whenever the row names another one.
  fb::Dataset *seciliOgrenci(const QString &alan = QStringLiteral("OGRENCIID"));
  // After kur(): "---" (OgrenciSec) beside the student field `alan`.
  void ogrenciSecimi(const QString &alan = QStringLiteral("OGRENCIID"));

  // The row's checks before it is stored: false (after telling the user why)
  // refuses the save. Also the place to fill computed columns.
  virtual bool kontrol() { return true; }
  // Other rows stored with this one, after it was posted and before the commit.
  virtual void ekKayit() {}
  // After the commit: closes the card; a card may start a new row instead.
  virtual void kaydedildi() {
    m_kaydedildi = true;
    accept();
  }

  fb::Transaction &m_tr;
  fb::AbstractDataset &m_tbl;
  ui::FieldForm *m_form = nullptr;
  QVBoxLayout *m_govde = nullptr;
  bool m_kaydedildi = false;

private:
  QHBoxLayout *m_dugmeler = nullptr;
  QList<QPushButton *> m_dugmeListesi;
};

} // namespace egitim
