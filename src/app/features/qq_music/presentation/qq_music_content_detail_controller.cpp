/*
 * Runs the page of one playlist, album, daily list, personal list or ranking: it fetches songs
 * page by page, merges them into one held detail, and plays, collects or opens the artist from
 * that detail. The list asks for pages through the source built by makeSource, which ends in
 * fetchPage; that stores the merged detail through show and returns the rows to append. Restarts,
 * player changes and first pages raise m_generation, and a fetch that wakes with an older number
 * ends as Cancelled. The coroutines hold a QPointer to the controller and test it after a wait
 * before touching members again.
 */
#include "features/qq_music/presentation/qq_music_content_detail_controller.h"
#include "presentation/widgets/app_clock.h"
#include "features/qq_music/presentation/qq_music_listing_rules.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "features/qq_music/data/qq_music_device_control.h"
#include "features/qq_music/data/qq_music_values.h"
#include "features/qq_music/presentation/qq_music_list_rules.h"
#include "features/qq_music/presentation/qq_music_page_source.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "features/qq_music/presentation/qq_music_page_rules.h"
#include "features/qq_music/presentation/qq_music_screens.h"
#include "features/qq_music/qq_music_service.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include <QLocale>
#include <QRandomGenerator>
#include <QTimer>
#include <algorithm>

using Kind = QqMusicContentDetailController::Kind;

namespace {
const QString kDetailTag = QStringLiteral("[QqMusicDetail] ");
// noquote keeps Qt from putting quotation marks around the logged string.
void qqDetailLog(const QString& line) { qCInfo(lcUi).noquote() << kDetailTag + line; }
QString qqDetailTrim(const QString& s) { return s.trimmed(); }
}  // namespace

QqMusicContentDetailController::QqMusicContentDetailController(QObject* parent)
    : QqMusicContentDetailController(AppClock::forPages(), parent) {}

// makeSource is called while the object is still being built, so it may only capture a guarded
// pointer and must not read members that are set later.
QqMusicContentDetailController::QqMusicContentDetailController(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock), m_list(new StreamingListPage(clock, *this, makeSource(), this)),
      m_gradient(new QqMusicCoverGradient(this)), m_marks(new RegistryRowMarks(this)) {
    m_list->useMarks(m_marks);
    connect(m_gradient, &QqMusicCoverGradient::changed, this, &QqMusicContentDetailController::gradientChanged);
    m_list->setLocaleName(m_localeName);
    StreamingRowModel* rows = m_list->rows();
    // changed goes out before loadFinished, so a listener waiting for the end already reads the
    // new values. Any state other than loading counts as the end, a failed load included.
    connect(rows->state(), &StreamingLoadState::changed, this, [this, rows] {
        emit changed();
        if (!rows->state()->loading()) emit loadFinished();
    });
    // pagingChanged does not say which way it changed, so the lambda keeps the last value itself.
    // Only the step from loading to not loading ends a page: false, true, false gives one
    // loadFinished, on the last step.
    connect(rows, &StreamingRowModel::pagingChanged, this, [this, rows, wasLoadingMore = false]() mutable {
        emit changed();
        if (wasLoadingMore && !rows->loadingMore()) emit loadFinished();
        wasLoadingMore = rows->loadingMore();
    });
    connect(m_list, &StreamingListPage::said, this, &QqMusicContentDetailController::toast);
}

// The source may outlive the controller, hence the QPointer: a late request is answered with
// Cancelled. The lambda's second argument is not used; where to go on is read from the index and
// from m_detail.
std::unique_ptr<StreamingPageSource> QqMusicContentDetailController::makeSource() {
    return std::make_unique<QqMusicPageSource>(
        20, [self = QPointer(this)](int index, QString) -> QCoro::Task<Outcome<StreamingPage>> {
            if (!self) return QqMusicPageSource::ready(Failure{OutcomeKind::Cancelled, {}});
            return self->fetchPage(index);
        });
}

QqMusicContentDetailController::~QqMusicContentDetailController() = default;

QString QqMusicContentDetailController::kindName(Kind kind) {
    // Without a default branch, a compiler that warns about switches can point at a newly added
    // Kind that has no name yet.
    switch (kind) {
    case Kind::playlist: return QStringLiteral("playlist");
    case Kind::album: return QStringLiteral("album");
    case Kind::daily: return QStringLiteral("daily");
    case Kind::personal: return QStringLiteral("personal");
    case Kind::rank: return QStringLiteral("rank");
    }
    return {};
}

// Input is trimmed and lowered before the comparison, so " Album " finds Kind::album. The names in
// kindName must therefore stay lower case, and a new Kind has to be added to this list as well.
std::optional<Kind> QqMusicContentDetailController::kindFrom(const QString& name) {
    for (Kind k : {Kind::playlist, Kind::album, Kind::daily, Kind::personal, Kind::rank})
        if (kindName(k) == name.trimmed().toLower()) return k;
    return std::nullopt;
}

