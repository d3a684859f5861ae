/*
 * Joins a paging source to a row model and tells the view what to show. Loads go through the
 * model, the source keeps the merged page, and its settled callback becomes the list's signals.
 * The view, count and paging guards read both objects, so rows must leave both together.
 */
#include "features/qq_music/presentation/qq_music_paged_list.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include <QPointer>
#include <QTimer>

namespace {
StreamingRow qqListingRow(const QqMusicItem& item) {
    const QVariantMap map = QqMusicListingRules::rowOf(item);
    StreamingRow row;
    row.id = item.songIdentity().value_or(QString());
    row.title = item.title;
    row.subtitle = map.value("secondary").toString();
    row.cover = map.value("cover").toString();
    row.record = map;
    return row;
}
}  // namespace

QqMusicPagedList::QqMusicPagedList(Loader loader, QqMusicListingRules::ItemKey key, QObject* parent)
    : QObject(parent), m_model(new StreamingRowModel(this)) {
    m_model->setViewFetches(false);  // the owner decides when a next page is asked for
    auto source = std::make_unique<QqMusicListingSource>(std::move(loader), std::move(key), qqListingRow);
    // Kept as a raw pointer before the model takes ownership: giving the model another source
    // would leave it dangling.
    m_source = source.get();
    // The source may answer after the list is gone (its page in flight outlives it).
    m_source->onSettled([this, self = QPointer(this)](bool more, bool taken) {
        if (!self) return;
        if (!taken) return emit finished();
        // Told once the rows have landed.
        QTimer::singleShot(0, this, [this, more, generation = m_source->generation()] {
            // If another load has moved the generation on before the timer fires, this answer's
            // signals are dropped.
            if (generation != m_source->generation()) return;
            emit stateChanged();
            emit loaded(more);
            emit finished();
        });
    });
    m_model->setSource(std::move(source));
    connect(m_model->state(), &StreamingLoadState::changed, this, &QqMusicPagedList::stateChanged);
    connect(m_model, &StreamingRowModel::pagingChanged, this, &QqMusicPagedList::stateChanged);
}

bool QqMusicPagedList::loading() const { return m_model->state()->loading(); }
bool QqMusicPagedList::loadingMore() const { return m_model->loadingMore(); }
QString QqMusicPagedList::error() const { return m_model->state()->message(); }
void QqMusicPagedList::setLocaleName(const QString& name) { m_model->state()->setLocaleName(name); }

// Loaded rows come first, so a failed next page does not hide them. Without a page the view is
// "loading" even before load() was called, unless the state tells of a failure or a sign-out.
QString QqMusicPagedList::view() const {
    const auto& page = m_source->page();
    if (page && !page->items.isEmpty()) return QStringLiteral("items");
    const StreamingLoadState* state = m_model->state();
    if (state->failed() || state->signedOut()) return QStringLiteral("error");
    if (!page || state->loading()) return QStringLiteral("loading");
    return QStringLiteral("empty");
}

// With 30 rows loaded and a total of 120 this gives 120; with a reported total of 0 it gives 30.
int QqMusicPagedList::count() const {
    const auto& page = m_source->page();
    if (!page) return 0;
    return int(qMax<qint64>(page->items.size(), page->totalCount));
}

void QqMusicPagedList::load() {
    if (loading()) return;
    m_model->reload();
}

void QqMusicPagedList::loadMore() {
    if (loading() || loadingMore() || !m_source->mayLoadMore()) return;
    m_model->loadMore();
}

void QqMusicPagedList::removeKey(const QString& key) {
    const QList<int> removed = m_source->removeKey(key);
    // The source has already dropped these items. Each removal shifts the rows below it, so the
    // order of the indexes matters: of rows 2 and 5, removing 2 first would move 5 to 4.
    for (int row : removed) m_model->removeRow(row);
    if (!removed.isEmpty()) emit stateChanged();
}
#include "moc_qq_music_paged_list.cpp"
