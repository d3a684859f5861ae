#pragma once
#include "data/services/media_sync/media_file_sync_service.h"
#include "data/models/library/cover_item.h"
#include "data/models/library/music_model.h"
#include <QJsonArray>
#include <QList>

// Keeps local cover files for the songs of a device's music table: fetches
// the missing ones from the device, five songs a batch, and records each
// song's file in its "localPath". The device repository stops it when the
// device disconnects.
class APP_EXPORT CoverSyncService : public MediaFileSyncService {
    Q_OBJECT
public:
    static constexpr int kMaxSongs = 200;
    static constexpr int kBatchSize = 5;

    explicit CoverSyncService(Dependencies deps, QObject* parent = nullptr);

    // Songs of the current serial whose local cover is missing, empty or
    // outside the covers folder, in table order; none when unreadable.
    std::optional<QList<MusicModel>> musicsNeedingSync();
    bool needsSync(const MusicModel& track) const;

    // Writes each cover inside the covers folder; returns the distinct files saved.
    // Items carry "songName", "coverContent" and, when known, the song's cover "path".
    int saveCoverImages(const QJsonArray& items);
    // A safe name inside the covers folder (see safeMediaFileName); the cover
    // path keeps same-named songs apart.
    static QString coverFileName(const QString& songName, const QString& songPath = {});

signals:
    // After each batch whose local paths were written.
    void batchUpdated();
    // When a synchronisation that had work finishes.
    void syncCompleted();

protected:
    std::optional<int> collectWork() override;
    QCoro::Task<> processBatch(int from, int to) override;
    void onCompleted() override { emit syncCompleted(); }

private:
    struct PairedCover {
        MusicModel song;
        QString content;  // Base64 image as the device sent it
    };
    static QList<PairedCover> pairCovers(const QList<MusicModel>& batch, const QList<CoverItem>& covers);
    void updateLocalPaths(const QString& batchSerial, const QList<PairedCover>& paired);

    QList<MusicModel> m_work;
};
