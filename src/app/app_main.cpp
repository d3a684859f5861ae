#include "app_main.h"
#include "my_app.h"
#include "core/log/diagnostic_log_service.h"
#include "data/services/device_api/api_service.h"
#include "presentation/widgets/now_playing_artwork_image_provider.h"
#include "presentation/widgets/library/rounded_cover_images.h"
#include "presentation/widgets/motion_preference.h"
#include "presentation/widgets/now_playing_image_provider.h"
#include "presentation/widgets/artwork_image_provider.h"
#include "providers/locale_provider.h"
#include "platform/desktop_motion_setting.h"
#include "window/event_loop_exit_guard.h"
#include "platform/plugin_registry.h"
#include "window/quit_signal_watcher.h"
#include "window/app_start.h"
#include "presentation/app/app_window_content.h"
#include "platform/window_state_keeper.h"
#include <QDateTime>
#include <QDebug>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>
#include "core/log/log_categories.h"
#include "data/services/media_sync/cover_palette_extractor.h"
#include "providers/app_orientation_mode.h"
#include <QQmlComponent>
#include <QQmlError>
#include <exception>

namespace {
// Set while the root lives: where the error hooks record.
DiagnosticLogService* g_entryErrorLog = nullptr;
std::terminate_handler g_entryPreviousTerminate = nullptr;

// An exception nobody caught: recorded with our tag, then the log's own
// handler writes its line and aborts as before.
void recordUncaughtThenTerminate() {
    QString what = QStringLiteral("unknown error");
    if (auto current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            what = QString::fromLocal8Bit(e.what());
        } catch (...) {
        }
    }
    if (g_entryErrorLog)
        g_entryErrorLog->record(DiagnosticLogService::Level::Error, QStringLiteral("[UncaughtError] ") + what + u'\n');
    if (g_entryPreviousTerminate) g_entryPreviousTerminate();
    std::abort();
}
}  // namespace

