#pragma once

#include <QDialog>

class QDoubleSpinBox;

namespace fb {
class Dataset;
}
namespace ui {
class FieldForm;
}

// "İhtiyaç Ekle": the current need of the list. "Tutarı" follows "Miktarı"
// × "Fiyatı"; "Kaydet" stores the need and commits; "Kapat" leaves the row to
// the list, which drops what was not stored.
class TfrmIhtiyaclarEkle : public QDialog {
  Q_OBJECT
public:
  TfrmIhtiyaclarEkle(fb::Dataset &ihtiyac, QWidget *parent = nullptr);
  ~TfrmIhtiyaclarEkle() override;

  bool Kaydet();
  void Gruplar(); // "---": the groups screen, then the groups again

  ui::FieldForm *form() const { return m_form; }
  ui::FieldForm *tutarForm() const { return m_tutar; }
  QDoubleSpinBox *miktar() const { return m_miktar; }
  fb::Dataset *tblGruplar() const { return m_gruplar; }

private:
  void tutariHesapla();
  void gruplariOku();

  fb::Dataset &m_ihtiyac;
  fb::Dataset *m_gruplar = nullptr;
  ui::FieldForm *m_form = nullptr;
  ui::FieldForm *m_tutar = nullptr; // "Fiyatı", "Tutarı"
  QDoubleSpinBox *m_miktar = nullptr;
};
