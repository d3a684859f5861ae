/*
 * Loads the songs that are currently free, shows them as cards in a streaming list and plays a
 * tapped one on the device together with the others free at that moment. The route's attach step
 * builds a zone object over the list and starts its first load; a tap then goes from the list
 * through the route's sign-in and play hooks back into that zone. Loads are told apart by a
 * generation number, and a busy flag keeps plays from overlapping.
 */
#include "features/kugou_music/presentation/kugou_free_songs.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "features/kugou_music/data/kugou_catalogue_service.h"
#include "features/kugou_music/data/kugou_device_control_service.h"
#include "features/kugou_music/data/kugou_device_track_factories.h"
#include "features/kugou_music/domain/kugou_quality_badge_policy.h"
#include "features/kugou_music/presentation/kugou_account_check.h"
#include "features/kugou_music/presentation/kugou_list_rows.h"
#include "features/kugou_music/presentation/kugou_mine_services.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "presentation/widgets/streaming/streaming_list_controller.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "presentation/widgets/streaming/streaming_row_model.h"

namespace KugouFreeSongs {
namespace {
const QString kZone = QStringLiteral("free_songs");

// The zone's own label wins over the song's, and a blank one counts as missing: "  " with the
// song's " HQ " gives "HQ", two blanks give an empty label.
QString freeLabel(const KugouFreeSongDto& f) {
    return f.qualityLabel.trimmed().isEmpty() ? f.song.qualityLabel.trimmed() : f.qualityLabel.trimmed();
}
}  // namespace

QList<StreamingRow> cards(const KugouFreeSongsPayload& payload) {
    QList<StreamingRow> rows;
    for (const KugouFreeSongDto& f : payload.songs) {
        const QString label = freeLabel(f);
        const auto badge = label.isEmpty() ? std::nullopt : KugouQualityBadgePolicy::resolve({label});
        StreamingRow row;
        row.id = f.song.songId;
        row.title = f.song.songName;
        row.subtitle = f.song.singerName;
        row.cover = f.song.coverUrl;
        row.quality = label;
        row.record = QVariantMap{{"badge", badge ? KugouQualityBadgePolicy::name(*badge) : QString()}};
        rows << row;
    }
    return rows;
}

// Packs each song as a map in the row's record. The keys are a contract with payloadOf, where a
// key that isn't found silently becomes an empty or zero value.
StreamingRow rowOf(const KugouFreeSongsPayload& p) {
    QVariantList songs;
    for (const KugouFreeSongDto& f : p.songs)
        songs.append(QVariantMap{{"id", f.song.songId},           {"name", f.song.songName},
                                 {"singer", f.song.singerName},   {"album", f.song.albumName},
                                 {"cover", f.song.coverUrl},      {"quality", f.song.qualityLabel},
                                 {"duration", f.song.duration},   {"ticket", f.ticket},
                                 {"openTime", f.openTime},        {"supportQualities", f.supportQualities},
                                 {"preferred", f.qualityLabel}});
    StreamingRow zone;
    zone.id = kZone;
    zone.title = p.title;
    zone.subtitle = p.intro;
    zone.cover = p.imageUrl;
    zone.record = songs;
    return zone;
}

// Undoes rowOf. A record that isn't a list yields a zone with its texts and no songs.
KugouFreeSongsPayload payloadOf(const StreamingRow& zone) {
    KugouFreeSongsPayload p;
    p.title = zone.title;
    p.imageUrl = zone.cover;
    p.intro = zone.subtitle;
    for (const QVariant& v : zone.record.toList()) {
        const QVariantMap s = v.toMap();
        KugouFreeSongDto f;
        f.song.songId = s.value("id").toString();
        // Finding and playing go by id, so a song with a blank one is dropped here.
        if (f.song.songId.trimmed().isEmpty()) continue;
        f.song.songName = s.value("name").toString();
        f.song.singerName = s.value("singer").toString();
        f.song.albumName = s.value("album").toString();
        f.song.coverUrl = s.value("cover").toString();
        f.song.qualityLabel = s.value("quality").toString();
        f.song.duration = s.value("duration").toLongLong();
        f.ticket = s.value("ticket").toString();
        f.openTime = s.value("openTime").toLongLong();
        f.supportQualities = s.value("supportQualities").toStringList();
        f.qualityLabel = s.value("preferred").toString();
        p.songs.append(f);
    }
    return p;
}

// The start index counts only the songs kept. With A closed and B and C open, asking for C gives
// B, C and start 1; asking for A gives the same songs and start -1.
Selection playableAt(const QList<KugouFreeSongDto>& zone, const QString& songId, const QDateTime& now) {
    Selection out;
    for (const KugouFreeSongDto& f : zone) {
        if (!f.isAvailableAt(now)) continue;
        // Taken before the append, so the size is the index this song is about to get. If an id
        // occurs twice, the later place stays.
        if (f.song.songId == songId) out.start = int(out.songs.size());
        out.songs.append(f);
    }
    return out;
}

// Cuts the raw text first and escapes the parts afterwards; escaping first would shift the
// offsets. "Rock & Pop" with "&" matches at 5 and is cut into "Rock ", "&" and " Pop".
QString highlighted(const QString& intro, const QString& highlight) {
    const qsizetype at = highlight.isEmpty() ? -1 : intro.indexOf(highlight);
    if (at < 0) return intro.toHtmlEscaped();
    return intro.left(at).toHtmlEscaped() + QStringLiteral("<font color=\"#F1B471\">") + highlight.toHtmlEscaped() +
           QStringLiteral("</font>") + intro.mid(at + highlight.size()).toHtmlEscaped();
}

namespace {
using Opening = StreamingListOpening;

KugouFreeSongsZone* zoneOf(const Opening& opening) {
    return opening.owner ? qobject_cast<KugouFreeSongsZone*>(opening.owner->aside()) : nullptr;
}
}  // namespace

// The coroutine hooks capture nothing and take the opening by value, so it lives in the
// coroutine's frame during a wait. attach needs an owner, because the zone is built on it.
StreamingListRoute route(const QString& name) {
    return {.name = name,
     .servicesType = &KugouMineServices::staticMetaObject,
     .givenType = &KugouFreeSongsGiven::staticMetaObject,
     // The zone's read is its own (its generation, its autoplay, the zone kept when it fails).
     .sources = [](const Opening&) { return std::vector<std::unique_ptr<StreamingPageSource>>{}; },
     .signIn = [](Opening opening) -> QCoro::Task<Outcome<>> {
         if (KugouFreeSongsZone* zone = zoneOf(opening)) co_return co_await zone->account().signedIn();
         co_return Outcome<>();
     },
     .playRow = [](Opening opening, StreamingRow row, int) -> QCoro::Task<Outcome<>> {
         if (KugouFreeSongsZone* zone = zoneOf(opening)) co_return co_await zone->playRow(std::move(row));
         co_return Outcome<>::failure(OutcomeKind::Cancelled);
     },
     .attach = [](StreamingListPage& list, const Opening& opening) -> StreamingListAside {
         KugouMineServices* services = opening.servicesOf<KugouMineServices>();
         StreamingListController* page = opening.owner;
         const KugouFreeSongsGiven given = opening.values<KugouFreeSongsGiven>();
         const StreamingRow handed = given.initialPayload.value<StreamingRow>();
         // The controller becomes the zone's parent and deletes it. An invalid handed row means no
         // payload at all, not an empty zone.
         auto* zone = new KugouFreeSongsZone(*page, list, services,
                                             handed.valid() ? std::optional(payloadOf(handed)) : std::nullopt,
                                             given.autoplay);
         // The page has no mini player: a play's words and a sign-in come from the list.
         QObject::connect(&list, &StreamingListPage::said, page, &StreamingListController::tell);
         QObject::connect(&list, &StreamingListPage::signInAsked, page,
                          [page] { page->openPage(QStringLiteral("KugouLoginPage"), {}); });
         KugouListMarks::follow(list, services ? services->rootPieces().music : nullptr, &list);
         // Read afresh on every visit.
         zone->reload();
         return {zone, {}};
     }};
}
}  // namespace KugouFreeSongs

