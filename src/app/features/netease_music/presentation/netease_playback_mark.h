#pragma once
#include "app_export.h"
#include "features/netease_music/presentation/netease_sheet_screens.h"
#include <QObject>
#include <QPointer>
#include <qqmlregistration.h>

class RegistryRowMarks;

// The mark of one NetEase song ("idle", "preparing", "playing") as the
// service's marks read it: the song the player reports, or the pending play,
// known by the song's id (never by its title).
class APP_EXPORT NetEasePlaybackMark : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(NetEaseSheetScreens* screens READ screens WRITE setScreens NOTIFY inputsChanged REQUIRED)
    Q_PROPERTY(QString songId MEMBER m_songId NOTIFY inputsChanged)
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
    QPointer<RegistryRowMarks> m_marks;
    QString m_songId;
    QString m_playback = QStringLiteral("idle");
};
