#pragma once
#include "app_export.h"
#include "features/qq_music/data/qq_music_pages.h"
#include "features/qq_music/presentation/qq_music_cover_gradient.h"
#include "features/qq_music/presentation/qq_music_row_marks.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "features/qq_music/presentation/qq_music_list_sheet.h"
#include "features/qq_music/presentation/qq_music_page_services.h"
#include "presentation/widgets/cover_artwork_source.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <optional>
#include <qqmlregistration.h>

class Clock;
class QqMusicClient;
class QqMusicDeviceControl;

// One QQ Music list on its page: an album, a playlist, a rank, the daily or
// the personal songs. It loads the first page after the page shows and the
// next one near the end (by cursor for playlists, by number otherwise, one at
// a time), merges pages by song, spaces the personal list's requests 550 ms
// apart on the clock, plays the list or a song on the player and collects the
// album or playlist, showing only the state the player confirmed. Every load
// carries a generation; an answer of an older one (a refresh, a new item,
// another player) is dropped. The songs, their load, marks and pending play
// are the kit's list page; this page hands it QQ Music's plays.
class APP_EXPORT QqMusicContentDetailController : public QObject, private StreamingListRoad {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QqMusicPageServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)
    // The opened item's map and the list's kind: "playlist", "album", "daily", "personal" or "rank".
    Q_PROPERTY(QVariantMap item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(QString detailKind READ detailKind WRITE setDetailKind NOTIFY itemChanged)
    // True when the opener knows it collected (the user's collected lists say so); false or
    // undefined only says the opener does not know: the detail says.
    Q_PROPERTY(QVariant initiallyCollected READ initiallyCollected WRITE setInitiallyCollected NOTIFY changed)
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY changed)
    // Where the cover's colours come from; without it the page keeps its fallback colour.
    Q_PROPERTY(CoverArtworkSource* artwork READ artwork WRITE setArtwork NOTIFY servicesChanged)
    // The background's two colours from the cover, lighter first; empty until (unless) the cover gives them.
    Q_PROPERTY(QStringList gradient READ gradient NOTIFY gradientChanged)
    Q_PROPERTY(StreamingListPage* list READ list CONSTANT)
    Q_PROPERTY(StreamingRowModel* model READ model CONSTANT)
    // The first page's fate: loading, the rows, empty, or its failure with Retry.
    Q_PROPERTY(StreamingLoadState* loadState READ loadState CONSTANT)
    Q_PROPERTY(bool favoriteBusy READ favoriteBusy NOTIFY changed)
    // "loading", "retry", "empty" or "rows": what stands under the buttons.
    Q_PROPERTY(QString songsState READ songsState NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString cover READ cover NOTIFY changed)
    Q_PROPERTY(QString coverUrl READ coverUrl NOTIFY changed)
    Q_PROPERTY(QString description READ description NOTIFY changed)
    // An album's singer shown as a link; empty: the description entry, if any.
    Q_PROPERTY(QString artistName READ artistName NOTIFY changed)
    Q_PROPERTY(bool collected READ collected NOTIFY changed)
    // False while nothing has said whether the user collected it (no detail yet, none given):
    // the toggle then shows neither state and takes no press.
    Q_PROPERTY(bool collectedKnown READ collectedKnown NOTIFY changed)
    Q_PROPERTY(bool shuffles READ shuffles NOTIFY itemChanged)
    Q_PROPERTY(bool collectable READ collectable NOTIFY changed)
    Q_PROPERTY(bool showsMore READ showsMore NOTIFY itemChanged)
    // Album rows show their place number; the others their cover.
    Q_PROPERTY(bool numberedRows READ numberedRows NOTIFY itemChanged)
    Q_PROPERTY(bool audiobook READ audiobook NOTIFY itemChanged)
    // The album's or playlist's more sheet while it is open (the newest one).
    Q_PROPERTY(QqMusicListSheet* moreSheet READ moreSheet NOTIFY moreSheetChanged)

