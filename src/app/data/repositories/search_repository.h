#pragma once
#include "data/services/device_api/api_result.h"
#include "app_export.h"
#include "data/models/library/music_model.h"
#include <QCoroTask>
#include <QObject>
#include <optional>

class DatabaseHelper;
class GenreClassificationService;
class PreferencesUtils;

// Library search data the app keeps locally: the songs of one album from the
// current device's music table. The preference store and the genre table are
// prepared once, on first use; concurrent first callers share that one run.
class APP_EXPORT SearchRepository : public QObject {
    Q_OBJECT
public:
    explicit SearchRepository(DatabaseHelper& database, PreferencesUtils& preferences,
                              GenreClassificationService& genres, QObject* parent = nullptr);

    bool isInitialized() const { return m_initialized; }

    // Fails with "获取专辑歌曲失败: " + the reason (no serial: "无法获取设备SN码").
    QCoro::Task<ApiResult<QList<MusicModel>>> getAlbumSongs(QString albumName);
    // The remembered device serial, or none; never fails.
    QCoro::Task<std::optional<QString>> getCurrentDeviceSn();

signals:
    void initializationEnded();

private:
    QCoro::Task<> ensureInitialized();

    DatabaseHelper& m_database;
    PreferencesUtils& m_preferences;
    GenreClassificationService& m_genres;
    bool m_initialized = false;
    bool m_initializing = false;
};
