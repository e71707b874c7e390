/*
 * Edits four invoice fields directly in the student row of the card and can fill three of them
 * from the mother's or father's record. The form and VeliBilgilerindenAl share the card's student
 * dataset, so copied values appear in the same row the user types into. Nothing is committed here.
 */
#include "students/ogrencifatura.h"

#include "data/fb/error.h"
#include "data/fb/query.h"
#include "ui/enternavigation.h"
#include "ui/fieldform.h"
#include "ui/msg.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QString s(const char *utf8) {
  return QString::fromUtf8(utf8);
}

} // namespace

FaturaSayfasi::FaturaSayfasi(kres::OgrenciKarti &kart) : KartSayfasi(kart, s("Fatura Bilgisi")) {
  using ui::FieldKind;
  // Options that carry just a length limit, the most characters the editor of that field should
  // take.
  auto uzunluk = [](int n) {
    ui::FieldOptions o;
    o.maxLength = n;
    return o;
  };
  auto *h = new QHBoxLayout(this);
  auto *kutu = new QGroupBox(s("Fatura Bilgisi"), this);
  kutu->setAccessibleName(kutu->title());
  auto *v = new QVBoxLayout(kutu);
  m_form = new ui::FieldForm(kutu);
  m_form->setFields({{s("Fatura Ünvanı"), "FATURAUNVANI", FieldKind::Text, uzunluk(150)},
                     {s("Fatura Adresi"), "FATURAADRESI", FieldKind::Text, uzunluk(250)},
                     {s("Vergi Dairesi"), "VERGIDAIRESI", FieldKind::Text, uzunluk(100)},
                     {s("Vergi No"), "VERGINO", FieldKind::Text, uzunluk(30)}});
  m_form->setDataset(&kart.ogrenci());
  v->addWidget(m_form);
  auto *baglantilar = new QHBoxLayout;
  // One link per parent. The lambda copies the flag, because the loop variable no longer exists
  // when the link is activated.
  for (const bool anne : {true, false}) {
    const QString metin = anne ? s("Anne Bilgilerinden Al") : s("Baba Bilgilerinden Al");
    auto *l = new QLabel(QStringLiteral("<a href=\"al\">%1</a>").arg(metin), kutu);
    l->setAccessibleName(metin);
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(l, &QLabel::linkActivated, this, [this, anne] { VeliBilgilerindenAl(anne); });
    baglantilar->addWidget(l);
  }
  baglantilar->addStretch(1);
  v->addLayout(baglantilar);
  v->addStretch(1);
  h->addWidget(kutu, 2);
  h->addStretch(1);
  ui::installEnterNavigation(m_form);
}

// Copies name, identity number and home address of the chosen parent into the invoice fields.
// Without a current student row there is nowhere to write, so it returns at once.
void FaturaSayfasi::VeliBilgilerindenAl(bool anne) {
  fb::AbstractDataset &ogr = kart().ogrenci();
  if (ogr.currentRow() < 0)
    return;
  const QString tablo = anne ? QStringLiteral("ANNEBILGISI") : QStringLiteral("BABABILGISI");
  QVariant ad, tc, adres;
  try {
    // The parent's row as the family page holds it (edits not yet saved
    // included), else as stored in the card's transaction.
    if (fb::AbstractDataset *veli = kart().sayfaVerisi(tablo); veli && veli->currentRow() >= 0) {
      ad = veli->value(QStringLiteral("ADISOYADI"));
      tc = veli->value(QStringLiteral("TCKIMLIKNO"));
      adres = veli->value(QStringLiteral("EVADRESI"));
    } else {
      // A table name cannot be a bound parameter, so it is put into the text; it is one of the two
      // constants chosen above. With parent rows 5 and 8 the lowest ID, 5, is taken. The "+ 0"
      // keeps Firebird from using an index on ID for the sort.
      fb::Query q(kart().transaction(),
                  QStringLiteral("select first 1 ADISOYADI, TCKIMLIKNO, EVADRESI from %1"
                                 " where OGRENCIID = :id order by ID + 0")
                      .arg(tablo));
      q.bind(QStringLiteral("id"), kart().ogrenciId());
      q.exec();
      if (q.next()) {
        ad = q.value(0);
        tc = q.value(1);
        adres = q.value(2);
      }
      q.close();
    }
    // Reached with or without a parent row: if none was found, the three variants are still empty
    // and replace what the fields held. The tax office is not touched.
    ogr.setValue(QStringLiteral("FATURAUNVANI"), ad);
    ogr.setValue(QStringLiteral("VERGINO"), tc);
    ogr.setValue(QStringLiteral("FATURAADRESI"), adres);
  } catch (const fb::Error &e) {
    ui::msg::hata(e, this);
  }
}
