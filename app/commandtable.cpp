#include "app/commandtable.h"

#include <QHash>

namespace kres {

namespace {

const QString kTabMain = QStringLiteral("Kreş Takip Programı");
const QString kTabHelp = QStringLiteral("Yardım");

// Builds the table with a small cursor so each row reads like the command list.
class Builder {
public:
  explicit Builder(QList<Command> &out) : m_out(out) {}

  void group(const QString &key) {
    m_group = key;
    m_menus.clear();
  }
  // A drop-down menu; the items that follow belong to it until endMenu().
  void menu(const QString &caption, const QString &right = {}) {
    Command c = make(caption, right);
    c.isMenu = true;
    c.action = CommandAction::Nothing;
    m_out.append(c);
    m_menus.append(c.id);
  }
  void endMenu() { m_menus.removeLast(); }

  void screen(const QString &caption, const QString &right, const QString &formClass,
              OpenMode mode = OpenMode::Modal, const QVariantMap &extra = {}) {
    Command c = make(caption, right);
    c.target = formClass;
    c.mode = mode;
    c.extra = extra;
    m_out.append(c);
  }
  void action(const QString &caption, const QString &right, CommandAction a,
              const QString &target = {}) {
    Command c = make(caption, right);
    c.action = a;
    c.target = target;
    m_out.append(c);
  }
  void design(const QString &caption, const QString &file) {
    action(caption, QStringLiteral("TAMYETKI"), CommandAction::DesignTemplate, file);
  }

private:
  Command make(const QString &caption, const QString &right) {
    Command c;
    c.caption = caption;
    c.group = m_group;
    c.right = right;
    c.parent = m_menus.isEmpty() ? QString() : m_menus.last();
    if (c.parent.isEmpty())
      c.id = m_group + QLatin1Char(':') + caption;
    else
      c.id = c.parent + QStringLiteral(" › ") + caption;
    return c;
  }

