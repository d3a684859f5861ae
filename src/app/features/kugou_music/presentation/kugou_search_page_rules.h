#pragma once
#include "app_export.h"
#include "features/kugou_music/data/kugou_bi_report_service.h"
#include "features/kugou_music/data/kugou_catalogue_records.h"
#include "features/kugou_music/data/kugou_device_records.h"
#include "data/services/streaming/platform/streaming_page_source.h"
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

    static QString normalizeQualityLabel(const QString& label);
    // Parts trimmed, empty ones dropped, the rest joined by " · ".
    static QString joinNonEmpty(const QStringList& parts);
    // A record without an id: its kind and a fixed hash of its title.
    static QString syntheticId(const QString& kind, const QString& title);
    static QString coverStartColor(const QString& id);

    // A hit as a row: its id is the platform's (none: empty), its record a `KugouRowRecord`.
    // In the songs tab (`inSongsTab`) a song names its singer alone: the tab already says they are songs.
    static StreamingRow songRow(const KugouPlaylistSongDto& song, bool inSongsTab = false);
    static StreamingRow albumRow(const QJsonObject& album);
    static StreamingRow playlistRow(const KugouSearchPlaylistDto& playlist);
    static StreamingRow singerRow(const QJsonObject& singer);
    // The composite tab's entry that opens the tab of `kind`; its title is the label.
    static StreamingRow moreRow(const QString& kind, const QString& label);
    // A section's first five rows, then its "more" entry when it has more.
    static void appendSection(QList<StreamingRow>& list, const QString& kind, const QString& label,
                              const QList<StreamingRow>& results);
    // A row's kind ("song", "album", "playlist", "singer", "more").
    static QString kindOf(const StreamingRow& row);
    // The id the usage events and the log name a hit by: the platform's, else its kind and title's.
    static QString hitId(const StreamingRow& row);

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

    static KugouDeviceTrack trackOf(const StreamingRow& songRow);
    // The song's item for the player's keep-queue play: the track the list play would send.
    static QJsonObject keepQueueItem(const KugouDeviceTrack& track);
    struct ListPlay {
        QList<KugouDeviceTrack> tracks;
        int startIndex = 0;
    };
    // The song rows of the list as tracks (blank ids dropped) with the tapped song's place.
    static ListPlay listPlay(const QList<StreamingRow>& rows, const StreamingRow& tapped);

    static KugouBiSearchResultIds resultIds(const QList<StreamingRow>& rows);
    struct LogPage {
        Tab tab = Composite;
        QString keyword;
        QString requestId;
        int page = 1;
        int rawReturned = 0;
        qint64 total = 0;
        bool hasMore = false;
        int before = 0;  // the rows the list held before a further page; 0 for a reset
        QList<StreamingRow> answer;
        int after = 0;
    };
    static QString logLine(const LogPage& page);
};
