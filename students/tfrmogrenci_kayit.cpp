// The student card's commands: a new student, saving, deleting, the F10
// education log and the commands of the list menu.

#include "students/tfrmogrenci.h"

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "data/fb/error.h"
#include "data/fb/query.h"
#include "data/helpers.h"
#include "students/ekranparcalari.h"
#include "students/kartsayfasi.h"
#include "students/ogrencikurallari.h"
#include "students/tfrmdonemogrenci.h"
#include "students/tfrmogrenci_p.h"
#include "students/tfrmogrencigecmisi.h"
#include "ui/editors.h"
#include "ui/fieldform.h"
#include "ui/msg.h"
#include "ui/turkish.h"

#include <QCollator>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>

using kres::kart::adSoyad;
using kres::kart::degerVar;
using kres::kart::kDevamEdiyor;
using kres::kart::kDuzenleme;
using kres::kart::kYeniKayit;
using kres::parca::s;

// ---------------------------------------------------------------- new, save, delete

void TfrmOgrenci::YeniOgrenci() {
  // The main page comes up before the question about an unsaved new student. Answering no leaves
  // the typed values as they are and starts nothing.
  anaSayfayiGoster();
  if (!yeniOgrenciBirakilsinMi())
    return;
  // The pending edits are dropped and the transaction rolled back before append(), so the new row
  // does not share a transaction with work left over from the student before it.
  duzenlemeleriBirak();
  geriAl();
  try {
    // append() needs an open dataset. When nothing has been listed yet, the list is opened with
    // the base filter, and m_sonFiltre takes that filter only after open() has succeeded.
    if (!m_tblOgrenci->isOpen()) {
      kres::queries::StudentListFilter f = temelFiltre();
      kres::queries::apply(*m_tblOgrenci, kres::queries::studentList(f));
      m_tblOgrenci->open();
      m_sonFiltre = f;
    }
    m_tblOgrenci->append();
  } catch (const fb::Error &e) {
    ui::msg::hata(e, this);
    return;
  }
  // Set only after append() went through; on an error the status stays what it was.
  m_kayitdurum = kYeniKayit;
  odakla(QStringLiteral("SINIFI"));
}

// Note the direction: ui::checkDates() returns true for good dates, this method returns true for a
// bad one. The general form is checked before the class form, and the first bad form ends the
// check.
bool TfrmOgrenci::gecersizTarihVar() {
  // The card's dates are on the first page; the kit's rule says which and
  // where.
  for (ui::FieldForm *f : {m_genel, m_sinif})
    if (!ui::checkDates(f))
      return true;
  return false;
}

// Moves the saved row without running the list query again, so the dataset keeps its current row.
// The target index is the number of other rows that sort before it. With Ali, Zeynep and the new
// Mehmet in rows 0, 1 and 2, only Ali comes before Mehmet, so the result is moveRow(2, 1).
void TfrmOgrenci::yerineTasi() {
  const int from = m_tblOgrenci->currentRow();
  if (from < 0)
    return;
  // A plain string comparison goes by code points and would put "Ç" after "Z"; the collator
  // follows the Turkish alphabet.
  QCollator sira(ui::turkishLocale());
  auto once = [&](int a, int b) {
    for (const char *alan : {"ADI", "SOYADI"}) {
      const int k = sira.compare(m_tblOgrenci->value(a, QString::fromLatin1(alan)).toString(),
                                 m_tblOgrenci->value(b, QString::fromLatin1(alan)).toString());
      if (k != 0)
        return k < 0;
    }
    // Students with the same name and surname are ordered by ID, so two different rows never
    // compare as equal and the place found is definite.
    return m_tblOgrenci->value(a, "ID").toLongLong() < m_tblOgrenci->value(b, "ID").toLongLong();
  };
  int to = 0;
  // The row itself is skipped, so an index counted here is its place among the others. No row
  // before it gives 0, the top of the list.
  for (int r = 0, n = m_tblOgrenci->rowCount(); r < n; ++r)
    if (r != from && once(r, from))
      ++to;
  m_tblOgrenci->moveRow(from, to);
}

