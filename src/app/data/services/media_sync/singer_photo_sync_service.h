#pragma once
#include "data/services/media_sync/media_file_sync_service.h"
#include "data/models/library/singer_photo_item.h"
#include <QJsonArray>
#include <QList>

// Keeps local photo files for the artists of a device's music table: fetches
// the missing ones from the device, ten artists a batch, writes them as
// "singer_" + name + ".jpg" and records the file in the artist's rows.
class APP_EXPORT SingerPhotoSyncService : public MediaFileSyncService {
    Q_OBJECT
public:
    static constexpr int kMaxArtists = 100;
    static constexpr int kBatchSize = 10;

    struct ArtistEntry {
        QString artist;
        QString photoPath;  // the first non-empty "singerPhoto" of the artist's rows
    };

    explicit SingerPhotoSyncService(Dependencies deps, QObject* parent = nullptr);

    // Artists of the current serial whose photo file is missing or empty, in
    // first-seen order; none when unreadable. Empty while the folder is unknown.
    std::optional<QList<ArtistEntry>> artistsNeedingSync();
    // The photo file of an artist (the folder must be known).
    QString photoFile(const QString& artist) const;

protected:
    std::optional<int> collectWork() override;
    QCoro::Task<> processBatch(int from, int to) override;

private:
    void saveSingerPhotos(const QList<SingerPhotoItem>& photos, const QList<ArtistEntry>& batch);

    QList<ArtistEntry> m_work;
};
