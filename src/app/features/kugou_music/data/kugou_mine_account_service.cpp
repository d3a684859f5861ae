/*
 * Reads the signed-in user's profile and overview, and carries out playlist and profile edits
 * through the platform client. The overview starts seven reads side by side, hands a first result
 * to a callback once four are in, and adds three counts afterwards. Apart from the profile, a part
 * that fails falls back to an empty value unless the login has expired. Edits check their input
 * and the login before anything is sent. Avatar and nickname changes go through
 * postProfileMutation, which also inspects a second status code inside the reply.
 */
#include "features/kugou_music/data/kugou_mine_account_service.h"
#include "core/async/timed_task.h"
#include "core/log/log_categories.h"
#include "features/kugou_music/data/kugou_auth_service.h"
#include "features/kugou_music/data/kugou_favorite_operations.h"
#include "features/kugou_music/data/kugou_recent_plays.h"
#include "features/kugou_music/data/kugou_runtime_config.h"
#include "features/kugou_music/domain/kugou_value_readers.h"

namespace {
using MineR = KugouValueReaders;
template <class T>
using MineResult = KugouPlatformClient::Result<T>;

// A part of the overview that may fail: its fallback then, except for an expired login.
template <class T>
QCoro::Task<MineResult<T>> mineSafeRequest(QCoro::Task<MineResult<T>> task, Clock& clock, qint64 timeoutMs, T fallback,
                                           QString label) {
    std::optional<MineResult<T>> out = co_await Async::withTimeout(std::move(task), clock, timeoutMs);
    // An expired login must get through, as replacing it by an empty fallback would show a
    // signed-in user with no favourites. Every other failure, like a time-out, is logged and
    // answered as a success holding the fallback.
    if (out && (*out || out->kind() == OutcomeKind::LoginExpired)) co_return std::move(*out);
    qCWarning(lcStreaming).noquote() << QStringLiteral("[KugouMine] ") + label +
                                       (out ? QStringLiteral(" failed kind=") + QString::number(int(out->kind())) : QStringLiteral(" timed out"));
    co_return MineResult<T>::success(std::move(fallback));
}

// The parts run detached under their time-outs, so they hold only the services, never this call's locals.
// A list read that failed with the login gone met an expired login: the frame clears it first.
Failure mineListFailure(const StreamingFavoriteFailure& f, const KugouRuntimeConfig& config) {
    if (!config.hasUserAuth()) return {OutcomeKind::LoginExpired, f.message};
    // With the login still present, the read's own cause is passed on, or a refusal with its
    // message when there is none. mineSafeRequest lets just the LoginExpired kind through, so the
    // kind chosen here decides whether the overview fails or falls back.
    return f.cause.value_or(Failure{OutcomeKind::Refused, f.message});
}
QCoro::Task<MineResult<KugouFavoritePage<KugouFavoriteSong>>> mineLikedSongs(KugouMusicHomeService& home,
                                                                             KugouRuntimeConfig& config) {
    const auto read = co_await home.fetchMineFavoriteSongs(1, 12);
    if (!read) co_return MineResult<KugouFavoritePage<KugouFavoriteSong>>(mineListFailure(read.error(), config));
    co_return MineResult<KugouFavoritePage<KugouFavoriteSong>>::success(*read);
}
// Only the total is kept; the page is requested just to obtain it. The albums flag selects the
// album list, otherwise the singer list is read.
QCoro::Task<MineResult<qint64>> mineListTotal(KugouMusicHomeService& home, KugouRuntimeConfig& config, bool albums) {
    const auto read = co_await (albums ? home.fetchMineFavoriteAlbumList(1, 50) : home.fetchMineFavoriteSingerList(1, 20));
    if (!read) co_return MineResult<qint64>(mineListFailure(read.error(), config));
    co_return MineResult<qint64>::success(read->total);
}
// Counts the songs the recent-plays read returns rather than asking for a total, so the figure is
// bounded by what that read delivers. The count time-out is passed inward here and applied again
// around this task by the overview.
QCoro::Task<MineResult<qint64>> mineRecentCount(KugouRecentPlays& recent, bool force) {
    const auto read = co_await recent.fetchMineRecentPlayedSongs(force, KugouMineAccountService::kCountTimeoutMs);
    if (!read) co_return MineResult<qint64>(read.failure());
    co_return MineResult<qint64>::success(read->songs.size());
}
}  // namespace

KugouMineAccountService::KugouMineAccountService(KugouPlatformClient& platform, KugouRuntimeConfig& config,
                                                 KugouAuthService& auth, KugouMusicHomeService& home,
                                                 KugouRecentPlays& recent, KugouFavoriteOperations& favorites)
    : m_platform(platform), m_config(config), m_auth(auth), m_home(home), m_recent(recent), m_favorites(favorites) {}

