#pragma once
#include "app_export.h"
#include <QObject>
#include <QSet>
#include <QString>

class WebSocketService;

// The songs the player reported it cannot play ("appleMusicPlaybackState"
// unplayable or skipped) while this object lives, until it plays one of them
// after all: the section's tiles dim them as they dim a song the catalogue
// marks so. What prepares and plays is the list kit's marks'.
class APP_EXPORT AppleMusicUnplayableSongs : public QObject {
    Q_OBJECT
public:
    // Listens to `socket`'s text frames until destroyed (none: only `handleFrame`).
    explicit AppleMusicUnplayableSongs(WebSocketService* socket = nullptr, QObject* parent = nullptr);
    ~AppleMusicUnplayableSongs() override;

    bool contains(const QString& songId) const { return m_songs.contains(songId.trimmed()); }
    void handleFrame(const QString& text);

signals:
    void changed();

private:
    QSet<QString> m_songs;
};
