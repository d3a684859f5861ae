/*
 * Brings up one settings page for a test: start() builds the fake player, the providers over it
 * and the window, in that order, and returns false at the first step it finds failed. The other
 * methods use what it stored, so they need a start() that returned true. Clicks enter through the
 * window; what they caused is read back from the request bodies the fake player received.
 */
#include "settings_page_stage.h"
#include "presentation/widgets/app_clock.h"
#include "data/services/device_api/device_settings_api.h"
#include "qml_item_search.h"
#include "screen_capture.h"
#include <QJsonDocument>
#include <QQuickWindow>

namespace {
// pushPage returns the pushed item so that start() can reach it. The empty initialItem lies under
// the page because StackView does not pop its last item.
const QByteArray kPageWindow = R"(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Vessany
ApplicationWindow {
    visible: true
    locale: Qt.locale(LocaleProvider.localeName)
    LayoutMirroring.enabled: LocaleProvider.rightToLeft
    LayoutMirroring.childrenInherit: true
    Material.theme: Material.Dark
    color: "#081721"
    function pushPage(url) { return stack.push(url, {}, StackView.Immediate) }
    function popPage() { stack.pop(StackView.Immediate) }
    StackView { id: stack; anchors.fill: parent; initialItem: Item {} }
    ToastHost {}
}
)";
}  // namespace

bool SettingsPageStage::start(const QString& pageUrl, QSize size, const QString& language) {
    if (!api.start()) return false;
    device.install(api.player);
    provider = std::make_unique<DeviceSettingsProvider>(
        DeviceSettingsProvider::Services{*api.clients->deviceSettings, *api.api, ws.service, api.clock});
    provider->setHttpMainConnectionChecker([] { return true; });
    audio = std::make_unique<DeviceAudioProvider>(DeviceAudioProvider::Services{*provider, ws.service, api.clock});
    switches = std::make_unique<DeviceOutputSwitchesProvider>(*provider);
    pcmUpsampling = std::make_unique<PcmUpsamplingProvider>(*provider);
    provider->bindAudioDevice(QStringLiteral("sn:SN-1"));
    // An empty result and one holding false both differ from true, so either ends the start before
    // a window exists.
    if (QmlItemSearch::awaitTask(provider->requestDeviceSettings()) != std::optional<bool>(true)) return false;
    screen.app().localeProvider().setLanguageTag(language);
    window = screen.show(kPageWindow, size);
    if (!window) return false;
    QVariant pushed;
    {
        const AppClock served(api.clock);  // the page's controller runs on the test's clock
        QMetaObject::invokeMethod(window, "pushPage", Q_RETURN_ARG(QVariant, pushed), Q_ARG(QVariant, QUrl(pageUrl)));
    }
    // If the push yields no item, the cast gives null and the start fails.
    page = qobject_cast<QQuickItem*>(pushed.value<QObject*>());
    if (!page) return false;
    // A page without a controller of its own shows what the test hands it.
    controller = page->property("controller").value<QObject*>();
    if (controller) {
        // Each collaborator the controller takes: the settings and its jobs.
        const QList<std::pair<const char*, QVariant>> collaborators = {
            {"settings", QVariant::fromValue(provider.get())},
            {"audio", QVariant::fromValue(audio.get())},
            {"switches", QVariant::fromValue(switches.get())},
            {"upsampling", QVariant::fromValue(pcmUpsampling.get())}};
        // setProperty() with an undeclared name would add a dynamic property, so names the
        // controller's class lacks are skipped.
        for (const auto& [name, value] : collaborators)
            if (controller->metaObject()->indexOfProperty(name) >= 0) controller->setProperty(name, value);
    }
    return true;
}

// StackView destroys an item it created from a URL once popped, so `page` must not be used
// afterwards.
void SettingsPageStage::popPage() { QMetaObject::invokeMethod(window, "popPage"); }

QQuickItem* SettingsPageStage::item(const QString& name) const {
    return QmlItemSearch::find(window->contentItem(), name);
}

// True says that the click was sent, not that the item reacted to it.
bool SettingsPageStage::click(const QString& name, double fx) {
    QQuickItem* target = item(name);
    if (!target) return false;
    QTest::mouseClick(window, Qt::LeftButton, {}, QmlItemSearch::pointIn(target, fx));
    return true;
}

QList<QJsonObject> SettingsPageStage::commands() const {
    QList<QJsonObject> list;
    // A body that is not a JSON object still adds an empty object, keeping the list's count and
    // order those of the bodies.
    for (const QByteArray& body : FakeSettingsDevice::commandBodies(api.player))
        list << QJsonDocument::fromJson(body).object();
    return list;
}

QString SettingsPageStage::shot(const QString& name) const { return ScreenCapture::save(window, name, 400); }