KugouMineUserDto KugouMineAccountService::parseMineUser(const QJsonObject& reply, bool loggedIn) {
    // The user fields may sit under one of several keys or at the top level, so both levels are
    // merged before any field is read.
    const auto nested = MineR::firstValue(reply, {"user", "user_info", "userInfo", "profile", "account", "info", "base"});
    const QJsonObject merged = MineR::mergeMaps(MineR::asMap(nested.value_or(QJsonValue())), reply);
    KugouMineUserDto user;
    const QString nickname = MineR::readString(merged, {"nickname", "nick", "nick_name", "nickName", "user_nickname",
                                                        "userNickname", "user_name", "userName", "name"});
    if (!nickname.isEmpty()) user.nickname = nickname;
    user.avatarUrl = MineR::normalizeImage(MineR::readString(
        merged, {"avatar", "avatar_url", "avatarUrl", "head_img", "headImg", "headimg", "headimgurl", "headImgUrl", "pic",
                 "pic_url", "picUrl", "image", "img", "img_url", "imgUrl", "logo"}));
    user.loggedIn = loggedIn;
    return user;
}

QCoro::Task<MineResult<KugouMineUserDto>> KugouMineAccountService::fetchMineUserInfo() {
    co_await m_auth.restoreFromStorageIfNeeded();
    // Signed out is not an error: the caller gets a default user as a success. The stored login
    // has to be restored first, or a user whose login is still only in storage would look signed
    // out.
    if (!m_config.hasUserAuth()) co_return MineResult<KugouMineUserDto>::success({});
    const auto data = co_await m_platform.postWithSignature(QStringLiteral("用户信息加载失败"), QStringLiteral("/user/info"),
                                                            m_platform.commonPayload());
    if (!data) co_return MineResult<KugouMineUserDto>(data.failure());
    // The login is read again because it can change while the request is suspended.
    co_return MineResult<KugouMineUserDto>::success(parseMineUser(*data, m_config.hasUserAuth()));
}

QCoro::Task<MineResult<KugouMineOverviewPayload>> KugouMineAccountService::fetchMineOverview(
    bool forceRecentPlayed, std::function<void(const KugouMineOverviewPayload&)> firstOverview) {
    using Answer = MineResult<KugouMineOverviewPayload>;
    using Songs = KugouFavoritePage<KugouFavoriteSong>;
    using Lists = KugouMusicHomeService::PlaylistPage;
    co_await m_auth.restoreFromStorageIfNeeded();
    if (!m_config.hasUserAuth()) co_return Answer::success({});
    Clock& clock = m_config.clock();
    // All seven at once; the first screenful waits only for the first four.
    auto user = Async::withTimeout(fetchMineUserInfo(), clock, kListTimeoutMs);
    auto liked = mineSafeRequest<Songs>(mineLikedSongs(m_home, m_config), clock, kListTimeoutMs, {}, QStringLiteral("favorite songs"));
    auto own = mineSafeRequest<Lists>(m_home.fetchMinePlaylists(true, 1, 50, false), clock, kListTimeoutMs, {},
                                      QStringLiteral("self playlists"));
    auto kept = mineSafeRequest<Lists>(m_home.fetchMinePlaylists(false, 1, 12, false), clock, kListTimeoutMs, {},
                                       QStringLiteral("favorite playlists"));
    auto singers = mineSafeRequest<qint64>(mineListTotal(m_home, m_config, false), clock, kCountTimeoutMs, 0, QStringLiteral("favorite singers"));
    auto albums = mineSafeRequest<qint64>(mineListTotal(m_home, m_config, true), clock, kCountTimeoutMs, 0, QStringLiteral("favorite albums"));
    auto played = mineSafeRequest<qint64>(mineRecentCount(m_recent, forceRecentPlayed), clock, kCountTimeoutMs, 0,
                                          QStringLiteral("recent played"));
    // Each time-out began when its task was started, so awaiting them one after the other takes
    // about as long as the slowest, not the sum.
    const auto userRead = co_await std::move(user);
    const auto likedRead = co_await std::move(liked);
    const auto ownRead = co_await std::move(own);
    const auto keptRead = co_await std::move(kept);
    // The user read is wrapped by withTimeout alone, so its time-out and its failure both end the
    // overview; the other parts have a fallback.
    if (!userRead) co_return Answer(Failure{OutcomeKind::Timeout});
    if (!*userRead) co_return Answer(userRead->failure());
    // mineSafeRequest turns all but an expired login into a success, so a failure found here means
    // the login has expired.
    for (const Failure* f : {likedRead ? nullptr : &likedRead.failure(), ownRead ? nullptr : &ownRead.failure(),
                                          keptRead ? nullptr : &keptRead.failure()})
        if (f) co_return Answer(*f);
    KugouMineOverviewPayload out;
    out.user = **userRead;
    out.favoriteSongs = *likedRead;
    // Covers are taken in list order from the first five songs that have an image; songs without
    // one are passed over.
    for (const KugouFavoriteSong& s : out.favoriteSongs.items)
        if (!s.image.isEmpty() && out.favoriteSongCovers.size() < 5) out.favoriteSongCovers.append(s.image);
    out.selfPlaylists = *ownRead;
    out.favoritePlaylists = *keptRead;
    // The callback is optional and sees the payload before the three counts are filled in. An
    // expired login met by a count can still fail the call after the callback has run.
    if (firstOverview) firstOverview(out);
    const auto singersRead = co_await std::move(singers);
    const auto albumsRead = co_await std::move(albums);
    const auto playedRead = co_await std::move(played);
    for (const auto* r : {&singersRead, &albumsRead, &playedRead})
        if (!*r) co_return Answer(r->failure());
    out.favoriteSingers = *singersRead;
    out.favoriteAlbums = *albumsRead;
    out.recentPlayed = *playedRead;
    co_return Answer::success(out);
}

