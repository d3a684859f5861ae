#pragma once
#include "app_export.h"
#include "features/netease_music/data/netease_playlist_detail.h"
#include "features/netease_music/presentation/netease_detail_rows.h"
#include "features/netease_music/presentation/netease_detail_song_sheet.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <QColor>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariantMap>
#include <qqmlregistration.h>

class Clock;
class NetEaseCoverColors;
class NetEaseDetailCollect;
class NetEaseMusicScreens;

// What the playlist page decides: the next offset and whether more pages
// follow from a reply, the merge of a next page into the loaded rows.
struct APP_EXPORT NetEasePlaylistPaging {
    struct Step {
        QList<NetEasePlaylistSong> kept;  // the rows to append
        int nextOffset = 0;
        bool hasMore = false;
    };
    // The first page (offset 0): every row, more while the reply says so or read 100 records.
    static Step first(const NetEasePlaylistDetail& page);
    // A page at `offset`: rows with an id not loaded yet; paging ends on an empty or all-repeat page.
    static Step next(const NetEasePlaylistDetail& page, int offset, const QSet<QString>& loadedIds);
    // The cards from row `start` to the end, then the rows before it: the tapped song first.
    static QList<NetEaseSongRecord> rotated(const QList<NetEaseSongRecord>& rows, int start);
};

// One NetEase playlist: its header from the card, then the reply's; songs in
// pages of 100 as the list nears its end; play from a row or all, collect,
// the more sheet (queue, collect), a row's song sheet; the pinned header and
// the cover's colours. The songs, their load, marks, pending play and sheet
// are the kit's list page; this page hands it the playlist's plays. A load
// generation retires every late answer.
class APP_EXPORT NetEasePlaylistDetailController : public QObject, private NetEaseListRoad {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(StreamingListPage* list READ list CONSTANT)
    Q_PROPERTY(QObject* screens READ screens WRITE setScreens NOTIFY changed)
    Q_PROPERTY(QString localeName MEMBER m_localeName NOTIFY changed)
    Q_PROPERTY(QVariantMap card READ card WRITE setCard NOTIFY changed)
    // true or false when the opener knows it; undefined otherwise.
    Q_PROPERTY(QVariant initiallyCollected READ initiallyCollected WRITE setInitiallyCollected NOTIFY changed)
    Q_PROPERTY(bool createdByUser READ createdByUser WRITE setCreatedByUser NOTIFY changed)
    Q_PROPERTY(StreamingRowModel* model READ model CONSTANT)
    Q_PROPERTY(QString title READ shownTitle NOTIFY changed)
    Q_PROPERTY(QString subtitle READ shownSubtitle NOTIFY changed)
    Q_PROPERTY(QString coverUrl READ shownCover NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool collected READ collected NOTIFY changed)
    Q_PROPERTY(NetEaseDetailActions actions READ actions NOTIFY changed)
    Q_PROPERTY(bool pinned READ pinned NOTIFY changed)
    Q_PROPERTY(QColor barColor READ barColor NOTIFY changed)
    Q_PROPERTY(QList<QColor> gradient READ gradient NOTIFY changed)
    Q_PROPERTY(int songCount READ songCount NOTIFY changed)
public:
    static constexpr int kLoadMoreDistance = 260;
    static constexpr int kPinSlack = 8;

    // On the app's clock, as QML makes it; a test hands its own.
    explicit NetEasePlaylistDetailController(QObject* parent = nullptr);
    explicit NetEasePlaylistDetailController(Clock& clock, QObject* parent = nullptr);
    ~NetEasePlaylistDetailController() override;

    QObject* screens() const;
    void setScreens(QObject* screens);
    QVariantMap card() const { return m_card; }
    void setCard(const QVariantMap& card);
    QVariant initiallyCollected() const { return m_initiallyCollected; }
    void setInitiallyCollected(const QVariant& value);
    bool createdByUser() const { return m_created; }
    void setCreatedByUser(bool created);
    StreamingListPage* list() const { return m_list; }
    StreamingRowModel* model() const { return m_list->rows(); }
    QString shownTitle() const;
    QString shownSubtitle() const;
    QString shownCover() const;
    QString errorText() const;
    bool collected() const;
    NetEaseDetailActions actions() const;
    bool pinned() const { return m_pinned; }
    QColor barColor() const;
    QList<QColor> gradient() const;
    int songCount() const;

    // The first load, once; reload() is the pull and the retry.
    Q_INVOKABLE void start();
    Q_INVOKABLE void reload();
    Q_INVOKABLE void loadMore();
    // The list moved to `contentY` of `maxContentY` (negative: it did not move, only the pin is
    // checked); `titleTop` is the big title's top in the page, `topInset` the safe inset.
    Q_INVOKABLE void scrolled(qreal contentY, qreal maxContentY, qreal titleTop, qreal topInset);
    Q_INVOKABLE void toggleCollect();
    Q_INVOKABLE void showMore();

signals:
    void changed();
    void toast(const QString& text);
    void openRoute(const QString& route, const QVariantMap& properties);
    // Memory runs low: the window lets go of the pictures it decoded as well.
    void releaseWindowImages();

private:
    // Frees the memory of the covers' colours and of NetEase's cover bytes; the app's other pictures stay.
    void releaseImageCaches();
    QCoro::Task<Outcome<NetEaseSongPage>> fetchSongs(int offset, QSet<QString> listed);
    QCoro::Task<> loadMetadata(quint64 generation);
    QCoro::Task<> refreshCollected(quint64 generation);
    // The kit's road: the playlist from a row on, or whole, with the playlist as the source.
    QCoro::Task<Outcome<>> playRow(StreamingRow row, int index) override;
    QCoro::Task<Outcome<>> playList() override { return runPlay(rows(), shownSubtitle()); }
    NetEaseMusicScreens* roadScreens() const override { return services(); }
    QString roadLocale() const override { return m_localeName; }
    void openChosen(const NetEaseDetailRows::Open& open) override { emit openRoute(open.route, open.properties); }
    QCoro::Task<Outcome<>> runPlay(QList<NetEaseSongRecord> rows, QString subtitle);
    QCoro::Task<> runMore();
    QList<NetEaseSongRecord> rows() const;
    QString playlistId() const;
    NetEasePlaylistDetailData::Known known() const;
    NetEaseMusicScreens* services() const;

    QPointer<QObject> m_screens;
    QString m_localeName = QStringLiteral("en");
    QVariantMap m_card;
    QVariant m_initiallyCollected;
    bool m_created = false;
    StreamingListPage* m_list = nullptr;
    NetEaseCoverColors* m_colors = nullptr;
    NetEaseDetailCollect* m_collect = nullptr;
    QString m_title, m_subtitle, m_cover, m_id;
    bool m_started = false;
    bool m_pinned = false;
    quint64 m_generation = 0;
    QMetaObject::Connection m_memoryLow;
};
