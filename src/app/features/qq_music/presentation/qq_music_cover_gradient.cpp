#include "features/qq_music/presentation/qq_music_cover_gradient.h"
#include "core/async/detached_task.h"
#include "presentation/widgets/cover_artwork_source.h"

QString QqMusicCoverGradient::keyFor(const QString& url) {
    const QString trimmed = url.trimmed();
    return trimmed.isEmpty() ? QString() : u"qqmusic:"_qs + trimmed;
}

QList<QColor> QqMusicCoverGradient::gradientOf(const std::optional<QList<QColor>>& answer) {
    return answer && answer->size() >= 2 ? answer->mid(0, 2) : QList<QColor>{};
}

bool QqMusicCoverGradient::sameColors(const QList<QColor>& a, const QList<QColor>& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a.at(i).rgba() != b.at(i).rgba()) return false;
    return true;
}

QVariantList QqMusicCoverGradient::colorList() const {
    QVariantList out;
    for (const QColor& c : m_colors) out << QVariant::fromValue(c);
    return out;
}

void QqMusicCoverGradient::useArtwork(CoverArtworkSource* artwork) {
    if (m_artwork == artwork) return;
    m_artwork = artwork;
    emit artworkChanged();
    // A cover named before the artwork was given is read now.
    if (!m_url.trimmed().isEmpty() && m_colors.isEmpty()) {
        m_key.clear();
        follow(m_url);
    }
}

void QqMusicCoverGradient::follow(const QString& url) {
    m_url = url;
    const QString key = keyFor(url);
    // Already this cover's colours.
    if (!key.isEmpty() && key == m_key && !m_colors.isEmpty()) return;
    m_key = key;
    const quint64 generation = ++m_generation;
    if (key.isEmpty()) {
        if (m_colors.isEmpty()) return;
        m_colors.clear();
        emit changed();
        return;
    }
    Async::startDetached(read(url.trimmed(), key, generation), "QQ Music cover colours");
}

QCoro::Task<> QqMusicCoverGradient::read(QString url, QString key, quint64 generation) {
    QPointer<QqMusicCoverGradient> self(this);
    QPointer<CoverArtworkSource> artwork = m_artwork;
    std::optional<QList<QColor>> answer;
    // Only a web address is fetched: the player's text never names a file of ours.
    const bool web = url.startsWith(u"http://", Qt::CaseInsensitive) || url.startsWith(u"https://", Qt::CaseInsensitive);
    if (artwork && web) answer = co_await artwork->detailGradientColors(url, key);
    if (!self || generation != m_generation) co_return;
    const QList<QColor> next = gradientOf(answer);
    if (sameColors(next, m_colors)) co_return;
    // A cover that gives none clears an older cover's colours.
    m_colors = next;
    emit changed();
}