// ---------------------------------------------------------------- own playlists

QCoro::Task<MineResult<bool>> KugouMineAccountService::createMinePlaylist(QString name) {
    name = name.trimmed();
    // The name is checked before the login, so a blank one is refused with its own message even
    // when signed out.
    if (name.isEmpty()) co_return MineResult<bool>(Failure{OutcomeKind::Refused, QStringLiteral("歌单名称不能为空")});
    if (!m_config.hasUserAuth()) co_return MineResult<bool>(Failure{OutcomeKind::Refused, kSignInFirst});
    OrderedJson payload = m_platform.commonPayload();
    payload.set("name", name);
    const auto sent = co_await m_platform.postWithSignature(QStringLiteral("新建歌单失败"), QStringLiteral("/favorite/add/list"), payload);
    if (!sent) co_return MineResult<bool>(sent.failure());
    co_return MineResult<bool>::success(true);
}

QCoro::Task<KugouMineAccountService::Mutation> KugouMineAccountService::renameMinePlaylist(QString newName,
                                                                                          QString playlistId) {
    using E = KugouPlaylistMutationErrorCode;
    playlistId = playlistId.trimmed();
    newName = newName.trimmed();
    if (playlistId.isEmpty()) co_return Mutation::failure(E::invalidPlaylistId);
    if (newName.isEmpty()) co_return Mutation::failure(E::emptyPlaylistName);
    if (!m_config.hasUserAuth()) co_return Mutation::failure(E::loginRequired);
    OrderedJson payload = m_platform.commonPayload();
    payload.set("playlist_id", playlistId);
    payload.set("name", newName);
    const auto sent = co_await m_platform.postWithSignature(QStringLiteral("重命名歌单失败"), QStringLiteral("/favorite/modify/list"), payload);
    // A login that expires during the request is reported like a missing one, so the caller can
    // handle both the same way; other failures become renameFailed.
    if (!sent) co_return Mutation::failure(sent.kind() == OutcomeKind::LoginExpired ? E::loginRequired : E::renameFailed);
    co_return Mutation::success(true);
}

// Deletes by the playlist's extra id, where renaming uses its plain id, so the two values must not
// be swapped. Failures map to codes as in renameMinePlaylist, with deleteFailed in place of
// renameFailed.
QCoro::Task<KugouMineAccountService::Mutation> KugouMineAccountService::deleteMinePlaylist(QString playlistExtraId) {
    using E = KugouPlaylistMutationErrorCode;
    playlistExtraId = playlistExtraId.trimmed();
    if (playlistExtraId.isEmpty()) co_return Mutation::failure(E::invalidPlaylistExtraId);
    if (!m_config.hasUserAuth()) co_return Mutation::failure(E::loginRequired);
    OrderedJson payload = m_platform.commonPayload();
    payload.set("playlist_extra_id", playlistExtraId);
    const auto sent = co_await m_platform.postWithSignature(QStringLiteral("删除歌单失败"), QStringLiteral("/favorite/delete/list"), payload);
    if (!sent) co_return Mutation::failure(sent.kind() == OutcomeKind::LoginExpired ? E::loginRequired : E::deleteFailed);
    co_return Mutation::success(true);
}

