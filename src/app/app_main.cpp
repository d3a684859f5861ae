#include "app_main.h"
#include "presentation/widgets/artwork_image_provider.h"
#include "core/log/diagnostic_log_service.h"
#include "providers/locale_provider.h"
#include "platform/preferences_plugin.h"
#include "generated/l10n/qml_catalogue.h"
#include "platform/plugin_registry.h"
#include "platform/quit_signal_watcher.h"
#include <QDateTime>
#include <QDebug>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

namespace App {

int main(PluginRegistry& registry) {
    QElapsedTimer sinceStart;
    sinceStart.start();
    const QDateTime startTime = QDateTime::currentDateTime();
    PluginRegistry::setCurrent(&registry);

    // The log comes first so that every later line, Qt's own warnings and an
    // uncaught error all reach it.
    auto& diagnosticLog = DiagnosticLogService::instance();
    QString logError;
    if (!diagnosticLog.initialize({}, &logError))
        qWarning().noquote() << "[DiagnosticLog] initialization failed:" << logError;
    diagnosticLog.installMessageHandler();
    diagnosticLog.installTerminateHandler();

    QuitSignalWatcher quitWatcher;  // SIGTERM/SIGINT end the app like closing its window

    // The language: the desktop's until the stored choice is read after the first frame.
    LocaleProvider localeProvider(registry.find<PreferencesPlugin>(), LocaleProvider::desktopLocale());
    LocaleProvider::setInstance(&localeProvider);
    QmlCatalogue catalogue(localeProvider);
    QmlCatalogue::setInstance(&catalogue);
    const auto applyLocale = [&localeProvider] {  // number formats and right-to-left layout follow the language
        const QLocale locale(localeProvider.localeName());
        QLocale::setDefault(locale);
        QGuiApplication::setLayoutDirection(locale.textDirection());
    };
    applyLocale();
    QObject::connect(&localeProvider, &LocaleProvider::localeChanged, qApp, applyLocale);

    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreated, &localeProvider, [&localeProvider](QObject* object) {
        if (auto* window = qobject_cast<QQuickWindow*>(object))
            QObject::connect(window, &QQuickWindow::frameSwapped, &localeProvider, &LocaleProvider::loadLocale,
                             Qt::SingleShotConnection);
    });
    engine.addImportPath(QStringLiteral("qrc:/"));
    // Covers: image://artwork/<encoded URL>; the engine owns the provider.
    engine.addImageProvider(QStringLiteral("artwork"), new ArtworkImageProvider(ArtworkImageProvider::defaultLoader()));
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, qApp,
                     [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreated, qApp,
                     [&sinceStart](QObject* object, const QUrl&) {
                         auto* window = qobject_cast<QQuickWindow*>(object);
                         if (!window) return;
                         auto connection = std::make_shared<QMetaObject::Connection>();
                         *connection = QObject::connect(window, &QQuickWindow::frameSwapped, window,
                                                        [connection, &sinceStart] {
                                                            QObject::disconnect(*connection);
                                                            qInfo().noquote() << "[Main] first frame after"
                                                                              << sinceStart.elapsed() << "ms";
                                                        });
                     });
    qInfo().noquote() << "[Main] starting at" << startTime.toString(Qt::ISODateWithMs);
    engine.load(QUrl(QStringLiteral("qrc:/Vessany/main.qml")));
    const int code = QGuiApplication::exec();
    qInfo().noquote() << "[Main] exiting with" << code;
    diagnosticLog.flush();
    PluginRegistry::setCurrent(nullptr);
    return code;
}

}  // namespace App
