#include "features/kugou_music/presentation/kugou_cover_palette.h"
#include "core/async/detached_task.h"
#include "features/kugou_music/presentation/kugou_screen_rules.h"
#include "presentation/widgets/cover_artwork_source.h"

QString KugouCoverPalette::keyFor(const QString& url) {
    // Only a web cover is fetched: a platform's text never names a file of ours.
    return KugouScreenRules::isWebImage(url) ? QStringLiteral("kugou-detail|") + url.trimmed() : QString();
}

QList<QColor> KugouCoverPalette::gradientOf(const std::optional<QList<QColor>>& answer) {
    return answer && answer->size() >= 2 ? answer->mid(0, 2) : QList<QColor>{};
}

bool KugouCoverPalette::sameColors(const QList<QColor>& a, const QList<QColor>& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a.at(i).rgba() != b.at(i).rgba()) return false;
    return true;
}

QVariantList KugouCoverPalette::colorList() const {
    QVariantList out;
    for (const QColor& c : m_colors) out << QVariant::fromValue(c);
    return out;
}

void KugouCoverPalette::useSource(CoverArtworkSource* source) {
    if (m_source == source) return;
    m_source = source;
    // A cover named before the source was given is read now.
    m_key.clear();
    follow(m_url);
}

void KugouCoverPalette::follow(const QString& url) {
    m_url = url;
    const QString key = keyFor(url);
    // Already this cover's colours, or its read is running.
    if (!key.isEmpty() && key == m_key) return;
    m_key = key;
    const quint64 generation = ++m_generation;
    if (key.isEmpty() || !m_source) {
        show({});
        return;
    }
    Async::startDetached(read(url.trimmed(), key, generation), "kugou cover palette");
}

QCoro::Task<> KugouCoverPalette::read(QString url, QString key, quint64 generation) {
    QPointer<KugouCoverPalette> self(this);
    QPointer<CoverArtworkSource> source = m_source;
    // The header keeps what it shows until the answer comes.
    const std::optional<QList<QColor>> answer = co_await source->detailGradientColors(url, key);
    if (!self || generation != m_generation) co_return;
    show(gradientOf(answer));
}

void KugouCoverPalette::show(const QList<QColor>& colors) {
    if (sameColors(colors, m_colors)) return;
    m_colors = colors;
    emit changed();
}
