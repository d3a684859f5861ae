/*
 * Passes a method call to the channel's handler, or logs it and answers "not implemented" without
 * one.
 */
#include "platform/method_channel.h"
#include <QDebug>
#include "core/log/log_categories.h"

MethodResult MethodChannel::invoke(const QString& method, const QVariant& arguments) const {
    if (!m_handler) {
        qCDebug(lcPlatform).noquote() << "[MethodChannel]" << m_name << method << "has no native side";
        return MethodResult::notImplemented();
    }
    return m_handler(method, arguments);
}
