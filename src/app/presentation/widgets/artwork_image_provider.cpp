#include "presentation/widgets/artwork_image_provider.h"
#include "core/media/artwork_data_decoder.h"
#include "core/media/artwork_url_utils.h"
#include "data/services/media_sync/device_artwork_service.h"
#include "presentation/widgets/library/rounded_cover_images.h"
#include <QCoroNetworkReply>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QThreadPool>
#include "core/log/log_categories.h"
#include "presentation/widgets/shared_image_response.h"

QImage ArtworkImageProvider::greyed(QImage image) {
    if (image.isNull()) return image;
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            const int l = qBound(0, qRound(0.2126 * qRed(c) + 0.7152 * qGreen(c) + 0.0722 * qBlue(c)), 255);
            line[x] = qRgba(l, l, l, qAlpha(c));
        }
    }
    return image;
}

namespace {

QImage decodeArtwork(const QByteArray& bytes, const QSize& requested, QString* error,
                     const std::optional<RoundedCoverImages::Corners>& corners) {
    const auto size = [&](const QSize& full) -> std::optional<QSize> {
        if (!RoundedCoverImages::isDecodableSize(full)) return std::nullopt;
        // Large enough that the centre square covers the cover.
        if (corners) {
            if (qMin(full.width(), full.height()) <= corners->pixels) return full;
            return full.scaled(corners->pixels, corners->pixels, Qt::KeepAspectRatioByExpanding);
        }
        if (requested.width() <= 0 && requested.height() <= 0) return full;
        const QSize bound(requested.width() > 0 ? requested.width() : full.width() * requested.height() / full.height(),
                          requested.height() > 0 ? requested.height() : full.height() * requested.width() / full.width());
        if (bound.width() >= full.width() && bound.height() >= full.height()) return full;
        return full.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    };
    const std::optional<QImage> image = ArtworkDataDecoder::readImage(bytes, error, size);
    if (!image) return {};
    return corners ? RoundedCoverImages::rounded(*image, corners->pixels, corners->radiusPixels) : *image;
}

QCoro::Task<> runArtworkLoad(ArtworkImageProvider::Loader loader, std::shared_ptr<SharedImageResponseState> state,
                             QString url, QSize requested, std::optional<RoundedCoverImages::Corners> corners,
                             bool greyed) {
    if (state->isCancelled()) {
        state->finish({}, QStringLiteral("cancelled"));
        co_return;
    }
    const std::optional<QByteArray> bytes = co_await loader(url);
    if (!bytes || bytes->isEmpty() || state->isCancelled()) {
        state->finish({}, QString::fromLatin1(kPictureAlreadyLogged));
        co_return;
    }
    QThreadPool::globalInstance()->start([state, data = *bytes, requested, corners, greyed] {
        QString error;
        QImage image = decodeArtwork(data, requested, &error, corners);
        if (greyed) image = ArtworkImageProvider::greyed(std::move(image));
        state->finish(std::move(image), error);
    });
}

// Nothing answered: the host refused, timed out or could not be reached.
bool unreachable(const QNetworkReply& reply) {
    if (reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() > 0) return false;
    switch (reply.error()) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:  // the transfer timeout
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        return true;
    default:
        return false;
    }
}

// `onPlayer`: the URL is one of the connected player's picture routes on its own
// address and port, which the app talks to anyway; every other host must pass the rule.
QCoro::Task<DeviceArtworkService::Fetched> fetchNetworkArtwork(QPointer<QNetworkAccessManager> network,
                                                               PictureAddressRule rule, QString url, bool onPlayer) {
    const QUrl target(url);
    std::optional<QHostAddress> address;
    if (!onPlayer) {
        address = co_await rule.connectAddress(target);
        if (!address) {
            qCDebug(lcUi).noquote() << "[ArtworkImageProvider] picture address refused";
            co_return {};
        }
    }
    if (!network) co_return {};
    QNetworkRequest request = address ? PictureAddressRule::pinned(QNetworkRequest(target), *address) : QNetworkRequest(target);
    request.setTransferTimeout(ArtworkImageProvider::kNetworkTimeoutMs);
    if (const auto headers = ArtworkUrlUtils::imageHeadersFor(url))
        for (const auto& [name, value] : *headers) request.setRawHeader(name, value);
    QPointer<QNetworkReply> reply = network->get(request);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [r = reply.data()](qint64 received, qint64) {
        if (received > ArtworkImageProvider::kMaxNetworkImageBytes) r->abort();
    });
    co_await reply.data();
    if (!reply) co_return {};  // the network manager went away with it
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
        qCDebug(lcUi).noquote() << "[ArtworkImageProvider] image fetch failed:" << reply->error();
        co_return DeviceArtworkService::Fetched(std::nullopt, unreachable(*reply));
    }
    co_return DeviceArtworkService::Fetched(reply->readAll());
}

}  // namespace

