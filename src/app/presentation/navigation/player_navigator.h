#pragma once
#include "app_export.h"
#include <QObject>
#include <QQuickItem>
#include <QVariant>
#include <qqmlregistration.h>

class AppNavigator;
class QJSEngine;
class QQmlEngine;

// Opens the three player pages over the whole shell.
class APP_EXPORT PlayerNavigator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit PlayerNavigator(AppNavigator& navigator, QObject* parent = nullptr);
    static PlayerNavigator* create(QQmlEngine*, QJSEngine*);

    // `returnToStreamingEntry`: the streaming page the player offers a way back to.
    Q_INVOKABLE QObject* openNowPlaying(QQuickItem* context, const QVariant& returnToStreamingEntry = {});
    Q_INVOKABLE QObject* openFullscreenPlayer(QQuickItem* context);
    Q_INVOKABLE QObject* openDacPlayer(QQuickItem* context);

signals:
    // The now-playing page asks the shell to show its streaming entry.
    void openStreamingEntryRequested(const QVariant& entry);

private:
    AppNavigator& m_navigator;
};
