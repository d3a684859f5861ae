#pragma once
#include "app_export.h"
#include <QObject>
#include <QSet>
#include <QString>

class WebSocketService;

enum class AppleMusicVisualPlaybackState { idle, preparing, playing, unplayable };

// What a song tile of the Apple Music section shows, from the player's
// "appleMusicPlaybackState" frames: the song it prepares, the one it plays,
// and every song it reported unplayable while this object lives.
class APP_EXPORT AppleMusicTilePlayback : public QObject {
    Q_OBJECT
public:
    // Listens to `socket`'s text frames until destroyed (none: only `handleFrame`).
    explicit AppleMusicTilePlayback(WebSocketService* socket = nullptr, QObject* parent = nullptr);
    ~AppleMusicTilePlayback() override;

    // `catalogUnplayable`: the song's own record says it cannot be played.
    AppleMusicVisualPlaybackState resolveVisualState(const QString& songId, bool catalogUnplayable) const;
    bool isPreparing(const QString& songId) const;
    bool isPlaying(const QString& songId) const;
    bool isRuntimeUnplayable(const QString& songId) const;
    QString activeRequestId() const { return m_activeRequestId; }

    void handleFrame(const QString& text);

signals:
    void changed();

private:
    bool shouldAccept(const QString& requestId, const QString& songId, const QString& state) const;

    QString m_activeRequestId;
    QString m_preparingSongId;
    QString m_playingSongId;
    QSet<QString> m_unplayable;
};
