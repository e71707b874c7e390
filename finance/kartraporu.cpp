/*
 * Supplies the data sets and variables that the student card's contract templates read. Setup
 * copies the parents, the institution and the payments from the database at once, while the
 * student, contract and note sets stay live views on their datasets. Variables are worked out only
 * when the template asks for one, from the card, those datasets, the session or a fresh query. The
 * print values and the payment mode have to be set before setup, because it reads both.
 */
#include "finance/kartraporu.h"

#include "data/dmodulkres.h"
#include "data/fb/abstractdataset.h"
#include "data/fb/query.h"
#include "data/helpers.h"
#include "data/ogrencikarti.h"
#include "finance/finansmetinleri.h"
#include "finance/finansortak.h"
#include "reporting/engine/report.h"

namespace finans {

KartRaporu::KartRaporu(fb::Transaction &t, kres::OgrenciKarti *kart,
                       fb::AbstractDataset *sozlesmeler, fb::AbstractDataset *senetler)
    : m_t(t), m_kart(kart), m_sozlesmeler(sozlesmeler), m_senetler(senetler) {}

KartRaporu::~KartRaporu() = default;

// Expects a loaded template. Without a card the two student sets are left out and the parent
// queries run with student 0; the other sets are still added, so a template finds them by name.
void KartRaporu::kur(report::Report &rapor) {
  yaziylaKur();
  const qint64 ogrenci = m_kart ? m_kart->ogrenciId() : 0;
  if (m_kart) {
    rapor.addDataSource(
        std::make_shared<DatasetKaynagi>(QStringLiteral("rpOgrenci"), &m_kart->ogrenci()));
    rapor.addDataSource(
        std::make_shared<DatasetKaynagi>(QStringLiteral("rpBilgi"), &m_kart->ogrenci()));
  }
  rapor.addDataSource(
      std::make_shared<DatasetKaynagi>(QStringLiteral("rpSozlesme"), m_sozlesmeler));
  // Kept as a member as well, because degisken asks this source which note the report has reached.
  m_senetKaynagi = std::make_shared<DatasetKaynagi>(QStringLiteral("rpSenetler"), m_senetler);
  rapor.addDataSource(m_senetKaynagi);
  const QVariantMap o{{QStringLiteral("o"), ogrenci}};
  rapor.addDataSource(sorguKaynagi(
      QStringLiteral("rpAnne"), m_t,
      QStringLiteral("select first 1 * from ANNEBILGISI where OGRENCIID = :o order by ID desc"),
      o));
  rapor.addDataSource(sorguKaynagi(
      QStringLiteral("rpBaba"), m_t,
      QStringLiteral("select first 1 * from BABABILGISI where OGRENCIID = :o order by ID desc"),
      o));
  rapor.addDataSource(kurumKaynagi(m_t));

  // The selected note and contract are read once, here. With no current row the id is 0, and a
  // later change of selection does not alter the payments already loaded.
  const qint64 senet = m_senetler && m_senetler->currentRow() >= 0
                           ? m_senetler->value(QStringLiteral("ID")).toLongLong()
                           : 0;
  const qint64 sozlesme = m_sozlesmeler && m_sozlesmeler->currentRow() >= 0
                              ? m_sozlesmeler->value(QStringLiteral("ID")).toLongLong()
                              : 0;
  if (m_dokum) {
    // One row per day: collections of 100 and 50 on the same date, even for different notes of the
    // contract, appear as a single row of 150. The join goes through the notes because the cash
    // row refers to a note and not to the contract.
    rapor.addDataSource(sorguKaynagi(
        QStringLiteral("rpSenetOdemeleri"), m_t,
        QStringLiteral("select K.ISLEMTARIHI, sum(K.ISLEMTUTARI) as ISLEMTUTARI from KASA K"
                       " join SENETLER S on S.ID = K.REFERANSID"
                       " where K.REFERANSTURU = :tur and S.SOZLESMENO = :soz and S.SUBENO = :sube"
                       " group by K.ISLEMTARIHI order by K.ISLEMTARIHI"),
        {{QStringLiteral("tur"), sozlesmeSenetTahsilati()},
         {QStringLiteral("soz"), sozlesme},
         {QStringLiteral("sube"), kres::session().branch}}));
  } else {
    rapor.addDataSource(sorguKaynagi(
        QStringLiteral("rpSenetOdemeleri"), m_t,
        QStringLiteral(
            "select K.* from KASA K where K.REFERANSTURU = :tur and K.REFERANSID = :senet"
            " order by K.ID"),
        {{QStringLiteral("tur"), sozlesmeSenetTahsilati()}, {QStringLiteral("senet"), senet}}));
  }
  // The resolver captures this object, so it must outlive every use of the report that can ask for
  // a variable.
  rapor.setVariableResolver([this](const QString &ad) { return degisken(ad); });
  rapor.setVariableNames(
      QStringList{QStringLiteral("senetborc"), QStringLiteral("senetalacak"),
                  QStringLiteral("senetkalan"), QStringLiteral("sozlesmeyaziyla"),
                  QStringLiteral("toplamyaziyla"), QStringLiteral("senetyaziyla"),
                  QStringLiteral("toplamsayfa"), QStringLiteral("velitckimlikno"),
                  QStringLiteral("veliadi"), QStringLiteral("veliadres"),
                  QStringLiteral("cinsiyet"), QStringLiteral("kullanici"), QStringLiteral("donem"),
                  QStringLiteral("sinifadi")} +
      m_yazdirma.keys());
}

// Queries the database at each call, so a template that prints all three guardian fields runs it
// three times. Without a matching parent row the map stays empty and the variables come out null.
QVariantMap KartRaporu::veli() const {
  if (!m_kart)
    return {};
  // Only 1 selects the mother; 0 and null both lead to the father's table.
  const bool anne = m_kart->ogrenci().value(QStringLiteral("VELIANNEMI")).toInt() == 1;
  fb::Query q(m_t, QStringLiteral("select first 1 TCKIMLIKNO, ADISOYADI, EVADRESI from %1"
                                  " where OGRENCIID = :o order by ID desc")
                       .arg(anne ? QStringLiteral("ANNEBILGISI") : QStringLiteral("BABABILGISI")));
  q.bind(QStringLiteral("o"), m_kart->ogrenciId());
  q.exec();
  QVariantMap m;
  if (q.next()) {
    m.insert(QStringLiteral("velitckimlikno"), q.value(0));
    m.insert(QStringLiteral("veliadi"), q.value(1));
    m.insert(QStringLiteral("veliadres"), q.value(2));
  }
  q.close();
  return m;
}

// An empty QVariant means a known name without a value, while nullopt means that the name is not
// known here. Names are matched without regard to case.
std::optional<QVariant> KartRaporu::degisken(const QString &adi) const {
  const QString ad = adi.toLower();
  // The print screen's values come first, so a box named like one of the variables below overrides
  // the computed value.
  for (auto it = m_yazdirma.constBegin(); it != m_yazdirma.constEnd(); ++it)
    if (it.key().toLower() == ad)
      return it.value();

  const auto sozlesme = [this](const QString &alan) {
    return m_sozlesmeler && m_sozlesmeler->currentRow() >= 0 ? m_sozlesmeler->value(alan)
                                                             : QVariant();
  };
  if (ad == u"senetborc" || ad == u"senetalacak" || ad == u"senetkalan") {
    if (!m_senetler)
      return QVariant();
    // Runs over all notes, whichever is selected: due amounts of 500 and 500 with payments of 500
    // and 100 leave 400.
    const Money kalan = toplam(*m_senetler, QStringLiteral("VADEMIKTARI")) -
                        toplam(*m_senetler, QStringLiteral("ODEMEMIKTARI"));
    return QVariant::fromValue(kalan);
  }
  // Without a current contract the lookup gives null, which para turns into the zero amount, so
  // the words for zero are returned.
  if (ad == u"sozlesmeyaziyla")
    return QVariant(Yaziyla(0, para(sozlesme(QStringLiteral("TOPLAMTUTAR")))));
  if (ad == u"toplamyaziyla")
    return QVariant(Yaziyla(0, para(sozlesme(QStringLiteral("KALANTUTAR")))));
  if (ad == u"senetyaziyla") {
    if (!m_senetler || !m_senetKaynagi)
      return QVariant();
    // Follows the report's own row and not the dataset's current one: while the template prints
    // its third note this is 2, even if the first is selected on screen.
    const int satir = m_senetKaynagi->currentRow();
    if (satir < 0 || satir >= m_senetler->rowCount())
      return QVariant();
    return QVariant(Yaziyla(0, para(m_senetler->value(satir, QStringLiteral("VADEMIKTARI")))));
  }
  if (ad == u"toplamsayfa")
    return QVariant(m_senetler ? m_senetler->rowCount() : 0);
  if (ad == u"velitckimlikno" || ad == u"veliadi" || ad == u"veliadres")
    return veli().value(ad);
  if (ad == u"cinsiyet") {
    if (!m_kart)
      return QVariant();
    const QString c = m_kart->ogrenci().value(QStringLiteral("CINSIYETI")).toString();
    // The words mean "my son" and "my daughter", for use inside a sentence. An empty gender gives
    // an empty text, and other texts give null.
    if (c == QStringLiteral("Erkek"))
      return QVariant(QStringLiteral("oğlum"));
    if (c == QStringLiteral("Kız"))
      return QVariant(QStringLiteral("kızım"));
    if (c.isEmpty())
      return QVariant(QString());
    return QVariant();
  }
  if (ad == u"kullanici")
    return QVariant(kres::session().userName);
  if (ad == u"donem")
    return fb::Query::scalar(m_t, QStringLiteral("select DONEMADI from DONEM where ID = :d"),
                             {{QStringLiteral("d"), kres::session().term}});
  if (ad == u"sinifadi")
    return QVariant(m_kart ? m_kart->sinifAdi() : QString());
  return std::nullopt;
}

} // namespace finans
