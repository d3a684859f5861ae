#pragma once
#include "app_export.h"
#include "features/apple_music/data/apple_music_catalog.h"
#include "features/apple_music/data/apple_music_library.h"
#include <QObject>
#include <map>
#include <memory>

class Clock;
class ClockTimer;
class PreferencesPlugin;

// The Apple Music search page's state: the phase (recent keywords, debounced
// suggestions, results), where it searches (the catalogue or the user's
// library, the latter over an index loaded once and searched here), the
// selected result type and the recent keywords, kept in the preferences.
// The results come a page at a time for the page's lists, each page read
// once for every type of its place.
class APP_EXPORT AppleMusicSearchState : public QObject {
    Q_OBJECT
public:
    enum class Phase { landing, preview, committed };
    enum class Domain { appleMusic, library };
    enum class Type { bestMatch, artists, albums, songs, playlists, musicVideos };
    static constexpr qint64 kHintDebounceMs = 250;
    static constexpr int kMaxRecent = 20;
    static constexpr int kMaxHints = 10;
    static constexpr int kCatalogPage = 25;
    static constexpr int kLibraryResultLimit = 50;
    static constexpr int kLibraryIndexLimit = 200;
    static constexpr qint64 kTokenWaitMs = 5'000;
    static inline const QString kRecentKey = QStringLiteral("apple_music_recent_search_keywords");
    static inline const QString kNeedsUserToken =
        QStringLiteral("资料库搜索需要 Music-User-Token，请先在播放器上登录 Apple Music");

    AppleMusicSearchState(AppleMusicApiClient& client, Clock& clock, PreferencesPlugin* preferences,
                          QObject* parent = nullptr);
    ~AppleMusicSearchState() override;

    QCoro::Task<> initialize();
    void onKeywordChanged(const QString& text);
    void submitSearch(QString keyword);
    void clearKeyword();
    void clearHistory();
    void selectDomain(Domain domain);
    void selectType(Type type);
    // The suggestions asked again (results retry on their own list).
    void retry();
    // Page `page` (from 0) of the committed keyword's results in `domain`: the catalogue's in
    // pages of 25 of each type, the library's whole on its first page. A newer keyword calls it off.
    QCoro::Task<Outcome<AppleMusicSearchResult>> results(Domain domain, int page);

    static QString typeLabel(Type type);
    static QString domainLabel(Domain domain);
    static QList<Type> typesOf(Domain domain);
    QString emptyMessage() const;
    bool hasNoHistory() const { return m_phase == Phase::landing && m_recent.isEmpty(); }
    // Hidden over results shown, and over a list of a type only the catalogue has.
    bool showDomainTabs(bool resultsShown) const;

    QString configErrorMessage() const { return m_configError; }
    QString keyword() const { return m_keyword; }
    QString committedKeyword() const { return m_committedKeyword; }
    Phase phase() const { return m_phase; }
    Domain domain() const { return m_domain; }
    Type selectedType() const { return m_type; }
    const QStringList& recentKeywords() const { return m_recent; }
    const QStringList& hints() const { return m_hints; }
    // The list of `type` in `result`.
    static const QList<AppleMusicItem>& listOf(const AppleMusicSearchResult& result, Type type);

    static AppleMusicItem trackToItem(const AppleMusicTrackItem& track);

signals:
    void changed();
    // The committed keyword changed or was cleared: every list's results are gone.
    void resultsReset();

private:
    struct LibraryIndex {
        QList<AppleMusicItem> songs, albums, artists, playlists;
    };
    struct Services;
    void scheduleHintRequest(const QString& keyword);
    QCoro::Task<> runHintRequest(quint64 id, QString keyword);
    QCoro::Task<QStringList> buildLibraryHints(QString keyword);
    QCoro::Task<LibraryIndex> ensureLibraryIndex(bool reload);
    QCoro::Task<AppleMusicSearchResult> searchLibrary(QString keyword, bool reload);
    QStringList readRecentKeywords() const;
    void addRecentKeyword(const QString& keyword);
    void persistRecentKeywords();
    QStringList filterRecentKeywords(const QString& keyword) const;

    std::shared_ptr<Services> m_services;
    Clock& m_clock;
    PreferencesPlugin* m_store;
    PreferencesPlugin* m_preferences = nullptr;  // held once a token was there at start
    std::unique_ptr<ClockTimer> m_hintTimer;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    bool m_initialized = false;
    quint64 m_hintRequestId = 0;
    quint64 m_committedRequestId = 0;
    QString m_pendingHintKeyword;
    QString m_configError;
    QString m_keyword;
    QString m_committedKeyword;
    Phase m_phase = Phase::landing;
    Domain m_domain = Domain::appleMusic;
    Type m_type = Type::bestMatch;
    QStringList m_recent;
    QStringList m_hints;
    // The committed keyword's pages read so far, by place and page; whether its catalogue took only the core types.
    std::map<std::pair<Domain, int>, AppleMusicSearchResult> m_pages;
    bool m_coreTypes = false;
    std::optional<LibraryIndex> m_libraryIndex;
};
