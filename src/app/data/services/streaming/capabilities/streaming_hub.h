#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "data/services/streaming/streaming_page_request.h"
#include "features/unified_favorites/domain/favorite_records.h"
#include <QCoroTask>
#include <QList>
#include <optional>

struct ThirdPartyMusicInfo;

// How a song's actions ended: its favourite state when the user changed it there (the hub then
// reads the song's section again), none when it stands.
struct APP_EXPORT StreamingHubSongActionsEnd {
    std::optional<bool> favourite;
};

// What the favourites hub does with a service's entries: play a collection or
// a song (its section is the queue), open a collection's page or a song's
// actions, and the sign-in the hub's button asks for. Every method's default
// answers as a service that does not offer it ("not available",
// StreamingUnavailable), so the registry's shared default is a plain instance
// of this class.
class APP_EXPORT StreamingHub {
public:
    virtual ~StreamingHub() = default;
    // A song plays within `queue` (its section's entries); a collection plays whole.
    virtual QCoro::Task<Outcome<>> play(FavoriteItem item, QList<FavoriteItem> queue);
    virtual QCoro::Task<Outcome<>> openCollection(FavoriteItem item);
    // The page of a collection card, which the hub opens itself and reads the card's section again
    // once it closes; none: openCollection() runs.
    virtual std::optional<StreamingPageRequest> collectionPage(const FavoriteItem& item) const {
        Q_UNUSED(item);
        return std::nullopt;
    }
    virtual QCoro::Task<Outcome<StreamingHubSongActionsEnd>> openSongActions(FavoriteItem item);
    // Leads the user through the service's sign-in; the hub checks again afterwards.
    virtual QCoro::Task<Outcome<>> signIn();
    // The page that takes the user through the sign-in instead (a route name); empty: signIn() runs.
    virtual QString signInPage() const { return {}; }
    // Whether `current`, the streaming track the player reports, is `item`: none
    // leaves it to the registry's marks (the entry's id and what the service's
    // hooks read from its record, against the player's song).
    virtual std::optional<bool> isPlaybackSelection(const FavoriteItem& item, const ThirdPartyMusicInfo& current) const;
    // A played song stays preparing until the player reports it (at most 5 s).
    virtual bool waitsForPlaybackConfirmation() const { return false; }
};
