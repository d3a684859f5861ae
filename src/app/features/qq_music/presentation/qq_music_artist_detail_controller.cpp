/*
 * Drives a singer's page by joining two paged sources, songs and albums, to one shared list page
 * and adding the header, follow and queue actions. The songs source also brings the header: each
 * reply carries a callback that updates `m_detail`, from which the name, cover, description and
 * follow state are read, with the opening singer as fallback. Plays go through the list page,
 * which uses this object as its road for sign-in and the actual play. The asynchronous steps that
 * touch the page after waiting hold a QPointer to it and check that first.
 */
#include "features/qq_music/presentation/qq_music_artist_detail_controller.h"
#include "presentation/widgets/app_clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "features/qq_music/data/qq_music_client.h"
#include "features/qq_music/data/qq_music_device_control.h"
#include "features/qq_music/data/qq_music_values.h"
#include "features/qq_music/presentation/qq_music_row_marks.h"
#include "features/qq_music/presentation/qq_music_screens.h"
#include "features/qq_music/qq_music_service.h"
#include "core/async/clock.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include <QLocale>

namespace {
// Null when the page has no services or these have no service yet. Callers must check the result;
// most turn null into a NotConnected failure.
QqMusicClient* qqArtistPageClient(QqMusicPageServices* s) {
    return s && s->service() ? s->service()->client() : nullptr;
}
QqMusicDeviceControl* qqArtistPageControl(QqMusicPageServices* s) {
    return s && s->service() ? s->service()->deviceControl() : nullptr;
}
QString qqArtistPicked(const QString& reply, const QString& previous) {
    return reply.isEmpty() ? previous : reply;
}
}  // namespace

QqMusicArtistDetailController::QqMusicArtistDetailController(QObject* parent)
    : QqMusicArtistDetailController(AppClock::forPages(), parent) {}

// The sources are built first, then handed to the list page, so their loaders read `m_services`
// and `m_artist` at load time rather than now. Services and singer can therefore be set after
// construction.
QqMusicArtistDetailController::QqMusicArtistDetailController(Clock& clock, QObject* parent)
    : QObject(parent), m_marks(new RegistryRowMarks(this)) {
    using Reply = QqMusicListingSource::Reply;
    auto songs = std::make_unique<QqMusicListingSource>(
        [this](int page, QString) -> QCoro::Task<Outcome<Reply>> {
            QqMusicClient* client = qqArtistPageClient(m_services);
            if (!client) co_return Failure{OutcomeKind::NotConnected, QStringLiteral("QQ音乐艺人详情加载失败")};
            QPointer<QqMusicArtistDetailController> self(this);
            // Always by the singer the page was opened with.
            const Outcome<QqMusicArtistDetailData> read = co_await client->getArtistDetail(m_artist, page);
            if (!read.ok()) co_return read.failure();
            const QqMusicArtistDetailData d = read.value();
            QqMusicSearchPageData out;
            out.page = d.page;
            out.pageSize = d.pageSize;
            out.hasMore = d.hasMore;
            out.nextPage = d.nextPage;
            out.items = d.items;
            // The header update travels with the reply as a callback instead of being applied
            // here. It captures the data by value, since it outlives this coroutine's locals, and
            // checks `self` because the page may be gone when it runs.
            co_return Reply{out, [self, d](bool more) {
                                if (!self) return;
                                if (more && self->m_detail) {
                                    const QqMusicArtistDetailData& old = *self->m_detail;
                                    // Starts from the new reply, so fields not listed below, such
                                    // as `isCollected`, take the new page's value. Only the five
                                    // texts fall back to the old header when empty.
                                    QqMusicArtistDetailData merged = d;
                                    merged.title = qqArtistPicked(d.title, old.title);
                                    merged.description = qqArtistPicked(d.description, old.description);
                                    merged.artworkUrl = qqArtistPicked(d.artworkUrl, old.artworkUrl);
                                    merged.singerId = qqArtistPicked(d.singerId, old.singerId);
                                    merged.singerMid = qqArtistPicked(d.singerMid, old.singerMid);
                                    self->m_detail = merged;
                                } else {
                                    self->m_detail = d;
                                    // A first page brings a fresh follow state from the player, so
                                    // the state remembered from the last toggle must stop hiding
                                    // it. A next page leaves that state in place.
                                    self->m_followedOverride.reset();
                                }
                                self->m_detail->items.clear();  // the list holds them
                                emit self->headerChanged();
                                emit self->followChanged();
                            }};
        },
        QqMusicListingRules::artistDetailItemKey,
        [](const QqMusicItem& item) { return QqMusicRows::songRow(item, item.isPlayable(), std::nullopt); });
    auto albums = std::make_unique<QqMusicListingSource>(
        [this](int page, QString) -> QCoro::Task<Outcome<Reply>> {
            QqMusicClient* client = qqArtistPageClient(m_services);
            if (!client) co_return Failure{OutcomeKind::NotConnected, QStringLiteral("QQ音乐艺人专辑加载失败")};
            // Unlike the songs, albums are requested with `identity()`, so once a header has
            // arrived its reported id and mid are used. Nothing of this page is touched after the
            // wait, so no `self` check is needed here.
            const Outcome<QqMusicSearchPageData> read = co_await client->getArtistAlbums(identity(), page);
            if (!read.ok()) co_return read.failure();
            co_return Reply{read.value(), {}};
        },
        QqMusicListingRules::artistDetailItemKey,
        [](const QqMusicItem& item) { return QqMusicRows::songRow(item, false, std::nullopt); });
    albums->setMergedPaging(QqMusicListingSource::MergedPaging::replyWithoutCursor);
    // The plain pointers are taken before the unique pointers are moved into the list page, which
    // owns the sources from then on.
    m_songs = songs.get();
    m_albums = albums.get();
    std::vector<std::unique_ptr<StreamingPageSource>> sources;
    // The push order must follow the `Tab` enum, because `songs()` and `albums()` look up their
    // rows by its values.
    sources.push_back(std::move(songs));
    sources.push_back(std::move(albums));
    m_list = new StreamingListPage(clock, *this, std::move(sources), this);
    m_list->setLocaleName(m_localeName);
    m_list->useMarks(m_marks);
    connect(m_list, &StreamingListPage::said, this, &QqMusicArtistDetailController::toast);
    connect(m_list, &StreamingListPage::tabChanged, this, &QqMusicArtistDetailController::tabChanged);
}

