#pragma once
#include "app_export.h"
#include <QObject>
#include <QString>
#include <memory>

// Shared state of one cancel token; copies of the token share it.
class APP_EXPORT CancelTokenState : public QObject {
    Q_OBJECT
public:
    bool cancelled = false;
    QString reason;

signals:
    void cancelledNow();
};

// Lets the caller of a long device request give it up. Cheap to copy; every
// copy cancels the same request. A default token is simply never cancelled.
class APP_EXPORT CancelToken {
public:
    CancelToken();

    void cancel(const QString& reason = {});
    bool isCancelled() const { return d->cancelled; }
    // The reason given to cancel(), or a generic text.
    QString reason() const;
    // Emits cancelledNow() once, when the token is cancelled.
    CancelTokenState* notifier() const { return d.get(); }

private:
    std::shared_ptr<CancelTokenState> d;
};
