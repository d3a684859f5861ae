#pragma once
#include "data/services/device_api/api_result.h"
#include "app_export.h"
#include "data/models/library/music_model.h"
#include "data/models/library/music_response.h"
#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <memory>
#include <optional>

class LibraryApi;
class DatabaseHelper;
class PreferencesUtils;

// The device library's song list (pages larger than one device transfer are
// assembled from several), the library's first song for previews, and the
// artwork the app stored locally for the songs of a device.
//
// Usable after initialize(); before that every operation fails with
// kNotInitialized (kind Other) and does nothing else.
class APP_EXPORT MusicRepository : public QObject {
    Q_OBJECT
public:
    static constexpr int kDeviceTransferLimit = 200;
    static constexpr auto kNotInitialized = "MusicRepository not initialized. Call initialize() first.";

    // The dependencies are taken by initialize(); until then every call fails.
    // Its coroutines check a QPointer to it after every wait and stop when it is gone.
    explicit MusicRepository(LibraryApi* library, DatabaseHelper* database, PreferencesUtils* preferences,
                             QObject* parent = nullptr);
    ~MusicRepository() override;

    void initialize();
    bool isInitialized() const { return m_initialized; }

    struct MusicListQuery {
        CancelToken cancelToken;
        QString format;  // passed to the device as it is
        int page = 0;
        int pageSize = 50;
        QString sortType;  // e.g. "NAME_ASC"
    };
    // One logical page of the library, or why there is none: not initialised,
    // cancelled (kind Cancelled), or the device's failure (time-out, refused
    // connection, unreadable page) as the client reported it. A player's own
    // refusal (code other than 1) is a page with that code and message.
    QCoro::Task<ApiResult<MusicResponse>> getMusicList(MusicListQuery query);

    // The first song in name order (none for an empty library). Concurrent
    // calls for the same key (trimmed, case-folded) share one device request,
    // and an answer is kept until the library's revision moves.
    QCoro::Task<ApiResult<std::optional<MusicModel>>> getLibraryFirstSong(QString deviceKey);

    // Counts a change of the player's library (a finished scan, a removal):
    // the kept first songs are asked again.
    void libraryChanged();
    quint64 libraryRevision() const { return m_libraryRevision; }

    // The stored cover of a song of the remembered device; none when there is
    // no serial, no table, no row or an empty value (all logged).
    ApiResult<std::optional<QString>> getLocalCoverPath(const QString& name, const QString& path);

    // `songs` in order, each with the stored cover and artist photo of
    // `deviceSn`'s table where it has them. Any database failure returns
    // `songs` unchanged.
    ApiResult<QList<MusicModel>> updateMusicListWithLocalPaths(const QString& deviceSn, const QList<MusicModel>& songs);

private:
    class FirstSongLookup;
    ApiError ensureInitialized() const;
    QCoro::Task<ApiResult<MusicResponse>> getMusicListInChunks(MusicListQuery query);

    LibraryApi* m_injectedApi = nullptr;
    DatabaseHelper* m_injectedDatabase = nullptr;
    PreferencesUtils* m_injectedPreferences = nullptr;
    LibraryApi* m_api = nullptr;
    DatabaseHelper* m_database = nullptr;
    PreferencesUtils* m_preferences = nullptr;
    bool m_initialized = false;
    QHash<QString, std::shared_ptr<FirstSongLookup>> m_pendingFirstSong;
    quint64 m_libraryRevision = 0;
    struct KeptFirstSong {
        quint64 revision = 0;
        std::optional<MusicModel> song;
    };
    QHash<QString, KeptFirstSong> m_keptFirstSong;
};
