#pragma once
#include "app_export.h"
#include "presentation/widgets/lyrics/lyric_source.h"

class QJSEngine;
class QQmlEngine;

// The app's lyric source: the root builds one over its lyric service.
class APP_EXPORT DeviceLyricSource : public LyricSource {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit DeviceLyricSource(LyricService& service, QObject* parent = nullptr)
        : LyricSource(parent), m_service(service) {}
    static DeviceLyricSource* create(QQmlEngine*, QJSEngine*);

    QCoro::Task<LyricLoadResult> loadLyricForSong(LyricService::Query query) override;

private:
    LyricService& m_service;
};