// Checks first, then writes in a fixed order: the student row, its education row, the extra pages,
// the term row, and one commit for all of them. Returns false before any write when there is no
// current row, a date is bad or a rule fails.
bool TfrmOgrenci::Kaydet() {
  if (!m_tblOgrenci->isOpen() || m_tblOgrenci->currentRow() < 0)
    return false;
  if (gecersizTarihVar())
    return false;
  kres::KayitBilgisi b;
  b.adi = m_tblOgrenci->value("ADI").toString();
  b.soyadi = m_tblOgrenci->value("SOYADI").toString();
  // A student without an education row is checked with the default status and leaving date of the
  // structure; the row itself is created further down, once the checks have passed.
  if (m_tblEgitim->currentRow() >= 0) {
    b.durumu = m_tblEgitim->value("DURUMU").toString();
    b.ayrilisTarihi = m_tblEgitim->value("AYRILISTARIHI").toDate();
  }
  b.dogumTarihi = m_tblOgrenci->value("DOGUMTARIHI").toDate();
  // The rule returns an error or nothing. An error carries the title, the text, the field to go to
  // and whether the main page must be shown; the page is brought up before the focus is set on one
  // of its fields.
  if (const auto hata = kres::kaydetKontrolu(b, bugun())) {
    if (hata->anaSayfa)
      anaSayfayiGoster();
    ui::msg::goster(hata->baslik, hata->mesaj, ui::msg::Icon::Warning, this);
    switch (hata->odak) {
    case kres::KartAlani::Adi:
      odakla(QStringLiteral("ADI"));
      break;
    case kres::KartAlani::Soyadi:
      odakla(QStringLiteral("SOYADI"));
      break;
    case kres::KartAlani::Tarih:
      odakla(QStringLiteral("AYRILISTARIHI"));
      break;
    case kres::KartAlani::Durumu:
      odakla(QStringLiteral("DURUMU"));
      break;
    case kres::KartAlani::DogumTarihi:
      odakla(QStringLiteral("DOGUMTARIHI"));
      break;
    }
    return false;
  }

  const kres::Session &oturum = kres::session();
  bool yeni = false;
  try {
    // From the first write on, a rollback must read the list again.
    m_yazilmamisIs = true;
    // Read before post(), while the row is still being inserted. The answer decides after the
    // commit whether the row is moved to its alphabetical place.
    yeni = m_tblOgrenci->state() == fb::AbstractDataset::State::Insert;
    m_tblOgrenci->post();
    // The ID is taken from the posted row, because the education row, the extra pages and the term
    // row below all refer to the student by it.
    const qint64 id = m_tblOgrenci->value("ID").toLongLong();

    // A student can be listed without an education row, and saving then gives it one.
    if (m_tblEgitim->currentRow() < 0)
      m_tblEgitim->append();
    // Only a row being inserted gets its student, term, branch, user and school number here. An
    // existing education row keeps the ones it was stored with, whoever saves it again.
    if (m_tblEgitim->state() == fb::AbstractDataset::State::Insert) {
      // A number the row already has is kept; a new one is drawn only when the ID is empty.
      if (!degerVar(m_tblEgitim->value("ID")))
        m_tblEgitim->setValue(QStringLiteral("ID"), fb::nextId(m_tr, QStringLiteral("EGITIMLER")));
      m_tblEgitim->setValue(QStringLiteral("OGRENCIID"), id);
      m_tblEgitim->setValue(QStringLiteral("DONEMI"), oturum.term);
      m_tblEgitim->setValue(QStringLiteral("SUBENO"), oturum.branch);
      m_tblEgitim->setValue(QStringLiteral("KAYDIALAN"), oturum.userName);
      m_tblEgitim->setValue(QStringLiteral("OKULNO"), m_tblOgrenci->value("OKULNO"));
    }
    m_tblEgitim->post();

    // The extra pages are called before the commit and are given the student's ID, which for a new
    // student is known only from here on.
    for (kres::OgrenciKartiSayfasi *p : std::as_const(m_ekSayfalar))
      p->kaydet(id);

    // DONEMOGRENCI links the student to the term. The row is inserted only when the count is 0, so
    // saving the same student again in the term adds no second link; OgrenciSil() relies on the
    // count of these rows.
    const QVariantMap ikili{{QStringLiteral("donem"), oturum.term}, {QStringLiteral("id"), id}};
    if (fb::Query::scalar(m_tr,
                          QStringLiteral("select count(*) from DONEMOGRENCI"
                                         " where DONEM = :donem and OGRENCIID = :id"),
                          ikili)
            .toInt() == 0)
      fb::Query::execute(m_tr,
                         QStringLiteral("insert into DONEMOGRENCI (DONEM, OGRENCIID)"
                                        " values (:donem, :id)"),
                         ikili);
    // The flag is cleared only after commit() returns. If any step before it throws, the flag
    // stays true and a later rollback knows that the rows must be read again.
    m_tr.commit();
    m_yazilmamisIs = false;
    for (kres::OgrenciKartiSayfasi *p : std::as_const(m_ekSayfalar))
      p->kaydedildi();
  } catch (const fb::Error &e) {
    // Nothing is committed; the typed values stay and the user may save again.
    ui::msg::hata(e, this);
    return false;
  }

  // Only a new student is moved. An existing one whose name was changed keeps its row until the
  // list is read again.
  if (yeni)
    yerineTasi();
  ogrenciDegisti();
  anaSayfayiGoster();
  odakla(QStringLiteral("SINIFI"));
  // From here the card is editing a stored student. A save that failed returns earlier and leaves
  // the status as it was.
  m_kayitdurum = kDuzenleme;
  ui::msg::goster(s("Bilgi"), s("Bilgiler Kaydedildi."), ui::msg::Icon::Warning, this);
  return true;
}

