#include "features/apple_music/presentation/apple_music_search_page_controller.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "providers/music_provider.h"
#include "features/apple_music/data/apple_music_api_client.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/services/commands/search_play_commands.h"
#include "features/apple_music/application/apple_music_search_state.h"
#include "features/apple_music/data/apple_music_clients.h"
#include "features/apple_music/data/apple_music_details.h"
#include "features/apple_music/presentation/apple_music_card_rules.h"
#include "features/apple_music/presentation/apple_music_page_song_actions.h"
#include "features/apple_music/presentation/apple_music_screens.h"
#include "features/apple_music/presentation/apple_music_section_controller.h"
#include "features/apple_music/presentation/apple_music_song_actions_controller.h"
#include "presentation/widgets/streaming/streaming_song_sheet_host.h"
#include <QJsonObject>

using AmSearchType = AppleMusicSearchState::Type;
using AmSearchDomain = AppleMusicSearchState::Domain;

namespace {
void amSearchPageLog(const QString& line) { qCDebug(lcUi).noquote() << QStringLiteral("[AppleMusicSearchPage] ") + line; }

AppleMusicQueueTrack amSearchQueueTrack(const AppleMusicItem& item) {
    AppleMusicQueueTrack t;
    t.id = item.id;
    t.type = item.type;
    t.title = item.title;
    t.subtitle = item.subtitle;
    t.artistName = item.subtitle.trimmed();
    t.artworkUrl = item.artworkUrl;
    t.targetUrl = item.url;
    t.playableSongId = item.playableSongId;
    t.playabilityKnown = item.playabilityKnown;
    t.hasPlayParameters = item.hasPlayParameters;
    t.isPlayable = item.isPlayable;
    return t;
}
}  // namespace

AppleMusicSearchPageController::AppleMusicSearchPageController(QObject* parent)
    : QObject(parent),
      m_songActions(new AppleMusicSongActionsController(this)),
      m_rowSheet(std::make_unique<AppleMusicRowSheet>(*m_songActions)) {}

AppleMusicSearchPageController::~AppleMusicSearchPageController() { *m_alive = false; }

void AppleMusicSearchPageController::setScreens(AppleMusicScreens* screens) {
    if (m_screens == screens) return;
    m_screens = screens;
    emit screensChanged();
    AppleMusicClients* clients = screens ? screens->clients() : nullptr;
    if (!clients || !screens->clock() || m_state) return;
    m_feedback = new StreamingPlayFeedback(*screens->clock(), this);
    connect(m_feedback, &StreamingPlayFeedback::failed, this, [this](const QString& text) { showSnack(false, text); });
    connect(this, &AppleMusicSearchPageController::changed, m_feedback, [this] { m_feedback->setLocaleName(m_localeName); });
    m_feedback->setLocaleName(m_localeName);
    if (MusicProvider* music = screens->music()) connect(music, &MusicProvider::changed, this, [this] { followPlayer(); });
    m_state = std::make_unique<AppleMusicSearchState>(clients->client, *screens->clock(), screens->store());
    connect(m_state.get(), &AppleMusicSearchState::changed, this, &AppleMusicSearchPageController::changed);
    m_actions = AppleMusicPageSongActions::attachedTo(
        *m_songActions, *clients, [this](const QString& route, const QVariantMap& properties) { emit openRoute(route, properties); });
    m_songActions->setOptions({.albumOfSong = [this](AppleMusicQueueTrack track) {
        return songAlbum(std::move(track), m_sheetStorefront);
    }});
    Async::startDetached(m_state->initialize(), "apple music search start");
    emit changed();
}

QString AppleMusicSearchPageController::body() const {
    if (!m_state) return QStringLiteral("config");
    const AppleMusicSearchState& s = *m_state;
    if (!s.configErrorMessage().isEmpty()) return QStringLiteral("config");
    using Phase = AppleMusicSearchState::Phase;
    if (s.phase() == Phase::landing && !s.recentKeywords().isEmpty()) return QStringLiteral("recent");
    if (s.phase() == Phase::preview && !s.hints().isEmpty()) return QStringLiteral("hints");
    if (s.phase() == Phase::committed) {
        if (!s.errorMessage().isEmpty() && !s.isLoading()) return QStringLiteral("error");
        if (s.isLoading()) return QStringLiteral("loading");
        if (!s.selectedList().isEmpty()) return QStringLiteral("results");
    }
    return QStringLiteral("empty");
}

QString AppleMusicSearchPageController::message() const {
    if (!m_state) return kConfigText;
    const QString kind = body();
    // The section's tabs say the same; the UI text gate knows this form.
    if (kind == u"config") return kConfigText;
    if (kind == u"error") return m_state->errorMessage();
    if (kind == u"empty") return m_state->emptyMessage();
    return {};
}

QString AppleMusicSearchPageController::keyword() const { return m_state ? m_state->keyword() : QString(); }
QStringList AppleMusicSearchPageController::recentKeywords() const {
    return m_state ? m_state->recentKeywords() : QStringList();
}
QStringList AppleMusicSearchPageController::hints() const { return m_state ? m_state->hints() : QStringList(); }
bool AppleMusicSearchPageController::showDomainTabs() const { return m_state && m_state->showDomainTabs(); }
bool AppleMusicSearchPageController::showTypeTabs() const {
    return m_state && m_state->configErrorMessage().isEmpty() &&
           m_state->phase() == AppleMusicSearchState::Phase::committed;
}

