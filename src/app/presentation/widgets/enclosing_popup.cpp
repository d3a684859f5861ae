#include "presentation/widgets/enclosing_popup.h"
#include <QMetaMethod>
#include <QQuickItem>

namespace {
// Qt Quick Controls' popup type is private; its class name is public.
bool isPopup(const QObject* object) { return object && object->inherits("QQuickPopup"); }
}  // namespace

EnclosingPopup::EnclosingPopup(QObject* attachee) : QObject(attachee), m_item(qobject_cast<QQuickItem*>(attachee)) {
    track();
}

void EnclosingPopup::track() {
    for (const QMetaObject::Connection& link : std::as_const(m_links)) disconnect(link);
    m_links.clear();
    m_popups.clear();
    // A popup's own item is a child object of the popup, and so is content
    // declared inside it; a delegate's chain reaches the popup's item.
    for (QQuickItem* item = m_item; item; item = item->parentItem()) {
        m_links.append(connect(item, &QQuickItem::parentChanged, this, &EnclosingPopup::track));
        QObject* owner = item->parent();
        if (!isPopup(owner) || m_popups.contains(owner)) continue;
        m_popups.append(owner);
        const QMetaProperty opened = owner->metaObject()->property(owner->metaObject()->indexOfProperty("opened"));
        static const QMetaMethod refreshSlot = staticMetaObject.method(staticMetaObject.indexOfSlot("refresh()"));
        if (opened.hasNotifySignal()) m_links.append(connect(owner, opened.notifySignal(), this, refreshSlot));
    }
    refresh();
}

void EnclosingPopup::refresh() {
    bool opened = true;
    for (const QPointer<QObject>& popup : std::as_const(m_popups))
        opened = opened && popup && popup->property("opened").toBool();
    if (opened == m_opened) return;
    m_opened = opened;
    emit openedChanged();
}
#include "moc_enclosing_popup.cpp"
