#pragma once
#include "app_export.h"
#include "core/net/strict_url_query.h"
#include "core/result/expected.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QSslConfiguration>
#include <QStringList>
#include <QUrl>
#include <memory>
#include <optional>

class AppleMusicDeviceControlService;
class AsyncLatch;
class Clock;
class QNetworkAccessManager;
class QNetworkRequest;
class StreamingServiceSettings;

// The Apple Music API over https: the configured host, the player's tokens
// as headers, one shared refresh per token kind after a 401, and a request
// that falls silent for 20 s ends as a time-out.
class APP_EXPORT AppleMusicApiClient {
public:
    static constexpr qint64 kInactivityMs = 20'000;
    static constexpr int kPreviewChars = 240;
    static constexpr qint64 kMaxPageBytes = 1 << 20;
    static inline const QString kTimeoutText = QStringLiteral("Apple Music 请求超时");
    static inline const QString kNoDeveloperToken = QStringLiteral("缺少 Developer Token");
    static inline const QString kNoUserToken = QStringLiteral("缺少 Music-User-Token");

    struct Failure {
        QString message;
        std::optional<int> statusCode;
    };
    template <class T>
    using Result = Expected<T, Failure>;

    AppleMusicApiClient(QNetworkAccessManager& network, const StreamingServiceSettings& settings,
                        AppleMusicDeviceControlService& deviceControl, Clock& clock);
    ~AppleMusicApiClient();

    // Tests only: the TLS configuration for a loopback host; any other host keeps the system's.
    void setLoopbackTlsConfiguration(const QSslConfiguration& configuration);

    QString developerToken() const;
    bool hasMusicUserToken() const;
    AppleMusicDeviceControlService& deviceControl() { return m_deviceControl; }

    // `segments` are percent-encoded one by one under the configured base.
    QCoro::Task<Result<QJsonObject>> get(QStringList segments, StrictUrlQuery query, bool withUserToken = false,
                                         bool retryOnUnauthorized = true);
    // A library change: always with the user token; the reply body is not read.
    QCoro::Task<Result<bool>> post(QStringList segments, QByteArray body, StrictUrlQuery query = {},
                                   bool retryOnUnauthorized = true);

    // A public web page (an artist's), read as text: https only, never with a token
    // header, and a body above kMaxPageBytes is refused.
    QCoro::Task<Result<QString>> getPage(QUrl url);

    // A storefront counts only as two letters; anything else is "cn".
    static QString normalizeStorefront(const QString& value);
    // "/", "?" and "#" are encoded too, so data never leaves its segment; a segment of
    // dots alone (or none) is refused before sending.
    static QString encodePathSegment(const QString& segment);
    static QString previewResponseData(const std::optional<QByteArray>& body);

private:
    struct Exchange;
    QCoro::Task<Result<QByteArray>> send(QByteArray method, QStringList segments, StrictUrlQuery query,
                                         QByteArray body, bool withUserToken, bool retryOnUnauthorized);
    QCoro::Task<Result<QByteArray>> exchange(QByteArray method, QUrl url, QByteArray body, bool withUserToken);
    QCoro::Task<Result<QByteArray>> transfer(QByteArray method, QNetworkRequest request, QByteArray body,
                                             qint64 maxBytes);
    QCoro::Task<bool> refreshAfterUnauthorized(bool withUserToken);
    QCoro::Task<bool> executeRefresh(bool withUserToken);

    QNetworkAccessManager& m_network;
    const StreamingServiceSettings& m_settings;
    AppleMusicDeviceControlService& m_deviceControl;
    Clock& m_clock;
    std::optional<QSslConfiguration> m_loopbackTls;
    struct Refresh;
    std::shared_ptr<Refresh> m_catalogRefresh;
    std::shared_ptr<Refresh> m_userRefresh;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
