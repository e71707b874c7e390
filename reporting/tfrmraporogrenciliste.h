#pragma once

#include "data/fb/transaction.h"
#include "reporting/raporfiltreleri.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QPushButton;

namespace fb {
class Connection;
class Dataset;
} // namespace fb

// "Öğrenci Raporu": the registered students of a term by the shared filters,
// printed through one of seven templates and handed to SMS sending.
class TfrmRaporOgrenciListe : public QDialog {
  Q_OBJECT
public:
  explicit TfrmRaporOgrenciListe(fb::Connection &db, QWidget *parent = nullptr);
  ~TfrmRaporOgrenciListe() override;

  // The output radios in order, with their templates.
  static QStringList ciktilar();
  static QString sablon(int cikti);

  void Listele(); // lists and previews the template of the chosen output
  void Tasarla(); // the designer on the template of the chosen output
  void SmsGonder();

  raporlar::Filtreler &filtreler() { return m_filtreler; }
  QCheckBox *sutKullaniyor() const { return m_sut; }
  void setCikti(int i);
  int cikti() const;
  QCheckBox *anneye() const { return m_anneye; }
  QCheckBox *babaya() const { return m_babaya; }
  QCheckBox *iletisim() const { return m_iletisim; }
  QPushButton *smsDugmesi() const { return m_sms; }
  fb::Dataset *rpOgrencirapor() const { return m_liste; }

private:
  fb::Transaction m_tr;
  fb::Dataset *m_liste = nullptr;
  raporlar::Filtreler m_filtreler;
  QCheckBox *m_sut = nullptr, *m_anneye = nullptr, *m_babaya = nullptr, *m_iletisim = nullptr;
  QButtonGroup *m_cikti = nullptr;
  QPushButton *m_sms = nullptr;

  void raporuHazirla(report::Report &r);
};
