#pragma once

#include "data/fb/transaction.h"
#include "data/queries.h"

#include <QDialog>
#include <QVariantMap>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace fb {
class Connection;
class Dataset;
} // namespace fb

namespace ui {
class Grid;
class LookupCombo;
} // namespace ui

// "Öğrenci Seç": the student picker of the finance and library screens. The
// caller opens it modally and afterwards asks secildi(); when a student was
// chosen, secilenOgrenci() holds its OGRENCI row (every column). The same is
// left on the dialog as the properties "secildi" (bool) and "ogrenci"
// (QVariantMap) for callers that open it through the screen registry.
//
// Students of the active branch that have an EGITIMLER row in the active term
// or none at all; no class restriction applies.
class TfrmOgrenciSec : public QDialog {
  Q_OBJECT
public:
  explicit TfrmOgrenciSec(fb::Connection &db, QWidget *parent = nullptr);
  ~TfrmOgrenciSec() override;

  bool secildi() const { return m_secildi; }
  QVariantMap secilenOgrenci() const { return m_secilen; }

  void TumOgrencileriListele();
  void Ara();
  void Sec(); // "<< Seç", a double click or Enter in the list

  ui::Grid *liste() const { return m_liste; }
  fb::Dataset *tblOgrenci() const { return m_tbl; }
  QComboBox *sinif() const;
  QComboBox *ogrenimSekli() const;
  QLineEdit *okulNo() const { return m_okulNo; }
  QLineEdit *adi() const { return m_adi; }
  QLineEdit *soyadi() const { return m_soyadi; }
  QComboBox *kayitDurumu() const { return m_kayitDurumu; }
  QCheckBox *iptalleriGoster() const { return m_iptalleri; }

protected:
  void showEvent(QShowEvent *e) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void listele(bool kriterli);

  fb::Transaction m_tr;
  fb::Dataset *m_tbl = nullptr;
  std::optional<kres::queries::Sql> m_sonSorgu; // the last list the database gave
  fb::Dataset *m_tblSiniflar = nullptr;
  fb::Dataset *m_tblOgrenimSekli = nullptr;
  ui::Grid *m_liste = nullptr;
  ui::LookupCombo *m_sinif = nullptr;
  ui::LookupCombo *m_ogrenimSekli = nullptr;
  QLineEdit *m_okulNo = nullptr;
  QLineEdit *m_adi = nullptr;
  QLineEdit *m_soyadi = nullptr;
  QComboBox *m_kayitDurumu = nullptr;
  QCheckBox *m_iptalleri = nullptr;
  bool m_secildi = false;
  QVariantMap m_secilen;
};
