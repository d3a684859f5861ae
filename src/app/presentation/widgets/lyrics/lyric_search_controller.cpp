/*
 * Drives the manual lyric search from opening the sheet to showing the chosen lyrics. open()
 * freezes the track's fields and the page's key, a seed from the player refines the inputs, and
 * search() leaves candidates for apply(), or leads to aiSearch() when nothing was found. The
 * player calls are detached coroutines, so each one copies what it needs before waiting and checks
 * through QPointer that its objects still live afterwards. m_opening numbers the openings, and a
 * seed or search answer from an earlier one is dropped.
 */
#include "presentation/widgets/lyrics/lyric_search_controller.h"
#include "core/async/detached_task.h"
#include "core/common/text_limits.h"
#include "core/log/log_categories.h"
#include "data/services/lyrics/lyric_service.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include "presentation/widgets/lyrics/lyric_playback_request.h"
#include <utility>

namespace {
const QString kLyricSearchTag = QStringLiteral("[LyricsPage] ");

// A missing or empty settings reply lets the player generate lyrics.
// The AI search is on unless the player says it is off.
bool searchAiEnabledIn(const std::optional<LyricSettingsReply>& reply) {
    return !reply || reply->searchAiEnabled.value_or(true);
}
}  // namespace

LyricSearchController::LyricSearchController(QObject* parent) : QObject(parent) {}

void LyricSearchController::setPage(LyricsPageController* page) {
    if (m_page == page) return;
    // Null for signal and slot drops every connection from the old page to this controller, so a
    // replaced page can't change the followed music.
    if (m_page) disconnect(m_page, nullptr, this, nullptr);
    m_page = page;
    if (m_page) connect(m_page, &LyricsPageController::collaboratorsChanged, this, &LyricSearchController::followMusic);
    // The new page may already have its playback state, in which case no collaboratorsChanged need
    // follow; the state is therefore read at once.
    followMusic();
    emit pageChanged();
}

// The page may be handed its playback state after this controller its page.
void LyricSearchController::followMusic() {
    // No page means no music, so clearing the page also lets go of the old provider.
    MusicProvider* music = m_page ? m_page->music() : nullptr;
    if (m_music == music) return;
    if (m_music) disconnect(m_music, nullptr, this, nullptr);
    m_music = music;
    if (m_music) connect(m_music, &MusicProvider::changed, this, &LyricSearchController::localSourceChanged);
    // Sent when the music goes away too, since localSource() then turns false.
    emit localSourceChanged();
}

bool LyricSearchController::localSource() const { return m_music && m_music->reads().isLocalSource(); }

LyricSource* LyricSearchController::source() const { return m_page ? m_page->lyrics() : nullptr; }

// The whole text must match, so "Unknown Trio" is kept as a real artist. The English forms ignore
// case, and a blank text isn't a placeholder.
bool LyricSearchController::isUnknownArtistText(const QString& artist) {
    const QString t = artist.trimmed();
    if (t.isEmpty()) return false;
    const QString lower = t.toLower();
    return lower == u"unknown artist" || lower == u"unknown" || t == QStringLiteral("未知艺术家") ||
           t == QStringLiteral("未知歌手");
}

QString LyricSearchController::normalizeArtistForSearchInput(const QString& artist) {
    const QString t = artist.trimmed();
    return t.isEmpty() || isUnknownArtistText(t) ? QString() : t;
}

// The library row leads whenever there is one, unlike LyricPlaybackRequest::from, which may prefer
// the report. The report fills in a missing duration, path or track id.
LyricSearchController::Fields LyricSearchController::fieldsOf(const MusicProvider& music) {
    const auto& local = music.state().track.currentMusic;
    const auto& info = music.state().app.thirdPartyMusicInfo;
    Fields f;
    // A row's duration of 0 or less is passed over, so the report's can still be used.
    if (local && local->duration && *local->duration > 0) f.durationSec = LyricPlaybackRequest::ceilSeconds(*local->duration);
    else if (info) f.durationSec = LyricPlaybackRequest::ceilSeconds(info->durationMs);
    if (local) {
        const QString artist = local->artist.value_or(QString());
        // open() strips this placeholder again through normalizeArtistForSearchInput, so the
        // artist input starts blank.
        f.artist = artist.isEmpty() ? QStringLiteral("未知艺术家") : artist;
        f.title = local->displayTitle();
        f.musicPath = local->path;
    } else if (info) {
        f.artist = info->artist.value_or(QString());
        f.title = info->title.value_or(QString());
        if (f.title.isEmpty()) f.title = QStringLiteral("未知歌曲");
    }
    if (f.musicPath.isEmpty() && info) f.musicPath = info->songPath.value_or(QString());
    // Without a positive id on either side trackId keeps its default 0, which the request bodies
    // read as no track.
    if (local && local->trackId && *local->trackId > 0) f.trackId = int(*local->trackId);
    else if (info && info->trackId && *info->trackId > 0) f.trackId = int(*info->trackId);
    return f;
}

