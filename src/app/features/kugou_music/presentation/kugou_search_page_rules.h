#pragma once
#include "app_export.h"
#include "features/kugou_music/data/kugou_bi_report_service.h"
#include "features/kugou_music/data/kugou_catalogue_records.h"
#include "features/kugou_music/data/kugou_device_records.h"
#include <QJsonObject>
#include <QList>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

// The Kugou search page's pure rules: result rows from the catalogue's
// records, the composite's sections, paging, the typed text's highlights,
// the stored history, the play hand-over and the usage events' contents.
struct APP_EXPORT KugouSearchPageRules {
    enum Tab { Composite = 0, Songs = 1, Albums = 2, Playlists = 3, Singers = 4 };
    static constexpr int kPageSize = 20;
    static constexpr int kCompositeSection = 5;
    static constexpr int kHistoryMax = 20;
    static constexpr int kHintDelayMs = 260;
    static constexpr int kLoadMoreDistance = 220;
    static inline const QString kHistoryKey = QStringLiteral("kugou_search_history");
    static inline const QChar kHistorySeparator = QChar(0x0001);

    // The fields of a row of the result list.
    static const QStringList& rowFields();

    static QString normalizeQualityLabel(const QString& label);
    // Parts trimmed, empty ones dropped, the rest joined by " · ".
    static QString joinNonEmpty(const QStringList& parts);
    // A record without an id: its kind and a fixed hash of its title.
    static QString syntheticId(const QString& kind, const QString& title);
    static QString coverStartColor(const QString& id);

    static QVariantMap songRow(const KugouPlaylistSongDto& song);
    static QVariantMap albumRow(const QJsonObject& album);
    static QVariantMap playlistRow(const KugouSearchPlaylistDto& playlist);
    static QVariantMap singerRow(const QJsonObject& singer);
    // The composite tab's entry that opens the tab of `kind`.
    static QVariantMap moreRow(const QString& kind, const QString& label);
    // A section's first five rows, then its "more" entry when it has more.
    static void appendSection(QList<QVariantMap>& list, const QString& kind, const QString& label,
                              const QList<QVariantMap>& results);

    static bool hasMore(int page, qint64 total, int rawReturned);
    static Tab tabOfKind(const QString& kind);
    static QString urlPath(Tab tab);
    static QString logTabName(Tab tab);
    static KugouBiElement elementOfTab(Tab tab);
    static KugouBiElement elementOfKind(const QString& kind);

    // The suggestion split into plain and highlighted spans ({text, hit}) of the typed text.
    static QVariantList highlightSpans(const QString& suggestion, const QString& query);

    static QStringList readHistory(const QString& stored);
    static QStringList withKeyword(const QStringList& history, const QString& keyword);
    // The search field takes no more than this; a keyword is cut to it.
    static constexpr int kKeywordMax = 256;
    // A keyword as it is searched and stored: control characters (the
    // history's separator among them) gone, trimmed, at most kKeywordMax long.
    static QString cleanKeyword(const QString& text);

    // A failure's text for the user: the first "HttpException: " gone, trimmed, else the fallback.
    static QString normalizeError(const QString& message, const QString& fallback);

    // The song's item for the player's keep-queue play.
    static QJsonObject keepQueueItem(const QVariantMap& songRow);
    static KugouDeviceTrack trackOf(const QVariantMap& songRow);
    struct ListPlay {
        QList<KugouDeviceTrack> tracks;
        int startIndex = 0;
    };
    // The song rows of the list as tracks (blank ids dropped) with the tapped song's place.
    static ListPlay listPlay(const QList<QVariantMap>& rows, const QVariantMap& tapped);

    // "playing", "preparing" or empty for a song row.
    struct MarkInputs {
        QString rowSongId;
        bool matching = false;
        bool awaiting = false;
        QString preparingSongId;
        QString currentKugouSongId;
    };
    static QString markOf(const MarkInputs& in);

    static KugouBiSearchResultIds resultIds(const QList<QVariantMap>& rows);
    struct LogPage {
        Tab tab = Composite;
        QString keyword;
        QString requestId;
        int page = 1;
        int rawReturned = 0;
        qint64 total = 0;
        bool hasMore = false;
        QList<QVariantMap> previous;  // the rows before a further page; empty for a reset
        QList<QVariantMap> answer;
        int after = 0;
    };
    static QString logLine(const LogPage& page);
};
