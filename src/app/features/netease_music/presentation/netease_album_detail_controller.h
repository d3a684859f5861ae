#pragma once
#include "app_export.h"
#include "features/netease_music/data/netease_playlist_detail.h"
#include "features/netease_music/presentation/netease_detail_rows.h"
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

class NetEaseCoverColors;
class NetEaseMusicScreens;
class NetEaseOpenApiSearch;
class S;

// One NetEase album, or today's recommended songs laid out as one (daily
// mode: no collect, no more sheet, one page). Songs come 80 a page; a load
// generation drops the answers of a load a newer one replaced, and a next
// page keeps only songs not yet listed. Plays, collects and queue additions
// go to the player and the user's library; the view only draws.
class APP_EXPORT NetEaseAlbumDetailController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* screens READ screens WRITE setScreens NOTIFY changed)
    Q_PROPERTY(QString localeName MEMBER m_localeName NOTIFY changed)
    Q_PROPERTY(QVariantMap card READ card WRITE setCard NOTIFY changed)
    Q_PROPERTY(bool dailyRecommendEntry MEMBER m_dailyFlag NOTIFY changed)
    Q_PROPERTY(bool dailyMode READ dailyMode NOTIFY changed)
    Q_PROPERTY(StreamingRowModel* songs READ songs CONSTANT)
    // The first page's fate: loading, loaded, empty or failed (with Retry).
    Q_PROPERTY(StreamingLoadState* loadState READ loadState CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY changed)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY changed)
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

    explicit NetEaseAlbumDetailController(QObject* parent = nullptr);
    ~NetEaseAlbumDetailController() override;

    QObject* screens() const;
    void setScreens(QObject* screens);
    QVariantMap card() const { return m_card.toVariantMap(); }
    void setCard(const QVariantMap& card);
    bool dailyMode() const;
    StreamingRowModel* songs() const { return m_songs; }
    StreamingLoadState* loadState() const { return m_songs->state(); }
    bool loading() const { return m_songs->state()->loading(); }
    bool loadingMore() const { return m_songs->loadingMore(); }
    bool hasMore() const { return m_songs->hasMore(); }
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
    Q_INVOKABLE void playSong(int index);
    Q_INVOKABLE void playAll();
    Q_INVOKABLE void toggleCollect();
    Q_INVOKABLE void addAllToQueue();
    // The artist line and the sheet's artist entry.
    Q_INVOKABLE void openArtist();
    // The top bar's more button (none in daily mode).
    Q_INVOKABLE void openMoreSheet();
    // A song row's more button: the song's sheet; its artist and album entries open those pages.
    Q_INVOKABLE void openSongSheet(int index);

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
    QCoro::Task<> runPlay(QList<QVariantMap> rows, int start, QString title, QString subtitle);
    QCoro::Task<> runMoreSheet();
    QCoro::Task<> runSongSheet(StreamingRow song);
    QCoro::Task<Outcome<NetEasePlaylistDetail>> dailyDetail();
    QList<QVariantMap> loadedRows() const;
    S texts() const;
    QString cardText(const char16_t* key) const;

    QPointer<NetEaseMusicScreens> m_screens;
    std::unique_ptr<NetEaseOpenApiSearch> m_login;
    bool m_signedIn = false;
    QString m_localeName;
    QJsonObject m_card;
    bool m_dailyFlag = false;
    StreamingRowModel* m_songs = nullptr;
    bool m_started = false;
    bool m_collected = false, m_collectBusy = false;
    quint64 m_generation = 0;
    QString m_title, m_artist, m_cover, m_albumId;
    NetEaseCoverColors* m_colors = nullptr;
};
