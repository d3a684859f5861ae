#include "features/netease_music/data/netease_playback_feedback.h"
#include "core/async/clock.h"
#include "features/netease_music/domain/netease_track_identity.h"

bool NetEasePendingPlayback::matches(const QString& givenSongId, const QString& givenTitle,
                                     const QString& givenArtist) const {
    if (const QString id = givenSongId.trimmed(); !id.isEmpty()) return id == songId;
    const QString t = givenTitle.trimmed();
    if (t.isEmpty() || t.compare(title, Qt::CaseInsensitive) != 0) return false;
    const QString a = givenArtist.trimmed();
    if (a.isEmpty() || artist.isEmpty()) return true;
    return a.compare(artist, Qt::CaseInsensitive) == 0;
}

NetEasePlaybackFeedback::NetEasePlaybackFeedback(Clock& clock, QObject* parent) : QObject(parent), m_clock(clock) {}
NetEasePlaybackFeedback::~NetEasePlaybackFeedback() = default;

qint64 NetEasePlaybackFeedback::begin(const QString& songId, const QString& title, const QString& artist) {
    const QString id = songId.trimmed();
    if (id.isEmpty()) return m_lastId;
    const qint64 n = ++m_lastId;
    m_pending = NetEasePendingPlayback{n, id, title.trimmed(), artist.trimmed()};
    m_expiry = m_clock.createTimer(this);
    m_expiry->setSingleShot(true);
    connect(m_expiry.get(), &ClockTimer::timeout, this, [this, n] { clear(n); });
    m_expiry->start(kExpiryMs);
    emit changed();
    return n;
}

void NetEasePlaybackFeedback::clear(std::optional<qint64> id) {
    if (!m_pending) return;
    if (id && *id != m_pending->id) return;
    m_pending.reset();
    if (m_expiry) m_expiry->stop();
    // Not deleted here: this may run inside the timer's own signal.
    if (m_expiry) m_expiry.release()->deleteLater();
    emit changed();
}

bool NetEasePlaybackFeedback::matches(const QString& songId, const QString& title, const QString& artist) const {
    return m_pending && m_pending->matches(songId, title, artist);
}

void NetEasePlaybackFeedback::confirmPlaying(const std::optional<ThirdPartyMusicInfo>& track) {
    if (!m_pending || !track || !NeteaseTrackIdentity::ownsTrack(*track)) return;
    const QString songId = NeteaseTrackIdentity::songId(*track).value_or(QString());
    if (m_pending->matches(songId, track->title.value_or(QString()), track->artist.value_or(QString()))) clear(m_pending->id);
}
#include "moc_netease_playback_feedback.cpp"
