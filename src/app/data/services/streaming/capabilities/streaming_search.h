#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// One hit of a service's search lane, as generic code sees it. What the
// service needs to act on the hit later stays in `payload`, opaque to search.
struct APP_EXPORT StreamingSearchHit {
    QString id;
    QString title;
    QString subtitle;
    QString artworkUrl;
    QString albumId;
    QString artistId;
    QJsonObject payload;
};

enum class StreamingSearchKind { Songs, Albums, Artists };

// One page of a lane; `nextPage` is none when the service has no further page.
struct APP_EXPORT StreamingSearchPage {
    QList<StreamingSearchHit> hits;
    std::optional<int> nextPage;
};

// What the user chose in the service's own song sheet: "album", "artist" or
// nothing, with the hit the sheet passes back.
struct APP_EXPORT StreamingSearchSheetChoice {
    QString entry;
    StreamingSearchHit hit;
};

// What search asks of a service: its lane of hits, a hit's hand-over to the player, further pages, and its album and artist rows.
// Every method's default answers as a service that does not offer it
// ("not available", StreamingUnavailable), so the registry's shared default
// is a plain instance of this class.
class APP_EXPORT StreamingSearch {
public:
    virtual ~StreamingSearch() = default;

    // The name and badge of the service's groups and filter tile; empty: the service shows no groups.
    // The badge is "<colour> <glyph>" ("#31C27C Q"), as SearchSourceIcon draws it.
    virtual QString sourceLabel(const QString& localeName) const {
        Q_UNUSED(localeName);
        return {};
    }
    virtual QString sourceIcon() const { return {}; }
    // The page a lane starts at (services count from 0 or 1).
    virtual int firstPage() const { return 0; }
    // Whether the lanes can search now (signed in, token known…); an unusable
    // service's lanes stay empty.
    virtual QCoro::Task<Outcome<>> checkUsable();
    // One page of hits for a keyword (the first page of a lane, or a further one).
    virtual QCoro::Task<Outcome<StreamingSearchPage>> searchPage(StreamingSearchKind kind, QString keyword, int page,
                                                                 int pageSize);
    // The first page of a lane of one search, once checkUsable() passed: by
    // default the first page; a service may share one request among its lanes
    // or size its first page its own way.
    virtual QCoro::Task<Outcome<StreamingSearchPage>> searchLane(StreamingSearchKind kind, QString keyword,
                                                                 int pageSize);
    // The search the lanes belong to was superseded: requests shared among its lanes are forgotten.
    virtual void dropPendingRequests() {}
    // Plays `hits[index]` with the hits it forms a queue with.
    virtual QCoro::Task<Outcome<>> playHit(QList<StreamingSearchHit> hits, int index);
    // The hit still waits for the player (the row keeps its preparing mark).
    virtual bool isPreparing(const StreamingSearchHit&) const { return false; }
    // The hit after the current song, the player's queue kept.
    virtual QCoro::Task<Outcome<>> playNext(StreamingSearchHit hit);
    // The service's own song sheet of a hit.
    virtual QCoro::Task<Outcome<StreamingSearchSheetChoice>> showSongSheet(StreamingSearchHit hit);
    // The service's album page of an album hit, and its artist page of an artist hit.
    virtual QCoro::Task<Outcome<>> openAlbum(StreamingSearchHit hit);
    virtual QCoro::Task<Outcome<>> openArtist(StreamingSearchHit hit);

    // --- further pages ---
    // The further-results page goes on through searchPage() from where the
    // lane stopped; otherwise it shows only the hits the search holds.
    virtual bool pagesFurther() const { return false; }
    // The lane's song hits are the service's own records (its rows, its queue),
    // not library-shaped songs.
    virtual bool songHitsAreRecords() const { return false; }
};
