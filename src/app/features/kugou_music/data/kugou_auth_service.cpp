#include "features/kugou_music/data/kugou_auth_service.h"
#include "core/async/clock.h"
#include "core/log/log_categories.h"
#include "data/services/preferences/secure_credential_store.h"
#include "features/kugou_music/data/kugou_device_control_service.h"
#include "features/kugou_music/data/kugou_music_api.h"
#include "features/kugou_music/data/kugou_platform_client.h"
#include "features/kugou_music/data/kugou_runtime_config.h"
#include "features/kugou_music/domain/kugou_value_readers.h"
#include "platform/preferences_plugin.h"
#include <QPointer>

namespace {
using R = KugouValueReaders;
const QString kTag = QStringLiteral("[KugouAuthService] ");

bool isSuccessResponse(const std::optional<QJsonObject>& reply) {
    return reply && (R::isSuccessCode(reply->value("code")) || R::isSuccessCode(reply->value("status")));
}

QString messageOf(const std::optional<QJsonObject>& reply, const QString& fallback) {
    if (!reply) return fallback;
    const QString m = R::firstNonEmpty({reply->value("message"), reply->value("msg"), reply->value("error_msg")});
    if (!m.isEmpty()) return m;
    const QJsonValue data = reply->value("data");
    if (data.isString() && !data.toString().trimmed().isEmpty()) return data.toString().trimmed();
    return fallback;
}

bool asAuthBool(const QJsonValue& v) { return R::asBool(v) || R::asString(v).toLower() == u"ok"; }

std::optional<QJsonObject> replyOf(const ApiResult<DeviceServiceReply>& result) {
    if (!result.ok()) return std::nullopt;
    return result->raw;
}
}  // namespace

KugouAuthService::KugouAuthService(KugouMusicApi& api, KugouPlatformClient& platform, KugouRuntimeConfig& config,
                                   SecureCredentialStore& store, PreferencesPlugin& preferences, QObject* parent)
    : QObject(parent), m_api(api), m_platform(platform), m_config(config), m_store(store), m_preferences(preferences) {}

QString KugouAuthService::requestId(const QString& action) const {
    return QStringLiteral("kg_quorvex_") + QString::number(m_config.clock().now().toMSecsSinceEpoch()) + u'_' +
           (action.isEmpty() ? QStringLiteral("auth") : action);
}

KugouDeviceAuthSnapshot KugouAuthService::parseDeviceAuthSnapshot(const QJsonObject& reply) {
    const QJsonObject data = R::asMap(reply.value("data"));
    const QJsonObject auth = R::asMap(data.value("auth"));
    KugouDeviceAuthSnapshot s;
    s.deviceId = R::firstNonEmpty({auth.value("deviceId"), auth.value("device_id"), data.value("deviceId"),
                                data.value("device_id"), reply.value("deviceId"), reply.value("device_id")});
    const QString userId = R::firstNonEmpty({auth.value("userId"), auth.value("userid"), data.value("userId"),
                                          data.value("userid"), reply.value("userId"), reply.value("userid")});
    const QString token = R::firstNonEmpty({auth.value("token"), data.value("token"), reply.value("token")});
    qint64 expiry = 0;
    for (const QJsonObject* level : {&auth, &data, &reply})
        if (const auto v = R::firstValue(*level, {"expireTime", "expire_time"})) {
            expiry = R::asInt(*v);
            break;
        }
    qint64 updated = 0;
    for (const QJsonObject* level : {&auth, &data})
        if (const auto v = R::firstValue(*level, {"updatedAt", "updated_at", "authVersion", "auth_version"})) {
            updated = R::asInt(*v);
            break;
        }
    auto flag = R::firstValue(data, {"isLogin", "is_login", "login"});
    if (!flag) flag = R::firstValue(reply, {"isLogin", "is_login", "login"});
    s.isLoggedIn = flag && asAuthBool(*flag);
    s.saysLogin = flag.has_value() || R::isSuccessCode(reply.value("code")) || !s.deviceId.isEmpty();
    if (!s.isLoggedIn) s.isLoggedIn = !userId.isEmpty() && !token.isEmpty() && R::isSuccessCode(reply.value("code"));
    if (!userId.isEmpty() && !token.isEmpty()) s.authState = KugouAuthState{userId, token, expiry, s.deviceId, updated};
    s.message = messageOf(reply, QString());
    return s;
}

