/*
 * Pairs replies with the requests waiting for them, held in one hash by request id. Adding, taking
 * and counting each drop expired entries first, so no timer is needed. Taking removes the entry,
 * so a second reply to the same request finds nothing.
 */
#include "data/services/session/pending_request_table.h"
#include "core/async/clock.h"
#include "core/log/log_categories.h"
#include <QJsonValue>

void PendingRequestTable::add(const QString& kind, const QString& requestId, const QJsonObject& payload) {
    dropExpired();
    // The id is trimmed to match the trimmed text of responseRequestId. Adding an id again
    // replaces its entry and restarts its age.
    m_entries.insert(requestId.trimmed(), Entry{kind, payload, m_clock.nowMs()});
}

std::optional<QJsonObject> PendingRequestTable::take(const QString& kind, const std::optional<QString>& requestId) {
    dropExpired();
    if (requestId) {
        const auto it = m_entries.constFind(*requestId);
        // A reply of another kind leaves the entry in place for the right one.
        if (it == m_entries.constEnd() || it->kind != kind) {
            qCDebug(lcSession).noquote() << "[MdnsDeviceProvider] 忽略未知或已超时的请求结果: requestId=" + *requestId;
            return std::nullopt;
        }
        // Copied out first, because erase ends the iterator's validity.
        const QJsonObject payload = it->payload;
        m_entries.erase(it);
        return payload;
    }
    QString onlyId;
    int count = 0;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        if (it->kind != kind) continue;
        ++count;
        onlyId = it.key();
    }
    // With two pending of the kind, a reply without an id could belong to either, so both stay.
    if (count != 1) {
        if (count > 1)
            qCDebug(lcSession).noquote() << "[MdnsDeviceProvider] 忽略无法关联的旧协议结果: pending=" + QString::number(count);
        return std::nullopt;
    }
    return m_entries.take(onlyId).payload;
}

int PendingRequestTable::pendingCount(const QString& kind) {
    dropExpired();
    int count = 0;
    for (const Entry& e : std::as_const(m_entries)) count += e.kind == kind ? 1 : 0;
    return count;
}

std::optional<QString> PendingRequestTable::responseRequestId(const QJsonObject& reply) {
    QJsonValue value = reply.value(QStringLiteral("requestId"));
    if (value.isUndefined() || value.isNull()) value = reply.value(QStringLiteral("request_id"));
    QString text;
    if (value.isString()) text = value.toString();
    else if (value.isDouble()) text = QString::number(value.toDouble(), 'g', 17);
    else if (value.isBool()) text = value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    text = text.trimmed();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

void PendingRequestTable::dropExpired() {
    const qint64 now = m_clock.nowMs();
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        // An entry aged exactly 30000 ms is already expired. erase returns the next position, so
        // only the other branch advances.
        if (now - it->createdAtMs >= kExpiryMs) it = m_entries.erase(it);
        else ++it;
    }
}
