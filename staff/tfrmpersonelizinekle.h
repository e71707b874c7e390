#pragma once

#include <QDialog>
#include <functional>

class QComboBox;

namespace fb {
class Dataset;
}
namespace ui {
class FieldForm;
}

// "Personel İzin Formu": one leave of an employee, the current row of the
// staff card's leave list. "Kaydet" checks the leave, stores it and has the
// card commit its work; "Kapat" leaves the row to the card, which drops what
// was not stored.
class TfrmPersonelIzinEkle : public QDialog {
  Q_OBJECT
public:
  TfrmPersonelIzinEkle(fb::Dataset &izinler, const QString &personelAdi,
                       std::function<void()> kaydedildi, QWidget *parent = nullptr);

  // "Gün Sayısı": "Tam Gün" (1), "Yarım Gün" (0.5), 2 to 30 days.
  static QStringList gunSecenekleri();
  static double gunDegeri(int secenek);
  static int gunSecenegi(double gun); // -1 for a value not offered

  bool Kaydet();
  ui::FieldForm *form() const { return m_form; }
  QComboBox *gunSayisi() const { return m_gun; }

private:
  fb::Dataset &m_izinler;
  std::function<void()> m_kaydedildi;
  ui::FieldForm *m_form = nullptr;
  QComboBox *m_gun = nullptr;
};