QqMusicArtistDetailController::~QqMusicArtistDetailController() = default;


void QqMusicArtistDetailController::setLocaleName(const QString& name) {
    // An empty name is ignored, so the page keeps its last usable locale.
    if (name.isEmpty() || name == m_localeName) return;
    m_localeName = name;
    m_list->setLocaleName(name);
    emit servicesChanged();
}

void QqMusicArtistDetailController::setServices(QqMusicPageServices* services) {
    if (m_services == services) return;
    m_services = services;
    // The list's own pending play marks its row; the player's report ends it.
    QqMusicRows::followPlayer(*m_marks, services, false);
    QqMusicRows::sharePendingPlay(*m_list, services);
    emit servicesChanged();
}

QVariantMap QqMusicArtistDetailController::artist() const {
    return {{"id", m_artist.id}, {"name", m_artist.name}, {"mid", m_artist.mid}, {"artworkUrl", m_artist.artworkUrl},
            {"resourceId", m_artist.resourceId}};
}

// Replaces only the opening singer and starts no load. Texts already reported in `m_detail` still
// take precedence over it.
void QqMusicArtistDetailController::setArtist(const QVariantMap& artist) {
    m_artist = QqMusicArtist::fromJson(QJsonObject::fromVariantMap(artist));
    emit headerChanged();
}

void QqMusicArtistDetailController::setInitiallyFollowed(bool followed) {
    if (m_initiallyFollowed == followed) return;
    m_initiallyFollowed = followed;
    emit followChanged();
}

QString QqMusicArtistDetailController::name() const {
    // A title of only spaces counts as not reported, so the opening name shows instead.
    const QString reported = m_detail ? m_detail->title.trimmed() : QString();
    return reported.isEmpty() ? m_artist.name : reported;
}

QString QqMusicArtistDetailController::coverUrl() const {
    const QString reported = m_detail ? m_detail->artworkUrl.trimmed() : QString();
    return reported.isEmpty() ? m_artist.artworkUrl : reported;
}

// The state confirmed by the last toggle comes first, then the loaded header, and the opening
// value only until a header exists.
bool QqMusicArtistDetailController::followed() const {
    if (m_followedOverride) return *m_followedOverride;
    if (m_detail) return m_detail->isCollected;
    return m_initiallyFollowed;
}

