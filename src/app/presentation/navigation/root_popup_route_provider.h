#pragma once
#include "app_export.h"
#include <QList>
#include <QObject>
#include <QPointer>
#include <qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// How many popups are open over the root navigator, so the shell can hide
// its bottom chrome under them. Popups that carry the keep-chrome marker
// (`keepsBottomChrome`) are not counted.
class APP_EXPORT RootPopupRouteProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    // No default constructor: QML builds its own instance of a default-
    // constructible singleton and never asks create() for the root's.
    explicit RootPopupRouteProvider(QObject* parent);
    static RootPopupRouteProvider* create(QQmlEngine*, QJSEngine*);

    int count() const { return m_count; }

    // True when the popup asks to keep the bottom chrome visible.
    Q_INVOKABLE static bool popupRouteKeepsBottomChrome(const QObject* popup);

    // The navigator events of popups on the root.
    Q_INVOKABLE void didPush(QObject* popup, QObject* adjacent = nullptr);
    Q_INVOKABLE void didPop(QObject* popup, QObject* adjacent = nullptr);
    Q_INVOKABLE void didRemove(QObject* popup, QObject* adjacent = nullptr);
    Q_INVOKABLE void didReplace(QObject* oldPopup, QObject* newPopup);

    // Follows a Popup (dialog, sheet, drawer): counted while it is open, and
    // the last one opened is the one the back key closes first.
    Q_INVOKABLE void follow(QObject* popup);
    // The open followed popup opened last, or null.
    Q_INVOKABLE QObject* topPopup() const;

    // "name/Type#id" of a route, or "null".
    static QString describe(const QObject* route);

signals:
    void countChanged();

private slots:
    void followedOpened();
    void followedClosed();

private:
    void noteOpened(QObject* popup);
    void forget(const QObject* popup);
    static bool counted(const QObject* popup);
    void pushPopup();
    void popPopup();

    int m_count = 0;
    struct Followed {
        const QObject* key;  // still valid as a key while the popup is being destroyed
        QPointer<QObject> popup;
        bool counted;
    };
    QList<Followed> m_open;  // followed popups, in the order they opened
};