QJsonObject LyricSearchController::applyBody(const LyricCandidate& candidate, bool syncSongInfo, int trackId) {
    // applyCandidate takes the empty object as the sign to skip binding and go straight to
    // showing.
    if (candidate.candidateId.isEmpty()) return {};
    QJsonObject body{{"candidate_id", candidate.candidateId},
                     {"title", candidate.title},
                     {"artist", candidate.artist},
                     {"sync_song_info", syncSongInfo}};
    // Both keys carry the same number, and for 0 both are left out.
    if (trackId > 0) {
        body.insert(QStringLiteral("track_id"), trackId);
        body.insert(QStringLiteral("cue_track_id"), trackId);
    }
    return body;
}

QJsonObject LyricSearchController::aiSearchBody(const QString& title, const QString& artist, const Fields& fields,
                                               bool syncSongInfo) {
    QJsonObject body;
    if (!title.isEmpty()) body.insert(QStringLiteral("title"), title);
    if (!artist.isEmpty()) body.insert(QStringLiteral("artist"), artist);
    if (!fields.musicPath.isEmpty()) body.insert(QStringLiteral("music_path"), fields.musicPath);
    if (fields.trackId > 0) {
        body.insert(QStringLiteral("track_id"), fields.trackId);
        body.insert(QStringLiteral("cue_track_id"), fields.trackId);
    }
    if (fields.durationSec && *fields.durationSec > 0) body.insert(QStringLiteral("duration_sec"), *fields.durationSec);
    // Sent even when false, unlike the fields above, which are left out when empty or not
    // positive.
    body.insert(QStringLiteral("sync_song_info"), syncSongInfo);
    return body;
}

void LyricSearchController::setSyncSongInfo(bool value) {
    if (m_syncSongInfo == value) return;
    m_syncSongInfo = value;
    // The property shares seedChanged with supportsSyncSongInfo, so this signal updates bindings
    // to both.
    emit seedChanged();
}

void LyricSearchController::setSearching(bool value) {
    if (m_searching == value) return;
    m_searching = value;
    emit searchingChanged();
}

void LyricSearchController::open() {
    if (!m_music) return;
    Fields fields = fieldsOf(*m_music);
    fields.artist = normalizeArtistForSearchInput(fields.artist);
    // What the lyrics found here are for: a later song never shows them.
    m_expectedKey = m_page ? m_page->currentKey() : std::nullopt;
    startOpening(std::move(fields));
}

// Only the two texts change. Path, track id, duration and m_expectedKey stay those of the last
// open(), so the sheet still belongs to the song it was opened for.
void LyricSearchController::reopen(const QString& title, const QString& artist) {
    Fields fields = m_fields;
    fields.title = title;
    fields.artist = normalizeArtistForSearchInput(artist);
    startOpening(std::move(fields));
}

void LyricSearchController::startOpening(Fields fields) {
    m_fields = std::move(fields);
    // Must come before loadSeed is started, which is given the new number. Answers still on their
    // way carry the old one and are ignored.
    ++m_opening;
    // The previous seed and sync choice are cleared so that they don't show while the new seed
    // loads, or stay if no seed arrives.
    m_seedTitle.reset();
    m_seedArtist.clear();
    m_supportsSyncSongInfo = false;
    m_syncSongInfo = false;
    emit openingChanged();
    emit seedChanged();
    Async::startDetached(loadSeed(m_opening, false), "read the player's lyric search seed");
}

// Keeps the opening number, so a search that is running stays valid.
void LyricSearchController::restoreSeed() {
    Async::startDetached(loadSeed(m_opening, true), "restore the player's lyric search seed");
}

QCoro::Task<> LyricSearchController::loadSeed(int opening, bool restore) {
    QPointer<LyricSearchController> self(this);
    QPointer<LyricSource> lyrics(source());
    if (!lyrics) co_return;
    const std::optional<LyricSearchSeed> reply =
        co_await lyrics->manualSearchSeed({m_fields.artist, m_fields.musicPath, m_fields.title, m_fields.trackId});
    // Without a reply the inputs keep what they have, and a restore then sends no inputsRestored.
    if (!self || opening != m_opening || !reply) co_return;
    m_seedTitle = reply->title;
    m_seedArtist = normalizeArtistForSearchInput(reply->artist);
    m_supportsSyncSongInfo = reply->supportsSyncSongInfo;
    // A first load leaves the choice alone, as the user may have set it while the seed was on its
    // way; a restore goes back to off.
    if (restore) m_syncSongInfo = false;
    emit seedChanged();
    // A seed without a title falls back to the sheet's own title, whereas an empty seed artist
    // clears the artist input.
    if (restore) emit inputsRestored(m_seedTitle.value_or(m_fields.title), m_seedArtist);
}