ArtworkImageProvider::ArtworkImageProvider(Loader loader) : m_loader(std::move(loader)), m_guiContext(new QObject) {}

ArtworkImageProvider::~ArtworkImageProvider() { delete m_guiContext; }

ArtworkImageProvider::Loader ArtworkImageProvider::loaderFor(DeviceArtworkService& artwork,
                                                             QNetworkAccessManager& network, PictureAddressRule rule) {
    QPointer<QNetworkAccessManager> guardedNetwork(&network);
    return [&artwork, guardedNetwork, rule = std::move(rule)](QString url) -> QCoro::Task<std::optional<QByteArray>> {
        // A service's own image road (its CDN's address rules and byte cache) comes first.
        if (const ArtworkServiceRules& services = ArtworkUrlUtils::serviceRules(); services.loadsOwnImage(url))
            co_return co_await services.loadOwnImage(url);
        if (artwork.isDeviceCoverUrl(url))
            co_return co_await artwork.load(url, artwork.endpointGeneration(), ArtworkUrlUtils::imageHeadersFor(url));
        const bool onPlayer = artwork.isDeviceEndpointUrl(url);
        if (onPlayer && !artwork.isDevicePictureUrl(url)) {
            // A reply naming the player's command or listing routes as a picture would press its buttons.
            qCDebug(lcUi).noquote() << "[ArtworkImageProvider] picture address refused: not a picture route of the player";
            co_return std::nullopt;
        }
        // Copies: the frame may outlive this loader while it waits for the player.
        const QPointer<QNetworkAccessManager> network = guardedNetwork;
        const PictureAddressRule addressRule = rule;
        DeviceArtworkService::Fetched fetched = co_await fetchNetworkArtwork(network, addressRule, url, onPlayer);
        // A picture on the player that could not reach it (a restart) is asked once more when it answers again.
        if (onPlayer && fetched.unreachable && co_await artwork.waitForPlayerAnswer())
            fetched = co_await fetchNetworkArtwork(network, addressRule, url, onPlayer);
        co_return fetched.bytes;
    };
}

QString ArtworkImageProvider::imageSource(const QString& url) {
    return QStringLiteral("image://artwork/") + QString::fromLatin1(QUrl::toPercentEncoding(url));
}

QString ArtworkImageProvider::urlFromId(const QString& id) {
    // The engine may hand the id back partly decoded; "%25" always stays
    // encoded, so decoding once more restores the URL exactly.
    return QUrl::fromPercentEncoding(id.toUtf8());
}

QQuickImageResponse* ArtworkImageProvider::requestImageResponse(const QString& id, const QSize& requestedSize) {
    auto state = std::make_shared<SharedImageResponseState>();
    auto* response = new SharedImageResponse(state);
    // "rounded/<radius>/<side>/<url>": a list cover, cut once here instead of masked per row.
    std::optional<RoundedCoverImages::Corners> corners;
    QString url;
    // "grey/<any of the forms>": the same picture in grey, made once when decoded.
    const bool greyed = id.startsWith(u"grey/");
    const QString rest = greyed ? id.mid(5) : id;
    if (rest.startsWith(u"rounded/")) {
        corners = RoundedCoverImages::parseCorners(rest.mid(8), requestedSize);
        if (corners) url = urlFromId(corners->rest);
    } else {
        url = urlFromId(rest);
    }
    QMetaObject::invokeMethod(
        m_guiContext,
        [loader = m_loader, state, url, requestedSize, corners, greyed] {
            runArtworkLoad(loader, state, url, requestedSize, corners, greyed);
        },
        Qt::QueuedConnection);
    return response;
}
