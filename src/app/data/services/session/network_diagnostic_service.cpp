/*
 * Checks the way from this computer to a device in up to three stages: the local network, a series
 * of timed TCP connects, and one last reachability probe of the same port. runFullDiagnostic
 * chains the stages and returns the results so far at the first failure, so the last entry carries
 * the outcome. Network access goes through replaceable probes and the waits through the injected
 * clock. The constructor fills in each probe the caller left empty, which lets the checks call
 * them without testing first.
 */
#include "data/services/session/network_diagnostic_service.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "core/log/log_categories.h"
#include "core/log/log_redactor.h"
#include "core/net/network_utils.h"
#include "domain/device/network_diagnostic_verdict.h"
#include "platform/connectivity_plugin.h"
#include <QElapsedTimer>
#include <QTcpSocket>
#include <memory>

namespace {
void diagnosticLog(const QString& line) {
    qCDebug(lcSession).noquote() << LogRedactor::redactSensitiveLogText(QStringLiteral("[NetworkDiagnostic] ") + line);
}

// Opens and closes one TCP connection; a refusal ends the wait at once, a
// silent host at the time-out on the injected clock.
QCoro::Task<std::optional<qint64>> timedTcpConnect(Clock& clock, QString host, int port, int timeoutMs) {
    auto socket = std::make_unique<QTcpSocket>();
    auto latch = AsyncLatch::create();
    bool connected = false;
    // Both signals are wired before connectToHost, so an early result cannot be missed. The flag
    // is captured by reference and lives in the coroutine frame, next to the socket that sets it.
    QObject::connect(socket.get(), &QTcpSocket::connected, latch.get(), [&connected, l = latch.get()] {
        connected = true;
        l->open();
    });
    QObject::connect(socket.get(), &QTcpSocket::errorOccurred, latch.get(), [l = latch.get()] { l->open(); });
    QElapsedTimer watch;
    watch.start();
    socket->connectToHost(host, quint16(port));
    // The latch opens on success and on error alike, and the wait also ends at the time-out, so
    // the flag alone tells a connection from the other two endings.
    co_await AsyncLatch::wait(latch, clock, timeoutMs);
    // Read before abort() so that closing the socket is not counted in the latency.
    const qint64 elapsed = watch.elapsed();
    // Drops the socket at once, including an attempt still under way after a time-out.
    socket->abort();
    if (!connected) co_return std::nullopt;
    co_return elapsed;
}
}  // namespace

QString NetworkDiagnosticResult::toString() const {
    QStringList parts;
    // QVariantMap iterates in key order, so the text does not depend on insertion order: deviceIp
    // comes before devicePort, and that before packetLoss.
    for (auto it = data.cbegin(); it != data.cend(); ++it) parts << it.key() + QStringLiteral(": ") + it.value().toString();
    return QStringLiteral("NetworkDiagnosticResult(success: ") + (success ? "true" : "false") + QStringLiteral(", step: ") +
           step + QStringLiteral(", message: ") + message + QStringLiteral(", data: ") +
           (data.isEmpty() ? QStringLiteral("null") : u'{' + parts.join(QStringLiteral(", ")) + u'}') + u')';
}

// The clock and the plugin are kept by reference and pointer, not owned, so both must outlive the
// service. The plugin may be null.
NetworkDiagnosticService::NetworkDiagnosticService(Clock& clock, ConnectivityPlugin* connectivity, Probes probes)
    : m_clock(clock), m_connectivity(connectivity), m_probes(std::move(probes)) {
    if (!m_probes.localAddress) m_probes.localAddress = [] { return NetworkUtils::getLocalIPAddress(); };
    // The default reaches the clock through this, so the service must stay alive until a running
    // connect has finished.
    if (!m_probes.timedConnect)
        m_probes.timedConnect = [this](QString host, int port, int timeoutMs) {
            return timedTcpConnect(m_clock, std::move(host), port, timeoutMs);
        };
    if (!m_probes.tcpReachable) m_probes.tcpReachable = &NetworkUtils::isTcpReachable;
}

QCoro::Task<QList<NetworkDiagnosticResult>> NetworkDiagnosticService::runFullDiagnostic(ServiceInfo device) {
    QList<NetworkDiagnosticResult> results{checkLocalNetwork()};
    // The list starts with the local check's result, so last() always has an entry. A failure here
    // returns one result, a failure in the next check two, and a complete run three.
    if (!results.last().success) co_return results;
    results << co_await checkIpConnectivity(device.address, int(device.port));
    if (!results.last().success) co_return results;
    results << co_await checkPortAndProtocol(device.address, int(device.port));
    co_return results;
}

