#include "app_main.h"
#include "core/media/artwork_data_decoder.h"
#include "generated_plugin_registrant.h"
#include "platform/memory_release.h"
#include "platform/plugin_registry.h"
#include "window/app_start.h"

// The program calls this once its window has drawn its first frame.
extern "C" Q_DECL_EXPORT int vsnRunApp(AppStart* start) {
    ArtworkDataDecoder::limitReaders();
    PluginRegistry registry;
    registerGeneratedPlugins(&registry);
    releaseStartUpMemoryAfter(15'000);
    return App::main(registry, *start);
}
