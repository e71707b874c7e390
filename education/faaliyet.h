#pragma once

#include "data/money.h"
#include "finance/taksitplani.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace fb {
class Transaction;
}

// Activities (courses, transport, trips) and their fees: the rules the
// activity screens share, as plain functions over a transaction. An
// activity's payment plan is kept in SENETLER as "Etkinlik Tanim" rows; each
// participant receives it as "Etkinlik Öğrenci" rows of their own, which the
// cash book collects like contract notes.
namespace egitim {

// SENETLER.REFERANS of an activity's own plan rows.
QString etkinlikTanim();
// SENETLER.SENETTURU of every activity row.
QString etkinlikSenedi();

// The plan inputs as the screens hold them: the total, the first due date,
// "Vade Gün Sayısı" ("Aylık" or a number of days) and "Vade sayısı". Refused
// (finans::Ret with the warning) when something is missing, the count is 0,
// the period or the count is not understood, or an instalment would come out
// zero or negative.
QList<finans::Taksit> etkinlikPlani(Money toplam, const QDate &ilkVade, const QString &vadeGun,
                                    const QString &vadeSayisi);

// The text of the instalments: "Açıklama" when given, else the activity name.
QString taksitAciklamasi(const QString &aciklama, const QString &faaliyetAdi);

// Adds the student to the activity unless already a participant; false (and
// nothing written) when the student is one already.
bool katilimciEkle(fb::Transaction &t, qint64 faaliyetId, qint64 ogrenciId, const QString &adi,
                   const QString &soyadi, const QString &sube, const QVariant &kaydiAlan);

// What a plan deletion found.
enum class SilmeSonucu { Silindi, OdemeVar };
// "Bazı Öğrencilerin Faaliyet Ödemeler Mevcut...": payments block a deletion.
QString odemeVarMesaji();
// Deletes the activity's plan rows and every participant's instalments of it,
// unless a payment was recorded against one of those instalments. The
// instalments are locked first, so a collection on another computer either
// happened before (and blocks the deletion) or waits for this transaction.
// With ogrenciId set, only that student's instalments are looked at and
// deleted (the plan rows stay).
SilmeSonucu planSil(fb::Transaction &t, qint64 faaliyetId, qint64 ogrenciId = 0);

// Writes the plan rows of the activity in the order given.
void planYaz(fb::Transaction &t, qint64 faaliyetId, const QList<finans::Taksit> &plan,
             const QString &aciklama);

// "Kaydet" on the activity card: every participant without instalments of
// this activity (all of them when the plan was made again) receives the plan
// rows as instalments of their own. Returns the number of students served.
int planiDagit(fb::Transaction &t, qint64 faaliyetId, bool planYenilendi, const QString &sube);

// The student instalment screen's "Oluştur": the instalments for one student
// of one activity, then the student as participant (when not one already).
void ogrenciTaksitleriYaz(fb::Transaction &t, qint64 faaliyetId, qint64 ogrenciId,
                          const QList<finans::Taksit> &plan, const QString &aciklama,
                          const QString &sube, int donem, const QString &adi,
                          const QString &soyadi);

} // namespace egitim
