// The camera module: the one part of the program that uses Qt Multimedia.
// The program loads it on first use through ui::kameraModulu().
#include "ui/kamera.h"

#include <QCamera>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoWidget>

namespace {

// One camera session: the constructor wires camera, capture and preview together and starts the
// camera at once; the destructor stops it. The preview widget belongs to the Qt parent and is not
// deleted here.
class Oturum final : public ui::KameraOturumu {
public:
  explicit Oturum(QWidget *parent) : m_goruntu(new QVideoWidget(parent)) {
    m_goruntu->setMinimumSize(320, 240);
    m_oturum.setCamera(&m_kamera);
    m_oturum.setImageCapture(&m_yakalayici);
    m_oturum.setVideoOutput(m_goruntu);
    QObject::connect(&m_yakalayici, &QImageCapture::imageCaptured, m_goruntu,
                     [this](int, const QImage &resim) {
                       // The callbacks are optional, so each is tested before the call.
                       if (cekildi)
                         cekildi(resim);
                     });
    QObject::connect(&m_yakalayici, &QImageCapture::errorOccurred, m_goruntu,
                     [this](int, QImageCapture::Error, const QString &metin) {
                       if (hata)
                         hata(metin);
                     });
    m_kamera.start();
  }
  ~Oturum() override {
    m_kamera.stop();
    // Detaches the preview before the members are destroyed; the widget itself may outlive the
    // session.
    m_oturum.setVideoOutput(nullptr);
  }

  QWidget *goruntu() override { return m_goruntu; }
  void cek() override {
    // A request made before the camera is ready is dropped, and neither callback runs for it.
    if (m_yakalayici.isReadyForCapture())
      m_yakalayici.capture();
  }

private:
  QVideoWidget *m_goruntu;
  QCamera m_kamera;
  QMediaCaptureSession m_oturum;
  QImageCapture m_yakalayici;
};

bool kameraVar() {
  return !QMediaDevices::videoInputs().isEmpty();
}

ui::KameraOturumu *ac(QWidget *parent) {
  return new Oturum(parent);
}

const ui::KameraModulu kModul{&kameraVar, &ac};

} // namespace

// C linkage keeps the symbol name unmangled and default visibility exports it, so a loader can
// find it by name.
extern "C" __attribute__((visibility("default"))) const ui::KameraModulu *yuva_kamera_modulu() {
  return &kModul;
}
