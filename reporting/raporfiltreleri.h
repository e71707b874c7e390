#pragma once

// What the student and class report screens share: the filter controls, the
// template run with the screen's own data sets, and the recipient list handed
// to SMS sending.

#include "data/smsalici.h"
#include "reporting/ogrenciraporlari.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialog;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace fb {
class AbstractDataset;
class Transaction;
} // namespace fb

namespace report {
class DataSource;
class Report;
} // namespace report

namespace ui {
class LookupCombo;
}

namespace raporlar {

// The shared filter controls; a screen asks for the ones it has. "Şube No" is
// shown only to a user with every right (hidden with its caption otherwise).
struct Filtreler {
  enum Kutu {
    Sinif = 1,
    OgrenimSekli = 2,
    KayitDurumu = 4,
    Sube = 8,
    Donem = 16,
    OzelAlan = 32,
    Sirala = 64,
  };
  ui::LookupCombo *sinif = nullptr, *ogrenimSekli = nullptr, *sube = nullptr, *donem = nullptr;
  QComboBox *kayitDurumu = nullptr, *sirala = nullptr;
  QLineEdit *ozelAlan = nullptr;
  QCheckBox *sinifBagimsiz = nullptr;

  void kur(QWidget *ekran, fb::Transaction &tr, QFormLayout *form, int kutular);
  // The chosen values, with the session's branch, term and class restriction.
  OgrenciFiltresi oku() const;
  QString secilenSube() const; // the chosen branch, else the active one
  int secilenDonem() const;    // the chosen term, else the active one
};

// A group box titled `baslik` (none when empty) with a radio button per text,
// the `secili`th checked, added to `l`; the buttons' ids are their places.
QButtonGroup *secenekGrubu(QWidget *ekran, QBoxLayout *l, const QString &baslik,
                           const QStringList &metinler, int secili = 0);

// The frame of the student and class report screens: the filter form with
// every shared filter and the screen's own rows (added by `formaEkle`) on the
// left; on its right the "Rapor Şekli" choice over the screen's own boxes
// (added by `sagaEkle`); under them "Listele", "Tasarla", "Sms Gönder" (off
// until a list is made) and "Kapat". The widgets are made in that order, which
// is the order Tab walks them.
struct RaporCercevesi {
  QButtonGroup *sekil = nullptr; // "Rapor Şekli"
  QPushButton *sms = nullptr;    // "Sms Gönder"

  struct Komutlar {
    std::function<void()> listele, tasarla, smsGonder;
  };
  void kur(QDialog *ekran, fb::Transaction &tr, Filtreler &filtreler, const QStringList &sekiller,
           int secili, const Komutlar &komutlar,
           const std::function<void(QFormLayout *form)> &formaEkle,
           const std::function<void(QVBoxLayout *sag)> &sagaEkle);
};

// Runs a template in the screen's own report: loads it from the template
// folder (a missing file is named in a warning and nothing runs), lets
// `hazirla` add the data sets, and previews or designs it. Designing a file
// that does not exist yet starts a new page saved under its name.
bool sablonCalistir(QWidget *ekran, fb::Transaction &tr, const QString &dosya, bool tasarim,
                    const std::function<void(report::Report &)> &hazirla);
// Previews a layout built by the program (the report keeps no file).
void hazirCalistir(QWidget *ekran, report::Report &rapor);

// A dataset as a named data source of a report.
std::shared_ptr<report::DataSource> kaynak(const QString &ad, fb::AbstractDataset *ds);
// The active institution row as "rpKurum".
std::shared_ptr<report::DataSource> rpKurum(fb::Transaction &tr);

// One recipient per listed row and ticked box with a mobile number: the
// mother (ANNEADI, ANNECEP), the father (BABAADI, BABACEP), the student's own
// contact number (ADI SOYADI, OGRENCICEPTEL).
kres::SmsAliciListesi smsAlicilari(const fb::AbstractDataset &ds, bool anneye, bool babaya,
                                   bool iletisim);
// Opens the SMS sending screen with the list (the not-ready note without it).
void smsGonder(QWidget *ekran, const kres::SmsAliciListesi &alicilar);

} // namespace raporlar