// Null is accepted: the old connections go, no new one is made, and client() and control() return
// null from then on.
void QqMusicContentDetailController::setServices(QqMusicPageServices* services) {
    if (m_services == services) return;
    // Without this, a change of player in the former services would still raise the generation
    // here and could restart the list.
    if (m_services) disconnect(m_services, nullptr, this, nullptr);
    m_services = services;
    // The list's own pending play marks its row; the player's report ends it.
    QqMusicRows::followPlayer(*m_marks, services, false);
    QqMusicRows::sharePendingPlay(*m_list, services);
    if (m_services) {
        // Another player's answers are not this list's: what is in flight is dropped.
        connect(m_services, &QqMusicPageServices::playerChanged, this, [this] {
            // A fetch that is waiting now sees a different number and returns Cancelled, so songs
            // asked from the former player are not stored.
            ++m_generation;
            // A list at rest keeps its songs when the player changes. One with a request under way
            // would get only the Cancelled answer, so it is given a new source.
            if (model()->state()->loading() || model()->loadingMore()) {
                // The list starts again from the new player's first page.
                model()->setSource(makeSource());
                emit changed();
                emit loadFinished();
            }
        });
    }
    emit servicesChanged();
}

namespace {
// What names a list: a new item of the same kind with the same identity is the same list.
QString qqContentIdentity(const QqMusicItem& i) {
    // The separators keep each id in its own place: a folderId of 7 alone gives "|7||||", an
    // albumId of 7 alone gives "||7|||". Title and artwork are left out, so a change in those does
    // not reload the songs.
    return QStringList{i.resourceType, i.folderId, i.albumId, i.albumMid, i.resourceId, i.id}.join(u'|');
}
}  // namespace

void QqMusicContentDetailController::setItem(const QVariantMap& map) {
    const QqMusicItem next = QqMusicItem::fromJson(QJsonObject::fromVariantMap(map));
    // The test for an empty map makes the first item count as new even when its identity fields
    // are all empty and equal those of the default item.
    const bool same = !m_itemMap.isEmpty() && qqContentIdentity(next) == qqContentIdentity(m_item);
    m_itemMap = map;
    m_item = next;
    emit itemChanged();
    // itemChanged has already gone out, so the header can follow a new title or cover while the
    // loaded songs stay.
    if (same) return;
    if (m_started) restart();
    else emit changed();
}

QString QqMusicContentDetailController::detailKind() const { return kindName(m_kind); }

void QqMusicContentDetailController::setDetailKind(const QString& name) {
    // An unknown name falls back to playlist and reports no error.
    const Kind kind = kindFrom(name).value_or(Kind::playlist);
    // m_kindSet lets the first call through even if it names the kind already held, so itemChanged
    // is emitted at least once.
    if (m_kindSet && kind == m_kind) return;
    m_kindSet = true;
    m_kind = kind;
    emit itemChanged();
    if (m_started) restart();
}

void QqMusicContentDetailController::setInitiallyCollected(const QVariant& collected) {
    // An invalid or null variant means that nothing is known, which is kept apart from a plain
    // false.
    m_initiallyCollected = collected.isValid() && !collected.isNull() ? std::optional(collected.toBool()) : std::nullopt;
    emit changed();
}

void QqMusicContentDetailController::setArtwork(CoverArtworkSource* artwork) {
    if (m_artwork == artwork) return;
    m_artwork = artwork;
    m_gradient->useArtwork(artwork);
    emit servicesChanged();
}

void QqMusicContentDetailController::setLocaleName(const QString& name) {
    // An empty name leaves the current locale in place.
    if (name.isEmpty() || name == m_localeName) return;
    m_localeName = name;
    m_list->setLocaleName(name);
    emit changed();
}

// Null when the services or their service is missing. Callers test it and answer with NotConnected
// or a failure text.
QqMusicClient* QqMusicContentDetailController::client() const {
    return m_services && m_services->service() ? m_services->service()->client() : nullptr;
}

QqMusicDeviceControl* QqMusicContentDetailController::control() const {
    return m_services && m_services->service() ? m_services->service()->deviceControl() : nullptr;
}

QString QqMusicContentDetailController::ui(const QString& text) const {
    return localizeHardcodedUiText(UiTextContext::forLocale(QLocale(m_localeName)), text);
}

// Callers pass text that is not localized yet, either a fixed string or the message of a failed
// reply; the translation happens here.
void QqMusicContentDetailController::say(const QString& text) {
    emit toast(localizeUiError(UiTextContext::forLocale(QLocale(m_localeName)), text));
}

// ---- what the page shows ----------------------------------------------------------------

