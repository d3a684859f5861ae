/*
 * Runs the network checks for one device and derives what the dialog shows from their results.
 * runDiagnostic() resets the view state and starts run(), which awaits the connection gateway,
 * picks out the metrics and stores the result list. The verdict and step rows are not stored: they
 * are computed from m_results on each read, with texts from the current catalogue. The static
 * helpers hold the thresholds and the step mapping and use no instance state. A generation counter
 * lets only the newest run publish its results.
 */
#include "presentation/screens/devices/network_diagnostic_controller.h"
#include "app_localizations.h"
#include "core/async/detached_task.h"
#include "presentation/screens/devices/device_screen_gateways.h"
#include "presentation/screens/devices/devices_services.h"
#include "presentation/l10n/network_diagnostic_localizer.h"
#include "presentation/l10n/ui_text_context.h"
#include <QPointer>
#include <cmath>

NetworkDiagnosticController::Tone NetworkDiagnosticController::latencyTone(double ms) {
    // NaN has to be tested explicitly: its comparisons are all false, so it would otherwise fall
    // through to green. Limits belong to the worse tone, so 50 is yellow, 100 orange and 200 red.
    if (std::isnan(ms) || ms >= 200) return Tone::red;
    if (ms >= 100) return Tone::orange;
    if (ms >= 50) return Tone::yellow;
    return Tone::green;
}

NetworkDiagnosticController::Tone NetworkDiagnosticController::packetLossTone(double fraction) {
    // The value is a fraction, not a percentage: 0.05 is yellow, 0.1 orange and 0.3 red. Only a
    // loss of zero or below is green.
    if (std::isnan(fraction) || fraction >= 0.3) return Tone::red;
    if (fraction >= 0.1) return Tone::orange;
    if (fraction > 0) return Tone::yellow;
    return Tone::green;
}

QColor NetworkDiagnosticController::toneColor(Tone tone) {
    switch (tone) {
    case Tone::green: return QColor(0x4C, 0xAF, 0x50);
    case Tone::yellow: return QColor(0xF9, 0xA8, 0x25);  // darker than the others: readable on the dark card
    case Tone::orange: return QColor(0xFF, 0x98, 0x00);
    case Tone::red: return QColor(0xF4, 0x43, 0x36);
    }
    // Reached only for a value outside the enumerators; gives an invalid QColor.
    return {};
}

QString NetworkDiagnosticController::latencyValueText(double ms) {
    return QString::number(qRound64(ms)) + QStringLiteral("ms");
}

QString NetworkDiagnosticController::packetLossValueText(double fraction) {
    // One decimal is kept, so 0.125 becomes "12.5%".
    return QString::number(fraction * 100, 'f', 1) + u'%';
}

QString NetworkDiagnosticController::stepName(const S& s, const QString& step) {
    // Only the start of the step id is compared, so any suffix after the number is accepted. Other
    // ids get the general name. verdict() relies on the same prefixes.
    if (step.startsWith(QStringLiteral("step1"))) return s.networkStepLocalNetwork();
    if (step.startsWith(QStringLiteral("step2"))) return s.networkStepDeviceDiscovery();
    if (step.startsWith(QStringLiteral("step3"))) return s.networkStepIpConnectivity();
    if (step.startsWith(QStringLiteral("step4"))) return s.networkStepPortProtocol();
    return s.networkStepGeneral();
}

NetworkDiagnosticController::Verdict NetworkDiagnosticController::verdict(
    const S& s, const QList<NetworkDiagnosticResult>& results, bool latencyKnown) {
    // all_of is true for an empty list, so no results would count as a pass; success() and
    // verdictTitle() check hasResults() first.
    const bool allPassed = std::all_of(results.begin(), results.end(), [](const auto& r) { return r.success; });
    // When all steps pass without a measured latency, the title vouches only for the local
    // network.
    if (allPassed) return {true, latencyKnown ? s.networkStatusNormal() : s.networkStatusLocalNormal()};
    for (const auto& r : results) {
        // The first failed step with a known prefix sets the title, in list order. A failed step
        // with another id is passed over: after a failed "other", a failed "step3" still gives the
        // connection error. The general error remains when no failed step is recognised.
        if (r.success) continue;
        if (r.step.startsWith(QStringLiteral("step1"))) return {false, s.networkStatusLocalError()};
        if (r.step.startsWith(QStringLiteral("step2"))) return {false, s.networkStatusDiscoveryError()};
        if (r.step.startsWith(QStringLiteral("step3"))) return {false, s.networkStatusConnectionError()};
        if (r.step.startsWith(QStringLiteral("step4"))) return {false, s.networkStatusServiceError()};
    }
    return {false, s.networkStatusGeneralError()};
}

