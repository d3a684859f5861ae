/*
 * Stands in for the session a foreground poll talks to, answering from public fields a test may
 * change at any time. The three playback reads first log themselves in `calls`, then wait at
 * `gate` if one is set, and only then look at their field. A test can therefore see that a read is
 * out, change the state, and open the gate to have the new value returned. Registration is logged
 * too but answers without waiting.
 */
#pragma once
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "data/services/session/foreground_poll_session.h"
#include <QStringList>

// The poll's view of a session, scripted: state fields, canned answers, a
// record of the reads, and an optional gate that holds every read until the
// test opens it (to change the device while an answer is out).
class FakeForegroundPollSession final : public ForegroundPollSession {
public:
    // Keeps a reference to the clock, which has to outlive this session and any read still
    // waiting.
    explicit FakeForegroundPollSession(Clock& clock) : m_clock(clock) {}

    bool primaryControl = true;
    std::optional<ServiceInfo> device = ServiceInfo({}, QStringLiteral("Player"), QStringLiteral("_vsn._tcp"),
                                                    QStringLiteral("player.local"), QStringLiteral("127.0.0.9"), 5000,
                                                    std::nullopt, QStringLiteral("SN-1"));
    QStringList features;
    bool musicListActive = false;
    bool dacActive = false;
    std::optional<NowPlayingSnapshot> snapshot;
    std::optional<CurrentPlaylistItem> currentItem;
    std::optional<QJsonObject> progress;
    bool registrationResult = true;
    std::shared_ptr<AsyncLatch> gate;
    QStringList calls;

    bool isPrimaryControlAvailable() const override { return primaryControl; }
    std::optional<ServiceInfo> currentDevice() const override { return device; }
    std::optional<ServiceCapabilities> serviceCapabilities() const override {
        ServiceCapabilities capabilities;
        // Listed features are set to true; others are absent rather than false.
        for (const QString& feature : features) capabilities.features.insert(feature, true);
        return capabilities;
    }
    bool isMusicListRequestActive() const override { return musicListActive; }
    bool isDacSessionActive() const override { return dacActive; }

    QCoro::Task<std::optional<NowPlayingSnapshot>> getNowPlayingV2(bool skip) override {
        // The flag is logged as a number, so a call with skip set reads "nowPlayingV2(1)".
        calls << QStringLiteral("nowPlayingV2(%1)").arg(skip);
        co_await held();
        // A copy: the canned answer stays for the next cycle.
        co_return std::optional<NowPlayingSnapshot>(snapshot);
    }
    QCoro::Task<std::optional<CurrentPlaylistItem>> getCurrentPlayingMusic(bool skip) override {
        calls << QStringLiteral("currentPlaying(%1)").arg(skip);
        co_await held();
        co_return std::optional<CurrentPlaylistItem>(currentItem);
    }
    QCoro::Task<std::optional<MusicProgress>> getMusicProgress() override {
        calls << QStringLiteral("progress");
        co_await held();
        // Parsed from the JSON on each read, after the gate; no JSON set means no progress.
        co_return progress ? std::optional<MusicProgress>(MusicProgress::fromJson(*progress)) : std::nullopt;
    }
    QCoro::Task<bool> ensureHttpMainConnectionRegistration(QString reason, bool force) override {
        calls << QStringLiteral("register(%1,%2)").arg(reason).arg(force);
        co_return registrationResult;
    }

    // `device` must hold a value here, since an empty optional may not be dereferenced.
    void setSerial(const QString& serial) { device->sn = serial; }

private:
    QCoro::Task<> held() {
        // The gate is looked at when the read starts, so setting one later does not hold a read
        // that has already passed.
        if (gate) co_await AsyncLatch::wait(gate, m_clock, -1);
    }
    Clock& m_clock;
};
