#pragma once
#include "window/window_export.h"
#include <QObject>

class QSocketNotifier;

// Turns SIGTERM and SIGINT into an orderly QCoreApplication::quit(), so the
// app ends as when its last window closes (exit code 0). No-op where the
// platform has no POSIX signals. Made before the first window: a request that
// comes while the app is still loading (no event loop runs its quit) is kept
// for the caller to ask.
class WINDOW_EXPORT QuitSignalWatcher : public QObject {
    Q_OBJECT
public:
    explicit QuitSignalWatcher(QObject* parent = nullptr);
    ~QuitSignalWatcher() override;

    bool wasRequested() const { return m_requested; }

signals:
    void quitRequested();

private:
    QSocketNotifier* m_notifier = nullptr;
    bool m_requested = false;
};
