#pragma once
#include "app_export.h"
#include "core/async/clock.h"
#include "data/models/playback/lyric_model.h"
#include "presentation/widgets/lyrics/lyric_playback_request.h"
#include "presentation/widgets/lyrics/lyric_source.h"
#include "providers/music_provider.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>
#include <qqmlregistration.h>

// The three lyric lines beside the cover of the landscape player: the
// previous, the current and the next one. Loads the lyrics of the playing
// song itself (credit lines dropped, an empty answer asked again after 1, 2
// and 3 s), and moves on with the player's progress updates, never a timer
// of its own. Shows nothing before the first line or without lyrics.
class APP_EXPORT LandscapeLyricPreviewController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MusicProvider* music READ music WRITE setMusic NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(LyricSource* lyrics READ lyrics WRITE setLyrics NOTIFY collaboratorsChanged REQUIRED)
    Q_PROPERTY(bool shown READ shown NOTIFY linesChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY linesChanged)
    Q_PROPERTY(QString previousText READ previousText NOTIFY linesChanged)
    Q_PROPERTY(QString currentText READ currentText NOTIFY linesChanged)
    Q_PROPERTY(QString nextText READ nextText NOTIFY linesChanged)

public:
    static constexpr int kMaxRetries = 3;

    explicit LandscapeLyricPreviewController(QObject* parent = nullptr);
    explicit LandscapeLyricPreviewController(Clock& clock, QObject* parent = nullptr);
    ~LandscapeLyricPreviewController() override;

    MusicProvider* music() const { return m_music; }
    void setMusic(MusicProvider* music);
    LyricSource* lyrics() const { return m_lyrics; }
    void setLyrics(LyricSource* lyrics);

    bool shown() const { return m_index >= 0; }
    int currentIndex() const { return m_index; }
    QString previousText() const { return lineText(m_index - 1); }
    QString currentText() const { return lineText(m_index); }
    QString nextText() const { return lineText(m_index + 1); }
    bool retryPending() const { return m_retryTimer && m_retryTimer->isActive(); }

    // Loads for what plays now (after the page's first frame).
    Q_INVOKABLE void start();

    // A lyricist or producer line, or "title - artist", that is no lyric.
    static bool isCreditLine(const QString& text, const QString& title, const QString& artist);
    // The line current at `positionMs`; -1 before the first line or without lines.
    static int visibleIndex(const std::optional<LyricModel>& lyric, qint64 positionMs);

signals:
    void collaboratorsChanged();
    void linesChanged();

private:
    void handleMusicChanged();
    void refreshIndex();
    QCoro::Task<> load();
    void scheduleRetry();
    QString lineText(int index) const;

    QPointer<MusicProvider> m_music;
    QPointer<LyricSource> m_lyrics;
    Clock& m_clock;
    bool m_started = false;
    std::optional<LyricPlaybackRequest> m_request;
    std::optional<LyricModel> m_lyric;
    int m_generation = 0;
    int m_retryCount = 0;
    int m_index = -1;
    std::unique_ptr<ClockTimer> m_retryTimer;
};
