#pragma once

// Terms: the terms screen of the active branch with its card, and the
// transfer of students (and their education rows) from one term to another.

#include <QDialog>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TdModulKres;

namespace fb {
class Dataset;
class Transaction;
} // namespace fb
namespace ui {
class FieldForm;
class Grid;
} // namespace ui

// "Dönem Oluşturma Kartı": edits the current row of the terms list.
class TfrmDonemEkle : public QDialog {
  Q_OBJECT
public:
  TfrmDonemEkle(TdModulKres &dm, fb::Dataset &donem, QWidget *parent = nullptr);
  ui::FieldForm *form() const { return m_form; }
  // "Kaydet": a default term clears the flag on the branch's other terms
  // first; the row is stored and committed; a default term becomes active.
  bool Kaydet();
  void reject() override; // "Kapat", Esc: nothing is stored

private:
  TdModulKres &m_dm;
  fb::Dataset &m_donem;
  ui::FieldForm *m_form = nullptr;
};

// "Dönemler": the terms of the active branch.
class TfrmDonem : public QDialog {
  Q_OBJECT
public:
  // leaveProgram: the main window's exit path; true when the program ends.
  TfrmDonem(TdModulKres &dm, std::function<bool()> leaveProgram, QWidget *parent = nullptr);
  ~TfrmDonem() override;

  fb::Dataset *list() const { return m_list; }
  ui::Grid *grid() const { return m_grid; }
  void reload();

  // The card opener; tests put their own in place of the modal card.
  std::function<void(TfrmDonemEkle &card)> runCard;

  void YeniKayit();
  void Incele();
  void Sil();
  void DonemOgrencileri();
  void reject() override; // "Kapat"

private:
  void openCard();
  void reopenSharedTerms();

  TdModulKres &m_dm;
  std::function<bool()> m_leave;
  fb::Dataset *m_list = nullptr;
  ui::Grid *m_grid = nullptr;
};

// "Dönem Aktarım": carries students from a source term into a target term.
class TfrmDonemAktar : public QDialog {
  Q_OBJECT
public:
  explicit TfrmDonemAktar(TdModulKres &dm, QWidget *parent = nullptr);
  ~TfrmDonemAktar() override;

  // Filters and choices (the widgets the user works with).
  QLineEdit *adi() const { return m_adi; }
  QLineEdit *soyadi() const { return m_soyadi; }
  QComboBox *sourceTerm() const { return m_kaynak; } // first item: none (the active term)
  QComboBox *targetTerm() const { return m_hedef; }  // first item: none chosen
  QCheckBox *egitimlerideAktar() const { return m_egitim; }
  fb::Dataset *source() const { return m_source; }
  fb::Dataset *target() const { return m_target; }
  QProgressBar *progress() const { return m_progress; }

  void Listele();       // "Listele"
  void TumOgrenciler(); // "Tüm Öğrenciler"
  void Aktar();         // ">" for the source list's current student
  void GeriAl();        // "<" for the target list's current student
  void TumunuAktar();   // ">>": every student of the source list, in one transaction
  void TumunuGeriAl();  // "<<": every student of the target list, in one transaction
  void Iptal();         // stops ">>" or "<<" and undoes what it did

  // Called for each student of ">>" and "<<" once the batch it is in is done
  // (tests stop a run from here).
  std::function<void(int done)> onProgress;

private:
  int sourceTermId() const;
  int targetTermId() const;
  void loadSource(int term, const QString &adi, const QString &soyadi);
  void loadTarget();
  // A bulk run: `prepare` makes, on the run's transaction, the step that
  // handles one batch of students.
  using BulkStep = std::function<std::function<void(const QList<int> &)>(fb::Transaction &)>;
  bool runBulk(const QList<int> &students, const BulkStep &prepare);

  TdModulKres &m_dm;
  QLineEdit *m_adi = nullptr;
  QLineEdit *m_soyadi = nullptr;
  QComboBox *m_kaynak = nullptr;
  QComboBox *m_hedef = nullptr;
  QCheckBox *m_egitim = nullptr;
  fb::Dataset *m_source = nullptr;
  fb::Dataset *m_target = nullptr;
  ui::Grid *m_sourceGrid = nullptr;
  ui::Grid *m_targetGrid = nullptr;
  QLabel *m_sourceCount = nullptr;
  QProgressBar *m_progress = nullptr;
  QPushButton *m_iptal = nullptr;
  QList<QPushButton *> m_commands;
  int m_sourceTermUsed = 0; // the term the source list was loaded for
  bool m_cancel = false;
  bool m_running = false;
};
