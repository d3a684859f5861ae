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
// (`keepsBottomChrome`) are not counted, nor a modal one that stands clear of
// the chrome (a dialog in the window's middle): its veil darkens the chrome,
// which stays where the user saw it, rather than taking it away.
class APP_EXPORT RootPopupRouteProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // How far up from the window's bottom the shell's chrome may reach (0 without a shell).
    Q_PROPERTY(double bottomChromeReach READ bottomChromeReach WRITE setBottomChromeReach NOTIFY bottomChromeReachChanged)

public:
    // No default constructor: QML builds its own instance of a default-
    // constructible singleton and never asks create() for the root's.
    explicit RootPopupRouteProvider(QObject* parent);
    static RootPopupRouteProvider* create(QQmlEngine*, QJSEngine*);

    int count() const { return m_count; }
    double bottomChromeReach() const { return m_bottomChromeReach; }
    void setBottomChromeReach(double reach);

    // True when the popup asks to keep the bottom chrome visible.
    Q_INVOKABLE static bool popupRouteKeepsBottomChrome(const QObject* popup);
    // True for a modal popup whose box ends above the band `reach` high at the
    // bottom of its parent (the window's overlay).
    static bool standsClearOfBottomChrome(const QObject* popup, double reach);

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
    void bottomChromeReachChanged();

private slots:
    void followedShowing();
    void followedOpened();
    void followedClosed();
    // Something was shown or hidden on a window's overlay while a modal popup is open.
    void overlayChanged();

private:
    void noteShowing(QObject* popup);
    void noteOpened(QObject* popup);
    void forget(const QObject* popup);
    bool counted(const QObject* popup) const;
    void pushPopup();
    void popPopup();

    int m_count = 0;
    double m_bottomChromeReach = 0;
    struct Followed {
        const QObject* key;  // still valid as a key while the popup is being destroyed
        QPointer<QObject> popup;
        bool counted;
    };
    QList<Followed> m_open;  // followed popups, in the order they opened
};
