#pragma once
#include "app_export.h"
#include "features/apple_music/data/apple_music_records.h"
#include <QCoroTask>
#include <QList>
#include <QString>

class AppleMusicApiClient;

// Library artists come without pictures: each is looked up once by a
// catalogue search of its name, else through the og:image of its public web
// page; what was found is kept for the run (200 artists, the oldest goes first).
class APP_EXPORT AppleMusicArtistArtwork {
public:
    static constexpr int kGroup = 4;
    static constexpr int kCacheLimit = 200;

    explicit AppleMusicArtistArtwork(AppleMusicApiClient& client) : m_client(client) {}

    // `artists` in their order, those without artwork filled in where a picture was found.
    QCoro::Task<QList<AppleMusicItem>> enrich(QList<AppleMusicItem> artists);

    static QString identityKey(const AppleMusicItem& artist);
    static QString extractOpenGraphImage(const QString& html);
    static QString normalizeArtworkUrl(const QString& value);
    static QString decodeHtmlAttribute(QString value);
    static int cachedCount();
    static void clearCacheForTests();

private:
    QCoro::Task<QString> lookUp(AppleMusicItem artist);
    QCoro::Task<QString> fetchBySearch(QString name);
    QCoro::Task<std::optional<AppleMusicItem>> findArtist(QString name, QString storefront);
    QCoro::Task<QString> fetchFromPage(QString link);

    AppleMusicApiClient& m_client;
};