QString QqMusicContentDetailController::songsState() const {
    switch (loadState()->phase()) {
    case StreamingLoadState::Phase::Failed:
    // A detail held from before stays over a reload that failed: its songs, or none.
    case StreamingLoadState::Phase::SignedOut: return m_detail ? QStringLiteral("empty") : QStringLiteral("retry");
    case StreamingLoadState::Phase::Empty: return QStringLiteral("empty");
    case StreamingLoadState::Phase::Loaded: return QStringLiteral("rows");
    // Idle is reported as loading, so a page that has not begun its first load does not look like
    // an empty list.
    case StreamingLoadState::Phase::Idle:
    case StreamingLoadState::Phase::Loading: break;
    }
    return QStringLiteral("loading");
}

bool QqMusicContentDetailController::loading() const { return loadState()->loading(); }
bool QqMusicContentDetailController::loadingMore() const { return model()->loadingMore(); }
QString QqMusicContentDetailController::error() const { return loadState()->message(); }
StreamingLoadState* QqMusicContentDetailController::loadState() const { return m_list->state(); }

// The order is the item's title if the preview is preferred, then the detail's, then a fixed name,
// then the item's. A daily list whose detail has no title thus shows the fixed name even if the
// item carries one.
QString QqMusicContentDetailController::title() const {
    if (prefersPreview() && !m_item.title.trimmed().isEmpty()) return m_item.title.trimmed();
    if (m_detail && !m_detail->title.trimmed().isEmpty()) return m_detail->title;
    if (m_kind == Kind::daily) return ui(QStringLiteral("每日30首"));
    if (m_kind == Kind::personal) return ui(QStringLiteral("猜你喜欢"));
    return m_item.title;
}

// Follows the same order as title(). The answer changes with m_detail and m_item, so the gradient
// has to be told again after either was replaced for a load.
QString QqMusicContentDetailController::coverUrl() const {
    if (prefersPreview() && !m_item.artworkUrl.trimmed().isEmpty()) return m_item.artworkUrl.trimmed();
    if (m_detail && !m_detail->artworkUrl.trimmed().isEmpty()) return m_detail->artworkUrl;
    return m_item.artworkUrl;
}

QString QqMusicContentDetailController::cover() const { return QqMusicListRules::coverSource(coverUrl()); }

QString QqMusicContentDetailController::description() const {
    // With the preview preferred, an empty preview text stays empty; there is no fall back to the
    // detail's description.
    if (prefersPreview()) return m_item.previewDescription.trimmed();
    return m_detail ? m_detail->description.trimmed() : QString();
}

// The first song with a singer id, a singer mid or an artist name decides. If that song has only
// an id, the item's artist is returned and later songs are not looked at. viewAlbumArtist picks
// its song by the same test, so the name shown and the artist opened come from the same song.
QString QqMusicContentDetailController::artistName() const {
    if (m_kind != Kind::album) return {};
    if (m_detail)
        for (const QqMusicItem& song : m_detail->items)
            if (!song.singerId.isEmpty() || !song.singerMid.isEmpty() || !song.artist.trimmed().isEmpty())
                return song.artist.trimmed().isEmpty() ? m_item.artist.trimmed() : song.artist.trimmed();
    return m_item.artist.trimmed();
}

// The newest knowledge wins: an answer to a collect request, then the loaded detail, then the
// value the page was opened with.
bool QqMusicContentDetailController::collected() const {
    if (m_collectedOverride) return *m_collectedOverride;
    if (m_detail) return m_detail->isCollected;
    return m_initiallyCollected.value_or(false);
}

bool QqMusicContentDetailController::collectedKnown() const {
    // Only an initial true counts as known. A page opened with false has to wait for its detail
    // before toggleCollect does anything.
    return m_collectedOverride || m_detail || m_initiallyCollected.value_or(false);
}

// The first id that is not blank wins: with no detail, a folderId of " " and a resourceId of "88",
// the result is "88". Other kinds get an empty string, which runPlay reads as having no folder to
// play from.
QString QqMusicContentDetailController::playlistFolderId() const {
    if (m_kind != Kind::playlist) return {};
    for (const QString& s : {m_detail ? m_detail->folderId : QString(), m_item.folderId, m_item.resourceId})
        if (!s.trimmed().isEmpty()) return s.trimmed();
    return m_item.id.trimmed();
}

QString QqMusicContentDetailController::resolvedAlbumId() const {
    if (m_detail && !m_detail->albumId.trimmed().isEmpty()) return m_detail->albumId.trimmed();
    // Unlike the playlist id, this does not fall back to m_item.id, so the result can be empty and
    // callers that need it check first.
    return (!m_item.albumId.trimmed().isEmpty() ? m_item.albumId : m_item.resourceId).trimmed();
}

QString QqMusicContentDetailController::resolvedAlbumMid() const {
    if (m_detail && !m_detail->albumMid.trimmed().isEmpty()) return m_detail->albumMid.trimmed();
    return m_item.albumMid.trimmed();
}

