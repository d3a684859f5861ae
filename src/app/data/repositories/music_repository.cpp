/*
 * Fetches music lists from the device and adds locally stored artwork to songs. getMusicList()
 * sends one request, or lets getMusicListInChunks() merge several when the page exceeds the
 * transfer limit. getLibraryFirstSong() builds on it, sharing one lookup among callers with the
 * same key and keeping the answer until libraryChanged(). The artwork methods read the local
 * database and do not wait. All public operations need initialize() first, and coroutines check
 * after a wait that the repository still exists before touching its members.
 */
#include "data/repositories/music_repository.h"
#include "data/services/device_api/api_service.h"
#include "data/services/device_api/library_api.h"
#include "data/database/database_helper.h"
#include "data/services/preferences/preferences_utils.h"
#include <QCoroFuture>
#include <QFuture>
#include <QPointer>
#include <QPromise>
#include "core/log/log_categories.h"

namespace {

using MusicListResult = ApiResult<MusicResponse>;
using FirstSongResult = ApiResult<std::optional<MusicModel>>;

ApiError musicRepositoryStateError(const QString& message) { return ApiError::make(ApiError::Kind::Other, message); }

QString musicRepositoryFlag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// Cancellation is checked before and after every wait.
ApiError musicRepositoryGone() { return ApiError::make(ApiError::Kind::Cancelled, QStringLiteral("MusicRepository gone")); }

std::optional<ApiError> musicListCancellation(const CancelToken& token) {
    // None means carry on. Otherwise the token's reason becomes the message of a Cancelled
    // failure.
    if (!token.isCancelled()) return std::nullopt;
    return ApiError::make(ApiError::Kind::Cancelled, token.reason());
}

// The page a device reply holds, or the failure (logged) that kept it: a
// time-out, a refused connection or an unreadable page (Kind::Format) stays
// what it is, so the caller can tell it from an empty library.
ApiResult<MusicResponse> musicListPage(const ApiResult<MusicResponse>& reply, bool serviceAlive,
                                       const QString& unreadableLine) {
    // The caller passes its QPointer to the transport, turned into a bool after the wait, so this
    // tells whether the service survived the request. It comes first: a reply from a vanished
    // service is dropped even if it is good.
    if (!serviceAlive) {
        qCWarning(lcLibrary).noquote() << QStringLiteral("[MusicRepository] 获取音乐列表出错: service gone");
        return ApiResult<MusicResponse>::failure(musicRepositoryGone());
    }
    if (!reply.ok()) {
        // Only the log prefix depends on the kind; the failure itself is returned as received.
        const QString line = reply.error.kind == ApiError::Kind::Format ? unreadableLine : QStringLiteral("获取音乐列表出错: ");
        qCWarning(lcLibrary).noquote() << line + reply.error.message;
    }
    return reply;
}

}  // namespace

// One pending first-song lookup; every caller for its key awaits the same future.
class MusicRepository::FirstSongLookup {
public:
    QPromise<FirstSongResult> promise;
    // Members are initialised in declaration order, so promise has to stay above future.
    QFuture<FirstSongResult> future = promise.future();
};

MusicRepository::MusicRepository(LibraryApi* api, DatabaseHelper* database, PreferencesUtils* preferences,
                                 QObject* parent)
    : QObject(parent), m_injectedApi(api), m_injectedDatabase(database), m_injectedPreferences(preferences) {}

MusicRepository::~MusicRepository() = default;

void MusicRepository::initialize() {
    if (m_initialized) {
        qCDebug(lcLibrary).noquote() << "[MusicRepository] MusicRepository already initialized";
        return;
    }
    // The given pointers take effect only here. ensureInitialized() tests each of them, so a null
    // one makes later operations fail with kNotInitialized.
    m_api = m_injectedApi;
    m_database = m_injectedDatabase;
    m_preferences = m_injectedPreferences;
    m_initialized = true;
    qCDebug(lcLibrary).noquote() << "[MusicRepository] MusicRepository initialized";
}

