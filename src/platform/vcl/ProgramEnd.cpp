// The program's end asked from outside: a termination signal, or a display that went away.

#include <QApplication>
#include <QSocketNotifier>
#include <QString>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/signalfd.h>
#include <thread>
#include <chrono>
#include <unistd.h>

#include "platform/vcl/ControlImpl.h"
#include "platform/vcl/Forms.h"

namespace {

QtMessageHandler gPreviousHandler = nullptr;

// The window system's client reports a broken connection with this warning and then leaves the
// process through exit(), which runs the destructors of a program in the middle of its work (the
// database engine's threads still running) and can spin there for ever. The program gets to
// close its database first, and then leaves without those destructors.
void WatchForLostDisplay(QtMsgType type, const QMessageLogContext &context, const QString &message) {
  if (type == QtWarningMsg && message.contains(QStringLiteral("connection broke"))) {
    std::fprintf(stderr, "%s\nThe display went away: the program closes its database and ends.\n", qPrintable(message));
    try {
      if (Application && Application->OnDisplayLost) Application->OnDisplayLost();
    } catch (const std::exception &e) {
      // No window is left to show it: the terminal is, and the program ends all the same.
      std::fprintf(stderr, "Closing the database failed: %s\n", e.what());
    } catch (...) {
      std::fprintf(stderr, "Closing the database failed.\n");
    }
    std::fflush(nullptr);
    ::_exit(1);
  }
  if (gPreviousHandler) gPreviousHandler(type, context, message);
  else std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

void TApplication::EndOnSignals() {
  tl::vcl::EnsureNativeApp();
  static bool installed = false;
  if (installed) return;
  installed = true;
  gPreviousHandler = qInstallMessageHandler(WatchForLostDisplay);
  // Blocked in every thread (the threads made later inherit the mask) and read from a file
  // descriptor on the message loop: whatever handlers the libraries install, the signal
  // reaches the program as an event, where it may end the loop safely.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  const int fd = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
  if (fd < 0) return;
  auto *notifier = new QSocketNotifier(fd, QSocketNotifier::Read, qApp);
  QObject::connect(notifier, &QSocketNotifier::activated, notifier, [this, fd] {
    signalfd_siginfo info;
    while (::read(fd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
    }
    if (FEndRequested) return;
    FEndRequested = true;
    // A program stuck in its end (a hung database call) still ends, and says it did not end
    // cleanly.
    std::thread([] {
      std::this_thread::sleep_for(std::chrono::milliseconds(4500));
      std::fprintf(stderr, "The program did not end in time after the request to stop.\n");
      ::_exit(1);
    }).detach();
    try {
      if (OnEndRequest) OnEndRequest();
    } catch (const std::exception &e) {
      // Asked to stop, the program stops: what failed on the way out goes to the terminal.
      std::fprintf(stderr, "Ending the program: %s\n", e.what());
    } catch (...) {
      std::fprintf(stderr, "Ending the program failed.\n");
    }
    Terminate();
  });
}
