#pragma once

#include <QDialog>
#include <QImage>
#include <QString>
#include <QWidget>

#include <memory>

class QLabel;
class QMenu;
class QPushButton;

namespace fb {
class AbstractDataset;
}

namespace ui {

class KameraOturumu;

// The buttons under a photo: "Resim Ekle", the remove button (`silMetni`),
// then "Kamera" or "Göster".
struct ResimDugmeleri {
  bool kamera = false;
  QString silMetni = QStringLiteral("Resim Sil");
};

// A photo of the current row of a dataset (a student, a guardian, an
// employee): the column `sutun` keeps the file name only; the file lies in
// the picture folder. A chosen photo is copied there under a name no other
// photo has, so that it shows on every computer that reaches the folder.
class ResimKutusu : public QWidget {
  Q_OBJECT
public:
  ResimKutusu(fb::AbstractDataset &ds, QString sutun, const QString &baslik,
              const ResimDugmeleri &dugmeler = {}, QWidget *parent = nullptr);

  void ResimEkle(); // "Resim Ekle"
  void ResimSil();  // "Resim Sil" / "Sil"
  void Goster();    // "Göster"
  void Kamera();    // "Kamera"

  bool resimVar() const { return !m_resim.isNull(); }
  QImage resim() const { return m_resim; }
  QMenu *menu() const { return m_menu; }
  // Shows the file the current row names, or nothing.
  void yenile();

protected:
  void resizeEvent(QResizeEvent *e) override;

private:
  bool satirVar() const;
  void ciz();
  void resmiYaz(const QString &ad);

  fb::AbstractDataset &m_ds;
  QString m_sutun;
  QLabel *m_alan = nullptr;
  QMenu *m_menu = nullptr;
  QImage m_resim;
};

// "Göster": the photo stretched to the window, and "Kapat".
class ResimGosterici : public QDialog {
  Q_OBJECT
public:
  explicit ResimGosterici(const QImage &resim, QWidget *parent = nullptr);

protected:
  void paintEvent(QPaintEvent *e) override;

private:
  QImage m_resim;
};

// "Kamera": takes a photo with a camera of the computer when it has one.
class KameraPenceresi : public QDialog {
  Q_OBJECT
public:
  explicit KameraPenceresi(QWidget *parent = nullptr);
  ~KameraPenceresi() override;
  QImage cekilen() const { return m_cekilen; }
  static bool kameraVar();

private:
  void FotografCek();
  QLabel *m_alan = nullptr;
  QImage m_cekilen;
  std::unique_ptr<KameraOturumu> m_kamera;
};

} // namespace ui