ApiError MusicRepository::ensureInitialized() const {
    if (m_initialized && m_api && m_database && m_preferences) return {};
    return musicRepositoryStateError(QString::fromLatin1(kNotInitialized));
}

QCoro::Task<ApiResult<MusicResponse>> MusicRepository::getMusicList(MusicListQuery query) {
    if (ApiError e = ensureInitialized(); e.isError()) co_return MusicListResult::failure(e);
    // Captures nothing, so it can still be used after a wait in which the repository was
    // destroyed.
    const auto cancelled = [](const ApiError& error) {
        qCDebug(lcLibrary).noquote() << QStringLiteral("[MusicRepository] 音乐列表请求已取消: ") + error.message;
        return MusicListResult::failure(error);
    };
    if (auto c = musicListCancellation(query.cancelToken)) co_return cancelled(*c);
    m_preferences->init();
    if (auto c = musicListCancellation(query.cancelToken)) co_return cancelled(*c);

    // The serial is used only for the log line; the request goes out without one too.
    const auto serial = m_preferences->getDeviceSn();
    if (serial && !serial->isEmpty())
        qCDebug(lcLibrary).noquote() << QStringLiteral("[MusicRepository] 使用设备SN码: %1, page=%2, pageSize=%3, sortType=%4")
                                  .arg(*serial)
                                  .arg(query.page)
                                  .arg(query.pageSize)
                                  .arg(query.sortType);
    else
        qCDebug(lcLibrary).noquote() << "[MusicRepository] 未获取到设备SN码，继续通过HTTP获取音乐列表";

    // A page of exactly the limit still fits one request; only a larger one is split.
    if (query.pageSize > kDeviceTransferLimit) {
        const QPointer<MusicRepository> self(this);
        MusicListResult chunked = co_await getMusicListInChunks(query);
        // Once the repository is gone the chunked result is returned as it stands, with no member
        // read.
        if (!self) co_return chunked;
        if (!chunked.ok() && chunked.error.kind == ApiError::Kind::Cancelled) co_return cancelled(chunked.error);
        co_return chunked;
    }

    // Taken before the wait, so that musicListPage() can tell afterwards whether the transport was
    // destroyed meanwhile.
    QPointer<ApiService> api(&m_api->transport());
    const QPointer<MusicRepository> self(this);
    const ApiResult<MusicResponse> reply =
        co_await m_api->getMusicList(query.cancelToken, query.format, query.page, query.pageSize, query.sortType);
    if (!self) co_return MusicListResult::failure(musicRepositoryGone());
    if (!reply.ok() && reply.error.kind == ApiError::Kind::Cancelled) co_return cancelled(reply.error);
    // The token is asked again after the reply: a page that arrives just after a cancellation is
    // discarded, not delivered.
    if (auto c = musicListCancellation(query.cancelToken)) co_return cancelled(*c);
    const ApiResult<MusicResponse> page = musicListPage(reply, api, QStringLiteral("获取音乐列表出错: "));
    if (!page.ok()) co_return page;
    qCDebug(lcLibrary).noquote() << QStringLiteral("[MusicRepository] 接口返回数据 - 成功:%1, 数量:%2, 页码:%3, 排序:%4")
                              .arg(musicRepositoryFlag(page->code == 1))
                              .arg(page->data.size())
                              .arg(query.page)
                              .arg(query.sortType);
    if (page->code == 1 && page->data.isEmpty() && query.page == 0)
        qCDebug(lcLibrary).noquote() << "[MusicRepository] 服务器返回空列表，已临时停用本地缓存清除";
    else if (page->code != 1)
        qCDebug(lcLibrary).noquote() << QStringLiteral("[MusicRepository] 服务器数据异常: ") + page->message;
    // A page whose code is not 1 is also returned as a success, since the device did answer.
    // Callers must check both ok() and code.
    co_return MusicListResult::success(*page);
}

