#pragma once
#include "app_export.h"
#include <QObject>
#include <QPointer>
#include <qqmlregistration.h>

class QWindow;

// Whether the window an item lives in is on screen: shown, not minimised, and
// exposed. A window the window manager unmapped (another workspace, a
// compositor that stopped drawing it) stays visible and windowed but gets an
// expose event saying it is no longer exposed; animations follow that too.
// Attached: `WindowExposure.exposed` on any item (or window).
class APP_EXPORT WindowExposure : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("WindowExposure is an attached property")
    QML_ATTACHED(WindowExposure)
    Q_PROPERTY(bool exposed READ exposed NOTIFY exposedChanged)

public:
    explicit WindowExposure(QObject* attachee);
    static WindowExposure* qmlAttachedProperties(QObject* object) { return new WindowExposure(object); }

    bool exposed() const { return m_exposed; }

signals:
    void exposedChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(QWindow* window);
    void refresh();

    QPointer<QWindow> m_window;
    bool m_exposed = false;
};