// Id and mid fall back separately: a reported id "12" with an empty mid, on a page opened with mid
// "abc", gives "12" and "abc".
QqMusicArtist QqMusicArtistDetailController::identity() const {
    QqMusicArtist a;
    const QString id = m_detail ? m_detail->singerId.trimmed() : QString();
    const QString mid = m_detail ? m_detail->singerMid.trimmed() : QString();
    a.id = id.isEmpty() ? m_artist.id : id;
    a.mid = mid.isEmpty() ? m_artist.mid : mid;
    a.name = name();
    a.artworkUrl = coverUrl();
    a.resourceId = m_artist.resourceId;
    return a;
}

QString QqMusicArtistDetailController::singerIdText() const {
    const std::optional<qint64> id = QqMusicValues::nullableInteger(identity().id.trimmed());
    // Zero and negative ids become empty text, which `playList` takes as having no id.
    return id && *id >= 1 ? QString::number(*id) : QString();
}

void QqMusicArtistDetailController::selectTab(int tab) {
    // Both tabs load at the start; one that failed loads again when shown.
    m_list->setTab(tab);
}

void QqMusicArtistDetailController::refresh() {
    // A tab that is still loading is left alone, so pulling again does not restart it, while the
    // other tab can still reload.
    for (StreamingRowModel* rows : {songs(), albums()})
        if (!rows->state()->loading()) rows->reload();
}

void QqMusicArtistDetailController::loadMore() {
    // The shown tab's own source decides, so an exhausted songs list does not stop the albums from
    // loading further.
    if (!(selectedTab() == songsTab ? m_songs : m_albums)->mayLoadMore()) return;
    m_list->loadMore();
}

void QqMusicArtistDetailController::toggleFollow() {
    if (m_followBusy) return;
    const QString reported = m_detail ? m_detail->singerId.trimmed() : QString();
    const QString idText = reported.isEmpty() ? m_artist.id.trimmed() : reported;
    const std::optional<qint64> id = QqMusicValues::nullableInteger(idText);
    // The follow request takes a numeric id only; a mid alone is not enough and ends in the toast.
    if (!id || *id < 1) {
        emit toast(ui(QStringLiteral("艺人信息不完整，暂时无法收藏")));
        return;
    }
    // Set before the task starts, so a second tap returns at the guard above while the first
    // request is still running.
    m_followBusy = true;
    emit followChanged();
    Async::startDetached(runFollow(!followed(), QString::number(*id)), "qq singer follow");
}

// Sends the wanted state and then stores what the player confirmed, which may differ from it. A
// failure leaves the shown state as it was.
QCoro::Task<> QqMusicArtistDetailController::runFollow(bool wanted, QString singerId) {
    QPointer<QqMusicArtistDetailController> self(this);
    QqMusicClient* client = qqArtistPageClient(m_services);
    const Outcome<bool> confirmed = client ? co_await client->setArtistFavorite(wanted, singerId)
                                           : Outcome<bool>(Failure{OutcomeKind::NotConnected, {}});
    // The page may have been closed during the wait; no member may be touched before this check.
    if (!self) co_return;
    if (confirmed.ok()) {
        m_followedOverride = confirmed.value();
        emit toast(ui(confirmed.value() ? QStringLiteral("已收藏艺人") : QStringLiteral("已取消收藏艺人")));
    } else {
        emit toast(uiError(confirmed.message()));
    }
    // Reached after success and failure alike; otherwise the follow button would stay inert. It is
    // cleared before the signal so that listeners read the new value.
    m_followBusy = false;
    emit followChanged();
}

// Covers only the songs loaded so far, in list order.
QList<QqMusicItem> QqMusicArtistDetailController::playableSongs() const {
    QList<QqMusicItem> playable;
    for (const QqMusicItem& i : m_songs->items())
        if (i.isPlayable()) playable.append(i);
    return playable;
}

void QqMusicArtistDetailController::playAll() {
    // Needs at least one loaded playable song, even though `playList` may send just the singer's
    // id and mid.
    if (playableSongs().isEmpty()) return;
    m_list->playAll();
}

QCoro::Task<Outcome<>> QqMusicArtistDetailController::checkSignIn() { return QqMusicRows::checkSignIn(m_services); }

