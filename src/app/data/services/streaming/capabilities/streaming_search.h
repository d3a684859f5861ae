#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "data/models/library/music_model.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariantList>
#include <memory>
#include <optional>
#include <utility>

class StreamingSearchHost;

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

    // --- song hits on the results page ---
    // The word of the service's hits in the page's row keys. A service that names one is a source
    // of the page's filter and groups; without one its lane shows in the page's streaming groups.
    virtual QString hitKeyWord() const { return {}; }
    // Where the service's source stands among the filter's tiles and the page's groups (lower first;
    // equal ranks keep the registry's order). The player's Spotify group stands at `kSpotifyGroupRank`.
    static constexpr int kSpotifyGroupRank = 15;
    virtual int sourceRank() const { return 100; }
    // The title of the service's group of one kind: its label by default, or the catalogue text of
    // a key (the key wins when both are set).
    virtual QString groupLabel(StreamingSearchKind, const QString& localeName) const { return sourceLabel(localeName); }
    virtual QString groupLabelKey(StreamingSearchKind) const { return {}; }
    // The source a keep-queue play or a play next of the service's hit carries to the player; empty: neither.
    virtual QString playSource() const { return {}; }
    // The song id the player plays a song hit under; empty when the hit carries none.
    virtual QString songIdOf(const MusicModel&) const { return {}; }
    // What the page says when a tapped hit carries no song id.
    virtual QString missingSongIdText() const { return {}; }
    // A row's second line names the artist (else the album); the row shows the hit's format.
    virtual bool rowShowsArtist() const { return false; }
    virtual bool rowShowsFormat() const { return true; }
    // The hit's format is the service's quality name in the user's language ("Lossless"), not a
    // file type: the row shows it as it stands, as its quality tag.
    virtual bool formatIsQualityName() const { return false; }
    // The player cannot keep its queue: the service's own queue of `hits`, `song` first to play.
    // By default the mark goes and the page says the service cannot.
    virtual QCoro::Task<> playInOwnQueue(std::shared_ptr<StreamingSearchHost> host, quint64 generation, MusicModel song,
                                         QString songId, QList<MusicModel> hits);
    // A song hit's more button: the entries of a sheet the page shows itself ({key, label});
    // none: the service's own sheet (showSongMore).
    virtual QVariantList songSheetEntries(const MusicModel&) const { return {}; }
    virtual QCoro::Task<> chooseSongSheetEntry(std::shared_ptr<StreamingSearchHost> host, MusicModel song, QString key);
    virtual QCoro::Task<> showSongMore(std::shared_ptr<StreamingSearchHost> host, MusicModel song);

    // --- record song hits on the results page (songHitsAreRecords) ---
    // What tells one record from another across pages and in row keys.
    virtual QString recordIdentity(const QJsonObject& record) const;
    virtual bool recordPlayable(const QJsonObject&) const { return true; }
    // What the page says for a tap on a record that cannot play.
    virtual QString notPlayableText() const { return {}; }
    // A play of the service, of any screen, still waits for the player: its rows wait.
    virtual bool hasPendingPlayback() const { return false; }
    // A record row's look: "idle", "preparing", "playing" or "paused".
    virtual QString recordRowState(const QJsonObject&, bool pending) const {
        return pending ? QStringLiteral("preparing") : QStringLiteral("idle");
    }
    // The preparing record plays by the service's account.
    virtual bool recordIsPlaying(const QJsonObject&) const { return false; }
    // The record with `records` as the service's queue (empty: the search's own records).
    virtual QCoro::Task<> playRecord(std::shared_ptr<StreamingSearchHost> host, quint64 generation, QJsonObject record,
                                     QList<QJsonObject> records);
    // What play next sends for a record: the source and the player's item; none without one.
    virtual std::optional<std::pair<QString, QJsonObject>> recordPlayNext(const QJsonObject&) const { return std::nullopt; }
    virtual QCoro::Task<> showRecordMore(std::shared_ptr<StreamingSearchHost> host, QJsonObject record);
};
