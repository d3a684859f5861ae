#pragma once
#include "app_export.h"
#include "features/apple_music/data/apple_music_records.h"
#include "features/apple_music/presentation/apple_music_screens.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <QHash>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <memory>
#include <optional>
#include <qqmlregistration.h>

class Clock;
class AppleMusicGenresState;
class AppleMusicHomeState;
class AppleMusicLibrary;
class AppleMusicRankingState;
class AppleMusicUnplayableSongs;
class RegistryRowMarks;
class StreamingPlayFeedback;

// The Apple Music section: asks the player for its login (loading, then the
// sign-in or the tabs), owns this visit's home, ranking and genres states and
// the songs the player reported unplayable, and turns them into what the tabs
// draw. Taps come back here: songs play on the player (the kit's one pending
// play and the registry's marks on every lane and rank page), everything else
// opens a page.
class APP_EXPORT AppleMusicSectionController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("presentation/widgets/streaming/streaming_play_feedback.h")
    Q_PROPERTY(AppleMusicScreens* screens READ screens WRITE setScreens NOTIFY screensChanged REQUIRED)
    // "loading", "needLogin" or "tabs".
    Q_PROPERTY(QString phase READ phase NOTIFY phaseChanged)
    // The catalogue key of the sign-in text.
    Q_PROPERTY(QString needLoginKey READ needLoginKey NOTIFY phaseChanged)
    Q_PROPERTY(QStringList tabLabels READ tabLabels CONSTANT)
    Q_PROPERTY(int currentTab READ currentTab WRITE setCurrentTab NOTIFY currentTabChanged)
    // The shell's reset counter of this section: a raised one returns to the home tab.
    Q_PROPERTY(int resetVersion READ resetVersion WRITE setResetVersion NOTIFY resetVersionChanged)
    Q_PROPERTY(QString entryName READ entryName CONSTANT)
    Q_PROPERTY(QString accent READ accent CONSTANT)
    Q_PROPERTY(double unplayableOpacity READ unplayableOpacity CONSTANT)

    Q_PROPERTY(QString homeConfigError READ homeConfigError NOTIFY homeChanged)
    // The home tab's lanes: id the lane's key, title, record {circular, needsUserToken, more};
    // each lane's cards and load state are lane(key).
    Q_PROPERTY(StreamingRowModel* homeLanes READ homeLanes CONSTANT)

    Q_PROPERTY(QString rankingConfigError READ rankingConfigError NOTIFY rankingChanged)
    // The ranking tab's one load of its chart and lanes, and the genres tab's: the kit's load state.
    Q_PROPERTY(StreamingLoadState* rankingLoad READ rankingLoad CONSTANT)
    Q_PROPERTY(QString rankingError READ rankingError NOTIFY rankingChanged)
    // The hot songs in pages of four: rankPage(i), tiles with the typed record (AppleMusicRowRecord: index, detail, letter, songId, unplayable).
    Q_PROPERTY(int rankPageCount READ rankPageCount NOTIFY rankingChanged)
    // The ranking tab's lanes, as the home tab's.
    Q_PROPERTY(StreamingRowModel* rankingLanes READ rankingLanes CONSTANT)

    Q_PROPERTY(QString genresConfigError READ genresConfigError NOTIFY genresChanged)
    Q_PROPERTY(StreamingLoadState* genresLoad READ genresLoad CONSTANT)
    Q_PROPERTY(QString genresError READ genresError NOTIFY genresChanged)
    // Title, cover and record {gradientFrom, gradientTo}.
    Q_PROPERTY(StreamingRowModel* genreCards READ genreCards CONSTANT)

    Q_PROPERTY(QString libraryName READ libraryName NOTIFY libraryNameChanged)
    // Title the label, record {icon}.
    Q_PROPERTY(StreamingRowModel* libraryEntries READ libraryEntries CONSTANT)
    // Raised when the player reports a song unplayable (or plays it after all): the tiles read it again.
    Q_PROPERTY(int tileRevision READ tileRevision NOTIFY tileRevisionChanged)
    // A tapped song's play: preparing until the player reports it, one message when it fails.
    // The service's one pending play once the screens give it (its own until then): a tile's tap is
    // the same pending play as a list page's and the play path's.
    Q_PROPERTY(StreamingPlayFeedback* feedback READ feedback NOTIFY feedbackChanged)
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY localeNameChanged)

