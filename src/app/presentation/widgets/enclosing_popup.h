#pragma once
#include "app_export.h"
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <qqmlregistration.h>

class QQuickItem;

// Whether every popup an item sits in (a dialog, a drawer, a sheet) is open:
// false from the moment one starts to close until it has opened again; true
// for an item in no popup. A popup takes its content out of the window before
// it hides it, so an indicator that stops on `visible` alone stops outside the
// window, where Qt 6.4 never ends its fade-out and keeps the window drawing.
// Attached: `EnclosingPopup.opened`, for a component that cannot name the
// popup it is used in (`running: visible && EnclosingPopup.opened && …`).
class APP_EXPORT EnclosingPopup : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("EnclosingPopup is an attached property")
    QML_ATTACHED(EnclosingPopup)
    Q_PROPERTY(bool opened READ opened NOTIFY openedChanged)

public:
    explicit EnclosingPopup(QObject* attachee);
    static EnclosingPopup* qmlAttachedProperties(QObject* object) { return new EnclosingPopup(object); }

    bool opened() const { return m_opened; }

signals:
    void openedChanged();

private slots:
    void refresh();

private:
    // Follows the item's ancestors again: a popup moves its content into the
    // window's overlay when it opens and out of it when it has closed.
    void track();

    QPointer<QQuickItem> m_item;
    QList<QPointer<QObject>> m_popups;
    QList<QMetaObject::Connection> m_links;
    bool m_opened = true;
};
