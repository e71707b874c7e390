#pragma once

#include "students/kartsayfasi.h"
#include "ui/fieldform.h"

class QRadioButton;
class QTabWidget;

namespace ui {
class FieldForm;
class Grid;
class ResimKutusu;
} // namespace ui

// The card's page "Veli ve Aile Bilgileri": the guardian choice, and three
// inner pages: mother and father (ANNEBILGISI, BABABILGISI) with the
// guardian's photo, siblings and the people living in the home (KARDESLERI,
// BIRLIKTEYASADIKLARI), the person to call when the guardian cannot be
// reached (OGRENCI_UCUNCUKISI). Each inner page reads its rows when shown.
class AileSayfasi : public KartSayfasi {
  Q_OBJECT
public:
  explicit AileSayfasi(kres::OgrenciKarti &kart);

  enum class Kisi { Anne, Baba, Ucuncu };
  // "Öğrenci Bilgilerinden Al" of the mother's or the father's group.
  void OgrenciBilgilerindenAl(Kisi kisi);
  void MailGonder(Kisi kisi);
  void SmsGonder(Kisi kisi);
  // The focus leaves a parent's "E-Mail Adresi"; false when it was refused.
  bool emailCikis(Kisi kisi);

  ui::FieldForm *form(Kisi kisi) const;
  ui::FieldForm *ogrenciForm() const { return m_ogrenciForm; }
  ui::Grid *kardesler() const { return m_kardesler; }
  ui::Grid *birlikteYasadiklari() const { return m_birlikte; }
  QTabWidget *icSayfalar() const { return m_ic; }
  QRadioButton *veliAnne() const { return m_veliAnne; }
  QRadioButton *veliBaba() const { return m_veliBaba; }
  ui::ResimKutusu *veliResmi() const { return m_resim; }

protected:
  QList<int> gosterilenGruplar() const override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  ui::FieldForm *kisiFormu(Kisi kisi, fb::Dataset *ds, QWidget *parent);
  fb::Dataset *kisiTablosu(Kisi kisi) const;
  void veliyiGoster();

  QTabWidget *m_ic = nullptr;
  QRadioButton *m_veliAnne = nullptr;
  QRadioButton *m_veliBaba = nullptr;
  ui::FieldForm *m_anne = nullptr;
  ui::FieldForm *m_baba = nullptr;
  ui::FieldForm *m_ucuncu = nullptr;
  ui::FieldForm *m_ogrenciForm = nullptr; // "Anne - Baba Birlikte mi Yaşıyor?"
  ui::Grid *m_kardesler = nullptr;
  ui::Grid *m_birlikte = nullptr;
  ui::ResimKutusu *m_resim = nullptr;
  bool m_soruda = false;
};

namespace kres {

// The fields of a parent's group (mother, father or the person to call), as
// the card shows them and the pre-registration screen too.
QList<ui::Field> veliAlanlari(AileSayfasi::Kisi kisi);

} // namespace kres
