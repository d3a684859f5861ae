/*
 * Converts an artist page to and from JSON by handing both directions to the LibraryPageJson
 * templates.
 */
#include "artist_list_response.h"
#include "library_page_json.h"

ArtistListResponse ArtistListResponse::fromJson(const QJsonObject& json) {
    return LibraryPageJson::read<ArtistListResponse, ArtistItem>(json);
}

QJsonObject ArtistListResponse::toJson() const { return LibraryPageJson::write(*this); }
