#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "data/models/streaming/third_party_music_info.h"
#include "data/services/streaming/streaming_unavailable.h"
#include <QCoroTask>
#include <QString>
#include <optional>

// The quality badge a service's track earns: `name` picks the badge's look,
// `label` is its own words (a UI literal, shown through the text gate).
struct StreamingQualityBadge {
    QString name;
    QString label;
    bool operator==(const StreamingQualityBadge&) const = default;
};

// The now-playing page's quality for the service's songs: the current song's quality and the quality sheet.
// Every method's default answers as a service that does not offer it
// ("not available", StreamingUnavailable), so the registry's shared default
// is a plain instance of this class.
class APP_EXPORT StreamingQuality {
public:
    virtual ~StreamingQuality() = default;

    // Whether the app track is one of this service's songs.
    virtual bool isOwnTrack(const ThirdPartyMusicInfo& track) const {
        Q_UNUSED(track);
        return false;
    }
    // The name of the service's player quality sheet and badge set; empty without a sheet.
    virtual QString sheetName() const { return {}; }
    // The badge the track earns from its quality words: `word` is the page's format word,
    // `askedQuality` what the service's app reported for this very song (empty when not asked).
    virtual std::optional<StreamingQualityBadge> badge(const ThirdPartyMusicInfo& track, const QString& word,
                                                       const QString& askedQuality) const {
        Q_UNUSED(track);
        Q_UNUSED(word);
        Q_UNUSED(askedQuality);
        return std::nullopt;
    }
    // The key under which the current song's asked quality is kept; empty when the
    // service's app is not asked for it.
    virtual QString currentSongIdentity(const ThirdPartyMusicInfo& track) const {
        Q_UNUSED(track);
        return {};
    }
    // The page (a route name) of the service's player quality sheet; empty without a sheet.
    virtual QString sheetRoute() const { return {}; }
    // The QML component (a qrc URL) that draws the service's badge from its type; empty: the shared pill.
    virtual QString badgeView() const { return {}; }
    // Whether the service's app must be asked for the song's quality: the track's own words do not say it.
    virtual bool qualityNeedsAsking(const ThirdPartyMusicInfo& track) const { return !currentSongIdentity(track).isEmpty(); }
    // A clip that shows its container word as plain text in place of the quality word.
    virtual bool showsContainerWord(const ThirdPartyMusicInfo& track) const {
        Q_UNUSED(track);
        return false;
    }
    // The service's own name for a quality word the shared table leaves as the player
    // sent it (a key such as "high"): a UI literal, shown through the text gate; none: the word stands.
    virtual std::optional<QString> qualityWord(const ThirdPartyMusicInfo& track, const QString& word) const {
        Q_UNUSED(track);
        Q_UNUSED(word);
        return std::nullopt;
    }
    // The quality key the service's app reports for the song it plays now.
    virtual QCoro::Task<Outcome<QString>> currentSongQuality() { co_return StreamingUnavailable::failure(); }
};
