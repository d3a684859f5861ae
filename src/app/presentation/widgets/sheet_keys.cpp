#include "presentation/widgets/sheet_keys.h"
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <algorithm>

namespace {
bool within(const QQuickItem* item, const QQuickItem* frame) {
    for (const QQuickItem* at = item; at; at = at->parentItem())
        if (at == frame) return true;
    return false;
}

bool isButton(const QQuickItem* item) { return item && item->inherits("QQuickAbstractButton"); }

bool isField(const QQuickItem* item) {
    return (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")) && !item->property("readOnly").toBool();
}

bool isChoice(const QQuickItem* item) {
    static const char* const kinds[] = {"QQuickAbstractButton", "QQuickSlider", "QQuickRangeSlider", "QQuickDial",
                                        "QQuickSpinBox",        "QQuickComboBox", "QQuickTumbler"};
    for (const char* kind : kinds)
        if (item->inherits(kind)) return true;
    return isField(item) || item->activeFocusOnTab();
}

void collect(QQuickItem* item, QList<QQuickItem*>& out) {
    for (QQuickItem* child : item->childItems()) {
        if (!child->isVisible() || !child->isEnabled() || child->opacity() <= 0) continue;
        // A choice's own parts (a spin box's field, a button's label) are not stops of their own.
        if (isChoice(child) && child->width() > 0 && child->height() > 0) out << child;
        else collect(child, out);
    }
}

// Whether the arrow along `vertical` is the focused control's own: a field's cursor,
// a slider along its track, a wheel's or a spin box's turn. A button leaves them all.
bool ownsArrow(const QQuickItem* item, bool vertical) {
    if (!item || isButton(item)) return false;
    if (item->inherits("QQuickTextEdit")) return true;
    if (item->inherits("QQuickTextInput")) return !vertical;
    if (item->inherits("QQuickSlider") || item->inherits("QQuickRangeSlider"))
        return (item->property("orientation").toInt() == Qt::Vertical) == vertical;
    if (item->inherits("QQuickSpinBox") || item->inherits("QQuickComboBox") || item->inherits("QQuickTumbler")) return vertical;
    return true;
}
}  // namespace

SheetKeys::SheetKeys(QObject* parent) : QObject(parent) {}

SheetKeys::~SheetKeys() { watchWindow(nullptr); }

void SheetKeys::setPopup(QObject* popup) {
    if (m_popup == popup) return;
    if (m_popup) disconnect(m_popup.data(), nullptr, this, nullptr);
    m_popup = popup;
    if (popup) {
        connect(popup, SIGNAL(aboutToShow()), this, SLOT(showing()));
        connect(popup, SIGNAL(opened()), this, SLOT(opened()));
        connect(popup, SIGNAL(closed()), this, SLOT(closed()));
    }
    emit popupChanged();
}

QQuickItem* SheetKeys::frame() const {
    auto* content = m_popup ? m_popup->property("contentItem").value<QQuickItem*>() : nullptr;
    return content ? content->parentItem() : nullptr;
}

QQuickWindow* SheetKeys::window() const {
    auto* parent = m_popup ? m_popup->property("parent").value<QQuickItem*>() : nullptr;
    return parent ? parent->window() : nullptr;
}

void SheetKeys::watchWindow(QQuickWindow* window) {
    if (m_window == window) return;
    if (m_window) m_window->removeEventFilter(this);
    m_window = window;
    if (window) window->installEventFilter(this);
}

QList<QQuickItem*> SheetKeys::choices(QQuickItem* frame, bool rightToLeft) {
    QList<QQuickItem*> found;
    if (!frame) return found;
    collect(frame, found);
    struct Placed {
        QQuickItem* item;
        QRectF box;
    };
    QList<Placed> placed;
    for (QQuickItem* item : std::as_const(found))
        placed.append({item, item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))});
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.box.top() < b.box.top(); });
    // Lines: a choice whose middle lies within the first one's height stands on its line.
    QList<QQuickItem*> ordered;
    for (qsizetype start = 0; start < placed.size();) {
        const QRectF first = placed.at(start).box;
        qsizetype end = start + 1;
        while (end < placed.size() && placed.at(end).box.center().y() < first.bottom()) ++end;
        std::stable_sort(placed.begin() + start, placed.begin() + end, [rightToLeft](const Placed& a, const Placed& b) {
            return rightToLeft ? a.box.center().x() > b.box.center().x() : a.box.center().x() < b.box.center().x();
        });
        for (qsizetype i = start; i < end; ++i) ordered << placed.at(i).item;
        start = end;
    }
    return ordered;
}