void LyricSearchController::search(const QString& songInput, const QString& artistInput) {
    if (m_searching) return;
    const QString song = songInput.trimmed();
    const QString artist = normalizeArtistForSearchInput(artistInput);
    // One of the two is enough. An unknown-artist placeholder was already turned into an empty
    // text, so it doesn't count as input.
    if (song.isEmpty() && artist.isEmpty()) {
        emit message(PleaseInputSongOrArtist);
        return;
    }
    // Set before the coroutine starts, so a second call is turned away by the check at the top.
    setSearching(true);
    Async::startDetached(runSearch(song, artist), "search the player's lyric sources");
}

// The texts are taken by value because the coroutine outlives the call that started it; references
// could dangle after the first wait.
QCoro::Task<> LyricSearchController::runSearch(QString song, QString artist) {
    QPointer<LyricSearchController> self(this);
    QPointer<LyricSource> lyrics(source());
    // Copied before the first wait, since a new opening may replace these members while the player
    // answers.
    const int opening = m_opening;
    const Fields fields = m_fields;
    const bool sync = m_syncSongInfo;
    // Each way out with this controller alive must clear the searching flag, or search() would
    // refuse from then on.
    if (!lyrics) {
        setSearching(false);
        co_return;
    }
    const bool aiEnabled = searchAiEnabledIn(co_await lyrics->lyricSettings());
    if (!self) co_return;
    // The source can be destroyed while the settings are awaited, so it is checked a second time.
    if (!lyrics) {
        setSearching(false);
        co_return;
    }
    const std::optional<LyricCandidateList> reply =
        co_await lyrics->searchManualCandidates({artist, fields.musicPath, song, fields.trackId});
    if (!self) co_return;
    // Cleared before the opening is compared: startOpening leaves the flag alone, so an outdated
    // search must also release it for the new sheet.
    setSearching(false);
    if (opening != m_opening) co_return;  // the sheet was opened again meanwhile
    QList<LyricCandidate> found = reply ? reply->withArtist(artist) : QList<LyricCandidate>();
    qCInfo(lcLyrics).noquote() << kLyricSearchTag + QStringLiteral("手动搜索歌词候选: ") << found.size();
    if (found.isEmpty()) {
        // Kept for runAiSearch, because startOpening resets m_syncSongInfo.
        m_notFoundSync = sync;
        if (aiEnabled) emit notFound(song, artist);
        else emit message(NoLyrics);
        co_return;
    }
    m_candidates = std::move(found);
    // A search by artist alone has no typed song, so the track's title heads the results.
    m_resultTitle = song.isEmpty() ? fields.title : song;
    // apply() uses the choice made when the search began, whatever is toggled later.
    m_resultSync = sync;
    emit resultsChanged();
    emit resultsReady();
}

QVariantList LyricSearchController::results() const {
    // Indexed by the numeric values of tag() and descriptionKind(), so the order of both tables
    // must follow those enums; a new enum value needs an entry here.
    static const char* const tags[] = {"label", "synced", "static", "ai", "candidate"};
    static const char* const descriptions[] = {"own", "aiGenerated", "candidateId", "fallback"};
    const UiTextContext language = UiTextContext::forLocale(QLocale(m_localeName));
    QVariantList out;
    for (const LyricCandidate& c : m_candidates) {
        const LyricCandidate::Description kind = c.descriptionKind();
        // A candidate without an artist shows the sheet's. The description text is the candidate's
        // own only for the kind "own"; the other kinds show its id.
        out << QVariantMap{{"title", TextLimits::elided(c.title)},
                           {"artist", TextLimits::elided(c.artist.isEmpty() ? m_fields.artist : c.artist)},
                           {"tag", QString::fromLatin1(tags[int(c.tag())])},
                           // The player writes its labels in Chinese ("静态").
                           {"label", localizeHardcodedUiText(language, c.sourceLabel)},
                           {"greyTag", c.greyTag()},
                           {"description", QString::fromLatin1(descriptions[int(kind)])},
                           {"descriptionText", TextLimits::elided(kind == LyricCandidate::Description::own ? c.description : c.candidateId)}};
    }
    return out;
}

