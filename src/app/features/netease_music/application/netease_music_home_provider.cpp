/*
 * Loads the home page's seven card sections and the radar title, publishes them together, and
 * hands single song cards to the player. Each load takes a new generation number, and only the
 * newest one publishes its results. Sections that fail keep their earlier cards and raise a
 * notice, while the error is kept for a home that loaded without failure but is empty.
 */
#include "features/netease_music/application/netease_music_home_provider.h"
#include "core/log/log_categories.h"
#include "features/netease_music/data/netease_failure_log.h"
#include "core/async/detached_task.h"
#include "features/netease_music/data/netease_home_bundle.h"
#include "features/netease_music/data/netease_home_placeholders.h"
#include "features/netease_music/data/netease_queue_hand_over.h"
#include "generated/l10n/message_catalogue.h"
#include <QLocale>
#include <QPointer>

namespace {
void homeProviderLog(const QString& line) { qCDebug(lcStreaming).noquote() << QStringLiteral("[NetEaseMusicHomeProvider] ") + line; }

QString homeProviderMyPlaylist() {
    return MessageCatalogue::lookup(QLocale::system()).message(QStringLiteral("myPlaylistTitle"));
}
}  // namespace

NetEaseMusicHomeProvider::NetEaseMusicHomeProvider(NetEaseOpenApiClient& client, Clock& clock, QObject* parent)
    : QObject(parent), m_bundle(std::make_unique<NetEaseMusicHomeBundle>(client, clock)),
      m_radarTitle(QStringLiteral("Radar Playlist")) {}

NetEaseMusicHomeProvider::~NetEaseMusicHomeProvider() = default;

// "Ann" with "My Playlist" gives "Ann My Playlist"; a blank or default nickname leaves the plain
// title.
QString NetEaseMusicHomeProvider::radarTitleFor(const QString& nickname, const QString& myPlaylistTitle) {
    const QString name = nickname.trimmed();
    if (name.isEmpty() || name == kDefaultNickname) return myPlaylistTitle;
    return name + u' ' + myPlaylistTitle;
}

void NetEaseMusicHomeProvider::reload() { Async::startDetached(loadHomeData(), "netease home reload"); }

// True tells the caller that the card was a placeholder, even when a load was already running and
// no new one was started.
bool NetEaseMusicHomeProvider::reloadForPlaceholder(const QJsonObject& card) {
    if (!NetEaseHomePlaceholders::isPlaceholder(card)) return false;
    // A stand-in has no page or song behind it; what the user wants is the real section.
    if (!m_loading) reload();
    return true;
}

QCoro::Task<> NetEaseMusicHomeProvider::loadHomeData() {
    // If a second load starts while the first waits, the first holds 1 and the member holds 2, so
    // the first leaves at the generation check. It leaves m_loading alone, because the second is
    // still running.
    const quint64 generation = ++m_generation;
    const QString myPlaylist = homeProviderMyPlaylist();
    m_radarTitle = myPlaylist;
    m_loading = true;
    m_error.clear();
    m_notice.clear();
    // Has to happen before the getters start, or they could answer from the previous load's cache.
    m_bundle->clearHomeCache();
    emit changed();

    // Taken before the first co_await, since the provider can be destroyed during any wait. The
    // loop body below works on locals only; members are touched again after the check that follows
    // it.
    QPointer<NetEaseMusicHomeProvider> self(this);
    // The seven getters start together and share the one bundle pass.
    NetEaseMusicHomeBundle& b = *m_bundle;
    QCoro::Task<NetEaseMusicHomeBundle::Cards> loads[7] = {b.getQuickCards(),  b.getRecommendPlaylists(),
                                                           b.getHeartSongs(),  b.getArtists(),
                                                           b.getToplists(),    b.getAlbumCards(),
                                                           b.getRadarCards()};
    // An unset entry means the section failed, which differs from a section that loaded with no
    // cards: the first keeps the old list, the second empties it.
    std::optional<QList<QJsonObject>> results[7];
    bool failed = false;
    for (int i = 0; i < 7; ++i) {
        const auto r = co_await std::move(loads[i]);
        if (r) results[i] = *r;
        else {
            homeProviderLog(QStringLiteral("section load failed: ") + neteaseFailureText(r.failure()));
            failed = true;
        }
    }
    if (!self) co_return;
    QString radarTitle = myPlaylist;
    if (m_nickname) {
        const auto nickname = co_await m_nickname();
        if (!self) co_return;
        if (nickname) radarTitle = radarTitleFor(*nickname, myPlaylist);
        else {
            homeProviderLog(QStringLiteral("profile load failed: ") + neteaseFailureText(nickname.failure()));
            failed = true;
        }
    }
    // A newer reload started meanwhile: it publishes, this one does not.
    if (generation != m_generation) co_return;
    for (int i = 0; i < 7; ++i)
        if (results[i]) m_lists[i] = *results[i];
    m_radarTitle = radarTitle;
    // Picks up section failures that the bundle recorded although every getter returned a result.
    if (!failed && m_bundle->hasHomeSectionFailure()) failed = true;
    if (failed) {
        m_notice = kNoticeKey;
        // The notice key is the same for each failure, so the growing version is what tells a
        // repeated failure from the one before.
        ++m_noticeVersion;
    }
    const bool allEmpty = std::all_of(std::begin(m_lists), std::end(m_lists), [](const auto& l) { return l.isEmpty(); });
    // With seven empty lists and one failure the notice speaks and the error stays empty; only a
    // load without failure may report an empty home.
    m_error = allEmpty && !failed ? kEmptyKey : QString();
    m_loading = false;
    emit changed();
}

QCoro::Task<Outcome<>> NetEaseMusicHomeProvider::playCard(QJsonObject card) {
    // Placeholders stand in for a section that did not load: there is nothing to play.
    if (NetEaseHomePlaceholders::isPlaceholder(card))
        co_return Failure{OutcomeKind::Unsupported, QStringLiteral("neteaseNoDisplayContentRetry")};
    // Lists, charts and artists open their own pages; only a song goes to the player from here.
    if (!m_handOver || card.value(u"resourceType").toString() != u"song") co_return Failure{OutcomeKind::Unsupported, {}};
    // A missing field reads as an empty string, or false for vipPlayFlag, so an incomplete song
    // card is still handed over.
    NetEaseQueueCard song;
    song.id = card.value(u"id").toString();
    song.title = card.value(u"title").toString();
    song.subtitle = card.value(u"subtitle").toString();
    song.coverUrl = card.value(u"coverUrl").toString();
    song.songId = card.value(u"extSongId").toString();
    song.artistName = card.value(u"artist").toString();
    song.vipPlay = card.value(u"vipPlayFlag").toBool();
    co_return co_await m_handOver->playSingleFromCard(song);
}
#include "moc_netease_music_home_provider.cpp"
