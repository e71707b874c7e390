#pragma once

#include <QDialog>

namespace fb {
class Dataset;
}
namespace ui {
class FieldForm;
}

// "Demirbaş Ekle": the current fixture of the list. "Sınıf Adı" offers the
// classes of the active term and keeps any text stored before (a class
// renamed or removed later). "Kaydet" stores and commits; "Kapat" and Escape
// leave the row to the list, which drops what was not stored.
class TfrmDemirbaslarEkle : public QDialog {
  Q_OBJECT
public:
  TfrmDemirbaslarEkle(fb::Dataset &demirbas, QWidget *parent = nullptr);
  ~TfrmDemirbaslarEkle() override;

  bool Kaydet();
  ui::FieldForm *form() const { return m_form; }
  // The class names offered (those of the active term).
  static QStringList siniflar(fb::Dataset &demirbas);

private:
  fb::Dataset &m_demirbas;
  ui::FieldForm *m_form = nullptr;
};
