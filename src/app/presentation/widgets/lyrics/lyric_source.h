#pragma once
#include "app_export.h"
#include "data/services/lyrics/lyric_service.h"
#include <QCoroTask>
#include <QObject>
#include <qqmlregistration.h>

// Where the lyrics page gets the lyrics of a track: the player, through the
// lyric service, in the app; a script in tests. Never fails: a failure is the
// error state of the answer.
class APP_EXPORT LyricSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("An interface: pages pass DeviceLyricSource.")
public:
    using QObject::QObject;
    virtual QCoro::Task<LyricLoadResult> loadLyricForSong(LyricService::Query query) = 0;
};
