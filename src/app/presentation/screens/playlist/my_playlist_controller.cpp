#include "presentation/screens/playlist/my_playlist_controller.h"
#include "presentation/widgets/app_clock.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "presentation/widgets/library/local_default_artwork.h"

namespace {
const QString kMyPlaylistTag = QStringLiteral("[MyPlaylist] ");
// What the list request gives when the request itself failed.
const QString kPlaylistListFailed = QStringLiteral("获取歌单列表失败");
const QString kPlaylistRenamed = QStringLiteral("歌单修改成功");
const QString kPlaylistRemoved = QStringLiteral("歌单已删除");
}  // namespace

QVariantMap MyPlaylistController::Row::toMap() const {
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), name},
            {QStringLiteral("songCount"), songCount},
            {QStringLiteral("cover"), cover},
            {QStringLiteral("coverUrls"), coverUrls}};
}

MyPlaylistController::Row MyPlaylistController::rowOf(const PlaylistItem& item) {
    Row row;
    row.id = QString::number(item.playListId);
    row.name = item.playListName;
    row.songCount = item.songCount;
    row.cover = LocalDefaultArtwork::path(LocalDefaultArtwork::LocalArtworkKind::Playlist, item.playListName);
    row.coverUrls = item.coverUrls.value_or(QStringList());
    return row;
}

MyPlaylistController::Row MyPlaylistController::renamed(const Row& row, const QString& name) {
    Row next = row;
    next.name = name;
    if (row.cover.startsWith(QStringLiteral("assets/images/svg/local_playlist_")))
        next.cover = LocalDefaultArtwork::path(LocalDefaultArtwork::LocalArtworkKind::Playlist, name);
    return next;
}

MyPlaylistController::MyPlaylistController(QObject* parent) : MyPlaylistController(AppClock::forPages(), parent) {}

MyPlaylistController::MyPlaylistController(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock) {}

void MyPlaylistController::setServices(PlaylistServices* services) {
    if (m_services == services) return;
    m_services = services;
    emit servicesChanged();
}

QVariantList MyPlaylistController::playlists() const {
    QVariantList out;
    out.reserve(m_rows.size());
    for (const Row& row : m_rows) out << row.toMap();
    return out;
}

int MyPlaylistController::indexOf(const QString& id) const {
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i).id == id) return i;
    return -1;
}

void MyPlaylistController::load() {
    if (!m_services) return;
    m_state = ViewState::Loading;
    m_errorText.clear();
    m_errorKey.clear();
    emit changed();
    Async::startDetached(runLoad(++m_generation), "playlist list load");
}

void MyPlaylistController::finishLoad(ViewState state, const QString& text, const QString& key) {
    m_state = state;
    m_errorText = text;
    m_errorKey = key;
    emit changed();
}

QCoro::Task<> MyPlaylistController::runLoad(quint64 generation) {
    const QPointer<MyPlaylistController> self(this);
    const auto current = [&] { return self && m_services && m_generation == generation; };
    if (!m_services->currentDeviceSn()) {
        finishLoad(ViewState::Error, {}, QStringLiteral("deviceNotConnectedOrNoInfo"));
        co_return;
    }
    QString lastMessage;
    for (int attempt = 1; attempt <= kListAttempts; ++attempt) {
        const ApiResult<PlaylistResponse> reply = co_await m_services->playlists();
        if (!current()) co_return;
        if (reply.ok() && (!reply->code || *reply->code == 1)) {
            m_rows.clear();
            for (const PlaylistItem& item : reply->playlists) m_rows << rowOf(item);
            finishLoad(m_rows.isEmpty() ? ViewState::Empty : ViewState::List);
            co_return;
        }
        lastMessage = reply.ok() ? reply->message.value_or(QString()) : kPlaylistListFailed;
        qCWarning(lcUi).noquote() << kMyPlaylistTag + QStringLiteral("playlist list attempt %1 failed: ").arg(attempt) + lastMessage;
        if (attempt < kListAttempts) {
            co_await m_clock.sleep(kRetryDelayMs);
            if (!current()) co_return;
        }
    }
    if (lastMessage.isEmpty()) finishLoad(ViewState::Error, {}, QStringLiteral("loadFailed"));
    else finishLoad(ViewState::Error, lastMessage);
}