NetworkDiagnosticResult NetworkDiagnosticService::checkLocalNetwork() {
    diagnosticLog(QStringLiteral("步骤1：检查本机网络基础"));
    const QList<ConnectivityPlugin::Result> kinds =
        m_connectivity ? m_connectivity->checkConnectivity() : QList<ConnectivityPlugin::Result>{};
    const bool lan = ConnectivityPlugin::hasLan(kinds);
    // The address is asked for only when a LAN is present; otherwise the verdict gets none.
    const auto local = lan ? m_probes.localAddress() : std::nullopt;
    const QString step = NetworkDiagnosticVerdict::localNetworkStep(lan, local);
    NetworkDiagnosticResult r;
    r.step = step;
    if (step == u"step1_wifi_check") {
        r.message = QStringLiteral("未连接WiFi，请打开WiFi并连接到局域网");
    } else if (step == u"step1_ip_check") {
        r.message = QStringLiteral("IP获取失败，请检查WiFi连接或重启路由器");
    } else if (step == u"step1_ip_invalid") {
        // Reading *local relies on the verdict giving this step, or a passing one, only when an
        // address exists. A step name not matched in this chain lands in the last branch and
        // counts as success, so a new failure step needs its own branch.
        r.message = QStringLiteral("IP地址无效(") + *local + QStringLiteral(")，请重启路由器或重新连接WiFi");
    } else {
        diagnosticLog(QStringLiteral("本机网络检查通过: IP=") + *local + QStringLiteral(", RSSI="));
        r.success = true;
        r.message = QStringLiteral("本机网络正常");
        r.data = {{QStringLiteral("localIp"), *local}};
    }
    return r;
}

QCoro::Task<NetworkDiagnosticResult> NetworkDiagnosticService::checkIpConnectivity(QString ip, int port) {
    diagnosticLog(QStringLiteral("步骤3：检查IP层连通性 - ") + ip + u':' + QString::number(port));
    QList<std::optional<qint64>> samples;
    // The attempts run one after another. With 3 attempts of up to 2000 ms and 2 pauses of 500 ms,
    // a silent host takes about 7 seconds.
    for (int n = 1; n <= kAttempts; ++n) {
        const auto ms = co_await m_probes.timedConnect(ip, port, kAttemptTimeoutMs);
        samples << ms;
        diagnosticLog(QStringLiteral("Ping #") + QString::number(n) + QStringLiteral(": ") +
                      (ms ? QString::number(*ms) + QStringLiteral("ms") : QStringLiteral("超时")));
        // No pause follows the last attempt, as nothing is left to space out.
        if (n < kAttempts) co_await m_clock.sleep(kAttemptPauseMs);
    }
    const auto latency = NetworkDiagnosticVerdict::summarise(samples);
    NetworkDiagnosticResult r;
    // Filled before the outcome is known, so a failed result also carries the address and the
    // loss.
    r.data = {{QStringLiteral("deviceIp"), ip}, {QStringLiteral("devicePort"), port},
              {QStringLiteral("packetLoss"), latency.packetLoss}};
    // One successful attempt is enough to pass: two time-outs and one connection still give
    // success, with the loss reported in the data.
    if (latency.successCount == 0) {
        r.step = QStringLiteral("step3_all_timeout");
        r.message = QStringLiteral("设备IP无法触达（全部超时），请检查：\n1. 设备是否已开机\n2. 设备IP是否已变动\n3. 路由器防火墙设置");
        co_return r;
    }
    // packetLoss is a fraction, turned into a percentage only for the log; the data map keeps the
    // fraction.
    diagnosticLog(QStringLiteral("IP连通性检查通过: 平均延迟=") + QString::number(latency.avgLatencyMs, 'f', 1) +
                  QStringLiteral("ms, 丢包率=") + QString::number(latency.packetLoss * 100, 'f', 1) + u'%');
    r.success = true;
    r.step = QStringLiteral("step3_complete");
    r.message = QStringLiteral("IP连通性正常");
    r.data.insert(QStringLiteral("avgLatency"), latency.avgLatencyMs);
    r.data.insert(QStringLiteral("successCount"), latency.successCount);
    r.data.insert(QStringLiteral("totalCount"), latency.totalCount);
    co_return r;
}

QCoro::Task<NetworkDiagnosticResult> NetworkDiagnosticService::checkPortAndProtocol(QString ip, int port) {
    diagnosticLog(QStringLiteral("步骤4：检查端口与协议握手 - ") + ip + u':' + QString::number(port));
    // The probe answers only yes or no, so whatever made it answer no is reported under the one
    // refused step below.
    const bool reachable = co_await m_probes.tcpReachable(ip, port, kPortTimeoutMs);
    NetworkDiagnosticResult r;
    r.data = {{QStringLiteral("deviceIp"), ip}, {QStringLiteral("devicePort"), port}};
    if (reachable) {
        diagnosticLog(QStringLiteral("端口与协议检查通过"));
        r.success = true;
        r.step = QStringLiteral("step4_complete");
        r.message = QStringLiteral("端口与协议正常");
    } else {
        r.step = QStringLiteral("step4_tcp_refused");
        r.message = QStringLiteral("TCP连接被拒绝，可能原因：\n1. 设备服务未启动\n2. 设备服务崩溃\n3. 端口号不正确");
    }
    co_return r;
}
