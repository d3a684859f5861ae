#pragma once
#include "app_export.h"
#include <QObject>
#include <QString>
#include <qqmlregistration.h>

// The dB volume row of the group card: what it shows of the value its caller
// gives, and what a slider position reports. The row keeps no dragged value.
class APP_EXPORT MultiRoomVolumeController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int volumeDb READ volumeDb WRITE setVolumeDb NOTIFY volumeDbChanged)
    Q_PROPERTY(int shownDb READ shownDb NOTIFY volumeDbChanged)
    Q_PROPERTY(QString valueText READ valueText NOTIFY volumeDbChanged)

public:
    static constexpr int kMinDb = -64;
    static constexpr int kMaxDb = 0;

    using QObject::QObject;

    int volumeDb() const { return m_volumeDb; }
    void setVolumeDb(int db);
    int shownDb() const { return clampDb(m_volumeDb); }
    QString valueText() const { return textFor(shownDb()); }

    // The whole dB a slider position stands for: halves away from zero, within -64..0.
    Q_INVOKABLE static int reportedDb(double sliderValue);
    static int clampDb(int db);
    // "-21 dB", "0 dB".
    static QString textFor(int db);

signals:
    void volumeDbChanged();

private:
    int m_volumeDb = 0;
};