void TfrmOgrenci::OgrenciSil() {
  if (!m_tblOgrenci->isOpen() || m_tblOgrenci->isEmpty())
    return;
  if (!ui::msg::onay(s("Öğrenciyi Silmek İstiyor musunuz?"), this))
    return;
  const kres::Session &oturum = kres::session();
  // A row in the Insert state has no stored record, so the invoice and term counts below would
  // have nothing to look for.
  if (m_tblOgrenci->state() == fb::AbstractDataset::State::Insert) {
    // A new student that was never stored: nothing to delete but the edits.
    duzenlemeleriBirak();
    geriAl();
    anaSayfayiGoster();
    m_kayitdurum = kDuzenleme;
    return;
  }
  const qint64 id = ogrenciId();
  try {
    // Counts invoices of the session's branch only. A count above 0 asks a second question; 0 goes
    // on without one.
    const int fatura =
        fb::Query::scalar(m_tr,
                          QStringLiteral("select count(*) from FATURA where SUBENO = :sube"
                                         " and ILISKILIOGRENCI = :id"),
                          {{QStringLiteral("sube"), oturum.branch}, {QStringLiteral("id"), id}})
            .toInt();
    if (fatura > 0 &&
        !ui::msg::onay(s("Öğrencinin Faturaları Bulunmakta!\rYinede Silmek İstiyor musunuz?"),
                       this))
      return;
    // The number of terms picks the kind of deletion. With 0 or 1 the student row itself is
    // removed; with 3, say, only the link to the active term goes and the student stays in the
    // other two.
    const int donemSayisi =
        fb::Query::scalar(m_tr,
                          QStringLiteral("select count(*) from DONEMOGRENCI where OGRENCIID = :id"),
                          {{QStringLiteral("id"), id}})
            .toInt();
    // Unsaved changes of the education row are given up first, so that they do not stay pending
    // for a student who is leaving the list.
    if (m_tblEgitim->isModified())
      m_tblEgitim->cancel();
    if (donemSayisi < 2) {
      m_yazilmamisIs = true;
      m_tblOgrenci->remove();
      m_tr.commit();
      m_yazilmamisIs = false;
    } else {
      // Removes just the link between student and term; the student row is not touched.
      fb::Query::execute(m_tr,
                         QStringLiteral("delete from DONEMOGRENCI where OGRENCIID = :id"
                                        " and DONEM = :donem"),
                         {{QStringLiteral("id"), id}, {QStringLiteral("donem"), oturum.term}});
      m_tr.commit();
      m_yazilmamisIs = false;
      ui::msg::bilgi(s("Öğrenci aktif dönemden silindi."), this);
      m_kayitdurum = kDuzenleme;
      // The link was deleted by a direct statement that the dataset knows nothing of, so the list
      // must be read again for the student to disappear. The last filter is used, or the base one
      // when nothing was listed.
      listele(m_listelendi ? m_sonFiltre : temelFiltre());
    }
  } catch (const fb::Error &e) {
    ui::msg::hata(e, this);
    return;
  }
  anaSayfayiGoster();
  m_kayitdurum = kDuzenleme;
}

