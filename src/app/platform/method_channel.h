#pragma once
#include "app_export.h"
#include <QString>
#include <QVariant>
#include <functional>

// The answer of a method call to the native side.
struct APP_EXPORT MethodResult {
    enum class Status { Success, Error, NotImplemented };
    Status status = Status::NotImplemented;
    QVariant value;
    QString errorCode;
    QString errorMessage;

    static MethodResult success(QVariant v = {}) { return {Status::Success, std::move(v), {}, {}}; }
    static MethodResult error(QString code, QString message = {}) {
        return {Status::Error, {}, std::move(code), std::move(message)};
    }
    static MethodResult notImplemented() { return {}; }
    bool isSuccess() const { return status == Status::Success; }
};

// A named channel to native code. Channels whose native side does not exist
// on this platform have no handler and answer every call "not implemented".
class APP_EXPORT MethodChannel {
public:
    using Handler = std::function<MethodResult(const QString& method, const QVariant& arguments)>;

    explicit MethodChannel(QString name) : m_name(std::move(name)) {}
    const QString& name() const { return m_name; }
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    bool hasHandler() const { return static_cast<bool>(m_handler); }
    MethodResult invoke(const QString& method, const QVariant& arguments = {}) const;

private:
    QString m_name;
    Handler m_handler;
};