QCoro::Task<ApiResult<MusicResponse>> MusicRepository::getMusicListInChunks(MusicListQuery query) {
    // The wanted songs are the positions from start to start + pageSize - 1, mapped onto device
    // pages of the transfer limit. Were the limit 200, page 1 of 300 songs would start at 300 and
    // need device pages 300 / 200 = 1 to 599 / 200 = 2, two requests. The cast to qint64 comes
    // before the multiplication so that large page numbers do not overflow int.
    const qint64 start = qint64(query.page) * query.pageSize;
    const qint64 firstChunk = start / kDeviceTransferLimit;
    const qint64 lastChunk = (start + query.pageSize - 1) / kDeviceTransferLimit;
    const qint64 chunkCount = lastChunk - firstChunk + 1;
    qCDebug(lcLibrary).noquote() << QStringLiteral("[MusicRepository] pageSize=%1 超过单次传输上限 %2，改用 %3 段请求合并")
                              .arg(query.pageSize)
                              .arg(kDeviceTransferLimit)
                              .arg(chunkCount);

    // Holds the first chunk, which later supplies every field of the merged reply except the
    // songs.
    std::optional<MusicResponse> templateReply;
    QList<MusicModel> songs;
    QPointer<ApiService> api(&m_api->transport());
    const QPointer<MusicRepository> self(this);
    // Chunks are requested one after another, which keeps the songs in order and lets a short
    // chunk end the loop early.
    for (qint64 i = firstChunk; i <= lastChunk; ++i) {
        if (auto c = musicListCancellation(query.cancelToken)) co_return MusicListResult::failure(*c);
        qCDebug(lcLibrary).noquote() << QStringLiteral("[MusicRepository] 获取音乐列表分片 %1/%2, page=%3, pageSize=%4")
                                  .arg(i - firstChunk + 1)
                                  .arg(chunkCount)
                                  .arg(i)
                                  .arg(kDeviceTransferLimit);
        const ApiResult<MusicResponse> reply =
            co_await m_api->getMusicList(query.cancelToken, query.format, int(i), kDeviceTransferLimit, query.sortType);
        if (!self) co_return MusicListResult::failure(musicRepositoryGone());
        if (!reply.ok() && reply.error.kind == ApiError::Kind::Cancelled) co_return MusicListResult::failure(reply.error);
        if (auto c = musicListCancellation(query.cancelToken)) co_return MusicListResult::failure(*c);
        const ApiResult<MusicResponse> chunk =
            musicListPage(reply, api, QStringLiteral("MusicRepository: 分片响应格式不正确: "));
        // One failed chunk fails the whole page; songs gathered so far are dropped rather than
        // returned as a page with a gap.
        if (!chunk.ok()) co_return chunk;
        if (!templateReply) templateReply = chunk.value;
        qCDebug(lcLibrary).noquote() << QStringLiteral("[MusicRepository] 分片返回 - 成功:%1, 数量:%2, 页码:%3, 排序:%4")
                                  .arg(musicRepositoryFlag(chunk->code == 1))
                                  .arg(chunk->data.size())
                                  .arg(i)
                                  .arg(query.sortType);
        // A refusal by the device is passed on as that chunk's reply, code and message included,
        // so the caller sees it just as it would for a single request.
        if (chunk->code != 1) {
            qCWarning(lcLibrary).noquote() << QStringLiteral("[MusicRepository] 分片请求失败: ") + chunk->message;
            co_return MusicListResult::success(*chunk);
        }
        for (qsizetype j = 0; j < chunk->data.size(); ++j) {
            // Position of the song in the whole library. The first and last chunks may reach
            // beyond the wanted page: in the example of limit 200, device page 1 covers 200 to
            // 399, of which only 300 to 399 are kept, and device page 2 adds 400 to 599 for 300 in
            // all.
            const qint64 position = i * kDeviceTransferLimit + j;
            if (position >= start && position < start + query.pageSize) songs.append(chunk->data[j]);
        }
        // A chunk shorter than the limit is the end of the library, so asking for the next one
        // would be wasted.
        if (chunk->data.size() < kDeviceTransferLimit || songs.size() >= query.pageSize) break;
    }
    qCDebug(lcLibrary).noquote() << QStringLiteral("[MusicRepository] 分片音乐列表合并完成，页码:%1, 目标:%2, 实际:%3")
                              .arg(query.page)
                              .arg(query.pageSize)
                              .arg(songs.size());
    // templateReply is set by now: this method is called for page sizes above the limit, so the
    // loop runs at least once, and each early failure has already returned.
    MusicResponse merged;
    merged.code = templateReply->code;
    merged.message = templateReply->message;
    merged.sn = templateReply->sn;
    merged.update = templateReply->update;
    merged.dataVersion = templateReply->dataVersion;
    merged.sortType = templateReply->sortType;
    merged.data = songs;
    co_return MusicListResult::success(merged);
}

