#pragma once
#include "app_export.h"
#include "data/models/streaming/third_party_music_info.h"
#include <QList>
#include <QString>
#include <optional>

// A streaming service's say in what the app believes is playing: how the
// playback rules, the now-playing page and the lyrics tell the service's
// tracks apart and name them, and its decisions where the player's frames need
// one. The rules ask through these hooks and never name a service; each
// service's folder supplies its own. Every default answers as a service that
// claims no track, so the registry's shared default is a plain instance.
//
// Grouped by who asks; a new decision is one virtual with the default that
// keeps behaviour for every other service.
class APP_EXPORT StreamingPlaybackHooks {
public:
    using Text = std::optional<QString>;
    virtual ~StreamingPlaybackHooks();

    // --- identity ---
    // The service's app on the player; empty for the shared default.
    virtual QString package() const { return {}; }
    // Whether a source or package value (a track's source, a frame's package) names this service.
    virtual bool isOwnValue(const Text& value) const;
    // Whether the track is one of this service's songs.
    virtual bool ownsTrack(const ThirdPartyMusicInfo& track) const { return isOwnValue(track.actualSource()); }
    // The service's song id of one of its tracks; none for another service's track.
    virtual Text songId(const ThirdPartyMusicInfo& track) const {
        Q_UNUSED(track);
        return std::nullopt;
    }
    // How the player names the streaming track ("external_" + package + ":" + song id); none without an id.
    virtual Text remoteSourceId(const ThirdPartyMusicInfo& track) const;
    // The package alone, when the track is this service's.
    virtual Text sourcePlatform(const ThirdPartyMusicInfo& track) const;

    // --- recent plays ---
    // Whether a recent-play record's source platform (trimmed, lower case) names this service.
    virtual bool isRecentPlaySource(const QString& platform) const {
        Q_UNUSED(platform);
        return false;
    }
    // Whether a "vsnmedia://<host>/<segment>/song/<id>" record is this service's (both lower case).
    virtual bool isRecentPlayMedia(const QString& host, const QString& segment) const {
        Q_UNUSED(host);
        Q_UNUSED(segment);
        return false;
    }
    // Whether the service's recent plays are offered outside Greater China.
    virtual bool offersRecentPlaysOutsideChina() const { return true; }
};

// The registered services' hooks as one list: which service a track or a
// package belongs to. It does not own the hooks (their services do).
class APP_EXPORT StreamingPlaybackHookSet {
public:
    void add(const StreamingPlaybackHooks* hooks);
    void remove(const StreamingPlaybackHooks* hooks);
    // The hooks of the service the track belongs to; null when no service claims it.
    const StreamingPlaybackHooks* forTrack(const ThirdPartyMusicInfo& track) const;
    // The hooks of the service whose app `packageOrSource` names; null for none.
    const StreamingPlaybackHooks* forValue(const StreamingPlaybackHooks::Text& packageOrSource) const;
    // Either lookup, or the shared default (claims nothing) instead of null.
    const StreamingPlaybackHooks& forTrackOrDefault(const ThirdPartyMusicInfo& track) const;
    const StreamingPlaybackHooks& forValueOrDefault(const StreamingPlaybackHooks::Text& packageOrSource) const;
    const QList<const StreamingPlaybackHooks*>& all() const { return m_hooks; }

private:
    QList<const StreamingPlaybackHooks*> m_hooks;
    StreamingPlaybackHooks m_default;
};
