#pragma once
#include "app_export.h"
#include "features/qq_music/data/qq_music_client.h"
#include "features/qq_music/presentation/qq_music_list_rules.h"
#include "features/qq_music/presentation/qq_music_page_rules.h"
#include "features/qq_music/presentation/qq_music_page_services.h"
#include "features/qq_music/presentation/qq_music_page_views.h"
#include "features/qq_music/presentation/qq_music_row_marks.h"
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QQmlListProperty>
#include <QVariantMap>
#include <memory>
#include <qqmlregistration.h>

class QqMusicHomeProvider;

// The QQ Music section: the player's login check (the newest check wins),
// the page's state per tab over a home state made afresh whenever the login
// flips or another player becomes current, what each tab shows (spinner,
// error, empty or its rows), the filter and quality sheets' working choice,
// and what a tap opens or plays. QML draws the tabs' views and forwards presses.
class APP_EXPORT QqMusicPageController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QqMusicPageServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY contentChanged)
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY scaleChanged)
    Q_PROPERTY(double scale READ scale NOTIFY scaleChanged)
    Q_PROPERTY(bool checking READ checking NOTIFY accessChanged)
    Q_PROPERTY(QString loginStatus READ loginStatus NOTIFY accessChanged)
    Q_PROPERTY(bool loggedIn READ loggedIn NOTIFY accessChanged)
    Q_PROPERTY(QString authMessage READ authMessage NOTIFY accessChanged)
    // The signed-in view is built anew for each new key.
    Q_PROPERTY(int viewKey READ viewKey NOTIFY accessChanged)
    Q_PROPERTY(int selectedTab READ selectedTab WRITE setSelectedTab NOTIFY tabChanged)
    Q_PROPERTY(bool showsFilter READ showsFilter NOTIFY tabChanged)
    Q_PROPERTY(bool playlistFilter READ playlistFilter NOTIFY tabChanged)
    Q_PROPERTY(QqMusicTabView* recommend READ recommend CONSTANT)
    Q_PROPERTY(QqMusicTabView* zone READ zone CONSTANT)
    Q_PROPERTY(QqMusicTabView* playlists READ playlists CONSTANT)
    Q_PROPERTY(QqMusicTabView* artists READ artists CONSTANT)
    Q_PROPERTY(QqMusicTabView* audiobooks READ audiobooks CONSTANT)
    Q_PROPERTY(QqMusicMineView* mine READ mine CONSTANT)
    // The open filter sheet: "playlist" or "artist" (empty when none), its title and its groups of choices
    // (an option's value as rowId, its selected state in record).
    Q_PROPERTY(QString sheetKind READ sheetKind NOTIFY sheetChanged)
    Q_PROPERTY(QString sheetTitle READ sheetTitle NOTIFY sheetChanged)
    Q_PROPERTY(QQmlListProperty<QqMusicSection> sheetGroups READ sheetGroups NOTIFY sheetChanged)
    // The page's state for the current login (the mine tab's quality sheet reads it); null before the check.
    Q_PROPERTY(QObject* home READ homeObject NOTIFY homeChanged)

public:
    static constexpr int kTabCount = 6;
    enum Tab { recommendTab, zoneTab, playlistTab, artistTab, audiobookTab, mineTab };

    explicit QqMusicPageController(QObject* parent = nullptr);
    ~QqMusicPageController() override;

    QqMusicPageServices* services() const { return m_services; }
    void setServices(QqMusicPageServices* services);
    QString localeName() const { return m_localeName; }
    void setLocaleName(const QString& name);
    double windowWidth() const { return m_windowWidth; }
    void setWindowWidth(double width);
    double scale() const { return QqMusicPageRules::designScale(m_windowWidth); }

    bool checking() const { return m_checking; }
    QString loginStatus() const;
    bool loggedIn() const { return m_status == QqMusicClient::LoginStatus::loggedIn; }
    QString authMessage() const;
    int viewKey() const { return m_viewKey; }
    int selectedTab() const { return m_selectedTab; }
    void setSelectedTab(int tab);
    bool showsFilter() const { return loggedIn() && (m_selectedTab == playlistTab || m_selectedTab == artistTab); }
    bool playlistFilter() const { return m_selectedTab == playlistTab; }

    QqMusicTabView* recommend() const { return m_recommend; }
    QqMusicTabView* zone() const { return m_zone; }
    QqMusicTabView* playlists() const { return m_playlists; }
    QqMusicTabView* artists() const { return m_artists; }
    QqMusicTabView* audiobooks() const { return m_audiobooks; }
    QqMusicMineView* mine() const { return m_mine; }
    QString sheetKind() const { return m_sheetKind; }
    QString sheetTitle() const { return m_sheetTitle; }
    QQmlListProperty<QqMusicSection> sheetGroups() { return m_sheetGroups.property(this); }
    const QList<QqMusicSection*>& sheetGroupList() const { return m_sheetGroups.sections(); }
    QObject* homeObject() const;
    QqMusicHomeProvider* home() const { return m_home.get(); }

    Q_INVOKABLE void start();
    Q_INVOKABLE void checkAccess(bool forceRefresh = false);
    // The shell's reset version: a change after the first reading returns to the first tab.
    Q_INVOKABLE void noteResetVersion(int version);
    // A tab's first showing: it loads only what its block lacks.
    Q_INVOKABLE void firstLoad(int tab);
    // Pull to refresh and retry: a forced reload; refreshFinished(tab) when done.
    Q_INVOKABLE void refresh(int tab);
    Q_INVOKABLE void loadMore(int tab);
    Q_INVOKABLE void selectZoneFilter(const QString& filterId);
    Q_INVOKABLE void selectPlaylistFilter(const QString& filterId);
    // A tile of a section: a song plays within its section, anything else opens.
    Q_INVOKABLE void activate(const QString& sectionId, int index);
    Q_INVOKABLE void openArtist(int index);
    Q_INVOKABLE void openCategory(int position);
    Q_INVOKABLE void openSectionMore(const QString& sectionId);
    // "forYou", "daily", "million", "rank".
    Q_INVOKABLE void openFeature(const QString& which);
    // "liked", "recent", "followed", "purchased", "collected", "playlists".
    Q_INVOKABLE void openMine(const QString& row);
    Q_INVOKABLE void openSearch();

    // The top bar's filter: the playlist sheet on the playlist tab, else the singer sheet.
    Q_INVOKABLE void openFilterSheet();
    Q_INVOKABLE void chooseSheetOption(const QString& group, const QString& value);
    Q_INVOKABLE void resetSheet();
    Q_INVOKABLE void confirmSheet();
    Q_INVOKABLE void dismissSheet();