KugouFreeSongsZone::KugouFreeSongsZone(StreamingListController& owner, StreamingListPage& list, KugouMineServices* services,
                                       std::optional<KugouFreeSongsPayload> handed, bool autoplay)
    : QObject(&owner),
      m_list(&list),
      m_services(services),
      m_clock(list.feedback()->clock()),
      m_account(new KugouAccountCheck(this)),
      m_autoplayPending(autoplay) {
    m_account->useAuth(services ? services->links().auth : nullptr);
    // Shows the handed zone at once. It doesn't set off the autoplay, which waits for a successful
    // read.
    if (handed) setPayload(std::move(*handed));
}

KugouFreeSongsZone::~KugouFreeSongsZone() = default;

// Replaces the songs, so a pointer that find gave earlier must not be used after this call. The
// payload is kept even when the list is gone.
void KugouFreeSongsZone::setPayload(KugouFreeSongsPayload payload) {
    m_payload = std::move(payload);
    if (m_list) m_list->rows()->setRows(KugouFreeSongs::cards(*m_payload));
    emit changed();
}

// The pointer leads into m_payload and holds until the next setPayload. If an id occurs twice, the
// first song is returned.
const KugouFreeSongDto* KugouFreeSongsZone::find(const QString& songId) const {
    if (!m_payload) return nullptr;
    for (const KugouFreeSongDto& f : m_payload->songs)
        if (f.song.songId == songId) return &f;
    return nullptr;
}

