#pragma once
#include "app_export.h"
#include "presentation/widgets/artwork_image_provider.h"
#include "providers/now_playing_artwork_source.h"

class ApiService;
class MusicRepository;

// The app's now-playing artwork: network covers through the artwork loader,
// files and stored covers from the disk and the library, cover URLs of the
// current device. The root builds one.
class APP_EXPORT DeviceNowPlayingArtworkSource : public NowPlayingArtworkSource {
public:
    DeviceNowPlayingArtworkSource(ArtworkImageProvider::Loader loader, MusicRepository& repository, ApiService& api);

    QCoro::Task<std::optional<QImage>> fetchNetworkImage(QString url) override;
    QCoro::Task<std::optional<QImage>> loadFileImage(QString path) override;
    std::optional<QString> cachedLocalArtworkPath(const QString& name, const QString& path) override;
    std::optional<QString> coverUrl(const QString& coverArt) const override;

private:
    ArtworkImageProvider::Loader m_loader;
    MusicRepository& m_repository;
    ApiService& m_api;
};
