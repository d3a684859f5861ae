#pragma once
#include "api_test_fixture.h"
#include "data/services/device_api/device_settings_api.h"
#include "fake_settings_device.h"
#include "frames_delivered.h"
#include "providers/device_audio_provider.h"
#include "providers/device_output_switches_provider.h"
#include "providers/device_settings_provider.h"
#include "providers/pcm_upsampling_provider.h"
#include "providers/split_screen_input_provider.h"
#include "web_socket_service_harness.h"
#include <QTest>
#include <memory>

// A settings provider and the jobs that follow its binding, over a fake
// player's HTTP side and a real WebSocket client; the test decides whether
// the HTTP main connection counts as usable.
struct DeviceSettingsStage {
    static inline const QString kKey = QStringLiteral("sn:SN-1");
    ApiTestFixture api;
    FakeSettingsDevice device;
    WebSocketServiceHarness ws;
    bool httpUp = true;
    std::unique_ptr<DeviceSettingsProvider> provider;
    std::unique_ptr<DeviceAudioProvider> audio;
    std::unique_ptr<DeviceOutputSwitchesProvider> switches;
    std::unique_ptr<PcmUpsamplingProvider> upsampling;
    std::unique_ptr<SplitScreenInputProvider> splitScreen;

    bool start(bool withWebSocket = false) {
        if (!api.start()) return false;
        device.install(api.player);
        provider = std::make_unique<DeviceSettingsProvider>(DeviceSettingsProvider::Services{
            *api.clients->deviceSettings, *api.api, ws.service, api.clock});
        provider->setHttpMainConnectionChecker([this] { return httpUp; });
        audio = std::make_unique<DeviceAudioProvider>(DeviceAudioProvider::Services{*provider, ws.service, api.clock});
        switches = std::make_unique<DeviceOutputSwitchesProvider>(*provider);
        upsampling = std::make_unique<PcmUpsamplingProvider>(*provider);
        splitScreen = std::make_unique<SplitScreenInputProvider>(*provider);
        provider->bindAudioDevice(kKey);
        if (withWebSocket && !ws.connectTo(api.player.webSocketUrl())) return false;
        return true;
    }
    bool loadSettings() { return ApiTestFixture::await(provider->requestDeviceSettings()); }
    bool loadAudioStatus() { return ApiTestFixture::await(audio->requestAudioStatus()); }
    QList<QByteArray> commands() const { return FakeSettingsDevice::commandBodies(api.player); }
    QStringList settingsFrames() const {
        QStringList frames;
        for (const QString& f : api.player.framesReceived())
            if (f.contains(u"changeDevicesSettings")) frames.append(f);
        return frames;
    }
    // Advances the clock by `ms` once something waits exactly that long.
    bool advanceWhenWaiting(qint64 ms) {
        if (!QTest::qWaitFor([&] { return api.clock.nextDueMs() == api.clock.nowMs() + ms; }, 5000)) return false;
        api.clock.advance(ms);
        return true;
    }
    // Everything sent so far has landed: every request has had its answer and,
    // with the link up, a frame sent last has reached the player (frames keep
    // their order), so a request or frame that should not have been made shows.
    bool settle() {
        if (!QTest::qWaitFor([this] { return api.openRequests() == 0; }, 30'000)) return false;
        return ws.service.status() != WebSocketConnectionStatus::connected || framesDelivered(ws.service, api.player);
    }
};
