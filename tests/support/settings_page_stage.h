#pragma once
#include "api_test_fixture.h"
#include "fake_settings_device.h"
#include "providers/device_audio_provider.h"
#include "providers/device_output_switches_provider.h"
#include "providers/device_settings_provider.h"
#include "providers/pcm_upsampling_provider.h"
#include "qml_screen_stage.h"
#include "web_socket_service_harness.h"
#include <QJsonObject>
#include <QList>
#include <QSize>
#include <memory>

class QQuickItem;
class QQuickWindow;

// One page of the player's settings, pushed into a window that mirrors in
// right-to-left languages, over a loopback fake player's settings. The page's
// controller is built on this stage's fake clock and handed its providers.
struct SettingsPageStage {
    ApiTestFixture api;
    FakeSettingsDevice device;
    WebSocketServiceHarness ws;
    std::unique_ptr<DeviceSettingsProvider> provider;
    std::unique_ptr<DeviceAudioProvider> audio;
    std::unique_ptr<DeviceOutputSwitchesProvider> switches;
    std::unique_ptr<PcmUpsamplingProvider> pcmUpsampling;
    QmlScreenStage screen;
    QQuickWindow* window = nullptr;
    QQuickItem* page = nullptr;
    QObject* controller = nullptr;  // the page's "controller", if it has one

    // Installs `device` on the fake (set its fields first), reads the
    // settings, then pushes `pageUrl` in `language`.
    bool start(const QString& pageUrl, QSize size, const QString& language = QStringLiteral("en"));
    void popPage();
    QQuickItem* item(const QString& name) const;
    // A mouse click at fractions of the named item's size.
    bool click(const QString& name, double fx = 0.5);
    // The settings commands the player received, in order.
    QList<QJsonObject> commands() const;
    QString shot(const QString& name) const;
};