QCoro::Task<MineResult<bool>> KugouMineAccountService::addSongToMinePlaylist(QString playlistId, QString songId) {
    playlistId = playlistId.trimmed();
    songId = songId.trimmed();
    if (playlistId.isEmpty()) co_return MineResult<bool>(Failure{OutcomeKind::Refused, QStringLiteral("歌单信息缺失")});
    if (songId.isEmpty() || songId == u"0") co_return MineResult<bool>(Failure{OutcomeKind::Refused, QStringLiteral("歌曲信息缺失")});
    if (!m_config.hasUserAuth()) co_return MineResult<bool>(Failure{OutcomeKind::Refused, kSignInFirst});
    // Adding has no separate extra id to give, so the song id fills both places; operation 1 adds
    // and 2 removes.
    const auto sent = co_await m_favorites.operateSong(1, QStringLiteral("添加到歌单失败"), playlistId, songId, songId);
    if (!sent) co_return MineResult<bool>(sent.failure());
    co_return MineResult<bool>::success(true);
}

QCoro::Task<MineResult<bool>> KugouMineAccountService::removeSongFromMinePlaylist(QString playlistId,
                                                                                  QString songExtraId, QString songId) {
    playlistId = playlistId.trimmed();
    songId = songId.trimmed();
    songExtraId = songExtraId.trimmed();
    if (playlistId.isEmpty()) co_return MineResult<bool>(Failure{OutcomeKind::Refused, QStringLiteral("歌单信息缺失")});
    if (songId.isEmpty() || songId == u"0") co_return MineResult<bool>(Failure{OutcomeKind::Refused, QStringLiteral("歌曲信息缺失")});
    // Removal insists on the song's extra id and does not fall back to the song id; the message
    // tells the user to refresh the playlist and retry.
    if (songExtraId.isEmpty())
        co_return MineResult<bool>(Failure{OutcomeKind::Refused, QStringLiteral("歌曲关联信息缺失，请刷新歌单后重试")});
    if (!m_config.hasUserAuth()) co_return MineResult<bool>(Failure{OutcomeKind::Refused, kSignInFirst});
    const auto sent = co_await m_favorites.operateSong(2, QStringLiteral("从歌单移除歌曲失败"), playlistId, songExtraId, songId);
    if (!sent) co_return MineResult<bool>(sent.failure());
    co_return MineResult<bool>::success(true);
}

// ---------------------------------------------------------------- profile edits

QCoro::Task<MineResult<QJsonObject>> KugouMineAccountService::postProfileMutation(QString fallback, QString path,
                                                                                  OrderedJson payload) {
    using Answer = MineResult<QJsonObject>;
    const auto sent = co_await m_platform.postSigned(path, std::move(payload), KugouPlatformClient::kTimeoutMs);
    if (!sent) co_return Answer(sent.failure());
    const KugouPlatformClient::Raw& raw = *sent;
    // Clears the stored login before returning an expired-login refusal, so later calls see the
    // user as signed out. The lambda is a coroutine that reaches its captures through the closure,
    // so each use awaits it at once, while the closure is still in scope.
    auto refused = [&](Failure refusal) -> QCoro::Task<Answer> {
        if (refusal.kind == OutcomeKind::LoginExpired) co_await m_auth.clearAuth();
        co_return refusal;
    };
    if (raw.transportFailed) co_return co_await refused(KugouPlatformClient::httpFailureOf(raw, fallback));
    const qint64 code = MineR::asInt(raw.body.value("error_code"));
    if (code != 0) co_return co_await refused(KugouPlatformClient::refusalOf(code, MineR::asString(raw.body.value("error_msg")), fallback));
    const QJsonValue data = raw.body.value("data");
    // A bare string is wrapped under value, a key extractUploadedAvatarName looks for, so an
    // upload that answers with just a file name still yields one.
    const QJsonObject result = data.isString() ? QJsonObject{{"value", data}} : MineR::asMap(data);
    // An outer error_code of 0 is not enough. With data holding code 3 and msg busy, the outer
    // check passes but the call is refused with code 3 and the text busy; data without such a code
    // counts as 0 and succeeds.
    const auto inner = MineR::firstValue(result, {"code", "status", "error_code"});
    const qint64 innerCode = inner ? MineR::asInt(*inner) : 0;
    if (innerCode == 0) co_return Answer::success(result);
    co_return co_await refused(KugouPlatformClient::refusalOf(innerCode, MineR::readString(result, {"msg", "message", "error_msg"}), fallback));
}

