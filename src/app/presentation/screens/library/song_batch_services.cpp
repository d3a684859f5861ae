#include "presentation/screens/library/song_batch_services.h"
#include "core/async/clock.h"
#include "my_app.h"

SongBatchServices* SongBatchServices::create(QQmlEngine*, QJSEngine*) {
    return MyApp::forQml(&MyApp::songBatchServices);
}

Clock& SongBatchServices::clock() { return m_clock; }
#include "moc_song_batch_services.cpp"