QCoro::Task<ApiResult<std::optional<MusicModel>>> MusicRepository::getLibraryFirstSong(QString deviceKey) {
    if (ApiError e = ensureInitialized(); e.isError()) co_return FirstSongResult::failure(e);
    // Trimming and lower case make spellings of one device share an entry: " AB01 " and "ab01"
    // both become "ab01".
    const QString key = deviceKey.trimmed().toLower();
    if (key.isEmpty()) co_return FirstSongResult::failure(musicRepositoryStateError(QStringLiteral("未获取到当前设备标识")));
    // A kept answer counts only at the current revision. It may hold no song, which is the valid
    // answer for an empty library.
    if (const auto kept = m_keptFirstSong.constFind(key);
        kept != m_keptFirstSong.cend() && kept->revision == m_libraryRevision)
        co_return FirstSongResult::success(kept->song);
    // Someone is already asking for this key, so wait for that answer instead of sending a second
    // request. The future is copied to a local because the map entry may be removed during the
    // wait.
    if (const auto pending = m_pendingFirstSong.value(key)) {
        const QFuture<FirstSongResult> shared = pending->future;
        co_return co_await shared;
    }
    // Noted before the wait, so that a library change during the request can be detected
    // afterwards.
    const quint64 revision = m_libraryRevision;

    auto lookup = std::make_shared<FirstSongLookup>();
    lookup->promise.start();
    // Must be entered before the wait below; otherwise callers arriving meanwhile would not find
    // it and would each send a request.
    m_pendingFirstSong.insert(key, lookup);
    MusicListQuery query;
    query.page = 0;
    // One song of the first page sorted by name is enough. No caller's cancel token is set,
    // because the answer is shared and one caller must not cancel it for the rest.
    query.pageSize = 1;
    query.sortType = QStringLiteral("NAME_ASC");
    const QPointer<MusicRepository> self(this);
    const MusicListResult page = co_await getMusicList(query);
    FirstSongResult result;
    if (!self)
        result = FirstSongResult::failure(musicRepositoryGone());
    else if (!page.ok())
        result = FirstSongResult::failure(page.error.kind == ApiError::Kind::Cancelled
                                              ? page.error
                                              : ApiError::make(page.error.kind, QStringLiteral("获取音乐库首项失败: ") + page.error.message));
    else if (page->code != 1)
        result = FirstSongResult::failure(musicRepositoryStateError(QStringLiteral("获取音乐库首项失败: ") + page->message));
    else
        result = FirstSongResult::success(page->data.isEmpty() ? std::nullopt : std::optional(page->data.first()));
    // A finished lookup never removes a newer one; its answer is kept only
    // while the library is still at the revision it was asked at.
    if (self && m_pendingFirstSong.value(key) == lookup) m_pendingFirstSong.remove(key);
    // Failures are not kept, so the next call asks the device again.
    if (self && result.ok() && revision == m_libraryRevision) m_keptFirstSong.insert(key, {revision, *result});
    // Done even when the repository is gone, because others may be waiting on the future. The
    // local shared pointer keeps the promise alive after its map entry has been removed.
    lookup->promise.addResult(result);
    lookup->promise.finish();
    co_return result;
}

