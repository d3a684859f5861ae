/*
 * Drives one opening of a song's action sheet: it offers the entries, runs the one chosen against
 * the client or device control, and reports the end through finished. Control goes from choose to
 * run, which awaits the entry's coroutine and hands its result to finish; the artist and playlist
 * entries may stop in pick until answerPicker supplies an index. m_running, m_finished and
 * m_pickerKind gate these steps, so an opening runs at most one entry and finishes once. The
 * coroutines hold a QPointer to the controller and test it after an await before touching members,
 * since the sheet can be destroyed meanwhile.
 */
#include "features/qq_music/presentation/qq_music_song_sheet_controller.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "features/qq_music/data/qq_music_client.h"
#include "features/qq_music/data/qq_music_device_control.h"
#include "features/qq_music/presentation/qq_music_display_rules.h"
#include <QCoroSignal>
#include <QJsonValue>

namespace {
const QString kQueueKey = QStringLiteral("queue");
const QString kFavoriteKey = QStringLiteral("favorite");
const QString kSaveKey = QStringLiteral("save");
const QString kArtistKey = QStringLiteral("artist");
const QString kAlbumKey = QStringLiteral("album");

// The map a page is opened with: the record as read, or the fields of one built here.
QJsonObject qqSheetItemJson(const QqMusicItem& item) {
    // The raw record wins whole. An item without one passes on just the eight fields below, so a
    // page that needs another field from such an item must have it added here.
    if (!item.raw.isEmpty()) return item.raw;
    return {{"resourceType", item.resourceType}, {"id", item.id}, {"title", item.title}, {"artworkUrl", item.artworkUrl},
            {"singerId", item.singerId}, {"singerMid", item.singerMid}, {"albumId", item.albumId},
            {"albumMid", item.albumMid}};
}

}  // namespace

// m_liked is read from m_request, not from the request parameter, which has been moved from by
// then. This relies on m_request being declared before m_liked, as members are initialised in
// declaration order.
QqMusicSongSheetController::QqMusicSongSheetController(QqMusicClient& client, QqMusicDeviceControl& control,
                                                       Toast toast, QqMusicSongSheetRequest request, QObject* parent)
    : QObject(parent), m_client(client), m_control(control), m_toast(std::move(toast)), m_request(std::move(request)),
      m_liked(m_request.initiallyFavorite) {}

// While the liked state is unknown the favourite row shows its "add" form but is disabled; start()
// fills the state in and emits optionsChanged so the row is read again. The other rows are always
// enabled. The keys are what choose() expects back.
QVariantList QqMusicSongSheetController::options() const {
    const bool liked = m_liked.value_or(false);
    const auto row = [](const QString& key, const QString& label, const QString& icon, bool enabled) {
        return QVariantMap{{"key", key}, {"label", label}, {"icon", icon}, {"enabled", enabled}};
    };
    return {row(kQueueKey, QStringLiteral("添加到当前播放列表"), QStringLiteral("queue"), true),
            row(kFavoriteKey, liked ? QStringLiteral("从喜欢的歌曲中删除") : QStringLiteral("添加到喜欢的歌曲"),
                liked ? QStringLiteral("heart-on") : QStringLiteral("heart"), m_liked.has_value()),
            row(kSaveKey, QStringLiteral("保存到QQ音乐歌单"), QStringLiteral("collection"), true),
            row(kArtistKey, QStringLiteral("查看艺人"), QStringLiteral("singer"), true),
            row(kAlbumKey, QStringLiteral("查看专辑"), QStringLiteral("album"), true)};
}

// Only the artist picker grows with its rows, using the count pick() stored; the playlist picker,
// or no picker at all, gives the fixed 420.
int QqMusicSongSheetController::pickerHeight() const {
    return m_pickerKind == u"artist" ? QqMusicDisplayRules::artistPickerHeight(m_pickerCount) : 420;
}

