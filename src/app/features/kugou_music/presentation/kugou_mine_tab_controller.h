#pragma once
#include "app_export.h"
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <memory>
#include <qqmlregistration.h>

#include "features/kugou_music/presentation/kugou_account_links.h"
#include "features/kugou_music/application/kugou_music_home_provider.h"
#include "presentation/widgets/streaming/streaming_row_model.h"

// The Kugou section's mine tab: the account's profile, favourite songs card
// with its cover fan, own and collected playlists and three entry counts,
// all read from the section's state; the login flows it starts (an expired
// login, a switch of account) keep one login page open at a time.
class APP_EXPORT KugouMineTabController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(KugouAccountLinks* links READ links WRITE setLinks NOTIFY linksChanged REQUIRED)
    Q_PROPERTY(QObject* sectionState READ sectionState WRITE setSectionState NOTIFY changed)
    Q_PROPERTY(QString userName READ userName NOTIFY changed)
    // Known to hold no account: the header offers the sign-in in place of the switch.
    Q_PROPERTY(bool signedOut READ signedOut NOTIFY changed)
    Q_PROPERTY(QString avatarSource READ avatarSource NOTIFY changed)
    Q_PROPERTY(int favoriteSongCount READ favoriteSongCount NOTIFY changed)
    Q_PROPERTY(int selfCount READ selfCount NOTIFY changed)
    Q_PROPERTY(int favoriteCount READ favoriteCount NOTIFY changed)
    Q_PROPERTY(int singerCount READ singerCount NOTIFY changed)
    Q_PROPERTY(int albumCount READ albumCount NOTIFY changed)
    Q_PROPERTY(int recentCount READ recentCount NOTIFY changed)
    Q_PROPERTY(bool collectedMode READ collectedMode NOTIFY changed)
    // The cards of the mode shown: title and cover; the record holds the song count, whether the
    // cover is generated, its art label and its colours.
    Q_PROPERTY(StreamingRowModel* playlists READ playlists CONSTANT)
    Q_PROPERTY(QStringList covers READ covers NOTIFY changed)
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    Q_PROPERTY(bool loginFlow READ loginFlow NOTIFY changed)
    // The account is being read (the pull's spinner shows meanwhile).
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString placeholderAvatar READ placeholderAvatar CONSTANT)

public:
    static inline const QString kPlaceholderAvatar = QStringLiteral("qrc:/Vessany/assets/images/icon_music_cover.svg");
    struct FanCover {
        int index = 0;
        double x = 0;
        double y = 0;
        double side = 0;
        double rotation = 0;  // radians
    };

    explicit KugouMineTabController(QObject* parent = nullptr);
    ~KugouMineTabController() override;

    KugouAccountLinks* links() const { return m_links; }
    void setLinks(KugouAccountLinks* links);
    // The section's state; without one the tab makes its own for its lifetime.
    void setProvider(KugouMusicHomeProvider* provider);
    KugouMusicHomeProvider* provider() const { return m_provider; }
    QObject* sectionState() const { return m_provider; }
    void setSectionState(QObject* state) { setProvider(qobject_cast<KugouMusicHomeProvider*>(state)); }

    QString userName() const;
    bool signedOut() const;
    QString avatarSource() const;
    int favoriteSongCount() const;
    int selfCount() const;
    int favoriteCount() const;
    int singerCount() const;
    int albumCount() const;
    int recentCount() const;
    bool collectedMode() const;
    StreamingRowModel* playlists() { return &m_playlists; }
    QStringList covers() const;
    QString errorText() const;
    bool loginFlow() const { return m_loginFlow; }
    bool loading() const { return m_provider && m_provider->state().isMineLoading; }
    QString placeholderAvatar() const { return kPlaceholderAvatar; }

    // The tab is shown (selected, or back in the foreground).
    Q_INVOKABLE void showTab();
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void setCollectedMode(bool collected);
    Q_INVOKABLE void switchAccount();
    // Signed out: the login page, with nothing to sign out first; backing out stays on the tab.
    Q_INVOKABLE void signIn();
    // The login page this tab opened closed with `signedIn`.
    Q_INVOKABLE void loginFinished(bool signedIn);
    Q_INVOKABLE void openPlaylist(int index);
    Q_INVOKABLE void openAccount();
    Q_INVOKABLE void openEntry(const QString& route);
    // A page this tab opened closed.
    Q_INVOKABLE void routeClosed(const QString& route);
    // The card's height for its width: 660:160 without songs, 660:320 with.
    Q_INVOKABLE static double cardHeight(double width, int songCount);
    // Fan geometry of the card: x, y, side, rotation (degrees) and the cover's index.
    Q_INVOKABLE QVariantList fan(double cardWidth, double cardHeight) const;

    static QList<FanCover> fanCovers(int songCount, int coverCount, double cardWidth, double cardHeight);

signals:
    void linksChanged();
    void changed();
    void toast(const QString& text);
    // `expired`: the stored login stopped working (the login page says so).
    void loginRequested(bool expired);
    void openRouteRequested(const QString& route, const QVariantMap& properties);
    // Signed out and not signed in again: the section is left.
    void leaveSectionRequested();

private:
    QCoro::Task<> runSwitch();
    void checkExpired();
    void ensureProvider();
    void syncPlaylists();

    QPointer<KugouAccountLinks> m_links;
    std::unique_ptr<KugouMusicHomeProvider> m_ownProvider;
    QPointer<KugouMusicHomeProvider> m_provider;
    StreamingRowModel m_playlists;
    int m_handledExpired = 0;
    bool m_loginFlow = false;
    bool m_expiredCheckQueued = false;
    bool m_switching = false;
    bool m_gone = false;
};
