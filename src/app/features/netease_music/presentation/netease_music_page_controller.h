#pragma once
#include "app_export.h"
#include "features/netease_music/presentation/netease_music_screens.h"
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QCoroTask>
#include <memory>
#include <qqmlregistration.h>

class NetEaseMineProvider;
class NetEaseMusicHomeProvider;

// The NetEase entry page: asks the player for its NetEase login, then shows
// the tabs (with a fresh home and mine state) or the sign-in view. An expired
// login anywhere (the client's flag, or a token-expired error of the home or
// mine state, after the frame) brings the sign-in view back; a player switch
// checks again.
class APP_EXPORT NetEaseMusicPageController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(NetEaseMusicScreens* screens READ screens WRITE setScreens NOTIFY screensChanged)
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY changed)
    Q_PROPERTY(bool checking READ checking NOTIFY changed)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(bool loginTimedOut READ loginTimedOut NOTIFY changed)
    // "checking", "signIn" or "tabs".
    Q_PROPERTY(QString view READ view NOTIFY changed)
    Q_PROPERTY(QString signInText READ signInText NOTIFY changed)
    Q_PROPERTY(QStringList tabLabels READ tabLabels NOTIFY changed)
    Q_PROPERTY(QObject* homeProvider READ homeProvider NOTIFY providersChanged)
    Q_PROPERTY(QObject* mineProvider READ mineProvider NOTIFY providersChanged)
    // The shell's key of this service's entry (its reset counter).
    Q_PROPERTY(QString entryKey READ entryKey CONSTANT)
public:
    explicit NetEaseMusicPageController(QObject* parent = nullptr);
    ~NetEaseMusicPageController() override;

    NetEaseMusicScreens* screens() const { return m_screens; }
    void setScreens(NetEaseMusicScreens* screens);
    QString localeName() const { return m_localeName; }
    void setLocaleName(const QString& name);
    bool checking() const { return m_checking; }
    bool signedIn() const { return m_signedIn; }
    bool loginTimedOut() const { return m_timedOut; }
    QString view() const;
    QString signInText() const;
    QStringList tabLabels() const;
    QObject* homeProvider() const;
    QObject* mineProvider() const;
    QString entryKey() const { return QStringLiteral("com.vessany.vsncloudmusic"); }

    // The first check, after the current event.
    Q_INVOKABLE void start();
    // The sign-in view's reload: ignored while a check runs.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE QColor tabLabelColor(int index, double position) const;

signals:
    void screensChanged();
    void changed();
    void providersChanged();

private:
    QCoro::Task<> checkAccess(quint64 generation);
    void runCheck();
    void setSignedIn(bool signedIn);
    void showNeedLoginWhenTokenExpired();
    void watchTokenExpiry();
    void dropProviders();

    QPointer<NetEaseMusicScreens> m_screens;
    QString m_localeName;
    bool m_started = false;
    bool m_checking = true;
    bool m_signedIn = false;
    bool m_timedOut = false;
    bool m_expiryQueued = false;
    quint64 m_generation = 0;
    std::unique_ptr<NetEaseMusicHomeProvider> m_home;
    std::unique_ptr<NetEaseMineProvider> m_mine;
    QMetaObject::Connection m_authExpired;
};
