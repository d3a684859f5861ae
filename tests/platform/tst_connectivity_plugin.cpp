#include "core/net/network_interface_info.h"
#include "platform/connectivity_plugin.h"
#include <QSignalSpy>
#include <QTest>

namespace {
class ScriptedInterfaces : public NetworkInterfaceSource {
public:
    QList<NetworkInterfaceInfo> interfaces() const override { return {}; }
};

// The machine's answer, chosen by the test.
class ScriptedConnectivity : public ConnectivityPlugin {
public:
    using ConnectivityPlugin::ConnectivityPlugin;
    QList<Result> answer{Result::None};
    QList<Result> checkConnectivity() const override { return answer; }
};
}  // namespace

class TestConnectivityPlugin : public QObject {
    Q_OBJECT
private slots:
    void reportsOnlyRealChangesWhenTheInterfacesChange() {
        auto interfaces = std::make_unique<ScriptedInterfaces>();
        ScriptedInterfaces* source = interfaces.get();
        ScriptedConnectivity plugin(std::move(interfaces));
        QSignalSpy spy(&plugin, &ConnectivityPlugin::connectivityChanged);
        using Result = ConnectivityPlugin::Result;

        // An answer the real interfaces never give, so it differs from the first reading.
        plugin.answer = {Result::Bluetooth};
        QVERIFY(spy.isEmpty());  // nothing is read until the interfaces say so
        emit source->changed();
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).value<QList<Result>>(), QList<Result>{Result::Bluetooth});
        emit source->changed();
        QCOMPARE(spy.size(), 1);  // same answer: no report
        plugin.answer = {Result::Ethernet, Result::Vpn};
        emit source->changed();
        QCOMPARE(spy.size(), 2);
        QCOMPARE(spy.at(1).at(0).value<QList<Result>>(), (QList<Result>{Result::Ethernet, Result::Vpn}));
    }
};

QTEST_GUILESS_MAIN(TestConnectivityPlugin)
#include "tst_connectivity_plugin.moc"