// ---------------------------------------------------------------- F10 and the list menu

int TfrmOgrenci::EgitimLogYaz() {
  // The log is written in a transaction of its own: it commits the log rows
  // and nothing the user has pending on the card.
  const kres::Session &oturum = kres::session();
  // The log covers the same students as the list on screen. The query runs again in the log's own
  // transaction, so changes the card has not committed are not part of it.
  const kres::queries::StudentListFilter filtre = m_listelendi ? m_sonFiltre : temelFiltre();
  int yazilan = 0;
  try {
    fb::Transaction t(m_db);
    fb::Query liste(t);
    kres::queries::apply(liste, kres::queries::studentList(filtre));
    liste.exec();
    // One log row to be written. The QVariant members let an empty date or class reach the table
    // as null.
    struct Olay {
      QVariant ogrenci, tarih, sinif, ogrenimSekli;
      QString durumu;
    };
    QList<Olay> olaylar;
    fb::Query egitim(t, QStringLiteral("select SINIFI, OGRENIMSEKLI, DURUMU, AYRILISTARIHI"
                                       " from EGITIMLER where ID = :id"));
    // The whole list is read and its cursor closed before the education rows are queried. The two
    // lists are filled together, so index i means the same student in both.
    QList<std::pair<QVariant, QVariant>> ogrenciler; // ID, KAYITTARIHI; EGITIMID
    QList<QVariant> egitimIdleri;
    while (liste.next()) {
      ogrenciler.append(
          {liste.value(QStringLiteral("ID")), liste.value(QStringLiteral("KAYITTARIHI"))});
      egitimIdleri.append(liste.value(QStringLiteral("EGITIMID")));
    }
    liste.close();
    for (int i = 0; i < ogrenciler.size(); ++i) {
      QVariant sinif, ogrenimSekli, ayrilis;
      QString durumu;
      // A student without an education row keeps a null class and education type, but still gets
      // the registration event.
      if (degerVar(egitimIdleri.at(i))) {
        egitim.bind(QStringLiteral("id"), egitimIdleri.at(i));
        egitim.exec();
        if (egitim.next()) {
          sinif = egitim.value(0);
          ogrenimSekli = egitim.value(1);
          durumu = egitim.value(2).toString();
          ayrilis = egitim.value(3);
        }
        egitim.close();
      }
      // Each student gives one or two events. The first always has the continuing status and the
      // registration date. A student whose status is now another one gets a second event with that
      // status and the leaving date.
      olaylar.append(
          {ogrenciler.at(i).first, ogrenciler.at(i).second, sinif, ogrenimSekli, kDevamEdiyor});
      if (!durumu.isEmpty() && durumu != kDevamEdiyor)
        olaylar.append({ogrenciler.at(i).first, ayrilis, sinif, ogrenimSekli, durumu});
    }
    // An event already logged for the student, term, status and date is not
    // logged again, so pressing F10 twice does not count anyone twice.
    fb::Query var(t, QStringLiteral("select count(*) from EGITIMLOG where OGRENCIID = :ogr"
                                    " and DONEMI = :donem and DURUMU = :durumu"
                                    " and TARIH is not distinct from :tarih"));
    fb::Query ekle(
        t, QStringLiteral("insert into EGITIMLOG (OGRENCIID, TARIH, SINIFI, OGRENIMSEKLI, DURUMU,"
                          " DONEMI, SUBENO) values (:ogr, :tarih, :sinif, :ogrenimsekli, :durumu,"
                          " :donem, :sube)"));
    // The date can be null, which is why the check uses "is not distinct from": with "=" a null
    // date would never match and would be logged again each time. Check and insert share the
    // transaction, so an event added earlier in this loop is found too.
    for (const Olay &o : std::as_const(olaylar)) {
      var.bind(QStringLiteral("ogr"), o.ogrenci)
          .bind(QStringLiteral("donem"), oturum.term)
          .bind(QStringLiteral("durumu"), o.durumu)
          .bind(QStringLiteral("tarih"), o.tarih);
      var.exec();
      const bool kayitli = var.next() && var.value(0).toInt() > 0;
      // The cursor is closed before the same statement is bound and run again for the next event.
      var.close();
      if (kayitli)
        continue;
      ekle.bind(QStringLiteral("ogr"), o.ogrenci)
          .bind(QStringLiteral("tarih"), o.tarih)
          .bind(QStringLiteral("sinif"), o.sinif)
          .bind(QStringLiteral("ogrenimsekli"), o.ogrenimSekli)
          .bind(QStringLiteral("durumu"), o.durumu)
          .bind(QStringLiteral("donem"), oturum.term)
          .bind(QStringLiteral("sube"), oturum.branch);
      ekle.exec();
      // Counts inserted rows only, not skipped ones. An error returns 0 even after some inserts,
      // because the commit was not reached.
      ++yazilan;
    }
    t.commit();
  } catch (const fb::Error &e) {
    ui::msg::hata(e, this);
    return 0;
  }
  // The list shows the rows again unless the user has something unsaved.
  if (m_listelendi && !m_tblOgrenci->isModified() && !m_tblEgitim->isModified()) {
    // The log is already committed here, so a failing refresh is reported but the count is still
    // returned.
    try {
      m_tblOgrenci->refresh();
    } catch (const fb::Error &e) {
      ui::msg::hata(e, this);
    }
  }
  return yazilan;
}

