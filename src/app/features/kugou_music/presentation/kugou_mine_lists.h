#pragma once
#include "app_export.h"
#include "features/kugou_music/presentation/kugou_mine_paging.h"
#include "presentation/widgets/streaming/streaming_list_route.h"
#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <optional>
#include <qqmlregistration.h>

class KugouAccountCheck;
class KugouMineServices;
class MusicProvider;

// What an account list's page reads beside its rows (liked songs, own or saved playlists,
// albums, singers, recent plays): each tab's total, the opener's until the platform
// tells it; the playlist being made; the pull that asks the platform anew. It keeps the
// liked songs to what the player and the song sheet say of them.
class APP_EXPORT KugouMineListAside final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("hung on an account list by its route")
    Q_PROPERTY(bool creating READ creating NOTIFY changed)
    // The tab whose "+" makes a playlist; -1: none.
    Q_PROPERTY(int makingTab READ makingTab CONSTANT)
    // Each tab's name ("self", "favorite"), as its opener names the first.
    Q_PROPERTY(QStringList tabModes READ tabModes CONSTANT)
    // How near its end the list asks for its next page.
    Q_PROPERTY(int loadMoreDistance READ loadMoreDistance CONSTANT)

public:
    using Kind = KugouMinePaging::Kind;
    KugouMineListAside(StreamingListPage& list, QList<Kind> kinds, const StreamingListOpening& opening);
    ~KugouMineListAside() override;

    bool creating() const { return m_creating; }
    int makingTab() const { return int(m_kinds.indexOf(Kind::selfPlaylists)); }
    QStringList tabModes() const;
    int loadMoreDistance() const;
    Kind kindOf(int tab) const { return m_kinds.value(tab, m_kinds.first()); }
    Kind shownKind() const;
    qint64 totalOf(int tab) const { return m_totals.value(tab); }
    void setTotal(int tab, qint64 total);
    // What a page's read takes once: the pull's forced read; the player's login, once per tab.
    bool takeForce() { return std::exchange(m_force, false); }
    bool takeLogin(int tab);
    KugouAccountCheck& account(int tab) const { return *m_accounts.at(tab); }
    StreamingListPage& list() const { return m_list; }
    // Opens a row's page that can change the list, which then reloads as that page closes.
    void openChanging(StreamingListController& page, const QString& route, const QVariantMap& properties);

    // A pull: recent plays ask the platform even within the kept five minutes.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void createPlaylist(const QString& name);
    // Whether the page being opened right now reloads the list as it closes.
    Q_INVOKABLE bool reloadsOnReturn() const { return m_reloads; }

signals:
    void changed();

private:
    QCoro::Task<> runCreate(QString name);
    void removeSong(const QString& songId);
    // The playing Kugou song unfavourited elsewhere (the now-playing screen) leaves the liked songs.
    void dropUnfavoritedTrack();
    // The player's word on its Kugou song; none while none plays or a tapped play is not confirmed yet.
    std::optional<KugouMinePaging::FavoriteReport> playerReport() const;
    void tell(const QString& text);

    StreamingListPage& m_list;
    QList<Kind> m_kinds;
    StreamingListOpening m_opening;
    QPointer<MusicProvider> m_music;
    QList<qint64> m_totals;
    QList<bool> m_loginTaken;
    QList<KugouAccountCheck*> m_accounts;
    bool m_force = false;
    bool m_creating = false;
    bool m_reloads = false;
    std::optional<KugouMinePaging::FavoriteReport> m_reported;  // the last playerReport() seen
};

// What an account list's opener hands: the totals the account page knows (the list's, the
// own and saved playlists') and the tab to open on ("" the first).
struct APP_EXPORT KugouMineListGiven {
    Q_GADGET
    Q_PROPERTY(qint64 initialTotal MEMBER initialTotal)
    Q_PROPERTY(qint64 selfTotal MEMBER selfTotal)
    Q_PROPERTY(qint64 favoriteTotal MEMBER favoriteTotal)
    Q_PROPERTY(QString initialMode MEMBER initialMode)
public:
    qint64 initialTotal = 0;
    qint64 selfTotal = 0;
    qint64 favoriteTotal = 0;
    QString initialMode;
};

// An account list's roads: one page source a tab, the account read before a play, a song's play
// from the kept tracks, a row's page, the song sheet's answers, and its aside. Its route's words
// and row style are its own; `over` fills in the rest for the lists of `kinds`, one a tab.
namespace KugouMineLists {
APP_EXPORT StreamingListRoute over(const QList<KugouMinePaging::Kind>& kinds, StreamingListRoute route);
// Words shown as they are in the user's language; "%1" the shown tab's total.
APP_EXPORT StreamingListRoute::Words shown(const QString& text);
// A catalogue text counting the shown tab's total.
APP_EXPORT StreamingListRoute::Words counted(const QString& key);
// Each tab's caption key, counting its total, in the user's language.
APP_EXPORT QString tabTitle(const StreamingListController& page, int tab);
}  // namespace KugouMineLists
