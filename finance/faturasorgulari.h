#pragma once

#include <QDate>
#include <QString>
#include <QVariantMap>

// The selects of the invoice list and the two invoice reports, built from
// their filters. Every value is a bound parameter.
namespace finans {

struct Sorgu {
  QString sql;
  QVariantMap params;
};

// "Fatura Listesi": the invoices of one student (ogrenciId), or else of one
// branch, in an invoice date range (each bound optional), with an invoice
// number (equal) and a title (contains).
struct FaturaListesiFiltresi {
  qint64 ogrenciId = 0;
  QString sube;
  QDate t1, t2;
  QString faturaNo;
  QString unvan;
};
Sorgu faturaListesiSorgusu(const FaturaListesiFiltresi &f);

// "Taksitler": contract notes with their student, to invoice.
struct TaksitFiltresi {
  qint64 ogrenciId = 0;
  QString sube;
  QDate t1, t2; // due dates
  QString soyadi;
};
Sorgu taksitSorgusu(const TaksitFiltresi &f);

// "Fatura Raporu" and "Fatura Raporu Detaysız": the branch's students with
// their contract notes, the notes' collections and (detailed) the invoice
// lines of the notes. A filter on a joined table keeps only rows that have
// one, so such a table is joined inner, which lets the database start from it.
struct FaturaRaporFiltresi {
  bool basit = false; // "Fatura Raporu Detaysız"
  QString sube;
  QString islemSekli;
  QDate odemeT1, odemeT2;
  QDate vadeT1, vadeT2;
  QDate faturaT1, faturaT2; // detailed report only
  QString ozelAlan;
  QString faturaTuru; // simple report: "K" or "A", empty for any
  enum class Faturalama { Tumu, Faturalandirilanlar, Faturalandirilmayanlar };
  Faturalama faturalama = Faturalama::Tumu; // the detailed report knows only the last two
  bool iptallerDahil = false;
};
Sorgu faturaRaporSorgusu(const FaturaRaporFiltresi &f);

} // namespace finans