void TfrmOgrenci::OnKaydaGonder() {
  if (!kayitliOgrenciVar(true))
    return;
  if (!ui::msg::onay(s("Kişi Önkayıt Bölümüne Aktarılacak Onaylıyor musunuz?"), this))
    return;
  try {
    m_yazilmamisIs = true;
    // The transfer is a change of one column on the same student row; no record is copied or
    // deleted.
    m_tblOgrenci->setValue(QStringLiteral("KAYITTURU"), 0);
    m_tblOgrenci->post();
    // This commits the card's whole transaction, so anything else already posted in it is stored
    // as well.
    m_tr.commit();
    m_yazilmamisIs = false;
    // The list query runs again, so a student it no longer selects leaves the list.
    m_tblOgrenci->refresh();
  } catch (const fb::Error &e) {
    ui::msg::hata(e, this);
    return;
  }
  ui::msg::goster(s("Onay"), s("Kişi Aktarıldı."), ui::msg::Icon::Information, this);
}

void TfrmOgrenci::KayitBilgisi() {
  if (!kayitliOgrenciVar(false))
    return;
  QDialog d(this);
  d.setWindowTitle(s("Kayıt Bilgisi"));
  d.setAccessibleName(d.windowTitle());
  auto *f = new QFormLayout(&d);
  const QDate tarih = m_tblOgrenci->value("KAYITTARIHI").toDate();
  const QTime saat = m_tblOgrenci->value("KAYITSAATI").toTime();
  // Either part may be missing. A time of five past nine is added as " 09:05"; without a time the
  // label shows the date alone, and without both it stays empty.
  QString olusturma = tarih.isValid() ? tarih.toString(QStringLiteral("dd.MM.yyyy")) : QString();
  if (saat.isValid())
    olusturma += QLatin1Char(' ') + saat.toString(QStringLiteral("hh:mm"));
  auto *lt = new QLabel(olusturma, &d);
  lt->setAccessibleName(s("Oluşturulma Tarihi"));
  lt->setObjectName(QStringLiteral("olusturmaTarihi"));
  auto *lk = new QLabel(m_tblOgrenci->value("KAYDIALAN").toString(), &d);
  lk->setAccessibleName(s("Oluşturan Kullanıcı"));
  lk->setObjectName(QStringLiteral("olusturanKullanici"));
  f->addRow(s("Oluşturulma Tarihi"), lt);
  f->addRow(s("Oluşturan Kullanıcı"), lk);
  auto *bb = new QDialogButtonBox(&d);
  bb->addButton(s("Tamam"), QDialogButtonBox::AcceptRole);
  connect(bb, &QDialogButtonBox::accepted, &d, &QDialog::accept);
  f->addRow(bb);
  d.exec();
}

