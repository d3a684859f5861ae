/*
 * Turns QQ Music items into the rows the shared lists draw, and ties those lists to the player's
 * marks, pending play, sign-in and song sheet. songRow() fills the typed record and the row around
 * it; cardRow() starts from that row and changes what a tile needs. followOnList() puts
 * followPlayer(), sharePendingPlay() and songActions() together for one list page. Services may be
 * null or hold no service: the marks then get no player, the song sheet is null and the sign-in
 * check answers NotConnected.
 */
#include "features/qq_music/presentation/qq_music_row_marks.h"
#include "domain/streaming/player_sign_in_rule.h"
#include "features/qq_music/data/qq_music_client.h"
#include "features/qq_music/data/qq_music_device_control.h"
#include "features/qq_music/data/qq_music_item.h"
#include "features/qq_music/presentation/qq_music_list_rules.h"
#include "features/qq_music/presentation/qq_music_page_rules.h"
#include "features/qq_music/presentation/qq_music_page_services.h"
#include "features/qq_music/qq_music_service.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include "presentation/widgets/streaming/streaming_list_controller.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include <QLocale>
#include <QPointer>

namespace QqMusicRows {
StreamingRow songRow(const QqMusicItem& item, bool available, const std::optional<QString>& localeName) {
    QqMusicRowRecord record;
    // The key is set whether or not the song is available, so a row with an empty id can still be
    // told apart by its record.
    record.key = QqMusicListRules::detailItemKey(item);
    record.title = item.title;
    record.secondary = item.secondaryText();
    record.cover = QqMusicListRules::coverSource(item.artworkUrl);
    record.qualityTag = localeName ? localizeHardcodedUiText(UiTextContext::forLocale(QLocale(*localeName)), item.qualityTag)
                                   : item.qualityTag;
    record.vip = item.vip;
    record.playable = item.isPlayable();
    record.available = available;
    record.songId = item.songId;
    record.songMid = item.songMid;
    record.item = item.raw;  // the song sheet's song
    StreamingRow out;
    // Empty in two cases: the song is not available, or it has no identity of its own.
    out.id = available ? item.songIdentity().value_or(QString()) : QString();
    out.title = item.title;
    out.subtitle = record.secondary;
    out.cover = record.cover;
    out.quality = record.qualityTag;
    out.record = QVariant::fromValue(record);
    return out;
}

StreamingRow cardRow(const QqMusicItem& item, const QString& localeName) {
    // Trimmed and lowercased first, so " AudioBook " counts as an audiobook too.
    const bool audiobook = item.resourceType.trimmed().toLower() == u"audiobook";
    StreamingRow out = songRow(item, audiobook || item.isPlayable(), localeName);
    // value() gives a copy of the record, so the changes below reach the row only when the record
    // is stored again at the end.
    auto record = out.record.value<QqMusicRowRecord>();
    record.audiobook = audiobook;
    if (audiobook) record.audiobookLine = QqMusicPageRules::audiobookMetadata(item, localeName);
    record.popularity = item.popularity.trimmed();
    // Replaces the id of songRow(), which is empty for an item that can't be played; a tile thus
    // falls back on the key.
    out.id = item.songIdentity().value_or(record.key);
    out.record = QVariant::fromValue(record);
    return out;
}

StreamingSongActions* songActions(QqMusicPageServices* services) {
    QqMusicService* service = services ? services->service() : nullptr;
    return service ? service->songActions() : nullptr;
}

QCoro::Task<Outcome<>> checkSignIn(QPointer<QqMusicPageServices> services) {
    QqMusicService* service = services ? services->service() : nullptr;
    QqMusicClient* client = service ? service->client() : nullptr;
    if (!client) co_return Failure{OutcomeKind::NotConnected, {}};
    co_return co_await checkSignIn(*client);
}

QCoro::Task<Outcome<>> checkSignIn(QqMusicClient& client) {
    using Login = QqMusicClient::LoginStatus;
    // Stays Unread unless the player gives a clear answer: both `unavailable` and `failed` leave
    // it untouched.
    PlayerSignIn said = PlayerSignIn::Unread;
    switch (co_await client.checkLogin()) {
    case Login::loggedOut: said = PlayerSignIn::SignedOut; break;
    case Login::consentRequired: said = PlayerSignIn::ConsentRequired; break;
    case Login::loggedIn: said = PlayerSignIn::SignedIn; break;
    // Without the app the player's answer to the play says so.
    case Login::unavailable:
    case Login::failed: break;
    }
    co_return PlayerSignInRule::beforePlay(said, QStringLiteral("请先在设备端同意隐私协议"));
}

// May be called again on the same marks when the services change: the player is set anew and the
// earlier link is removed before another is made, so connections don't pile up.
void followPlayer(RegistryRowMarks& marks, QqMusicPageServices* services, bool followsPlayPath) {
    static const QString kLink = QStringLiteral("qq-music-pending-link");
    QqMusicService* service = services ? services->service() : nullptr;
    marks.useMusic(service ? services->music() : nullptr, service ? service->playbackHooks() : nullptr);
    marks.setReading({.heldPaused = StreamingRowMarks::Mark::Paused, .pendingEndsWhenPlaying = true,
                      .playerOutranksPending = true, .pendingByRowKeys = true});
    // Both connections below have the link as their context, so deleting it ends them together.
    // This comes before the return below so that a call without the play path also drops a link
    // made by an earlier call with it. On the first call nothing is found, and deleting null does
    // nothing.
    delete marks.findChild<QObject*>(kLink, Qt::FindDirectChildrenOnly);
    if (!followsPlayPath) return;
    QqMusicDeviceControl* control = service ? service->deviceControl() : nullptr;
    StreamingPlayFeedback* feedback = service ? service->playFeedback() : nullptr;
    // With no link to follow the play path, keys mirrored earlier would stay marked, so they are
    // emptied here.
    if (!control || !feedback) return marks.setPendingKeys({});
    // As a child of the marks the link goes when they go, and the connections with it, so the
    // reference to `marks` in mirror() is not used afterwards.
    auto* link = new QObject(&marks);
    link->setObjectName(kLink);
    const auto mirror = [&marks, control] { marks.setPendingKeys(control->pendingKeys()); };
    QObject::connect(feedback, &StreamingPlayFeedback::changed, link, mirror);
    // Queued: the feedback may be announcing the very mark that ends.
    QObject::connect(
        &marks, &RegistryRowMarks::pendingReached, link,
        [control, feedback = QPointer(feedback)](const QString& key) {
            // By the time the queued call runs another play may be pending. If song A is reached
            // but B has been tapped since, the pending keys no longer hold A's key and B's mark
            // stays.
            if (feedback && control->pendingKeys().contains(key)) control->endPending();
        },
        Qt::QueuedConnection);
    // A play already pending before the connection was made sends no further signal for its start,
    // so its keys are fetched once now.
    mirror();
}

void sharePendingPlay(StreamingListPage& page, QqMusicPageServices* services) {
    QqMusicService* service = services ? services->service() : nullptr;
    page.shareFeedback(service ? service->playFeedback() : nullptr);
}

std::shared_ptr<StreamingSongActions> followOnList(StreamingListPage& list, const StreamingListOpening& opening) {
    auto* services = opening.servicesOf<QqMusicPageServices>();
    // The list's own pending play marks its row; the player's report ends it.
    auto* marks = new RegistryRowMarks(&list);
    followPlayer(*marks, services, false);
    sharePendingPlay(list, services);
    list.useMarks(marks);
    QObject::connect(&list, &StreamingListPage::said, opening.owner, &StreamingListController::tell);
    // This shared_ptr shares ownership with an empty one, so it owns nothing: dropping the last
    // copy deletes nothing, and holding it does not keep the actions alive. Without a service it
    // holds null and tests false.
    return {std::shared_ptr<void>(), songActions(services)};
}
}  // namespace QqMusicRows