// Only a whole number from 1 up passes. "0042" becomes "42", while "0", an empty string or letters
// give an empty string, and runPlay then needs the album mid to play from the source.
QString QqMusicContentDetailController::playbackAlbumId() const {
    bool ok = false;
    const qlonglong id = resolvedAlbumId().toLongLong(&ok);
    return ok && id >= 1 ? QString::number(id) : QString();
}

// An audiobook part that is not marked playable may still be sent if it has a song id or mid.
bool QqMusicContentDetailController::canSubmit(const QqMusicItem& item) const {
    return item.isPlayable() || (audiobook() && (!item.songId.isEmpty() || !item.songMid.isEmpty()));
}

// Songs that cannot be submitted are left out, so positions here differ from row numbers: if row 0
// is dropped, row 1 becomes index 0. playRow uses the unfiltered songs for that reason.
QList<QqMusicItem> QqMusicContentDetailController::playbackItems() const {
    QList<QqMusicItem> out;
    if (m_detail)
        for (const QqMusicItem& i : m_detail->items)
            if (canSubmit(i)) out.append(i);
    return out;
}

bool QqMusicContentDetailController::rowAvailable(int row) const {
    if (!m_detail || row < 0 || row >= m_detail->items.size()) return false;
    const QqMusicItem& i = m_detail->items.at(row);
    // fetchPage marks its rows by the same rule. Change both together, or a row could look
    // playable and ignore the press.
    return m_kind == Kind::album ? canSubmit(i) : i.isPlayable();
}

// ---- loading ------------------------------------------------------------------------------

void QqMusicContentDetailController::start() {
    if (m_started) return;
    // From here on, setItem and setDetailKind restart the list when the list they name changes;
    // before this they only store their values.
    m_started = true;
    // The spacing counts from the page's opening.
    if (m_kind == Kind::personal) m_lastPersonalMs = clock().nowMs();
    m_gradient->follow(coverUrl());
    load(false);
}

void QqMusicContentDetailController::restart() {
    // Raised first, so that a fetch still waiting cannot store its reply over the cleared state
    // below.
    ++m_generation;
    m_detail.reset();
    m_collectedOverride.reset();
    m_favoriteBusy = false;
    m_emptyStreak = 0;
    m_lastPersonalMs = m_kind == Kind::personal ? std::optional(clock().nowMs()) : std::nullopt;
    model()->setSource(makeSource());
    emit changed();
    // As when the page opened: once the new arguments have been drawn.
    QTimer::singleShot(0, this, [this, generation = m_generation] {
        // Several restarts in one turn lead to one load: if the generation goes from 4 to 5 before
        // the timers run, the first timer finds 4 outdated and returns.
        if (generation != m_generation) return;
        m_gradient->follow(coverUrl());
        load(false);
    });
}

void QqMusicContentDetailController::scrolled(double contentY, double contentHeight, double viewHeight) {
    // With content 3000 high in a view 800 high, the next page is asked for from kLoadMoreDistance
    // before position 2200.
    if (contentY >= contentHeight - viewHeight - kLoadMoreDistance) load(true);
}

// A first page is not asked for again while one is loading.
void QqMusicContentDetailController::load(bool more) {
    // A next page that failed waits for its footer's Retry.
    if (more) m_list->loadMore();
    else if (!loading()) m_list->reload();
}

