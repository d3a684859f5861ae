/*
 * Reads one NetworkManager property per call through the standard D-Bus Properties interface and
 * unwraps the answer into plain Qt types. The call blocks its thread for up to the given timeout,
 * so it belongs on a worker thread. Callers cannot tell a failed read from a value of an
 * unsupported container type: both are invalid.
 */
#include "core/net/system_bus_network_manager_properties.h"
#include "core/log/log_categories.h"
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace {
// D-Bus containers come wrapped; the reader wants plain Qt values.
QVariant plainDbusValue(const QVariant& value) {
    if (value.userType() == qMetaTypeId<QDBusObjectPath>()) return value.value<QDBusObjectPath>().path();
    // Basic types such as strings and unsigned integers arrive already converted and pass through;
    // only containers are still packed in a QDBusArgument.
    if (value.userType() != qMetaTypeId<QDBusArgument>()) return value;
    const QDBusArgument argument = value.value<QDBusArgument>();
    const QString signature = argument.currentSignature();
    // The signature is checked before extraction because the target type must match the packed
    // data: "ao" is an array of object paths, "ay" an array of bytes.
    if (signature == u"ao") {
        QList<QDBusObjectPath> paths;
        argument >> paths;
        QStringList out;
        for (const QDBusObjectPath& p : paths) out << p.path();
        return out;
    }
    if (signature == u"ay") {
        QByteArray bytes;
        argument >> bytes;
        return bytes;
    }
    return {};
}
}  // namespace

QVariant SystemBusNetworkManagerProperties::get(const QString& objectPath, const QString& interfaceName,
                                                const QString& property, int timeoutMs) {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) return {};
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.NetworkManager"), objectPath,
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    call << interfaceName << property;
    const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        qCDebug(lcCore).noquote() << "[NetworkManagerProperties] no answer for" << property << ':' << reply.errorName();
        return {};
    }
    // Get wraps its result in a variant, so that layer comes off first.
    return plainDbusValue(reply.arguments().constFirst().value<QDBusVariant>().variant());
}
