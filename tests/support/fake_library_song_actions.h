/*
 * Stands in for the library's song and collection actions, answering from values a test can change
 * at any time. A call logs its arguments, waits for one turn of the event loop and only then picks
 * its answer, so what the test sets in between still counts. The song actions hand out collection
 * actions that share one script, which keeps the log and the remaining answers together however
 * many of them are created.
 */
#pragma once
#include "presentation/widgets/library/library_song_actions.h"
#include <QCoroTimer>
#include <QStringList>
#include <QTimer>
#include <functional>

// Collection actions answered from a script, with a log of every call.
class FakeCollectionActions final : public CollectionActions {
public:
    // Answers are taken from the front of each list, one per call. An empty list means refusal, so
    // a test must queue an answer for each read or apply that should succeed.
    struct Script {
        bool current = true;
        QList<ApiResult<LocalAlbumActionResult>> reads;
        QList<ApiResult<LocalAlbumActionResult>> applies;
        QStringList calls;
    };
    // The script must not be null, as the calls dereference it without a check.
    explicit FakeCollectionActions(std::shared_ptr<Script> script) : m_script(std::move(script)) {}
    bool isCurrentDevice() const override { return m_script->current; }
    QCoro::Task<ApiResult<LocalAlbumActionResult>> read(QString value) override {
        // The local copy keeps the script alive in the coroutine frame. After the wait only this
        // copy is used and no member, so the actions object may be destroyed while the read is
        // pending.
        const auto script = m_script;
        script->calls << QStringLiteral("read:") + value;
        co_await later();
        co_return script->reads.isEmpty() ? ApiResult<LocalAlbumActionResult>::failure(ApiError::make(ApiError::Kind::Other, "refused"))
                                          : script->reads.takeFirst();
    }
    // Succeeds with a default-built response and leaves no entry in the log.
    QCoro::Task<ApiResult<PlaylistResponse>> playlists() override {
        co_await later();
        co_return ApiResult<PlaylistResponse>::success(PlaylistResponse{});
    }
    QCoro::Task<ApiResult<LocalAlbumActionResult>> apply(LocalAlbumAction action, LocalAlbumActionResult current,
                                                         std::optional<PlaylistItem> playlist) override {
        // Held locally for the same reason as in read(): the object may be gone when the wait
        // ends.
        const auto script = m_script;
        // The last field is the playlist id, or -1 when the action came without a playlist.
        script->calls << QStringLiteral("apply:%1|%2|%3")
                             .arg(textOf(action), current.groupIdentity)
                             .arg(playlist ? playlist->playListId : -1);
        co_await later();
        co_return script->applies.isEmpty() ? ApiResult<LocalAlbumActionResult>::failure(ApiError::make(ApiError::Kind::Other, "refused"))
                                            : script->applies.takeFirst();
    }

private:
    // The timer must be started before it is awaited, because awaiting an inactive one does not
    // suspend and the answer would come within the call itself. An interval of 0 fires on the next
    // pass of the event loop. Being static, this coroutine needs nothing from the object that
    // called it.
    static QCoro::Task<> later() {
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(0);
        co_await timer;
    }
    std::shared_ptr<Script> m_script;
};

// Library song actions answered from a script, with a log of every call.
// `onCall` runs inside a call before it answers (a player switch mid-flow).
class FakeLibrarySongActions final : public LibrarySongActions {
public:
    // An empty value stands for no current device. It is read afresh on each call, so changing it
    // from onCall acts as a switch in the middle of an action.
    std::optional<QString> sn = QStringLiteral("SN-1");
    bool primary = true;
    bool webSocket = true;
    std::optional<Capabilities> caps = Capabilities{true, true, true};
    // Taken from the front, one per removal. Unlike the collection script, an empty list means
    // success, with the command id "cmd-1".
    QList<LocalLibraryActionResult> removeAnswers;
    LocalLibraryActionResult playNextAnswer{true, QStringLiteral("ok"), {}, false, 0};
    bool commandAccepted = true;
    std::function<void()> onCall;
    QStringList calls;
    QList<MusicModel> favoriteShown;
    // Passed to each object that collectionActions() creates, so a test can queue answers here
    // before the code under test asks for one.
    std::shared_ptr<FakeCollectionActions::Script> collection = std::make_shared<FakeCollectionActions::Script>();
    QList<LocalCollectionScope> collectionScopes;

