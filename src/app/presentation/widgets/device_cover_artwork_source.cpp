/*
 * Turns a cover reference into gradient colours. Both public colour calls go through colors(),
 * which first gets a picture source, from the loader or from the built-in resources, and then runs
 * the player or the detail extraction according to the flag. The result is empty when the fetch
 * yields nothing or the extractor has gone.
 */
#include "presentation/widgets/device_cover_artwork_source.h"
#include "data/services/media_sync/cover_palette_extractor.h"
#include "my_app.h"
#include <QFileInfo>

DeviceCoverArtworkSource::DeviceCoverArtworkSource(ArtworkImageProvider::Loader loader, CoverPaletteExtractor& palette,
                                                   QObject* parent)
    : CoverArtworkSource(parent), m_loader(std::move(loader)), m_palette(&palette) {}

DeviceCoverArtworkSource* DeviceCoverArtworkSource::create(QQmlEngine*, QJSEngine*) {
    return MyApp::forQml(&MyApp::coverArtworkSource);
}

QCoro::Task<std::optional<QList<QColor>>> DeviceCoverArtworkSource::gradientColors(QString reference,
                                                                                   QString cacheKey) {
    return colors(std::move(reference), std::move(cacheKey), true);
}

QCoro::Task<std::optional<QList<QColor>>> DeviceCoverArtworkSource::detailGradientColors(QString reference,
                                                                                         QString cacheKey) {
    return colors(std::move(reference), std::move(cacheKey), false);
}

// The strings are taken by value so that the coroutine frame owns them across its suspensions.
QCoro::Task<std::optional<QList<QColor>>> DeviceCoverArtworkSource::colors(QString reference, QString cacheKey,
                                                                           bool forPlayer) {
    // The loader and extractor are copied before the first await: the source lives as long as the root.
    const ArtworkImageProvider::Loader loader = m_loader;
    // Becomes null if the extractor is destroyed while the loader is awaited, which is why it is
    // tested after the fetch and not before.
    const QPointer<CoverPaletteExtractor> extractor = m_palette;
    CoverPaletteExtractor::Source source;
    // The prefix matches https as well. Anything else is appended to the resource folder below, so
    // it has to be a path relative to that folder.
    if (reference.startsWith(u"http")) {
        const auto bytes = co_await loader(reference);
        if (!bytes) co_return std::nullopt;
        source = CoverPaletteExtractor::Source::fromBytes(*bytes);
    } else {
        source = CoverPaletteExtractor::Source::fromFile(QStringLiteral(":/Vessany/") + reference);
    }
    if (!extractor) co_return std::nullopt;
    if (forPlayer) co_return co_await extractor->extractPlayerGradientColors(source, cacheKey);
    co_return co_await extractor->extractDetailGradientColors(source, cacheKey);
}

// True for a folder as well as a file, and false for a link whose target is missing.
bool DeviceCoverArtworkSource::fileExists(const QString& path) const { return QFileInfo::exists(path); }
#include "moc_device_cover_artwork_source.cpp"