void TfrmOgrenci::OgrencininDonemleri() {
  if (!kayitliOgrenciVar(true))
    return;
  // The window gets the connection, not the card's transaction, and its result is not used, so the
  // list is not read again afterwards.
  TfrmDonemOgrenci d(m_db, ogrenciId(), this);
  d.exec();
}

void TfrmOgrenci::EgitimGecmisi() {
  if (!kayitliOgrenciVar(true))
    return;
  TfrmOgrenciGecmisi d(m_db, ogrenciId(), this);
  d.exec();
}

void TfrmOgrenci::KurumlarArasiTransfer() {
  if (!m_tblOgrenci->isOpen() || m_tblOgrenci->isEmpty())
    return;
  // The screen is asked for first, so a program without it shows the not-ready note and does not
  // go on to check the student.
  if (!ekranHazir(QStringLiteral("TfrmKurumAktar")) || !kayitliOgrenciVar(true))
    return;
  // The list is read again only when the screen reports success.
  if (ekranAc(QStringLiteral("TfrmKurumAktar"), {{QStringLiteral("ogrenciid"), ogrenciId()}}))
    listele(m_listelendi ? m_sonFiltre : temelFiltre());
}

// Reads the given row without moving the current one, so the menu can go through the whole list
// with it. A student without a number is not left out here.
kres::SmsAlici TfrmOgrenci::smsAlicisi(int row) const {
  kres::SmsAlici a;
  a.adisoyadi = adSoyad(*m_tblOgrenci, row);
  a.telefonu = telefonkarektertemizle(m_tblOgrenci->value(row, "OGRENCICEPTEL").toString());
  return a;
}

void TfrmOgrenci::smsGonder(const kres::SmsAliciListesi &alicilar) {
  // The recipients travel as one QVariant under the key kSmsAlicilari; the receiving screen must
  // read the same type from it.
  ekranAc(QStringLiteral("TfrmSmsGonder"),
          {{QString(kres::kSmsAlicilari), QVariant::fromValue(alicilar)}});
}

// Only looks the name up and opens nothing, so it can be called before a question or other
// preparation.
bool TfrmOgrenci::ekranHazir(const QString &formClass) {
  if (kres::isScreenRegistered(formClass))
    return true;
  ui::msg::bilgi(s("Bu ekran henüz hazır değil."), this);
  return false;
}

bool TfrmOgrenci::ekranAc(const QString &formClass, const QVariantMap &args) {
  return kres::kartEkraniAc(*this, formClass, args);
}
