#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>
#include <optional>

namespace fb {
class AbstractDataset;
class Transaction;
} // namespace fb

namespace kres {
class OgrenciKarti;
}

namespace report {
class Report;
}

namespace finans {

class DatasetKaynagi;

// What the templates printed from the student card's contract page read:
// the data sets "rpOgrenci", "rpBilgi", "rpSozlesme", "rpSenetler",
// "rpSenetOdemeleri", "rpAnne", "rpBaba", "kurum", and the variables of the
// contract, its notes and the student ("senetyaziyla", "sozlesmeyaziyla",
// "senetkalan", "veliadi", "cinsiyet", ...). "senetyaziyla" is the amount in
// words of the note the template is printing at that moment.
class KartRaporu {
public:
  KartRaporu(fb::Transaction &t, kres::OgrenciKarti *kart, fb::AbstractDataset *sozlesmeler,
             fb::AbstractDataset *senetler);
  ~KartRaporu();

  // The contract print screen's boxes, by variable name, as displayed.
  void setYazdirmaDegerleri(const QVariantMap &degerler) { m_yazdirma = degerler; }

  // Adds the data sets and the variable resolver to a loaded template.
  void kur(report::Report &rapor);
  // The payments of the selected note, or for "Ödeme Dökümü" the contract's
  // collections summed per day, as "rpSenetOdemeleri".
  void setOdemeDokumu(bool dokum) { m_dokum = dokum; }

  std::optional<QVariant> degisken(const QString &ad) const;

private:
  QVariantMap veli() const;

  fb::Transaction &m_t;
  kres::OgrenciKarti *m_kart;
  fb::AbstractDataset *m_sozlesmeler;
  fb::AbstractDataset *m_senetler;
  std::shared_ptr<DatasetKaynagi> m_senetKaynagi;
  QVariantMap m_yazdirma;
  bool m_dokum = false;
};

} // namespace finans
