#include "features/qq_music/presentation/qq_music_page_services.h"
#include "data/services/session/current_device_source.h"
#include "features/qq_music/qq_music_service.h"
#include "my_app.h"
#include "platform/preferences_plugin.h"
#include "presentation/navigation/streaming_service_for_qml.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "providers/music_provider.h"

QqMusicPageServices::QqMusicPageServices(QqMusicService* service, MusicProvider* music, QObject* parent)
    : QObject(parent), m_service(service), m_music(music) {
    if (m_music) {
        connect(m_music, &MusicProvider::appTrackChanged, this, &QqMusicPageServices::playbackChanged);
        connect(m_music, &MusicProvider::trackChanged, this, &QqMusicPageServices::playbackChanged);
        connect(m_music, &MusicProvider::contractChanged, this, &QqMusicPageServices::playbackChanged);
    }
    if (StreamingPlayFeedback* feedback = m_service ? m_service->playFeedback() : nullptr)
        connect(feedback, &StreamingPlayFeedback::changed, this, &QqMusicPageServices::playbackChanged);
}

QqMusicPageServices* QqMusicPageServices::create(QQmlEngine*, QJSEngine*) {
    auto* service = streamingServiceForQml<QqMusicService>();
    MusicProvider* music = MyApp::forQml(&MyApp::musicProvider);
    CurrentDeviceSource* source = MyApp::pieceForQml(&MyApp::currentDeviceSource);
    if (!music || !source) return new QqMusicPageServices(nullptr, nullptr);
    auto* services = new QqMusicPageServices(service, music);
    services->usePreferenceStore(MyApp::forQml(&MyApp::preferenceStore));
    CurrentDeviceSource& session = *source;
    const auto keyOf = [&session] {
        const CurrentDevice d = session.currentDeviceValue();
        return d.address + u':' + QString::number(d.port) + u':' + d.serial.value_or(QString());
    };
    session.observeCurrentDevice(services, [services, keyOf, last = keyOf()]() mutable {
        const QString key = keyOf();
        if (key == last) return;
        last = key;
        emit services->playerChanged();
    });
    return services;
}
#include "moc_qq_music_page_services.cpp"
