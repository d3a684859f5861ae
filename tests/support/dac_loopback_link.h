#pragma once
#include "dac_link_parts.h"
#include "data/services/dac/dac_net_remote_client.h"
#include "fake_clock.h"
#include "fake_netremote_dac.h"
#include "platform/preferences_plugin.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <functional>
#include <QtTest/QTest>
#include <memory>

// A test's base: a fake DAC on loopback and the app's DAC link over it, on the
// fake clock, built anew by each test (`startDacLink()`). The test's cleanup
// lets them go in the order its exchanges need.
class DacLoopbackLink {
protected:
    FakeClock m_clock;
    QNetworkAccessManager m_network;
    std::unique_ptr<PreferencesPlugin> m_prefs;
    std::unique_ptr<DacNetRemoteClient> m_client;
    std::unique_ptr<DacLinkParts> m_dacs;
    std::unique_ptr<FakeNetRemoteDac> m_dac;

    // Fresh preferences, client and link, and the fake DAC listening; false when it could not.
    bool startDacLink() {
        m_prefs = std::make_unique<PreferencesPlugin>();
        m_client = std::make_unique<DacNetRemoteClient>(m_network, m_clock);
        m_dacs = std::make_unique<DacLinkParts>(DacDeviceStateStore(*m_prefs), *m_client, m_clock);
        m_dac = std::make_unique<FakeNetRemoteDac>();
        return m_dac->start();
    }
    // Requests of the app's client not yet ended: a request counts from the
    // moment the app makes it, so one set off by a clock step shows at once.
    qsizetype openReplies() const { return m_network.findChildren<QNetworkReply*>().size(); }
    // Every open request ended: answered, failed or cancelled and let go.
    bool repliesEnded() {
        return QTest::qWaitFor([this] { return openReplies() == 0; }, 30'000);
    }
    // The same at a test's end, the fake clock stepping while a request stays
    // open: the network stack can leave a read to a DAC that went without an
    // answer, and the client's own time limit ends it, as the real clock does
    // in the app. Else that read would outlive its test and fail every later one.
    bool repliesUnwound() {
        const QDeadlineTimer deadline(60'000);
        while (!QTest::qWaitFor([this] { return openReplies() == 0; }, 250)) {
            if (deadline.hasExpired()) return false;
            m_clock.advance(500);
        }
        return true;
    }
    // Moves the fake clock on in steps of `stepMs` until `done` holds, at most
    // `steps` steps. A step is taken only while no request is on the wire, so
    // a reply that is slow on a busy machine never reads as a DAC that timed out.
    bool advanceUntil(const std::function<bool()>& done, int steps = 800, qint64 stepMs = 25) {
        const QDeadlineTimer deadline(60'000);
        for (int taken = 0; !done();) {
            if (deadline.hasExpired()) return false;
            if (openReplies() == 0) {
                if (taken++ == steps) return false;
                m_clock.advance(stepMs);
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        return true;
    }
    // The DACs the app keeps, stored as it stores them.
    void saveDacRecords(const QList<QJsonObject>& records) {
        QJsonArray all;
        for (const QJsonObject& record : records) all.append(record);
        m_prefs->setValue("dac_configured_devices", QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Compact)));
    }
};
