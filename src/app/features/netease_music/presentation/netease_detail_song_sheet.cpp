#include "features/netease_music/presentation/netease_detail_song_sheet.h"
#include "features/netease_music/domain/netease_search_rules.h"
#include "features/netease_music/presentation/netease_detail_page_rules.h"
#include "app_localizations.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "features/netease_music/data/netease_mine_data.h"
#include "features/netease_music/data/netease_open_api_client.h"
#include "features/netease_music/data/netease_open_api_search.h"
#include "features/netease_music/data/netease_song_actions.h"
#include "features/netease_music/presentation/netease_song_sheet.h"
#include "features/netease_music/presentation/netease_music_screens.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "presentation/widgets/streaming/streaming_song_sheet_host.h"
#include "providers/music_provider.h"
#include <QPointer>

QCoro::Task<std::optional<NetEaseDetailRows::Open>> NetEaseDetailSongSheet::show(
    NetEaseMusicScreens* screens, QString localeName, StreamingRow row, QPointer<StreamingRowModel> model,
    QString subtitle, QString albumTitle, QString albumSubtitle, QString artistId) {
    QPointer<NetEaseMusicScreens> alive = screens;
    StreamingSongActions* actions = screens ? screens->rowSongActions() : nullptr;
    if (!actions || (row.id.trimmed().isEmpty() && row.title.trimmed().isEmpty())) co_return std::nullopt;
    row.subtitle = subtitle;
    const NetEaseSongRecord record = NetEaseDetailList::recordOf(row);
    const Outcome<StreamingSongSheetAnswer> answer =
        co_await StreamingSongSheetHost::open(*actions, QPointer<QObject>(screens), std::move(row), model);
    if (!alive || !answer.ok()) co_return std::nullopt;
    if (answer->chosen == StreamingSongSheetChoice::kArtist)
        co_return NetEaseDetailRows::artistPage(NetEaseMusicScreens::textsFor(localeName), record, subtitle, artistId);
    if (answer->chosen == StreamingSongSheetChoice::kAlbum)
        co_return NetEaseDetailRows::albumPage(record, albumTitle, albumSubtitle);
    co_return std::nullopt;
}

