/*
 * Makes the caller ID device with the factory last set, or a NullCallerId while none is set.
 */
#include "app/callerid.h"

namespace kres {

namespace {
CallerIdFactory &factory() {
  static CallerIdFactory f;
  return f;
}
} // namespace

void setCallerIdFactory(CallerIdFactory f) {
  factory() = std::move(f);
}

CallerIdDevice *makeCallerIdDevice(QObject *owner) {
  if (factory())
    return factory()(owner);
  return new NullCallerId(owner);
}

} // namespace kres