// Asks for the liked state only when the request did not bring one, and only on the first call.
void QqMusicSongSheetController::start() {
    if (m_started) return;
    m_started = true;
    if (m_liked) return;
    // The lambda captures nothing and takes its values as parameters, because a coroutine copies
    // parameters into its frame while captures would die with the temporary lambda. The client is
    // passed by reference, so it has to outlive the request.
    Async::startDetached([](QPointer<QqMusicSongSheetController> self, QqMusicClient& client,
                            QqMusicItem song) -> QCoro::Task<> {
        const std::optional<bool> liked = co_await client.getSongFavorite(song);
        // Dropped once the sheet has gone; no answer reads as not liked.
        if (!self || self->m_finished) co_return;
        self->m_liked = liked.value_or(false);
        emit self->optionsChanged();
    }(this, m_client, m_request.song), "qq song sheet liked state");
}

// Accepts one entry per opening; a key arriving while a picker is up, after the end, or while
// another entry runs is ignored.
void QqMusicSongSheetController::choose(const QString& key) {
    if (m_finished || !m_pickerKind.isEmpty()) return;
    if (key == kFavoriteKey && !m_liked) return;  // still loading
    if (m_running) return;  // one entry per opening
    // Set before closeRequested: closing the view can call dismissed() straight away, which would
    // otherwise finish the sheet before the entry has begun.
    m_running = true;
    emit closeRequested();
    Async::startDetached(run(key), "qq song sheet entry");
}

void QqMusicSongSheetController::dismissed() {
    // A tapped entry closes the sheet too (its picker may already be up): its work ends the sheet.
    if (!m_running) finish();
}

// With a picker up, -1 is sent as its answer, so the waiting entry resumes, gives up and ends the
// sheet through run(). Without one this is a plain dismissal, which leaves a running entry to end
// by itself.
void QqMusicSongSheetController::abandon() {
    if (!m_pickerKind.isEmpty()) answerPicker(-1);
    else dismissed();
}

// Takes the row index, or -1 for no choice. The kind is cleared before either signal goes out, so
// a second answer, even from a handler of these signals, stops at the check above. pickerAnswered
// comes last because it can resume the waiting coroutine, which may go on to finish the sheet.
void QqMusicSongSheetController::answerPicker(int index) {
    if (m_pickerKind.isEmpty()) return;
    m_pickerKind.clear();
    m_pickerRows.clear();
    emit pickerChanged();
    emit pickerAnswered(index);
}

// Shows the rows and suspends until answerPicker() reports an index. The count is taken before the
// rows are moved away, and the kind is set before pickerChanged so that listeners see a complete
// picker. Nothing here reads a member after the wait; callers check their own QPointer and the
// index range.
QCoro::Task<int> QqMusicSongSheetController::pick(QString kind, QVariantList rows) {
    m_pickerCount = int(rows.size());
    m_pickerRows = std::move(rows);
    m_pickerKind = std::move(kind);
    emit pickerChanged();
    const int index = co_await qCoro(this, &QqMusicSongSheetController::pickerAnswered);
    co_return index;
}

// Runs one entry to its end. Queue, favourite and save leave choice empty; artist and album fill
// it with the page to open, or leave it empty when nothing was picked or found. Both success and a
// caught exception reach finish(), unless the controller has gone.
QCoro::Task<> QqMusicSongSheetController::run(QString key) {
    QPointer<QqMusicSongSheetController> self(this);
    QqMusicSongSheetChoice choice;
    try {
        if (key == kQueueKey) co_await addToQueue();
        else if (key == kFavoriteKey) co_await toggleFavorite(m_liked.value_or(false));
        else if (key == kSaveKey) co_await saveToPlaylist();
        else if (key == kArtistKey) choice = co_await openArtist();
        else if (key == kAlbumKey) choice = co_await openAlbum();
    } catch (const std::exception& e) {
        // A failed entry must not take the app with it: logged, and shown as the entry's failure.
        qCWarning(lcUi).noquote() << QStringLiteral("[QqMusicSongSheet] %1 failed: %2").arg(key, QString::fromUtf8(e.what()));
        // The queue entry has its own failure text; the others get the general one for a Failed
        // outcome.
        if (self) m_toast(key == kQueueKey ? kQueueFailed : failureText(Failure{OutcomeKind::Failed}));
    }
    if (self) finish(choice);
}

