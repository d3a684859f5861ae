#pragma once
#include "app_export.h"
#include <QCoroTask>
#include <QObject>
#include <qqmlregistration.h>

class PreferencesPlugin;
class QJSEngine;
class QQmlEngine;

// Observable state of an update download. The desktop app opens the download
// page in the browser instead of downloading, so the state stays idle; the
// callers still ask it to drop an outdated tracked download.
class APP_EXPORT UpdateDownloadProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(UpdateDownloadState downloadState READ downloadState NOTIFY changed)
    Q_PROPERTY(bool initialized READ initialized NOTIFY changed)
    Q_PROPERTY(int receivedBytes READ receivedBytes NOTIFY changed)
    Q_PROPERTY(int totalBytes READ totalBytes NOTIFY changed)
    Q_PROPERTY(int progressPercent READ progressPercent NOTIFY changed)

public:
    enum class UpdateDownloadState { idle };
    Q_ENUM(UpdateDownloadState)
    static QString stateText(UpdateDownloadState state);

    explicit UpdateDownloadProvider(PreferencesPlugin& preferences, QObject* parent = nullptr);
    static UpdateDownloadProvider* create(QQmlEngine*, QJSEngine*);

    UpdateDownloadState downloadState() const { return m_state; }
    bool initialized() const { return m_initialized; }
    bool isReady() const { return m_ready; }
    int receivedBytes() const { return 0; }
    int totalBytes() const { return 0; }
    int progressPercent() const { return 0; }

    // Runs once; later calls wait for the same initialisation.
    QCoro::Task<> initialize();
    QCoro::Task<> refreshStatus();
    // No download is ever tracked here: false, after the initialisation.
    QCoro::Task<bool> discardTrackedDownloadIfOutdated();
    void dispose();

signals:
    void changed();
    void ready();

private:
    UpdateDownloadState m_state = UpdateDownloadState::idle;
    bool m_initialized = false;
    bool m_started = false;
    bool m_ready = false;
    PreferencesPlugin& m_preferences;
};