    std::optional<QString> currentDeviceSn() const override { return sn; }
    bool isPrimaryControlAvailable() const override { return primary; }
    bool isWebSocketConnected() const override { return webSocket; }
    std::optional<Capabilities> knownCapabilities() const override { return caps; }
    // Gives the same value as knownCapabilities(), but reads it after the wait, so capabilities
    // set from onCall are what the probe finds. It is not logged in calls.
    QCoro::Task<std::optional<Capabilities>> probeCapabilities() override {
        co_await answerLater();
        co_return caps;
    }
    QCoro::Task<LocalLibraryActionResult> removeSong(MusicModel song, QString expectedSn, bool deleteFile, QString id,
                                                     bool confirmContainer) override {
        // The flags are logged as 0 or 1. Removing "/m/a.flac" from "SN-1" with its file, id "x"
        // and no confirmation gives "remove:/m/a.flac|SN-1|delete=1|id=x|confirm=0".
        calls << QStringLiteral("remove:%1|%2|delete=%3|id=%4|confirm=%5")
                     .arg(song.path, expectedSn)
                     .arg(int(deleteFile))
                     .arg(id)
                     .arg(int(confirmContainer));
        // The answer is read from a member after this wait, so this object must outlive its
        // pending calls, unlike the collection actions above.
        co_await answerLater();
        co_return removeAnswers.isEmpty() ? LocalLibraryActionResult{true, QStringLiteral("ok"), QStringLiteral("cmd-1"), false, 0}
                                          : removeAnswers.takeFirst();
    }
    QCoro::Task<LocalLibraryActionResult> playNext(MusicModel song, QString expectedSn) override {
        calls << QStringLiteral("playNext:%1|%2").arg(song.path, expectedSn);
        co_await answerLater();
        co_return playNextAnswer;
    }
    QCoro::Task<bool> addToQueue(MusicModel song) override {
        calls << QStringLiteral("queue:%1").arg(song.path);
        co_await answerLater();
        co_return commandAccepted;
    }
    QCoro::Task<bool> addToCustomPlaylist(int playlistId, MusicModel song) override {
        calls << QStringLiteral("playlist:%1|%2").arg(playlistId).arg(song.path);
        co_await answerLater();
        co_return commandAccepted;
    }
    QCoro::Task<bool> collect(bool favorite, MusicModel song) override {
        calls << QStringLiteral("collect:%1|%2").arg(int(favorite)).arg(song.path);
        co_await answerLater();
        co_return commandAccepted;
    }
    void showFavorite(const MusicModel& song, bool favorite) override {
        // Works on a copy, so the caller's song keeps its own flag and the list shows what was
        // displayed at each step.
        MusicModel shown = song;
        shown.isFavorite = favorite ? 1 : 0;
        favoriteShown << shown;
    }

    // Each call returns a new object on the shared script. The scope is only recorded and does not
    // choose the answers, so reads for different scopes use up the same list.
    std::unique_ptr<CollectionActions> collectionActions(LocalCollectionScope scope) override {
        collectionScopes << scope;
        return std::make_unique<FakeCollectionActions>(collection);
    }

private:
    // Every answer arrives on a later turn of the event loop, as the player's would.
    QCoro::Task<> answerLater() {
        // Runs before the first suspension, so it is still inside the caller's call, after the
        // arguments were logged and before the answer is chosen.
        if (onCall) onCall();
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(0);
        co_await timer;
    }
};