QCoro::Task<Outcome<StreamingPage>> QqMusicContentDetailController::fetchPage(int index) {
    QPointer<QqMusicContentDetailController> self(this);
    // The cursor and page number to go on from live in m_detail. Without one, even an index above
    // 0 is served as a first page.
    const bool more = index > 0 && m_detail.has_value();
    // A first page supersedes whatever is still on its way.
    const quint64 generation = more ? m_generation : ++m_generation;
    if (m_kind == Kind::personal && !more) m_emptyStreak = 0;

    if (m_kind == Kind::personal) {
        const qint64 now = clock().nowMs();
        // If the last request was 400 ms ago, this waits kPersonalSpacingMs less 400.
        if (m_lastPersonalMs && now - *m_lastPersonalMs < kPersonalSpacingMs)
            co_await clock().sleep(kPersonalSpacingMs - (now - *m_lastPersonalMs));
        // A restart may have happened during the sleep. Checking before the next line keeps an
        // outdated fetch from moving the time stamp of the new list.
        if (!self || generation != m_generation) co_return Failure{OutcomeKind::Cancelled, {}};
        // Read again after the sleep, so the next spacing counts from when this request really
        // goes out.
        m_lastPersonalMs = clock().nowMs();
    }
    // Looked up after the sleep, because the services may have been replaced meanwhile.
    QqMusicClient* c = client();
    if (!c) co_return Failure{OutcomeKind::NotConnected, {}};
    // Reads m_detail unchecked, so it may only be called when more is true. A held page 2 that
    // names no next page gives 3.
    const auto nextNumber = [this] {
        return m_detail->nextPage ? *m_detail->nextPage : m_detail->page + 1;
    };
    // setItem can replace m_item while the request waits; this copy lives in the coroutine and
    // stays unchanged.
    const QqMusicItem opened = m_item;
    Outcome<QqMusicContentDetailData> reply;
    switch (m_kind) {
    case Kind::playlist: reply = co_await c->getPlaylistDetail(more ? m_detail->cursor : QString(), opened); break;
    case Kind::album: reply = co_await c->getAlbumDetail(opened, more ? nextNumber() : 0); break;
    case Kind::daily: reply = co_await c->getDailySongs(); break;
    case Kind::personal: reply = co_await c->getPersonalSongs(); break;
    case Kind::rank: reply = co_await c->getRankDetail(more ? nextNumber() : 0, opened); break;
    }
    // restart clears m_detail and raises the generation together, so a next page that passes this
    // check still has the detail it continues.
    if (!self || generation != m_generation) co_return Failure{OutcomeKind::Cancelled, {}};
    if (!reply) {
        // The header, its collected state and the songs shown keep their last known values.
        qqDetailLog(u"load failed: "_qs + reply.message());
        co_return reply.failure();
    }
    // Must be taken before show replaces m_detail. With 20 songs held and 35 after the merge, only
    // songs 20 to 34 become new rows.
    const int before = more ? int(m_detail->items.size()) : 0;
    if (m_kind == Kind::personal) {
        show(mergePersonal(more ? m_detail : std::nullopt, reply.value(), m_item, &m_emptyStreak));
    } else if (more) {
        show(QqMusicListRules::mergeDetailPage(*m_detail, reply.value()));
    } else {
        show(reply.value());
    }
    // A fresh first page brings its own collected state, which now takes over from the last
    // confirmed toggle.
    if (!more) m_collectedOverride.reset();
    StreamingPage page;
    for (qsizetype i = before; i < m_detail->items.size(); ++i) {
        const QqMusicItem& item = m_detail->items.at(i);
        page.rows.append(
            QqMusicRows::songRow(item, m_kind == Kind::album ? canSubmit(item) : item.isPlayable(), m_localeName));
    }
    // A playlist's first page is requested with an empty cursor. Going on without a cursor would
    // fetch that page again, so the list ends here even if the reply claims more.
    page.hasMore = m_detail->hasMore && !(m_kind == Kind::playlist && m_detail->cursor.isEmpty());
    page.nextCursor = m_detail->cursor;
    emit changed();
    co_return page;
}

void QqMusicContentDetailController::show(const QqMusicContentDetailData& detail) {
    // Stored before the gradient is told, because coverUrl() reads the new detail.
    m_detail = detail;
    // A page may bring another cover.
    m_gradient->follow(coverUrl());
}

QqMusicContentDetailData QqMusicContentDetailController::mergePersonal(
    const std::optional<QqMusicContentDetailData>& current, const QqMusicContentDetailData& reply,
    const QqMusicItem& opened, int* emptyStreak) {
    // The first batch starts from the opened item itself, so that song leads the list and the
    // reply's songs follow it.
    const QList<QqMusicItem> start = current ? current->items : QList<QqMusicItem>{opened};
    const QqMusicListRules::Merged merged = QqMusicListRules::mergeByDetailKey(start, reply.items);
    *emptyStreak = merged.added == 0 ? *emptyStreak + 1 : 0;
    QqMusicContentDetailData out = reply;
    out.items = merged.items;
    // Three replies in a row that add no new song end the list: a streak of 2 and another reply
    // without additions makes 3. A single new song sets the streak back to 0.
    out.hasMore = reply.hasMore && *emptyStreak < 3;
    const auto first = [](std::initializer_list<QString> texts) {
        for (const QString& t : texts)
            if (!t.isEmpty()) return t;
        return QString();
    };
    out.title = first({reply.title, current ? current->title : QString(), QStringLiteral("猜你喜欢")});
    out.description = first({reply.description, current ? current->description : QString()});
    // Here the opened item comes before the reply, unlike title and description, so its cover
    // stays the same from batch to batch.
    out.artworkUrl = first({opened.artworkUrl, reply.artworkUrl, current ? current->artworkUrl : QString()});
    // Tags and counts missing from a later batch keep the values of the earlier ones.
    if (reply.tags.isEmpty() && current) out.tags = current->tags;
    if (!reply.favoriteCount && current) out.favoriteCount = current->favoriteCount;
    if (!reply.listenCount && current) out.listenCount = current->listenCount;
    if (!reply.songCount && current) out.songCount = current->songCount;
    return out;
}

