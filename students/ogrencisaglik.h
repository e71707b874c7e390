#pragma once

#include "students/kartsayfasi.h"

namespace ui {
class FieldForm;
class Grid;
} // namespace ui

// The card's page "Öğrenci Sağlık Bilgisi": the allergies (ALERJILERI) and
// the health record (OGRENCI_SAGLIK).
class SaglikSayfasi : public KartSayfasi {
  Q_OBJECT
public:
  explicit SaglikSayfasi(kres::OgrenciKarti &kart);
  ui::FieldForm *saglikForm() const { return m_saglik; }
  ui::Grid *alerjiler() const { return m_alerjiler; }

Q_SIGNALS:
  // "Öğrenci Sağlık Bilgisi Formu Yazdır"
  void formYazdir();

private:
  ui::FieldForm *m_saglik = nullptr;
  ui::Grid *m_alerjiler = nullptr;
};
