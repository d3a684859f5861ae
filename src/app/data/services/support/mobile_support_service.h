#pragma once
#include "app_export.h"
#include "data/services/support/mobile_device_identity.h"
#include "data/services/support/mobile_support_device_info.h"
#include "data/services/support/mobile_support_exception.h"
#include "data/services/support/mobile_support_result.h"
#include <QByteArray>
#include <QCoroTask>
#include <QJsonObject>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class Clock;
class PackageInfoPlugin;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QSslCertificate;

// Client of the maker's support platform: sends feedback and zipped
// diagnostic logs over HTTPS. A server certificate the system does not trust
// is accepted only when it is byte for byte the bundled one, for the support
// host on its one port.
class APP_EXPORT MobileSupportService {
public:
    static constexpr auto kDefaultHost = "support.vessany.com";
    static constexpr int kDefaultPort = 443;
    static constexpr auto kBasePath = "/api/mobile-app";
    static constexpr auto kCertificateAsset = ":/Vessany/assets/ota_platform_domain.der.b64";
    static constexpr int kTransferTimeoutMs = 30'000;

    struct Options {
        // The support host and port; the pin applies to exactly these.
        QString host = QString::fromLatin1(kDefaultHost);
        int port = kDefaultPort;
        QString certificateAssetPath = QString::fromLatin1(kCertificateAsset);
        QNetworkAccessManager* network = nullptr;  // null: one of its own
        PackageInfoPlugin* packageInfo = nullptr;  // null: the registered plug-in
        Clock* clock = nullptr;
        // The serial number remembered from the last connection (preference store).
        std::function<QString()> storedDeviceSn;
        // The diagnostic log's zip with the given manifest: its file path. May throw.
        std::function<QCoro::Task<QString>(QJsonObject manifest)> buildArchive;
        std::function<void(const QString& path)> deleteArchive;
    };

    explicit MobileSupportService(Options options);
    ~MobileSupportService();
    const Options& options() const { return m_options; }

    QCoro::Task<MobileDeviceIdentity> loadDeviceIdentity(const QString& currentSerial, bool hasCurrentDevice);
    QCoro::Task<MobileSupportResult> submitFeedback(QString category, QString contact, QString content,
                                                    std::optional<MobileSupportDeviceInfo> deviceInfo,
                                                    MobileDeviceIdentity identity);
    // The archive is deleted after the attempt, whatever its outcome.
    QCoro::Task<MobileSupportResult> uploadDiagnosticLogs(std::optional<MobileSupportDeviceInfo> deviceInfo,
                                                          MobileDeviceIdentity identity,
                                                          std::optional<QString> feedbackId = std::nullopt);

    // The pin check for the production host and port.
    static bool matchesPinnedOtaCertificate(const QByteArray& certificateDer, const QString& host, int port,
                                            const QByteArray& pinnedDer);
    static bool matchesPinnedCertificate(const QByteArray& certificateDer, const QString& host, int port,
                                         const QByteArray& pinnedDer, const QString& pinnedHost, int pinnedPort);

    // Failure mapping of an HTTP client error: status none when no reply came.
    static MobileSupportException mapFailure(std::optional<int> httpStatus, const std::optional<QJsonObject>& body,
                                             const QString& clientMessage);
    static MobileSupportResult parseResult(const QJsonObject& reply);

    QList<QPair<QString, QString>> collectMetadata(const std::optional<MobileSupportDeviceInfo>& deviceInfo) const;
    QUrl baseUrl() const;

private:
    void ensureTlsTrust();
    void applyPinning(QNetworkReply* reply);
    QCoro::Task<MobileSupportResult> finish(const QString& operation, QNetworkReply* reply);

    Options m_options;
    std::unique_ptr<QNetworkAccessManager> m_ownNetwork;
    std::optional<QByteArray> m_pinnedDer;
};
