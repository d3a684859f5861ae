#pragma once
#include "app_export.h"
#include "data/services/dac/dac_audio_format_info.h"
#include "data/services/dac/dac_device_identity.h"
#include "data/services/dac/dac_output_port.h"
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

// In dispatch order; the command byte of each query and report is 100 + position.
enum class DacTunnelCommandType { audioFormat, outputPort, identity, volume, unknown };

// One payload of the DAC's tunnel node: a query or setting the app writes, or
// a report the DAC answers with. Everything but the bytes is read from them.
class APP_EXPORT DacTunnelMessage {
public:
    static inline const QString kNode = QStringLiteral("netRemote.platform.tunnel.app");

    // None for bytes that read as nothing.
    static std::optional<DacTunnelMessage> fromRaw(const QVariant& raw);
    static std::optional<DacTunnelMessage> fromBytes(QList<int> bytes);

    static QList<int> buildAudioFormatQuery() { return {100}; }
    static QList<int> buildOutputPortQuery() { return {101}; }
    static QList<int> buildIdentityQuery() { return {102}; }
    static QList<int> buildVolumeQuery() { return {103}; }
    static int protocolVolumeFromPercent(double fraction);
    static QList<int> buildVolumeFromPercent(double fraction);
    static std::optional<QList<int>> bytesFromRaw(const QVariant& raw);
    static bool matchesNode(const QString& node);

    const QList<int>& bytes() const { return m_bytes; }
    int command() const { return m_bytes.isEmpty() ? -1 : m_bytes.first(); }
    DacTunnelCommandType type() const;
    QString commandHex() const;
    QString byteLabel() const;
    std::optional<DacAudioFormatInfo> audioInfo() const;
    std::optional<DacOutputPort> outputPort() const;
    std::optional<DacDeviceIdentity> identity() const;
    std::optional<int> volumeProtocolValue() const;
    bool isValidReport() const;

private:
    explicit DacTunnelMessage(QList<int> bytes) : m_bytes(std::move(bytes)) {}
    QList<int> m_bytes;
};
