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
#include "platform/event_loop_exit_guard.h"
#include "platform/plugin_registry.h"
#include "platform/quit_signal_watcher.h"
#include "platform/window_state_keeper.h"
#include <QDateTime>
#include <QDebug>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>
#include "core/log/log_categories.h"
#include "data/services/media_sync/cover_palette_extractor.h"
#include "providers/app_orientation_mode.h"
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

int main(PluginRegistry& registry) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    const QDateTime startTime = QDateTime::currentDateTime();
    PluginRegistry::setCurrent(&registry);
    int code = 0;
    {
        // The root opens the diagnostic log before anything else and closes
        // it after everything else; all it owns ends before this block does,
        // so nothing with a timer or a thread is left to static destructors.
        MyApp app(registry);
        g_entryErrorLog = &app.diagnosticLog();
        g_entryPreviousTerminate = std::set_terminate(recordUncaughtThenTerminate);
        app.coverPalette().clearCache();
        app.orientationMode().initialize();

        // The desktop's reduce-animations choice, followed while the app runs
        // (asked for once the window is loaded, below).
        std::unique_ptr<DesktopMotionSetting> desktopMotion;

        QuitSignalWatcher quitWatcher;  // SIGTERM/SIGINT end the app like closing its window
        // Losing the display makes Qt call exit() under the running threads.
        EventLoopExitGuard exitGuard([&app] { app.diagnosticLog().flush(); });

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
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // The window comes back where it was left (declared before the
        // engine: it outlives the window it follows).
        WindowStateKeeper windowState(app.preferenceStore());
        QQmlApplicationEngine engine;
        engine.setInitialProperties(windowState.initialProperties());
        QObject::connect(&engine, &QQmlApplicationEngine::objectCreated, &windowState,
                         [&windowState](QObject* object) { windowState.track(qobject_cast<QWindow*>(object)); });
        QObject::connect(&engine, &QQmlApplicationEngine::objectCreated, &localeProvider,
                         [&localeProvider](QObject* object) {
                             if (auto* window = qobject_cast<QQuickWindow*>(object))
                                 QObject::connect(window, &QQuickWindow::frameSwapped, &localeProvider,
                                                  &LocaleProvider::loadLocale, Qt::SingleShotConnection);
                         });
        engine.addImportPath(QStringLiteral("qrc:/"));
        // Errors of the UI toolkit reach the log too; the engine still prints them as before.
        QObject::connect(&engine, &QQmlApplicationEngine::warnings, qApp, [&app](const QList<QQmlError>& errors) {
            for (const QQmlError& error : errors)
                app.diagnosticLog().record(DiagnosticLogService::Level::Error,
                                           QStringLiteral("[QuorvexError] ") + error.toString() + u'\n');
        });
        // Covers: image://artwork/<encoded URL>; the engine owns the provider.
        engine.addImageProvider(QStringLiteral("artwork"),
                                new ArtworkImageProvider(ArtworkImageProvider::loaderFor(
                                    app.deviceArtwork(), app.api().network())));
        engine.addImageProvider(QStringLiteral("nowplaying"), new NowPlayingImageProvider(app.nowPlayingVisual()));
        engine.addImageProvider(QLatin1String(NowPlayingArtworkImageProvider::kProviderId), new NowPlayingArtworkImageProvider());
        engine.addImageProvider(QLatin1String(RoundedCoverImages::kProviderId),
                                new RoundedCoverImageProvider(&engine, ArtworkImageProvider::loaderFor(
                                                                           app.deviceArtwork(), app.api().network())));
        QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, qApp,
                         [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
        QObject::connect(&engine, &QQmlApplicationEngine::objectCreated, qApp,
                         [&sinceStart, &exitGuard](QObject* object, const QUrl&) {
                             auto* window = qobject_cast<QQuickWindow*>(object);
                             if (!window) return;
                             // frameSwapped comes from the render thread and is queued: a single-shot
                             // connection is cut when the first one is emitted, so one line is written.
                             QObject::connect(window, &QQuickWindow::frameSwapped, window,
                                              [&sinceStart, &exitGuard] {
                                                  qCInfo(lcApp).noquote() << "[Main] first frame after"
                                                                    << sinceStart.elapsed() << "ms";
                                                  qCInfo(lcApp).noquote()
                                                      << QStringLiteral("[StartupTiming] First Quorvex frame rendered in ") +
                                                             QString::number(sinceStart.elapsed()) +
                                                             QStringLiteral("ms after main()");
                                                  exitGuard.registerAgain();
                                              },
                                              Qt::SingleShotConnection);
                         });
        qCInfo(lcApp).noquote() << "[Main] starting at" << startTime.toString(Qt::ISODateWithMs);
        qCInfo(lcApp).noquote() << "[StartupTiming] main() entered" << sinceStart.elapsed() << "ms ago, loading the window";
        engine.load(QUrl(QStringLiteral("qrc:/Vessany/main.qml")));
        // Opening the session bus blocks until it answers: not on the way to the
        // window. The portal's answers were never waited for.
        if (DesktopMotionSetting::sessionBusExists())
            QTimer::singleShot(0, &engine, [&desktopMotion] {
                desktopMotion = std::make_unique<DesktopMotionSetting>(MotionPreference::instance(), QDBusConnection::sessionBus());
                desktopMotion->start();
            });
        code = QGuiApplication::exec();
        qCInfo(lcApp).noquote() << "[Main] exiting with" << code;
        std::set_terminate(g_entryPreviousTerminate);
        g_entryErrorLog = nullptr;
    }
    PluginRegistry::setCurrent(nullptr);
    return code;
}

}  // namespace App
