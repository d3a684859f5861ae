#include "features/kugou_music/data/kugou_phone_areas.h"
#include "features/kugou_music/data/kugou_auth_service.h"
#include "features/kugou_music/data/kugou_platform_client.h"
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

KugouPhoneAreaRef KugouPhoneArea::tryParse(const QJsonValue& value) {
    static const QRegularExpression code(QStringLiteral("^\\+[1-9][0-9]{0,2}$"));
    const QJsonObject o = value.toObject();
    if (!o.value("name").isString() || !o.value("phone_code").isString()) return nullptr;
    const QString name = o.value("name").toString().trimmed();
    const QString phoneCode = o.value("phone_code").toString().trimmed();
    if (name.isEmpty() || !code.match(phoneCode).hasMatch()) return nullptr;
    return std::make_shared<const KugouPhoneArea>(KugouPhoneArea{name, phoneCode});
}

QString KugouPhoneArea::normalizeMobile(const QString& text) {
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return QString(text).remove(space);
}

bool KugouPhoneArea::isValidMobile(const QString& text) const {
    static const QRegularExpression mainland(QStringLiteral("^1[0-9]{10}$"));
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    const QString number = normalizeMobile(text);
    if (phoneCode == u"+86") return mainland.match(number).hasMatch();
    // Code and number digits together stay within 15.
    return digits.match(number).hasMatch() && number.size() + phoneCode.size() - 1 <= 15;
}

QCoro::Task<Outcome<QList<KugouPhoneAreaRef>>> KugouPhoneAreas::fetchAllowedPhoneAreas() {
    const auto device = co_await m_auth.ensureSharedDeviceIdentity();
    if (!device) co_return device.failure();
    const auto data = co_await m_platform.postAnonymousData(kLoadFailed, QStringLiteral("/user/allow_area"),
                                                            m_platform.commonPayload(true));
    if (!data) co_return Failure{OutcomeKind::Failed, data.message()};
    if (!data->isArray()) co_return Failure{OutcomeKind::BadReply, kLoadFailed};
    QList<KugouPhoneAreaRef> out;
    for (const QJsonValue& v : data->toArray())
        if (KugouPhoneAreaRef area = KugouPhoneArea::tryParse(v)) out.append(std::move(area));
    co_return out;
}
