/*
 * Fetches the update manifest over the network and weighs its offer against the installed app. A
 * download passes through three gates (transport, JSON syntax, typed reading), and the first to
 * fail decides the returned failure. The update decision is separate: it takes manifest data from
 * the caller, reads the installed version through the package info plugin and compares versions
 * first, build numbers second. The typed overload goes through the JSON one, so both follow the
 * same rules. The network manager is held by reference and must outlive the service.
 */
#include "data/services/support/version_service.h"
#include "core/json/json_reader.h"
#include "platform/package_info_plugin.h"
#include <QCoroNetworkReply>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>

VersionService::VersionService(QNetworkAccessManager& network, QUrl manifestUrl, PackageInfoPlugin* packageInfo)
    : m_network(network), m_manifestUrl(std::move(manifestUrl)), m_packageInfo(packageInfo) {}

VersionService::~VersionService() = default;

PackageInfoPlugin* VersionService::packageInfo() const { return m_packageInfo; }

QCoro::Task<Outcome<AppVersionResponse>> VersionService::checkForUpdate() {
    using Result = Outcome<AppVersionResponse>;
    QNetworkRequest request(m_manifestUrl);
    request.setTransferTimeout(kTimeoutMs);
    // The reply is owned here, so every return below frees it; otherwise it would stay with the
    // network manager after each check.
    std::unique_ptr<QNetworkReply> reply(co_await m_network.get(request));
    // Qt also reports HTTP error statuses such as 404 through error(), so an error page is never
    // parsed as a manifest.
    if (reply->error() != QNetworkReply::NoError)
        co_return Result::failure(OutcomeKind::Connection, QStringLiteral("网络请求失败: ") + reply->errorString());
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll(), &error);
    // Covers both a syntax error, which leaves a null document, and valid JSON of another shape
    // such as an array; only the former has a parser message.
    if (!doc.isObject()) {
        const QString why = error.error != QJsonParseError::NoError ? error.errorString()
                                                                     : QStringLiteral("manifest is not an object");
        co_return Result::failure(OutcomeKind::BadReply, QStringLiteral("解析数据失败: ") + why);
    }
    QString why;
    auto manifest = AppVersionResponse::tryFromJson(doc.object(), &why);
    if (!manifest) co_return Result::failure(OutcomeKind::BadReply, QStringLiteral("解析数据失败: ") + why);
    co_return Result::success(std::move(*manifest));
}

QCoro::Task<QMap<QString, QString>> VersionService::getCurrentVersion() {
    QMap<QString, QString> info;
    if (auto* plugin = packageInfo()) {
        info.insert(QStringLiteral("version"), plugin->version());
        info.insert(QStringLiteral("buildNumber"), plugin->buildNumber());
        info.insert(QStringLiteral("packageName"), plugin->packageName());
        info.insert(QStringLiteral("appName"), plugin->appName());
    }
    co_return info;
}

QCoro::Task<bool> VersionService::needsUpdate(QJsonObject data) {
    const auto current = co_await getCurrentVersion();
    const QString installedVersion = current.value(QStringLiteral("version"));
    bool buildOk = false;
    const qint64 installedBuild = current.value(QStringLiteral("buildNumber")).trimmed().toLongLong(&buildOk, 10);
    // Without package info the map is empty, so both lookups give empty strings and the answer is
    // false.
    if (installedVersion.isEmpty() || !buildOk) co_return false;

    const QJsonObject macos = data.value(QStringLiteral("macos")).toObject();
    // The "macos" entry overrides field by field: with version "1.2.0" at the top and only
    // buildNumber 45 under "macos", the offer is 1.2.0 build 45.
    const auto field = [&](const QString& key) {
        const QJsonValue v = macos.value(key);
        return v.isUndefined() || v.isNull() ? data.value(key) : v;
    };
    const QJsonValue version = field(QStringLiteral("version"));
    const QJsonValue build = field(QStringLiteral("buildNumber"));
    // Only a JSON number counts as a build; the string "45" leaves no offer.
    const std::optional<qint64> offeredBuild = build.isDouble() ? JsonReader::wholeNumber(build) : std::nullopt;
    if (!version.isString() || !offeredBuild) co_return false;

    const int order = compareVersion(version.toString(), installedVersion);
    if (order != 0) co_return order > 0;
    co_return installedBuild < *offeredBuild;
}

QCoro::Task<bool> VersionService::needsUpdate(AppVersionData data) {
    // Absent entry fields are written as null, which the field fallback treats as missing.
    co_return co_await needsUpdate(data.toJson());
}

QCoro::Task<bool> VersionService::needsForceUpdate(QJsonObject data) {
    co_return data.value(QStringLiteral("forceUpdate")).toBool(false);
}

QCoro::Task<bool> VersionService::needsForceUpdate(AppVersionData data) { co_return data.forceUpdate; }

int VersionService::compareVersion(const QString& a, const QString& b) {
    const auto parse = [](const QString& text, QList<qint64>& out) {
        for (const QString& piece : text.split(u'.')) {
            bool ok = false;
            const qint64 n = piece.toLongLong(&ok, 10);
            // toLongLong tolerates surrounding whitespace, so the trim check is what rejects "1.
            // 2".
            if (!ok || piece.trimmed() != piece) return false;
            out.append(n);
        }
        while (out.size() < 3) out.append(0);
        return true;
    };
    QList<qint64> va, vb;
    if (!parse(a, va) || !parse(b, vb)) return 0;
    // Parts compare as numbers, so 1.10.0 is newer than 1.9.0. Padding makes "1.2" equal to
    // "1.2.0" and keeps these indexes in range.
    for (int i = 0; i < 3; ++i)
        if (va[i] != vb[i]) return va[i] > vb[i] ? 1 : -1;
    return 0;
}

bool VersionService::isOpenableDownloadUrl(const QUrl& url) {
    return url.isValid() && url.scheme() == u"https" && !url.host().isEmpty();
}
