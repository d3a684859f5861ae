#pragma once
#include "app_export.h"
#include <QDBusConnection>
#include <QDBusVariant>
#include <QObject>
#include <QVariant>
#include <functional>
#include <optional>

// The desktop's "reduce animations" choice, read through the settings portal
// and followed while the app runs: the portal's own appearance key first,
// then GNOME's and KDE's. A desktop without the portal leaves motion full.
// What it decides goes to `apply`, so the app's motion preference stays the
// pages' own.
class APP_EXPORT DesktopMotionSetting : public QObject {
    Q_OBJECT
public:
    static inline const QString kAppearance = QStringLiteral("org.freedesktop.appearance");
    static inline const QString kGnome = QStringLiteral("org.gnome.desktop.interface");
    static inline const QString kKde = QStringLiteral("org.kde.kdeglobals.KDE");

    DesktopMotionSetting(std::function<void(bool reduced)> apply, QDBusConnection bus, QObject* parent = nullptr);

    // Whether the desktop session has a bus to ask. Without one, asking would
    // have the D-Bus library try to start one.
    static bool sessionBusExists();
    // Asks the portal for every key it knows, without waiting for the answers.
    void start();
    // Whether a portal value asks for reduced motion; none for a key it does not decide.
    static std::optional<bool> reducedFrom(const QString& group, const QString& key, const QVariant& value);

private slots:
    void settingChanged(const QString& group, const QString& key, const QDBusVariant& value);

private:
    void take(int rank, std::optional<bool> reduced);

    std::function<void(bool reduced)> m_apply;
    QDBusConnection m_bus;
    // What each key said, in rank order: the first that said anything decides.
    std::optional<bool> m_answers[3];
};
