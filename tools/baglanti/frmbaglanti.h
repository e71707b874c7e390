#pragma once

#include <QString>
#include <QWidget>

class QLineEdit;
class QPushButton;

// The window of `baglanti`: where the database lives. The location typed here
// goes unchanged into baglanti.ini beside the tool (Ayarlar/ of the program
// folder), which `yuva` reads when it starts.
class TfrmBaglanti : public QWidget {
  Q_OBJECT
public:
  // toolDir: the folder of the tool, where its settings file lives.
  explicit TfrmBaglanti(const QString &toolDir, QWidget *parent = nullptr);

  QString settingsPath() const { return m_settingsPath; }

  QLineEdit *edtYol() const { return m_edtYol; }
  QLineEdit *edtIp() const { return m_edtIp; }
  QPushButton *btnSec() const { return m_btnSec; }
  QPushButton *btnKlasor() const { return m_btnKlasor; }
  QPushButton *btnTamam() const { return m_btnTamam; }
  QPushButton *btnIptal() const { return m_btnIptal; }

  // The help lines shown in the window, top to bottom.
  static QStringList yardimMetinleri();

  // The first IPv4 address of a running, non-loopback interface of this
  // computer, dotted; empty when there is none.
  static QString ipAdresi();

signals:
  // The location has been written and the window is closing.
  void kaydedildi();

protected:
  void showEvent(QShowEvent *event) override;

private:
  void btnSecClick();
  void btnKlasorClick();
  void btnTamamClick();

  QString m_toolDir;
  QString m_settingsPath;
  QLineEdit *m_edtYol = nullptr;
  QLineEdit *m_edtIp = nullptr;
  QPushButton *m_btnSec = nullptr;
  QPushButton *m_btnKlasor = nullptr;
  QPushButton *m_btnTamam = nullptr;
  QPushButton *m_btnIptal = nullptr;
  bool m_shownOnce = false;
};