void MyPlaylistController::create(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || !m_services) return;
    if (!m_services->isUsableForPlaylistCommand()) {
        emit notice(QStringLiteral("deviceNotConnectedError"), {});
        return;
    }
    Async::startDetached(runCreate(trimmed), "playlist create");
}

QCoro::Task<> MyPlaylistController::runCreate(QString name) {
    const QPointer<MyPlaylistController> self(this);
    const Outcome<> sent = co_await m_services->updatePlaylist(QStringLiteral("add"), {}, name, {});
    if (!self) co_return;
    if (!sent) {
        qCWarning(lcUi).noquote() << kMyPlaylistTag + QStringLiteral("create refused: ") + sent.message();
        emit notice(QStringLiteral("playlistOperationSyncFailed"), {});
        co_return;
    }
    emit notice(QStringLiteral("unifiedFavoritesPlaylistCreated"), {});
    load();
}

bool MyPlaylistController::rename(const QString& id, const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) return false;
    const int index = indexOf(id);
    if (index < 0 || !m_services) return true;
    if (!m_services->isUsableForPlaylistCommand()) {
        emit notice(QStringLiteral("deviceNotConnectedError"), {});
        return true;
    }
    const Row before = m_rows.at(index);
    m_rows[index] = renamed(before, trimmed);
    emit changed();
    Async::startDetached(runRename(before, trimmed), "playlist rename");
    return true;
}

QCoro::Task<> MyPlaylistController::runRename(Row before, QString name) {
    const QPointer<MyPlaylistController> self(this);
    const Outcome<> sent = co_await m_services->updatePlaylist(QStringLiteral("update"), before.id, name, before.name);
    if (!self) co_return;
    if (sent) {
        emit noticeText(kPlaylistRenamed);
        co_return;
    }
    qCWarning(lcUi).noquote() << kMyPlaylistTag + QStringLiteral("rename refused: ") + sent.message();
    // Undo only our own change: a reload meanwhile shows the player's state.
    if (const int index = indexOf(before.id); index >= 0 && m_rows.at(index).name == name) {
        m_rows[index] = before;
        emit changed();
    }
    emit notice(QStringLiteral("playlistOperationSyncFailed"), {});
}

void MyPlaylistController::remove(const QString& id) {
    const int index = indexOf(id);
    if (index < 0 || !m_services) return;
    if (!m_services->isUsableForPlaylistCommand()) {
        emit notice(QStringLiteral("deviceNotConnectedError"), {});
        return;
    }
    const Row row = m_rows.takeAt(index);
    if (m_rows.isEmpty() && m_state == ViewState::List) m_state = ViewState::Empty;
    emit changed();
    Async::startDetached(runRemove(row, index), "playlist delete");
}

QCoro::Task<> MyPlaylistController::runRemove(Row row, int index) {
    const QPointer<MyPlaylistController> self(this);
    const Outcome<> sent = co_await m_services->updatePlaylist(QStringLiteral("delete"), row.id, row.name, {});
    if (!self) co_return;
    if (sent) {
        emit noticeText(kPlaylistRemoved);
        co_return;
    }
    qCWarning(lcUi).noquote() << kMyPlaylistTag + QStringLiteral("delete refused: ") + sent.message();
    if (indexOf(row.id) < 0) {
        m_rows.insert(qMin(index, m_rows.size()), row);
        if (m_state == ViewState::Empty) m_state = ViewState::List;
        emit changed();
    }
    emit notice(QStringLiteral("playlistOperationSyncFailed"), {});
}

void MyPlaylistController::open(const QString& id) {
    const int index = indexOf(id);
    if (index < 0) return;
    const Row& row = m_rows.at(index);
    if (row.songCount == 0) {
        emit notice(QStringLiteral("playlistNoSongs"), {});
        return;
    }
    emit openRequested(row.toMap());
}
#include "moc_my_playlist_controller.cpp"
