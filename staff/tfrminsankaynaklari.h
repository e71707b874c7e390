#pragma once

#include "data/fb/transaction.h"

#include <QDialog>

namespace fb {
class Connection;
class Dataset;
} // namespace fb
namespace ui {
class DateEdit;
class Grid;
} // namespace ui

// "İnsan Kaynakları": the job applicants, read-only, in a transaction of
// its own; every command that changes something commits at once.
class TfrmInsanKaynaklari : public QDialog {
  Q_OBJECT
public:
  explicit TfrmInsanKaynaklari(fb::Connection &db, QWidget *parent = nullptr);
  ~TfrmInsanKaynaklari() override;

  void Sorgula();             // "Sorgula"
  void YeniKayit();           // "Yeni Kayıt"
  void Incele();              // "İncele"
  void Sil();                 // "Sil"
  void Yazdir();              // "Yazdır"
  void ExceleAktar();         // "Excel'e Aktar"
  void PersonelKartinaEkle(); // "<< Personel Kartına Ekle"

  fb::Dataset *tblInsanKaynaklari() const { return m_liste; }
  ui::Grid *grid() const { return m_grid; }
  ui::DateEdit *baslangic() const { return m_t1; }
  ui::DateEdit *bitis() const { return m_t2; }
  fb::Transaction &transaction() { return m_tr; }

private:
  void listele(const QDate &t1, const QDate &t2);
  void formuAc();
  bool satirVar() const;

  fb::Transaction m_tr;
  fb::Dataset *m_liste = nullptr;
  ui::Grid *m_grid = nullptr;
  ui::DateEdit *m_t1 = nullptr;
  ui::DateEdit *m_t2 = nullptr;
};
