#include "app_main.h"
#include "core/media/artwork_data_decoder.h"
#include "generated_plugin_registrant.h"
#include "platform/plugin_registry.h"
#include "window/app_start.h"
#include <QCoreApplication>
#include <QTimer>
#include <malloc.h>

// The program calls this once its window has drawn its first frame.
extern "C" Q_DECL_EXPORT int vsnRunApp(AppStart* start) {
    ArtworkDataDecoder::limitReaders();
    PluginRegistry registry;
    registerGeneratedPlugins(&registry);
    // What start-up built and dropped (QML compilation, first replies) goes
    // back to the system once the first screen has settled.
    QTimer::singleShot(std::chrono::seconds(15), qApp, [] { malloc_trim(0); });
    return App::main(registry, *start);
}
