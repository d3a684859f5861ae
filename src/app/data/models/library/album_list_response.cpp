#include "data/models/library/album_list_response.h"
#include "data/models/library/library_page_json.h"

AlbumListResponse AlbumListResponse::fromJson(const QJsonObject& json) {
    return LibraryPageJson::read<AlbumListResponse, AlbumItem>(json);
}

QJsonObject AlbumListResponse::toJson() const { return LibraryPageJson::write(*this); }
