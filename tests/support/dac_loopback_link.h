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
    // The DACs the app keeps, stored as it stores them.
    void saveDacRecords(const QList<QJsonObject>& records) {
        QJsonArray all;
        for (const QJsonObject& record : records) all.append(record);
        m_prefs->setValue("dac_configured_devices", QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Compact)));
    }
};
