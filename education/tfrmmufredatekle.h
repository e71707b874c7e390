#pragma once

#include <QDialog>

namespace fb {
class Dataset;
class Transaction;
} // namespace fb

namespace ui {
class FieldForm;
}

namespace egitim {
class ZenginMetinEditoru;
}

// The lesson log's editor, bound to the list's current row (new or
// existing): "Konu", "Tarih", "Öğretmen" (the working teachers), the
// formatted "Açıklama" and "Notlar". "Kaydet" stores the entry, commits and
// closes; "Kapat" (Alt+X) closes and drops what was not saved. A file dropped
// on the window replaces the description, after asking whether the changes
// made so far should be saved.
class TfrmMufredatEkle : public QDialog {
  Q_OBJECT
public:
  TfrmMufredatEkle(fb::Dataset &satir, fb::Transaction &tr, QWidget *parent = nullptr);
  ~TfrmMufredatEkle() override;

  bool Kaydet();
  // The drop of a file: true when the description now holds its content.
  bool dosyaBirak(const QString &yol);
  // The largest file taken.
  static constexpr qint64 kEnBuyukDosya = 16 * 1024 * 1024;

  ui::FieldForm *form() const { return m_form; }
  egitim::ZenginMetinEditoru *editor() const { return m_editor; }
  QString dosyaAdi() const { return m_dosya; }

  void reject() override;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void dragEnterEvent(QDragEnterEvent *e) override;
  void dropEvent(QDropEvent *e) override;

private:
  bool yaz(); // stores the row and commits

  fb::Dataset &m_satir;
  fb::Transaction &m_tr;
  fb::Dataset *m_ogretmenler = nullptr;
  ui::FieldForm *m_form = nullptr;
  egitim::ZenginMetinEditoru *m_editor = nullptr;
  QString m_dosya; // the last file dropped; "Untitled" before
};
