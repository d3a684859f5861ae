#pragma once
#include "app_export.h"
#include <QList>
#include <QObject>
#include <QPointer>
#include <qqmlregistration.h>

class QQuickItem;
class QQuickWindow;

// The keyboard over an open sheet, whatever its entries are built from (a
// style's delegate takes no Tab of its own): the first choice is ringed as it
// opens, Tab and the arrows walk its choices in reading order (right to left
// in a mirrored language), Enter presses the ringed one as Space does, and on
// closing the focus goes back to the control that had it when it opened.
class APP_EXPORT SheetKeys : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* popup READ popup WRITE setPopup NOTIFY popupChanged)

public:
    explicit SheetKeys(QObject* parent = nullptr);
    ~SheetKeys() override;

    QObject* popup() const { return m_popup; }
    void setPopup(QObject* popup);

    // What the keyboard stops on inside `frame` (buttons, fields, sliders and
    // any Tab stop), shown and enabled, top to bottom and each line from its
    // reading side.
    static QList<QQuickItem*> choices(QQuickItem* frame, bool rightToLeft);

signals:
    void popupChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void showing();
    void opened();
    void closed();

private:
    QQuickItem* frame() const;
    QQuickWindow* window() const;
    // Moves the focus `step` choices on from `from`; false when there is none to move to.
    bool move(QQuickItem* from, int step, bool wrap);
    bool pressKey(int key, Qt::KeyboardModifiers modifiers);
    void watchWindow(QQuickWindow* window);

    QPointer<QObject> m_popup;
    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_opener;
    bool m_openerRinged = false;
};
