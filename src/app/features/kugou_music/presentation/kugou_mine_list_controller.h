#pragma once
#include "app_export.h"
#include "features/kugou_music/presentation/kugou_mine_paging.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <qqmlregistration.h>

class Clock;
class KugouAccountCheck;
class KugouMineServices;
class MusicProvider;
class StreamingPlayFeedback;
class StreamingRowModel;

// One of the account's lists (liked songs, own or saved playlists, albums,
// singers, recent plays): how each pages, its total, the plays of its songs
// and the pages a row opens. The rows, their load, marks, pending play and
// sheet are the kit's list page; this controller hands it the account's.
class APP_EXPORT KugouMineListController : public QObject, private StreamingListRoad {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("features/kugou_music/presentation/kugou_mine_services.h")
    Q_MOC_INCLUDE("providers/music_provider.h")
    Q_MOC_INCLUDE("presentation/widgets/streaming/streaming_play_feedback.h")
    Q_MOC_INCLUDE("presentation/widgets/streaming/streaming_row_model.h")
    Q_PROPERTY(KugouMineServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(MusicProvider* music READ music WRITE setMusic NOTIFY musicChanged)
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY kindChanged REQUIRED)
    Q_PROPERTY(StreamingListPage* list READ list CONSTANT)
    Q_PROPERTY(StreamingRowModel* model READ model CONSTANT)
    Q_PROPERTY(int total READ total WRITE setTotal NOTIFY totalChanged)
    Q_PROPERTY(bool creating READ creating NOTIFY stateChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY kindChanged)
    Q_PROPERTY(int loadMoreDistance READ loadMoreDistance NOTIFY kindChanged)
    // The language a failure is worded in (the page binds the app's).
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY kindChanged)
    // A tapped song's play: pending until the player reports it; a refusal, or a player silent
    // for the whole window, said once.
    Q_PROPERTY(StreamingPlayFeedback* feedback READ feedback CONSTANT)

public:
    // On the app's clock, as QML makes it; a test hands its own.
    explicit KugouMineListController(QObject* parent = nullptr);
    explicit KugouMineListController(Clock& clock, QObject* parent = nullptr);
    ~KugouMineListController() override;

    KugouMineServices* services() const { return m_services; }
    void setServices(KugouMineServices* services);
    MusicProvider* music() const { return m_music; }
    void setMusic(MusicProvider* music);
    QString kind() const { return m_kindName; }
    void setKind(const QString& kind);
    StreamingListPage* list() const { return m_list; }
    StreamingRowModel* model() const;
    int total() const { return int(m_total); }
    void setTotal(int total);
    bool creating() const { return m_creating; }
    QString emptyText() const;
    int loadMoreDistance() const;
    QString localeName() const { return m_localeName; }
    void setLocaleName(const QString& name);
    StreamingPlayFeedback* feedback() const;

    // The first page (and again for a pull, "重试" or a return from a row's page).
    Q_INVOKABLE void reload();
    // Recent plays: a pull asks the platform even within the kept five minutes.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void loadMore();
    Q_INVOKABLE void play(int row);
    Q_INVOKABLE void openActions(int row);
    Q_INVOKABLE void open(int row);
    Q_INVOKABLE void createPlaylist(const QString& name);

signals:
    void servicesChanged();
    void musicChanged();
    void kindChanged();
    void totalChanged();
    void stateChanged();
    void toast(const QString& text);
    void toastKey(const QString& key);
    // A row's page to push; `reloads` asks for reload() once it is closed.
    void openRoute(const QString& route, const QVariantMap& properties, bool reloads);

private:
    bool listsSongs() const;
    QCoro::Task<Outcome<StreamingPage>> fetchPage(int page);
    // The kit's road: the account before a play, a song's play from the kept tracks, its sheet.
    QCoro::Task<Outcome<>> checkSignIn() override;
    QCoro::Task<Outcome<>> playRow(StreamingRow row, int index) override;
    QCoro::Task<Outcome<>> playList() override;
    StreamingSongActions* songActions() const override;
    StreamingRow sheetRow(StreamingRow row) const override;
    QCoro::Task<> sheetAnswered(StreamingRow row, StreamingSongSheetAnswer answer) override;
    QCoro::Task<Outcome<>> runPlay(int row);
    QCoro::Task<> runCreate(QString name);
    // The player's marks on the songs' lists only.
    void followPlayer();
    void removeSong(const QString& songId);
    // The playing Kugou song unfavourited elsewhere (the now-playing screen) leaves the liked songs:
    // the player turned the same song's flag from true to false.
    void dropUnfavoritedTrack();
    // The player's word on its Kugou song; none while none plays or a tapped play is not confirmed yet.
    std::optional<KugouMinePaging::FavoriteReport> playerReport() const;

    QPointer<KugouMineServices> m_services;
    QPointer<MusicProvider> m_music;
    QString m_kindName;
    KugouMinePaging::Kind m_kind = KugouMinePaging::Kind::favoriteSongs;
    StreamingListPage* m_list = nullptr;
    KugouAccountCheck* m_account = nullptr;
    qint64 m_total = 0;
    bool m_force = false;
    bool m_creating = false;
    QString m_localeName = QStringLiteral("zh_CN");
    bool m_loginTaken = false;  // the player's login taken over once per page
    std::optional<KugouMinePaging::FavoriteReport> m_reported;  // the last playerReport() seen
    QMetaObject::Connection m_appTrackConnection;
};