QVariantList AppleMusicSearchPageController::domainTabs() const {
    QVariantList out;
    for (AmSearchDomain d : {AmSearchDomain::appleMusic, AmSearchDomain::library})
        out.append(QVariantMap{{"label", AppleMusicSearchState::domainLabel(d)},
                               {"selected", m_state && m_state->domain() == d}});
    return out;
}

QVariantList AppleMusicSearchPageController::typeTabs() const {
    QVariantList out;
    if (!m_state) return out;
    for (AmSearchType t : AppleMusicSearchState::typesOf(m_state->domain()))
        out.append(QVariantMap{{"label", AppleMusicSearchState::typeLabel(t)}, {"selected", m_state->selectedType() == t}});
    return out;
}

QVariantList AppleMusicSearchPageController::results() const {
    QVariantList out;
    if (!m_state || body() != u"results") return out;
    for (const AppleMusicItem& item : m_state->selectedList()) {
        const QString type = item.type.toLower();
        const QString detail = item.subtitle.trimmed();
        out.append(QVariantMap{{"title", item.title},
                               {"subtitle", subtitleOf(item)},
                               // Drawn apart, so the label goes through the UI text gate on its own.
                               {"typeLabel", typeLabelOf(item.type)},
                               {"detail", type == u"artists" ? QString() : detail},
                               {"artwork", AppleMusicCardRules::artworkSource(item.artworkUrl)},
                               {"coverText", coverTextOf(item.title)},
                               {"coverColor", coverColorOf(item.id)},
                               {"round", type == u"artists"},
                               {"song", type == u"songs"},
                               // What the playing mark compares; other items are never marked.
                               {"songId", type == u"songs" ? item.resolvedSongId() : QString()}});
    }
    return out;
}

void AppleMusicSearchPageController::edited(const QString& text) {
    if (m_state) m_state->onKeywordChanged(text);
}

QString AppleMusicSearchPageController::submit(const QString& text) {
    const QString k = text.trimmed();
    if (k.isEmpty() || !m_state) return {};
    Async::startDetached(m_state->submitSearch(k), "apple music search");
    return k;
}

void AppleMusicSearchPageController::clear() {
    if (m_state) m_state->clearKeyword();
}
void AppleMusicSearchPageController::clearHistory() {
    if (m_state) m_state->clearHistory();
}

void AppleMusicSearchPageController::selectDomain(int index) {
    if (!m_state || index < 0 || index > 1) return;
    Async::startDetached(m_state->selectDomain(index == 0 ? AmSearchDomain::appleMusic : AmSearchDomain::library),
                         "apple music search domain");
}

void AppleMusicSearchPageController::selectType(int index) {
    if (!m_state) return;
    const QList<AmSearchType> types = AppleMusicSearchState::typesOf(m_state->domain());
    if (index >= 0 && index < types.size()) m_state->selectType(types.at(index));
}

void AppleMusicSearchPageController::retry() {
    if (m_state) Async::startDetached(m_state->retry(), "apple music search retry");
}

void AppleMusicSearchPageController::tap(int index) {
    if (!m_state || body() != u"results") return;
    const QList<AppleMusicItem>& list = m_state->selectedList();
    if (index < 0 || index >= list.size()) return;
    const AppleMusicItem item = list.at(index);
    if (item.type.toLower() == u"songs") {
        Async::startDetached(play(item), "apple music search play");
        return;
    }
    // Music videos and stations open nothing.
    const QString route = AppleMusicSectionController::routeOfItem(item);
    if (!route.isEmpty()) emit openRoute(route, AppleMusicSectionController::routeProperties(item));
}

void AppleMusicSearchPageController::more(int index) {
    if (!m_state || body() != u"results") return;
    const QList<AppleMusicItem>& list = m_state->selectedList();
    if (index < 0 || index >= list.size() || list.at(index).type.toLower() != u"songs") return;
    const AppleMusicItem& song = list.at(index);
    m_sheetStorefront = song.sourceStorefront;
    StreamingRow row{.id = song.resolvedSongId(), .title = song.title, .subtitle = song.subtitle,
                     .cover = song.artworkUrl, .record = AppleMusicRowSheet::recordOf(amSearchQueueTrack(song))};
    Async::startDetached(
        [](StreamingSongActions& actions, QPointer<QObject> page, StreamingRow row) -> QCoro::Task<> {
            (void)co_await StreamingSongSheetHost::open(actions, page, std::move(row));
        }(*m_rowSheet, this, std::move(row)),
        "apple music search sheet");
}