void KugouAuthService::storeDeviceId(const QString& deviceId) {
    const QString id = deviceId.trimmed();
    if (id.isEmpty()) return;
    m_preferences.setValue(kSharedDeviceIdKey, id);
    m_config.setRuntimeDeviceIdentity(id);
}

void KugouAuthService::restoreDeviceIdFromPreferences() {
    const QString id = m_preferences.value(kSharedDeviceIdKey).toString().trimmed();
    if (!id.isEmpty()) m_config.setRuntimeDeviceIdentity(id);
}

QCoro::Task<> KugouAuthService::saveAuth(KugouAuthState state) {
    QPointer<KugouAuthService> self(this);
    co_await m_store.write(kUserIdKey, state.userId);
    co_await m_store.write(kTokenKey, state.token);
    co_await m_store.write(kExpireKey, QString::number(state.expireEpochSeconds));
    if (state.updatedAt > 0) co_await m_store.write(kUpdatedAtKey, QString::number(state.updatedAt));
    if (!self) co_return;
    if (!state.deviceId.trimmed().isEmpty()) m_preferences.setValue(kSharedDeviceIdKey, state.deviceId.trimmed());
}

bool KugouAuthService::hasUserAuth() const { return m_config.hasUserAuth(); }

QCoro::Task<std::optional<KugouAuthState>> KugouAuthService::getStoredAuthState() {
    KugouAuthState s;
    s.userId = (co_await m_store.read(kUserIdKey)).value_or(QString()).trimmed();
    s.token = (co_await m_store.read(kTokenKey)).value_or(QString()).trimmed();
    s.expireEpochSeconds = (co_await m_store.read(kExpireKey)).value_or(QString()).trimmed().toLongLong();
    s.updatedAt = (co_await m_store.read(kUpdatedAtKey)).value_or(QString()).trimmed().toLongLong();
    s.deviceId = m_preferences.value(kSharedDeviceIdKey).toString().trimmed();
    if (s.userId.isEmpty() || s.token.isEmpty()) co_return std::nullopt;
    co_return s;
}

QCoro::Task<> KugouAuthService::clearAuth() {
    const bool had = m_config.hasUserAuth();
    m_config.setRuntimeUserAuth({}, {});
    m_restored = true;
    QPointer<KugouAuthService> self(this);
    for (const QString& key : {kUserIdKey, kTokenKey, kExpireKey, kUpdatedAtKey}) co_await m_store.remove(key);
    if (self && had) emit authChanged();
}

QCoro::Task<> KugouAuthService::restoreFromStorageIfNeeded() {
    if (m_restored) co_return;
    m_restored = true;
    restoreDeviceIdFromPreferences();
    const auto stored = co_await getStoredAuthState();
    if (!stored || stored->isExpired(m_config.nowSeconds())) {
        m_config.setRuntimeUserAuth({}, {});
        co_return;
    }
    if (!stored->deviceId.isEmpty()) m_config.setRuntimeDeviceIdentity(stored->deviceId);
    m_config.setRuntimeUserAuth(stored->token, stored->userId);
}

QCoro::Task<std::optional<KugouDeviceAuthSnapshot>> KugouAuthService::syncAuthFromDevice(bool forceRefresh) {
    QPointer<KugouAuthService> self(this);
    const auto reply = replyOf(co_await m_api.kugouMusicAuthStatus(forceRefresh, requestId(QStringLiteral("status"))));
    if (!self) co_return std::nullopt;
    if (!reply) {
        restoreDeviceIdFromPreferences();
        co_return std::nullopt;
    }
    const KugouDeviceAuthSnapshot snapshot = parseDeviceAuthSnapshot(*reply);
    storeDeviceId(snapshot.deviceId);
    if (snapshot.isLoggedIn && snapshot.authState && !snapshot.authState->isExpired(m_config.nowSeconds())) {
        const bool changed = m_config.userId() != snapshot.authState->userId || m_config.token() != snapshot.authState->token;
        co_await saveAuth(*snapshot.authState);
        if (!self) co_return std::nullopt;
        m_config.setRuntimeUserAuth(snapshot.authState->token, snapshot.authState->userId);
        if (changed) emit authChanged();
        co_return snapshot;
    }
    if (!snapshot.deviceId.isEmpty()) co_await clearAuth();
    co_return snapshot;
}

