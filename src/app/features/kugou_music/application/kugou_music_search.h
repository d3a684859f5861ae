#pragma once
#include "app_export.h"
#include "data/models/library/music_model.h"
#include "data/services/streaming/capabilities/streaming_search.h"
#include "features/kugou_music/data/kugou_search_service.h"

class StreamingSearchChecks;

// Kugou's (Rodaz OvAv's) lanes of the search, paged by number from 1: the
// sign-in check and every request run on the shared check queue; an expired
// authorisation is refreshed once and the request retried once. Built
// without a client, the service is not available and has no hits.
class APP_EXPORT KugouMusicSearch final : public StreamingSearch {
public:
    static inline const QString kUnavailable = QStringLiteral("RODAZ OvAv search is unavailable");

    KugouMusicSearch() = default;
    KugouMusicSearch(KugouSearchService& client, StreamingSearchChecks& checks);

    QString sourceLabel(const QString&) const override { return QStringLiteral("RODAZ OvAv"); }
    QString sourceIcon() const override { return QStringLiteral("#1E88E5 R"); }
    int firstPage() const override { return 1; }
    bool pagesFurther() const override { return true; }
    QCoro::Task<Outcome<>> checkUsable() override;
    QCoro::Task<Outcome<StreamingSearchPage>> searchPage(StreamingSearchKind kind, QString keyword, int page,
                                                         int pageSize) override;

    template <class T>
    using Result = Expected<T, QString>;
    using Page = KugouSearchService::Page;
    struct SongsPage {
        QList<MusicModel> items;
        int total = 0;
        int rawCount = 0;
    };
    QCoro::Task<Result<SongsPage>> songsPage(QString keyword, int page, int pageSize);
    QCoro::Task<Result<Page>> albumsPage(QString keyword, int page, int pageSize);
    QCoro::Task<Result<Page>> artistsPage(QString keyword, int page, int pageSize);

private:
    QCoro::Task<Result<Page>> request(KugouSearchService::Kind kind, QString keyword, int page, int pageSize,
                                      QString label);

    KugouSearchService* m_client = nullptr;
    StreamingSearchChecks* m_checks = nullptr;
};
