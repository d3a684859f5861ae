/*
 * Builds the sheet's entries and runs the chosen one through callbacks handed in at construction.
 * choose() checks the key and starts a detached coroutine, which awaits its callback and reports
 * through m_toast. m_collected and m_busy shape the entries, so optionsChanged is emitted after
 * they change.
 */
#include "features/qq_music/presentation/qq_music_list_sheet.h"
#include "core/async/detached_task.h"
#include "features/qq_music/data/qq_music_client.h"
#include "features/qq_music/presentation/qq_music_song_sheet_controller.h"
#include <QPointer>

namespace {
// options() hands these keys out and choose() matches them, so both must use the same constants.
const QString kListAddAllKey = QStringLiteral("addAll");
const QString kListCollectKey = QStringLiteral("collect");
const QString kListArtistKey = QStringLiteral("artist");
QString qqListSheetError(const Failure& failure) { return QqMusicSongSheetController::failureText(failure); }
}  // namespace

QqMusicListSheet::QqMusicListSheet(Kind kind, Header header, bool collected, Actions actions, Toast toast,
                                   QObject* parent)
    : QObject(parent), m_kind(kind), m_header(std::move(header)), m_collected(collected),
      m_actions(std::move(actions)), m_toast(std::move(toast)) {}

QVariantList QqMusicListSheet::options() const {
    const auto row = [](const QString& key, const QString& label, const QString& icon, bool enabled) {
        return QVariantMap{{"key", key}, {"label", label}, {"icon", icon}, {"enabled", enabled}};
    };
    const bool album = m_kind == Kind::album;
    const QString collectLabel = album ? (m_collected ? QStringLiteral("取消收藏专辑") : QStringLiteral("收藏专辑"))
                                       : (m_collected ? QStringLiteral("取消收藏歌单") : QStringLiteral("收藏歌单"));
    QVariantList out{row(kListAddAllKey, QStringLiteral("全部添加到当前播放列表"), QStringLiteral("queue"), true),
                     row(kListCollectKey, collectLabel, m_collected ? QStringLiteral("heart-on") : QStringLiteral("heart"),
                         !m_busy)};
    if (album) out.append(row(kListArtistKey, QStringLiteral("查看艺人"), QStringLiteral("singer"), true));
    return out;
}

QString QqMusicListSheet::collectDoneText(Kind kind, bool wanted) {
    if (kind == Kind::album) return wanted ? QStringLiteral("已收藏专辑") : QStringLiteral("已取消收藏专辑");
    return wanted ? QStringLiteral("已收藏歌单") : QStringLiteral("已取消收藏歌单");
}

QString QqMusicListSheet::collectFailedText(Kind kind, bool wanted) {
    if (kind == Kind::album) return wanted ? QStringLiteral("收藏专辑失败") : QStringLiteral("取消收藏专辑失败");
    return wanted ? QStringLiteral("收藏歌单失败") : QStringLiteral("取消收藏歌单失败");
}

// A key does nothing when it is unknown, its callback is empty, or it asks for the artist of a
// playlist.
void QqMusicListSheet::choose(const QString& key) {
    if (key == kListCollectKey) {
        if (m_busy || !m_actions.collect) return;
        // Set before the coroutine starts, so a second tap returns above; collect() clears it when
        // it ends.
        m_busy = true;
        emit optionsChanged();
        Async::startDetached(collect(), "qq list sheet collect");
        return;
    }
    if (key == kListAddAllKey && m_actions.addAll) {
        emit closeRequested();
        Async::startDetached(addAll(), "qq list sheet add all");
    } else if (key == kListArtistKey && m_kind == Kind::album && m_actions.openArtist) {
        emit closeRequested();
        Async::startDetached(openArtist(), "qq list sheet singer");
    }
}

QCoro::Task<> QqMusicListSheet::addAll() {
    // The sheet may be destroyed during the await, so members are touched again only after this
    // pointer is checked.
    QPointer<QqMusicListSheet> self(this);
    const Outcome<QqMusicDeviceControl::Reply> outcome = co_await m_actions.addAll();
    if (!self) co_return;
    if (!outcome) co_return m_toast(qqListSheetError(outcome.failure()));
    const QqMusicDeviceControl::Reply& reply = outcome.value();
    const bool answered = reply && reply->ok();
    // Success needs all three: a good reply arrived, isSuccess() agrees, and the raw body counts
    // as accepted. Otherwise the toast takes its message from the raw body, or from nullopt when
    // there was no good reply.
    if (answered && QqMusicClient::isSuccess(*reply) && QqMusicSongSheetController::responseAccepted((*reply)->raw))
        co_return m_toast(QStringLiteral("已全部添加到当前播放列表"));
    m_toast(QqMusicSongSheetController::responseMessage(answered ? std::optional((*reply)->raw) : std::nullopt));
}

QCoro::Task<> QqMusicListSheet::collect() {
    QPointer<QqMusicListSheet> self(this);
    // Fixed before the await and compared with the answer: if m_collected is false, wanted is
    // true; an answer of true flips m_collected, an answer of false leaves it and shows the failed
    // text.
    const bool wanted = !m_collected;
    const Outcome<bool> confirmed = co_await m_actions.collect(wanted);
    if (!self) co_return;
    if (!confirmed) {
        // No early return here, since m_busy must still be cleared below or the entry would stay
        // disabled.
        m_toast(qqListSheetError(confirmed.failure()));
    } else if (confirmed.value() == wanted) {
        m_collected = wanted;
        m_toast(collectDoneText(m_kind, wanted));
    } else {
        m_toast(collectFailedText(m_kind, wanted));
    }
    m_busy = false;
    emit optionsChanged();
}

QCoro::Task<> QqMusicListSheet::openArtist() {
    QPointer<QqMusicListSheet> self(this);
    const Outcome<> opened = co_await m_actions.openArtist();
    // Only a failure is shown; success stays silent.
    if (self && !opened) m_toast(qqListSheetError(opened.failure()));
}
#include "moc_qq_music_list_sheet.cpp"
