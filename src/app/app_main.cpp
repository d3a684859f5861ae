#include "app_main.h"
#include "my_app.h"
#include "core/log/diagnostic_log_service.h"
#include "data/services/device_api/api_service.h"
#include "presentation/widgets/artwork_image_provider.h"
#include "providers/locale_provider.h"
#include "platform/event_loop_exit_guard.h"
#include "platform/plugin_registry.h"
#include "platform/quit_signal_watcher.h"
#include <QDateTime>
#include <QDebug>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include "core/log/log_categories.h"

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

        QQuickStyle::setStyle(QStringLiteral("Material"));
        QQmlApplicationEngine engine;
        QObject::connect(&engine, &QQmlApplicationEngine::objectCreated, &localeProvider,
                         [&localeProvider](QObject* object) {
                             if (auto* window = qobject_cast<QQuickWindow*>(object))
                                 QObject::connect(window, &QQuickWindow::frameSwapped, &localeProvider,
                                                  &LocaleProvider::loadLocale, Qt::SingleShotConnection);
                         });
        engine.addImportPath(QStringLiteral("qrc:/"));
        // Covers: image://artwork/<encoded URL>; the engine owns the provider.
        engine.addImageProvider(QStringLiteral("artwork"),
                                new ArtworkImageProvider(ArtworkImageProvider::loaderFor(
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
                                                  exitGuard.registerAgain();
                                              },
                                              Qt::SingleShotConnection);
                         });
        qCInfo(lcApp).noquote() << "[Main] starting at" << startTime.toString(Qt::ISODateWithMs);
        engine.load(QUrl(QStringLiteral("qrc:/Vessany/main.qml")));
        code = QGuiApplication::exec();
        qCInfo(lcApp).noquote() << "[Main] exiting with" << code;
    }
    PluginRegistry::setCurrent(nullptr);
    return code;
}

}  // namespace App