namespace App {

int main(PluginRegistry& registry, AppStart& start) {
    const QDateTime startTime = QDateTime::currentDateTime().addMSecs(-start.sinceMain.elapsed());
    PluginRegistry::setCurrent(&registry);
    int code = 0;
    {
        // The root opens the diagnostic log before anything else and closes
        // it after everything else; all it owns ends before this block does,
        // so nothing with a timer or a thread is left to static destructors.
        // The first pages' types compile on the QML loader's thread while the
        // root is built; the window's loader then finds them compiled.
        auto firstPages = std::make_unique<QQmlComponent>(start.engine, AppWindowContent::contentUrl(),
                                                          QQmlComponent::Asynchronous);
        MyApp app(registry);
        g_entryErrorLog = &app.diagnosticLog();
        g_entryPreviousTerminate = std::set_terminate(recordUncaughtThenTerminate);
        app.coverPalette().clearCache();
        app.orientationMode().initialize();
        qCInfo(lcApp).noquote() << "[Main] starting at" << startTime.toString(Qt::ISODateWithMs);
        // The program wrote its first-frame line to the console before the log
        // existed: the log gets its own copy.
        if (start.firstFrameMs >= 0) {
            app.diagnosticLog().record(DiagnosticLogService::Level::Info,
                                       QStringLiteral("[Main] first frame after %1 ms\n").arg(start.firstFrameMs));
            qCInfo(lcApp).noquote() << QStringLiteral("[StartupTiming] First Quorvex frame rendered in ") +
                                           QString::number(start.firstFrameMs) + QStringLiteral("ms after main()");
        }

        // The desktop's reduce-animations choice, followed while the app runs
        // (asked for once the pages are loaded, below).
        std::unique_ptr<DesktopMotionSetting> desktopMotion;

        // A display lost from now on flushes the log before the process ends.
        EventLoopExitGuard& exitGuard = *start.exitGuard;
        exitGuard.setBeforeExit([&app] { app.diagnosticLog().flush(); });

        // The language: the desktop's until the stored choice is read after the first frame.
        LocaleProvider& localeProvider = app.localeProvider();
        const auto applyLocale = [&localeProvider] {  // number formats and right-to-left layout follow the language
            const QLocale locale(localeProvider.localeName());
            QLocale::setDefault(locale);
            QGuiApplication::setLayoutDirection(locale.textDirection());
        };
        applyLocale();
        QObject::connect(&localeProvider, &LocaleProvider::localeChanged, qApp, applyLocale);

        // The version the settings pages and the update check read.
        QCoreApplication::setApplicationVersion(QStringLiteral(VSN_APP_VERSION));
        // The window, placed by the program where it was left, is followed from
        // here (declared before the engine: it outlives the window it follows).
        WindowStateKeeper windowState(app.preferenceStore());
        std::unique_ptr<QQmlApplicationEngine> engine(start.engine);
        QQuickWindow& window = *start.window;
        windowState.track(&window, start.restoredGeometry);
        // Errors of the UI toolkit reach the log too; the engine still prints them as before.
        QObject::connect(engine.get(), &QQmlApplicationEngine::warnings, qApp, [&app](const QList<QQmlError>& errors) {
            for (const QQmlError& error : errors)
                app.diagnosticLog().record(DiagnosticLogService::Level::Error,
                                           QStringLiteral("[QuorvexError] ") + error.toString() + u'\n');
        });
        // Covers: image://artwork/<encoded URL>; the engine owns the provider.
        engine->addImageProvider(QStringLiteral("artwork"),
                                 new ArtworkImageProvider(ArtworkImageProvider::loaderFor(
                                     app.deviceArtwork(), app.api().network())));
        engine->addImageProvider(QStringLiteral("nowplaying"), new NowPlayingImageProvider(app.nowPlayingVisual()));
        engine->addImageProvider(QLatin1String(NowPlayingArtworkImageProvider::kProviderId),
                                 new NowPlayingArtworkImageProvider());
        engine->addImageProvider(QLatin1String(RoundedCoverImages::kProviderId),
                                 new RoundedCoverImageProvider(engine.get(), ArtworkImageProvider::loaderFor(
                                                                                  app.deviceArtwork(), app.api().network())));
        // The stored language is read once the pages' first frame is on screen.
        QObject::connect(&window, &QQuickWindow::frameSwapped, &localeProvider, &LocaleProvider::loadLocale,
                         Qt::SingleShotConnection);
        // frameSwapped comes from the render thread and is queued: a single-shot
        // connection is cut when the first one is emitted, so one line is written.
        QObject::connect(&window, &QQuickWindow::frameSwapped, &window,
                         [&start, &exitGuard] {
                             qCInfo(lcApp).noquote() << "[StartupTiming] the app's pages drawn"
                                                     << start.sinceMain.elapsed() << "ms after main()";
                             exitGuard.registerAgain();
                         },
                         Qt::SingleShotConnection);
        qCInfo(lcApp).noquote() << "[StartupTiming] App loaded" << start.sinceMain.elapsed()
                                << "ms after main(), loading its pages";
        if (!AppWindowContent::fill(window)) code = 1;
        firstPages.reset();
        // Opening the session bus blocks until it answers: not on the way to the
        // window. The portal's answers were never waited for.
        if (code == 0 && DesktopMotionSetting::sessionBusExists())
            QTimer::singleShot(0, engine.get(), [&desktopMotion] {
                desktopMotion = std::make_unique<DesktopMotionSetting>(
                    [](bool reduced) { MotionPreference::instance().setReducedMotion(reduced); }, QDBusConnection::sessionBus());
                desktopMotion->start();
            });
        // A quit asked for while the app was loading had no event loop to end.
        if (code == 0 && !start.quitWatcher->wasRequested()) code = QGuiApplication::exec();
        qCInfo(lcApp).noquote() << "[Main] exiting with" << code;
        engine.reset();
        exitGuard.setBeforeExit({});
        std::set_terminate(g_entryPreviousTerminate);
        g_entryErrorLog = nullptr;
    }
    PluginRegistry::setCurrent(nullptr);
    return code;
}

}  // namespace App