void MusicRepository::libraryChanged() {
    // A lookup started at revision 4 finds 5 when it ends: its own waiters still get the answer,
    // but it is not kept for later callers.
    ++m_libraryRevision;
    m_keptFirstSong.clear();
    // A lookup under way answers the old library: later callers ask again.
    m_pendingFirstSong.clear();
}

ApiResult<std::optional<QString>> MusicRepository::getLocalCoverPath(const QString& name, const QString& path) {
    using Result = ApiResult<std::optional<QString>>;
    if (ApiError e = ensureInitialized(); e.isError()) return Result::failure(e);
    m_preferences->init();
    const auto serial = m_preferences->getDeviceSn();
    if (!serial || serial->isEmpty()) {
        qCDebug(lcLibrary).noquote() << "[MusicRepository] 无法获取设备SN码";
        // Having no serial means no table to search, which counts as no cover rather than a
        // failure. From here on only an uninitialised repository yields an error.
        return Result::success(std::nullopt);
    }
    // No track id is passed, as the caller gives only the name and path.
    const DatabaseHelper::MusicArtworkLookup lookup = m_database->findMusicArtwork(*serial, name, path, std::nullopt, false);
    if (!lookup.error.isEmpty()) {
        qCWarning(lcLibrary).noquote() << QStringLiteral("[MusicRepository] 查询本地封面路径失败: ") + lookup.error;
        return Result::success(std::nullopt);
    }
    // An empty stored path is treated like a missing one, so a path that is returned always has
    // text.
    if (lookup.row && lookup.row->localPath && !lookup.row->localPath->isEmpty()) {
        qCDebug(lcLibrary).noquote() << QStringLiteral("[MusicRepository] 找到本地封面路径: ") + *lookup.row->localPath;
        return Result::success(lookup.row->localPath);
    }
    qCDebug(lcLibrary).noquote() << QStringLiteral("[MusicRepository] 未找到本地封面路径 (name=") + name + QStringLiteral(", path=") + path +
                              u')';
    return Result::success(std::nullopt);
}

ApiResult<QList<MusicModel>> MusicRepository::updateMusicListWithLocalPaths(const QString& deviceSn,
                                                                         const QList<MusicModel>& songs) {
    using Result = ApiResult<QList<MusicModel>>;
    if (ApiError e = ensureInitialized(); e.isError()) return Result::failure(e);
    QList<MusicModel> updated;
    updated.reserve(songs.size());
    for (const MusicModel& song : songs) {
        const qint64 trackId = song.trackId.value_or(0);
        DatabaseHelper::MusicArtworkLookup lookup = m_database->findMusicArtwork(deviceSn, song.name, song.path, trackId, true);
        // A track of a multi-track file falls back to the row of its file.
        if (lookup.error.isEmpty() && !lookup.row && trackId > 0)
            lookup = m_database->findMusicArtwork(deviceSn, song.name, song.path, std::nullopt, true);
        // A database error on any song gives back the input list as a success, dropping the copies
        // made so far: artwork is an extra and must not cost the caller the songs.
        if (!lookup.error.isEmpty()) return Result::success(songs);
        // No row is not an error: the song goes in as it came, so the result keeps the length and
        // order of the input.
        if (!lookup.row) {
            updated.append(song);
            continue;
        }
        MusicModel copy = song;
        // A field absent from the row leaves the song's own value in place.
        if (lookup.row->localPath) copy.localPath = lookup.row->localPath;
        if (lookup.row->singerPhoto) copy.singerPhoto = lookup.row->singerPhoto;
        updated.append(copy);
    }
    return Result::success(updated);
}
#include "moc_music_repository.cpp"
