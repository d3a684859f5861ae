#pragma once
#include "app_export.h"
#include <QColor>
#include <QObject>
#include <qqmlregistration.h>

// How a scan folder's status reads: the device's own Chinese literals map to
// catalogue texts and colours; any other value (one a producer already
// translated) is shown as it came, in grey.
class APP_EXPORT ScanFolderRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr QRgb kScanned = 0xFF52C8FF;
    static constexpr QRgb kScanning = 0xFF66BB6A;
    static constexpr QRgb kFailed = 0xFFEF5350;
    static constexpr QRgb kOther = 0xFFBDBDBD;

    using QObject::QObject;

    // The catalogue key of the status, or empty when it is shown unchanged.
    Q_INVOKABLE static QString statusMessageKey(const QString& status);
    Q_INVOKABLE static QColor statusColor(const QString& status);
    // The options of the folder sheet, in order.
    Q_INVOKABLE static QStringList optionKeys() { return {QStringLiteral("scan"), QStringLiteral("play_all"), QStringLiteral("delete")}; }
    // The progress strip's share of the card's width; 0 hides it.
    Q_INVOKABLE static double progressFraction(int progress) { return qBound(0, progress, 100) / 100.0; }
};
