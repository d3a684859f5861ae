/*
 * Asks xdg-mime which application handles a scheme, and opens links through the UrlLauncherPlugin
 * it was given. The query is a coroutine: it starts a child process and waits on two latches, one
 * for the start and one for the end.
 */
#include "platform/url_scheme_launcher.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "core/log/log_categories.h"
#include "platform/url_launcher_plugin.h"
#include <QProcess>
#include <QRegularExpression>

UrlSchemeLauncher::~UrlSchemeLauncher() = default;

QCoro::Task<bool> XdgUrlSchemeLauncher::canOpen(QUrl url) {
    const QString scheme = url.scheme().toLower();
    // Only a plain scheme name reaches the command line.
    static const QRegularExpression plain(QStringLiteral("^[a-z][a-z0-9+.-]*$"));
    // An empty scheme fails as well, since the pattern needs a leading letter.
    if (!plain.match(scheme).hasMatch()) co_return false;
    QProcess process;
    // Latches rather than QCoro's timed waits, which resume a freed frame when
    // the process's signal and the time-out fall in one turn.
    auto started = AsyncLatch::create();
    auto finished = AsyncLatch::create();
    // Connected before start(), so that a failure reported during the call itself is not missed.
    // Outcome 1 means started, 0 means an error.
    QObject::connect(&process, &QProcess::started, started.get(), [latch = started.get()] { latch->openWith(1); });
    QObject::connect(&process, &QProcess::errorOccurred, started.get(), [latch = started.get()] { latch->openWith(0); });
    QObject::connect(&process, &QProcess::finished, finished.get(), &AsyncLatch::open);
    const QStringList arguments{QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/") + scheme};
    process.start(QStringLiteral("xdg-mime"), arguments, QIODevice::ReadOnly);
    co_await AsyncLatch::wait(started, Clock::system(), kQueryTimeoutMs);
    if (started->outcome() != 1) {
        qCWarning(lcPlatform).noquote() << "[UrlSchemeLauncher] xdg-mime did not start:" << process.errorString();
        co_return false;
    }
    // The end gets a time limit of its own, so a query can take up to twice kQueryTimeoutMs.
    if (!co_await AsyncLatch::wait(finished, Clock::system(), kQueryTimeoutMs)) {
        process.kill();
        co_return false;
    }
    // Exit code 0 is not enough: blank output means no handler is named, so "\n" gives false and
    // "player.desktop\n" gives true.
    co_return process.exitCode() == 0 && !process.readAllStandardOutput().trimmed().isEmpty();
}

bool XdgUrlSchemeLauncher::open(const QUrl& url) {
    if (!m_opener) return false;
    const bool opened = m_opener->launch(url, {url.scheme().toLower(), QStringLiteral("https")});
    if (!opened) qCWarning(lcPlatform).noquote() << "[UrlSchemeLauncher] could not open a link with scheme" << url.scheme();
    return opened;
}
