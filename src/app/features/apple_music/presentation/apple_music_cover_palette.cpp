#include "features/apple_music/presentation/apple_music_cover_palette.h"
#include "core/async/detached_task.h"
#include "presentation/widgets/cover_artwork_source.h"

AppleMusicCoverPalette::AppleMusicCoverPalette(Pair fallback, QObject* parent)
    : QObject(parent), m_fallback(std::move(fallback)), m_colors(m_fallback) {}

QVariantList AppleMusicCoverPalette::colorList() const {
    QVariantList out;
    for (const QColor& c : m_colors) out << QVariant::fromValue(c);
    return out;
}

AppleMusicCoverPalette::Pair AppleMusicCoverPalette::pairOf(const std::optional<QList<QColor>>& answer,
                                                            const Pair& fallback) {
    if (!answer || answer->size() < 2) return fallback;
    return answer->mid(0, 2);
}

bool AppleMusicCoverPalette::samePair(const Pair& a, const Pair& b) {
    if (a.size() != b.size()) return false;
    for (int i = 0; i < a.size(); ++i)
        if (a.at(i).rgba() != b.at(i).rgba()) return false;
    return true;
}

void AppleMusicCoverPalette::follow(const QString& url) {
    const QString trimmed = url.trimmed();
    const bool web = trimmed.startsWith(u"https://") || trimmed.startsWith(u"http://");
    const std::optional<QString> key = web ? std::optional(trimmed) : std::nullopt;
    if (key && key == m_key) return;
    m_key = key;
    const quint64 generation = ++m_generation;
    if (!key || !m_source) {
        show(m_fallback);
        return;
    }
    Async::startDetached(read(*key, generation), "apple music cover palette");
}

QCoro::Task<> AppleMusicCoverPalette::read(QString url, quint64 generation) {
    QPointer<AppleMusicCoverPalette> self = this;
    QPointer<CoverArtworkSource> source = m_source;
    // The page keeps showing what it showed until the answer comes.
    const std::optional<QList<QColor>> answer =
        co_await source->detailGradientColors(url, QStringLiteral("apple-music-detail|") + url);
    if (!self || generation != m_generation) co_return;
    show(pairOf(answer, m_fallback));
}

void AppleMusicCoverPalette::show(const Pair& colors) {
    if (samePair(colors, m_colors)) return;
    m_colors = colors;
    emit changed();
}
