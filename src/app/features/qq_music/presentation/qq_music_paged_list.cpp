#include "features/qq_music/presentation/qq_music_paged_list.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "features/qq_music/presentation/qq_music_page_source.h"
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
    : QObject(parent), m_loader(std::move(loader)), m_key(std::move(key)), m_model(new StreamingRowModel(this)) {
    m_model->setViewFetches(false);  // the owner decides when a next page is asked for
    m_model->setSource(std::make_unique<QqMusicPageSource>(
        20, [self = QPointer(this)](int index, QString) -> QCoro::Task<Outcome<StreamingPage>> {
            if (!self) return QqMusicPageSource::ready(Failure{OutcomeKind::Cancelled, {}});
            return self->fetch(index);
        }));
    connect(m_model->state(), &StreamingLoadState::changed, this, &QqMusicPagedList::stateChanged);
    connect(m_model, &StreamingRowModel::pagingChanged, this, &QqMusicPagedList::stateChanged);
}

bool QqMusicPagedList::loading() const { return m_model->state()->loading(); }
bool QqMusicPagedList::loadingMore() const { return m_model->loadingMore(); }
QString QqMusicPagedList::error() const { return m_model->state()->message(); }
void QqMusicPagedList::setLocaleName(const QString& name) { m_model->state()->setLocaleName(name); }

QString QqMusicPagedList::view() const {
    if (m_page && !m_page->items.isEmpty()) return QStringLiteral("items");
    const StreamingLoadState* state = m_model->state();
    if (state->failed() || state->signedOut()) return QStringLiteral("error");
    if (!m_page || state->loading()) return QStringLiteral("loading");
    return QStringLiteral("empty");
}

int QqMusicPagedList::count() const {
    if (!m_page) return 0;
    return int(qMax<qint64>(m_page->items.size(), m_page->totalCount));
}

QqMusicItem QqMusicPagedList::itemAt(int row) const {
    return m_page && row >= 0 && row < m_page->items.size() ? m_page->items.at(row) : QqMusicItem{};
}

void QqMusicPagedList::load() {
    if (loading()) return;
    m_model->reload();
}

void QqMusicPagedList::loadMore() {
    if (loading() || loadingMore() || !m_page || !m_page->hasMore || m_paging == Paging::onePage) return;
    if (m_paging == Paging::byCursor && m_page->cursor.trimmed().isEmpty()) return;
    m_model->loadMore();
}

QCoro::Task<Outcome<StreamingPage>> QqMusicPagedList::fetch(int index) {
    QPointer<QqMusicPagedList> self(this);
    const bool more = index > 0 && m_page.has_value();
    // A first page supersedes whatever is still on its way.
    const quint64 generation = more ? m_generation : ++m_generation;
    const int page = more ? m_page->nextPage.value_or(m_page->page + 1) : 0;
    const Outcome<Reply> answer = co_await m_loader(page, more ? m_page->cursor : QString());
    if (!self || generation != m_generation) co_return Failure{OutcomeKind::Cancelled, {}};
    if (!answer.ok()) {
        qCInfo(lcUi).noquote() << QStringLiteral("[QqMusicListing] load failed: ") + answer.message();
        if (!more) m_page.reset();
        emit finished();
        co_return answer.failure();
    }
    const int previous = more ? int(m_page->items.size()) : 0;
    QqMusicSearchPageData next = answer.value().page;
    if (more) {
        QList<QqMusicItem> items = std::move(m_page->items);
        QqMusicListingRules::mergeInto(items, m_index, next.items, m_key, nullptr);
        next.items = std::move(items);
        if (m_merged == MergedPaging::replyWithoutCursor) next.cursor.clear();
        if (m_merged == MergedPaging::countMerged) {
            next.cursor.clear();
            next.totalCount = next.items.size();
        }
    }
    m_page = std::move(next);
    if (!more) reindex();
    if (answer.value().accepted) answer.value().accepted(more);
    StreamingPage out;
    for (qsizetype i = previous; i < m_page->items.size(); ++i) out.rows.append(qqListingRow(m_page->items.at(i)));
    bool hasMore = m_page->hasMore && m_paging != Paging::onePage;
    if (m_paging == Paging::byCursor && m_page->cursor.trimmed().isEmpty()) hasMore = false;
    out.hasMore = hasMore;
    out.nextCursor = m_page->cursor;
    // Told once the rows have landed.
    QTimer::singleShot(0, this, [this, more, generation] {
        if (generation != m_generation) return;
        emit stateChanged();
        emit loaded(more);
        emit finished();
    });
    co_return out;
}

void QqMusicPagedList::reindex() {
    m_index.clear();
    if (!m_page) return;
    m_index.reserve(m_page->items.size());
    // A first page that repeats a key keeps both rows; a next page replaces the first.
    for (qsizetype i = m_page->items.size() - 1; i >= 0; --i) m_index.insert(m_key(m_page->items.at(i)), i);
}

void QqMusicPagedList::removeKey(const QString& key) {
    if (!m_page) return;
    bool removed = false;
    for (qsizetype i = m_page->items.size() - 1; i >= 0; --i) {
        if (m_key(m_page->items.at(i)) != key) continue;
        m_page->items.removeAt(i);
        m_model->removeRow(int(i));
        removed = true;
    }
    if (!removed) return;
    reindex();
    m_page->totalCount = qMax<qint64>(0, m_page->totalCount - 1);
    emit stateChanged();
}
#include "moc_qq_music_paged_list.cpp"
