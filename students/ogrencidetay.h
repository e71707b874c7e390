#pragma once

#include "students/kartsayfasi.h"

namespace ui {
class FieldForm;
}

// The card's page "Öğrenci Bilgileri - Detay": the child's identity card
// (OGRENCI_KIMLIK) and household details (OGRENCI_DETAY).
class DetaySayfasi : public KartSayfasi {
  Q_OBJECT
public:
  explicit DetaySayfasi(kres::OgrenciKarti &kart);
  ui::FieldForm *kimlikForm() const { return m_kimlik; }
  ui::FieldForm *digerForm() const { return m_diger; }

private:
  ui::FieldForm *m_kimlik = nullptr;
  ui::FieldForm *m_diger = nullptr;
};
