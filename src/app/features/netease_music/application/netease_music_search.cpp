#include "features/netease_music/application/netease_music_search.h"
#include "data/services/search/streaming_search_checks.h"
#include "data/services/search/streaming_search_hits.h"
#include "features/netease_music/application/netease_music_hub.h"
#include "features/netease_music/domain/netease_search_rules.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include <QLocale>

namespace {
const char* laneName(StreamingSearchKind kind) {
    return kind == StreamingSearchKind::Songs ? "song" : kind == StreamingSearchKind::Albums ? "album" : "artist";
}
}  // namespace

NeteaseMusicSearch::NeteaseMusicSearch(NetEaseSearchService& client, StreamingSearchChecks& checks)
    : m_client(&client), m_checks(&checks) {}

QCoro::Task<Outcome<>> NeteaseMusicSearch::checkUsable() {
    if (!m_client) co_return co_await StreamingSearch::checkUsable();
    if (!m_client->canSearch()) co_return Failure{OutcomeKind::Unsupported};
    // Each request signs in on its own, on the shared queue.
    co_return Outcome<>();
}

QCoro::Task<Outcome<StreamingSearchPage>> NeteaseMusicSearch::searchPage(StreamingSearchKind kind, QString keyword,
                                                                         int page, int pageSize) {
    if (!m_client) co_return co_await StreamingSearch::searchPage(kind, keyword, page, pageSize);
    const int offset = page * pageSize;
    Outcome<StreamingSearchPage> answer;
    if (kind == StreamingSearchKind::Songs) answer = StreamingSearchHits::page(co_await songsPage(keyword, pageSize, offset));
    else if (kind == StreamingSearchKind::Albums)
        answer = StreamingSearchHits::page(co_await albumsPage(keyword, pageSize, offset));
    else answer = StreamingSearchHits::page(co_await artistsPage(keyword, pageSize, offset));
    if (!answer)
        StreamingSearchChecks::log(QStringLiteral("netease %1 search failed query=").arg(QLatin1String(laneName(kind))) +
                                   keyword + QStringLiteral(" error=") + answer.message());
    co_return answer;
}

QCoro::Task<bool> NeteaseMusicSearch::login() {
    if (!m_client) co_return false;
    co_return co_await m_checks->run<bool>(QStringLiteral("netease"), [this]() -> QCoro::Task<bool> {
        const auto answer = co_await Async::withTimeout(m_client->deviceLogin(), m_checks->clock(), kLoginTimeoutMs);
        const std::optional<QJsonObject> reply = answer ? *answer : std::nullopt;
        if (!m_client->adoptDeviceLogin(reply)) co_return false;
        co_return NeteaseSearchRules::loginSucceeded(reply);
    });
}

QCoro::Task<NeteaseMusicSearch::Result<QList<QJsonObject>>> NeteaseMusicSearch::cards(NetEaseSearchService::Kind kind,
                                                                                     QString keyword, int limit,
                                                                                     int offset) {
    if (!co_await login()) co_return Result<QList<QJsonObject>>::failure(OutcomeKind::NotSignedIn);
    co_return co_await m_client->search(kind, keyword, limit, offset);
}

QCoro::Task<NeteaseMusicSearch::Result<QList<MusicModel>>> NeteaseMusicSearch::songsPage(QString keyword, int limit,
                                                                                        int offset) {
    const auto found = co_await cards(NetEaseSearchService::Kind::Songs, keyword, limit, offset);
    if (!found) co_return found.failure();
    QList<MusicModel> songs;
    // The quality badge's words in the app's language, as the lane's labels.
    const UiTextContext context = UiTextContext::forLocale(QLocale());
    for (const auto& card : *found) {
        MusicModel song = NeteaseSearchRules::song(card);
        if (song.format) song.format = localizeHardcodedUiText(context, *song.format);
        songs.append(song);
    }
    co_return Result<QList<MusicModel>>::success(songs);
}

QCoro::Task<NeteaseMusicSearch::Result<QList<QJsonObject>>> NeteaseMusicSearch::albumsPage(QString keyword, int limit,
                                                                                          int offset) {
    co_return co_await cards(NetEaseSearchService::Kind::Albums, keyword, limit, offset);
}

QCoro::Task<NeteaseMusicSearch::Result<QList<QJsonObject>>> NeteaseMusicSearch::artistsPage(QString keyword, int limit,
                                                                                           int offset) {
    co_return co_await cards(NetEaseSearchService::Kind::Artists, keyword, limit, offset);
}

QCoro::Task<Outcome<>> NeteaseMusicSearch::openAlbum(StreamingSearchHit hit) {
    co_return co_await m_actions->openAlbum(NetEaseMusicHub::cardOf(hit.payload));
}

QCoro::Task<Outcome<>> NeteaseMusicSearch::openArtist(StreamingSearchHit hit) {
    co_return co_await m_actions->openArtist(NetEaseMusicHub::cardOf(hit.payload));
}
