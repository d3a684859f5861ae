/*
 * Carries SIGTERM and SIGINT from the handler into the event loop. The handler writes one byte
 * into a socket pair; a notifier on the other end then logs, sets the flag, emits quitRequested()
 * and quits. The pair is process-wide, so one watcher may live at a time.
 */
#include "window/quit_signal_watcher.h"
#include <QCoreApplication>
#include <QDebug>
#include <QSocketNotifier>

#if defined(Q_OS_UNIX)
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#include "window/start_log.h"

namespace {
int g_pipe[2] = {-1, -1};

// write() is async-signal-safe; logging, emitting and quitting are not, so they wait for the
// notifier.
void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const auto n = ::write(g_pipe[0], &byte, 1);
}
}  // namespace

QuitSignalWatcher::QuitSignalWatcher(QObject* parent) : QObject(parent) {
    // Without a pair no handler is installed, and both signals keep their earlier action.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_pipe) != 0) return;
    m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        [[maybe_unused]] const auto n = ::read(g_pipe[1], &byte, 1);
        qCInfo(lcStart).noquote() << "[Main] quit requested by signal";
        m_requested = true;
        emit quitRequested();
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

QuitSignalWatcher::~QuitSignalWatcher() {
    // Handlers are reset before the descriptors close, so no signal writes to a closed one.
    if (g_pipe[0] < 0) return;
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}
#else
QuitSignalWatcher::QuitSignalWatcher(QObject* parent) : QObject(parent) {}
QuitSignalWatcher::~QuitSignalWatcher() = default;
#endif
#include "moc_quit_signal_watcher.cpp"
