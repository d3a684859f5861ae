#include "qml_screen_stage.h"
#include "platform/web_rtc_plugin.h"
#include "platform/preferences_plugin.h"
#include "providers/locale_provider.h"
#include "qml_warning_guard.h"
#include "quick_items.h"
#include "presentation/navigation/app_navigator.h"
#include "window/material_surfaces.h"
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlProperty>
#include <QQuickWindow>
#include <QTest>
#include <QThread>

const QByteArray QmlScreenStage::kShellWindow = R"(
    import QtQuick
    import QtQuick.Controls
    import QtQuick.Controls.Material
    import Vessany
    ApplicationWindow {
        visible: true
        Material.theme: Material.Dark
        color: ThemeProvider.pageBackgroundColor
        AppStackView {
            isRoot: true
            anchors.fill: parent
            initialItem: MainTabView { objectName: "shell"; initialIndex: 0 }
        }
        // The app's toasts, on the overlay as the app's own window hosts them.
        ToastHost {}
    }
)";

QByteArray QmlScreenStage::mirroringShellWindow(int initialIndex) {
    return QByteArray(R"(
    import QtQuick
    import QtQuick.Controls
    import QtQuick.Controls.Material
    import Vessany
    ApplicationWindow {
        visible: true
        locale: Qt.locale(LocaleProvider.localeName)
        LayoutMirroring.enabled: LocaleProvider.rightToLeft
        LayoutMirroring.childrenInherit: true
        Material.theme: ThemeProvider.isLight ? Material.Light : Material.Dark
        color: ThemeProvider.pageBackgroundColor
        AppStackView {
            isRoot: true
            anchors.fill: parent
            initialItem: MainTabView { objectName: "shell"; initialIndex: %1 }
        }
        ToastHost {}
    }
)").replace("%1", QByteArray::number(initialIndex));
}

namespace {
// The stage whose app answers QuickItems::pressRefused().
const QmlScreenStage* g_pressRefusalOwner = nullptr;
PluginRegistry& withPreferences(PluginRegistry& registry, const QmlScreenStage::Platform& platform) {
    if (platform) platform(registry);
    registry.registrarFor(QStringLiteral("preferences"))->addPlugin(std::make_unique<PreferencesPlugin>());
    // The remote screen's stack, loaded from beside the App library as the app loads it.
    WebRtcPlugin::registerWith(registry.registrarFor(QStringLiteral("WebRtcPlugin")));
    return registry;
}

// Xvfb's software GL never waits for a vertical blank, so a window that
// animates draws again every few milliseconds and each frame costs the
// rasteriser the whole window. The render thread is held to a display of
// `hz` (60 unless a test asks for less), as on a real screen. Benchmarks time
// their frames as they come.
void paceFramesAsADisplay(QQuickWindow* window, int hz) {
    if (qEnvironmentVariableIsSet("VSN_BENCH")) return;
    auto last = std::make_shared<QElapsedTimer>();  // touched by the render thread only
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [window, last, hz] {
            if (QThread::currentThread() == window->thread()) return;  // a GUI-thread loop is left as it is
            const qint64 frameNs = 1'000'000'000 / hz;
            if (last->isValid())
                if (const qint64 left = frameNs - last->nsecsElapsed(); left > 0) QThread::usleep(static_cast<unsigned long>(left / 1000));
            last->start();
        },
        Qt::DirectConnection);
}
// The app's own window mirrors itself, every page and the overlay in a right-to-left
// language. A test's window reads the same way, whatever its own QML says, so a page in
// Arabic is drawn here as a user meets it.
void followReadingDirection(QQuickWindow* window, const LocaleProvider& locale) {
    const auto apply = [window, &locale] {
        QQmlContext* context = qmlContext(window);
        QQmlProperty(window, QStringLiteral("LayoutMirroring.childrenInherit"), context).write(true);
        QQmlProperty(window, QStringLiteral("LayoutMirroring.enabled"), context).write(locale.isRightToLeft());
    };
    apply();
    QObject::connect(&locale, &LocaleProvider::localeChanged, window, apply);
}
}  // namespace

QmlScreenStage::QmlScreenStage() : QmlScreenStage({}, LocaleProvider::Locale{"en", "US"}) {}

QmlScreenStage::QmlScreenStage(MyApp::LocalAddressLookup localAddress, const LocaleProvider::Locale& locale,
                               Platform platform, StreamingServicesBuild services)
    : m_app(std::make_unique<MyApp>(withPreferences(m_registry, platform), m_clock, locale, std::move(localAddress),
                                    services)) {
    m_engine.addImportPath(QStringLiteral("qrc:/"));
    MaterialSurfaces::fitTo(m_engine);
    QmlWarningGuard::install();
    // A press while the navigator is still locked by its last push is dropped by the app.
    // The newest stage's app is the one on screen; a stage made before it ends later.
    g_pressRefusalOwner = this;
    QuickItems::pressRefused() = [app = m_app.get()](QQuickItem* target) {
        QQuickItem* navigator = AppNavigator::nearestNavigator(target);
        return navigator && app->appNavigator().isTransitionLocked(navigator);
    };
}

MyApp::LocalAddressLookup QmlScreenStage::loopbackIsLan() {
    return [](const QString& target) -> std::optional<QString> {
        // No target asks for this computer's LAN address: here that is loopback too.
        if (target.isEmpty() || target.startsWith(QStringLiteral("127."))) return QStringLiteral("127.0.0.1");
        return std::nullopt;
    };
}

QmlScreenStage::~QmlScreenStage() {
    if (g_pressRefusalOwner != this) return;
    g_pressRefusalOwner = nullptr;
    QuickItems::pressRefused() = nullptr;
}

QQuickWindow* QmlScreenStage::show(const QByteArray& qml, QSize size) {
    QQmlComponent component(&m_engine);
    component.setData(qml, QUrl());
    m_window.reset(component.create());
    auto* window = qobject_cast<QQuickWindow*>(m_window.get());
    if (!window) {
        m_error = component.errorString();
        return nullptr;
    }
    paceFramesAsADisplay(window, m_displayHz);
    followReadingDirection(window, m_app->localeProvider());
    window->resize(size);
    if (!QTest::qWaitForWindowExposed(window)) {
        m_error = QStringLiteral("the window was never shown");
        return nullptr;
    }
    return window;
}

void QmlScreenStage::addWindowSizes() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("default") << QSize(1180, 820) << "1180x820";
    QTest::newRow("narrow") << QSize(420, 860) << "420x860";
}

void QmlScreenStage::addDesktopSizes() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("1440x900") << QSize(1440, 900) << "1440x900";
    QTest::newRow("720x900") << QSize(720, 900) << "720x900";
}

namespace {
void addLanguageRows(std::initializer_list<QSize> sizes) {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("suffix");
    for (const char* language : {"en", "ar"}) {
        for (const QSize size : sizes) {
            const QString suffix = QStringLiteral("%1_%2x%3").arg(QLatin1String(language)).arg(size.width()).arg(size.height());
            QTest::newRow(qPrintable(suffix)) << QString::fromLatin1(language) << size << suffix;
        }
    }
}
}  // namespace

void QmlScreenStage::addLanguageWindowSizes() { addLanguageRows({QSize(1180, 820), QSize(420, 860)}); }

void QmlScreenStage::addDesktopLanguageSizes() { addLanguageRows({QSize(1440, 900), QSize(720, 900)}); }
