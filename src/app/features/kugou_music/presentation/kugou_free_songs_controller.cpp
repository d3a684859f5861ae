/*
 * Drives a page of currently free songs: it reads them from the catalogue, turns them into list
 * rows and sends a tapped song to the device with the others still free. The controller is itself
 * the road its list plays through, so a tap goes to the list, which comes back for the sign-in
 * check and the row's play. Services have to be set before a load can succeed or a play can reach
 * the device. A generation number drops outdated loads, and a busy flag allows one play at a time.
 */
#include "features/kugou_music/presentation/kugou_free_songs_controller.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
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
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "presentation/widgets/app_clock.h"
#include "providers/music_provider.h"

namespace {
const QString kKugouFreeZone = QStringLiteral("free_songs");

// Trims both labels and falls back to the song's when the zone's is blank; the result is empty
// when neither has text.
QString kugouFreeLabel(const KugouFreeSongDto& f) {
    return f.qualityLabel.trimmed().isEmpty() ? f.song.qualityLabel.trimmed() : f.qualityLabel.trimmed();
}
}  // namespace

KugouFreeSongsController::KugouFreeSongsController(QObject* parent)
    : KugouFreeSongsController(AppClock::forPages(), parent) {}

// The list receives this controller as its road and is given no page sources, so its rows come
// solely from setPayload.
KugouFreeSongsController::KugouFreeSongsController(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock),
      // The zone's read is the page's own (its generation, its autoplay): the list carries the play road.
      m_list(new StreamingListPage(clock, *this, std::vector<std::unique_ptr<StreamingPageSource>>{}, this)),
      m_account(new KugouAccountCheck(this)) {
    connect(m_list, &StreamingListPage::said, this, &KugouFreeSongsController::hint);
    connect(m_list, &StreamingListPage::signInAsked, this, [this] { emit openRoute(QStringLiteral("KugouLoginPage"), {}); });
}

KugouFreeSongsController::~KugouFreeSongsController() = default;

// Setting the same services again is ignored and signals nothing. Null is accepted: the account
// check then has no auth, and a load ends as NotConfigured. No load is started here.
void KugouFreeSongsController::setServices(KugouMineServices* services) {
    if (m_services == services) return;
    m_services = services;
    m_account->useAuth(services ? services->links().auth : nullptr);
    emit linksChanged();
}

MusicProvider* KugouFreeSongsController::music() const { return m_music; }

// The list's marks are tied to the player again on each change, so they don't go on following the
// previous one.
void KugouFreeSongsController::setMusic(MusicProvider* music) {
    if (m_music == music) return;
    m_music = music;
    KugouListMarks::follow(*m_list, music, this);
    emit linksChanged();
}

// The list holds the name and this object keeps no copy, so the comparison is made against the
// list.
void KugouFreeSongsController::setLocaleName(const QString& name) {
    if (name == m_list->localeName()) return;
    m_list->setLocaleName(name);
    emit linksChanged();
}

// An invalid row leaves the shown zone as it is. The generation isn't touched, so a load already
// running still replaces what is set here.
void KugouFreeSongsController::setInitialPayload(const StreamingRow& zone) {
    if (!zone.valid()) return;
    setPayload(payloadOf(zone));
}