// ---- actions ------------------------------------------------------------------------------

void QqMusicContentDetailController::playAll() {
    if (playbackItems().isEmpty())
        return say(audiobook() ? QStringLiteral("暂无可播放节目") : QStringLiteral("暂无可播放歌曲"));
    m_list->playAll();
}

void QqMusicContentDetailController::shuffleAll() {
    // A shuffle is a play of the whole list: held back where Play All is.
    if (!m_list->canPlayAll()) return;
    // This is a copy, so the page keeps its order and only the queue sent to the player is
    // shuffled.
    QList<QqMusicItem> items = playbackItems();
    if (items.isEmpty()) return say(QStringLiteral("暂无可播放歌曲"));
    std::shuffle(items.begin(), items.end(), *QRandomGenerator::global());
    Async::startDetached(runShuffle(std::move(items)), "QQ Music detail shuffle");
}

QCoro::Task<Outcome<>> QqMusicContentDetailController::checkSignIn() { return QqMusicRows::checkSignIn(m_services); }

// The filtered songs are only sent when runPlay finds no playlist or album id to play from.
QCoro::Task<Outcome<>> QqMusicContentDetailController::playList() { return runPlay(playbackItems(), 0, false); }

// The songs are taken by value, so the coroutine owns them while it waits for the sign-in and the
// player.
QCoro::Task<> QqMusicContentDetailController::runShuffle(QList<QqMusicItem> items) {
    QPointer<QqMusicContentDetailController> self(this);
    // A shuffled list starts nowhere known: no row prepares, but the sign-in is asked as for any play.
    const Outcome<> check = co_await StreamingListPage::signInWithin(checkSignIn(), m_list->feedback()->clock());
    if (!self) co_return;
    if (!check) {
        // signInMessage already takes the locale, so its text goes out directly and not through
        // say().
        if (check.kind() != OutcomeKind::Cancelled) emit toast(StreamingFailureText::signInMessage(check.failure(), m_localeName));
        co_return;
    }
    const Outcome<> answer = co_await runPlay(std::move(items), 0, true);
    if (self && !answer && answer.kind() != OutcomeKind::Cancelled) say(answer.message());
}

QCoro::Task<Outcome<>> QqMusicContentDetailController::runPlay(QList<QqMusicItem> items, int index, bool shuffled) {
    QqMusicDeviceControl* c = control();
    if (!c) co_return Failure{OutcomeKind::NotConnected, {}};
    QPointer<QqMusicContentDetailController> self(this);
    QqMusicDeviceControl::Reply reply;
    const QString folder = playlistFolderId();
    // Playing by id leaves the items and the index unused. A shuffled list must skip both id
    // branches, as its order exists only in the items.
    if (!shuffled && m_kind == Kind::playlist && !folder.isEmpty()) {
        reply = co_await c->playPlaylistSource(folder);
    } else if (!shuffled && m_kind == Kind::album && (!playbackAlbumId().isEmpty() || !resolvedAlbumMid().isEmpty())) {
        reply = co_await c->playAlbumSource(playbackAlbumId(), resolvedAlbumMid());
    } else {
        reply = co_await c->playPlaylist(items, index, !shuffled && audiobook());
    }
    if (!self) co_return Failure{OutcomeKind::Cancelled, {}};
    co_return QqMusicListingRules::playAnswer(reply);
}

void QqMusicContentDetailController::activate(int row) {
    // A press on a row that cannot be played does nothing and shows no message.
    if (!rowAvailable(row)) return;
    m_list->play(row);
}

QCoro::Task<Outcome<>> QqMusicContentDetailController::playRow(StreamingRow, int row) {
    QqMusicDeviceControl* c = control();
    if (!c || !m_detail || row < 0 || row >= m_detail->items.size()) co_return Failure{OutcomeKind::NotConnected, {}};
    QPointer<QqMusicContentDetailController> self(this);
    // Copied because a reload may replace m_detail while the player is asked. It keeps the
    // unplayable songs too, since row counts them.
    const QList<QqMusicItem> items = m_detail->items;
    const QqMusicItem song = items.at(row);
    QqMusicPageRules::PlayOptions options{.queueSize = int(items.size()), .selectedIndex = row};
    // Ids are filled in only for the matching kind; for daily, personal and rank lists the route
    // is chosen without a folder or album.
    if (m_kind == Kind::playlist) options.playlistFolderId = playlistFolderId();
    if (m_kind == Kind::album) {
        options.albumId = playbackAlbumId();
        options.albumMid = resolvedAlbumMid();
        options.allowIdentityFallback = audiobook();
    }
    QqMusicDeviceControl::Reply reply;
    switch (QqMusicPageRules::playRoute(song, options)) {
    case QqMusicPageRules::PlayRoute::notPlayable: co_return Failure{OutcomeKind::Refused, QStringLiteral("暂无可播放歌曲")};
    case QqMusicPageRules::PlayRoute::playlistSource:
        reply = co_await c->playPlaylistSource(options.playlistFolderId, song);
        break;
    case QqMusicPageRules::PlayRoute::albumSource:
        reply = co_await c->playAlbumSource(options.albumId, options.albumMid, song);
        break;
    case QqMusicPageRules::PlayRoute::queue:
        reply = co_await c->playPlaylist(items, row, options.allowIdentityFallback);
        break;
    default: reply = co_await c->playSingle(song, options.allowIdentityFallback); break;
    }
    if (!self) co_return Failure{OutcomeKind::Cancelled, {}};
    co_return QqMusicListingRules::playAnswer(reply);
}

