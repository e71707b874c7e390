#pragma once

#include "students/kartsayfasi.h"

namespace ui {
class FieldForm;
}

// The card's page "Fatura Bilgisi": the invoice fields of the student row.
class FaturaSayfasi : public KartSayfasi {
  Q_OBJECT
public:
  explicit FaturaSayfasi(kres::OgrenciKarti &kart);
  // "Anne Bilgilerinden Al" (anne) and "Baba Bilgilerinden Al".
  void VeliBilgilerindenAl(bool anne);
  ui::FieldForm *form() const { return m_form; }

private:
  ui::FieldForm *m_form = nullptr;
};
