#pragma once
#include "app_export.h"
#include "features/apple_music/data/apple_music_details.h"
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

// One Apple Music artist: the portrait and name (the loaded artist's once
// found), the latest release, twelve of the top songs and two shelves. Row
// plays and shelf songs wait for the player's login, one at a time; play
// all, shuffle and the sheets' entries go at once. Songs played, queued or
// added as a whole are always all the top songs. The songs, the page's load,
// marks and pending play are the kit's list page.
class APP_EXPORT AppleMusicArtistDetailController : public QObject, private StreamingListRoad {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppleMusicScreens* screens READ screens WRITE setScreens NOTIFY detailChanged REQUIRED)
    Q_PROPERTY(QVariantMap item READ item WRITE setItem NOTIFY detailChanged)
    // The name, else "未知艺人".
    Q_PROPERTY(QString name READ name NOTIFY detailChanged)
    Q_PROPERTY(QString portraitUrl READ portraitUrl NOTIFY detailChanged)
    // The artist's load: loading, loaded or failed with Retry.
    Q_PROPERTY(StreamingLoadState* state READ state CONSTANT)
    Q_PROPERTY(StreamingListPage* list READ list CONSTANT)
    // "loading", "error" or "sections".
    Q_PROPERTY(QString bodyState READ bodyState NOTIFY detailChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY detailChanged)
    // Title, subtitle, cover and record {date}; not valid without a latest release.
    Q_PROPERTY(StreamingRow latestRelease READ latestRelease NOTIFY detailChanged)
    // Title, artist as subtitle, cover, mark and the record's letter, at most twelve.
    Q_PROPERTY(StreamingRowModel* songRows READ songRows CONSTANT)
    // Shelves of title, subtitle, cover.
    Q_PROPERTY(StreamingRowModel* albums READ albums CONSTANT)
    Q_PROPERTY(StreamingRowModel* related READ related CONSTANT)
    Q_PROPERTY(bool showsShuffle READ showsShuffle NOTIFY detailChanged)
    Q_PROPERTY(AppleMusicSongActionsController* sheet READ sheet CONSTANT)
    Q_PROPERTY(QString accent READ accent CONSTANT)
    // The background's two colours, from the portrait's palette.
    Q_PROPERTY(QStringList coverColors READ coverColors NOTIFY coverColorsChanged)

public:
    static constexpr int kShownSongs = 12;

    // On the app's clock, as QML makes it; a test hands its own.
    explicit AppleMusicArtistDetailController(QObject* parent = nullptr);
    explicit AppleMusicArtistDetailController(Clock& clock, QObject* parent = nullptr);
    ~AppleMusicArtistDetailController() override;

    AppleMusicScreens* screens() const { return m_screens; }
    void setScreens(AppleMusicScreens* screens);
    QVariantMap item() const { return m_itemMap; }
    void setItem(const QVariantMap& item);
    QString name() const;
    QString portraitUrl() const;
    StreamingListPage* list() const { return m_list; }
    StreamingLoadState* state() const { return m_list->state(); }
    QString bodyState() const;
    QString errorText() const;
    StreamingRow latestRelease() const;
    StreamingRowModel* songRows() const { return m_list->rows(); }
    StreamingRowModel* albums() const { return m_albums; }
    StreamingRowModel* related() const { return m_related; }
    bool showsShuffle() const;
    AppleMusicSongActionsController* sheet() const { return m_sheet.get(); }
    QString accent() const { return QStringLiteral("#FB213E"); }
    QStringList coverColors() const { return m_palette.colourNames(); }

    Q_INVOKABLE void start();
    Q_INVOKABLE void reload();
    Q_INVOKABLE void playAt(int index);
    Q_INVOKABLE void playAll();
    Q_INVOKABLE void shuffle();
    Q_INVOKABLE void openMore();
    Q_INVOKABLE void openLatestRelease();
    // `shelf` "albums" or "related".
    Q_INVOKABLE void openShelfItem(const QString& shelf, int index);

    // "2024-03-05" → "2024-3-5"; anything not of three parts stays as it is, trimmed.
    static QString formatReleaseDate(const QString& text);
    // The first two characters of the trimmed title (the title when shorter), else "♪".
    static QString coverLetters(const QString& title);

signals:
    void detailChanged();
    void coverColorsChanged();
    void openRoute(const QString& route, const QVariantMap& properties);
    // A catalogue key when `key` is set, else the text.
    void toast(const QString& key, const QString& text);

private:
    const AppleMusicItem& shown() const { return m_detail ? m_detail->artist : m_opened; }
    QList<AppleMusicItem> topSongs() const { return m_detail ? m_detail->topSongs : QList<AppleMusicItem>{}; }
    QString artistTextOf(const AppleMusicItem& song) const;
    void openItem(const AppleMusicItem& item);
    void guardedPlay(QList<AppleMusicItem> items, int index);
    QCoro::Task<Outcome<StreamingPage>> load();
    QCoro::Task<> runGuarded(QList<AppleMusicItem> items, int index);
    // The kit's road: the player's login before a play, a row's play, the whole list's.
    QCoro::Task<Outcome<>> checkSignIn() override;
    QCoro::Task<Outcome<>> playRow(StreamingRow row, int index) override;
    QCoro::Task<Outcome<>> playList() override;
    StreamingSongActions* songActions() const override { return &m_rowSheet; }
    QCoro::Task<Outcome<>> handOver(QList<AppleMusicItem> items, std::optional<int> start, int songMode);
    QCoro::Task<> runWholeEntry();
    QCoro::Task<> addArtist();
    QCoro::Task<> addAllToQueue();
    AppleMusicClients* clients() const { return m_screens ? m_screens->clients() : nullptr; }
    QList<StreamingRow> songRowsOf() const;
    void fillShelves();

    AppleMusicScreens* m_screens = nullptr;
    QVariantMap m_itemMap;
    AppleMusicItem m_opened;
    std::optional<AppleMusicArtistDetailData> m_detail;
    std::unique_ptr<AppleMusicSongActionsController> m_sheet;
    mutable AppleMusicRowSheet m_rowSheet{*m_sheet};
    StreamingListPage* m_list;
    StreamingRowModel* m_albums = new StreamingRowModel(this);
    StreamingRowModel* m_related = new StreamingRowModel(this);
    AppleMusicCoverPalette m_palette{{QColor::fromRgba(0xFF0A4752), QColor::fromRgba(0xFF050506)}};
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    QString m_error;  // a blank artist's, which reads nothing
    bool m_started = false;
    bool m_startingPlayback = false;  // a row's play, until the player took it
    bool m_shuffleNext = false;       // the whole list's next play is shuffled
};
