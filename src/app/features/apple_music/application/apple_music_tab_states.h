#pragma once
#include "app_export.h"
#include "features/apple_music/data/apple_music_browse.h"
#include "features/apple_music/data/apple_music_rankings.h"
#include <QHash>
#include <QObject>
#include <memory>

// Shown by the tabs while the player has handed over no developer token.
namespace AppleMusicTabTexts {
inline const QString kConfigError = QStringLiteral("Apple Music 暂不可用：播放器尚未提供 Developer Token");
inline constexpr qint64 kTokenWaitMs = 5'000;
}  // namespace AppleMusicTabTexts

// What every tab's state shares: its own service over the shared client, the
// text shown while the player handed over no developer token, one first load.
class APP_EXPORT AppleMusicTabState : public QObject {
    Q_OBJECT
public:
    ~AppleMusicTabState() override;
    QString configErrorMessage() const { return m_configError; }
    bool isLoading() const { return m_loading; }
    QString errorMessage() const { return m_error; }

    // The first load; later calls do nothing.
    QCoro::Task<> initialize();
    // The tab's retry and refresh.
    virtual QCoro::Task<> loadAll() = 0;

signals:
    void changed();

protected:
    explicit AppleMusicTabState(AppleMusicApiClient& client, QObject* parent);
    // Asks the player when no token is held; without one the configuration text
    // shows and false comes back. Callers check `alive` after it.
    QCoro::Task<bool> haveToken();
    // A load with a loading flag and one error text: started, then ended with `error` (empty: none).
    void startLoading();
    void endLoading(const QString& error);

    AppleMusicApiClient& m_client;
    std::shared_ptr<AppleMusicBrowse> m_browse;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

private:
    bool m_initialized = false;
    QString m_configError;
    bool m_loading = false;
    QString m_error;
};

// One genre's row on the home tab: its preview, never empty.
struct APP_EXPORT AppleMusicStyleSection {
    static inline const QString kKeyPrefix = QStringLiteral("home_style_");
    QString key;
    QString title;
    QList<AppleMusicItem> items;
};

// What the home tab shows: personal recommendations, topic playlists, hot
// artists, hot songs, new releases and one row per genre with a preview.
// Each section loads and fails on its own; `changed` after every step.
class APP_EXPORT AppleMusicHomeState final : public AppleMusicTabState {
    Q_OBJECT
public:
    static constexpr int kSectionLimit = 15;
    static constexpr int kPreviewGroup = 3;
    struct Section {
        QList<AppleMusicItem> items;
        bool loading = false;
        QString error;
    };

    explicit AppleMusicHomeState(AppleMusicApiClient& client, QObject* parent = nullptr);

    const QList<AppleMusicItem>& personalizedItems() const { return m_personalized; }
    bool isLoadingPersonalized() const { return m_loadingPersonalized; }
    bool personalizedNeedsUserToken() const { return m_personalizedNeedsUserToken; }
    bool hasPersonalizedContent() const { return m_hasPersonalized; }
    const Section& topic() const { return m_topic; }
    const Section& hotArtists() const { return m_hotArtists; }
    const Section& hotSongs() const { return m_hotSongs; }
    const Section& newReleases() const { return m_newReleases; }
    const QList<AppleMusicItem>& genres() const { return m_genres; }
    bool isLoadingGenres() const { return m_loadingGenres; }
    const QHash<QString, QList<AppleMusicItem>>& genrePreviews() const { return m_previews; }
    const QList<AppleMusicStyleSection>& styleSections() const { return m_styleSections; }

    QCoro::Task<> loadAll() override;
    QCoro::Task<> loadPersonalized();
    QCoro::Task<> loadTopic();
    QCoro::Task<> loadHotArtists();
    QCoro::Task<> loadHotSongs();
    QCoro::Task<> loadNewReleases();
    QCoro::Task<> loadGenres();

    static bool sameStyleSections(const QList<AppleMusicStyleSection>& a, const QList<AppleMusicStyleSection>& b);

private:
    enum class Kind { Topic, HotArtists, HotSongs, NewReleases };
    QCoro::Task<> loadSection(Kind kind);
    QCoro::Task<bool> loadGenreStylePreviews();
    void rebuildStyleSections(bool notify);

    QList<AppleMusicItem> m_personalized;
    bool m_loadingPersonalized = false;
    bool m_personalizedNeedsUserToken = false;
    bool m_hasPersonalized = false;
    Section m_topic, m_hotArtists, m_hotSongs, m_newReleases;
    QList<AppleMusicItem> m_genres;
    bool m_loadingGenres = false;
    QHash<QString, QList<AppleMusicItem>> m_previews;
    QList<AppleMusicStyleSection> m_styleSections;
};

// The genres tab: every genre with artwork (the object's own artwork cache).
class APP_EXPORT AppleMusicGenresState final : public AppleMusicTabState {
    Q_OBJECT
public:
    explicit AppleMusicGenresState(AppleMusicApiClient& client, QObject* parent = nullptr)
        : AppleMusicTabState(client, parent) {}
    const QList<AppleMusicItem>& genres() const { return m_genres; }
    QCoro::Task<> loadAll() override;

private:
    QList<AppleMusicItem> m_genres;
};

// The ranking tab: six rankings loaded together, all or nothing.
class APP_EXPORT AppleMusicRankingState final : public AppleMusicTabState {
    Q_OBJECT
public:
    static constexpr int kLimit = 15;
    static constexpr int kHotSongs = 10;
    explicit AppleMusicRankingState(AppleMusicApiClient& client, QObject* parent = nullptr);

    const QList<AppleMusicItem>& hotSongs() const { return m_hotSongs; }
    const QList<AppleMusicItem>& cityCharts() const { return m_cityCharts; }
    const QList<AppleMusicItem>& hotArtists() const { return m_hotArtists; }
    const QList<AppleMusicItem>& weeklyTop100() const { return m_weekly; }
    const QList<AppleMusicItem>& hotPlaylists() const { return m_hotPlaylists; }
    const QList<AppleMusicItem>& hotAlbums() const { return m_hotAlbums; }
    QCoro::Task<> loadAll() override;

private:
    std::shared_ptr<AppleMusicRankings> m_rankings;
    QList<AppleMusicItem> m_hotSongs, m_cityCharts, m_hotArtists, m_weekly, m_hotPlaylists, m_hotAlbums;
};
