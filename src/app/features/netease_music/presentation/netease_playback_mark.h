#pragma once
#include "app_export.h"
#include "features/netease_music/presentation/netease_sheet_screens.h"
#include <QObject>
#include <QPointer>
#include <qqmlregistration.h>

class MusicProvider;

#include "features/netease_music/data/netease_playback_feedback.h"

// The mark of one NetEase song ("idle", "preparing", "playing") over the
// player's now playing and the pending play; once the player reports the
// pending song, that song's mark ends the pending play after the frame.
class APP_EXPORT NetEasePlaybackMark : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(NetEaseSheetScreens* screens READ screens WRITE setScreens NOTIFY inputsChanged REQUIRED)
    Q_PROPERTY(QString songId MEMBER m_songId NOTIFY inputsChanged)
    Q_PROPERTY(QString title MEMBER m_title NOTIFY inputsChanged)
    Q_PROPERTY(QString artist MEMBER m_artist NOTIFY inputsChanged)
    Q_PROPERTY(QString playback READ playback NOTIFY playbackChanged)

public:
    explicit NetEasePlaybackMark(QObject* parent = nullptr);
    NetEaseSheetScreens* screens() const { return m_screens; }
    void setScreens(NetEaseSheetScreens* screens);
    QString playback() const { return m_playback; }

signals:
    void inputsChanged();
    void playbackChanged();

private:
    void refresh();
    void follow();
    QPointer<NetEaseSheetScreens> m_screens;
    QPointer<NetEasePlaybackFeedback> m_feedback;
    QPointer<const MusicProvider> m_music;
    QString m_songId, m_title, m_artist;
    QString m_playback = QStringLiteral("idle");
};
