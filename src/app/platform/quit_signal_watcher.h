#pragma once
#include "app_export.h"
#include <QObject>

class QSocketNotifier;

// Turns SIGTERM and SIGINT into an orderly QCoreApplication::quit(), so the
// app ends as when its last window closes (exit code 0). No-op where the
// platform has no POSIX signals.
class APP_EXPORT QuitSignalWatcher : public QObject {
    Q_OBJECT
public:
    explicit QuitSignalWatcher(QObject* parent = nullptr);
    ~QuitSignalWatcher() override;

private:
    QSocketNotifier* m_notifier = nullptr;
};
