#pragma once
#include "app_export.h"
#include "features/qq_music/data/qq_music_item.h"
#include "features/qq_music/presentation/qq_music_page_services.h"
#include "features/qq_music/presentation/qq_music_listing_source.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include <QObject>
#include <memory>
#include <QPointer>
#include <QVariantMap>
#include <qqmlregistration.h>

class Clock;

// One QQ Music singer's page: the header the player reports (a next page
// keeps what its reply leaves empty), the songs and albums tabs each paged
// on its own, follow with the state the player confirmed (inert while it
// runs), and the plays: the whole singer, or one song within it. The tabs'
// lists, their load, marks and pending play are the kit's list page; this
// page hands it QQ Music's plays.
class APP_EXPORT QqMusicArtistDetailController : public QObject, private StreamingListRoad {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("presentation/widgets/streaming/streaming_row_model.h")
    Q_PROPERTY(QqMusicPageServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)
    // {id, name, mid, artworkUrl, resourceId} of the singer the page was opened with.
    Q_PROPERTY(QVariantMap artist READ artist WRITE setArtist NOTIFY headerChanged)
    Q_PROPERTY(bool initiallyFollowed READ initiallyFollowed WRITE setInitiallyFollowed NOTIFY followChanged)
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY servicesChanged)
    Q_PROPERTY(QString name READ name NOTIFY headerChanged)
    Q_PROPERTY(QString coverUrl READ coverUrl NOTIFY headerChanged)
    Q_PROPERTY(QString description READ description NOTIFY headerChanged)
    // The portrait as the artwork provider loads it.
    Q_PROPERTY(QString coverSource READ coverSource NOTIFY headerChanged)
    Q_PROPERTY(bool followed READ followed NOTIFY followChanged)
    Q_PROPERTY(bool followBusy READ followBusy NOTIFY followChanged)
    Q_PROPERTY(int selectedTab READ selectedTab WRITE selectTab NOTIFY tabChanged)
    Q_PROPERTY(StreamingListPage* list READ list CONSTANT)
    Q_PROPERTY(StreamingRowModel* songs READ songs CONSTANT)
    Q_PROPERTY(StreamingRowModel* albums READ albums CONSTANT)

public:
    enum Tab { songsTab, albumsTab };
    // On the app's clock, as QML makes it; a test hands its own.
    explicit QqMusicArtistDetailController(QObject* parent = nullptr);
    explicit QqMusicArtistDetailController(Clock& clock, QObject* parent = nullptr);
    ~QqMusicArtistDetailController() override;

    QqMusicPageServices* services() const { return m_services; }
    void setServices(QqMusicPageServices* services);
    QVariantMap artist() const;
    void setArtist(const QVariantMap& artist);
    bool initiallyFollowed() const { return m_initiallyFollowed; }
    void setInitiallyFollowed(bool followed);
    QString localeName() const { return m_localeName; }
    void setLocaleName(const QString& name);

    QString name() const;
    QString coverUrl() const;
    QString coverSource() const { return QqMusicListingRules::cover(coverUrl()); }
    QString description() const { return m_detail ? m_detail->description.trimmed() : QString(); }
    bool followed() const;
    bool followBusy() const { return m_followBusy; }
    int selectedTab() const { return m_list->tab(); }
    void selectTab(int tab);
    StreamingListPage* list() const { return m_list; }
    StreamingRowModel* songs() const { return m_list->rowsOf(songsTab); }
    StreamingRowModel* albums() const { return m_list->rowsOf(albumsTab); }
    // The singer as the player named it last: its reported id and mid where given.
    QqMusicArtist identity() const;
    // The id when it reads as an integer of at least 1, else empty.
    QString singerIdText() const;
    QString singerMidText() const { return identity().mid.trimmed(); }

    // Both tabs' first pages (the page's start and its pull).
    Q_INVOKABLE void refresh();
    // The shown tab's next page (near the end of the list); never again after it failed.
    Q_INVOKABLE void loadMore();
    Q_INVOKABLE void toggleFollow();
    Q_INVOKABLE void playAll();
    Q_INVOKABLE void playSong(int row);
    Q_INVOKABLE void openAlbum(int row);
    Q_INVOKABLE void openDescription();
    // The singer's sheet: every playable song added to the player's queue.
    Q_INVOKABLE void addAllToQueue();

signals:
    void servicesChanged();
    void headerChanged();
    void followChanged();
    void tabChanged();
    void toast(const QString& text);
    void openRoute(const QString& route, const QVariantMap& properties);

private:
    // The kit's road: the player's sign-in before a play, a song's play, the whole singer.
    QCoro::Task<Outcome<>> checkSignIn() override;
    QCoro::Task<Outcome<>> playRow(StreamingRow row, int index) override;
    StreamingSongActions* songActions() const override;
    QCoro::Task<Outcome<>> playList() override;
    QCoro::Task<> runFollow(bool wanted, QString singerId);
    QList<QqMusicItem> playableSongs() const;
    QCoro::Task<> runAddAll(QList<QqMusicItem> items);
    QString ui(const QString& text) const;
    QString uiError(const QString& text) const;

    QPointer<QqMusicPageServices> m_services;
    QString m_localeName = QStringLiteral("zh_CN");
    QqMusicArtist m_artist;
    bool m_initiallyFollowed = false;
    std::optional<QqMusicArtistDetailData> m_detail;  // the header; its songs live in `m_songs`
    std::optional<bool> m_followedOverride;
    bool m_followBusy = false;
    QqMusicListingSource* m_songs;   // the list page's
    QqMusicListingSource* m_albums;  // the list page's
    StreamingListPage* m_list = nullptr;
    RegistryRowMarks* m_marks;
};
