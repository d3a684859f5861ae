/*
 * Serves the poll's questions from the device session and its reads from the HTTP clients. The
 * three reads share one pattern: give none while the play queue is being read or without an
 * address, send the request, and turn a failed result into none. Only the v2 read goes back to the
 * session after its reply, to check the address and store the snapshot.
 */
#include "data/services/session/mdns_foreground_poll_session.h"
#include "data/services/device_api/api_service.h"
#include "data/services/device_api/now_playing_api.h"
#include "data/services/session/device_session.h"
#include <QPointer>

// Session and clients are held by reference and must outlive this object.
MdnsForegroundPollSession::MdnsForegroundPollSession(DeviceSession& session, ApiService& api,
                                                     NowPlayingApi& nowPlaying, QObject* parent)
    : QObject(parent), m_session(session), m_api(api), m_nowPlaying(nowPlaying) {}

bool MdnsForegroundPollSession::isPrimaryControlAvailable() const { return m_session.isCurrentDeviceHealthy(); }

std::optional<ServiceInfo> MdnsForegroundPollSession::currentDevice() const { return m_session.currentDevice(); }

std::optional<ServiceCapabilities> MdnsForegroundPollSession::serviceCapabilities() const {
    return m_session.serviceCapabilities();
}

bool MdnsForegroundPollSession::isMusicListRequestActive() const { return m_api.isMusicListRequestActive(); }

QCoro::Task<std::optional<NowPlayingSnapshot>> MdnsForegroundPollSession::getNowPlayingV2(bool skipIfCurrentPlaylistRequestActive) {
    // With the flag false the request goes out even while the queue is being read.
    if (skipIfCurrentPlaylistRequestActive && m_api.isCurrentPlayingRequestRunning()) co_return std::nullopt;
    // Copied before the await, so the reply can be compared with the address that was really
    // asked.
    const QString address = m_session.currentDeviceAddress();
    if (address.trimmed().isEmpty()) co_return std::nullopt;
    QPointer<MdnsForegroundPollSession> self(this);
    const ApiResult<NowPlayingSnapshot> result = co_await m_nowPlaying.getNowPlayingV2(address);
    // Unlike the other two reads, this one uses m_session after the await, so it has to know that
    // the object still exists.
    if (!self || !result.ok()) co_return std::nullopt;
    // A reply for a player that is no longer current is not kept.
    if (m_session.currentDeviceAddress() != address) co_return std::nullopt;
    // The session keeps the snapshot the commands read their control context from.
    co_return m_session.acceptNowPlayingV2Snapshot(*result);
}

// Touches no member after the await. The reply is not matched to the current device here; the poll
// does that with its device key.
QCoro::Task<std::optional<CurrentPlaylistItem>> MdnsForegroundPollSession::getCurrentPlayingMusic(
    bool skipIfCurrentPlaylistRequestActive) {
    if (skipIfCurrentPlaylistRequestActive && m_api.isCurrentPlayingRequestRunning()) co_return std::nullopt;
    const QString address = m_session.currentDeviceAddress();
    if (address.trimmed().isEmpty()) co_return std::nullopt;
    const ApiResult<CurrentPlaylistItem> result = co_await m_nowPlaying.getCurrentPlayingMusic(address);
    if (!result.ok()) co_return std::nullopt;
    co_return *result;
}

QCoro::Task<std::optional<MusicProgress>> MdnsForegroundPollSession::getMusicProgress() {
    // This read has no flag to turn the skip off, so progress is none whenever the queue is being
    // read, and the poll then falls back to metadata alone.
    if (m_api.isCurrentPlayingRequestRunning()) co_return std::nullopt;
    const QString address = m_session.currentDeviceAddress();
    if (address.trimmed().isEmpty()) co_return std::nullopt;
    const ApiResult<MusicProgress> result = co_await m_nowPlaying.getMusicProgress(address);
    if (!result.ok()) co_return std::nullopt;
    co_return *result;
}

QCoro::Task<bool> MdnsForegroundPollSession::ensureHttpMainConnectionRegistration(QString reason, bool force) {
    co_return co_await m_session.ensureHttpMainConnectionRegistration(std::move(reason), force);
}
#include "moc_mdns_foreground_poll_session.cpp"
