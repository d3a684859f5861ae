#pragma once
#include "app_export.h"
#include "features/netease_music/data/netease_artist_detail.h"
#include "features/netease_music/presentation/netease_detail_rows.h"
#include "features/netease_music/presentation/netease_detail_song_sheet.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <QCoroTask>
#include <QColor>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <memory>
#include <optional>
#include <qqmlregistration.h>

class Clock;
class NetEaseCoverColors;
class NetEaseMusicScreens;
class NetEaseOpenApiSearch;
class S;

// One NetEase artist: its songs and albums on two tabs, each paged by 30
// (further albums are an album search for the artist's name). A load
// generation drops a replaced load's answer; a further page keeps only rows
// not yet listed. A song plays on the player from the artist; play all and
// the queue take the songs loaded so far. The songs, their load, marks,
// pending play and sheet are the kit's list page; so are the albums' rows and load.
class APP_EXPORT NetEaseArtistDetailController : public QObject, private NetEaseListRoad {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(StreamingListPage* list READ list CONSTANT)
    Q_PROPERTY(QObject* screens READ screens WRITE setScreens NOTIFY changed)
    Q_PROPERTY(QString localeName MEMBER m_localeName NOTIFY changed)
    Q_PROPERTY(QVariantMap card READ card WRITE setCard NOTIFY changed)
    Q_PROPERTY(StreamingRowModel* songs READ songs CONSTANT)
    // The album grid, the list page's second tab: the detail's first albums, then album searches.
    Q_PROPERTY(StreamingRowModel* albums READ albums CONSTANT)
    Q_PROPERTY(int currentTab READ currentTab NOTIFY changed)
    Q_PROPERTY(bool hasDetail READ hasDetail NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString name READ shownName NOTIFY changed)
    Q_PROPERTY(QString avatarUrl READ shownAvatar NOTIFY changed)
    // The play-all row: its label with the loaded count (no collect control).
    Q_PROPERTY(NetEaseDetailActions actions READ actions NOTIFY changed)
    Q_PROPERTY(QColor pinnedColor READ pinnedColor NOTIFY changed)
    // The background's colours from the cover, top to bottom.
    Q_PROPERTY(QList<QColor> background READ background NOTIFY changed)
public:
    enum Tab { Songs = 0, Albums = 1 };
    Q_ENUM(Tab)
    static constexpr int kPage = 30;

    // On the app's clock, as QML makes it; a test hands its own.
    explicit NetEaseArtistDetailController(QObject* parent = nullptr);
    explicit NetEaseArtistDetailController(Clock& clock, QObject* parent = nullptr);
    ~NetEaseArtistDetailController() override;

    QObject* screens() const;
    void setScreens(QObject* screens);
    QVariantMap card() const { return m_card.toVariantMap(); }
    void setCard(const QVariantMap& card);
    StreamingListPage* list() const { return m_list; }
    StreamingRowModel* songs() const { return m_list->rowsOf(Songs); }
    StreamingRowModel* albums() const { return m_list->rowsOf(Albums); }
    int currentTab() const { return m_list->tab(); }
    bool hasDetail() const { return m_detail.has_value(); }
    QString errorText() const;
    QString shownName() const;
    QString shownAvatar() const;
    NetEaseDetailActions actions() const;
    QColor pinnedColor() const;
    QList<QColor> background() const;
    QList<QColor> gradient() const;
    // The artist id the player is told: the card's, else "artist".
    QString sourceId() const;

    Q_INVOKABLE void start();
    Q_INVOKABLE void reload();
    // The next page of the tab shown, when the list nears its end.
    Q_INVOKABLE void loadMore();
    Q_INVOKABLE void playSong(int index);
    Q_INVOKABLE void playAll();
    Q_INVOKABLE void addAllToQueue();
    Q_INVOKABLE void openAlbum(int index);
    Q_INVOKABLE void openMoreSheet();

signals:
    void changed();
    void toast(const QString& text);
    void openRoute(const QString& route, const QVariantMap& properties);
    // A load ended: its answer shown, or dropped because a newer load replaced it.
    void loadEnded(bool used);

private:
    // The first page of songs is the detail's, which brings the first albums too.
    QCoro::Task<Outcome<NetEaseSongPage>> fetchSongs(int offset, QSet<QString> listed);
    // Page 0: the detail's albums when they just came, else asked again (Retry); later pages search.
    QCoro::Task<Outcome<StreamingPage>> fetchAlbums(int index);
    // The kit's road: a song alone, or the songs loaded so far, with the artist as the source.
    QCoro::Task<Outcome<>> playRow(StreamingRow row, int index) override;
    QCoro::Task<Outcome<>> playList() override;
    NetEaseMusicScreens* roadScreens() const override { return m_screens; }
    QString roadLocale() const override { return m_localeName; }
    void openChosen(const NetEaseDetailRows::Open& open) override { emit openRoute(open.route, open.properties); }
    QString artistIdOf(const NetEaseSongRecord&) const override { return m_detail ? m_detail->id : QString(); }
    QCoro::Task<> runAddAll();
    QCoro::Task<> runMoreSheet();
    // The name further pages ask by; empty stops the paging.
    QString queryName() const;
    QList<StreamingRow> albumRows(const QList<QJsonObject>& cards) const;
    QList<NetEaseSongRecord> loadedSongRows() const;
    S texts() const;

    QPointer<NetEaseMusicScreens> m_screens;
    std::unique_ptr<NetEaseOpenApiSearch> m_search;
    QString m_localeName;
    QJsonObject m_card;
    StreamingListPage* m_list = nullptr;
    // The albums the detail brought, until the grid takes them.
    std::optional<Outcome<QList<QJsonObject>>> m_detailAlbums;
    std::optional<NetEaseArtistDetail> m_detail;
    bool m_started = false;
    quint64 m_generation = 0;
    NetEaseCoverColors* m_colors = nullptr;
};
