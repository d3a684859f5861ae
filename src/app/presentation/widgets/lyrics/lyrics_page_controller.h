#pragma once
#include "app_export.h"
#include "core/async/clock.h"
#include "data/models/playback/lyric_model.h"
#include "data/services/lyrics/lyric_load_result.h"
#include "presentation/widgets/lyrics/lyric_source.h"
#include "presentation/widgets/lyrics/lyrics_text_layout.h"
#include "providers/music_provider.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <memory>
#include <optional>
#include <qqmlregistration.h>

// The lyrics page's state: which lyrics it asks the player for and which
// answer it shows (request keys, load generations, up to three timed retries
// of an empty answer), the current line for the playback position with a
// one-shot timer to the next line, the measured rows, and the preview a drag
// shows before it seeks. QML draws what it says.
class APP_EXPORT LyricsPageController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MusicProvider* music READ music WRITE setMusic NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(LyricSource* lyrics READ lyrics WRITE setLyrics NOTIFY collaboratorsChanged REQUIRED)
    // Visible in a window on screen; the timeline timer sleeps otherwise.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(double viewportWidth READ viewportWidth WRITE setViewportWidth NOTIFY layoutChanged)
    Q_PROPERTY(double viewportHeight READ viewportHeight WRITE setViewportHeight NOTIFY layoutChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily NOTIFY layoutChanged)
    // The lyricist's and the composer's labels, in the user's language.
    Q_PROPERTY(QStringList creditLabels READ creditLabels WRITE setCreditLabels NOTIFY layoutChanged)

    Q_PROPERTY(bool loading READ loading NOTIFY lyricChanged)
    Q_PROPERTY(QString loadState READ loadStateName NOTIFY lyricChanged)
    Q_PROPERTY(bool hasLines READ hasLines NOTIFY lyricChanged)
    Q_PROPERTY(bool aiLyric READ aiLyric NOTIFY lyricChanged)
    Q_PROPERTY(QStringList lines READ lines NOTIFY layoutChanged)
    Q_PROPERTY(QStringList credits READ credits NOTIFY layoutChanged)
    Q_PROPERTY(double leadingSpace READ leadingSpace NOTIFY layoutChanged)
    // Changes with every new layout: bindings over the measuring calls read it.
    Q_PROPERTY(int layoutRevision READ layoutRevision NOTIFY layoutChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
    // The line drawn focused: the preview's while one shows, else the current one.
    Q_PROPERTY(int focusedIndex READ focusedIndex NOTIFY focusChanged)
    // The list follows the current line by itself.
    Q_PROPERTY(bool following READ following NOTIFY focusChanged)
    Q_PROPERTY(InteractionState interactionState READ interactionState NOTIFY focusChanged)
    Q_PROPERTY(int previewIndex READ previewIndex NOTIFY focusChanged)
    Q_PROPERTY(bool previewDragging READ previewDragging NOTIFY focusChanged)
    // The preview row shows while the user drags and while the preview holds.
    Q_PROPERTY(bool previewShown READ previewShown NOTIFY focusChanged)
    Q_PROPERTY(QString previewTimeText READ previewTimeText NOTIFY focusChanged)
    // The player shows AI lyrics static: as last read from it or set by the user.
    Q_PROPERTY(bool aiDisableAutoScroll READ aiDisableAutoScroll WRITE setAiDisableAutoScroll NOTIFY focusChanged)
    // The list scrolls to the current line by itself (not for static AI lyrics).
    Q_PROPERTY(bool autoScroll READ autoScroll NOTIFY focusChanged)

public:
    enum class InteractionState { autoFollow, previewDragging, previewHold, returning };
    Q_ENUM(InteractionState)

    static constexpr int kMaxEmptyRetries = 3;
    static constexpr qint64 kPreviewReturnMs = 5000;

    explicit LyricsPageController(QObject* parent = nullptr);
    explicit LyricsPageController(Clock& clock, QObject* parent = nullptr);
    Clock& clock() const { return m_clock; }
    ~LyricsPageController() override;

    MusicProvider* music() const { return m_music; }
    void setMusic(MusicProvider* music);
    LyricSource* lyrics() const { return m_lyrics; }
    void setLyrics(LyricSource* lyrics);
    bool active() const { return m_active; }
    void setActive(bool active);
    double viewportWidth() const { return m_viewportWidth; }
    void setViewportWidth(double width);
    double viewportHeight() const { return m_viewportHeight; }
    void setViewportHeight(double height);
    QString fontFamily() const { return m_fontFamily; }
    void setFontFamily(const QString& family);
    QStringList creditLabels() const { return m_creditLabels; }
    void setCreditLabels(const QStringList& labels);

    bool loading() const { return m_loading; }
    LyricLoadState loadState() const { return m_loadState; }
    QString loadStateName() const;
    bool hasLines() const { return m_lyric && m_lyric->hasLyrics(); }
    bool aiLyric() const { return m_aiLyric; }
    QStringList lines() const { return m_layout.lines(); }
    QStringList credits() const { return m_layout.credits(); }
    double leadingSpace() const { return m_layout.leadingSpace(); }
    int layoutRevision() const { return m_layoutRevision; }
    int currentIndex() const { return m_currentIndex; }
    int focusedIndex() const;
    bool following() const { return m_interaction == InteractionState::autoFollow && autoScroll(); }
    InteractionState interactionState() const { return m_interaction; }
    int previewIndex() const { return m_previewIndex; }
    bool previewDragging() const { return m_interaction == InteractionState::previewDragging; }
    bool previewShown() const {
        return m_interaction == InteractionState::previewDragging || m_interaction == InteractionState::previewHold;
    }
    QString previewTimeText() const;
    bool aiDisableAutoScroll() const { return m_aiDisableAutoScroll; }
    void setAiDisableAutoScroll(bool value);
    bool autoScroll() const { return !(m_aiLyric && m_aiDisableAutoScroll); }
    const LyricsTextLayout& textLayout() const { return m_layout; }
    std::optional<QString> loadedKey() const { return m_loadedKey; }
    bool timelineTimerActive() const { return m_timelineTimer && m_timelineTimer->isActive(); }
    qint64 timelineTimerIntervalMs() const { return m_timelineTimer ? m_timelineTimer->intervalMs() : -1; }
    bool retryPending() const { return m_retryTimer && m_retryTimer->isActive(); }

    // Starts following the player (after the page's first frame).
    Q_INVOKABLE void start();
    Q_INVOKABLE double heightFor(int lineIndex, double emphasis) const { return m_layout.heightFor(lineIndex, emphasis); }
    Q_INVOKABLE double offsetFor(int lineIndex) const { return m_layout.offsetFor(lineIndex); }
    Q_INVOKABLE double creditHeight(int index) const { return m_layout.creditHeight(index); }
    Q_INVOKABLE bool singleLine(int lineIndex) const { return m_layout.singleLineRow(lineIndex); }
    Q_INVOKABLE double trailingSpace(double lastEmphasis) const { return m_layout.trailingSpace(lastEmphasis); }

    // The user's drag over the list: the line nearest the scroll offset previews.
    Q_INVOKABLE void previewDragStarted(double offset);
    Q_INVOKABLE void previewDragMoved(double offset);
    Q_INVOKABLE void previewDragEnded();
    // Seeks to the previewed line; a refused seek shows `seekFailed`.
    Q_INVOKABLE void seekToPreview();
    // The now-playing page's seek answers here (true: the player accepted it).
    Q_INVOKABLE void seekFinished(bool accepted);

    // Puts lyrics found by a search or generated on the page; dropped when
    // `expectedKey` no longer names what plays.
    void adoptResolvedLyric(const LyricModel& lyric, bool isAi, const std::optional<QString>& expectedKey = {});
    std::optional<QString> currentKey() const;
    // The lyric query of what plays now, or none without a title.
    std::optional<LyricService::Query> currentQuery() const;
    // Empties the page and asks the player again (after its cache was cleared).
    void reloadCurrentLyric();
    // The player searches the web more deeply for the playing track and
    // generates AI lyrics from it; they replace the page's lyrics unless the
    // song changed meanwhile. A failure keeps the lyrics and says why.
    Q_INVOKABLE void triggerAiDeepSearch();
    // The deep search's track fields: the album and the duration of a library track first.
    static std::optional<LyricService::Query> deepSearchQueryOf(const MusicProvider& music);
    // Re-reads the player's static-display setting; a missing reply keeps the flag.
    QCoro::Task<> refreshAiDisableAutoScroll();

    struct LandscapeGeometry {
        double coverColumn;
        double coverSize;
        double topSpace;
    };
    // The landscape cover column inside the page's insets (width w, height h);
    // 60.25 is the title and artist block under the cover.
    static LandscapeGeometry landscapeGeometryOf(double w, double h);
    Q_INVOKABLE QVariantMap landscapeGeometry(double w, double h) const;

    // "label: name" for the lyricist, then the composer, each when named.
    static QStringList creditsOf(const LyricModel& lyric, const QStringList& labels);
    static QString formatPreviewTime(qint64 ms);

signals:
    void collaboratorsChanged();
    void activeChanged();
    void lyricChanged();
    void layoutChanged();
    void currentIndexChanged();
    void focusChanged();
    // Re-align the list on the current line although the index stayed.
    void realignRequested();
    // Asks the now-playing page to seek; it answers with seekFinished().
    void seekRequested(double positionMs);
    void seekFailed();
    // `playerMessage` is the player's reason, or empty.
    void deepSearchFailed(const QString& playerMessage);

private:
    void handleMusicChanged();
    void requestForCurrentPlayback(bool force);
    QCoro::Task<> loadForCurrentSong(bool force);
    QCoro::Task<> runAiDeepSearch(LyricService::Query query, std::optional<QString> expectedKey);
    void setLoading(bool loading);
    void scheduleEmptyRetry(const QString& key);
    void cancelRetry();
    void synchronizeWithTimeline(bool forceScroll);
    void rebuildLayout();
    void setCurrentIndex(int index);
    void setInteraction(InteractionState state, int previewIndex);
    void resetPreview();
    Clock& timeSource() const;
    void ensureTimers();

    QPointer<MusicProvider> m_music;
    QPointer<LyricSource> m_lyrics;
    Clock& m_clock;
    bool m_started = false;
    bool m_active = true;
    double m_viewportWidth = 0;
    double m_viewportHeight = 0;
    QString m_fontFamily;
    QStringList m_creditLabels{QStringLiteral("Lyrics"), QStringLiteral("Composer")};

    std::optional<LyricModel> m_lyric;
    bool m_loading = false;
    LyricLoadState m_loadState = LyricLoadState::notFound;
    std::optional<QString> m_loadedKey;
    std::optional<QString> m_inFlightKey;
    bool m_hasResolved = false;
    int m_generation = 0;
    std::optional<QString> m_retryKey;
    int m_retryCount = 0;
    bool m_aiLyric = false;
    bool m_aiDisableAutoScroll = false;
    int m_currentIndex = 0;

    InteractionState m_interaction = InteractionState::autoFollow;
    int m_previewIndex = -1;
    int m_seekGeneration = 0;

    LyricsTextLayout m_layout;
    int m_layoutRevision = 0;
    std::unique_ptr<ClockTimer> m_timelineTimer;
    std::unique_ptr<ClockTimer> m_retryTimer;
    std::unique_ptr<ClockTimer> m_previewReturnTimer;
};
