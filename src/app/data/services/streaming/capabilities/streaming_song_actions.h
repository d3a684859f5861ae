#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "data/models/library/music_model.h"
#include "data/services/streaming/platform/streaming_page_source.h"
#include "data/services/streaming/recent_song_actions.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

// The texts every service's song actions share.
namespace StreamingSongActionTexts {
inline const QString kUnsupported = QStringLiteral("暂不支持此来源的歌曲操作");
inline const QString kNoArtist = QStringLiteral("暂无艺人信息");
inline const QString kNoAlbum = QStringLiteral("暂无专辑信息");
}  // namespace StreamingSongActionTexts

// A recently played song of a service, as the recent list hands it over.
struct APP_EXPORT StreamingRecentSong {
    MusicModel record;
    QString mediaId;                 // the service's song id, as the record names it
    bool showFavoriteAction = true;  // favourite and add-to-library entries are offered
    bool offersRemove = false;       // the list can remove the record
};

// What the recent list does once the service had its say.
struct APP_EXPORT StreamingSongActionStep {
    enum class Next { done, menu, remove };
    Next next = Next::done;
    QVariantList menu;  // menu: the entries {key, label} the page shows; the pick comes back to chooseRecentEntry
    QString toast;      // shown when not empty

    static StreamingSongActionStep done(QString toast = {}) { return {Next::done, {}, std::move(toast)}; }
    static StreamingSongActionStep showMenu(QVariantList menu) { return {Next::menu, std::move(menu), {}}; }
    static StreamingSongActionStep remove() { return {Next::remove, {}, {}}; }
};

// Where a row's song sheet opens: the list says whether it offers the favourite and remove entries.
struct APP_EXPORT StreamingSongSheetPlace {
    bool offersFavourite = true;
    bool offersRemove = false;
};

// How a row's song sheet ended: the caller's entry chosen (artist, album, remove; empty for none),
// after a favourite press the platform took, the song's new favourite state, and what the chosen
// entry leads to (the album or artist the sheet found, its record the service's own; an empty row
// for none), for a caller that opens it itself.
struct APP_EXPORT StreamingSongSheetAnswer {
    QString chosen;
    std::optional<bool> favourite;
    StreamingRow chosenRow;
};

// A recently played song of the service: its sheet, and its album and artist pages.
// Every method's default answers as a service that does not offer it
// ("not available", StreamingUnavailable), so the registry's shared default
// is a plain instance of this class. `page` is the asking sheet: once it is
// gone, no further step (picker, page) starts.
class APP_EXPORT StreamingSongActions {
public:
    virtual ~StreamingSongActions() = default;
    // The service's own sheet for the song, or the entries the page's menu shows.
    virtual QCoro::Task<Outcome<StreamingSongActionStep>> openRecentSong(QPointer<QObject> page, StreamingRecentSong song);
    // Runs an entry of the menu openRecentSong handed out ("remove" stays the list's).
    virtual QCoro::Task<Outcome<StreamingSongActionStep>> chooseRecentEntry(QPointer<QObject> page, StreamingRecentSong song,
                                                                            QString key);
    // The now-playing heart of the service's song that plays (`songId` as the service's favourite
    // names it): the favourite state the player reports after the change. "Not available": the
    // player's shared favourite route takes the change.
    virtual QCoro::Task<Outcome<bool>> setPlayingSongFavorite(QString songId, bool wanted);
    // Whether the service offers setPlayingSongFavorite.
    virtual bool setsPlayingSongFavorite() const { return false; }

    // What the service's sheet shows for one of its rows; the default reads the row's shared fields.
    virtual StreamingSongSheetRequest songSheetRequest(const StreamingRow& row, StreamingSongSheetPlace place) const;
    // The service's own sheet for one of its rows (showing what songSheetRequest says).
    virtual QCoro::Task<Outcome<StreamingSongSheetAnswer>> openSongSheet(QPointer<QObject> page, StreamingRow row,
                                                                        StreamingSongSheetPlace place);
};
