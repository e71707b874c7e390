#pragma once

#include <QDialog>

class QTabWidget;

namespace fb {
class Dataset;
}
namespace ui {
class DosyaPaneli;
class FieldForm;
} // namespace ui

// "İnsan Kaynakları Formu": the current applicant of the list, with the
// page "Genel Bilgi" and the attached files on "Dosya" (their own reference
// kind, so that they are never an employee's). "Kaydet" stores the applicant
// and the file rows and commits; "Kapat" drops what was not stored.
class TfrmInsanKaynaklariEkle : public QDialog {
  Q_OBJECT
public:
  TfrmInsanKaynaklariEkle(fb::Dataset &basvuru, QWidget *parent = nullptr);
  ~TfrmInsanKaynaklariEkle() override;

  bool Kaydet();
  ui::FieldForm *form() const { return m_form; }
  ui::DosyaPaneli *dosyalar() const { return m_dosya; }
  QTabWidget *sayfalar() const { return m_sayfalar; }
  fb::Dataset *tblDosyalar() const { return m_dosyalar; }

  void done(int r) override;

private:
  void dosyalariOku();
  // Drops what was not stored (once; not after "Kaydet").
  void geriAl();

  fb::Dataset &m_basvuru;
  fb::Dataset *m_dosyalar = nullptr;
  ui::FieldForm *m_form = nullptr;
  ui::DosyaPaneli *m_dosya = nullptr;
  QTabWidget *m_sayfalar = nullptr;
  bool m_kaydedildi = false;
};
