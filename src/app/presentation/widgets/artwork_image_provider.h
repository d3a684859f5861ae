#pragma once
#include "app_export.h"
#include "data/services/media_sync/picture_address_rule.h"
#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QQuickAsyncImageProvider>
#include <functional>
#include <optional>

class DeviceArtworkService;
class QNetworkAccessManager;

// "image://artwork/<percent-encoded URL>": covers for QML images. Device
// covers come through DeviceArtworkService (its queue, cache and failure
// block); other http(s) artwork is fetched as a plain image with the headers
// its host needs, from public hosts only (PictureAddressRule). Fetching runs on
// the GUI thread, decoding on the thread pool.
// "image://artwork/rounded/<radius>/<side>/<URL>" is the same picture as a
// square with its corners cut (RoundedCoverImages).
class APP_EXPORT ArtworkImageProvider : public QQuickAsyncImageProvider {
public:
    // The bytes of one artwork URL, fetched on the GUI thread; absent: no image.
    using Loader = std::function<QCoro::Task<std::optional<QByteArray>>(QString url)>;

    static constexpr qint64 kMaxNetworkImageBytes = 25'165'824;
    static constexpr int kNetworkTimeoutMs = 15'000;

    explicit ArtworkImageProvider(Loader loader);
    ~ArtworkImageProvider() override;

    // The one loader of pictures a reply names: the player's own cover route
    // through `artwork`, its other picture routes and other http(s) URLs
    // through `network` where `rule` lets them; any other path on the player's
    // address is refused.
    static Loader loaderFor(DeviceArtworkService& artwork, QNetworkAccessManager& network,
                            PictureAddressRule rule = PictureAddressRule::system());

    // The image source QML uses for an artwork URL, and back.
    static QString imageSource(const QString& url);
    static QString urlFromId(const QString& id);
    // Each colour as its luminance (0.2126 R + 0.7152 G + 0.0722 B), alpha kept:
    // "image://artwork/grey/<any form>" draws a cover so, once, when it is decoded.
    static QImage greyed(QImage image);

    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;

private:
    Loader m_loader;
    QObject* m_guiContext;  // lives on the GUI thread; loads start there
};
