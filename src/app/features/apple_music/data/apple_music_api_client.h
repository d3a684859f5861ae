#pragma once
#include "app_export.h"
#include "core/net/strict_url_query.h"
#include "core/result/outcome.h"
#include "data/services/streaming/platform/streaming_platform_client.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QSslConfiguration>
#include <QStringList>
#include <QUrl>
#include <memory>

class AppleMusicDeviceControlService;
class Clock;
class StreamingServiceSettings;

// The Apple Music API over https: the configured host, the player's tokens
// as headers, one shared refresh per token kind after a 401. Every request
// ends within the streaming services' one deadline however the host answers (silent, dripping, endless), a
// reply is read up to its cap, a redirect is never followed, and a reply that
// is not one whole JSON object is a bad reply, never an empty success.
class APP_EXPORT AppleMusicApiClient {
public:
    static constexpr qint64 kDeadlineMs = PlatformRequestLimits::kDeadlineMs;
    // The largest real reply (a 100-song page with its relations) is far below this.
    static constexpr qint64 kMaxReplyBytes = qint64(8) << 20;
    static constexpr qint64 kMaxPageBytes = 1 << 20;

    template <class T>
    using Result = Outcome<T>;

    AppleMusicApiClient(const StreamingServiceSettings& settings, AppleMusicDeviceControlService& deviceControl,
                        Clock& clock);
    ~AppleMusicApiClient();

    // Tests only: the TLS configuration for a loopback host; any other host keeps the system's.
    void useLoopbackTls(const QSslConfiguration& configuration) { m_platform.useLoopbackTls(configuration); }

    QString developerToken() const;
    bool hasMusicUserToken() const;
    AppleMusicDeviceControlService& deviceControl() { return m_deviceControl; }

    // `segments` are percent-encoded one by one under the configured base.
    QCoro::Task<Result<QJsonObject>> get(QStringList segments, StrictUrlQuery query, bool withUserToken = false,
                                         bool retryOnUnauthorized = true);
    // A library change: always with the user token; the reply body is not read.
    QCoro::Task<Result<bool>> post(QStringList segments, QByteArray body, StrictUrlQuery query = {},
                                   bool retryOnUnauthorized = true);

    // A public web page (an artist's), read as text: https to a public host only, never
    // with a token header, and a body above kMaxPageBytes is refused.
    QCoro::Task<Result<QString>> getPage(QUrl url);

    // Nothing is sent without the token a request needs.
    static Failure noDeveloperToken() { return {OutcomeKind::NotSignedIn, {}, 0}; }
    static Failure noUserToken() { return {OutcomeKind::NotSignedIn, {}, 0}; }
    // A failure as the log names it ("Timeout status=0"); never shown to the user.
    static QString describe(const Failure& failure);

    // A storefront counts only as two letters; anything else is "cn".
    static QString normalizeStorefront(const QString& value);
    // "/", "?" and "#" are encoded too, so data never leaves its segment; a segment of
    // dots alone (or none) is refused before sending.
    static QString encodePathSegment(const QString& segment);

private:
    QCoro::Task<Result<PlatformReply>> send(QByteArray method, QStringList segments, StrictUrlQuery query,
                                            QByteArray body, bool withUserToken, bool retryOnUnauthorized);
    Result<PlatformRequest> requestFor(const QByteArray& method, const QStringList& segments,
                                       const StrictUrlQuery& query, const QByteArray& body, bool withUserToken) const;
    QCoro::Task<bool> refreshAfterUnauthorized(bool withUserToken);
    QCoro::Task<bool> executeRefresh(bool withUserToken);

    StreamingPlatformClient m_platform;
    const StreamingServiceSettings& m_settings;
    AppleMusicDeviceControlService& m_deviceControl;
    Clock& m_clock;
    struct Refresh;
    std::shared_ptr<Refresh> m_catalogRefresh;
    std::shared_ptr<Refresh> m_userRefresh;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
