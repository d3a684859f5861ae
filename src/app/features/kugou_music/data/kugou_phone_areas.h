#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include <QCoroTask>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

class KugouAuthService;
class KugouPlatformClient;
class KugouRuntimeConfig;

// A phone area the SMS login accepts ("+86", "+852"). Areas are told apart by
// identity: a copy with the same content is another area.
struct APP_EXPORT KugouPhoneArea {
    QString name;
    QString phoneCode;

    static std::shared_ptr<const KugouPhoneArea> tryParse(const QJsonValue& value);
    static QString normalizeMobile(const QString& text);
    bool isValidMobile(const QString& text) const;
};
using KugouPhoneAreaRef = std::shared_ptr<const KugouPhoneArea>;

// The areas the platform allows for the SMS login, asked as the anonymous client.
class APP_EXPORT KugouPhoneAreas {
public:
    static inline const QString kLoadFailed = QStringLiteral("获取手机地区失败，请重试");
    KugouPhoneAreas(KugouPlatformClient& platform, KugouAuthService& auth) : m_platform(platform), m_auth(auth) {}
    QCoro::Task<Outcome<QList<KugouPhoneAreaRef>>> fetchAllowedPhoneAreas();

private:
    KugouPlatformClient& m_platform;
    KugouAuthService& m_auth;
};
