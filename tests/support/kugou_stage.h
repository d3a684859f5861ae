#pragma once
#include "core/async/detached_task.h"
#include "data/services/device_api/api_service.h"
#include "data/services/preferences/secure_credential_store.h"
#include "data/services/preferences/streaming_service_settings.h"
#include "fake_clock.h"
#include "fake_current_device.h"
#include "fake_kugou_platform.h"
#include "fake_player.h"
#include "fake_player_kugou.h"
#include "features/kugou_music/data/kugou_music_settings.h"
#include "features/kugou_music/kugou_music_service.h"
#include "platform/preferences_plugin.h"
#include <QNetworkAccessManager>
#include <QEventLoop>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <memory>

// Kugou's client over a loopback player with its Kugou routes and a fake
// open platform over TLS. The service waits on `clock`; the device transport
// keeps the real one, so moving the fake clock fires only the service's waits.
struct KugouStage {
    FakePlayer player;
    FakePlayerKugou kugou{player};
    FakeKugouPlatform platform;
    FakeClock clock{1'000'000, QDateTime::fromSecsSinceEpoch(1'767'268'800)};
    QNetworkAccessManager network;
    FakeCurrentDevice device;
    std::unique_ptr<ApiService> api;
    PreferencesPlugin preferences;
    StreamingServiceSettings settings{preferences};
    SecureCredentialStore credentials{QStringLiteral("VessanyHomeTest"), false};
    std::unique_ptr<KugouMusicService> service;

    bool start(bool withHost = true) {
        if (!player.start() || !platform.start()) return false;
        api = std::make_unique<ApiService>(&network, Clock::system(), [](const QString&) { return QStringLiteral("127.0.0.1"); });
        api->setCurrentDeviceSource(&device);
        device.setPlayer(QStringLiteral("Fake"), player.host(), player.httpPort(), QStringLiteral("sn-1"));
        settings.declare(KugouMusicSettings::keys());
        preferences.setValue(KugouMusicSettings::kApiHost, withHost ? platform.host() : QString());
        service = std::make_unique<KugouMusicService>(
            KugouMusicService::Links{*api, clock, settings, preferences, credentials});
        service->useLoopbackTlsConfiguration(FakeTlsPlatform::clientConfiguration());
        return true;
    }

    // Runs a task to its end. With `moveClock` the fake clock jumps to the service's next wait
    // whenever it waits (only for flows without platform requests, whose time-out runs on it too).
    template <class T>
    std::optional<T> finish(QCoro::Task<T> task, bool moveClock = false, qint64 maxFakeMs = 60'000) {
        auto out = std::make_shared<std::optional<T>>();
        auto run = [](QCoro::Task<T> t, std::shared_ptr<std::optional<T>> o) -> QCoro::Task<> { *o = co_await std::move(t); };
        Async::startDetached(run(std::move(task), out), "kugou test");
        const qint64 start = clock.nowMs();
        QElapsedTimer real;
        real.start();
        while (!*out && real.elapsed() < 20'000 && clock.nowMs() - start <= maxFakeMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (moveClock && !*out && clock.activeTimerCount() > 0 && clock.nextDueMs() > clock.nowMs()) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                if (clock.activeTimerCount() > 0) clock.advance(clock.nextDueMs() - clock.nowMs());
            }
        }
        return *out;
    }
    bool finish(QCoro::Task<> task) {
        auto wrap = [](QCoro::Task<> t) -> QCoro::Task<bool> {
            co_await std::move(t);
            co_return true;
        };
        return finish(wrap(std::move(task))).has_value();
    }

    // As finish(), but the thread sleeps until an event comes instead of polling: for flows
    // that wait on other threads (the service's key pair) and on loopback replies, where a
    // polling loop takes the cores those threads need.
    template <class T>
    std::optional<T> await(QCoro::Task<T> task, int timeoutMs = 20'000) {
        auto out = std::make_shared<std::optional<T>>();
        QEventLoop loop;
        QPointer<QEventLoop> waiting(&loop);
        auto run = [](QCoro::Task<T> t, std::shared_ptr<std::optional<T>> o, QPointer<QEventLoop> l) -> QCoro::Task<> {
            *o = co_await std::move(t);
            if (l) l->quit();
        };
        Async::startDetached(run(std::move(task), out, waiting), "kugou test");
        if (!*out) {
            QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
            loop.exec();
        }
        return *out;
    }
    bool await(QCoro::Task<> task) {
        auto wrap = [](QCoro::Task<> t) -> QCoro::Task<bool> {
            co_await std::move(t);
            co_return true;
        };
        return await(wrap(std::move(task))).has_value();
    }
};
