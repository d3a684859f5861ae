#pragma once
#include "app_export.h"
#include <QObject>
#include <QSet>
#include <QString>

class WebSocketService;

// The songs the player reported it cannot play ("appleMusicPlaybackState"
// unplayable or skipped) while this object lives, until it plays one of them
// after all: the section's tiles dim them as they dim a song the catalogue
// marks so. Also the song the player says it prepares (a play from its queue,
// the next song after an unplayable one), which no tap here announced: the
// tiles show it preparing beside the list kit's marks.
class APP_EXPORT AppleMusicUnplayableSongs : public QObject {
    Q_OBJECT
public:
    // Listens to `socket`'s text frames until destroyed (none: only `handleFrame`).
    explicit AppleMusicUnplayableSongs(WebSocketService* socket = nullptr, QObject* parent = nullptr);
    ~AppleMusicUnplayableSongs() override;

    bool contains(const QString& songId) const { return m_songs.contains(songId.trimmed()); }
    // Whether the player's last word on `songId` is that it prepares it.
    bool preparing(const QString& songId) const;
    void handleFrame(const QString& text);

signals:
    void changed();

private:
    QSet<QString> m_songs;
    QString m_preparing, m_playing;
    // The hand-over of the last "preparing" or "playing" report: a "failed" one of an older
    // hand-over counts only for the song prepared or played.
    QString m_activeRequest;
};
