/*
 * Follows one cover at a time and publishes two colours from it, or the fallback list. follow()
 * turns the address into a key and, unless that key is already current, starts a detached read()
 * that awaits the source; show() emits changed() only when the colours differ. follow() and
 * forget() raise m_generation, and an answer carrying an older number is dropped.
 */
#include "presentation/widgets/cover_colours_reader.h"
#include "core/async/detached_task.h"
#include "presentation/widgets/cover_artwork_source.h"

CoverColoursReader::CoverColoursReader(KeyRule keyFor, const char* taskName, QObject* parent, QList<QColor> fallback)
    : QObject(parent), m_keyFor(std::move(keyFor)), m_fallback(std::move(fallback)), m_taskName(taskName), m_colors(m_fallback) {}

QList<QColor> CoverColoursReader::firstTwo(const std::optional<QList<QColor>>& answer) {
    return answer && answer->size() >= 2 ? answer->mid(0, 2) : QList<QColor>{};
}

bool CoverColoursReader::sameColors(const QList<QColor>& a, const QList<QColor>& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a.at(i).rgba() != b.at(i).rgba()) return false;
    return true;
}

bool CoverColoursReader::isWebAddress(const QString& url) {
    const QString trimmed = url.trimmed();
    return trimmed.startsWith(u"http://", Qt::CaseInsensitive) || trimmed.startsWith(u"https://", Qt::CaseInsensitive);
}

QVariantList CoverColoursReader::colorList() const {
    QVariantList out;
    for (const QColor& c : m_colors) out << QVariant::fromValue(c);
    return out;
}

void CoverColoursReader::useSource(CoverArtworkSource* source) {
    if (m_source == source) return;
    m_source = source;
    // A cover named before the source was given is read now.
    m_key.clear();
    // With the key cleared, follow() cannot mistake the address for one already read.
    follow(m_url);
}

void CoverColoursReader::forget() {
    ++m_generation;
    m_key.clear();
}

void CoverColoursReader::follow(const QString& url) {
    m_url = url;
    const QString key = m_keyFor(url.trimmed());
    // Already this cover's colours, or its read is running.
    if (!key.isEmpty() && key == m_key) return;
    m_key = key;
    // Raised even when nothing will be read, so a running read cannot replace the fallback shown
    // below.
    const quint64 generation = ++m_generation;
    if (key.isEmpty() || !m_source) {
        show(m_fallback);
        return;
    }
    Async::startDetached(read(url.trimmed(), key, generation), m_taskName);
}

// The arguments are taken by value because the coroutine outlives its caller's strings.
QCoro::Task<> CoverColoursReader::read(QString url, QString key, quint64 generation) {
    QPointer<CoverColoursReader> self(this);
    QPointer<CoverArtworkSource> source = m_source;
    // The page keeps what it shows until the answer comes.
    const std::optional<QList<QColor>> answer = co_await source->detailGradientColors(url, key);
    // The reader may be destroyed during the wait, so self is tested before the member
    // m_generation is touched.
    if (!self || generation != m_generation) co_return;
    const QList<QColor> colors = firstTwo(answer);
    show(colors.isEmpty() ? m_fallback : colors);
}

void CoverColoursReader::show(const QList<QColor>& colors) {
    if (sameColors(colors, m_colors)) return;
    m_colors = colors;
    emit changed();
}
#include "moc_cover_colours_reader.cpp"
