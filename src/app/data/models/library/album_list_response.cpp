#include "data/models/library/album_list_response.h"
#include "data/models/library/library_page_json.h"

std::optional<AlbumListResponse> AlbumListResponse::tryFromJson(const QJsonObject& json, QString* error) {
    return LibraryPageJson::read<AlbumListResponse, AlbumItem>(json, error);
}

QJsonObject AlbumListResponse::toJson() const { return LibraryPageJson::write(*this); }
