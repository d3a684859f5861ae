#include "features/netease_music/presentation/netease_playback_mark.h"
#include "features/netease_music/data/netease_playback_feedback.h"
#include "features/netease_music/domain/netease_playback_visual_rule.h"
#include "features/netease_music/domain/netease_track_identity.h"
#include "features/netease_music/presentation/netease_sheet_screens.h"
#include "providers/music_provider.h"
#include <QTimer>

NetEasePlaybackMark::NetEasePlaybackMark(QObject* parent) : QObject(parent) {
    connect(this, &NetEasePlaybackMark::inputsChanged, this, &NetEasePlaybackMark::refresh);
}

void NetEasePlaybackMark::setScreens(NetEaseSheetScreens* screens) {
    if (m_screens == screens) return;
    m_screens = screens;
    follow();
    emit inputsChanged();
}

void NetEasePlaybackMark::follow() {
    if (m_feedback) disconnect(m_feedback, nullptr, this, nullptr);
    if (m_music) disconnect(m_music, nullptr, this, nullptr);
    m_feedback = m_screens ? m_screens->feedback() : nullptr;
    m_music = m_screens ? m_screens->music() : nullptr;
    if (m_feedback) connect(m_feedback, &NetEasePlaybackFeedback::changed, this, &NetEasePlaybackMark::refresh);
    if (m_music) {
        connect(m_music, &MusicProvider::trackChanged, this, &NetEasePlaybackMark::refresh);
        connect(m_music, &MusicProvider::appTrackChanged, this, &NetEasePlaybackMark::refresh);
    }
}

void NetEasePlaybackMark::refresh() {
    using R = NetEasePlaybackVisualRule;
    const R::Row row{m_songId, m_title, m_artist};
    R::Player player;
    if (m_music) {
        const auto& app = m_music->state().app;
        player.isPlaying = m_music->isPlaying();
        const QString package = app.activePlaybackPackageName.value_or(QString()).trimmed();
        player.packageKnown = !package.isEmpty();
        if (const auto& track = app.thirdPartyMusicInfo) {
            const bool own = NeteaseTrackIdentity::ownsTrack(*track);
            player.sourceIsNetEase = own || NeteaseTrackIdentity::isOwnValue(package);
            if (own) player.songId = NeteaseTrackIdentity::songId(*track).value_or(QString());
            player.title = track->title.value_or(QString());
            player.artist = track->artist.value_or(QString());
        } else {
            player.sourceIsNetEase = NeteaseTrackIdentity::isOwnValue(package);
        }
    }
    R::Pending pending;
    std::optional<qint64> pendingId;
    if (m_feedback && m_feedback->pending()) {
        pending.exists = true;
        pending.matchesRow = m_feedback->matches(m_songId, m_title, m_artist);
        pendingId = m_feedback->pending()->id;
    }
    const QString next = R::name(R::resolve(row, player, pending));
    if (pendingId && R::confirmsPending(row, player, pending))
        QTimer::singleShot(0, m_feedback, [feedback = m_feedback, id = *pendingId] {
            if (feedback) feedback->clear(id);
        });
    if (next == m_playback) return;
    m_playback = next;
    emit playbackChanged();
}
#include "moc_netease_playback_mark.cpp"