QCoro::Task<std::optional<AppleMusicItem>> AppleMusicSearchPageController::songAlbum(AppleMusicQueueTrack track,
                                                                                    QString storefront) {
    AppleMusicClients* clients = m_screens ? m_screens->clients() : nullptr;
    const QString songId = track.resolvedSongId().trimmed();
    if (!clients || songId.isEmpty()) co_return std::nullopt;
    // Nothing of the page is touched after the read: the sheet that asked checks its own life.
    AppleMusicDetails details(clients->client);
    const auto found = co_await details.getSongAlbum(songId, storefront);
    if (!found.ok()) {
        amSearchPageLog(QStringLiteral("song album lookup failed song=%1 error=%2").arg(songId, AppleMusicApiClient::describe(found.failure())));
        co_return std::nullopt;
    }
    co_return *found;
}

QJsonObject AppleMusicSearchPageController::playItemOf(const AppleMusicItem& item) {
    const QString songId = item.resolvedSongId();
    QJsonObject o{{"id", songId}, {"title", item.title}, {"artist", item.subtitle}};
    if (!item.artworkUrl.trimmed().isEmpty()) o.insert("coverArt", item.artworkUrl);
    if (!item.url.trimmed().isEmpty()) o.insert("platformUrl", item.url);
    o.insert("sourceMetadata", QJsonObject{{"songId", songId},
                                           {"playabilityKnown", item.playabilityKnown},
                                           {"hasPlayParameters", item.hasPlayParameters},
                                           {"isPlayable", item.isPlayable}});
    return o;
}

QCoro::Task<> AppleMusicSearchPageController::play(AppleMusicItem item) {
    auto alive = m_alive;
    AppleMusicClients* clients = m_screens ? m_screens->clients() : nullptr;
    SearchPlayCommands* searchPlay = m_screens ? m_screens->searchPlay() : nullptr;
    if (!clients) co_return;
    if (item.resolvedSongId().isEmpty()) co_return showSnack(false, kNoSongId);
    const QString requestId = QStringLiteral("search_apple_music_%1").arg(m_screens->clock()->wallMicros());
    // The row shows its play from the tap: the page's mini player may not show the song yet.
    const quint64 token = m_feedback ? m_feedback->begin(item.resolvedSongId()) : 0;
    const SearchPlayResult result =
        searchPlay ? co_await searchPlay->playSearchSongKeepingQueue(playItemOf(item), requestId,
                                                                     QStringLiteral("apple_music"))
                   : SearchPlayResult::failure(QStringLiteral("unsupported"), QString());
    if (!*alive) co_return;
    if (result.isUnsupported()) {
        // This player cannot keep its queue for the song: it gets the song alone.
        const AppleMusicDeviceControlService::Reply reply = co_await clients->deviceControl.playSingleFromItem(item);
        if (!*alive || !m_feedback) co_return;
        const Failure refused{reply ? OutcomeKind::Refused : OutcomeKind::Failed,
                              AppleMusicDeviceControlService::messageOf(reply, QString())};
        m_feedback->settle(token, AppleMusicDeviceControlService::isSuccess(reply) ? nullptr : &refused);
        followPlayer();
        co_return;
    }
    if (!result.accepted) {
        amSearchPageLog(QStringLiteral("search play refused: ") + result.errorCode);
        const Failure refused{OutcomeKind::Refused, result.message};
        if (!m_feedback) showSnack(false, result.message);
        else m_feedback->settle(token, &refused);
        co_return;
    }
    if (m_feedback) m_feedback->settle(token, nullptr);
    followPlayer();
}

void AppleMusicSearchPageController::followPlayer() {
    if (!m_feedback || m_feedback->pendingId().isEmpty() || !m_screens) return;
    if (m_screens->isSongPlaying(m_feedback->pendingId())) m_feedback->followPlayer(m_feedback->pendingId());
}

void AppleMusicSearchPageController::showSnack(bool success, const QString& text) {
    if (text.isEmpty()) return;
    m_snackText = text;
    m_snackSuccess = success;
    emit snackChanged();
}

// ---------------------------------------------------------------- rules

QString AppleMusicSearchPageController::coverTextOf(const QString& title) {
    const QString t = title.trimmed();
    return t.isEmpty() ? QStringLiteral("音") : t.left(2);
}

QColor AppleMusicSearchPageController::coverColorOf(const QString& id) {
    return QColor::fromHsvF(float(AppleMusicCardRules::fnv1a(id) % 360) / 360.0f, 0.56f, 0.82f);
}

QString AppleMusicSearchPageController::typeLabelOf(const QString& type) {
    const QString t = type.toLower();
    if (t == u"songs") return QStringLiteral("歌曲");
    if (t == u"albums") return QStringLiteral("专辑");
    if (t == u"artists") return QStringLiteral("艺人");
    if (t == u"playlists") return QStringLiteral("播放列表");
    if (t == u"music-videos") return QStringLiteral("音乐视频");
    if (t == u"stations") return QStringLiteral("电台");
    return QStringLiteral("内容");
}

QString AppleMusicSearchPageController::subtitleOf(const AppleMusicItem& item) {
    const QString label = typeLabelOf(item.type);
    const QString sub = item.subtitle.trimmed();
    if (item.type.toLower() == u"artists" || sub.isEmpty()) return label;
    return label + QStringLiteral(" · ") + sub;
}
#include "moc_apple_music_search_page_controller.cpp"