namespace {
bool detailSameText(const QString& a, const QString& b) {
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// The check runs as a coroutine of its own, its values in its frame (not in the lambda's captures).
QCoro::Task<bool> detailPlayedAfterAll(QPointer<QObject> alive, QPointer<NetEaseMusicScreens> services, Clock* clock,
                                       NetEaseQueueCard card) {
    co_await clock->sleep(800);
    if (!alive || !services || !services->music()) co_return false;
    const MusicProvider* music = services->music();
    const QString artist = card.artistName.trimmed().isEmpty() ? card.subtitle : card.artistName;
    co_return detailSameText(music->currentTitle(), card.title) && detailSameText(music->currentArtist(), artist);
}
}  // namespace

NetEaseDeviceControl::AppendOnFailure NetEaseDetailSongSheet::playCheck(QObject* page, NetEaseMusicScreens* screens,
                                                                        Clock& clock) {
    QPointer<QObject> alive = page;
    QPointer<NetEaseMusicScreens> services = screens;
    return [alive, services, clock = &clock](NetEaseQueueCard card) {
        return detailPlayedAfterAll(alive, services, clock, std::move(card));
    };
}

QCoro::Task<std::optional<bool>> NetEaseDetailSongSheet::toggleCollected(NetEaseMusicScreens* screens,
                                                                         QString localeName, QString id, QString title,
                                                                         QString* failure) {
    NetEaseMineData* mine = screens ? screens->mineData() : nullptr;
    if (!mine) co_return std::nullopt;
    const auto state = co_await mine->toggleDetailCollectedState(id, u"playlist"_qs, title);
    if (state) co_return *state;
    if (failure) *failure = NetEaseDetailPageRules::failureText(state.failure(), localeName);
    co_return std::nullopt;
}

QCoro::Task<QString> NetEaseDetailSongSheet::addAllToQueue(NetEaseMusicScreens* screens, QString localeName,
                                                           NetEaseDeviceControl::Source source, QList<NetEaseSongRecord> rows) {
    const S s = NetEaseMusicScreens::textsFor(localeName);
    NetEaseDeviceControl* control = screens ? screens->deviceControl() : nullptr;
    if (rows.isEmpty()) co_return s.noPlaylistsAvailable();
    if (!control) co_return s.addToPlaylistFailed();
    Outcome<> outcome;
    if (co_await control->supportsSourceIdPlayMode()) {
        outcome = co_await control->addCollectionToCurrentPlaylistFromSource(std::move(source));
    } else {
        QList<NetEaseQueueCard> cards;
        for (const NetEaseSongRecord& row : rows) cards << NetEaseDetailRows::songCard(row);
        outcome = co_await control->addListToCurrentPlaylist(std::move(cards));
    }
    if (outcome.ok()) co_return s.operationSuccess();
    co_return outcome.message().isEmpty() ? s.addToPlaylistFailed() : outcome.message();
}

QCoro::Task<std::optional<QString>> NetEaseDetailSongSheet::askMore(NetEaseMusicScreens* screens, QString localeName,
                                                                    QString title, QString subtitle, QString cover,
                                                                    QString collectLabel, QString collectIcon) {
    NetEaseSongSheet* sheet = screens ? screens->songSheet() : nullptr;
    if (!sheet) co_return std::nullopt;
    const S s = NetEaseMusicScreens::textsFor(localeName);
    const QString icons = u"qrc:/Vessany/assets/images/netease/"_qs;
    NetEaseSongSheet::Content content{.title = title, .subtitle = subtitle, .cover = cover};
    content.options.append({kQueueKey, s.addToCurrentPlayQueue(), icons + u"icon_add_play.svg"_qs});
    if (!collectLabel.isEmpty()) content.options.append({kCollectKey, collectLabel, icons + collectIcon});
    co_return co_await sheet->ask(std::move(content));
}

void NetEaseDetailCollect::setCollected(bool collected) {
    if (collected == m_collected) return;
    m_collected = collected;
    emit changed();
}

void NetEaseDetailCollect::toggle(NetEaseMusicScreens* screens, const QString& localeName, const QString& id,
                                  const QString& title) {
    if (id.trimmed().isEmpty()) {
        emit toast(NetEaseMusicScreens::textsFor(localeName).favoriteOperationFailed());
        return;
    }
    if (m_busy) return;
    m_busy = true;
    Async::startDetached(run(screens, localeName, id.trimmed(), title), "NetEase detail collect");
}

QCoro::Task<> NetEaseDetailCollect::run(QPointer<NetEaseMusicScreens> screens, QString localeName, QString id,
                                        QString title) {
    QPointer<NetEaseDetailCollect> self = this;
    co_await NetEaseDetailSongSheet::ensureDeviceLogin(screens);
    if (!self) co_return;
    QString failure;
    const std::optional<bool> state = co_await NetEaseDetailSongSheet::toggleCollected(screens, localeName, id, title, &failure);
    if (!self) co_return;
    m_busy = false;
    if (!state) {
        if (!failure.isEmpty()) emit toast(failure);
        co_return;
    }
    setCollected(*state);
    const S s = NetEaseMusicScreens::textsFor(localeName);
    emit toast(m_collected ? s.favoriteAdded() : s.unfavoriteAction());
}

QCoro::Task<> NetEaseDetailSongSheet::ensureDeviceLogin(QPointer<NetEaseMusicScreens> screens) {
    if (!screens || !screens->client() || !screens->player() || screens->client()->hasDeviceLoginToken()) co_return;
    NetEaseOpenApiSearch login(*screens->client(), *screens->player());
    const std::optional<QJsonObject> reply = co_await login.deviceLogin();
    if (screens && screens->client()) login.adoptDeviceLogin(reply);
}
QCoro::Task<Outcome<>> NetEaseDetailSongSheet::checkPlayerLogin(QPointer<NetEaseMusicScreens> screens) {
    if (!screens || !screens->client() || !screens->player()) co_return Outcome<>::failure(OutcomeKind::NotConnected);
    QPointer<NetEaseOpenApiClient> client = screens->client();
    const Outcome<> check = co_await checkPlayerLogin(*client, *screens->player());
    if (!screens || !client) co_return Outcome<>::failure(OutcomeKind::Cancelled);
    co_return check;
}

QCoro::Task<Outcome<>> NetEaseDetailSongSheet::checkPlayerLogin(NetEaseOpenApiClient& client, NeteaseMusicApi& player) {
    QPointer<NetEaseOpenApiClient> alive(&client);
    NetEaseOpenApiSearch login(client, player);
    const std::optional<QJsonObject> reply = co_await login.deviceLogin();
    if (!alive) co_return Outcome<>::failure(OutcomeKind::Cancelled);
    login.adoptDeviceLogin(reply);
    const PlayerSignIn said = NeteaseSearchRules::playerSignIn(reply);
    if (said == PlayerSignIn::SignedOut)
        qCInfo(lcStreaming).noquote() << QStringLiteral("[NetEaseDetail] the player holds no NetEase login: no play sent");
    else if (said == PlayerSignIn::Unread)
        qCInfo(lcStreaming).noquote() << QStringLiteral("[NetEaseDetail] the player's NetEase login could not be read");
    co_return PlayerSignInRule::beforePlay(said);
}

QCoro::Task<Outcome<>> NetEaseListRoad::checkSignIn() { return NetEaseDetailSongSheet::checkPlayerLogin(roadScreens()); }

StreamingSongActions* NetEaseListRoad::songActions() const {
    NetEaseMusicScreens* screens = roadScreens();
    return screens ? screens->rowSongActions() : nullptr;
}

StreamingRow NetEaseDetailSongSheet::sheetRow(StreamingRow row) {
    row.subtitle = NetEaseDetailList::recordOf(row).artist.trimmed();
    return row;
}

std::optional<NetEaseDetailRows::Open> NetEaseDetailSongSheet::chosenPage(const QString& localeName, const StreamingRow& row,
                                                                          const StreamingSongSheetAnswer& answer,
                                                                          std::pair<QString, QString> album,
                                                                          const QString& artistId) {
    const NetEaseSongRecord song = NetEaseDetailList::recordOf(row);
    if (answer.chosen == StreamingSongSheetChoice::kArtist)
        return NetEaseDetailRows::artistPage(NetEaseMusicScreens::textsFor(localeName), song, row.subtitle, artistId);
    if (answer.chosen == StreamingSongSheetChoice::kAlbum) return NetEaseDetailRows::albumPage(song, album.first, album.second);
    return std::nullopt;
}

StreamingRow NetEaseListRoad::sheetRow(StreamingRow row) const { return NetEaseDetailSongSheet::sheetRow(std::move(row)); }

QCoro::Task<> NetEaseListRoad::sheetAnswered(StreamingRow row, StreamingSongSheetAnswer answer) {
    const NetEaseSongRecord song = NetEaseDetailList::recordOf(row);
    if (const auto open = NetEaseDetailSongSheet::chosenPage(roadLocale(), row, answer, albumOf(song), artistIdOf(song)))
        openChosen(*open);
    co_return;
}
#include "moc_netease_detail_song_sheet.cpp"
