#include "window/material_surfaces.h"
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QMetaMethod>
#include <QPointer>
#include <QQmlAbstractUrlInterceptor>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGNode>
#include <QUrl>
#include <algorithm>

namespace {
class SoftwareElevation final : public QQmlAbstractUrlInterceptor {
public:
    QUrl intercept(const QUrl& url, DataType type) override {
        if (type == QmlFile && url.path().endsWith(QLatin1String("/QtQuick/Controls/Material/impl/ElevationEffect.qml")))
            return QUrl(QStringLiteral("qrc:/VessanyWindow/FlatElevationEffect.qml"));
        return url;
    }
};

// The style's ripple hangs its highlight and waves under a plain group node.
// The software renderer keeps where each node draws by its parent's place, and
// a plain group has none, so a highlight or wave changed on its own is placed
// as if at the window's corner. Walking again from the ripple's own place,
// after the frame's changes and before it is drawn, puts them back.
class RipplePlacementNode final : public QSGNode {
public:
    RipplePlacementNode() { setFlag(UsePreprocess); }
    QDeadlineTimer until;

    void preprocess() override {
        if (until.hasExpired()) return;
        // Above this helper's own place: the nearest node that carries one and
        // is itself placed by a parent that does.
        QSGNode* from = parent() ? parent()->parent() : nullptr;
        while (from && from->type() == QSGNode::BasicNodeType) from = from->parent();
        while (from && from->parent() && from->parent()->type() == QSGNode::BasicNodeType) from = from->parent();
        if (from) from->markDirty(QSGNode::DirtyForceUpdate);
    }
};

// Beside a ripple, for as long as its control shows it (hovered, pressed,
// focused by the keyboard) and while it fades or its wave ends after that.
class RipplePlacement final : public QQuickItem {
    Q_OBJECT
public:
    // The style's longest fade is a third of a second.
    static constexpr qint64 kAfterMs = 600;

    RipplePlacement(QQuickItem* ripple, QQuickItem* control) : QQuickItem(ripple), m_control(control) {
        setFlag(ItemHasContents);
        const QMetaMethod onChange = metaObject()->method(metaObject()->indexOfSlot("refresh()"));
        const QMetaObject* controlType = control->metaObject();
        for (const char* signal : {"hoveredChanged()", "downChanged()", "pressedChanged()", "visualFocusChanged()"})
            if (const int i = controlType->indexOfSignal(signal); i >= 0) connect(control, controlType->method(i), this, onChange);
        refresh();
    }

public slots:
    void refresh() {
        bool shown = false;
        if (m_control)
            for (const char* state : {"hovered", "down", "pressed", "visualFocus"}) shown = shown || m_control->property(state).toBool();
        m_until = shown ? QDeadlineTimer(QDeadlineTimer::Forever) : QDeadlineTimer(kAfterMs);
        update();
    }

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override {
        auto* node = old ? static_cast<RipplePlacementNode*>(old) : new RipplePlacementNode;
        node->until = m_until;
        return node;
    }

private:
    QPointer<QQuickItem> m_control;
    QDeadlineTimer m_until;
};

// The ripples a control draws itself: in its background, indicator or handle,
// not those of the controls it holds (each is met on its own).
void collectRipples(QQuickItem* item, int depth, QList<QQuickItem*>& ripples) {
    for (QQuickItem* child : item->childItems()) {
        if (child->inherits("QQuickMaterialRipple")) ripples.append(child);
        else if (depth > 1 && !child->inherits("QQuickControl")) collectRipples(child, depth - 1, ripples);
    }
}

// A control's ripple is met when the pointer or the keyboard's focus first
// reaches the control, before the control takes the event and lights it.
class RippleWatch final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::HoverEnter:
        case QEvent::MouseButtonPress:
        case QEvent::TouchBegin:
        case QEvent::FocusIn:
            break;
        default:
            return false;
        }
        auto* control = qobject_cast<QQuickItem*>(watched);
        if (!control || !control->inherits("QQuickControl")) return false;
        QList<QQuickItem*> ripples;
        collectRipples(control, 3, ripples);
        for (QQuickItem* ripple : std::as_const(ripples)) {
            const QList<QQuickItem*> beside = ripple->childItems();
            if (std::none_of(beside.begin(), beside.end(), [](QQuickItem* c) { return qobject_cast<RipplePlacement*>(c); }))
                new RipplePlacement(ripple, control);
        }
        return false;
    }
};
}  // namespace

bool MaterialSurfaces::softwareRendererInUse() {
    return QQuickWindow::graphicsApi() == QSGRendererInterface::Software ||
           QQuickWindow::sceneGraphBackend() == u"software" || qEnvironmentVariable("QT_QUICK_BACKEND") == u"software";
}

void MaterialSurfaces::fitTo(QQmlEngine& engine) {
    if (!softwareRendererInUse()) return;
    // Stateless: one for every engine of the process.
    static SoftwareElevation interceptor;
    if (!engine.urlInterceptors().contains(&interceptor)) engine.addUrlInterceptor(&interceptor);
    // One for the process, gone with the application.
    static QPointer<RippleWatch> watch;
    if (auto* app = QCoreApplication::instance(); app && !watch) {
        watch = new RippleWatch(app);
        app->installEventFilter(watch);
    }
}

#include "material_surfaces.moc"
