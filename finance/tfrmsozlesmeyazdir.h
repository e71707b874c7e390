#pragma once

#include <QDialog>
#include <QVariantMap>

class QLineEdit;
class QRadioButton;

namespace fb {
class AbstractDataset;
class Transaction;
} // namespace fb

namespace kres {
class OgrenciKarti;
}

namespace ui {
class DateEdit;
class MoneyEdit;
} // namespace ui

// "Sözleşme Yazdır": the texts a printed contract needs beyond the contract
// row, and the choice of the contract template. The boxes reach the template
// as variables, as they are displayed.
class TfrmSozlesmeYazdir : public QDialog {
  Q_OBJECT
public:
  TfrmSozlesmeYazdir(fb::Transaction &t, kres::OgrenciKarti *kart, fb::AbstractDataset &sozlesmeler,
                     fb::AbstractDataset &senetler, QWidget *parent = nullptr);

  void Yazdir();
  void Tasarla();

  // The template chosen ("sozlesme_meb.fr3" unless another is picked).
  QString sablon() const;
  void setSablon(const QString &dosya);
  // The variables handed to the template.
  QVariantMap degiskenler() const;

  ui::MoneyEdit *tutari() const { return m_tutar; }
  ui::MoneyEdit *indirimliTutari() const { return m_indirimli; }
  QLineEdit *duzenlenenKisi() const { return m_kisi; }

private:
  void calistir(bool tasarim);

  fb::Transaction &m_t;
  kres::OgrenciKarti *m_kart;
  fb::AbstractDataset &m_sozlesmeler;
  fb::AbstractDataset &m_senetler;
  ui::DateEdit *m_baslama = nullptr;
  ui::DateEdit *m_bitis = nullptr;
  ui::MoneyEdit *m_tamGun = nullptr;
  ui::MoneyEdit *m_yarimGun = nullptr;
  ui::DateEdit *m_duzenleme = nullptr;
  QLineEdit *m_kisi = nullptr;
  ui::MoneyEdit *m_tutar = nullptr;
  ui::MoneyEdit *m_indirimli = nullptr;
  QLineEdit *m_vadeSayisi = nullptr;
  QLineEdit *m_sonGun = nullptr;
  ui::DateEdit *m_sonTarih = nullptr;
  QList<QRadioButton *> m_sablonlar;
};