public:
    enum class Kind { playlist, album, daily, personal, rank };
    static constexpr qint64 kPersonalSpacingMs = 550;
    static constexpr double kLoadMoreDistance = 180;

    // On the app's clock, as QML makes it; a test hands its own.
    explicit QqMusicContentDetailController(QObject* parent = nullptr);
    explicit QqMusicContentDetailController(Clock& clock, QObject* parent = nullptr);
    ~QqMusicContentDetailController() override;

    QqMusicPageServices* services() const { return m_services; }
    void setServices(QqMusicPageServices* services);
    QVariantMap item() const { return m_itemMap; }
    void setItem(const QVariantMap& item);
    QString detailKind() const;
    void setDetailKind(const QString& kind);
    QVariant initiallyCollected() const { return m_initiallyCollected ? QVariant(*m_initiallyCollected) : QVariant(); }
    void setInitiallyCollected(const QVariant& collected);
    QString localeName() const { return m_localeName; }
    void setLocaleName(const QString& name);
    CoverArtworkSource* artwork() const { return m_artwork; }
    void setArtwork(CoverArtworkSource* artwork);
    QStringList gradient() const { return m_gradient->colorNames(); }

    StreamingListPage* list() const { return m_list; }
    StreamingRowModel* model() const { return m_list->rows(); }
    StreamingLoadState* loadState() const;
    bool loading() const;
    bool loadingMore() const;
    bool favoriteBusy() const { return m_favoriteBusy; }
    QString songsState() const;
    QString error() const;
    QString title() const;
    QString coverUrl() const;
    QString cover() const;
    QString description() const;
    QString artistName() const;
    bool collected() const;
    bool collectedKnown() const;
    bool shuffles() const { return m_kind == Kind::daily || m_kind == Kind::personal || m_kind == Kind::rank; }
    bool collectable() const { return !m_favoriteBusy && (m_kind == Kind::playlist || m_kind == Kind::album); }
    bool showsMore() const { return m_kind == Kind::playlist || m_kind == Kind::album; }
    bool numberedRows() const { return m_kind == Kind::album; }
    bool audiobook() const { return m_item.resourceType.trimmed().toLower() == u"audiobook"; }
    const std::optional<QqMusicContentDetailData>& detail() const { return m_detail; }
    QqMusicListSheet* moreSheet() const { return m_moreSheet; }

    // The page has shown its first frame.
    Q_INVOKABLE void start();
    // The first page again (pull, retry) or, with `more`, the next one.
    Q_INVOKABLE void load(bool more = false);
    // The list scrolled: within 180 px of its end the next page is asked for.
    Q_INVOKABLE void scrolled(double contentY, double contentHeight, double viewHeight);
    Q_INVOKABLE void playAll();
    Q_INVOKABLE void shuffleAll();
    // The second button: shuffle, or the collect toggle.
    Q_INVOKABLE void pressSecond();
    Q_INVOKABLE void toggleCollect();
    Q_INVOKABLE void activate(int row);
    Q_INVOKABLE void openArtist();
    // A playlist's description opens its introduction; the others' a dialog (descriptionRequested).
    Q_INVOKABLE void openDescription();
    Q_INVOKABLE bool rowAvailable(int row) const;
    // The top bar's more button of an album or playlist: its sheet.
    Q_INVOKABLE void openMore();

    // The raw songs as the player gave them, in the list's order.
    static QString kindName(Kind kind);
    static std::optional<Kind> kindFrom(const QString& name);
    // The personal list's merge: the opened song first, pages keyed, three loads without a new song end it.
    static QqMusicContentDetailData mergePersonal(const std::optional<QqMusicContentDetailData>& current,
                                                  const QqMusicContentDetailData& reply, const QqMusicItem& opened,
                                                  int* emptyStreak);

signals:
    void servicesChanged();
    void itemChanged();
    void changed();
    void moreSheetChanged();
    void gradientChanged();
    void toast(const QString& text);
    void openRoute(const QString& route, const QVariantMap& properties);
    void descriptionRequested();
    // A load ended (the pull's spinner stops).
    void loadFinished();

private:
    std::unique_ptr<StreamingPageSource> makeSource();
    // Page `index` of the list, merged into the detail; the page carries the songs not shown yet.
    QCoro::Task<Outcome<StreamingPage>> fetchPage(int index);
    // The kit's road: the player's sign-in before a play, a row's play, the whole list.
    QCoro::Task<Outcome<>> checkSignIn() override;
    QCoro::Task<Outcome<>> playRow(StreamingRow row, int index) override;
    StreamingSongActions* songActions() const override;
    QCoro::Task<Outcome<>> playList() override;
    QCoro::Task<Outcome<>> runPlay(QList<QqMusicItem> items, int index, bool shuffled);
    QCoro::Task<> runShuffle(QList<QqMusicItem> items);
    QCoro::Task<> runCollect(bool wanted);
    QCoro::Task<> runOpenArtist();
    // The album's singer looked up and its page opened; a failure names why not.
    QCoro::Task<Outcome<>> viewAlbumArtist();
    // The more sheet's entries: the playable songs appended, the list collected as wanted.
    QCoro::Task<Outcome<QqMusicDeviceControl::Reply>> addAllToQueue();
    QCoro::Task<Outcome<bool>> setCollected(bool wanted);
    void restart();
    void show(const QqMusicContentDetailData& detail);
    void say(const QString& text);
    QString ui(const QString& text) const;
    Clock& clock() const { return m_clock; }
    QqMusicClient* client() const;
    QqMusicDeviceControl* control() const;
    QList<QqMusicItem> playbackItems() const;
    bool canSubmit(const QqMusicItem& item) const;
    QString playlistFolderId() const;
    QString resolvedAlbumId() const;
    QString resolvedAlbumMid() const;
    QString playbackAlbumId() const;
    bool prefersPreview() const { return m_kind == Kind::playlist && m_item.preferPreviewMetadata; }

    QPointer<QqMusicPageServices> m_services;
    // The personal list's spacing and the pending play's window.
    Clock& m_clock;
    StreamingListPage* m_list;
    QVariantMap m_itemMap;
    QqMusicItem m_item;
    Kind m_kind = Kind::playlist;
    bool m_kindSet = false;
    std::optional<bool> m_initiallyCollected;
    QString m_localeName = QStringLiteral("zh_CN");
    bool m_started = false;
    std::optional<QqMusicContentDetailData> m_detail;
    std::optional<bool> m_collectedOverride;
    bool m_favoriteBusy = false;
    quint64 m_generation = 0;
    std::optional<qint64> m_lastPersonalMs;
    int m_emptyStreak = 0;
    QPointer<QqMusicListSheet> m_moreSheet;
    QPointer<CoverArtworkSource> m_artwork;
    QqMusicCoverGradient* m_gradient;
    RegistryRowMarks* m_marks;
};