// The zone goes in as an argument, not a capture: arguments are kept in the coroutine's frame,
// while the lambda itself is gone once this statement ends.
void KugouFreeSongsZone::reload() {
    Async::startDetached([](KugouFreeSongsZone* zone) -> QCoro::Task<> { co_await zone->runLoad(); }(this), "kugou free songs load");
}

QCoro::Task<bool> KugouFreeSongsZone::runLoad() {
    QPointer<KugouFreeSongsZone> self(this);
    if (!m_list) co_return false;
    KugouCatalogueService* catalogue = m_services ? m_services->links().catalogue : nullptr;
    // Counted before the catalogue check, so even a load that can't run outdates those still
    // waiting. If load 2 starts while load 1 waits, the number is 2 and load 1 drops its answer.
    const int generation = ++m_generation;
    StreamingLoadState* state = m_list->rows()->state();
    state->begin();
    emit changed();
    if (!catalogue) {
        state->fail(Failure{OutcomeKind::NotConfigured});
        co_return false;
    }
    const auto read = co_await catalogue->fetchFreeSongs();
    // self is tested first because the zone may be destroyed during the wait and the other two are
    // its members. state comes from the list, so it too is used only past this check.
    if (!self || !m_list || generation != m_generation) co_return false;  // a newer load answers
    if (!read) {
        state->fail(read.failure());  // the zone shown so far stays
        emit changed();
        co_return false;
    }
    setPayload(*read);
    // The first read that succeeds uses up the autoplay, even when the zone is empty; a failed
    // read leaves it pending.
    if (m_autoplayPending) {
        m_autoplayPending = false;
        if (!m_payload->songs.isEmpty()) m_list->play(0);
    }
    co_return true;
}

// Goes through the list rather than straight to playRow, so that the sign-in check is made. An
// unknown id does nothing, and neither does a tap during a load or another play.
void KugouFreeSongsZone::play(const QString& songId) {
    if (m_busy || !m_list || m_list->rows()->state()->loading()) return;
    const int row = m_list->rows()->indexOfId(songId);
    if (row >= 0) m_list->play(row);
}

Failure KugouFreeSongsZone::refusal(const QString& key) const {
    // The zone's own words for a play that did not go.
    return Failure{OutcomeKind::Refused, StreamingFailureText::catalogueText(key, m_list ? m_list->localeName() : QString())};
}

QCoro::Task<Outcome<>> KugouFreeSongsZone::playRow(StreamingRow row) {
    QPointer<KugouFreeSongsZone> self(this);
    const QString songId = row.id;
    if (m_busy || !m_list || m_list->rows()->state()->loading()) co_return Outcome<>::failure(OutcomeKind::Cancelled);
    m_busy = true;
    emit changed();
    // Ends the play on the exits where the zone still lives. It writes members, so the exits after
    // a lost self return directly instead.
    const auto done = [this](Outcome<> answer) {
        m_busy = false;
        emit changed();
        return answer;
    };
    const KugouFreeSongDto* song = find(songId);
    if (!song) co_return done(Outcome<>::failure(OutcomeKind::Cancelled));
    if (!song->isAvailableAt(m_clock.now())) {
        // Its window may have moved: one reload decides.
        co_await runLoad();
        if (!self) co_return Outcome<>::failure(OutcomeKind::Cancelled);
        // The reload may have replaced the songs and left the old pointer dangling, so the song is
        // looked up again. After a failed read this simply tests the kept zone once more.
        song = find(songId);
        if (!song || !song->isAvailableAt(m_clock.now())) co_return done(refusal(QStringLiteral("kugouFreeSongsExpired")));
    }
    // The clock is read again here; a window that closes after the check above leaves start at -1
    // and the play is cancelled.
    const KugouFreeSongs::Selection chosen = KugouFreeSongs::playableAt(m_payload->songs, songId, m_clock.now());
    KugouMusicDeviceControlService* device = m_services ? m_services->links().device : nullptr;
    if (chosen.start < 0 || !device) co_return done(Outcome<>::failure(OutcomeKind::Cancelled));
    QList<KugouDeviceTrack> tracks;
    for (const KugouFreeSongDto& f : chosen.songs) tracks.append(KugouDeviceTracks::fromFreeSong(f));
    const QString zone = m_payload->title;
    const QString free = QStringLiteral("free_songs");
    KugouDeviceCard card;
    card.id = card.resourceType = card.category = free;
    card.title = zone;
    card.extSongId = songId;
    const auto reply = co_await device->playTrackList(tracks, chosen.start, KugouDeviceSource{free, free, zone, {}}, card);
    if (!self) co_return Outcome<>::failure(OutcomeKind::Cancelled);
    // Taken: the card prepares until the player reports the song.
    co_return done(KugouMusicDeviceControlService::playAnswer(
        reply, StreamingFailureText::catalogueText(QStringLiteral("kugouFreeSongsPlayFailed"), m_list ? m_list->localeName() : QString())));
}
#include "moc_kugou_free_songs.cpp"