public:
    // On the app's clock, as QML makes it; a test hands its own.
    explicit AppleMusicSectionController(QObject* parent = nullptr);
    explicit AppleMusicSectionController(Clock& clock, QObject* parent = nullptr);
    ~AppleMusicSectionController() override;

    AppleMusicScreens* screens() const { return m_screens; }
    void setScreens(AppleMusicScreens* screens);
    QString phase() const { return m_phase; }
    QString needLoginKey() const;
    QStringList tabLabels() const;
    int currentTab() const { return m_currentTab; }
    void setCurrentTab(int tab);
    int resetVersion() const { return m_resetVersion; }
    void setResetVersion(int version);
    QString entryName() const { return QStringLiteral("appleMusic"); }
    QString accent() const { return QStringLiteral("#FF2D55"); }
    double unplayableOpacity() const;

    QString homeConfigError() const;
    StreamingRowModel* homeLanes() const { return m_homeLanes; }
    QString rankingConfigError() const;
    StreamingLoadState* rankingLoad() const { return m_rankingLoad; }
    QString rankingError() const;
    int rankPageCount() const { return int(m_rankPages.size()); }
    StreamingRowModel* rankingLanes() const { return m_rankingLanes; }
    QString genresConfigError() const;
    StreamingLoadState* genresLoad() const { return m_genresLoad; }
    QString genresError() const;
    StreamingRowModel* genreCards() const { return m_genreCards; }
    QString libraryName() const { return m_libraryName; }
    StreamingRowModel* libraryEntries() const { return m_libraryEntries; }
    // A lane's cards, with its load state; the lane's Retry loads that lane again.
    Q_INVOKABLE StreamingRowModel* lane(const QString& key);
    // A page of the hot songs; null past the last.
    Q_INVOKABLE StreamingRowModel* rankPage(int index) const;
    int tileRevision() const { return m_tileRevision; }
    StreamingPlayFeedback* feedback() const { return m_feedback; }
    QString localeName() const { return m_localeName; }
    void setLocaleName(const QString& name);

    AppleMusicHomeState* homeState() const { return m_home.get(); }
    AppleMusicRankingState* rankingState() const { return m_ranking.get(); }
    AppleMusicGenresState* genresState() const { return m_genres.get(); }

    // The sign-in's refresh: ignored while a check runs.
    Q_INVOKABLE void refresh();
    // Whether a tile's song is dimmed: its record says so (`marked`), or the player reported it.
    Q_INVOKABLE bool unplayable(const QString& songId, bool marked) const;
    // What a tile of `songId` shows ("unplayable", "playing", "preparing" or "idle"): dimmed first,
    // then the list's `mark`, preparing also when the player says it prepares the song itself.
    Q_INVOKABLE QString tileVisual(const QString& songId, bool marked, const QString& mark) const;
    // A card of a row (`row`: its key) or a rank tile ("rank_songs"), a genre ("genres").
    Q_INVOKABLE void tapItem(const QString& row, int index);
    // A rank tile's more button: the song's actions.
    Q_INVOKABLE void songMore(int index);
    // A row's header: its whole list.
    Q_INVOKABLE void openRow(const QString& row);
    Q_INVOKABLE void retryRow(const QString& row);
    // Pull-to-refresh and the retries of the ranking and genres tabs, and the configuration retry.
    Q_INVOKABLE void reloadHome();
    Q_INVOKABLE void reloadRanking();
    Q_INVOKABLE void reloadGenres();
    Q_INVOKABLE double genreSide(double width) const;
    Q_INVOKABLE int genreColumns(double width) const;
    Q_INVOKABLE void openLibraryEntry(int index);

    // The item-tap family: the route a non-song item opens (empty: none).
    static QString routeOfItem(const AppleMusicItem& item);
    static QVariantMap routeProperties(const AppleMusicItem& item);

signals:
    void screensChanged();
    void feedbackChanged();
    void phaseChanged();
    void currentTabChanged();
    void resetVersionChanged();
    // The logged-in view starts over: scroll positions and the rank pager go back.
    void viewReset();
    void homeChanged();
    void rankingChanged();
    void genresChanged();
    void libraryNameChanged();
    void tileRevisionChanged();
    void localeNameChanged();
    // A tapped song's play failed, once, in the user's language.
    void said(const QString& text);
    void openRoute(const QString& route, const QVariantMap& properties);

private:
    QCoro::Task<> checkAccess();
    QCoro::Task<> preload();
    QCoro::Task<> loadLibraryName();
    void enterTabs();
    void setPhase(const QString& phase);
    std::optional<AppleMusicItem> itemOf(const QString& row, int index) const;
    void playItem(const AppleMusicItem& item);
    void showHome();
    void showRanking();
    void showGenres();
    struct Lane;
    void showLanes(StreamingRowModel& lanes, const QList<Lane>& shown);

    QPointer<AppleMusicScreens> m_screens;
    QString m_phase = QStringLiteral("loading");
    bool m_checking = false;
    bool m_loginTimedOut = false;
    bool m_preloaded = false;
    int m_currentTab = 0;
    int m_resetVersion = 0;
    int m_tileRevision = 0;
    QString m_libraryName;
    std::unique_ptr<AppleMusicHomeState> m_home;
    std::unique_ptr<AppleMusicRankingState> m_ranking;
    std::unique_ptr<AppleMusicGenresState> m_genres;
    std::unique_ptr<AppleMusicUnplayableSongs> m_unplayable;
    std::unique_ptr<AppleMusicLibrary> m_library;
    StreamingRowModel* m_homeLanes = new StreamingRowModel(this);
    StreamingRowModel* m_rankingLanes = new StreamingRowModel(this);
    StreamingRowModel* m_genreCards = new StreamingRowModel(this);
    StreamingRowModel* m_libraryEntries = new StreamingRowModel(this);
    StreamingLoadState* m_rankingLoad = new StreamingLoadState(this);
    StreamingLoadState* m_genresLoad = new StreamingLoadState(this);
    QHash<QString, StreamingRowModel*> m_lanes;
    QList<StreamingRowModel*> m_rankPages;
    QString m_localeName;
    void shareFeedback(StreamingPlayFeedback* service);
    StreamingPlayFeedback* m_own;
    StreamingPlayFeedback* m_feedback;
    QPointer<RegistryRowMarks> m_marks;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