QCoro::Task<Outcome<>> QqMusicArtistDetailController::playList() {
    QPointer<QqMusicArtistDetailController> self(this);
    QqMusicDeviceControl* control = qqArtistPageControl(m_services);
    if (!control) co_return Failure{OutcomeKind::NotConnected, {}};
    const QString id = singerIdText(), mid = singerMidText();
    // With an id or a mid the player is asked to play the singer as a source, not limited to the
    // loaded pages. Without either, the loaded playable songs are sent, starting at index 0.
    const QqMusicDeviceControl::Reply reply = !id.isEmpty() || !mid.isEmpty() ? co_await control->playArtistSource(id, mid)
                                                                              : co_await control->playPlaylist(playableSongs(), 0);
    if (!self) co_return Failure{OutcomeKind::Cancelled, {}};
    co_return QqMusicListingRules::playAnswer(reply);
}

void QqMusicArtistDetailController::playSong(int row) {
    // The row counts in the songs list, so a call while the albums tab is shown is ignored.
    if (selectedTab() != songsTab || !m_songs->itemAt(row).isPlayable()) return;
    m_list->play(row);
}

QCoro::Task<Outcome<>> QqMusicArtistDetailController::playRow(StreamingRow, int row) {
    QPointer<QqMusicArtistDetailController> self(this);
    QqMusicDeviceControl* control = qqArtistPageControl(m_services);
    if (!control) co_return Failure{OutcomeKind::NotConnected, {}};
    // The full list is passed, unplayable songs included, because `row` is an index into it; with
    // the filtered list of `playableSongs()` the same number could mean another song.
    Outcome<> answer = co_await QqMusicListingRules::play(
        *control, m_songs->itemAt(row), m_songs->items(),
        {.selectedIndex = row, .singerId = singerIdText(), .singerMid = singerMidText()});
    // A page closed during the wait reports Cancelled rather than the player's answer.
    if (!self) co_return Failure{OutcomeKind::Cancelled, {}};
    co_return answer;
}


void QqMusicArtistDetailController::openAlbum(int row) {
    const QqMusicItem album = m_albums->itemAt(row);
    // The detail page is opened from the album's raw JSON, so an item without any has nothing to
    // show.
    if (album.raw.isEmpty()) return;
    emit openRoute(QStringLiteral("QqMusicContentDetailPage"),
                   {{"item", album.raw.toVariantMap()}, {"detailKind", "album"}, {"initiallyCollected", false}});
}

void QqMusicArtistDetailController::openDescription() {
    // `description()` is already trimmed, so a text of only spaces opens nothing either.
    if (description().isEmpty()) return;
    emit openRoute(QStringLiteral("QqMusicIntroductionPage"),
                   {{"title", name()}, {"description", description()}, {"coverUrl", coverUrl()},
                    {"tags", QStringList{}}, {"introductionKind", "artist"}});
}

void QqMusicArtistDetailController::addAllToQueue() {
    const QList<QqMusicItem> playable = playableSongs();
    if (playable.isEmpty()) {
        emit toast(ui(QStringLiteral("暂无可添加的歌曲")));
        return;
    }
    // The songs are passed by value, so list changes during the request do not affect what is
    // added.
    Async::startDetached(runAddAll(playable), "qq singer add all");
}

QCoro::Task<> QqMusicArtistDetailController::runAddAll(QList<QqMusicItem> items) {
    QPointer<QqMusicArtistDetailController> self(this);
    QqMusicDeviceControl* control = qqArtistPageControl(m_services);
    // Without a device control the task ends without a toast.
    if (!control) co_return;
    const QqMusicDeviceControl::Reply reply = co_await control->addToCurrentPlaylist(items);
    if (!self) co_return;
    // The reply can be empty, so that is tested before it is read; it must then be ok and also
    // count as a success for the client.
    const bool ok = reply && reply->ok() && QqMusicClient::isSuccess(*reply);
    emit toast(ui(ok ? QStringLiteral("已添加到当前播放列表") : QStringLiteral("添加到当前播放列表失败")));
}

// Translates when called, so a toast uses the locale set at that moment.
QString QqMusicArtistDetailController::ui(const QString& text) const {
    return localizeHardcodedUiText(UiTextContext::forLocale(QLocale(m_localeName)), text);
}

QString QqMusicArtistDetailController::uiError(const QString& text) const {
    return localizeUiError(UiTextContext::forLocale(QLocale(m_localeName)), text);
}
StreamingSongActions* QqMusicArtistDetailController::songActions() const { return QqMusicRows::songActions(m_services); }

#include "moc_qq_music_artist_detail_controller.cpp"