// Stores the payload before the rows are built from it, in the same order, so row 0 is the first
// song. Song pointers taken from find before this call are no longer valid.
void KugouFreeSongsController::setPayload(KugouFreeSongsPayload payload) {
    m_payload = std::move(payload);
    QList<StreamingRow> rows;
    for (const KugouFreeSongDto& f : m_payload->songs) {
        const QString label = kugouFreeLabel(f);
        // An empty label never reaches the policy. Like a label without a match, it leaves an
        // empty badge text in the record.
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
    songs()->setRows(std::move(rows));
    emit changed();
}

QDateTime KugouFreeSongsController::now() const {
    return m_clock.now();
}

// Flattens the zone into one row, with the songs as a list of maps. payloadOf reads the same keys,
// so a key renamed on one side alone would lose its value without an error.
StreamingRow KugouFreeSongsController::rowOf(const KugouFreeSongsPayload& p) {
    QVariantList songs;
    for (const KugouFreeSongDto& f : p.songs)
        songs.append(QVariantMap{{"id", f.song.songId},           {"name", f.song.songName},
                                 {"singer", f.song.singerName},   {"album", f.song.albumName},
                                 {"cover", f.song.coverUrl},      {"quality", f.song.qualityLabel},
                                 {"duration", f.song.duration},   {"ticket", f.ticket},
                                 {"openTime", f.openTime},        {"supportQualities", f.supportQualities},
                                 {"preferred", f.qualityLabel}});
    StreamingRow zone;
    zone.id = kKugouFreeZone;
    zone.title = p.title;
    zone.subtitle = p.intro;
    zone.cover = p.imageUrl;
    zone.record = songs;
    return zone;
}

KugouFreeSongsPayload KugouFreeSongsController::payloadOf(const StreamingRow& zone) {
    KugouFreeSongsPayload p;
    p.title = zone.title;
    p.imageUrl = zone.cover;
    p.intro = zone.subtitle;
    for (const QVariant& v : zone.record.toList()) {
        const QVariantMap s = v.toMap();
        KugouFreeSongDto f;
        f.song.songId = s.value("id").toString();
        // A song can't be found or played without an id, so such an entry is skipped and the rest
        // of the zone is still read.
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

// Keeps the zone's order and counts start among the open songs only. For A open, B closed and C
// open, asking for C gives start 1, not 2; asking for B leaves -1.
KugouFreeSongsController::Selection KugouFreeSongsController::playableAt(const QList<KugouFreeSongDto>& zone,
                                                                         const QString& songId, const QDateTime& now) {
    Selection out;
    for (const KugouFreeSongDto& f : zone) {
        if (!f.isAvailableAt(now)) continue;
        if (f.song.songId == songId) out.start = int(out.songs.size());
        out.songs.append(f);
    }
    return out;
}

// Returns a pointer into the stored payload, or null before a zone was set or when the id is
// unknown. It must not be kept across a wait, since a load may replace the payload.
const KugouFreeSongDto* KugouFreeSongsController::find(const QString& songId) const {
    if (!m_payload) return nullptr;
    for (const KugouFreeSongDto& f : m_payload->songs)
        if (f.song.songId == songId) return &f;
    return nullptr;
}

// The match is exact in case and only the first one is coloured. Offsets refer to the unescaped
// text, which is why escaping comes after the cut.
QString KugouFreeSongsController::highlighted(const QString& intro, const QString& highlight) {
    const qsizetype at = highlight.isEmpty() ? -1 : intro.indexOf(highlight);
    if (at < 0) return intro.toHtmlEscaped();
    return intro.left(at).toHtmlEscaped() + QStringLiteral("<font color=\"#F1B471\">") + highlight.toHtmlEscaped() +
           QStringLiteral("</font>") + intro.mid(at + highlight.size()).toHtmlEscaped();
}

void KugouFreeSongsController::start() { reload(); }

// Wraps the load in a task without a result, as its bool isn't needed here. The controller is
// passed as a parameter because a capture would vanish with the temporary lambda during the wait.
void KugouFreeSongsController::reload() { Async::startDetached([](KugouFreeSongsController* c) -> QCoro::Task<> { co_await c->runLoad(); }(this), "kugou free songs load"); }

QCoro::Task<bool> KugouFreeSongsController::runLoad() {
    QPointer<KugouFreeSongsController> self(this);
    KugouCatalogueService* catalogue = m_services ? m_services->links().catalogue : nullptr;
    // Each load takes the next number before it can fail, so the latest call wins whatever order
    // the answers arrive in.
    const int generation = ++m_generation;
    StreamingLoadState* state = songs()->state();
    state->begin();
    emit changed();
    if (!catalogue) {
        state->fail(Failure{OutcomeKind::NotConfigured});
        co_return false;
    }
    const auto read = co_await catalogue->fetchFreeSongs();
    // After the wait the controller may be gone, so self has to be tested before m_generation is
    // read. An outdated load leaves the state to the newer one.
    if (!self || generation != m_generation) co_return false;  // a newer load answers
    if (!read) {
        state->fail(read.failure());  // the zone shown so far stays
        emit changed();
        co_return false;
    }
    setPayload(*read);
    // Reset before the play, so a later reload doesn't start the music again. The play goes
    // through the list and therefore through the sign-in check.
    if (m_autoplayPending) {
        m_autoplayPending = false;
        if (!m_payload->songs.isEmpty()) m_list->play(0);
    }
    co_return true;
}

// Gives the first row with this id, or -1, which play takes as nothing to do.
int KugouFreeSongsController::rowOf(const QString& songId) const {
    const StreamingRowModel* rows = songs();
    for (int i = 0; i < rows->rowCount(); ++i)
        if (rows->rowAt(i)->id == songId) return i;
    return -1;
}

void KugouFreeSongsController::play(const QString& songId) {
    if (m_busy || songs()->state()->loading()) return;
    const int row = rowOf(songId);
    if (row >= 0) m_list->play(row);
}

QCoro::Task<Outcome<>> KugouFreeSongsController::checkSignIn() { return m_account->signedIn(); }

// A play here starts from one song and takes the other free ones along, so the road's request for
// the whole list is turned down.
QCoro::Task<Outcome<>> KugouFreeSongsController::playList() { co_return Outcome<>::failure(OutcomeKind::Unsupported); }

// Words passed in said win; otherwise the key's text in the page's language is used.
Failure KugouFreeSongsController::refusal(const QString& key, const QString& said) const {
    // The zone's own words (or the player's) for a play that did not go.
    return Failure{OutcomeKind::Refused, said.isEmpty() ? StreamingFailureText::catalogueText(key, localeName()) : said};
}

QCoro::Task<Outcome<>> KugouFreeSongsController::playRow(StreamingRow row, int) {
    QPointer<KugouFreeSongsController> self(this);
    const QString songId = row.id;
    // Repeats the check in play, because the list can ask for a row by itself, as the autoplay
    // does.
    if (m_busy || songs()->state()->loading()) co_return Outcome<>::failure(OutcomeKind::Cancelled);
    m_busy = true;
    emit changed();
    // Clears the busy flag and tells the page before handing the answer on. It uses this, so it
    // must not be called once self is null.
    const auto done = [this](Outcome<> answer) {
        m_busy = false;
        emit changed();
        return answer;
    };
    const KugouFreeSongDto* song = find(songId);
    if (!song) co_return done(Outcome<>::failure(OutcomeKind::Cancelled));
    if (!song->isAvailableAt(now())) {
        // Its window may have moved: one reload decides.
        co_await runLoad();
        if (!self) co_return Outcome<>::failure(OutcomeKind::Cancelled);
        // Looked up afresh, because runLoad may have swapped the payload. Its result is ignored:
        // whether the read succeeded or not, the zone now held decides.
        song = find(songId);
        if (!song || !song->isAvailableAt(now())) co_return done(refusal(QStringLiteral("kugouFreeSongsExpired")));
    }
    // Takes the time anew, so a song that closes just after the check above gives start -1 and
    // ends as Cancelled.
    const Selection chosen = playableAt(m_payload->songs, songId, now());
    KugouMusicDeviceControlService* device = m_services ? m_services->links().device : nullptr;
    if (chosen.start < 0 || !device) co_return done(Outcome<>::failure(OutcomeKind::Cancelled));
    QList<KugouDeviceTrack> tracks;
    // One track per chosen song in the same order, so chosen.start is also the right index into
    // tracks.
    for (const KugouFreeSongDto& f : chosen.songs) tracks.append(KugouDeviceTracks::fromFreeSong(f));
    const QString zone = m_payload->title;
    KugouDeviceCard card;
    card.id = card.resourceType = card.category = kKugouFreeZone;
    card.title = zone;
    card.extSongId = songId;
    const auto reply = co_await device->playTrackList(tracks, chosen.start, KugouDeviceSource{kKugouFreeZone, kKugouFreeZone, zone, {}}, card);
    if (!self) co_return Outcome<>::failure(OutcomeKind::Cancelled);
    // Taken: the card prepares until the player reports the song.
    co_return done(KugouMusicDeviceControlService::playAnswer(
        reply, StreamingFailureText::catalogueText(QStringLiteral("kugouFreeSongsPlayFailed"), localeName())));
}
#include "moc_kugou_free_songs_controller.cpp"
