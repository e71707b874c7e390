/*
 * Shows the employees of the session's branch in a read-only grid and exports that grid to a
 * spreadsheet. The constructor defines the columns, attaches the dataset to the grid and then runs
 * the query, so the rows arrive in a grid that is already set up. The dataset reads through the
 * dialog's own transaction, which dictates the order of destruction.
 */
#include "staff/tfrmpersonellistesi.h"

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "finance/raporortak.h"
#include "staff/personelkurallari.h"
#include "ui/grid.h"
#include "ui/gridexport.h"
#include "ui/guard.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

QString s(const char *utf8) {
  return QString::fromUtf8(utf8);
}

} // namespace

TfrmPersonelListesi::TfrmPersonelListesi(fb::Connection &db, QWidget *parent)
    : QDialog(parent), m_tr(db) {
  setWindowTitle(s("Personel Listesi"));
  setAccessibleName(windowTitle());
  setObjectName(QStringLiteral("personelayar"));
  m_liste = new fb::Dataset(m_tr, this);
  auto *v = new QVBoxLayout(this);
  m_grid = new ui::Grid(this);
  m_grid->setCaption(s("Personel Listesi"));
  m_grid->setReadOnly(true);
  m_grid->setFooterVisible(true);
  using C = ui::ColumnFormat;
  // Shorthands for columns that need just a caption and a field: t leaves the format at its
  // default and d shows a date. Captions are UTF-8, while field names are plain Latin-1.
  const auto t = [](const char *baslik, const char *alan) {
    return ui::GridColumn{s(baslik), QString::fromLatin1(alan)};
  };
  const auto d = [](const char *baslik, const char *alan) {
    return ui::GridColumn{s(baslik), QString::fromLatin1(alan), C::Date};
  };
  m_grid->setColumns({
      {s("Adı Soyadı"),
       QStringLiteral("ADISOYADI"),
       C::Text,
       {.width = 170, .summary = ui::Summary::Count, .summaryCaption = s("Personel Sayısı: ")}},
      t("Ünvanı", "UNVAN"),
      t("Telefon", "TEL"),
      t("Cep Telefonu", "GSM"),
      {s("Adresi"), QStringLiteral("ADRES"), C::Text, {.width = 200}},
      t("Email Adresi", "EMAIL"),
      {s("Açıklama"), QStringLiteral("ACIKLAMA"), C::Text, {.width = 200}},
      d("İşe Başlama Tarihi", "ISE_BAS_TARIHI"),
      {s("Maaşı"), QStringLiteral("ALACAGIMAAS"), C::Money},
      t("Cep Tel-2", "GSM2"),
      t("Cep Tel-3", "GSM3"),
      d("Ayrılış Tarihi", "AYRILISTARIHI"),
      {s("Durumu"),
       QStringLiteral("DURUMU"),
       C::Custom,
       {.display =
            [](const QVariant &v, int) {
              // A null status stays blank instead of being read as 0, which toInt would return for
              // it. Of the other values, personel::ayrildi shows "Ayrıldı" and whatever else is
              // stored shows "Çalışıyor".
              if (v.isNull())
                return QString();
              return v.toInt() == personel::ayrildi ? s("Ayrıldı") : s("Çalışıyor");
            }}},
      t("NC.Seri", "NCSERI"),
      t("NC Seri No", "NCSERINO"),
      t("TC Kimlik No", "TCKIMLIKNO"),
      t("Ana Adı", "ANAADI"),
      t("Baba Adı", "BABAADI"),
      t("Doğum Yeri", "DOGUMYERI"),
      d("Doğum Tarihi", "DOGUMTARIHI"),
      t("Medeni Hali", "MEDENIHALI"),
      t("Nüfüsa Kayıtlı Olduğu İl", "NUFKAYIL"),
      t("Nüfüsa Kayıtlı Olduğu İlçe", "NUFKAYILCE"),
      t("Nüfüsa Kayıtlı Olduğu Mahalle Köy", "NUFMAHKOY"),
      t("Nüfüs Cüzdanı Seri", "NUFSERI"),
      t("NC Sıra No", "NUFSIRANO"),
      t("NC Cilt No", "NUFCILTNO"),
      t("NC Verildiği Yer", "NUFVERYER"),
      t("NC Veriliş Nedeni", "NUFVERNEDENI"),
      d("NC Veriliş Tarihi", "NUFVERTARIHI"),
      t("NC Kayıt No", "NUFKAYITNO"),
      t("Kan Grubu", "KANGRUBU"),
      t("Şube No", "SUBENO"),
  });
  m_grid->setStorageName(QStringLiteral("personelayar"));
  m_grid->setDataset(m_liste);
  v->addWidget(m_grid, 1);
  auto *h = new QHBoxLayout;
  h->addStretch(1);
  finans::raporDugmesi(this, h, s("Excel'e Aktar"), [this] { ExceleAktar(); });
  finans::raporDugmesi(this, h, s("Kapat"), [this] { reject(); });
  v->addLayout(h);
  resize(1200, 600);
  // The branch is taken from the session once, here; a dialog that is already open keeps its rows
  // if the session's branch changes later.
  ui::guard(this, [this] {
    kres::queries::apply(*m_liste, personel::personelTablosu(kres::session().branch));
    m_liste->open();
  });
}

// Members are destroyed before the QDialog base deletes its child objects, so without these
// deletes the dataset would outlive m_tr, the transaction it works in. The grid goes first because
// it displays the dataset.
TfrmPersonelListesi::~TfrmPersonelListesi() {
  delete m_grid;
  delete m_liste;
}

// The export is given the grid and not the dataset, so it starts from the columns and display
// texts configured above.
void TfrmPersonelListesi::ExceleAktar() {
  ui::exportGrid(*m_grid, QStringLiteral("xls"), this);
}