  QList<Command> &m_out;
  QString m_group;
  QStringList m_menus;
};

QList<Command> buildTable() {
  QList<Command> t;
  Builder b(t);
  const QString tam = QStringLiteral("TAMYETKI");
  const QString personel = QStringLiteral("PERSONELGOREBILIR");
  const QString sozRapor = QStringLiteral("SOZLESMERAPORGOREBILIR");
  const QString kasaRapor = QStringLiteral("KASARAPORGOREBILIR");
  const QString etkinlik = QStringLiteral("ETKINLIKGOREBILIR");

  b.group(QStringLiteral("ogrenci"));
  b.screen(QStringLiteral("Öğrenci İşlemleri"), {}, QStringLiteral("TfrmOgrenci"),
           OpenMode::SingleInstance);
  b.screen(QStringLiteral("Ön Kayıt - Görüşme"), QStringLiteral("ONKAYITALABILIR"),
           QStringLiteral("TfrmOnKayit"), OpenMode::Modeless);
  b.screen(QStringLiteral("Etkinlikler"), etkinlik, QStringLiteral("TfrmFaaliyetler"),
           OpenMode::Modeless);

  b.group(QStringLiteral("diger"));
  b.screen(QStringLiteral("Kasa"), QStringLiteral("KASAGOREBILIR"), QStringLiteral("TfrmKasa"));
  b.screen(QStringLiteral("Faturalar"), {}, QStringLiteral("TfrmFaturaListesi"));
  b.screen(QStringLiteral("Personel"), personel, QStringLiteral("TfrmPersonel"));
  b.action(QStringLiteral("Randevular"), QStringLiteral("RANDEVUGOREBILIR"),
           CommandAction::Nothing);
  b.menu(QStringLiteral("Diğer İşlemler"));
  b.screen(QStringLiteral("Oyun Gözlem Formu"), {}, QStringLiteral("TfrmOyunGozlemFormu"));
  b.screen(QStringLiteral("Sistematik Gözlem Formu"), {},
           QStringLiteral("TfrmSistematikGozlemFormu"));
  b.screen(QStringLiteral("Anekdot Kayıtları"), {}, QStringLiteral("TfrmAnekdotFormu"));
  b.screen(QStringLiteral("Psikolojik-Pedagog Öğrenci Değerlendirme"), {},
           QStringLiteral("TfrmPsikolog"));
  b.screen(QStringLiteral("Dahili Müfredat"), {}, QStringLiteral("TfrmMufredat"));
  b.screen(QStringLiteral("Kitaplar"), {}, QStringLiteral("TfrmKitaplar"));
  b.screen(QStringLiteral("İnsan Kaynakları"), personel, QStringLiteral("TfrmInsanKaynaklari"));
  b.screen(QStringLiteral("İhtiyaç Listesi"), {}, QStringLiteral("TfrmIhtiyaclar"));
  b.screen(QStringLiteral("Yemek Planı"), {}, QStringLiteral("TfrmYemekPlan"),
           OpenMode::SingleInstance);
  b.screen(QStringLiteral("Toplu Devamsızlık Girişi"), {}, QStringLiteral("TfrmDevamsizlikSinif"));
  b.endMenu();

  b.group(QStringLiteral("raporlar"));
  b.screen(QStringLiteral("Öğrenci Raporu"), {}, QStringLiteral("TfrmRaporOgrenciListe"));
  b.screen(QStringLiteral("Sınıf Raporu"), {}, QStringLiteral("TfrmRaporSiniflar"));
  b.screen(QStringLiteral("Günlük Kasa"), kasaRapor, QStringLiteral("TfrmRaporGunlukKasa"));
  b.screen(QStringLiteral("Öğrenci Ödeme Durum Raporu"), sozRapor,
           QStringLiteral("TfrmOdemeDurumRaporu"));
  b.screen(QStringLiteral("Tahsilat Raporu"), sozRapor, QStringLiteral("TfrmRaporSenet"));
  b.screen(QStringLiteral("İstatistikler"), tam, QStringLiteral("TfrmIstatistik"));
  b.menu(QStringLiteral("Tüm Raporlar"));
  b.menu(QStringLiteral("Muhasebe Raporları"), sozRapor);
  b.screen(QStringLiteral("Günlük Kasa"), kasaRapor, QStringLiteral("TfrmRaporGunlukKasa"));
  b.screen(QStringLiteral("Öğrenci Ödeme Durum Raporu"), sozRapor,
           QStringLiteral("TfrmOdemeDurumRaporu"));
  b.screen(QStringLiteral("Öğrenci Ödeme Durum Raporu - Genel"), sozRapor,
           QStringLiteral("TfrmRaporOdemeDurum"));
  b.screen(QStringLiteral("Senet Tahsilat Raporu"), sozRapor, QStringLiteral("TfrmRaporSenet"));
  b.screen(QStringLiteral("Sözleşme Taksit Aylık Durum Raporu"), sozRapor,
           QStringLiteral("TfrmRaporKasaAylik"));
  b.screen(QStringLiteral("Sözleşme Borcu Olan Öğrenciler"), sozRapor,
           QStringLiteral("TfrmRaporBorcluOgrenci"));
  b.screen(QStringLiteral("Öğrenci Ödeme Listesi"), sozRapor,
           QStringLiteral("TfrmRaporOgrenciBakiye"));
  b.screen(QStringLiteral("Personel Ödeme Raporu"), sozRapor,
           QStringLiteral("TfrmRaporPersonelOdeme"));
  b.screen(QStringLiteral("Fatura Raporu"), sozRapor, QStringLiteral("TfrmFaturaRapor"));
  b.screen(QStringLiteral("Fatura Raporu Detaysız"), sozRapor,
           QStringLiteral("TfrmFaturaRaporBasit"));
  b.screen(QStringLiteral("Avukattaki Senetler"), sozRapor,
           QStringLiteral("TfrmRaporAvukattakiSenetler"));
  b.endMenu();
  b.screen(QStringLiteral("Etkinlik Raporu"), etkinlik, QStringLiteral("TfrmFaaliyetRapor"));
  b.screen(QStringLiteral("Kaza Raporu"), tam, QStringLiteral("TfrmRaporKaza"));
  b.screen(QStringLiteral("Öğrenci Raporu"), {}, QStringLiteral("TfrmRaporOgrenciListe"));
  b.screen(QStringLiteral("Yoklama Raporu"), {}, QStringLiteral("TfrmRaporYoklama"));
  b.screen(QStringLiteral("Sınıf Raporu"), {}, QStringLiteral("TfrmRaporSiniflar"));
  b.screen(QStringLiteral("Güzergah Raporu"), {}, QStringLiteral("TfrmRaporGuzargah"));
  b.screen(QStringLiteral("Devamsızlık Listesi"), {}, QStringLiteral("TfrmDevamsizlik_Liste"));
  b.screen(QStringLiteral("Evrakları Eksik Olan Öğrenciler"), {},
           QStringLiteral("TfrmRaporEksikEvrak"));
  b.screen(QStringLiteral("Doğum Günü Raporu"), {}, QStringLiteral("TfrmRaporDogumGunu"));
  b.action(QStringLiteral("7 Gün İçinde Doğum Günü Olanlar"), {}, CommandAction::BirthdayReminder);
  b.screen(QStringLiteral("Öğrenci Listesi"), {}, QStringLiteral("TfrmTumOgrenciler"));
  b.screen(QStringLiteral("Aylara Göre Öğrenci Sayıları"), {},
           QStringLiteral("TfrmRaporOgrenciSayisi"));
  b.screen(QStringLiteral("Genel Rapor"), {}, QStringLiteral("TfrmRaporGenel"));
  b.screen(QStringLiteral("Öğrenci Mevcut Raporu"), {}, QStringLiteral("TfrmRaporMevcut"));
  b.screen(QStringLiteral("Kitap Okunma Sayıları"), {}, QStringLiteral("TfrmKitaplarIstatistik"));
  b.action(QStringLiteral("Ön Kayıt Grup Raporu - 1"), {}, CommandAction::PreviewGroupReport,
           QStringLiteral("onkayit_grupraporu.fr3"));
  b.action(QStringLiteral("Ön Kayıt Grup Raporu - 2"), {}, CommandAction::PreviewGroupReport,
           QStringLiteral("onkayit_grupraporu_isimli.fr3"));
  b.screen(QStringLiteral("Personel Listesi"), personel, QStringLiteral("TfrmPersonelListesi"));
  b.screen(QStringLiteral("Personel İzin Raporu"), personel,
           QStringLiteral("TfrmRaporPersonelIzin"));
  b.endMenu();

  b.group(QStringLiteral("genel"));
  b.screen(QStringLiteral("Demirbaşlar"), QStringLiteral("DEMIRBASGOREBILIR"),
           QStringLiteral("TfrmDemirbaslar"));
  b.menu(QStringLiteral("Sabitler"), tam);
  b.screen(QStringLiteral("Sınıf Tanımları"), tam, QStringLiteral("TfrmTanimSinif"));
  b.screen(QStringLiteral("Öğrenim Şekli Tanımları"), tam, QStringLiteral("TfrmTanimOgrenimSekli"));
  b.screen(QStringLiteral("Güzergah Tanımları"), tam, QStringLiteral("TfrmGenelTanimlar"),
           OpenMode::Modal, {{QStringLiteral("turu"), QStringLiteral("Güzergah")}});
  b.screen(QStringLiteral("Gelir-Gider Tanımları"), tam, QStringLiteral("TFrmGelir_Giderler"));
  b.screen(QStringLiteral("Kayıt Sırasında İstenilecek Belgeler"), tam,
           QStringLiteral("TfrmEksikEvraklar"));
  b.screen(QStringLiteral("Kullanıcı Tanımları"), tam, QStringLiteral("TfrmKullanicilar"));
  b.screen(QStringLiteral("Parametreler"), tam, QStringLiteral("TfrmParametreler"));
  b.screen(QStringLiteral("Kurum Tanımları"), tam, QStringLiteral("TfrmKurum"));
  b.screen(QStringLiteral("Parmak İzi Okuyucu Ayarları"), tam,
           QStringLiteral("TfrmParmakIziAyarlar"));
  b.screen(QStringLiteral("Excel'den Öğrenci Bilgilerini Al"), tam,
           QStringLiteral("TfrmExcelVeriAl"));
  b.menu(QStringLiteral("Dönem İşlemleri"), tam);
  b.screen(QStringLiteral("Dönemler"), tam, QStringLiteral("TfrmDonem"));
  b.screen(QStringLiteral("Kişi Aktar"), tam, QStringLiteral("TfrmDonemAktar"));
  b.endMenu();
  b.menu(QStringLiteral("Rapor Tasarımları"), tam);
  b.design(QStringLiteral("Sözleşme Tasarımı"), QStringLiteral("sozlesme.fr3"));
  b.design(QStringLiteral("Senet Tasarımı"), QStringLiteral("senetbasim.fr3"));
  b.design(QStringLiteral("Tahsilat Makbuzu Tasarımı"), QStringLiteral("tahsilat.fr3"));
  b.design(QStringLiteral("Günlük Kasa"), QStringLiteral("kasa.fr3"));
  b.design(QStringLiteral("Günlük Kasa Ayrıntısız"), QStringLiteral("kasaayrintisiz.fr3"));
  b.design(QStringLiteral("Öğrenci Belgesi"), QStringLiteral("ogrencibelge.fr3"));
  b.design(QStringLiteral("Öğrenci Çıkış Belgesi"), QStringLiteral("ogrencicikisbelge.fr3"));
  b.design(QStringLiteral("Öğrenci Listesi"), QStringLiteral("ogrencilistesi.fr3"));
  b.design(QStringLiteral("Öğrenci Aile Bilgileri"), QStringLiteral("ogrenciaile.fr3"));
  b.design(QStringLiteral("Öğrenci Kimlik Kartı Tekli"), QStringLiteral("KimlikTekli.fr3"));
  b.design(QStringLiteral("Öğrenci Kimlik Kartı Çoklu"), QStringLiteral("KimlikCoklu.fr3"));
  b.design(QStringLiteral("Veli Öğrenci Kayıt Dilekçesi"), QStringLiteral("velidilekce.fr3"));
  b.design(QStringLiteral("Ön Kayıt Formu"), QStringLiteral("onkayitformu.fr3"));
  b.design(QStringLiteral("Yoklama Raporu-1"), QStringLiteral("yoklama.fr3"));
  b.design(QStringLiteral("Yoklama Raporu-2"), QStringLiteral("yoklamaozel.fr3"));
  b.design(QStringLiteral("Sınıf Raporu-1"), QStringLiteral("sinifraporu.fr3"));
  b.design(QStringLiteral("Sınıf Raporu-2"), QStringLiteral("sinifraporuogrencili.fr3"));
  b.design(QStringLiteral("Doğum Günü Raporu"), QStringLiteral("dogumgunu.fr3"));
  b.design(QStringLiteral("Öğrenci Ödeme Durum Raporu"), QStringLiteral("bakiyeraporu.fr3"));
  b.design(QStringLiteral("Sözleşme Senet Tahsilat Raporu"),
           QStringLiteral("sozlesmesenettahsilat.fr3"));
  b.design(QStringLiteral("Sözleşme Borcu Olan Öğrenciler"),
           QStringLiteral("borcluogrenciler.fr3"));
  b.design(QStringLiteral("Avukattaki Senetler"), QStringLiteral("avukattakisenetler.fr3"));
  b.design(QStringLiteral("Aile Eğitimi İhtiyaç Belirleme Formu (Seçili Öğrenci İçin)"),
           QStringLiteral("ihtiyacbelirleme.fr3"));
  b.design(QStringLiteral("Aile Eğitimi İhtiyaç Belirleme Formu (Tüm Öğrenci İçin)"),
           QStringLiteral("ihtiyacbelirlemetumu.fr3"));
  b.design(QStringLiteral("Anekdot Kayıt Formu"), QStringLiteral("anekdotformu.fr3"));
  b.design(QStringLiteral("Sistematik Gözlem Formu"), QStringLiteral("sistematikgozlem.fr3"));
  b.design(QStringLiteral("Oyun Gözlem Formu"), QStringLiteral("oyungozlem.fr3"));
  b.design(QStringLiteral("Yemek Planı"), QStringLiteral("yemekler.fr3"));
  b.endMenu();
  b.endMenu();
  b.action(QStringLiteral("Programı Kapat"), {}, CommandAction::CloseProgram);

  b.group(QStringLiteral("yardim"));
  b.action(QStringLiteral("Kavak Yazılım Web Sitesi"), {}, CommandAction::OpenLink,
           QStringLiteral("web"));
  b.action(QStringLiteral("Facebook Sayfamız"), {}, CommandAction::OpenLink,
           QStringLiteral("facebook"));
  b.action(QStringLiteral("Twitter Sayfamız"), {}, CommandAction::OpenLink,
           QStringLiteral("twitter"));
  return t;
}

} // namespace

QStringList commandTabs() {
  return {kTabMain, kTabHelp};
}

const QList<RibbonGroup> &ribbonGroups() {
  static const QList<RibbonGroup> groups{
      {QStringLiteral("ogrenci"), kTabMain, QStringLiteral("Öğrenci İşlemleri")},
      {QStringLiteral("diger"), kTabMain, QStringLiteral("Diğer İşlemler")},
      {QStringLiteral("raporlar"), kTabMain, QStringLiteral("Raporlar")},
      {QStringLiteral("genel"), kTabMain, QString()},
      {QStringLiteral("yardim"), kTabHelp, QStringLiteral("Yardım Menüsü")},
  };
  return groups;
}

const QList<Command> &commandTable() {
  static const QList<Command> table = buildTable();
  return table;
}

const Command *findCommand(const QString &id) {
  static const QHash<QString, int> index = [] {
    QHash<QString, int> h;
    const auto &t = commandTable();
    for (int i = 0; i < t.size(); ++i)
      h.insert(t[i].id, i);
    return h;
  }();
  auto it = index.constFind(id);
  return it == index.constEnd() ? nullptr : &commandTable()[*it];
}

QSet<QString> visibleCommands(const std::function<bool(const QString &right)> &granted) {
  QSet<QString> shown;
  // Parents come before their items, so one pass decides every command.
  for (const Command &c : commandTable()) {
    if (!c.parent.isEmpty() && !shown.contains(c.parent))
      continue;
    if (!c.right.isEmpty() && !granted(c.right))
      continue;
    shown.insert(c.id);
  }
  return shown;
}

} // namespace kres