signals:
    void servicesChanged();
    void accessChanged();
    void tabChanged();
    void contentChanged();
    void scaleChanged();
    void sheetChanged();
    void homeChanged();
    void refreshFinished(int tab);
    void toast(const QString& text);
    void openRoute(const QString& route, const QVariantMap& properties);
    // A chip of the playlist tab was chosen: its grid goes back to the top.
    void playlistGridReset();

private:
    QCoro::Task<> runCheck(bool forceRefresh);
    void useHome(bool signedIn);
    void rebuild();
    // One rebuild after the current event, however many changes came.
    void scheduleRebuild();
    void buildRecommend();
    void buildZone();
    void buildPlaylists();
    void buildArtists();
    void buildAudiobooks();
    void buildMine();
    void buildSheet();
    // A row of the page, its items kept for taps by `id`; none for no items. A title that is not the
    // app's text (the listener's name in it) stands as it is.
    QqMusicSection* songSection(const QString& id, const QString& title, const QList<QqMusicItem>& items, bool more,
                                bool appText = true);
    using SquareLines = QqMusicListRules::SquareLines;
    QqMusicSection* squareSection(const QString& id, const QString& title, const QList<QqMusicItem>& items,
                                  SquareLines lines, bool more);
    QqMusicSection* mvSection(const QString& id, const QString& title, const QList<QqMusicItem>& items);
    StreamingRow itemRow(const QqMusicItem& item) const;
    void openItem(const QqMusicItem& item);
    void openDetail(const QqMusicItem& item, const QString& kind);
    void play(const QqMusicItem& item, const QList<QqMusicItem>& queue, int index);
    QCoro::Task<> runPlay(QqMusicItem item, QList<QqMusicItem> queue, int index);
    QCoro::Task<> runRefresh(int tab);
    QCoro::Task<> runSheetChoice(QString kind);
    QString ui(const QString& text) const;
    QString message(const QString& key, const QVariantList& args = {}) const;

    QPointer<QqMusicPageServices> m_services;
    QString m_localeName = QStringLiteral("zh_CN");
    double m_windowWidth = 402;
    bool m_checking = true;
    QqMusicClient::LoginStatus m_status = QqMusicClient::LoginStatus::failed;
    bool m_statusKnown = false;
    quint64 m_checkGeneration = 0;
    std::optional<int> m_resetVersion;
    int m_viewKey = 0;
    int m_selectedTab = 0;
    std::unique_ptr<QqMusicHomeProvider> m_home;
    bool m_homeSignedIn = false;
    bool m_rebuildScheduled = false;

    QHash<QString, QList<QqMusicItem>> m_sections;
    QHash<QString, QString> m_sectionKinds;
    QHash<QString, QString> m_sectionMore;  // section → what its heading opens
    RegistryRowMarks* m_marks;
    QqMusicTabView *m_recommend, *m_zone, *m_playlists, *m_artists, *m_audiobooks;
    QqMusicMineView* m_mine;
    QString m_sheetKind, m_sheetTitle;
    QqMusicSectionList m_sheetGroups;
    QqMusicArtistFilters m_sheetArtist;
    QString m_sheetPlaylist;
};
