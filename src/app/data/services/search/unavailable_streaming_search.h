/*
 * Fills the four streaming service interfaces with stateless classes that contact neither a player
 * nor a service. Plain answers are given inline, while the functions returning a QCoro task are
 * defined in the .cpp file. Each class overrides every pure virtual function of its interface, so
 * one added there must be added here before the class can be created again.
 */
#pragma once
#include "app_export.h"
#include "data/services/search/streaming_search_services.h"

// The app's streaming search services until those services land: each
// reports the service as not usable, so its lanes end empty and its page
// operations fail with the service's "unavailable" text.
class APP_EXPORT UnavailableAppleMusicSearch final : public AppleMusicSearchService {
public:
    // Agrees with ensureCatalogToken(), which yields false even for a forced refresh.
    QString developerToken() const override { return {}; }
    QCoro::Task<bool> ensureCatalogToken(bool forceRefresh) override;
    QCoro::Task<Expected<QList<StreamingSearchTrack>, QString>> searchCatalogSongs(int, int, QString) override;
    QCoro::Task<Expected<QList<QJsonObject>, QString>> searchCatalogAlbums(int, int, QString) override;
    QCoro::Task<Expected<QList<QJsonObject>, QString>> searchCatalogArtists(int, int, QString) override;
    QCoro::Task<Expected<Catalog, QString>> searchCatalog(int, QString) override;
};

class APP_EXPORT UnavailableNetEaseSearch final : public NetEaseSearchService {
public:
    QCoro::Task<std::optional<QJsonObject>> deviceLogin() override;
    // False whatever the reply holds, so a login never counts as adopted.
    bool adoptDeviceLogin(const std::optional<QJsonObject>&) override { return false; }
    QCoro::Task<Expected<QList<QJsonObject>, QString>> search(Kind, QString, int, int) override;
};

class APP_EXPORT UnavailableKugouSearch final : public KugouSearchService {
public:
    // An empty id is enough because fetchSearch() here ignores it.
    QString createSearchRequestId() override { return {}; }
    QCoro::Task<std::optional<LoginState>> checkLogin(bool) override;
    QCoro::Task<Expected<Page, Failure>> fetchSearch(Kind, QString, int, int, QString) override;
};

class APP_EXPORT UnavailableQqMusicSearch final : public QqMusicSearchService {
public:
    QCoro::Task<Expected<LoginStatus, QString>> checkLogin() override;
    QCoro::Task<Expected<Page, QString>> search(Kind, QString, int, int) override;
};
