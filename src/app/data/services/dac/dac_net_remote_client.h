#pragma once
#include "app_export.h"
#include "core/result/expected.h"
#include "data/services/dac/dac_certificate_pins.h"
#include "data/services/dac/dac_net_remote_error.h"
#include "data/services/dac/dac_net_remote_list_item.h"
#include "data/services/dac/dac_net_remote_notification_request.h"
#include "data/services/dac/dac_net_remote_notify.h"
#include "data/services/dac/dac_net_remote_session.h"
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <memory>
#include <optional>

class Clock;
class QNetworkAccessManager;

// The DAC's FSAPI/NetRemote control protocol over HTTP. Holds no state: every
// call names its target, opens its own connection and walks the candidate
// endpoints (the DAC may answer on http or https, on its port or the standard
// ones) until one answers.
class APP_EXPORT DacNetRemoteClient {
public:
    static constexpr qint64 kDefaultTimeoutMs = 4000;
    static constexpr qint64 kProbeTimeoutMs = 800;
    static constexpr int kBatchSize = 6;
    // A list read asks for at most this many entries in all.
    static constexpr int kListCap = 32;
    static constexpr qint64 kListStartKey = 4294967295;
    static inline const QString kDefaultPin = QStringLiteral("8590");
    // The largest reply read: a full list page (32 entries of a few fields)
    // is some 16 KiB, so four times that leaves room; a longer reply fails
    // as a format error instead of filling memory or the GUI thread's time.
    static constexpr qint64 kMaxReplyBytes = 64 * 1024;
    static constexpr qint64 kReadBufferBytes = 16 * 1024;
    // A long poll waits up to this for the DAC to report; a batch of changes may be long.
    static constexpr qint64 kNotifyTimeoutMs = 35'000;
    static constexpr qint64 kMaxNotifyBytes = 1024 * 1024;
    static inline const QString kNotifyCancelledMessage = QStringLiteral("DAC通知请求已取消");
    // What a request still running when its client goes answers: nothing of the client is touched after.
    static inline const QString kClientClosedMessage = QStringLiteral("DAC client closed");

    struct Endpoint {
        QString scheme;
        int port = 0;
        bool operator==(const Endpoint&) const = default;
    };
    template <class T>
    using Result = Expected<T, DacNetRemoteError>;

    // `pin` is the access PIN of every request, a setting of the app.
    DacNetRemoteClient(QNetworkAccessManager& network, Clock& clock, QString pin = kDefaultPin);
    ~DacNetRemoteClient();
    DacNetRemoteClient(const DacNetRemoteClient&) = delete;
    DacNetRemoteClient& operator=(const DacNetRemoteClient&) = delete;

    QCoro::Task<Result<DacNetRemoteSession>> createSessionEndpoint(QString basePath, QString host, int port,
                                                                   qint64 timeoutMs = kDefaultTimeoutMs) const;
    // One value per node by position; a position the DAC did not answer is invalid.
    QCoro::Task<Result<QList<QVariant>>> getMultiple(QString basePath, QString host, QStringList nodes, int port,
                                                     std::optional<QString> scheme,
                                                     qint64 timeoutMs = kDefaultTimeoutMs) const;
    QCoro::Task<Result<QVariant>> get(QString basePath, QString host, QString node, int port,
                                      std::optional<QString> scheme, qint64 timeoutMs) const;
    // Every entry of a list node in the DAC's order, paged by LIST_GET_NEXT
    // from the start key until the DAC's last page, 32 entries, or a key seen twice.
    QCoro::Task<Result<QList<DacNetRemoteListItem>>> getList(QString basePath, QString host, QString node, int port,
                                                             std::optional<QString> scheme,
                                                             qint64 timeoutMs = kDefaultTimeoutMs) const;
    QCoro::Task<Result<bool>> set(QString basePath, QString host, QString node, int port, std::optional<QString> scheme,
                                  qint64 value, qint64 timeoutMs = kDefaultTimeoutMs) const;
    QCoro::Task<Result<bool>> setByteArray(QString basePath, QString host, QString node, int port,
                                           std::optional<QString> scheme, QList<int> values,
                                           qint64 timeoutMs = kDefaultTimeoutMs) const;

    // One GET_NOTIFIES long poll on the first candidate endpoint only: the
    // changed nodes, or none when the DAC answered FS_TIMEOUT. Cancelling
    // `request` ends it at once with kNotifyCancelledMessage.
    QCoro::Task<Result<QList<DacNetRemoteNotify>>> getNotifies(QString basePath, QString host, int port,
                                                               std::shared_ptr<DacNetRemoteNotificationRequest> request,
                                                               std::optional<QString> scheme, QString sessionId) const;

    // The ordered, duplicate-free endpoints to try for a port and a preferred scheme.
    static QList<Endpoint> candidateEndpoints(int port, const std::optional<QString>& preferredScheme);
    // "/fsapi" and "fsapi/" both give "/fsapi/<operation>"; an empty base gives "/<operation>".
    static QString operationPath(const QString& basePath, const QString& operation);
    // Only an IP literal or a valid host name becomes a URL host.
    static bool isAcceptableHost(const QString& host);

private:
    struct Target {
        QString host;
        Endpoint endpoint;
    };
    QCoro::Task<Result<QString>> exchange(QUrl url, qint64 timeoutMs, qint64 maxBytes = kMaxReplyBytes,
                                          std::shared_ptr<DacNetRemoteNotificationRequest> notification = nullptr) const;
    QCoro::Task<bool> isReachable(QString host, int port) const;
    QUrl requestUrl(const Target& target, const QString& path, const QList<QPair<QString, QString>>& query) const;
    QCoro::Task<Result<QList<QVariant>>> getBatch(QString basePath, QString host, QStringList nodes, int port,
                                                  std::optional<QString> scheme, qint64 timeoutMs) const;
    static std::optional<DacNetRemoteError> checkHost(const QString& host);

    QNetworkAccessManager& m_network;
    Clock& m_clock;
    QString m_pin;
    // Cleared when the client goes; a request resuming after that stops at once.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    // Shared so that a const client still learns the certificates it meets.
    std::shared_ptr<DacCertificatePins> m_pins = std::make_shared<DacCertificatePins>();
};
