/*
 * Gives QML the batch services object that MyApp supplies through forQml.
 */
#include "presentation/screens/library/song_batch_services.h"
#include "my_app.h"

SongBatchServices* SongBatchServices::create(QQmlEngine*, QJSEngine*) {
    return MyApp::forQml(&MyApp::songBatchServices);
}
#include "moc_song_batch_services.cpp"
