#pragma once
#include "app_export.h"
#include <QObject>
#include <qqmlregistration.h>

class QQuickItem;

// Where the focus ring stands round a control: outside its edges, unless
// something that clips the control would cut the ring there; then just
// inside them, so the ring is always drawn whole.
class APP_EXPORT FocusRingPlacement : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Whether a ring reaching `reach` points out from `item`'s edges would be cut by what clips it
    // (or by the window's edge), where the item stands now.
    Q_INVOKABLE static bool clipped(QObject* control, double reach);
    static bool clipped(const QQuickItem* item, double reach);
};
