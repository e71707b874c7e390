/*
 * Builds the main window's commands as one flat list, the first time it is needed. A builder turns
 * calls made in display order into Command records and derives ids and parents from the group and
 * menus open at that moment, so the order of calls is the structure. Lookup by id and the
 * visibility pass both read that list, while the icon functions take a single record and resolve
 * it by target or caption. Group keys tie the parts together: the same strings are used in the
 * table and the group list, and they pick the tile colour.
 */
#include "app/commandtable.h"

#include "ui/icons.h"

#include <QColor>
#include <QHash>

namespace kres {

namespace {

// The captions also link tabs and groups: commandTabs() and the tab field in ribbonGroups() use
// these same strings, so the two agree by text.
const QString kTabMain = QStringLiteral("Kreş Takip Programı");
const QString kTabHelp = QStringLiteral("Yardım");

// Builds the table with a small cursor so each row reads like the command list.
class Builder {
public:
  explicit Builder(QList<Command> &out) : m_out(out) {}

  // Commands added after this carry the new key. Dropping the open menus makes the next command a
  // direct entry of the group, with no parent left over from the group before.
  void group(const QString &key) {
    m_group = key;
    m_menus.clear();
  }
  // A drop-down menu; the items that follow belong to it until endMenu().
  void menu(const QString &caption, const QString &right = {}) {
    // The command is made before its id goes on m_menus; the other way round the menu would become
    // its own parent. With a menu already open, the new one is nested inside it.
    Command c = make(caption, right);
    c.isMenu = true;
    // Set explicitly because a Command defaults to OpenScreen, and a menu has no form class to
    // open.
    c.action = CommandAction::Nothing;
    m_out.append(c);
    m_menus.append(c.id);
  }
  // Closes the innermost open menu, after which commands belong to the one around it or directly
  // to the group. Calls have to pair with menu(), since removeLast() needs a non-empty list.
  void endMenu() { m_menus.removeLast(); }

  void screen(const QString &caption, const QString &right, const QString &formClass,
              OpenMode mode = OpenMode::Modal, const QVariantMap &extra = {}) {
    Command c = make(caption, right);
    c.target = formClass;
    c.mode = mode;
    c.extra = extra;
    m_out.append(c);
  }
  // For commands that do something other than open a form. The meaning of target depends on the
  // action: a template file, the name of a setting, or empty when none is needed.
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
  // Fills the fields shared by menus, screens and actions from the builder's current state. The id
  // includes the menu path, so a caption may occur again in another menu but not twice under the
  // same parent.
  Command make(const QString &caption, const QString &right) {
    Command c;
    c.caption = caption;
    c.group = m_group;
    c.right = right;
    c.parent = m_menus.isEmpty() ? QString() : m_menus.last();
    // With group "raporlar" and no open menu, "Günlük Kasa" gets the id "raporlar:Günlük Kasa".
    // Inside Tüm Raporlar and then Muhasebe Raporları it gets "raporlar:Tüm Raporlar › Muhasebe
    // Raporları › Günlük Kasa". The group key appears once, because a nested id starts from the
    // parent's id. Changing a menu's caption therefore changes the ids of its items too.
    if (c.parent.isEmpty())
      c.id = m_group + QLatin1Char(':') + caption;
    else
      c.id = c.parent + QStringLiteral(" › ") + caption;
    return c;
  }

