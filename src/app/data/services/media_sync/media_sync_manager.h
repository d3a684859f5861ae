#pragma once
#include "app_export.h"
#include <QCoroTask>
#include <QHash>
#include <QString>

class Clock;
class CoverSyncService;
class DatabaseHelper;
class SingerPhotoSyncService;

// Decides, at most once an hour per device, whether covers or artist photos
// of the device's music table are missing, and starts the services that
// fetch them. The library page starts it when it opens.
class APP_EXPORT MediaSyncManager {
public:
    static constexpr qint64 kMinStartIntervalMs = 60 * 60 * 1000;
    // More devices than this in one hour only forget the oldest start.
    static constexpr int kMaxRememberedSerials = 64;

    struct Dependencies {
        CoverSyncService* covers = nullptr;
        SingerPhotoSyncService* photos = nullptr;
        DatabaseHelper* database = nullptr;
        Clock& clock;
    };

    explicit MediaSyncManager(Dependencies deps);

    // `serial` is taken exactly as given: serials differing in case are separate devices here.
    QCoro::Task<> startSmartSync(QString serial);
    void stopAllSync();

private:
    void rememberStart(const QString& serial, qint64 now);

    Dependencies m_deps;
    QHash<QString, qint64> m_lastStartMs;  // monotonic
};
