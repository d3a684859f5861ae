/*
 * Turns a cover address into a two-colour gradient: follow() normalises the address and starts
 * read(), which loads the bytes, extracts the colours and emits changed() if they differ. A
 * generation number lets an older read end without effect. useScreens() has to come before
 * follow(), because the cache and the extractor are taken from the screens.
 */
#include "features/netease_music/presentation/netease_cover_colors.h"
#include "core/async/detached_task.h"
#include "data/services/media_sync/cover_palette_extractor.h"
#include "features/netease_music/data/netease_image_cache.h"
#include "features/netease_music/domain/netease_image_resolver.h"
#include "features/netease_music/presentation/netease_music_screens.h"
#include "presentation/widgets/cover_artwork_source.h"
#include "presentation/widgets/cover_colours_reader.h"

void NetEaseCoverColors::follow(const QString& address) {
    const QString key = NetEaseImageResolver::normalizeRawUrl(address.trimmed());
    // The same cover is skipped if colours are held; after a read that gave none, the same address
    // is tried again.
    if (!key.isEmpty() && key == m_key && !m_gradient.isEmpty()) return;
    m_key = key;
    // Raised for a blank address too, so that clearing also drops a read still running.
    const quint64 generation = ++m_generation;
    if (key.isEmpty()) {
        if (!m_gradient.isEmpty()) {
            m_gradient.clear();
            emit changed();
        }
        return;
    }
    Async::startDetached(read(key, generation), "NetEase cover colours");
}

QCoro::Task<> NetEaseCoverColors::read(QString address, quint64 generation) {
    QPointer<NetEaseCoverColors> self = this;
    NetEaseImageCache* cache = m_screens ? m_screens->imageCache() : nullptr;
    CoverPaletteExtractor* palette = m_screens ? m_screens->palette() : nullptr;
    if (!cache || !palette) co_return;
    const std::optional<QByteArray> bytes = co_await cache->load(address);
    if (!self || generation != m_generation || !bytes || bytes->isEmpty()) co_return;
    const auto colors = co_await palette->extractDetailGradientColors(CoverPaletteExtractor::Source::fromBytes(*bytes),
                                                                      u"netease-detail|"_qs + address);
    if (!self || generation != m_generation) co_return;
    // Fewer than two colours count as none, so the gradient is either empty or exactly two
    // colours.
    const QList<QColor> gradient = colors && colors->size() >= 2 ? colors->mid(0, 2) : QList<QColor>{};
    if (CoverColoursReader::sameColors(gradient, m_gradient)) co_return;
    m_gradient = gradient;
    emit changed();
}
#include "moc_netease_cover_colors.cpp"
