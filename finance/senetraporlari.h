#pragma once

// The queries of the note and staff payment reports, as plain functions: each
// filter adds its own fixed piece of SQL and binds its own parameter, so no
// text a user typed ever becomes part of the statement.

#include "data/queries.h"

#include <QDate>
#include <QString>
#include <optional>
#include <utility>

namespace finans {

// "Taksit Tahsilat Raporu": the filters of the screen.
struct SenetRaporFiltre {
  enum class Durum { Odenen, Odenmeyen, Tumu, SadeceIptaller };
  enum class Sira { VadeTarihi, OdemeTarihi, Isim };

  QString sube;             // the chosen branch, else the active one
  int aktifDonem = 0;       // the session's term
  std::optional<int> donem; // "Dönem"
  bool tumDonemler = false; // "Tüm Dönemlerde Sorgula"
  std::optional<int> sinif; // "Sınıf"
  std::optional<int> ogrenimSekli;
  QString kayitDurumu;    // "Kayıt Durumu"; empty = any
  QString ozelAlan;       // OZELALAN3 equal
  QString taksitAciklama; // the note's ACIKLAMA equal
  Durum durum = Durum::Odenen;
  bool iptallerDahil = false;        // "İptal Edilmiş Senetler Dahil"
  bool avukattakiler = false;        // "Yalnızca Avukattakiler"
  bool ayrilanlariDahilEtme = false; // "Ayrılan Öğrencileri Dahil Etme"
  QDate vade1, vade2;                // each bound optional, inclusive
  QDate odeme1, odeme2;              // each bound optional, inclusive
  Sira sira = Sira::Isim;

  // The term whose enrolment rows are read: the chosen one, else the active.
  int egitimDonemi() const { return donem.value_or(aktifDonem); }
};

// One row per note, the data set "rpTahsilat": ID, OGRENCIID, ADI, SOYADI,
// SINIFADI, OGRENIMSEKLIADI, VADETARIHI, VADEMIKTARI, ODEMETARIHI,
// ODEMEMIKTARI, KALAN, ACIKLAMA, IPTAL, AVUKATDURUM, ANNEADI, ANNECEP, BABA,
// BABACEP, OGRENCICEPTEL.
kres::queries::Sql senetTahsilatSorgusu(const SenetRaporFiltre &f);

// "Ödeme Durum Raporu": per contract with a contract date (of the term when
// given, every branch) the sums of its notes that are not cancelled (due in
// the range when given; without a range, contracts with no note too): ADI,
// SOYADI, SOZLESMETARIHI, SOZLESMETUTARI, PESINODEDIGI, ODEYECEGI, ODEDIGI,
// KALAN, SOZLESMEID.
kres::queries::Sql odemeDurumSorgusu(const QDate &vade1, const QDate &vade2,
                                     std::optional<int> donem);

// "Personel Ödeme Raporu": the staff payments of the branch dated t1..t2
// (each bound optional), by date: every KASA column plus ISLEMADI (the
// expense kind) and PERSONELADI.
kres::queries::Sql personelOdemeSorgusu(const QString &sube, const QDate &t1, const QDate &t2);

// The cash rows of one student that are not note collections (down payments
// and free entries), of the term when given, by date: the data set "rpKasa".
kres::queries::Sql ogrenciKasaSorgusu(int ogrenciId, std::optional<int> donem);

// The date ranges of the "Haftalık", "Aylık" and "Yıllık" buttons for a day:
// Monday to Sunday of its week; its month; 1 January to the end of its month.
enum class Aralik { Haftalik, Aylik, Yillik };
std::pair<QDate, QDate> tarihAraligi(Aralik aralik, const QDate &bugun);

} // namespace finans
