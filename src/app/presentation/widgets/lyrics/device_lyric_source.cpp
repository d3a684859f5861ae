/*
 * Answers lyric and karaoke calls by forwarding them to the services it refers to. Loading a
 * song's lyric hands back the lyric service's own result. The other coroutines await one API call
 * and pass its outcome through replyOf, which turns a failure into nullopt. Where the lyrics API
 * wants a song's full query, requestOf builds it from the service's form first.
 */
#include "presentation/widgets/lyrics/device_lyric_source.h"
#include "data/services/device_api/lyrics_api.h"
#include "my_app.h"

// QML calls this factory to get the singleton, so it receives the instance reached through MyApp
// instead of constructing one.
DeviceLyricSource* DeviceLyricSource::create(QQmlEngine*, QJSEngine*) { return MyApp::forQml(&MyApp::lyricSource); }

QCoro::Task<LyricLoadResult> DeviceLyricSource::loadLyricForSong(LyricService::Query query) {
    co_return co_await m_service.loadLyricForSong(std::move(query));
}

LyricsApi::LyricQuery DeviceLyricSource::requestOf(const LyricService::Query& query) {
    LyricsApi::LyricQuery request;
    request.album = query.album;
    request.artist = query.artist;
    // A query without a duration sends 0, and so does one without a track id below.
    request.durationSec = query.durationSec.value_or(0);
    request.musicPath = query.musicPath;
    request.remoteSourceId = query.remoteSourceId;
    request.songId = query.songId;
    request.sourcePlatform = query.sourcePlatform;
    request.title = query.title;
    request.trackId = query.trackId.value_or(0);
    return request;
}

namespace {
// The reply is copied out because the ApiResult is a temporary that ends with the caller's
// co_return statement. The details of a failure are dropped here, so callers learn only that there
// is no reply.
template <class Reply>
std::optional<Reply> replyOf(const ApiResult<Reply>& result) {
    return result.ok() ? std::optional<Reply>(*result) : std::nullopt;
}
}  // namespace

QCoro::Task<std::optional<LyricSettingsReply>> DeviceLyricSource::lyricSettings() {
    co_return replyOf(co_await m_api.getLyricSettings());
}

QCoro::Task<std::optional<LyricsAck>> DeviceLyricSource::saveLyricSettings(Settings s) {
    // The settings are unpacked into positional arguments, so their order has to follow that of
    // updateLyricSettings.
    co_return replyOf(co_await m_api.updateLyricSettings(s.localEnabled, s.networkEnabled, s.aiEnabled,
                                                         s.aiDisableAutoScroll));
}

QCoro::Task<std::optional<LyricsAck>> DeviceLyricSource::clearCurrentLyricCache(LyricService::Query query) {
    // The built request is a temporary of the awaiting expression, so it lives in the coroutine
    // frame until the call completes.
    co_return replyOf(co_await m_api.clearCurrentLyricCache(requestOf(query)));
}

QCoro::Task<std::optional<LyricsAck>> DeviceLyricSource::clearAllLyricCache() {
    co_return replyOf(co_await m_api.clearAllLyricCache());
}

QCoro::Task<std::optional<LyricSearchSeed>> DeviceLyricSource::manualSearchSeed(ManualSearch search) {
    // search is a by-value parameter held in the coroutine frame, so its fields stay valid across
    // the await.
    co_return replyOf(co_await m_api.getManualLyricSearchSeed(search.artist, search.musicPath, search.title, search.trackId));
}

QCoro::Task<std::optional<LyricCandidateList>> DeviceLyricSource::searchManualCandidates(ManualSearch search) {
    co_return replyOf(
        co_await m_api.searchManualLyricCandidates(search.artist, search.musicPath, search.title, search.trackId));
}

QCoro::Task<std::optional<LyricApplyReply>> DeviceLyricSource::applyManualCandidate(QJsonObject body, QString musicPath,
                                                                                int trackId) {
    // body and musicPath are used once, so they are moved on instead of copied.
    co_return replyOf(co_await m_api.applyManualLyricCandidate(std::move(body), std::move(musicPath), trackId));
}

QCoro::Task<std::optional<LyricAiAnswer>> DeviceLyricSource::searchManualLyricsByAi(QJsonObject body, int trackId) {
    co_return replyOf(co_await m_api.searchManualLyricsByAi(std::move(body), trackId));
}

QCoro::Task<std::optional<LyricDeepSearchReply>> DeviceLyricSource::searchLyricsByAi(LyricService::Query query) {
    co_return replyOf(co_await m_api.searchLyricsByAi(requestOf(query)));
}

QCoro::Task<std::optional<KaraokeState>> DeviceLyricSource::karaokeState(QString songId, QString sourcePackage) {
    co_return replyOf(co_await m_karaoke.getKaraokeState(std::move(songId), std::move(sourcePackage)));
}

QCoro::Task<std::optional<KaraokeState>> DeviceLyricSource::setKaraokeMode(QString mode, QString songId,
                                                                          QString sourcePackage) {
    co_return replyOf(co_await m_karaoke.setKaraokeMode(std::move(mode), std::move(songId), std::move(sourcePackage)));
}

QCoro::Task<std::optional<KaraokeState>> DeviceLyricSource::setKaraokeGuideVocalVolume(QString songId,
                                                                                      QString sourcePackage,
                                                                                      double level) {
    // The level goes first here, although it is this method's last parameter.
    co_return replyOf(
        co_await m_karaoke.setKaraokeGuideVocalVolume(level, std::move(songId), std::move(sourcePackage)));
}
#include "moc_device_lyric_source.cpp"
