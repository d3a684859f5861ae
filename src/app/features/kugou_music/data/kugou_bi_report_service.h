#pragma once
#include "app_export.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

class Clock;
class KugouMusicApi;

// A page's identity in Kugou's usage events.
struct APP_EXPORT KugouBiPage {
    QString pageId;
    QString pageName;
    static const KugouBiPage recomTab, curatedTab, categoryTab, userCenter, search, searchResult, albumDetail,
        playlistDetail, artistDetail, userFavorite, userPlaylist;
};

// A tapped element's identity; `none` goes with page exposures.
struct APP_EXPORT KugouBiElement {
    QString elemId;
    QString elemName;
    static const KugouBiElement none, recomTab, curatedTab, categoryTab, userCenter, search, sug, searchHistory,
        comprehensive, song, album, playlist, singer, fav, unFav;
};

// The ids of the results a search showed, in result order.
struct APP_EXPORT KugouBiSearchResultIds {
    QStringList songIds;
    QStringList albumIds;
    QStringList playlistIds;
    QStringList singerIds;
    int num = 0;
    QJsonObject toJson() const;
};

// Usage events handed to the player, which forwards them to Kugou. Fire and
// forget: nothing waits for them, a lost one is never retried.
class APP_EXPORT KugouBiReportService {
public:
    using Reply = std::optional<QJsonObject>;
    KugouBiReportService(KugouMusicApi& api, Clock& clock) : m_api(api), m_clock(clock) {}

    QCoro::Task<Reply> reportPageExposure(KugouBiPage page);
    QCoro::Task<Reply> reportPageClick(KugouBiPage page, KugouBiElement element, QString dataSource = {});
    QCoro::Task<Reply> reportSearch(QString keyword, QString requestId, KugouBiSearchResultIds results, QString url,
                                    QString query = {});
    QCoro::Task<Reply> reportFavor(QString api, bool isFavorite, QString keyword, QString mediaId, QString mediaType,
                                   KugouBiPage page, QString requestId);
    // Starts a report and forgets it.
    static void fireAndForget(QCoro::Task<Reply> report);

    QString buildRequestId(const QString& eventId) const;

private:
    QCoro::Task<Reply> send(QString eventId, QJsonObject payload, QString requestId = {});

    KugouMusicApi& m_api;
    Clock& m_clock;
};
