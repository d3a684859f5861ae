#pragma once
#include "app_export.h"
#include "features/kugou_music/presentation/kugou_mine_paging.h"
#include "presentation/widgets/library/paged_list_model.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <qqmlregistration.h>

class KugouMineServices;
class KugouPagedRows;
class MusicProvider;
class RegistryRowMarks;
class StreamingPlayFeedback;

// One of the account's lists (liked songs, own or saved playlists, albums,
// singers, recent plays): its pages, each load of one generation, the rows
// the page draws, plays, sheets and the pages a row opens.
class APP_EXPORT KugouMineListController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("features/kugou_music/presentation/kugou_mine_services.h")
    Q_MOC_INCLUDE("providers/music_provider.h")
    Q_MOC_INCLUDE("presentation/widgets/streaming/streaming_play_feedback.h")
    Q_PROPERTY(KugouMineServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(MusicProvider* music READ music WRITE setMusic NOTIFY musicChanged)
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY kindChanged REQUIRED)
    Q_PROPERTY(PagedListModel* model READ model CONSTANT)
    Q_PROPERTY(int total READ total WRITE setTotal NOTIFY totalChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY stateChanged)
    Q_PROPERTY(bool creating READ creating NOTIFY stateChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY kindChanged)
    Q_PROPERTY(int loadMoreDistance READ loadMoreDistance NOTIFY kindChanged)
    // The language a failure is worded in (the page binds the app's).
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY kindChanged)
    // A tapped song's play: pending until the player reports it; a refusal, or a player silent
    // for the whole window, said once.
    Q_PROPERTY(StreamingPlayFeedback* feedback READ feedback CONSTANT)

public:
    explicit KugouMineListController(QObject* parent = nullptr);
    ~KugouMineListController() override;

    KugouMineServices* services() const { return m_services; }
    void setServices(KugouMineServices* services);
    MusicProvider* music() const { return m_music; }
    void setMusic(MusicProvider* music);
    QString kind() const { return m_kindName; }
    void setKind(const QString& kind);
    PagedListModel* model() const;
    int total() const { return int(m_total); }
    void setTotal(int total);
    bool loaded() const { return m_loaded; }
    bool creating() const { return m_creating; }
    QString emptyText() const;
    int loadMoreDistance() const;
    QString localeName() const { return m_localeName; }
    void setLocaleName(const QString& name);
    StreamingPlayFeedback* feedback() const { return m_feedback; }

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
    void loadPage(int offset, quint64 generation);
    QCoro::Task<> runLoad(int page, quint64 generation, bool append, bool force);
    QCoro::Task<> runPlay(int row);
    QCoro::Task<> runActions(QVariantMap row);
    QCoro::Task<> runCreate(QString name);
    void markPlaying();
    void removeSong(const QString& songId);
    // The playing Kugou song unfavourited elsewhere (the now-playing screen) leaves the liked songs.
    void dropUnfavoritedTrack();

    QPointer<KugouMineServices> m_services;
    QPointer<MusicProvider> m_music;
    QString m_kindName;
    KugouMinePaging::Kind m_kind = KugouMinePaging::Kind::favoriteSongs;
    KugouPagedRows* m_model = nullptr;
    qint64 m_total = 0;
    int m_nextPage = 1;
    bool m_loaded = false;
    bool m_force = false;
    bool m_creating = false;
    QString m_localeName = QStringLiteral("zh_CN");
    StreamingPlayFeedback* m_feedback = nullptr;
    RegistryRowMarks* m_playerFollow = nullptr;
    bool m_loginRestored = false;  // the player's login taken over once per page
    QMetaObject::Connection m_musicConnection;
    QMetaObject::Connection m_appTrackConnection;
};
