#include "platform/url_scheme_launcher.h"
#include "core/log/log_categories.h"
#include "platform/url_launcher_plugin.h"
#include <QCoroProcess>
#include <QProcess>
#include <QRegularExpression>

UrlSchemeLauncher::~UrlSchemeLauncher() = default;

QCoro::Task<bool> XdgUrlSchemeLauncher::canOpen(QUrl url) {
    const QString scheme = url.scheme().toLower();
    // Only a plain scheme name reaches the command line.
    static const QRegularExpression plain(QStringLiteral("^[a-z][a-z0-9+.-]*$"));
    if (!plain.match(scheme).hasMatch()) co_return false;
    QProcess process;
    auto running = qCoro(process);
    const QStringList arguments{QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/") + scheme};
    if (!co_await running.start(QStringLiteral("xdg-mime"), arguments, QIODevice::ReadOnly,
                                std::chrono::milliseconds(kQueryTimeoutMs))) {
        qCWarning(lcPlatform).noquote() << "[UrlSchemeLauncher] xdg-mime did not start:" << process.errorString();
        co_return false;
    }
    if (!co_await running.waitForFinished(kQueryTimeoutMs)) {
        process.kill();
        co_return false;
    }
    co_return process.exitCode() == 0 && !process.readAllStandardOutput().trimmed().isEmpty();
}

bool XdgUrlSchemeLauncher::open(const QUrl& url) {
    if (!m_opener) return false;
    const bool opened = m_opener->launch(url, {url.scheme().toLower(), QStringLiteral("https")});
    if (!opened) qCWarning(lcPlatform).noquote() << "[UrlSchemeLauncher] could not open a link with scheme" << url.scheme();
    return opened;
}