// Looks for the uploaded picture's name from the outside in: the object's own fields, then a
// nested data, info or result merged with it, then the entries of a file list. The first step to
// give a non-empty text wins, and an empty string tells the caller that none was found.
QString KugouMineAccountService::extractUploadedAvatarName(const QJsonObject& result) {
    const QStringList own{"pic", "avatar", "avatar_url", "avatarUrl", "file_name", "filename", "fileName", "name", "url", "value", "msg", "message"};
    QString name = MineR::readString(result, own);
    if (!name.isEmpty()) return name;
    const auto nested = MineR::firstValue(result, {"data", "info", "result"});
    if (nested) {
        const QJsonObject merged = MineR::mergeMaps(MineR::asMap(*nested), result);
        name = MineR::readString(merged, {"pic", "avatar", "avatar_url", "avatarUrl", "file_name", "filename", "fileName", "name", "url", "msg", "message"});
        if (!name.isEmpty()) return name;
    }
    const auto files = MineR::firstValue(result, {"files", "list", "items"});
    for (const QJsonObject& entry : MineR::asListOfMaps(files.value_or(QJsonValue()))) {
        name = MineR::readString(entry, {"pic", "file_name", "filename", "fileName", "name", "url"});
        if (!name.isEmpty()) return name;
    }
    return {};
}

QCoro::Task<MineResult<QString>> KugouMineAccountService::uploadMineUserAvatar(QByteArray image) {
    if (!m_config.hasUserAuth()) co_return MineResult<QString>(Failure{OutcomeKind::Refused, kSignInFirst});
    if (image.isEmpty()) co_return MineResult<QString>(Failure{OutcomeKind::Refused, QStringLiteral("头像图片为空")});
    OrderedJson payload = m_platform.commonPayload();
    // Base64 turns the bytes into plain ASCII text, about a third larger, so that they fit in the
    // JSON payload.
    payload.set("avatar_data", QString::fromLatin1(image.toBase64()));
    const auto sent = co_await postProfileMutation(QStringLiteral("头像上传失败"), QStringLiteral("/user/upload_avatar"), payload);
    if (!sent) co_return MineResult<QString>(sent.failure());
    const QString name = extractUploadedAvatarName(*sent);
    // A reply that passed the status checks but names no picture is refused, since
    // updateMineUserAvatar would have nothing to set.
    if (name.isEmpty()) co_return MineResult<QString>(Failure{OutcomeKind::Refused, QStringLiteral("头像上传结果异常")});
    co_return MineResult<QString>::success(name);
}

// Changing the avatar takes two requests in a fixed order: the upload returns a name, and
// update_pic sends that name as the user's picture. A failed upload stops before the second. The
// profile is then read again, so the caller gets the user as the service reports it, and a failure
// of that read is returned as this call's result.
QCoro::Task<MineResult<KugouMineUserDto>> KugouMineAccountService::updateMineUserAvatar(QByteArray image) {
    if (!m_config.hasUserAuth()) co_return MineResult<KugouMineUserDto>(Failure{OutcomeKind::Refused, kSignInFirst});
    if (image.isEmpty()) co_return MineResult<KugouMineUserDto>(Failure{OutcomeKind::Refused, QStringLiteral("头像图片为空")});
    const auto uploaded = co_await uploadMineUserAvatar(image);
    if (!uploaded) co_return MineResult<KugouMineUserDto>(uploaded.failure());
    OrderedJson payload = m_platform.commonPayload();
    payload.set("pic", *uploaded);
    const auto set = co_await postProfileMutation(QStringLiteral("头像更新失败"), QStringLiteral("/user/update_pic"), payload);
    if (!set) co_return MineResult<KugouMineUserDto>(set.failure());
    co_return co_await fetchMineUserInfo();
}

// Returns just success; unlike the avatar update it does not reload the user, so a caller wanting
// the stored nickname has to call fetchMineUserInfo.
QCoro::Task<MineResult<bool>> KugouMineAccountService::updateMineUserName(QString nickname) {
    if (!m_config.hasUserAuth()) co_return MineResult<bool>(Failure{OutcomeKind::Refused, kSignInFirst});
    nickname = nickname.trimmed();
    if (nickname.isEmpty()) co_return MineResult<bool>(Failure{OutcomeKind::Refused, QStringLiteral("昵称不能为空")});
    OrderedJson payload = m_platform.commonPayload();
    payload.set("nickname", nickname);
    const auto sent = co_await postProfileMutation(QStringLiteral("昵称修改失败"), QStringLiteral("/user/update_nickname"), payload);
    if (!sent) co_return MineResult<bool>(sent.failure());
    co_return MineResult<bool>::success(true);
}
