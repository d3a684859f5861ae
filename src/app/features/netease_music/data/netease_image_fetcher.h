#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "data/services/media_sync/picture_address_rule.h"
#include "features/netease_music/domain/netease_artwork_rules.h"
#include <QByteArray>
#include <QCoroTask>
#include <QObject>
#include <QSslConfiguration>
#include <optional>

class Clock;
class QNetworkAccessManager;

// The bytes of one NetEase cover, read with the CDN's browser-like headers,
// apart from the OpenAPI client. Only public web addresses (a reply must not
// send the app to this machine or the LAN), checked by the picture loader's
// rule on the address connected to, no redirect followed; each phase
// (connection and head, then every gap in the body) has 4 s on the clock, and
// the body 5 MiB. An answer it refuses (a status other than 200, a type that
// is not an image, a declared length over the cap) is aborted at its head,
// its body never read; nothing survives a failed fetch.
class APP_EXPORT NetEaseImageFetcher : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxBytes = 5'242'880;
    static constexpr qint64 kPhaseTimeoutMs = 4'000;
    // The body of a 200 answer; none when it is empty. An address it will not
    // reach is NotConfigured, nothing sent.
    using Result = Outcome<std::optional<QByteArray>>;

    NetEaseImageFetcher(QNetworkAccessManager& network, Clock& clock, QObject* parent = nullptr,
                        PictureAddressRule rule = PictureAddressRule::system());
    ~NetEaseImageFetcher() override;
    void useArtworkSettings(const NeteaseArtworkRules::Settings& settings) { m_settings = settings; }
    // A loopback host's certificate authority (tests); ignored for any other host.
    void useLoopbackTls(const QSslConfiguration& configuration) { m_loopbackTls = configuration; }

    QCoro::Task<Result> fetch(QString address);

private:
    QNetworkAccessManager& m_network;
    Clock& m_clock;
    PictureAddressRule m_rule;
    NeteaseArtworkRules::Settings m_settings;
    std::optional<QSslConfiguration> m_loopbackTls;
};