NetworkDiagnosticController::NetworkDiagnosticController(QObject* parent) : QObject(parent) {}

DevicesServices* NetworkDiagnosticController::services() const { return m_services; }

void NetworkDiagnosticController::setServices(DevicesServices* services) {
    if (services == m_services) return;
    m_services = services;
    emit servicesChanged();
    // Verdict titles and step names come from the services' catalogue, so they have to be read
    // again too.
    emit stateChanged();
}

S NetworkDiagnosticController::catalogue() const {
    // Falls back to a default catalogue, so the text getters also work before services are set.
    return m_services && m_services->feedback() ? m_services->feedback()->catalogue() : S();
}

void NetworkDiagnosticController::setDevice(const QString& name, const QString& address, int port) {
    ServiceInfo device;
    device.name = name;
    device.address = address;
    // The address also serves as the host name, since QML passes no separate one.
    device.hostName = address;
    device.port = port;
    setDevice(device);
}

void NetworkDiagnosticController::setDevice(const ServiceInfo& device) {
    m_device = device;
    emit deviceChanged();
}

void NetworkDiagnosticController::runDiagnostic() {
    // run() uses the services and the connection without testing them, so it must be started from
    // here.
    if (!m_services || !m_services->connection()) return;
    m_running = true;
    m_results.clear();
    m_detailsExpanded = false;
    emit stateChanged();
    // Raising the counter makes any earlier run outdated: if run 1 answers after run 2 has
    // started, 1 no longer equals 2 and its results are dropped.
    Async::startDetached(run(++m_generation), "network diagnostic run");
}

QCoro::Task<> NetworkDiagnosticController::run(quint64 generation) {
    QPointer<NetworkDiagnosticController> self(this);
    const QList<NetworkDiagnosticResult> results = co_await m_services->connection()->diagnose(m_device);
    if (!self || generation != m_generation) co_return;  // dialog closed or a newer run started
    // The metrics may sit in any step's data; if several steps carry the same key, the last one
    // wins.
    for (const auto& r : results) {
        if (r.data.contains(QStringLiteral("avgLatency"))) m_latencyMs = r.data.value(QStringLiteral("avgLatency")).toDouble();
        if (r.data.contains(QStringLiteral("packetLoss"))) m_packetLoss = r.data.value(QStringLiteral("packetLoss")).toDouble();
    }
    m_results = results;
    m_running = false;
    emit stateChanged();
}

bool NetworkDiagnosticController::success() const {
    return hasResults() && verdict(catalogue(), m_results, hasLatency()).success;
}

QString NetworkDiagnosticController::verdictTitle() const {
    return hasResults() ? verdict(catalogue(), m_results, hasLatency()).title : QString();
}

void NetworkDiagnosticController::setDetailsExpanded(bool expanded) {
    if (expanded == m_detailsExpanded) return;
    m_detailsExpanded = expanded;
    emit stateChanged();
}

QVariantList NetworkDiagnosticController::steps() const {
    const S s = catalogue();
    const UiTextContext context(s, QLocale(s.localeName()));
    QVariantList rows;
    for (const auto& r : m_results)
        rows.append(QVariantMap{{"success", r.success},
                                {"name", stepName(s, r.step)},
                                {"explanation", r.success ? QString() : localizeNetworkDiagnosticResult(context, r.step)}});
    return rows;
}
#include "moc_network_diagnostic_controller.cpp"
