/*
 * Declares the dialog's state and the static rules that turn raw measurements into tones and
 * texts. Most properties share stateChanged, so one emission after a run refreshes the verdict,
 * tiles and rows together. The metric getters work from optionals, which keep "not measured"
 * distinct from a measured zero.
 */
#pragma once
#include "app_export.h"
#include "data/models/device/service_info.h"
#include "data/services/session/network_diagnostic_service.h"
#include <QColor>
#include <QObject>
#include <QVariantList>
#include <QCoroTask>
#include <QPointer>
#include <optional>
#include <qqmlregistration.h>

class DevicesServices;
// moc needs the complete type for the DevicesServices* property; this puts the include into the
// generated code, so the header gets by with a forward declaration.
Q_MOC_INCLUDE("presentation/screens/devices/devices_services.h")
class S;

// The network detection dialog: runs the checks for one player and turns the
// results into a verdict, metric tiles and per-step rows.
class APP_EXPORT NetworkDiagnosticController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString deviceName READ deviceName NOTIFY deviceChanged)
    Q_PROPERTY(bool running READ running NOTIFY stateChanged)
    Q_PROPERTY(bool hasResults READ hasResults NOTIFY stateChanged)
    Q_PROPERTY(bool success READ success NOTIFY stateChanged)
    Q_PROPERTY(QString verdictTitle READ verdictTitle NOTIFY stateChanged)
    Q_PROPERTY(bool detailsExpanded READ detailsExpanded WRITE setDetailsExpanded NOTIFY stateChanged)
    Q_PROPERTY(bool hasLatency READ hasLatency NOTIFY stateChanged)
    Q_PROPERTY(QString latencyText READ latencyText NOTIFY stateChanged)
    Q_PROPERTY(QColor latencyColor READ latencyColor NOTIFY stateChanged)
    Q_PROPERTY(bool hasPacketLoss READ hasPacketLoss NOTIFY stateChanged)
    Q_PROPERTY(QString packetLossText READ packetLossText NOTIFY stateChanged)
    Q_PROPERTY(QColor packetLossColor READ packetLossColor NOTIFY stateChanged)
    // [{ success, name, explanation }] in step order.
    Q_PROPERTY(QVariantList steps READ steps NOTIFY stateChanged)
    // The checks run through the connection gateway; the texts come from the feedback.
    Q_PROPERTY(DevicesServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)

public:
    // Ordered from best to worst; toneColor() maps each tone to its colour.
    enum class Tone { green, yellow, orange, red };
    static Tone latencyTone(double ms);
    static Tone packetLossTone(double fraction);
    static QColor toneColor(Tone tone);
    static QString latencyValueText(double ms);
    static QString packetLossValueText(double fraction);
    static QString stepName(const S& s, const QString& step);
    // The overall outcome: whether every step passed, and the headline to show for it.
    struct Verdict {
        bool success = false;
        QString title;
    };
    // Expects at least one result, because an empty list is reported as a success.
    static Verdict verdict(const S& s, const QList<NetworkDiagnosticResult>& results, bool latencyKnown);

    explicit NetworkDiagnosticController(QObject* parent = nullptr);
    DevicesServices* services() const;
    void setServices(DevicesServices* services);

    // The device the dialog checks; QML passes the address and name shown.
    Q_INVOKABLE void setDevice(const QString& name, const QString& address, int port);
    // Replaces the device for the next run; it does not start one.
    void setDevice(const ServiceInfo& device);
    Q_INVOKABLE void runDiagnostic();

    QString deviceName() const { return m_device.name; }
    bool running() const { return m_running; }
    // False during a run as well as before the first one, so the verdict stays hidden until a run
    // has finished.
    bool hasResults() const { return !m_running && !m_results.isEmpty(); }
    bool success() const;
    QString verdictTitle() const;
    bool detailsExpanded() const { return m_detailsExpanded; }
    void setDetailsExpanded(bool expanded);
    bool hasLatency() const { return m_latencyMs.has_value(); }
    QString latencyText() const { return m_latencyMs ? latencyValueText(*m_latencyMs) : QString(); }
    // A missing latency is passed on as NaN and therefore gives red; hasLatency() tells that apart
    // from a slow connection.
    QColor latencyColor() const { return toneColor(latencyTone(m_latencyMs.value_or(qQNaN()))); }
    bool hasPacketLoss() const { return m_packetLoss.has_value(); }
    QString packetLossText() const { return m_packetLoss ? packetLossValueText(*m_packetLoss) : QString(); }
    QColor packetLossColor() const { return toneColor(packetLossTone(m_packetLoss.value_or(qQNaN()))); }
    QVariantList steps() const;

signals:
    void servicesChanged();
    void deviceChanged();
    void stateChanged();

private:
    // Takes its generation by value, to compare it with m_generation once the checks have
    // returned.
    QCoro::Task<> run(quint64 generation);
    S catalogue() const;

    // Not owned; the QPointer turns null when the services object is destroyed. Its use needs the
    // complete type, so the accessors are defined in the .cpp.
    QPointer<DevicesServices> m_services;
    ServiceInfo m_device;
    bool m_running = false;
    bool m_detailsExpanded = false;
    QList<NetworkDiagnosticResult> m_results;
    // In milliseconds; empty until a run delivers "avgLatency".
    std::optional<double> m_latencyMs;
    // A fraction where 1 means 100 %; empty until a run delivers "packetLoss".
    std::optional<double> m_packetLoss;
    // Number of the newest run; only runDiagnostic() raises it.
    quint64 m_generation = 0;
};
