#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <functional>
#include <optional>

class KugouMusicApi;
class KugouPlatformClient;
class KugouRuntimeConfig;
class PreferencesPlugin;
class SecureCredentialStore;
struct KugouDeviceLoginState;

// The Kugou login as stored and as handed to the player.
struct APP_EXPORT KugouAuthState {
    QString userId;
    QString token;
    qint64 expireEpochSeconds = 0;  // 0 or less: unknown, never expired
    QString deviceId;
    qint64 updatedAt = 0;
    bool isExpired(qint64 nowSeconds) const { return expireEpochSeconds > 0 && nowSeconds >= expireEpochSeconds; }
};

// The player's answer to an auth-status query.
struct APP_EXPORT KugouDeviceAuthSnapshot {
    bool isLoggedIn = false;
    // The reply is the player's word on its login (a login flag, a success code or its device
    // id), not an error body.
    bool saysLogin = false;
    QString deviceId;
    QString message;
    std::optional<KugouAuthState> authState;
};

// Keeps the app's Kugou login and the player's in step: an SMS login goes to
// the player first and is stored only once the player took it; the player's
// answer wins whenever it names itself; a logout happens on the player first.
class APP_EXPORT KugouAuthService final : public QObject {
    Q_OBJECT
public:
    static inline const QString kUserIdKey = QStringLiteral("kugou_user_id");
    static inline const QString kTokenKey = QStringLiteral("kugou_user_token");
    static inline const QString kExpireKey = QStringLiteral("kugou_user_expire_epoch_seconds");
    static inline const QString kUpdatedAtKey = QStringLiteral("kugou_auth_updated_at");
    static inline const QString kSharedDeviceIdKey = QStringLiteral("kugou_shared_device_id");
    static inline const QString kApplyFailed = QStringLiteral("登录态同步到横屏设备失败");
    static inline const QString kNoDevice = QStringLiteral("请先连接横屏设备后再登录酷狗");

    KugouAuthService(KugouMusicApi& api, KugouPlatformClient& platform, KugouRuntimeConfig& config,
                     SecureCredentialStore& store, PreferencesPlugin& preferences, QObject* parent = nullptr);
    // Whether a current player is set (the shared device id is asked of it first).
    void useDevicePresence(std::function<bool()> hasDevice) { m_hasDevice = std::move(hasDevice); }

    QCoro::Task<bool> isLoggedIn();
    // As isLoggedIn, but nullopt when the player gave no answer, or an error reply, and no login
    // is kept here: a read that failed says nothing of the login.
    QCoro::Task<std::optional<bool>> readLoggedIn();
    // Whether the app holds a Kugou login now (the one the account's lists are read under).
    bool hasUserAuth() const;
    QCoro::Task<std::optional<KugouDeviceAuthSnapshot>> syncAuthFromDevice(bool forceRefresh = false);
    QCoro::Task<std::optional<KugouAuthState>> getStoredAuthState();
    QCoro::Task<Outcome<QString>> ensureSharedDeviceIdentity();
    QCoro::Task<> applyRemoteAuth(KugouDeviceLoginState state);
    QCoro::Task<Outcome<>> requestSmsCode(QString mobile, QString phoneCode);
    QCoro::Task<Outcome<KugouAuthState>> loginWithSmsCode(QString code, QString mobile, QString phoneCode);
    QCoro::Task<Outcome<>> logoutSharedAuth();
    QCoro::Task<> clearAuth();
    QCoro::Task<> restoreFromStorageIfNeeded();

    static KugouDeviceAuthSnapshot parseDeviceAuthSnapshot(const QJsonObject& reply);

signals:
    // The login was made, taken over or cleared.
    void authChanged();

private:
    QString requestId(const QString& action) const;
    QCoro::Task<> saveAuth(KugouAuthState state);
    void restoreDeviceIdFromPreferences();
    void storeDeviceId(const QString& deviceId);

    KugouMusicApi& m_api;
    KugouPlatformClient& m_platform;
    KugouRuntimeConfig& m_config;
    SecureCredentialStore& m_store;
    PreferencesPlugin& m_preferences;
    bool m_restored = false;
    std::function<bool()> m_hasDevice = [] { return true; };
};
