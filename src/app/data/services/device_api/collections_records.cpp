#include "data/services/device_api/collections_records.h"
#include <QJsonDocument>
#include <QJsonValue>

ExternalFavoriteReply ExternalFavoriteReply::fromReply(const QJsonObject& reply) {
    ExternalFavoriteReply r;
    const QJsonValue code = reply.value(u"code");
    const bool codeIsOne = (code.isDouble() && code.toDouble() == 1) || (code.isString() && code.toString().trimmed() == u"1");
    r.accepted = reply.value(u"success").toBool() || reply.value(u"data").toBool() || codeIsOne;
    QJsonValue state = reply.value(u"isFavorite");
    if (state.isUndefined() || state.isNull()) state = reply.value(u"collect");
    if (state.isBool()) r.isFavorite = state.toBool();
    else if (state.isDouble()) r.isFavorite = state.toDouble() != 0;
    r.text = QString::fromUtf8(QJsonDocument(reply).toJson(QJsonDocument::Compact));
    return r;
}

std::optional<bool> ExternalFavoriteReply::stateFor(int collect) const {
    if (!accepted) return std::nullopt;
    return isFavorite ? *isFavorite : collect == 1;
}
