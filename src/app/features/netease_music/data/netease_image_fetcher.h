#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "data/services/media_sync/picture_address_rule.h"
#include "data/services/streaming/platform/streaming_platform_client.h"
#include "features/netease_music/domain/netease_artwork_rules.h"
#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QSslConfiguration>
#include <optional>

class Clock;

// The bytes of one NetEase cover, read with the CDN's browser-like headers
// over the platform client (its deadline on the app's clock, no redirect
// followed), apart from the OpenAPI's. Only addresses the picture loader's
// rule lets through (a reply must not send the app to this machine or the
// LAN), connected to the address it checked; the body at most 5 MiB. An answer
// other than 200 with an image (or untyped) body is a failure.
class APP_EXPORT NetEaseImageFetcher : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxBytes = 5'242'880;
    // The body of a 200 answer; none when it is empty. An address it will not
    // reach is NotConfigured, nothing sent.
    using Result = Outcome<std::optional<QByteArray>>;

    explicit NetEaseImageFetcher(Clock& clock, QObject* parent = nullptr,
                                 PictureAddressRule rule = PictureAddressRule::system());
    ~NetEaseImageFetcher() override;
    void useArtworkSettings(const NeteaseArtworkRules::Settings& settings) { m_settings = settings; }
    // Tests: the platform client's trust for a loopback host.
    void useLoopbackTls(const QSslConfiguration& configuration) { m_platform.useLoopbackTls(configuration); }
    // Tests: how many requests went out.
    int requestsSent() const { return m_platform.requestsSent(); }

    QCoro::Task<Result> fetch(QString address);

private:
    StreamingPlatformClient m_platform;
    PictureAddressRule m_rule;
    NeteaseArtworkRules::Settings m_settings;
};
