#pragma once
#include "app_export.h"
#include "data/services/ble/ble_setup_error.h"
#include "data/services/ble/fsapi_reply.h"
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

// The DAC's FSAPI in its binary form over Bluetooth LE: node addresses,
// request frames and the reading of one complete reply frame. No I/O; the
// only state is the frame counter that every request builder shares.
class APP_EXPORT FsapiProtocol {
public:
    static constexpr quint32 kListFromStart = 0xFFFFFFFFu;
    static constexpr quint32 kRsaPublicKeyAddress = 0x1010A200u;
    static constexpr quint32 kSetupStateAddress = 0x10115010u;
    static constexpr quint32 kWlanScanAddress = 0x10106204u;
    static constexpr quint32 kConnectionStatusAddress = 0x10106221u;
    // The most a SET frame's 16-bit length field can declare.
    static constexpr qsizetype kMaxSetValueBytes = 0xFFFF;

    // NODE_ADDRESS_MAP: node name to its 32-bit address.
    static const QHash<QString, quint32>& nodeAddressMap();
    static BleOutcome<quint32> nodeAddress(const QString& node);

    static BleOutcome<QByteArray> buildGetRequest(const QString& node);
    // `value` is an integer for "u8", "e8" and "u32", a text for "c8".
    static BleOutcome<QByteArray> buildSetRequest(const QString& node, const QVariant& value, const QString& type);
    // The Wi-Fi scan list, fields 1 to 3, after `key`.
    static QByteArray buildGetListRequest(quint32 key);
    // A LIST_GET_NEXT frame asking for fields 1..fieldCount with a given id.
    static QByteArray buildListRequest(quint8 frameId, quint32 listAddress, quint32 key, int fieldCount);
    static BleOutcome<QByteArray> encodeValueData(const QVariant& value, const QString& type);

    static BleOutcome<FsapiReply> parseResponse(const QByteArray& frame);

    // Frame ids run 1..255 and wrap to 1: id 0 marks notifications.
    static quint8 nextFrameId();
    // Sets the id the next build starts after (tests of the wrap).
    static void setLastFrameId(quint8 id);
};
