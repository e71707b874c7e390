/*
 * Lets the user record that a note was given to a lawyer, or undo it. The form edits the note's
 * AVUKATTAKISENET row through m_avukat; AvukataVer and AvukattanAl both call senediKilitle first,
 * which sets AVUKATDURUM and so holds the note's row, then write or delete the lawyer row and
 * commit on the same m_tr. An error rolls both changes back and is passed on to finans::komut, and
 * the dialog stays open.
 */
#include "finance/tfrmavukatasenetver.h"

#include "data/dmodulkres.h"
#include "data/fb/dataset.h"
#include "data/fb/query.h"
#include "finance/finansortak.h"
#include "finance/tahsilat.h"
#include "ui/enternavigation.h"
#include "ui/fieldform.h"
#include "ui/guard.h"
#include "ui/msg.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFrmAvukataSenetVer::TFrmAvukataSenetVer(fb::Connection &db, qint64 senetId, QWidget *parent)
    : QDialog(parent), m_tr(db), m_senet(senetId) {
  setWindowTitle(QStringLiteral("Avukata Senet Verme Ekranı"));
  setAccessibleName(windowTitle());
  m_avukat = new fb::Dataset(m_tr, this);
  m_avukat->setSelectSql(
      QStringLiteral("select * from AVUKATTAKISENET where SENETNO = :senet order by ID"));
  m_avukat->setGeneratorName(QStringLiteral("GEN_AVUKATTAKISENET_ID"));
  // Fills in what the form does not show: the note the row belongs to, the branch and the user.
  m_avukat->onNewRow = [this](fb::AbstractDataset &d) {
    d.setValue(QStringLiteral("SENETNO"), m_senet);
    d.setValue(QStringLiteral("SUBENO"), kres::session().branch);
    d.setValue(QStringLiteral("KAYDIALAN"), kres::session().userName);
  };

  auto *v = new QVBoxLayout(this);
  auto *bilgi = new QLabel(
      QStringLiteral("Bu bölümde tahsil edilemeyen senetleri avukata verebilirsiniz."), this);
  bilgi->setStyleSheet(QStringLiteral("font-weight:bold; color:#1f3864;"));
  v->addWidget(bilgi);
  m_form = new ui::FieldForm(this);
  using ui::FieldKind;
  m_form->setFields({
      {QStringLiteral("Avukata Veriliş Tarihi"), QStringLiteral("VERILISTARIHI"), FieldKind::Date},
      {QStringLiteral("Avukat Adı"),
       QStringLiteral("VERILDIGIAVUKAT"),
       FieldKind::Text,
       {.maxLength = 50}},
      {QStringLiteral("Açıklama"), QStringLiteral("ACIKLAMA"), FieldKind::Text, {.maxLength = 150}},
  });
  v->addWidget(m_form);
  auto *h = new QHBoxLayout;
  h->addStretch();
  auto dugme = [this, h](const QString &metin, std::function<void()> yap) {
    auto *b = new QPushButton(metin, this);
    QString ad = metin;
    // The shortcut mark is taken out of the names, so "A&vukattan Al" is found as "Avukattan Al".
    ad.remove(QLatin1Char('&'));
    b->setAccessibleName(ad);
    b->setObjectName(ad);
    // In a dialog an auto-default button is pressed by Enter, which would clash with Enter moving
    // between the fields.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, std::move(yap));
    h->addWidget(b);
  };
  dugme(QStringLiteral("Avukata Ver"), [this] { AvukataVer(); });
  dugme(QStringLiteral("A&vukattan Al"), [this] { AvukattanAl(); });
  dugme(QStringLiteral("Çıkış"), [this] { reject(); });
  v->addLayout(h);
  setMinimumWidth(480);

  ui::guard(this, [this] {
    m_avukat->setParam(QStringLiteral("senet"), m_senet);
    m_avukat->open();
    // Without a stored row an empty one is appended so that the form has something to edit. The
    // dataset is then in the Insert state, which AvukataVer tests.
    if (m_avukat->isEmpty())
      m_avukat->append();
  });
  m_form->setDataset(m_avukat);
  ui::installEnterNavigation(this);
}

TFrmAvukataSenetVer::~TFrmAvukataSenetVer() {
  // Deleted by hand because Qt would delete the children only after the members, when m_tr is
  // already gone. The form goes before the dataset it shows.
  delete m_form;
  delete m_avukat;
}

void TFrmAvukataSenetVer::senediKilitle(int avukatDurum) {
  // Update first: the note's row is ours until the commit, or the other
  // computer's change is reported at once.
  fb::Query q(m_tr, QStringLiteral("update SENETLER set AVUKATDURUM = :d where ID = :id"));
  q.bind(QStringLiteral("d"), avukatDurum);
  q.bind(QStringLiteral("id"), m_senet);
  q.exec();
  // No row changed means the note no longer exists; throwing here stops the caller before it
  // touches the lawyer row.
  if (q.rowsAffected() == 0)
    throw finans::Ret(QStringLiteral("Senet bulunamadı."));
}

bool TFrmAvukataSenetVer::AvukataVer() {
  const bool tamam = finans::komut(this, [this] {
    try {
      senediKilitle(1);
      if (m_avukat->state() == fb::AbstractDataset::State::Insert) {
        // Another computer may have handed the note over since this window
        // opened: its row is then the one edited.
        const QVariant var = fb::Query::scalar(
            m_tr,
            QStringLiteral("select first 1 ID from AVUKATTAKISENET where SENETNO = :s"
                           " order by ID"),
            {{QStringLiteral("s"), m_senet}});
        if (!var.isNull()) {
          // The typed values are copied out before cancel() drops the pending row. After the
          // refresh they are put on the row found, so post() updates that one instead of inserting
          // a second.
          QVariantMap yazilan;
          for (const QString &alan :
               {QStringLiteral("VERILISTARIHI"), QStringLiteral("VERILDIGIAVUKAT"),
                QStringLiteral("ACIKLAMA")})
            yazilan.insert(alan, m_avukat->value(alan));
          m_avukat->cancel();
          m_avukat->refresh();
          m_avukat->locateId(var.toLongLong());
          for (auto it = yazilan.constBegin(); it != yazilan.constEnd(); ++it)
            m_avukat->setValue(it.key(), it.value());
        }
      }
      if (m_avukat->value(QStringLiteral("VERILISTARIHI")).isNull())
        m_avukat->setValue(QStringLiteral("VERILISTARIHI"), QDate::currentDate());
      // A stored row with a date and no new typing has nothing to post; the commit then carries
      // just the note's flag.
      if (m_avukat->isModified())
        m_avukat->post();
      m_tr.commit();
    } catch (...) {
      // Undoes the flag together with the lawyer row but keeps the transaction context, so the
      // user can correct the input and try again.
      m_tr.rollbackRetaining();
      throw;
    }
  });
  if (tamam)
    accept();
  return tamam;
}

bool TFrmAvukataSenetVer::AvukattanAl() {
  if (!ui::msg::onay(QStringLiteral("Avukata verilen senet iptalini Onaylıyor musunuz?"), this))
    return false;
  const bool tamam = finans::komut(this, [this] {
    try {
      senediKilitle(0);
      // Deletes by note number rather than by the loaded row's ID, so it does not depend on what
      // this window read when it opened.
      fb::Query::execute(m_tr, QStringLiteral("delete from AVUKATTAKISENET where SENETNO = :s"),
                         {{QStringLiteral("s"), m_senet}});
      m_tr.commit();
    } catch (...) {
      m_tr.rollbackRetaining();
      throw;
    }
  });
  if (tamam)
    accept();
  return tamam;
}
