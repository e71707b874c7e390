#pragma once

// Caller identification: a device that reports the number of an incoming
// call. The main window starts one when the institution enables it; incoming
// numbers are received and, as the office has always worked, no action is
// taken on them.

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace kres {

class CallerIdDevice : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  virtual void start() = 0;
  virtual bool isStarted() const = 0;

Q_SIGNALS:
  void callerId(const QString &number);
};

// The component used when no device is attached: it starts and never rings.
class NullCallerId : public CallerIdDevice {
  Q_OBJECT
public:
  using CallerIdDevice::CallerIdDevice;
  void start() override { m_started = true; }
  bool isStarted() const override { return m_started; }

private:
  bool m_started = false;
};

// Which device the main window makes; NullCallerId unless set otherwise.
using CallerIdFactory = std::function<CallerIdDevice *(QObject *owner)>;
void setCallerIdFactory(CallerIdFactory factory);
CallerIdDevice *makeCallerIdDevice(QObject *owner);

} // namespace kres