  QList<Command> &m_out;
  QString m_group;
  // Ids of the open menus, outermost first. It works as a stack: menu() appends, endMenu() takes
  // from the end, and make() reads the last entry as the parent.
  QStringList m_menus;
};

QList<Command> buildTable() {
  QList<Command> t;
  Builder b(t);
  // Rights used by several rows are named once here; a right used by a single row is written in
  // that row. An empty right, {}, shows the command unless its menu is hidden.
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
  // Shown to users with the right, but using it does nothing. It has no target, so its icon is
  // found by caption.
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
  // Several reports of this group come twice: here as direct entries and again inside Tüm
  // Raporlar. The menu path keeps the ids apart, and the shared form class gives both the same
  // icon.
  b.screen(QStringLiteral("Öğrenci Raporu"), {}, QStringLiteral("TfrmRaporOgrenciListe"));
  b.screen(QStringLiteral("Sınıf Raporu"), {}, QStringLiteral("TfrmRaporSiniflar"));
  b.screen(QStringLiteral("Günlük Kasa"), kasaRapor, QStringLiteral("TfrmRaporGunlukKasa"));
  b.screen(QStringLiteral("Öğrenci Ödeme Durum Raporu"), sozRapor,
           QStringLiteral("TfrmOdemeDurumRaporu"));
  b.screen(QStringLiteral("Tahsilat Raporu"), sozRapor, QStringLiteral("TfrmRaporSenet"));
  b.screen(QStringLiteral("İstatistikler"), tam, QStringLiteral("TfrmIstatistik"));
  b.menu(QStringLiteral("Tüm Raporlar"));
  b.menu(QStringLiteral("Muhasebe Raporları"), sozRapor);
  // Needs two rights in effect, SOZLESMERAPORGOREBILIR for the menu and KASARAPORGOREBILIR for
  // itself. The direct Günlük Kasa entry above opens the same form with the second right alone.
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
  // The two group reports differ by template file. The file name is also their key in the icon
  // table, so renaming a template means changing it there too.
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
  // The one row with extra arguments. The icon is keyed by form class, so a second row for
  // TfrmGenelTanimlar would get the same icon whatever its turu.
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
  // The call before closed Rapor Tasarımları and this one closes Sabitler. Without it Programı
  // Kapat would land inside Sabitler and be hidden from users without TAMYETKI.
  b.endMenu();
  b.action(QStringLiteral("Programı Kapat"), {}, CommandAction::CloseProgram);

  b.group(QStringLiteral("yardim"));
  b.screen(QStringLiteral("Para Hareketleri Kaydı"), tam,
           QStringLiteral("TfrmParaHareketleriKaydi"));
  b.screen(QStringLiteral("Yedekten Geri Yükle"), tam, QStringLiteral("TfrmGeriYukle"));
  // For OpenLink the target is the name of a setting, so the table holds no address. The same
  // short name is the icon key.
  b.action(QStringLiteral("Kavak Yazılım Web Sitesi"), {}, CommandAction::OpenLink,
           QStringLiteral("web"));
  b.action(QStringLiteral("Facebook Sayfamız"), {}, CommandAction::OpenLink,
           QStringLiteral("facebook"));
  b.action(QStringLiteral("Twitter Sayfamız"), {}, CommandAction::OpenLink,
           QStringLiteral("twitter"));
  return t;
}

// The icon table: theme icon names by the screen a command opens, by the
// address it opens, or by its caption (menus and the other actions). Every
// template design shares one icon.
const QHash<QString, QString> &iconNames() {
  // Built once, on the first call, and then shared by reference. Keys of different kinds live in
  // one map and are compared exactly, case included: TFrmGelir_Giderler has its capital F both
  // here and in the command table. A mismatch would lead to the caption lookup and then to an
  // empty name.
  static const QHash<QString, QString> names{
      // Öğrenci İşlemleri
      {QStringLiteral("TfrmOgrenci"), QStringLiteral("user-identity")},
      {QStringLiteral("TfrmOnKayit"), QStringLiteral("list-add-user")},
      {QStringLiteral("TfrmFaaliyetler"), QStringLiteral("view-calendar-special-occasion")},
      // Diğer İşlemler
      {QStringLiteral("TfrmKasa"), QStringLiteral("wallet-open")},
      {QStringLiteral("TfrmFaturaListesi"), QStringLiteral("view-financial-list")},
      {QStringLiteral("TfrmPersonel"), QStringLiteral("system-users")},
      {QStringLiteral("Randevular"), QStringLiteral("appointment-new")},
      {QStringLiteral("Diğer İşlemler"), QStringLiteral("view-list-details")},
      {QStringLiteral("TfrmOyunGozlemFormu"), QStringLiteral("games-config-board")},
      {QStringLiteral("TfrmSistematikGozlemFormu"), QStringLiteral("view-task")},
      {QStringLiteral("TfrmAnekdotFormu"), QStringLiteral("view-pim-notes")},
      {QStringLiteral("TfrmPsikolog"), QStringLiteral("view-pim-journal")},
      {QStringLiteral("TfrmMufredat"), QStringLiteral("applications-education")},
      {QStringLiteral("TfrmKitaplar"), QStringLiteral("folder-book")},
      {QStringLiteral("TfrmInsanKaynaklari"), QStringLiteral("user-group-properties")},
      {QStringLiteral("TfrmIhtiyaclar"), QStringLiteral("format-list-unordered")},
      {QStringLiteral("TfrmYemekPlan"), QStringLiteral("food")},
      {QStringLiteral("TfrmDevamsizlikSinif"), QStringLiteral("view-calendar-tasks")},
      // Raporlar
      {QStringLiteral("TfrmRaporOgrenciListe"), QStringLiteral("view-pim-contacts")},
      {QStringLiteral("TfrmRaporSiniflar"), QStringLiteral("view-process-users")},
      {QStringLiteral("TfrmRaporGunlukKasa"), QStringLiteral("view-financial-account-cash")},
      {QStringLiteral("TfrmOdemeDurumRaporu"), QStringLiteral("view-financial-budget")},
      {QStringLiteral("TfrmRaporSenet"), QStringLiteral("view-financial-category-income")},
      {QStringLiteral("TfrmIstatistik"), QStringLiteral("office-chart-bar")},
      {QStringLiteral("Tüm Raporlar"), QStringLiteral("office-report")},
      {QStringLiteral("Muhasebe Raporları"), QStringLiteral("view-currency-list")},
      {QStringLiteral("TfrmRaporOdemeDurum"), QStringLiteral("view-financial-budget")},
      {QStringLiteral("TfrmRaporKasaAylik"), QStringLiteral("view-calendar-month")},
      {QStringLiteral("TfrmRaporBorcluOgrenci"), QStringLiteral("view-financial-category-expense")},
      {QStringLiteral("TfrmRaporOgrenciBakiye"), QStringLiteral("view-financial-list")},
      {QStringLiteral("TfrmRaporPersonelOdeme"), QStringLiteral("wallet-closed")},
      {QStringLiteral("TfrmFaturaRapor"), QStringLiteral("x-office-document")},
      {QStringLiteral("TfrmFaturaRaporBasit"), QStringLiteral("text-x-generic")},
      {QStringLiteral("TfrmRaporAvukattakiSenetler"), QStringLiteral("document-edit-sign")},
      {QStringLiteral("TfrmFaaliyetRapor"), QStringLiteral("view-calendar-special-occasion")},
      {QStringLiteral("TfrmRaporKaza"), QStringLiteral("dialog-warning")},
      {QStringLiteral("TfrmRaporYoklama"), QStringLiteral("view-calendar-day")},
      {QStringLiteral("TfrmRaporGuzargah"), QStringLiteral("map-flat")},
      {QStringLiteral("TfrmDevamsizlik_Liste"), QStringLiteral("view-calendar-list")},
      {QStringLiteral("TfrmRaporEksikEvrak"), QStringLiteral("folder-documents")},
      {QStringLiteral("TfrmRaporDogumGunu"), QStringLiteral("view-calendar-birthday")},
      {QStringLiteral("7 Gün İçinde Doğum Günü Olanlar"), QStringLiteral("view-calendar-week")},
      {QStringLiteral("TfrmTumOgrenciler"), QStringLiteral("view-list-text")},
      {QStringLiteral("TfrmRaporOgrenciSayisi"), QStringLiteral("office-chart-line")},
      {QStringLiteral("TfrmRaporGenel"), QStringLiteral("office-report")},
      {QStringLiteral("TfrmRaporMevcut"), QStringLiteral("view-statistics")},
      {QStringLiteral("TfrmKitaplarIstatistik"), QStringLiteral("bookmarks")},
      {QStringLiteral("onkayit_grupraporu.fr3"), QStringLiteral("office-chart-pie")},
      {QStringLiteral("onkayit_grupraporu_isimli.fr3"), QStringLiteral("view-list-tree")},
      {QStringLiteral("TfrmPersonelListesi"), QStringLiteral("system-users")},
      {QStringLiteral("TfrmRaporPersonelIzin"), QStringLiteral("view-calendar-timeline")},
      // the untitled group
      {QStringLiteral("TfrmDemirbaslar"), QStringLiteral("view-catalog")},
      {QStringLiteral("Sabitler"), QStringLiteral("configure")},
      {QStringLiteral("TfrmTanimSinif"), QStringLiteral("view-process-users")},
      {QStringLiteral("TfrmTanimOgrenimSekli"), QStringLiteral("applications-education")},
      {QStringLiteral("TfrmGenelTanimlar"), QStringLiteral("map-flat")},
      {QStringLiteral("TFrmGelir_Giderler"), QStringLiteral("view-currency-list")},
      {QStringLiteral("TfrmEksikEvraklar"), QStringLiteral("folder-documents")},
      {QStringLiteral("TfrmKullanicilar"), QStringLiteral("preferences-desktop-user-password")},
      {QStringLiteral("TfrmParaHareketleriKaydi"), QStringLiteral("view-history")},
      {QStringLiteral("TfrmGeriYukle"), QStringLiteral("document-revert")},
      {QStringLiteral("TfrmParametreler"), QStringLiteral("preferences-system")},
      {QStringLiteral("TfrmKurum"), QStringLiteral("go-home")},
      {QStringLiteral("TfrmParmakIziAyarlar"), QStringLiteral("fingerprint-gui")},
      {QStringLiteral("TfrmExcelVeriAl"), QStringLiteral("document-import")},
      {QStringLiteral("Dönem İşlemleri"), QStringLiteral("view-calendar")},
      {QStringLiteral("TfrmDonem"), QStringLiteral("view-calendar")},
      {QStringLiteral("TfrmDonemAktar"), QStringLiteral("go-next-view")},
      {QStringLiteral("Rapor Tasarımları"), QStringLiteral("document-edit")},
      {QStringLiteral("Programı Kapat"), QStringLiteral("application-exit")},
      // Yardım
      {QStringLiteral("web"), QStringLiteral("internet-web-browser")},
      {QStringLiteral("facebook"), QStringLiteral("im-facebook")},
      {QStringLiteral("twitter"), QStringLiteral("im-twitter")},
  };
  return names;
}

// Colour of the lettered tile for a group key. The last return covers "genel", which has no branch
// of its own, and keys not listed here.
QColor groupColor(const QString &group) {
  if (group == QLatin1String("ogrenci"))
    return QColor(46, 125, 50);
  if (group == QLatin1String("diger"))
    return QColor(21, 101, 192);
  if (group == QLatin1String("raporlar"))
    return QColor(142, 36, 170);
  if (group == QLatin1String("yardim"))
    return QColor(0, 131, 143);
  return QColor(96, 108, 122);
}

// Two letters for a command's tile: the first letters of its first two words.
QString glyphOf(const QString &caption) {
  const QStringList words = caption.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  QString g;
  for (const QString &w : words) {
    // Words that start with a digit or a sign give no letter. "7 Gün İçinde Doğum Günü Olanlar"
    // skips "7" and yields "Gİ"; "Ön Kayıt - Görüşme" stops at "ÖK" before the dash is reached.
    if (!w.at(0).isLetter())
      continue;
    g += w.at(0).toUpper();
    if (g.size() == 2)
      break;
  }
  // A single word gives one letter, "Kasa" becoming "K". A caption with no word starting with a
  // letter falls back to its first character, and an empty caption gives an empty string.
  return g.isEmpty() ? caption.left(1) : g;
}

} // namespace

QStringList commandTabs() {
  return {kTabMain, kTabHelp};
}

const QList<RibbonGroup> &ribbonGroups() {
  // The keys have to equal those passed to Builder::group(), since a command names its group by
  // key alone.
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
  // Built on the first call and constant from then on, so references and pointers into it stay
  // valid while the program runs. findCommand() relies on that when it hands out an address.
  static const QList<Command> table = buildTable();
  return table;
}

const Command *findCommand(const QString &id) {
  // Maps ids to positions in the table, filled on the first lookup. A later command with the same
  // id would replace the earlier one here, which is why ids must be unique.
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

QString commandIconName(const Command &c) {
  // Comes before the lookups because design templates such as "sozlesme.fr3" are not in the icon
  // table; without this branch they would end with an empty name.
  if (c.action == CommandAction::DesignTemplate)
    return QStringLiteral("document-edit");
  const QHash<QString, QString> &names = iconNames();
  // The target wins over the caption, so a screen keeps its icon under different captions:
  // TfrmRaporSenet is listed as Tahsilat Raporu and as Senet Tahsilat Raporu. A target without an
  // entry falls through to the caption, and an unknown caption gives an empty name.
  if (!c.target.isEmpty() && names.contains(c.target))
    return names.value(c.target);
  return names.value(c.caption);
}

// The letters and the colour are worked out even when the theme has the icon, because they are
// passed along as the fallback.
QIcon commandIcon(const Command &c) {
  return ui::icons::themed(commandIconName(c), glyphOf(c.caption), groupColor(c.group));
}

// Calls granted with the name of a right, for commands that have one and whose menu is shown. The
// same right can be asked about many times in one pass, so the callback should answer quickly and
// consistently. An empty std::function would throw at the first such command.
QSet<QString> visibleCommands(const std::function<bool(const QString &right)> &granted) {
  QSet<QString> shown;
  // Parents come before their items, so one pass decides every command.
  for (const Command &c : commandTable()) {
    // Hiding carries down through nesting. Without SOZLESMERAPORGOREBILIR the Muhasebe Raporları
    // menu is not in shown, so its items are skipped before their own rights are looked at, Günlük
    // Kasa included even when KASARAPORGOREBILIR is granted.
    if (!c.parent.isEmpty() && !shown.contains(c.parent))
      continue;
    if (!c.right.isEmpty() && !granted(c.right))
      continue;
    shown.insert(c.id);
  }
  return shown;
}

} // namespace kres
