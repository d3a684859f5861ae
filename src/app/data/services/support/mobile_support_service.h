#pragma once
#include "app_export.h"
#include "data/services/support/mobile_device_identity.h"
#include "data/services/support/mobile_support_device_info.h"
#include "core/result/expected.h"
#include "data/services/support/mobile_support_error.h"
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
    template <class T>
    using Outcome = Expected<T, MobileSupportError>;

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
        QNetworkAccessManager* network = nullptr;  // required; outlives the service
        PackageInfoPlugin* packageInfo = nullptr;  // null: versions are sent empty
        // The serial number remembered from the last connection (preference store).
        std::function<QString()> storedDeviceSn;
        // The diagnostic log's zip with the given manifest: its file path, none
        // when it could not be written.
        std::function<QCoro::Task<std::optional<QString>>(QJsonObject manifest)> buildArchive;
        std::function<void(const QString& path)> deleteArchive;
    };

    MobileSupportService(Options options, Clock& clock);
    ~MobileSupportService();
    const Options& options() const { return m_options; }
    // Points every later request at another support host; its certificate
    // file holds the pin for exactly that host and port.
    void setEndpoint(const QString& host, int port, const QString& certificateAssetPath);

    QCoro::Task<Outcome<MobileDeviceIdentity>> loadDeviceIdentity(const QString& currentSerial, bool hasCurrentDevice);
    QCoro::Task<Outcome<MobileSupportResult>> submitFeedback(QString category, QString contact, QString content,
                                                             std::optional<MobileSupportDeviceInfo> deviceInfo,
                                                             MobileDeviceIdentity identity);
    // The archive is deleted after the attempt, whatever its outcome.
    QCoro::Task<Outcome<MobileSupportResult>> uploadDiagnosticLogs(std::optional<MobileSupportDeviceInfo> deviceInfo,
                                                                   MobileDeviceIdentity identity,
                                                                   std::optional<QString> feedbackId = std::nullopt);

    // The pin check for the production host and port.
    static bool matchesPinnedOtaCertificate(const QByteArray& certificateDer, const QString& host, int port,
                                            const QByteArray& pinnedDer);
    static bool matchesPinnedCertificate(const QByteArray& certificateDer, const QString& host, int port,
                                         const QByteArray& pinnedDer, const QString& pinnedHost, int pinnedPort);

    // Failure mapping of an HTTP client error: status none when no reply came.
    static MobileSupportError mapFailure(std::optional<int> httpStatus, const std::optional<QJsonObject>& body,
                                             const QString& clientMessage);
    static Outcome<MobileSupportResult> parseResult(const QJsonObject& reply);

    QList<QPair<QString, QString>> collectMetadata(const std::optional<MobileSupportDeviceInfo>& deviceInfo) const;
    QUrl baseUrl() const;

private:
    std::optional<MobileSupportError> ensureTlsTrust();
    void applyPinning(QNetworkReply* reply);
    QCoro::Task<Outcome<MobileSupportResult>> finish(const QString& operation, QNetworkReply* reply);
    QCoro::Task<Outcome<MobileSupportResult>> sendArchive(const QString& archivePath,
                                                          const QList<QPair<QString, QString>>& metadata,
                                                          const MobileDeviceIdentity& identity,
                                                          const std::optional<QString>& feedbackId);

    Options m_options;
    Clock& m_clock;
    std::optional<QByteArray> m_pinnedDer;
};