void SheetKeys::showing() {
    QQuickWindow* shownIn = window();
    watchWindow(shownIn);
    // Where the keyboard stood: a sheet opened from another one leaves that one's choice.
    QQuickItem* focused = shownIn ? shownIn->activeFocusItem() : nullptr;
    if (focused && !within(focused, frame()) && focused != shownIn->contentItem()) {
        m_opener = focused;
        // A plain item that does not tell how it took the focus mostly took it from the keyboard.
        const QVariant visual = focused->property("visualFocus");
        const QVariant reason = focused->property("focusReason");
        m_openerRinged = visual.isValid() ? visual.toBool()
                         : reason.isValid() ? reason.toInt() == Qt::TabFocusReason || reason.toInt() == Qt::BacktabFocusReason
                                            : true;
    } else if (!focused || focused == (shownIn ? shownIn->contentItem() : nullptr)) {
        m_opener.clear();
    }
}

void SheetKeys::opened() {
    QQuickWindow* shownIn = window();
    QQuickItem* box = frame();
    if (!shownIn || !box) return;
    QQuickItem* focused = shownIn->activeFocusItem();
    // A popup over it has the keys; a field, or a choice the sheet ringed itself, keeps them.
    if (focused && !within(focused, box)) return;
    if (focused && (isField(focused) || (focused != box && focused->property("visualFocus").toBool()))) return;
    const QList<QQuickItem*> all = choices(box, QGuiApplication::layoutDirection() == Qt::RightToLeft);
    if (all.isEmpty()) return;
    QQuickItem* first = all.first();
    first->forceActiveFocus(Qt::TabFocusReason);
    // Focused again as the sheet reopens, it kept the reason it had then: the ring shows for the keyboard's.
    if (first->metaObject()->indexOfProperty("focusReason") >= 0) first->setProperty("focusReason", int(Qt::TabFocusReason));
}

void SheetKeys::closed() {
    QQuickWindow* shownIn = m_window;
    watchWindow(nullptr);
    QPointer<QQuickItem> opener = m_opener;
    m_opener.clear();
    if (!shownIn || !opener || opener->window() != shownIn || !opener->isVisible() || !opener->isEnabled()) return;
    // A popup opened meanwhile (a choice's next sheet) keeps the focus it took.
    for (QQuickItem* at = shownIn->activeFocusItem(); at; at = at->parentItem())
        if (at->inherits("QQuickPopupItem")) return;
    const Qt::FocusReason reason = m_openerRinged ? Qt::TabFocusReason : Qt::PopupFocusReason;
    opener->forceActiveFocus(reason);
    // Given the focus back by the popup already, it kept the popup's reason: the ring follows the keyboard's.
    if (opener->metaObject()->indexOfProperty("focusReason") >= 0) opener->setProperty("focusReason", int(reason));
}

bool SheetKeys::move(QQuickItem* from, int step, bool wrap) {
    const QList<QQuickItem*> all = choices(frame(), QGuiApplication::layoutDirection() == Qt::RightToLeft);
    if (all.isEmpty()) return false;
    qsizetype at = -1;
    for (const QQuickItem* item = from; item && at < 0; item = item->parentItem()) at = all.indexOf(item);
    qsizetype next = at < 0 ? (step > 0 ? 0 : all.size() - 1) : at + step;
    if (next < 0 || next >= all.size()) {
        if (!wrap) return true;  // the first or the last: the ring stays, the key goes nowhere else
        next = (next + all.size()) % all.size();
    }
    all.at(next)->forceActiveFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

bool SheetKeys::pressKey(int key, Qt::KeyboardModifiers modifiers) {
    QQuickWindow* shownIn = m_window;
    QQuickItem* focused = shownIn ? shownIn->activeFocusItem() : nullptr;
    if (!focused || !within(focused, frame())) return false;  // a popup over it has the keys
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const bool rightToLeft = QGuiApplication::layoutDirection() == Qt::RightToLeft;
    switch (key) {
    case Qt::Key_Tab:
        return move(focused, (modifiers & Qt::ShiftModifier) ? -1 : 1, true);
    case Qt::Key_Backtab:
        return move(focused, -1, true);
    case Qt::Key_Down:
    case Qt::Key_Up:
        if (ownsArrow(focused, true)) return false;
        return move(focused, key == Qt::Key_Down ? 1 : -1, false);
    case Qt::Key_Right:
    case Qt::Key_Left:
        if (ownsArrow(focused, false)) return false;
        return move(focused, (key == Qt::Key_Right) != rightToLeft ? 1 : -1, false);
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter presses the ringed button as Space does; a field keeps its own Enter.
        if (!isButton(focused) || !focused->isEnabled()) return false;
        if (focused->property("checkable").toBool()) QMetaObject::invokeMethod(focused, "toggle");
        QMetaObject::invokeMethod(focused, "clicked");
        return true;
    default:
        return false;
    }
}

bool SheetKeys::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window || event->type() != QEvent::KeyPress || !m_popup || !m_popup->property("visible").toBool())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!pressKey(key->key(), key->modifiers())) return false;
    key->accept();
    return true;
}

#include "moc_sheet_keys.cpp"
