#include "data/models/library/artist_list_response.h"
#include "data/models/library/library_page_json.h"

std::optional<ArtistListResponse> ArtistListResponse::tryFromJson(const QJsonObject& json, QString* error) {
    return LibraryPageJson::read<ArtistListResponse, ArtistItem>(json, error);
}

QJsonObject ArtistListResponse::toJson() const { return LibraryPageJson::write(*this); }