QCoro::Task<> QqMusicSongSheetController::addToQueue() {
    QPointer<QqMusicSongSheetController> self(this);
    const QqMusicDeviceControl::Reply reply =
        co_await m_control.addToCurrentPlaylist({m_request.song}, m_request.allowIdentityFallback);
    if (!self) co_return;
    // Four conditions must hold: a reply exists, its outcome is ok, the client reads it as
    // success, and the body does not refuse it through data.accepted. A reply that arrived but was
    // refused still supplies its own message for the toast below.
    const bool ok = reply && reply->ok() && QqMusicClient::isSuccess(*reply) && responseAccepted((*reply)->raw);
    if (ok) {
        m_toast(QStringLiteral("已添加到当前播放列表"));
        co_return;
    }
    m_toast(responseMessage(reply && reply->ok() ? std::optional((*reply)->raw) : std::nullopt));
}

// Takes the state the row showed and asks for the opposite: shown as liked, wanted is false and
// the song is removed.
QCoro::Task<> QqMusicSongSheetController::toggleFavorite(bool shownLiked) {
    QPointer<QqMusicSongSheetController> self(this);
    const bool wanted = !shownLiked;
    const Outcome<bool> confirmed = co_await m_client.setSongFavorite(wanted, m_request.song);
    if (!self) co_return;
    if (!confirmed.ok()) {
        // A Failed outcome with a blank message tells the user nothing, so the toast names the add
        // or remove that failed; other failures go through failureText().
        const bool unnamed = confirmed.kind() == OutcomeKind::Failed && confirmed.message().trimmed().isEmpty();
        m_toast(unnamed ? (wanted ? QStringLiteral("添加到喜欢的歌曲失败") : QStringLiteral("从喜欢的歌曲中删除失败"))
                        : failureText(confirmed.failure()));
        co_return;
    }
    // The call can succeed and still report the old state. That counts as a failure, and
    // favoriteChanged is emitted only when the confirmed state is the wanted one.
    if (confirmed.value() != wanted) {
        m_toast(wanted ? QStringLiteral("添加到喜欢的歌曲失败") : QStringLiteral("从喜欢的歌曲中删除失败"));
        co_return;
    }
    m_toast(confirmed.value() ? QStringLiteral("已添加到喜欢的歌曲") : QStringLiteral("已从喜欢的歌曲中删除"));
    emit favoriteChanged(confirmed.value());
}

QCoro::Task<> QqMusicSongSheetController::saveToPlaylist() {
    QPointer<QqMusicSongSheetController> self(this);
    const Outcome<QqMusicSearchPageData> mine = co_await m_client.getMinePlaylists();
    if (!self) co_return;
    if (!mine.ok()) {
        m_toast(failureText(mine.failure()));
        co_return;
    }
    QList<QqMusicItem> own;
    // Playlists without a usable folder id are left out, as there would be nothing to save into;
    // the id used after the pick is therefore never empty.
    for (const QqMusicItem& p : mine.value().items)
        if (!playlistFolderId(p).isEmpty()) own.append(p);
    if (own.isEmpty()) {
        m_toast(QStringLiteral("暂无可用的QQ音乐自建歌单"));
        co_return;
    }
    QVariantList rows;
    // Rows follow the order of own, so the picked index addresses both lists.
    for (const QqMusicItem& p : std::as_const(own))
        rows.append(QVariantMap{{"title", p.title},
                                {"hasSongCount", p.hasSongCount},
                                {"songCount", p.songCount},
                                {"artworkUrl", p.artworkUrl.trimmed()}});
    const int index = co_await pick(QStringLiteral("playlist"), rows);
    // An abandoned picker answers -1, which ends the entry without a toast.
    if (!self || index < 0 || index >= own.size()) co_return;
    const QqMusicItem chosen = own.at(index);
    const Outcome<> added = co_await m_client.addSongToMinePlaylist(playlistFolderId(chosen), m_request.song);
    if (!self) co_return;
    m_toast(added.ok() ? QStringLiteral("已保存到") + chosen.title : failureText(added.failure()));
}

