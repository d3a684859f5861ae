#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "domain/search/search_rules.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QList>

// What Apple Music's search needs of its client: a catalogue that needs the
// developer token the player hands over. Albums and artists stay the
// catalogue's own JSON.
class APP_EXPORT AppleMusicSearchService {
public:
    virtual ~AppleMusicSearchService() = default;
    // Empty while no token is known.
    virtual QString developerToken() const = 0;
    // Asks the player for the tokens (one shared request); true when a token is known.
    virtual QCoro::Task<bool> ensureCatalogToken(bool forceRefresh) = 0;
    virtual QCoro::Task<Outcome<QList<StreamingSearchTrack>>> searchCatalogSongs(int limit, int offset,
                                                                                         QString term) = 0;
    virtual QCoro::Task<Outcome<QList<QJsonObject>>> searchCatalogAlbums(int limit, int offset, QString term) = 0;
    virtual QCoro::Task<Outcome<QList<QJsonObject>>> searchCatalogArtists(int limit, int offset, QString term) = 0;
    struct Catalog {
        QList<QJsonObject> albums;
        QList<QJsonObject> artists;
    };
    virtual QCoro::Task<Outcome<Catalog>> searchCatalog(int limit, QString term) = 0;
};
