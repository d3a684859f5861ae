#include "data/repositories/search_repository.h"
#include "core/async/queued_signal_wait.h"
#include "data/database/database_helper.h"
#include "data/services/library/genre_classification_service.h"
#include "data/services/preferences/preferences_utils.h"
#include <QPointer>
#include "core/log/log_categories.h"

SearchRepository::SearchRepository(DatabaseHelper& database, PreferencesUtils& preferences,
                                   GenreClassificationService& genres, QObject* parent)
    : QObject(parent), m_database(database), m_preferences(preferences), m_genres(genres) {}

QCoro::Task<> SearchRepository::ensureInitialized() {
    if (m_initialized) co_return;
    if (m_initializing) {
        // Another caller is preparing: wait for it to end, however it ends.
        co_await QueuedSignalWait(this, &SearchRepository::initializationEnded);
        co_return;
    }
    m_initializing = true;
    qCDebug(lcLibrary).noquote() << "[SearchRepository] 开始初始化...";
    QPointer<SearchRepository> self(this);
    m_preferences.init();
    co_await m_genres.initialize();
    if (!self) co_return;
    m_initialized = true;
    m_initializing = false;
    qCDebug(lcLibrary).noquote() << "[SearchRepository] 初始化成功";
    emit initializationEnded();
}

QCoro::Task<std::optional<QString>> SearchRepository::getCurrentDeviceSn() {
    qCDebug(lcLibrary).noquote() << "[SearchRepository] 开始获取设备SN码...";
    QPointer<SearchRepository> self(this);
    co_await ensureInitialized();
    if (!self) co_return std::nullopt;
    const std::optional<QString> serial = m_preferences.getDeviceSn();
    if (serial && !serial->isEmpty()) {
        qCDebug(lcLibrary).noquote() << QStringLiteral("[SearchRepository] 从PreferencesUtils获取到设备SN码: ") + *serial;
        co_return serial;
    }
    qCDebug(lcLibrary).noquote() << "[SearchRepository] 从PreferencesUtils获取的SN码为空";
    co_return std::nullopt;
}

QCoro::Task<ApiResult<QList<MusicModel>>> SearchRepository::getAlbumSongs(QString albumName) {
    using Result = ApiResult<QList<MusicModel>>;
    QPointer<SearchRepository> self(this);
    co_await ensureInitialized();
    if (!self) co_return Result::failure(ApiError::make(ApiError::Kind::Cancelled, QStringLiteral("获取专辑歌曲失败: 已释放")));
    const std::optional<QString> serial = co_await getCurrentDeviceSn();
    if (!self) co_return Result::failure(ApiError::make(ApiError::Kind::Cancelled, QStringLiteral("获取专辑歌曲失败: 已释放")));
    if (!serial)
        co_return Result::failure(ApiError::make(ApiError::Kind::Other, QStringLiteral("获取专辑歌曲失败: 无法获取设备SN码")));
    auto songs = m_database.getMusicListByAlbum(*serial, albumName);
    if (!songs)
        co_return Result::failure(ApiError::make(ApiError::Kind::Other, QStringLiteral("获取专辑歌曲失败: ") + songs.message()));
    co_return Result::success(std::move(*songs));
}
#include "moc_search_repository.cpp"