QCoro::Task<bool> KugouAuthService::isLoggedIn() { co_return (co_await readLoggedIn()).value_or(false); }

QCoro::Task<std::optional<bool>> KugouAuthService::readLoggedIn() {
    QPointer<KugouAuthService> self(this);
    const auto snapshot = co_await syncAuthFromDevice();
    if (!self) co_return false;
    if (snapshot) {
        if (snapshot->isLoggedIn && snapshot->authState && !snapshot->authState->isExpired(m_config.nowSeconds()))
            co_return true;
        if (!snapshot->deviceId.isEmpty()) {
            co_await clearAuth();
            co_return false;
        }
    }
    co_await restoreFromStorageIfNeeded();
    const auto stored = co_await getStoredAuthState();
    if (!self) co_return false;
    if (stored && !stored->isExpired(m_config.nowSeconds())) {
        if (!stored->deviceId.isEmpty()) m_config.setRuntimeDeviceIdentity(stored->deviceId);
        m_config.setRuntimeUserAuth(stored->token, stored->userId);
        co_return true;
    }
    co_await clearAuth();
    if (!snapshot || !snapshot->saysLogin) co_return std::nullopt;
    co_return false;
}

QCoro::Task<Outcome<QString>> KugouAuthService::ensureSharedDeviceIdentity() {
    QPointer<KugouAuthService> self(this);
    if (m_hasDevice()) {
        const auto snapshot = co_await syncAuthFromDevice(true);
        if (!self) co_return Failure{OutcomeKind::Cancelled, kNoDevice};
        const QString reported = snapshot ? snapshot->deviceId : QString();
        if (!reported.isEmpty() && reported != KugouRuntimeConfig::kDefaultDeviceId) co_return reported;
    }
    restoreDeviceIdFromPreferences();
    if (m_config.hasSharedDeviceIdentity()) co_return m_config.deviceId();
    co_return Failure{OutcomeKind::NotConnected, kNoDevice};
}

QCoro::Task<> KugouAuthService::applyRemoteAuth(KugouDeviceLoginState state) {
    storeDeviceId(state.deviceId);
    const QString userId = state.userId.trimmed();
    const QString token = state.token.trimmed();
    if (state.isLoggedIn && !userId.isEmpty() && !token.isEmpty()) {
        const bool changed = m_config.userId() != userId || m_config.token() != token;
        QPointer<KugouAuthService> self(this);
        co_await saveAuth({userId, token, state.expireTime, state.deviceId.trimmed(), state.updatedAt});
        if (!self) co_return;
        m_config.setRuntimeUserAuth(token, userId);
        m_restored = true;
        if (changed) emit authChanged();
        co_return;
    }
    co_await clearAuth();
}

QCoro::Task<Outcome<>> KugouAuthService::requestSmsCode(QString mobile, QString phoneCode) {
    QPointer<KugouAuthService> self(this);
    const auto device = co_await ensureSharedDeviceIdentity();
    if (!device) co_return device.failure();
    mobile = mobile.simplified().remove(u' ');
    if (mobile.isEmpty()) co_return Failure{OutcomeKind::Failed, QStringLiteral("请输入手机号")};
    OrderedJson payload = m_platform.commonPayload(true);
    payload.set("mobile", mobile);
    payload.set("phone_code", phoneCode.trimmed());
    const auto sent = co_await m_platform.postAnonymousData(QStringLiteral("验证码发送失败"), QStringLiteral("/user/mobile/code"), payload);
    if (!sent) co_return Failure{OutcomeKind::Failed, sent.message()};
    co_return Outcome<>();
}

