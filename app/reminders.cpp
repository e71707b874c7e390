/*
 * Decides which start-up reminders appear and supplies their texts and columns. Each entry
 * function builds a query and passes it to run(), which loads it into the shared scratch dataset
 * and, if rows came back, hands them with the layout to the presenter. The branch and term come
 * from the session, so they must be set before the due-note and birthday reminders run.
 */
#include "app/reminders.h"

#include "app/session.h"
#include "data/queries.h"

namespace kres {

namespace {

// Created on first use, so it can be set or read whatever the order in which static objects are
// initialised. An empty function tests false, and run() then opens the real window.
ReminderPresenter &presenter() {
  static ReminderPresenter p;
  return p;
}

// Fills the scratch dataset with a query and shows it when it has rows.
bool run(TdModulKres &dm, ReminderKind kind, const queries::Sql &q, QWidget *parent) {
  // All kinds share tmpTbl, so each run replaces the rows of the one before. A presenter must be
  // done with them when it returns.
  fb::Dataset &t = *dm.tmpTbl;
  if (t.isOpen())
    t.close();
  queries::apply(t, q);
  t.open();
  // Nothing found means no window. The dataset stays open and empty until its next use.
  if (t.isEmpty())
    return false;
  const ReminderLayout layout = reminderLayout(kind);
  if (presenter())
    presenter()(kind, layout, t, parent);
  else
    showReminderWindow(kind, layout, t, parent);
  return true;
}

// Anything but a stored 1 counts as not set: a closed or empty dataset, a missing column and NULL
// all give false, so the reminder is shown.
bool flagSet(const fb::Dataset &d, const QString &field) {
  if (!d.isOpen() || d.isEmpty() || !d.hasField(field))
    return false;
  const QVariant v = d.value(field);
  return !v.isNull() && v.toInt() == 1;
}

} // namespace

void setReminderPresenter(ReminderPresenter p) {
  presenter() = std::move(p);
}

ReminderLayout reminderLayout(ReminderKind kind) {
  using C = ReminderColumn;
  switch (kind) {
  case ReminderKind::DueNotes:
    return {QStringLiteral("Hatırlatma"),
            QStringLiteral("Hatırlatmalar"),
            QStringLiteral("Bu ekranda 3 gün içerisinde vadesi gelecek olan veya vadesi geçmiş "
                           "ama ödenmemiş senetler yeralmaktadır."),
            {{QStringLiteral("Okul No"), QStringLiteral("OKULNO")},
             {QStringLiteral("Adı"), QStringLiteral("ADI")},
             {QStringLiteral("Soyadı"), QStringLiteral("SOYADI")},
             {QStringLiteral("Vade Tarihi"), QStringLiteral("VADETARIHI"), C::Date},
             {QStringLiteral("Vade Miktarı"), QStringLiteral("VADEMIKTARI"), C::Money},
             {QStringLiteral("Ödeme Miktarı"), QStringLiteral("ODEMEMIKTARI"), C::Money}},
            QStringLiteral("VADEMIKTARI"),
            false};
  case ReminderKind::Birthdays:
    return {QStringLiteral("Doğum Günü Yaklaşanlar"),
            QStringLiteral("Hatırlatmalar"),
            QStringLiteral("7 Gün içerisinde doğum günü olan öğrenciler."),
            {{QStringLiteral("Adı"), QStringLiteral("ADI")},
             {QStringLiteral("Soyadı"), QStringLiteral("SOYADI")},
             {QStringLiteral("Doğum Tarihi"), QStringLiteral("DOGUMTARIHI"), C::Date},
             {QStringLiteral("Cep Telefonu"), QStringLiteral("OGRENCICEPTEL")},
             {QStringLiteral("Anne Adı"), QStringLiteral("ANNEADI")},
             {QStringLiteral("Anne Cep Tel"), QStringLiteral("ANNECEP")},
             {QStringLiteral("Baba Adı"), QStringLiteral("BABAADI")},
             {QStringLiteral("Baba Cep Telefonu"), QStringLiteral("BABACEP")}},
            {},
            true};
  case ReminderKind::StaffContracts:
    return {QStringLiteral("Mukavele Tarihi Bitenler"),
            QStringLiteral("Mukavele Tarihi Bitenler"),
            QStringLiteral("Mukavele Tarihi Biten Personellerin Listesi"),
            {{QStringLiteral("Adı Soyadı"), QStringLiteral("ADISOYADI")},
             {QStringLiteral("Mukavele Bit.Tar"), QStringLiteral("MUKAVELEBITTAR"), C::Date},
             {QStringLiteral("Cep Telefonu"), QStringLiteral("GSM")},
             {QStringLiteral("Ünvanı"), QStringLiteral("UNVAN")}},
            {},
            true};
  }
  // Each kind returns from its own case; this serves only a value outside the enum.
  return {};
}

bool HatirlatmaGoster(TdModulKres &dm, QWidget *parent, const QDate &today) {
  if (!dm.tblParametre->isOpen())
    dm.tblParametre->open();
  if (flagSet(*dm.tblParametre, QStringLiteral("HATIRLATMAGOSTERME")))
    return false;
  // The limit is today plus three: on 10 March the query is given 13 March.
  return run(dm, ReminderKind::DueNotes,
             queries::dueNotes(session().branch, session().term, today.addDays(3)), parent);
}

// Passes today unshifted, unlike the other two reminders, so the range of days is left to the
// query.
bool DogumGunuHatirlat(TdModulKres &dm, QWidget *parent, const QDate &today) {
  return run(dm, ReminderKind::Birthdays, queries::birthdays(session().branch, today), parent);
}

// The bound is inclusive and has no lower end. On 30 May it lists contracts ending up to 2 June,
// long expired ones too. A NULL end date fails the comparison and stays out.
bool MukaveleHatirlat(TdModulKres &dm, QWidget *parent, const QDate &today) {
  return run(dm, ReminderKind::StaffContracts,
             {QStringLiteral("select * from personel where 1=1 and MUKAVELEBITTAR <= :tar"),
              {{QStringLiteral("tar"), today.addDays(3)}}},
             parent);
}

} // namespace kres
