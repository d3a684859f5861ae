#include "data/models/library/artist_list_response.h"
#include "data/models/library/library_page_json.h"

ArtistListResponse ArtistListResponse::fromJson(const QJsonObject& json) {
    return LibraryPageJson::read<ArtistListResponse, ArtistItem>(json);
}

QJsonObject ArtistListResponse::toJson() const { return LibraryPageJson::write(*this); }