QCoro::Task<Outcome<KugouAuthState>> KugouAuthService::loginWithSmsCode(QString code, QString mobile, QString phoneCode) {
    QPointer<KugouAuthService> self(this);
    const auto device = co_await ensureSharedDeviceIdentity();
    if (!self) co_return Failure{OutcomeKind::Cancelled};
    if (!device) co_return device.failure();
    mobile = mobile.simplified().remove(u' ');
    code = code.trimmed();
    if (mobile.isEmpty()) co_return Failure{OutcomeKind::Failed, QStringLiteral("请输入手机号")};
    if (code.isEmpty()) co_return Failure{OutcomeKind::Failed, QStringLiteral("请输入验证码")};
    OrderedJson payload = m_platform.commonPayload(true);
    payload.set("account_type", 87);
    payload.set("openid", mobile);
    payload.set("access_token", code);
    payload.set("phone_code", phoneCode.trimmed());
    const auto sent = co_await m_platform.postAnonymousData(QStringLiteral("登录失败"), QStringLiteral("/user/login"), payload);
    if (!self) co_return Failure{OutcomeKind::Cancelled};
    if (!sent) co_return Failure{OutcomeKind::Failed, sent.message()};
    const QJsonObject data = R::asMap(*sent);
    KugouAuthState state{R::asString(data.value("userid")), R::asString(data.value("token")),
                         R::asInt(data.value("expire")), *device, m_config.clock().now().toMSecsSinceEpoch()};
    if (state.userId.isEmpty() || state.token.isEmpty())
        co_return Failure{OutcomeKind::BadReply, QStringLiteral("登录返回缺少 userid/token")};
    // The player takes the login first; only then is it ours.
    const auto applied = replyOf(co_await m_api.kugouMusicAuthApply(state.deviceId, state.expireEpochSeconds,
                                                                    requestId(QStringLiteral("apply")), state.token,
                                                                    state.updatedAt, state.userId));
    if (!self) co_return Failure{OutcomeKind::Cancelled};
    if (!isSuccessResponse(applied)) co_return Failure{OutcomeKind::Refused, messageOf(applied, kApplyFailed)};
    co_await saveAuth(state);
    if (!self) co_return Failure{OutcomeKind::Cancelled};
    m_config.setRuntimeDeviceIdentity(state.deviceId);
    m_config.setRuntimeUserAuth(state.token, state.userId);
    m_restored = true;
    qCInfo(lcData).noquote() << kTag + QStringLiteral("login applied to the player");
    emit authChanged();
    co_return state;
}

QCoro::Task<Outcome<>> KugouAuthService::logoutSharedAuth() {
    QPointer<KugouAuthService> self(this);
    restoreDeviceIdFromPreferences();
    const auto stored = co_await getStoredAuthState();
    if (!self) co_return Failure{OutcomeKind::Cancelled};
    const QString deviceId = (stored && !stored->deviceId.trimmed().isEmpty() ? stored->deviceId : m_config.deviceId()).trimmed();
    const QString userId = stored ? stored->userId.trimmed() : m_config.userId().trimmed();
    if (!deviceId.isEmpty() && deviceId != KugouRuntimeConfig::kDefaultDeviceId) {
        const auto reply = replyOf(co_await m_api.kugouMusicLogout(deviceId, requestId(QStringLiteral("logout")), userId));
        if (!self) co_return Failure{OutcomeKind::Cancelled};
        const QJsonObject data = reply ? R::asMap(reply->value("data")) : QJsonObject{};
        const bool loggedOut = R::asBool(data.value("loggedOut")) || R::asBool(data.value("logged_out"));
        if (!isSuccessResponse(reply) || !loggedOut)
            co_return Failure{OutcomeKind::Refused, messageOf(reply, QStringLiteral("横屏设备退出登录失败"))};
    }
    co_await clearAuth();
    co_return Outcome<>();
}
#include "moc_kugou_auth_service.cpp"
