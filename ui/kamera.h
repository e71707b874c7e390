#pragma once

#include <QImage>
#include <QString>

#include <functional>

class QWidget;

namespace ui {

// The camera lives in a module of its own (yuva-kamera.so beside the
// program): Qt Multimedia brings the sound and video libraries with it, and
// the program should not load them at every start for a button most offices
// never press. The module is loaded the first time "Kamera" is pressed.

// One open camera: its live picture in a widget, and a photo on request.
class KameraOturumu {
public:
  virtual ~KameraOturumu() = default;
  // The live picture; a child of the widget given to `ac`.
  virtual QWidget *goruntu() = 0;
  // Takes a photo when the camera is ready; the photo or the error comes
  // through `cekildi` or `hata`.
  virtual void cek() = 0;

  std::function<void(const QImage &)> cekildi;
  std::function<void(const QString &)> hata;
};

// What the module gives: whether the computer has a camera, and a session on
// the default one.
struct KameraModulu {
  bool (*kameraVar)();
  KameraOturumu *(*ac)(QWidget *parent);
};

// The module's file name and the one function it exports.
inline constexpr const char *kKameraModuluDosyasi = "yuva-kamera.so";
inline constexpr const char *kKameraModuluGirisi = "yuva_kamera_modulu";

// The module of `klasor` (the program's folder when empty), loaded once;
// nullptr when it is not there or cannot be loaded. Only that folder is
// looked in, never the library path or the working folder.
const KameraModulu *kameraModulu(const QString &klasor = QString());

} // namespace ui
