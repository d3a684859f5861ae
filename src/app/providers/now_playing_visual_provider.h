#pragma once
#include "app_export.h"
#include "data/models/library/music_model.h"
#include "data/models/streaming/third_party_music_info.h"
#include "providers/now_playing_artwork_processing.h"
#include "providers/now_playing_artwork_source.h"
#include "providers/now_playing_visual_state.h"
#include <QColor>
#include <QCoroTask>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <qqmlregistration.h>

class Clock;
class ClockTimer;
class MusicProvider;
class QJSEngine;
class QQmlEngine;

// Turns the current track into one artwork image and a two-colour palette for
// every player surface. Artwork is committed only together with its palette;
// until then (and when nothing resolves) the grey fallback shows.
class APP_EXPORT NowPlayingVisualProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool hasTrack READ hasTrack NOTIFY changed)
    Q_PROPERTY(bool hasVisualState READ hasVisualState NOTIFY changed)
    Q_PROPERTY(bool isFallback READ isFallback NOTIFY changed)
    Q_PROPERTY(int revision READ revision NOTIFY changed)
    Q_PROPERTY(QString artworkKey READ artworkKey NOTIFY changed)
    Q_PROPERTY(QString cacheKey READ cacheKey NOTIFY changed)
    Q_PROPERTY(QString artworkSource READ artworkSource NOTIFY changed)
    Q_PROPERTY(QString blurredArtworkSource READ blurredArtworkSource NOTIFY changed)
    Q_PROPERTY(QVariantList colors READ colorList NOTIFY changed)
    Q_PROPERTY(QVariant baseColor READ baseColorValue NOTIFY changed)
    Q_PROPERTY(QVariant cardBackgroundColor READ cardBackgroundColorValue NOTIFY changed)
    Q_PROPERTY(QVariant primaryContentColor READ primaryContentColorValue NOTIFY changed)
    Q_PROPERTY(QVariant secondaryContentColor READ secondaryContentColorValue NOTIFY changed)

public:
    static const QList<QColor>& fallbackPalette();
    static constexpr int kMaxRetries = 3;
    static constexpr qint64 kRetryDelaysMs[kMaxRetries] = {1000, 3000, 10000};

    // The root gives the real artwork steps; tests give their own.
    NowPlayingVisualProvider(MusicProvider& music, Clock& clock, NowPlayingArtworkSource& artwork,
                             NowPlayingArtworkProcessing& processing, QObject* parent = nullptr);
    ~NowPlayingVisualProvider() override;
    static NowPlayingVisualProvider* create(QQmlEngine*, QJSEngine*);

    void updateNowPlaying(const std::optional<MusicModel>& track, const std::optional<ThirdPartyMusicInfo>& info);
    void dispose();

    bool hasTrack() const { return m_hasTrack; }
    const std::optional<NowPlayingVisualState>& visualState() const { return m_visualState; }
    bool hasVisualState() const { return m_visualState.has_value(); }
    bool isFallback() const { return !m_visualState || m_visualState->isFallback; }
    int revision() const { return m_visualState ? m_visualState->revision : 0; }
    QString artworkKey() const { return m_visualState ? m_visualState->artworkKey : QString(); }
    QString cacheKey() const { return m_visualState ? m_visualState->cacheKey : QString(); }
    QString artworkSource() const;
    QString blurredArtworkSource() const;
    QVariantList colorList() const;
    bool isResolving() const { return m_isResolving; }
    int retryAttempt() const { return m_retryAttempt; }

    std::optional<QColor> baseColor() const;
    std::optional<QColor> cardBackgroundColor() const;
    std::optional<QColor> primaryContentColor() const;
    std::optional<QColor> secondaryContentColor() const;
    static QColor blendWithDarkOverlay(const QColor& color);
    static bool isLightColor(const QColor& color);
    QVariant baseColorValue() const { return optionalColorValue(baseColor()); }
    QVariant cardBackgroundColorValue() const { return optionalColorValue(cardBackgroundColor()); }
    QVariant primaryContentColorValue() const { return optionalColorValue(primaryContentColor()); }
    QVariant secondaryContentColorValue() const { return optionalColorValue(secondaryContentColor()); }

    // Pure pieces, public for tests.
    static std::optional<QString> songIdentity(const std::optional<MusicModel>& track,
                                               const std::optional<ThirdPartyMusicInfo>& info);
    static QString normalizeArtworkIdentity(const QString& source);
    static std::optional<QString> preferredRealtimeArtwork(const std::optional<ThirdPartyMusicInfo>& info);

    // The committed images by id ("art/<revision>/<width>", "blur/<revision>");
    // any thread, for the image provider.
    QImage imageForId(const QString& id) const;

    // The picture is kept large only while a page that draws it large is open
    // (each holds it while it is); otherwise at the small size Home reads it at.
    static constexpr int kSmallArtworkSide = 256;
    void holdLargeArtwork();
    void releaseLargeArtwork();
    int keptArtworkSide() const;

signals:
    void changed();

private:
    static QVariant optionalColorValue(const std::optional<QColor>& c) { return c ? QVariant(*c) : QVariant(); }
    struct Resolved {
        QString cacheKey;
        QImage artwork;
    };
    struct Candidate {
        QString key;
        std::function<QCoro::Task<std::optional<Resolved>>()> load;
    };

    void handleMusicChanged();
    QString visualInputSignature(const std::optional<MusicModel>& track,
                                 const std::optional<ThirdPartyMusicInfo>& info) const;
    std::optional<Candidate> selectArtwork(const std::optional<MusicModel>& track,
                                           const std::optional<ThirdPartyMusicInfo>& info, const QString& signature);
    QCoro::Task<std::optional<QImage>> safeResolveArtwork(QString source);
    void startResolution(const Candidate& candidate);
    QCoro::Task<> runResolution(Candidate candidate, quint64 version);
    bool isCurrentRequest(quint64 version, const QString& key) const;
    void finishResolution(const Candidate& candidate, quint64 version, bool succeeded);
    void scheduleRetry(const QString& failedKey);
    void commitResolved(const Resolved& resolved, const QImage& blurred, const Candidate& candidate,
                        const QList<QColor>& colors);
    bool commitFallback(const std::optional<QString>& songIdentity);
    void invalidateResolution();
    bool clearVisualState();
    bool hasCommittedArtworkFor(const QString& songIdentity) const;
    void refitArtwork();
    QCoro::Task<> runRefit(int revision, quint64 refit);
    void publishArtwork(const QImage& artwork);

    MusicProvider& m_music;
    Clock& m_clock;
    NowPlayingArtworkSource& m_artwork;
    NowPlayingArtworkProcessing& m_processing;
    bool m_hasTrack = false;
    std::optional<QString> m_songIdentity;
    std::optional<QString> m_signature;
    std::optional<QString> m_realtimeArtworkIdentity;
    std::optional<QString> m_activeArtworkKey;
    std::optional<NowPlayingVisualState> m_visualState;
    std::optional<Candidate> m_pendingCandidate;
    std::unique_ptr<ClockTimer> m_retryTimer;
    int m_retryAttempt = 0;
    quint64 m_resolutionVersion = 0;
    int m_revision = 0;
    bool m_isResolving = false;
    bool m_isDisposed = false;
    int m_largeHolds = 0;
    // What the committed picture was read from, to read it again larger.
    std::optional<Candidate> m_committedCandidate;
    bool m_artworkReduced = false;
    quint64 m_refitVersion = 0;
    mutable QMutex m_publishedLock;
    int m_publishedRevision = 0;
    QImage m_publishedArtwork;
    QImage m_publishedBlur;
};
