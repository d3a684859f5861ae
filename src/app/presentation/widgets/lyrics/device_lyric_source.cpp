#include "presentation/widgets/lyrics/device_lyric_source.h"
#include "my_app.h"

DeviceLyricSource* DeviceLyricSource::create(QQmlEngine*, QJSEngine*) { return MyApp::forQml(&MyApp::lyricSource); }

QCoro::Task<LyricLoadResult> DeviceLyricSource::loadLyricForSong(LyricService::Query query) {
    co_return co_await m_service.loadLyricForSong(std::move(query));
}