void QqMusicContentDetailController::pressSecond() {
    if (shuffles()) shuffleAll();
    else toggleCollect();
}

void QqMusicContentDetailController::toggleCollect() {
    if (m_favoriteBusy || (m_kind != Kind::playlist && m_kind != Kind::album)) return;
    // Toggling a state nobody knows could only guess at what the user wants.
    if (!collectedKnown()) return;
    if (m_kind == Kind::album && resolvedAlbumId().isEmpty())
        return say(audiobook() ? QStringLiteral("听书内容标识不可用") : QStringLiteral("专辑标识不可用"));
    if (m_kind == Kind::playlist && playlistFolderId().isEmpty()) return say(QStringLiteral("歌单标识不可用"));
    // Set before the coroutine starts, so a second press is dropped until runCollect clears it.
    m_favoriteBusy = true;
    emit changed();
    // The wanted state is the opposite of what the page shows at the moment of the press.
    Async::startDetached(runCollect(!collected()), "QQ Music detail collect");
}

QCoro::Task<> QqMusicContentDetailController::runCollect(bool wanted) {
    QPointer<QqMusicContentDetailController> self(this);
    QqMusicClient* c = client();
    // Stays empty until the request is answered. It holds the state the reply confirmed, which
    // need not be the wanted one.
    std::optional<bool> confirmed;
    QString failure;
    if (!c) {
        failure = QStringLiteral("收藏状态更新失败");
    } else if (m_kind == Kind::playlist) {
        confirmed = co_await c->setPlaylistFavorite(playlistFolderId(), wanted);
        if (!confirmed) failure = QStringLiteral("收藏状态更新失败");
    } else {
        const Outcome<bool> r = co_await c->setAlbumFavorite(resolvedAlbumId(), wanted);
        if (r) confirmed = r.value();
        else failure = r.message();
    }
    if (!self) co_return;
    // This asks whether there is an answer, not whether it is true: a confirmed false is a
    // successful removal and is stored as well.
    if (confirmed) m_collectedOverride = confirmed;
    else say(failure);
    // Cleared after a failure too, so the user can try again.
    m_favoriteBusy = false;
    emit changed();
}


void QqMusicContentDetailController::openDescription() {
    const QString text = description();
    if (text.isEmpty()) return;
    // Only playlists have an introduction route here; for other kinds the page is told by signal
    // and decides itself how to show the text.
    if (m_kind != Kind::playlist) return emit descriptionRequested();
    QVariantMap props{{"title", title()},
                      {"description", text},
                      {"coverUrl", coverUrl()},
                      {"tags", m_detail ? m_detail->tags : QStringList()},
                      {"introductionKind", "playlist"}};
    // The counts are added only if known, so a missing key means unknown and not zero.
    if (m_detail && m_detail->favoriteCount) props.insert("favoriteCount", *m_detail->favoriteCount);
    if (m_detail && m_detail->listenCount) props.insert("listenCount", *m_detail->listenCount);
    emit openRoute(QStringLiteral("QqMusicIntroductionPage"), props);
}

void QqMusicContentDetailController::openArtist() { Async::startDetached(runOpenArtist(), "QQ Music detail singer"); }

QCoro::Task<> QqMusicContentDetailController::runOpenArtist() {
    QPointer<QqMusicContentDetailController> self(this);
    const Outcome<> opened = co_await viewAlbumArtist();
    // The NotConnected and Cancelled failures of viewAlbumArtist carry no text and so end
    // silently; a singer that was not found is reported.
    if (self && !opened && !opened.message().isEmpty()) say(opened.message());
}

