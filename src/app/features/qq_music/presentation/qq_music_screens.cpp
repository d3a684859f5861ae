/*
 * Opens song sheets and hands back what was chosen or changed in them. showSongSheet() makes its
 * own sheet through open() and waits for its `finished` signal, while openRowSheet() and
 * openSongSheet() go through StreamingSongSheetHost with the actions set by useSongActions().
 * Without those actions the first of the two answers with a failure and the second does nothing.
 */
#include "features/qq_music/presentation/qq_music_screens.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/services/streaming/streaming_unavailable.h"
#include "features/qq_music/application/qq_music_recent_song_actions.h"
#include "presentation/widgets/streaming/streaming_song_sheet_host.h"
#include "features/qq_music/data/qq_music_device_control.h"
#include "features/qq_music/presentation/qq_music_song_sheet_controller.h"
#include "providers/toast_utils.h"
#include <QCoroSignal>
#include <QJSEngine>
#include <QJsonObject>

QqMusicScreens::QqMusicScreens(QqMusicClient& client, QqMusicDeviceControl& control, QObject* parent)
    : QObject(parent), m_client(client), m_control(control) {}

QqMusicScreens::~QqMusicScreens() = default;

QqMusicSongSheetController* QqMusicScreens::songSheet() const { return m_sheet.data(); }

void QqMusicScreens::toast(const QString& text) {
    if (text.trimmed().isEmpty()) return;
    if (m_toasts) m_toasts->show(text);
    else qCInfo(lcUi).noquote() << QStringLiteral("[QqMusicScreens] toast without a host: ") + text;
}

QqMusicSongSheetController* QqMusicScreens::open(QqMusicSongSheetRequest request) {
    // One sheet at a time: an older one still open ends as dismissed.
    if (m_sheet) m_sheet->abandon();
    // The sheet is a child of this object, so the `this` captured for its toasts outlives it.
    auto* sheet = new QqMusicSongSheetController(m_client, m_control, [this](const QString& t) { toast(t); },
                                                 std::move(request), this);
    connect(sheet, &QqMusicSongSheetController::finished, this, [this, sheet] {
        // Only the sheet still shown clears m_sheet; one that finishes after a newer one took its
        // place is just deleted.
        if (m_sheet == sheet) {
            m_sheet.clear();
            emit songSheetChanged();
        }
        // Queued: a caller awaiting `finished` is resumed by a queued call on the sheet, which an
        // earlier deferred delete would drop.
        QMetaObject::invokeMethod(sheet, &QObject::deleteLater, Qt::QueuedConnection);
    });
    m_sheet = sheet;
    emit songSheetChanged();
    // Started last, when `finished` is connected and songSheet() already gives the new sheet.
    sheet->start();
    return sheet;
}

QCoro::Task<QqMusicSongSheetChoice> QqMusicScreens::showSongSheet(QqMusicSongSheetRequest request) {
    QqMusicSongSheetController* sheet = open(std::move(request));
    // The liked state as the player last confirmed it while the sheet was open.
    auto favorite = std::make_shared<std::optional<bool>>();
    // Shared, because the connection lives as long as the sheet and may outlast this coroutine.
    // The optional keeps three cases apart: empty when no change was confirmed, else the last
    // liked state.
    connect(sheet, &QqMusicSongSheetController::favoriteChanged, sheet, [favorite](bool liked) { *favorite = liked; });
    QqMusicSongSheetChoice choice = co_await qCoro(sheet, &QqMusicSongSheetController::finished);
    choice.favorite = *favorite;
    co_return choice;
}

QCoro::Task<Outcome<StreamingSongSheetAnswer>> QqMusicScreens::openRowSheet(StreamingRow row) {
    if (!m_actions) co_return StreamingUnavailable::failure();
    // No page: the caller opens what was chosen.
    co_return co_await StreamingSongSheetHost::open(*m_actions, nullptr, std::move(row));
}

void QqMusicScreens::openSongSheet(const QVariantMap& song, const QVariant& liked) {
    if (!m_actions) return;
    // An undefined `liked` reads as false here.
    const StreamingRow row = QqMusicRecentSongActions::rowFor(QJsonObject::fromVariantMap(song), liked.toBool());
    Async::startDetached(runSongSheet(row, song), "QQ Music song sheet");
}

QCoro::Task<> QqMusicScreens::runSongSheet(StreamingRow row, QVariantMap song) {
    QPointer<QqMusicScreens> self(this);
    const Outcome<StreamingSongSheetAnswer> answer =
        co_await StreamingSongSheetHost::open(*m_actions, QPointer<QObject>(this), std::move(row));
    // An empty `favourite` announces nothing. The song goes out as the same map the screen passed
    // in, so the screen can tell which of its songs changed.
    if (self && answer.ok() && answer->favourite) emit self->songFavoriteChanged(song, *answer->favourite);
}

#include "moc_qq_music_screens.cpp"
