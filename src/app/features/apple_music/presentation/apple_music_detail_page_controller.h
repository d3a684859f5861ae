#pragma once
#include "app_export.h"
#include "features/apple_music/data/apple_music_device_control.h"
#include "features/apple_music/data/apple_music_records.h"
#include "features/apple_music/presentation/apple_music_cover_palette.h"
#include "features/apple_music/presentation/apple_music_list_road.h"
#include "features/apple_music/presentation/apple_music_screens.h"
#include "features/apple_music/presentation/apple_music_song_actions_controller.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <memory>
#include <optional>
#include <qqmlregistration.h>

class Clock;

// One Apple Music album or playlist: its tracks in order, played on the
// player from a row or whole, shuffled where the player takes a container,
// added to the library, a playlist or the queue. Every play waits for the
// player's login; an album's row plays go one at a time. A playlist's
// storefront governs its reads and hand-overs, and its loaded detail replaces
// the header. The item it opens with never changes. The tracks, their load,
// marks and pending play are the kit's list page.
class APP_EXPORT AppleMusicDetailPageController : public QObject, private StreamingListRoad {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppleMusicScreens* screens READ screens WRITE setScreens NOTIFY headerChanged REQUIRED)
    // "album" or "playlist"; set before the item.
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY headerChanged)
    Q_PROPERTY(QVariantMap item READ item WRITE setItem NOTIFY headerChanged)
    Q_PROPERTY(QString title READ title NOTIFY headerChanged)
    // The album's artist (else "未知艺人") or the playlist's curator (else "未知歌单").
    Q_PROPERTY(QString subtitleLine READ subtitleLine NOTIFY headerChanged)
    // http(s) only.
    Q_PROPERTY(QString coverUrl READ coverUrl NOTIFY headerChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY headerChanged)
    // "loading", "error", "empty" or "rows".
    Q_PROPERTY(QString bodyState READ bodyState NOTIFY tracksChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY tracksChanged)
    // The tracks' first load: loading, loaded, empty or failed with Retry.
    Q_PROPERTY(StreamingLoadState* state READ state CONSTANT)
    // The background's two colours, from the cover's palette.
    Q_PROPERTY(QStringList coverColors READ coverColors NOTIFY coverColorsChanged)
    Q_PROPERTY(StreamingListPage* list READ list CONSTANT)
    // Title, subtitle, cover and the record's artist, duration and letter.
    Q_PROPERTY(StreamingRowModel* rows READ rows CONSTANT)
    Q_PROPERTY(bool showsShuffle READ showsShuffle NOTIFY tracksChanged)
    Q_PROPERTY(AppleMusicSongActionsController* sheet READ sheet CONSTANT)
    Q_PROPERTY(QString accent READ accent CONSTANT)

public:
    // The texts and names that differ between an album and a playlist.
    struct Texts;
    static inline const QString kBusy = QStringLiteral("Apple Music 正在处理播放，请稍候");
    static inline const QString kPlayFailed = QStringLiteral("播放失败，请稍后重试");

    // On the app's clock, as QML makes it; a test hands its own.
    explicit AppleMusicDetailPageController(QObject* parent = nullptr);
    explicit AppleMusicDetailPageController(Clock& clock, QObject* parent = nullptr);
    ~AppleMusicDetailPageController() override;

    AppleMusicScreens* screens() const { return m_screens; }
    void setScreens(AppleMusicScreens* screens);
    QString kind() const { return m_playlist ? QStringLiteral("playlist") : QStringLiteral("album"); }
    void setKind(const QString& kind);
    QVariantMap item() const { return m_itemMap; }
    void setItem(const QVariantMap& item);
    QString title() const { return header().title; }
    QString subtitleLine() const;
    QString coverUrl() const;
    QString emptyText() const;
    QString bodyState() const;
    QString errorText() const;
    StreamingListPage* list() const { return m_list; }
    StreamingLoadState* state() const { return m_list->state(); }
    StreamingRowModel* rows() const { return m_list->rows(); }
    QStringList coverColors() const { return m_palette.colourNames(); }
    bool showsShuffle() const;
    AppleMusicSongActionsController* sheet() const { return m_sheet.get(); }
    QString accent() const { return QStringLiteral("#FB213E"); }

    // The page has started: the tracks load once (later only by reload()).
    Q_INVOKABLE void start();
    Q_INVOKABLE void reload();
    Q_INVOKABLE void playAt(int index);
    Q_INVOKABLE void playAll();
    Q_INVOKABLE void shuffle();
    Q_INVOKABLE void addToLibrary();
    // The whole list's sheet: library, playlist, queue.
    Q_INVOKABLE void openMore();
    Q_INVOKABLE void trackMore(int index);
    // The album's artist line; a playlist's curator line does nothing.
    Q_INVOKABLE void openArtist();

    // The playlist's storefront: the loaded one, else the opening item's, else "cn".
    QString storefront() const;
    // The catalogue key of a login status's toast; none when logged in.
    static QString loginStatusKey(AppleMusicDeviceControlService::LoginStatus status);
    // "album · artist", else whichever of them there is.
    static QString playlistRowSubtitle(const AppleMusicTrackItem& track);

signals:
    void headerChanged();
    void tracksChanged();
    void coverColorsChanged();
    void openRoute(const QString& route, const QVariantMap& properties);
    // A catalogue key when `key` is set, else the text.
    void toast(const QString& key, const QString& text);

private:
    const Texts& texts() const;
    const AppleMusicItem& header() const { return m_detail ? *m_detail : m_opened; }
    std::optional<QString> handOverStorefront() const;
    QCoro::Task<Outcome<StreamingPage>> load();
    // The kit's road: the player's login before a play, a row's play, the whole list's.
    QCoro::Task<Outcome<>> checkSignIn() override;
    QCoro::Task<Outcome<>> playRow(StreamingRow row, int index) override;
    QCoro::Task<Outcome<>> playList() override;
    StreamingSongActions* songActions() const override { return &m_rowSheet; }
    QCoro::Task<Outcome<>> handOver(std::optional<int> start, int songMode);
    QCoro::Task<> addWhole();
    QCoro::Task<> addAllToQueue();
    QCoro::Task<> runWholeEntry();
    AppleMusicClients* clients() const { return m_screens ? m_screens->clients() : nullptr; }
    QList<StreamingRow> rowsOf() const;

    AppleMusicScreens* m_screens = nullptr;
    bool m_playlist = false;
    QVariantMap m_itemMap;
    AppleMusicItem m_opened;
    std::optional<AppleMusicItem> m_detail;
    std::unique_ptr<AppleMusicSongActionsController> m_sheet;
    mutable AppleMusicRowSheet m_rowSheet{*m_sheet};
    AppleMusicCoverPalette m_palette{{QColor::fromRgba(0xFF2F3135), QColor::fromRgba(0xFF050506)}};
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    QList<AppleMusicTrackItem> m_tracks;
    QString m_error;
    StreamingListPage* m_list;
    bool m_started = false;
    bool m_startingPlayback = false;  // an album's row play, until the player took it
    bool m_shuffleNext = false;       // the whole list's next play is shuffled
};
