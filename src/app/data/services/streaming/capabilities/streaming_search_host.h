#pragma once
#include "app_export.h"
#include "core/async/clock.h"
#include "data/models/device/service_capabilities.h"
#include "data/models/library/music_model.h"
#include "data/services/streaming/capabilities/streaming_search.h"
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

// What a service's own flows on the search results reach of the page that
// runs them: its toasts, the tapped row's preparing mark (by the tap's
// generation), the keyword, the hits it holds and the player's staged play.
// A flow keeps its host and asks alive() after every wait: the page may be gone.
class APP_EXPORT StreamingSearchHost {
public:
    // The page's catalogue key for "this source's song actions are not available", and its texts
    // for a hit whose album or artist the results do not show.
    static inline const QString kActionsUnavailable = QStringLiteral("uiSourceActionsUnavailable");
    static inline const QString kNoAlbumInfo = QStringLiteral("暂无专辑信息");
    static inline const QString kNoArtistInfo = QStringLiteral("暂无艺人信息");

    virtual ~StreamingSearchHost() = default;

    virtual bool alive() const = 0;
    // The asking page, for a sheet's lifetime.
    virtual QPointer<QObject> page() const = 0;
    // A catalogue key, else a text of the player or the service.
    virtual void toast(const QString& key, const QString& text) = 0;
    virtual void clearPreparing(quint64 generation) = 0;
    // The player changed since the page opened: the mark goes, the page says so, and true.
    virtual bool deviceSwitched(quint64 generation) = 0;
    virtual QString keyword() const = 0;
    // The service's own records among the hits the search holds, of one kind.
    virtual QList<QJsonObject> laneRecords(StreamingSearchKind kind) const = 0;
    virtual Clock& clock() const = 0;
    // The current player's known capabilities; none until read, and a read in the background.
    virtual std::optional<ServiceCapabilities> serviceCapabilities() const = 0;
    virtual void resolveServiceCapabilities() = 0;
    // The player's now playing shows the hit ahead of the player's answer, and a failure that comes later.
    virtual void stageStreamingPlayback(const MusicModel& song, const QString& songId, const QString& requestId) = 0;
    virtual void deferStagedPlaybackFailure(const QString& songId, const QString& message,
                                            const QString& requestId) = 0;
};
