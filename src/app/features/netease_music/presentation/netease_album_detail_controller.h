#pragma once
#include "app_export.h"
#include "features/netease_music/data/netease_playlist_detail.h"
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
#include <qqmlregistration.h>

class Clock;
class NetEaseCoverColors;
class NetEaseMusicScreens;
class NetEaseOpenApiSearch;
class S;

// One NetEase album, or today's recommended songs laid out as one (daily
// mode: no collect, no more sheet, one page). Songs come 80 a page; a load
// generation drops the answers of a load a newer one replaced, and a next
// page keeps only songs not yet listed. Plays, collects and queue additions
// go to the player and the user's library; the view only draws. The songs,
// their load, marks, pending play and sheet are the kit's list page.
class APP_EXPORT NetEaseAlbumDetailController : public QObject, private NetEaseListRoad {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(StreamingListPage* list READ list CONSTANT)
    Q_PROPERTY(QObject* screens READ screens WRITE setScreens NOTIFY changed)
    Q_PROPERTY(QString localeName MEMBER m_localeName NOTIFY changed)
    Q_PROPERTY(QVariantMap card READ card WRITE setCard NOTIFY changed)
    Q_PROPERTY(bool dailyRecommendEntry MEMBER m_dailyFlag NOTIFY changed)
    Q_PROPERTY(bool dailyMode READ dailyMode NOTIFY changed)
    Q_PROPERTY(StreamingRowModel* songs READ songs CONSTANT)
    Q_PROPERTY(bool collected READ collected NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(QString title READ shownTitle NOTIFY changed)
    Q_PROPERTY(QString subtitle READ shownSubtitle NOTIFY changed)
    Q_PROPERTY(QString coverUrl READ shownCover NOTIFY changed)
    // The play-all row: its label with the loaded count, the collect control where shown.
    Q_PROPERTY(NetEaseDetailActions actions READ actions NOTIFY changed)
    Q_PROPERTY(QColor pinnedColor READ pinnedColor NOTIFY changed)
    // The background's colours from the cover, top to bottom.
    Q_PROPERTY(QList<QColor> background READ background NOTIFY changed)
public:
    static constexpr int kPageSongs = 80;

    // On the app's clock, as QML makes it; a test hands its own.
    explicit NetEaseAlbumDetailController(QObject* parent = nullptr);
    explicit NetEaseAlbumDetailController(Clock& clock, QObject* parent = nullptr);
    ~NetEaseAlbumDetailController() override;

    QObject* screens() const;
    void setScreens(QObject* screens);
    QVariantMap card() const { return m_card.toVariantMap(); }
    void setCard(const QVariantMap& card);
    bool dailyMode() const;
    StreamingListPage* list() const { return m_list; }
    StreamingRowModel* songs() const { return m_list->rows(); }
    bool collected() const { return m_collected; }
    QString errorText() const;
    QString shownTitle() const;
    QString shownSubtitle() const;
    QString shownCover() const;
    NetEaseDetailActions actions() const;
    QColor pinnedColor() const;
    QList<QColor> background() const;
    QList<QColor> gradient() const;
    // The album id the player and the library are told; the category itself without one.
    QString sourceId() const;
    QString sourceCategory() const;

    // The first load once the page shows; also the retry and the pull.
    Q_INVOKABLE void start();
    Q_INVOKABLE void reload();
    // The next page, when the list nears its end.
    Q_INVOKABLE void loadMore();
    Q_INVOKABLE void toggleCollect();
    Q_INVOKABLE void addAllToQueue();
    // The artist line and the sheet's artist entry.
    Q_INVOKABLE void openArtist();
    // The top bar's more button (none in daily mode).
    Q_INVOKABLE void openMoreSheet();

signals:
    void changed();
    void toast(const QString& text);
    void openRoute(const QString& route, const QVariantMap& properties);
    // A load ended: its answer shown, or dropped because a newer load replaced it.
    void loadEnded(bool used);

private:
    QCoro::Task<Outcome<NetEaseSongPage>> fetchSongs(int offset, QSet<QString> listed);
    QCoro::Task<> refreshCollected(quint64 generation);
    // The user's own lists need the player's login token: taken once per page.
    QCoro::Task<> signIn();
    QCoro::Task<> runToggleCollect();
    QCoro::Task<> runAddAll();
    // The kit's road: the album from a row on, or whole, with the album as the source.
    QCoro::Task<Outcome<>> playRow(StreamingRow row, int index) override;
    QCoro::Task<Outcome<>> playList() override;
    NetEaseMusicScreens* roadScreens() const override { return m_screens; }
    QString roadLocale() const override { return m_localeName; }
    void openChosen(const NetEaseDetailRows::Open& open) override { emit openRoute(open.route, open.properties); }
    // This page's own album entry: its title and artist, looked up again by them.
    std::pair<QString, QString> albumOf(const NetEaseSongRecord&) const override { return {shownTitle(), shownSubtitle()}; }
    QCoro::Task<Outcome<>> runPlay(QList<NetEaseSongRecord> rows, int start, QString title, QString subtitle);
    QCoro::Task<> runMoreSheet();
    QCoro::Task<Outcome<NetEasePlaylistDetail>> dailyDetail();
    QList<NetEaseSongRecord> loadedRows() const;
    S texts() const;
    QString cardText(const char16_t* key) const;

    QPointer<NetEaseMusicScreens> m_screens;
    std::unique_ptr<NetEaseOpenApiSearch> m_login;
    bool m_signedIn = false;
    QString m_localeName;
    QJsonObject m_card;
    bool m_dailyFlag = false;
    StreamingListPage* m_list = nullptr;
    bool m_started = false;
    bool m_collected = false, m_collectBusy = false;
    quint64 m_generation = 0;
    QString m_title, m_artist, m_cover, m_albumId;
    NetEaseCoverColors* m_colors = nullptr;
};
