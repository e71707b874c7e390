#include "app/quitsignals.h"

#include "data/fb/signalshutdown.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace kres {

namespace {

std::function<void()> g_end;
bool g_ended = false;
int g_pipe[2] = {-1, -1};

// Signal context and the client's threads: only write(2).
void wake() {
  if (g_pipe[1] >= 0) {
    const char c = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_pipe[1], &c, 1);
  }
}

void onSignal(int) {
  const int saved = errno;
  wake();
  errno = saved;
}

} // namespace

void requestQuit() {
  if (!g_ended) {
    g_ended = true;
    if (g_end)
      g_end();
  }
  QCoreApplication::exit(0);
}

void installQuitHandlers(std::function<void()> end) {
  g_end = std::move(end);
  if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) == 0) {
    auto *notifier =
        new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
      char buf[16];
      while (::read(g_pipe[0], buf, sizeof buf) > 0) {
      }
      requestQuit();
    });
  }
  struct sigaction sa {};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
  // Should the client's handler still see the signal, it asks before it
  // shuts the attachments down: the answer is no, and the program ends in
  // its own order instead.
  fb::interceptSignalShutdown(wake);
#ifndef QT_NO_SESSIONMANAGER
  // The session manager's "save and quit" (a desktop logout).
  if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
    QObject::connect(
        gui, &QGuiApplication::commitDataRequest, gui, [](QSessionManager &) { requestQuit(); },
        Qt::DirectConnection);
#endif
}

} // namespace kres