void LyricSearchController::apply(int index) {
    // An index that no longer fits the list is ignored, for example a tap arriving after a shorter
    // result list.
    if (index < 0 || index >= m_candidates.size()) return;
    // Everything is passed by value, so a later search can replace m_candidates safely. The key is
    // the one from open(), not the current one.
    Async::startDetached(applyCandidate(m_candidates[index], m_resultSync, m_fields, m_expectedKey),
                         "apply a lyric candidate");
}

void LyricSearchController::aiSearch(const QString& titleInput, const QString& artistInput) {
    if (m_aiSearching) return;
    const QString title = titleInput.trimmed();
    const QString artist = normalizeArtistForSearchInput(artistInput);
    if (title.isEmpty() && artist.isEmpty()) {
        emit message(PleaseInputSongOrArtist);
        return;
    }
    // The lyrics found are for what plays now, never for the next song.
    const std::optional<QString> key = m_page ? m_page->currentKey() : std::nullopt;
    // Without a key the answer couldn't be matched to a track later, so the search isn't started.
    if (!key || key->isEmpty()) {
        emit message(SearchFailedRetry);
        return;
    }
    // Set by hand because setSearching covers the other flag; the two share one signal.
    m_aiSearching = true;
    emit searchingChanged();
    Async::startDetached(runAiSearch(title, artist, *key), "search lyrics with the player's AI");
}

QCoro::Task<> LyricSearchController::runAiSearch(QString title, QString artist, QString key) {
    QPointer<LyricSearchController> self(this);
    QPointer<LyricSource> lyrics(source());
    const Fields fields = m_fields;
    const bool sync = m_notFoundSync;
    std::optional<LyricAiAnswer> reply;
    // With no source the reply stays empty and takes the same path as an answer without lyrics.
    if (lyrics) reply = co_await lyrics->searchManualLyricsByAi(aiSearchBody(title, artist, fields, sync), fields.trackId);
    if (!self) co_return;
    m_aiSearching = false;
    emit searchingChanged();
    // The current key is compared with the one taken at the start. A page that has no key any more
    // counts as changed too.
    if (!m_page || m_page->currentKey() != key) {
        qCInfo(lcLyrics).noquote() << kLyricSearchTag + QStringLiteral("AI lyrics answer dropped: the track changed");
        co_return;
    }
    const QList<LyricCandidate> found = reply ? reply->candidatesFor(title, artist) : QList<LyricCandidate>();
    // Sent before the lyrics are applied, so the sheet needn't wait for the refresh in
    // applyCandidate.
    emit aiSearchFinished(!found.isEmpty());
    if (found.isEmpty()) {
        emit message(NoLyrics);
        co_return;
    }
    // The first answer is shown without being bound on the player, and counts as AI lyrics
    // whatever the candidate says of itself.
    co_await applyCandidate(found.first(), sync, fields, key, false, true);
}

// Works in a fixed order: bind on the player, refresh the AI state, then show. A failed bind ends
// it, so lyrics the player refused are not shown.
QCoro::Task<> LyricSearchController::applyCandidate(LyricCandidate candidate, bool syncSongInfo, Fields fields,
                                                    std::optional<QString> expectedKey, bool applyOnDevice,
                                                    bool forceAi) {
    QPointer<LyricSearchController> self(this);
    QPointer<LyricsPageController> page(m_page);
    QPointer<LyricSource> lyrics(source());
    const bool ai = forceAi || candidate.isAi();
    // Empty either because binding wasn't wanted or because the candidate has no id; both cases go
    // on to showing.
    const QJsonObject body = applyOnDevice ? applyBody(candidate, syncSongInfo, fields.trackId) : QJsonObject();
    if (!body.isEmpty()) {
        if (!lyrics) co_return;
        const std::optional<LyricApplyReply> reply =
            co_await lyrics->applyManualCandidate(body, fields.musicPath, fields.trackId);
        if (!self || !page) co_return;
        // No reply and a refusal are handled alike, but only a refusal can bring a reason.
        if (!reply || !reply->applied) {
            emit applyFailed(reply ? reply->message : QString());
            co_return;
        }
    }
    if (ai) {
        co_await page->refreshAiDisableAutoScroll();
        // The page or this controller may be gone after the refresh, and the page is needed below.
        if (!self || !page) co_return;
    }
    // A candidate without text can be bound but has nothing to show.
    if (candidate.lrcText.isEmpty()) co_return;
    const LyricModel lyric = LyricService::parseLrcContent(candidate.lrcText);
    // Text that parses to no lyrics leaves the page as it is. The expected key goes along so that
    // lyrics for an earlier song aren't shown on a later one.
    if (lyric.hasLyrics()) page->adoptResolvedLyric(lyric, ai, expectedKey);
}
#include "moc_lyric_search_controller.cpp"
