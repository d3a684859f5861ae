/*
 * Gives QML its single access point to the QQ Music service and playback, and turns current-device
 * changes into playerChanged. When the app yields no music provider or no device source, create()
 * returns an object with null service, music and store, so readers must allow for null.
 */
#include "features/qq_music/presentation/qq_music_page_services.h"
#include "data/services/session/current_device_source.h"
#include "features/qq_music/qq_music_service.h"
#include "my_app.h"
#include "platform/preferences_plugin.h"
#include "presentation/navigation/streaming_service_for_qml.h"
#include "providers/music_provider.h"

QqMusicPageServices::QqMusicPageServices(QqMusicService* service, MusicProvider* music, QObject* parent)
    : QObject(parent), m_service(service), m_music(music) {}

QqMusicPageServices* QqMusicPageServices::create(QQmlEngine*, QJSEngine*) {
    auto* service = streamingServiceForQml<QqMusicService>();
    MusicProvider* music = MyApp::forQml(&MyApp::musicProvider);
    CurrentDeviceSource* source = MyApp::pieceForQml(&MyApp::currentDeviceSource);
    if (!music || !source) return new QqMusicPageServices(nullptr, nullptr);
    auto* services = new QqMusicPageServices(service, music);
    services->usePreferenceStore(MyApp::forQml(&MyApp::preferenceStore));
    CurrentDeviceSource& session = *source;
    // The captured session is a reference, so the key can only be read while the device source
    // lives. A missing serial counts as empty.
    const auto keyOf = [&session] {
        const CurrentDevice d = session.currentDeviceValue();
        return d.address + u':' + QString::number(d.port) + u':' + d.serial.value_or(QString());
    };
    // Starts from the device current now, so a notice that leaves address, port and serial as they
    // were emits nothing.
    session.observeCurrentDevice(services, [services, keyOf, last = keyOf()]() mutable {
        const QString key = keyOf();
        if (key == last) return;
        last = key;
        emit services->playerChanged();
    });
    return services;
}
#include "moc_qq_music_page_services.cpp"
