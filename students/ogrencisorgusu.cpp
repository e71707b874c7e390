#include "students/ogrencisorgusu.h"

#include <QStringList>

namespace kres {

namespace {

const QString kDevamEdiyor = QStringLiteral("Devam Ediyor");
const QString kIptal = QStringLiteral("İptal");

// The students enrolled in the term, the term belonging to the branch. The
// enrolment is read as a set of student ids so that a doubled DONEMOGRENCI
// row never doubles a student, and the join starts from the term's few rows.
const char *const kKartTemeli =
    "select o.* from OGRENCI o"
    " join (select distinct d.OGRENCIID from DONEMOGRENCI d"
    " join DONEM t on t.ID = d.DONEM"
    " where d.DONEM = :donem and t.SUBENO = :sube) k on k.OGRENCIID = o.ID"
    " left join EGITIMLER e on e.ID = (select min(x.ID) from EGITIMLER x"
    " where x.OGRENCIID = o.ID and x.DONEMI = :donem)"
    " where o.KAYITTURU = 1";

const char *const kTurkceSira = " order by o.ADI collate PXW_TURK, o.SOYADI collate PXW_TURK";
const char *const kDuzSira = " order by o.ADI collate WIN1254, o.SOYADI collate WIN1254";

QString kirp(const QString &s) { return s.trimmed(); }

// Builds the WHERE tail and its values.
class Kosullar {
public:
  explicit Kosullar(SqlSorgu &s) : m_s(s) {}
  void ekle(const QString &kosul) { m_s.sql += QStringLiteral(" and ") + kosul; }
  void ekle(const QString &kosul, const QString &ad, const QVariant &deger) {
    ekle(kosul);
    m_s.params.insert(ad, deger);
  }
  // First name / surname prefix, compared in upper case under Turkish rules.
  void onEk(const QString &sutun, const QString &ad, const QString &yazilan) {
    if (kirp(yazilan).isEmpty())
      return;
    ekle(QStringLiteral("upper(%1 collate PXW_TURK) starting with :%2").arg(sutun, ad), ad,
         turkceBuyukHarf(kirp(yazilan)));
  }
  void sadeceAktif() { ekle(QStringLiteral("e.DURUMU = :aktifdurum"), "aktifdurum", kDevamEdiyor); }
  void iptalHaric() {
    ekle(QStringLiteral("(e.DURUMU is null or e.DURUMU <> :iptaldurum)"), "iptaldurum", kIptal);
  }

private:
  SqlSorgu &m_s;
};

SqlSorgu kartTemeli(const OgrenciListeSecimi &secim) {
  SqlSorgu s{QString::fromUtf8(kKartTemeli), {}};
  s.params.insert("donem", secim.donem);
  s.params.insert("sube", secim.sube);
  return s;
}

bool secildi(const QVariant &v) { return v.isValid() && !v.isNull(); }

} // namespace

QString turkceBuyukHarf(const QString &text) {
  QString t = text;
  t.replace(QChar(u'i'), QChar(u'İ'));
  t.replace(QChar(u'ı'), QChar(u'I'));
  return t.toUpper();
}

SqlSorgu ogrenciListesiSorgusu(const OgrenciListeSecimi &secim) {
  SqlSorgu s = kartTemeli(secim);
  Kosullar k(s);
  if (secim.sadeceAktif)
    k.sadeceAktif();
  if (secim.sinifKisiti >= 0)
    k.ekle(QStringLiteral("e.SINIFI = :sinifkisiti"), "sinifkisiti", secim.sinifKisiti);
  if (!secim.iptalleriGoster)
    k.iptalHaric();
  s.sql += QString::fromUtf8(kTurkceSira);
  return s;
}

SqlSorgu ogrenciAramaSorgusu(const OgrenciListeSecimi &secim, const OgrenciAramaKriteri &kriter) {
  SqlSorgu s = kartTemeli(secim);
  Kosullar k(s);
  k.ekle(QStringLiteral("o.SUBENO = :ogrsube"), "ogrsube", secim.sube);
  if (secim.sadeceAktif)
    k.sadeceAktif();
  if (secim.sinifKisiti >= 0)
    k.ekle(QStringLiteral("e.SINIFI = :sinif"), "sinif", secim.sinifKisiti);
  else if (secildi(kriter.sinif))
    k.ekle(QStringLiteral("e.SINIFI = :sinif"), "sinif", kriter.sinif);
  if (secildi(kriter.ogrenimSekli))
    k.ekle(QStringLiteral("e.OGRENIMSEKLI = :ogrenimsekli"), "ogrenimsekli", kriter.ogrenimSekli);
  if (!kirp(kriter.okulNo).isEmpty())
    k.ekle(QStringLiteral("o.OKULNO = :okulno"), "okulno", kirp(kriter.okulNo));
  k.onEk(QStringLiteral("o.ADI"), "adi", kriter.adi);
  k.onEk(QStringLiteral("o.SOYADI"), "soyadi", kriter.soyadi);
  if (!kriter.kayitDurumu.isEmpty())
    k.ekle(QStringLiteral("e.DURUMU = :kayitdurumu"), "kayitdurumu", kriter.kayitDurumu);
  else if (!secim.iptalleriGoster)
    k.iptalHaric();
  s.sql += QString::fromUtf8(kTurkceSira);
  return s;
}

SqlSorgu ogrenciDigerAramaSorgusu(const OgrenciListeSecimi &secim,
                                  const OgrenciDigerKriteri &kriter) {
  SqlSorgu s = kartTemeli(secim);
  Kosullar k(s);
  k.ekle(QStringLiteral("o.SUBENO = :ogrsube"), "ogrsube", secim.sube);
  if (secim.sinifKisiti >= 0)
    k.ekle(QStringLiteral("e.SINIFI = :sinifkisiti"), "sinifkisiti", secim.sinifKisiti);
  if (secim.sadeceAktif)
    k.sadeceAktif();
  if (!secim.iptalleriGoster && kriter.kayitDurumu.isEmpty())
    k.iptalHaric();
  if (kriter.kayitBaslangic.isValid())
    k.ekle(QStringLiteral("o.KRESBASLANGICTARIHI >= :kayitbas"), "kayitbas",
           kriter.kayitBaslangic);
  if (kriter.kayitBitis.isValid())
    k.ekle(QStringLiteral("o.KRESBASLANGICTARIHI <= :kayitbit"), "kayitbit", kriter.kayitBitis);
  if (!kirp(kriter.tcKimlikNo).isEmpty())
    k.ekle(QStringLiteral("o.TCKIMLIKNO = :tckimlikno"), "tckimlikno", kirp(kriter.tcKimlikNo));
  if (!kriter.cinsiyet.isEmpty())
    k.ekle(QStringLiteral("o.CINSIYETI = :cinsiyet"), "cinsiyet", kriter.cinsiyet);
  if (!kriter.kanGrubu.isEmpty())
    k.ekle(QStringLiteral("o.KANGRUBU = :kangrubu"), "kangrubu", kriter.kanGrubu);
  s.sql += QString::fromUtf8(kDuzSira);
  return s;
}

SqlSorgu ogrenciSecSorgusu(const QString &sube, int donem, bool iptalleriGoster,
                           const OgrenciAramaKriteri &kriter) {
  SqlSorgu s{QStringLiteral("select o.* from OGRENCI o where o.KAYITTURU = 1"
                            " and o.SUBENO = :sube"),
             {}};
  s.params.insert("sube", sube);
  s.params.insert("donem", donem);

  // Conditions on the education row of the term.
  QStringList egitim;
  if (secildi(kriter.sinif)) {
    egitim << QStringLiteral("e.SINIFI = :sinif");
    s.params.insert("sinif", kriter.sinif);
  }
  if (secildi(kriter.ogrenimSekli)) {
    egitim << QStringLiteral("e.OGRENIMSEKLI = :ogrenimsekli");
    s.params.insert("ogrenimsekli", kriter.ogrenimSekli);
  }
  if (!kriter.kayitDurumu.isEmpty()) {
    egitim << QStringLiteral("e.DURUMU = :kayitdurumu");
    s.params.insert("kayitdurumu", kriter.kayitDurumu);
  }
  const bool egitimKosulu = !egitim.isEmpty();
  if (!iptalleriGoster && kriter.kayitDurumu.isEmpty()) {
    egitim << QStringLiteral("(e.DURUMU is null or e.DURUMU <> :iptaldurum)");
    s.params.insert("iptaldurum", kIptal);
  }
  QString buDonem = QStringLiteral(
      "exists (select 1 from EGITIMLER e where e.OGRENCIID = o.ID and e.DONEMI = :donem");
  for (const QString &c : egitim)
    buDonem += QStringLiteral(" and ") + c;
  buDonem += QLatin1Char(')');
  // A student without any education row has no class, type or status: it
  // stays only while none of those is asked for.
  if (egitimKosulu)
    s.sql += QStringLiteral(" and ") + buDonem;
  else
    s.sql += QStringLiteral(" and (") + buDonem +
             QStringLiteral(" or not exists (select 1 from EGITIMLER n where n.OGRENCIID = o.ID))");

  Kosullar k(s);
  if (!kirp(kriter.okulNo).isEmpty())
    k.ekle(QStringLiteral("o.OKULNO = :okulno"), "okulno", kirp(kriter.okulNo));
  k.onEk(QStringLiteral("o.ADI"), "adi", kriter.adi);
  k.onEk(QStringLiteral("o.SOYADI"), "soyadi", kriter.soyadi);
  s.sql += QString::fromUtf8(kTurkceSira);
  return s;
}

SqlSorgu donemOgrencileriSorgusu(const QString &sube, int donem) {
  SqlSorgu s;
  s.sql = QStringLiteral(
      "select e.DURUMU, o.OKULNO, s.SINIFADI, os.OGRENIMSEKLI as OGRENIMSEKLIADI, o.TCKIMLIKNO,"
      " o.ADI, o.SOYADI, o.DOGUMTARIHI, o.DOGUMYERI, o.CINSIYETI, o.OTURDUGUMAHALLE,"
      " o.OTURDUGUEVADRESI, o.OGRENCIEVTEL, o.OGRENCICEPTEL, o.OGRENCIISTEL,"
      " a.ADISOYADI as ANNEADISOYADI, a.CEPTELEFONU as ANNETELEFONU, a.MESLEGI as ANNEMESLEGI,"
      " b.ADISOYADI as BABAADISOYADI, b.CEPTELEFONU as BABATELEFONU, b.MESLEGI as BABAMESLEGI,"
      " o.OGRENCIMAHALLE, o.OGRENCIADRES, o.SERVISGUZERGAHI, o.SERVISLI, o.OZELALAN3,"
      " o.REFERANSI, o.KANGRUBU, o.TANIDIKMI, b.TCKIMLIKNO as BABATCKIMLIKNO,"
      " a.TCKIMLIKNO as ANNETCKIMLIKNO, o.ID"
      " from OGRENCI o"
      " join (select distinct d.OGRENCIID from DONEMOGRENCI d"
      " join DONEM t on t.ID = d.DONEM"
      " where d.DONEM = :donem and t.SUBENO = :sube) k on k.OGRENCIID = o.ID"
      " left join EGITIMLER e on e.ID = (select min(x.ID) from EGITIMLER x"
      " where x.OGRENCIID = o.ID and x.DONEMI = :donem)"
      " left join SINIFLAR s on s.ID = e.SINIFI"
      " left join OGRENIMSEKLI os on os.ID = e.OGRENIMSEKLI"
      " left join ANNEBILGISI a on a.ID = (select min(x.ID) from ANNEBILGISI x"
      " where x.OGRENCIID = o.ID)"
      " left join BABABILGISI b on b.ID = (select min(x.ID) from BABABILGISI x"
      " where x.OGRENCIID = o.ID)"
      " where o.KAYITTURU = 1");
  s.params.insert("donem", donem);
  s.params.insert("sube", sube);
  return s;
}

} // namespace kres
