#pragma once
#include "core/result/outcome.h"
#include "data/models/app/app_version_response.h"
#include "app_export.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QMap>
#include <QUrl>

class QNetworkAccessManager;
class PackageInfoPlugin;

// Reads the update manifest on the maker's web site and decides whether it
// offers something newer than the installed app, and whether it is forced.
class APP_EXPORT VersionService {
public:
    static constexpr auto kDefaultManifestUrl = "https://www.vessany.com/qudong/device_update_app.json";
    static constexpr int kTimeoutMs = 10'000;

    // Null package info: the installed version is unknown, so no update is offered.
    explicit VersionService(QNetworkAccessManager& network,
                            QUrl manifestUrl = QUrl(QString::fromLatin1(kDefaultManifestUrl)),
                            PackageInfoPlugin* packageInfo = nullptr);
    ~VersionService();

    QNetworkAccessManager& network() const { return m_network; }

    // The manifest as read by the strict manifest reader, or the error text
    // "网络请求失败: ..." or "解析数据失败: ...".
    QCoro::Task<Outcome<AppVersionResponse>> checkForUpdate();
    // For the manifest's "data" entry. Never throws; any doubt gives false.
    QCoro::Task<bool> needsUpdate(QJsonObject data);
    QCoro::Task<bool> needsUpdate(AppVersionData data);
    QCoro::Task<bool> needsForceUpdate(QJsonObject data);
    QCoro::Task<bool> needsForceUpdate(AppVersionData data);
    // "version", "buildNumber", "packageName", "appName".
    QCoro::Task<QMap<QString, QString>> getCurrentVersion();

    // 1 when a is newer, -1 when older, 0 when equal or unreadable; three parts count.
    static int compareVersion(const QString& a, const QString& b);
    // Download pages are opened in the browser only over https.
    static bool isOpenableDownloadUrl(const QUrl& url);

private:
    PackageInfoPlugin* packageInfo() const;

    QNetworkAccessManager& m_network;
    QUrl m_manifestUrl;
    PackageInfoPlugin* m_packageInfo;
};