// Several artists ask the user first, a single one is taken directly, and with none the song
// itself is the lookup item. An empty result means that no page opens.
QCoro::Task<QqMusicSongSheetChoice> QqMusicSongSheetController::openArtist() {
    QPointer<QqMusicSongSheetController> self(this);
    const QList<QqMusicArtistChoice> choices = m_request.song.artistChoices();
    QqMusicItem lookup = m_request.song;
    if (choices.size() > 1) {
        QVariantList rows;
        for (const QqMusicArtistChoice& c : choices)
            rows.append(QVariantMap{{"name", c.name}, {"artworkUrl", c.artworkUrl.trimmed()}});
        const int index = co_await pick(QStringLiteral("artist"), rows);
        if (!self || index < 0 || index >= choices.size()) co_return {};
        lookup = artistLookupItem(m_request.song, choices.at(index));
    } else if (choices.size() == 1) {
        lookup = artistLookupItem(m_request.song, choices.first());
    }
    const std::optional<QqMusicItem> artist = co_await m_client.resolveArtistForSong(lookup);
    if (!self) co_return {};
    if (!artist) {
        m_toast(QStringLiteral("未找到对应艺人"));
        co_return {};
    }
    co_return QqMusicSongSheetChoice{kArtistKey, qqSheetItemJson(*artist)};
}

QCoro::Task<QqMusicSongSheetChoice> QqMusicSongSheetController::openAlbum() {
    QPointer<QqMusicSongSheetController> self(this);
    const std::optional<QqMusicItem> album = co_await m_client.resolveAlbumForSong(m_request.song);
    if (!self) co_return {};
    if (!album) {
        m_toast(QStringLiteral("未找到对应专辑"));
        co_return {};
    }
    co_return QqMusicSongSheetChoice{kAlbumKey, qqSheetItemJson(*album)};
}

// The first call wins; later ones return at once, so finished is emitted a single time with that
// call's choice.
void QqMusicSongSheetController::finish(QqMusicSongSheetChoice choice) {
    if (m_finished) return;
    m_finished = true;
    m_running = false;
    emit finished(choice);
}

// Only an explicit refusal counts: a reply without a data object, or without accepted in it,
// passes. Otherwise a boolean is used as it is, and other values go through text: "TRUE" and the
// number 1 pass, while 0, null or "yes" do not.
bool QqMusicSongSheetController::responseAccepted(const QJsonObject& reply) {
    const QJsonValue data = reply.value(u"data");
    if (!data.isObject() || !data.toObject().contains(u"accepted")) return true;
    const QJsonValue accepted = data.toObject().value(u"accepted");
    if (accepted.isBool()) return accepted.toBool();
    const QString text = accepted.toVariant().toString();
    return text.toLower() == u"true" || text == u"1";
}

// The reply's trimmed message, or the general queue failure text when there is no reply or its
// message is blank.
QString QqMusicSongSheetController::responseMessage(const std::optional<QJsonObject>& reply) {
    const QString message = reply ? reply->value(u"message").toVariant().toString().trimmed() : QString();
    return message.isEmpty() ? kQueueFailed : message;
}

QString QqMusicSongSheetController::failureText(const Failure& failure) {
    // The toast host puts the words into the user's language.
    return StreamingFailureText::message(failure, QStringLiteral("zh_CN"));
}

// The first id that is not blank, trimmed, in this order of preference. With folderId " ",
// resourceId "12" and id "7" the result is "12"; with all three blank it is empty, which
// saveToPlaylist() takes as not usable.
QString QqMusicSongSheetController::playlistFolderId(const QqMusicItem& playlist) {
    for (const QString& id : {playlist.folderId, playlist.resourceId, playlist.id})
        if (!id.trimmed().isEmpty()) return id.trimmed();
    return {};
}

// Keeps the song's id and title but carries the chosen artist's name and ids, so the lookup is
// about that artist. The song's artwork stands in when the choice has none.
QqMusicItem QqMusicSongSheetController::artistLookupItem(const QqMusicItem& song, const QqMusicArtistChoice& choice) {
    QqMusicItem item;
    item.id = song.id;
    item.title = song.title;
    item.artist = choice.name;
    item.artworkUrl = choice.artworkUrl.isEmpty() ? song.artworkUrl : choice.artworkUrl;
    item.singerId = choice.singerId;
    item.singerMid = choice.singerMid;
    item.playable = true;
    return item;
}
#include "moc_qq_music_song_sheet_controller.cpp"