QCoro::Task<Outcome<>> QqMusicContentDetailController::viewAlbumArtist() {
    QqMusicClient* c = client();
    if (!c) co_return Failure{OutcomeKind::NotConnected, {}};
    QPointer<QqMusicContentDetailController> self(this);
    std::optional<QqMusicItem> source;
    if (m_detail)
        for (const QqMusicItem& song : m_detail->items)
            if (!song.singerId.isEmpty() || !song.singerMid.isEmpty() || !song.artist.trimmed().isEmpty()) {
                source = song;
                break;
            }
    if (!source) {
        // No loaded song names a singer, so a song is made up from the album's title, artist and
        // singer ids to have something to resolve.
        QqMusicItem song;
        song.title = title();
        song.artist = artistName();
        song.resourceType = QStringLiteral("song");
        song.singerId = m_item.singerId;
        song.singerMid = m_item.singerMid;
        song.playable = true;
        source = song;
    }
    const std::optional<QqMusicItem> singer = co_await c->resolveArtistForSong(*source);
    if (!self) co_return Failure{OutcomeKind::Cancelled, {}};
    if (!singer) co_return Failure{OutcomeKind::Failed, QStringLiteral("未找到对应艺人")};
    // The singer's own id field is used if the reply leaves singerId empty.
    const QVariantMap artist{{"id", singer->singerId.isEmpty() ? singer->id : singer->singerId},
                             {"name", singer->title},
                             {"mid", singer->singerMid},
                             {"artworkUrl", QString()},
                             {"resourceId", singer->resourceId}};
    emit openRoute(QStringLiteral("QqMusicArtistDetailPage"), {{"artist", artist}, {"initiallyFollowed", false}});
    co_return Outcome<>();
}

// ---- the more sheet -----------------------------------------------------------------------

void QqMusicContentDetailController::openMore() {
    if (!showsMore()) return;
    const bool album = m_kind == Kind::album;
    QqMusicListSheet::Header header{title(), album ? artistName() : m_item.subtitle, coverUrl()};
    // Plain calls into the page's own coroutines: nothing the sheet holds outlives a request.
    QqMusicListSheet::Actions actions{[this] { return addAllToQueue(); }, [this](bool wanted) { return setCollected(wanted); },
                                      {}};
    // Playlists leave this action unset, as they have no single artist to open.
    if (album) actions.openArtist = [this] { return viewAlbumArtist(); };
    QPointer<QqMusicContentDetailController> self(this);
    auto* sheet = new QqMusicListSheet(album ? QqMusicListSheet::Kind::album : QqMusicListSheet::Kind::playlist,
                                       std::move(header), collected(), std::move(actions),
                                       [self](const QString& text) {
                                           if (self) self->say(text);
                                       },
                                       this);
    // The old sheet may still be in the middle of a call that led here. deleteLater removes it
    // only once control is back in the event loop.
    if (m_moreSheet) m_moreSheet->deleteLater();
    m_moreSheet = sheet;
    emit moreSheetChanged();
}

QCoro::Task<Outcome<QqMusicDeviceControl::Reply>> QqMusicContentDetailController::addAllToQueue() {
    const QList<QqMusicItem> items = playbackItems();
    if (items.isEmpty()) co_return Failure{OutcomeKind::Refused, QStringLiteral("暂无可添加的歌曲")};
    QqMusicDeviceControl* c = control();
    // Without a device control the caller gets a default Reply inside a successful Outcome, so it
    // has to look at the Reply itself.
    if (!c) co_return QqMusicDeviceControl::Reply{};
    co_return co_await c->addToCurrentPlaylist(items, audiobook());
}

// The sheet's counterpart to runCollect. It returns failures to its caller and shows no toast, and
// it writes the same m_collectedOverride, so the page and the sheet's request end in one state.
QCoro::Task<Outcome<bool>> QqMusicContentDetailController::setCollected(bool wanted) {
    QPointer<QqMusicContentDetailController> self(this);
    QqMusicClient* c = client();
    Outcome<bool> confirmed;
    if (m_kind == Kind::playlist) {
        const QString folder = playlistFolderId();
        if (folder.isEmpty()) co_return Failure{OutcomeKind::Refused, QStringLiteral("歌单标识不可用")};
        std::optional<bool> state;
        if (c) state = co_await c->setPlaylistFavorite(folder, wanted);
        confirmed = state ? Outcome<bool>(*state) : Outcome<bool>(Failure{OutcomeKind::Refused, QStringLiteral("收藏状态更新失败")});
    } else {
        const QString albumId = resolvedAlbumId();
        if (albumId.isEmpty()) co_return Failure{OutcomeKind::Refused, QStringLiteral("专辑标识不可用")};
        if (!c) co_return Failure{OutcomeKind::NotConnected, QStringLiteral("收藏状态更新失败")};
        confirmed = co_await c->setAlbumFavorite(albumId, wanted);
    }
    // As in runCollect, a confirmed false passes this test. The outcome is still returned if the
    // controller is gone; only the members are left alone.
    if (self && confirmed) {
        m_collectedOverride = confirmed.value();
        emit changed();
    }
    co_return confirmed;
}
StreamingSongActions* QqMusicContentDetailController::songActions() const { return QqMusicRows::songActions(m_services); }

#include "moc_qq_music_content_detail_controller.cpp"
