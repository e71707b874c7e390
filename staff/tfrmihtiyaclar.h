#pragma once

#include "data/fb/transaction.h"

#include <QDialog>

namespace fb {
class Connection;
class Dataset;
} // namespace fb
namespace report {
struct Template;
}
namespace ui {
class DateEdit;
class Grid;
} // namespace ui

// "İhtiyaç Listesi": the needs of every branch and term dated within a range,
// with their group, in a transaction of its own; a need saved or deleted is
// committed at once. The "Tarih" column's visibility and the window are kept
// under "ihtiyaclistesi".
class TfrmIhtiyaclar : public QDialog {
  Q_OBJECT
public:
  explicit TfrmIhtiyaclar(fb::Connection &db, QWidget *parent = nullptr);
  ~TfrmIhtiyaclar() override;

  void Sorgula();     // "Sorgula" (also on opening)
  void YeniKayit();   // "Yeni Kayıt"
  void Incele();      // "İncele"
  void Sil();         // "Sil"
  void Yazdir();      // "Yazdır"
  void ExceleAktar(); // "Excel'e Aktar"

  // The layout printed when "ihtiyaclistesi.fr3" is not in the template
  // folder: "İHTİYAÇ LİSTESİ :", the needs grouped by group name.
  static report::Template hazirSablon();

  fb::Dataset *tblIhtiyaclar() const { return m_liste; }
  ui::Grid *grid() const { return m_grid; }
  ui::DateEdit *baslangic() const { return m_t1; }
  ui::DateEdit *bitis() const { return m_t2; }

private:
  bool satirVar() const;
  void editoruAc();

  fb::Transaction m_tr;
  fb::Dataset *m_liste = nullptr;
  ui::Grid *m_grid = nullptr;
  ui::DateEdit *m_t1 = nullptr;
  ui::DateEdit *m_t2 = nullptr;
};
