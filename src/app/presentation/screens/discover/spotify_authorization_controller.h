#pragma once
#include "app_export.h"
#include "presentation/screens/discover/dac_external_app_launcher.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <qqmlregistration.h>


// How to play Spotify on a DAC: open the Spotify app here (or get it), or
// read about Spotify Connect. The button's label follows whether the app is
// installed, checked again on every return to the app.
class APP_EXPORT SpotifyAuthorizationController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DacExternalAppLauncher* launcher READ launcher WRITE setLauncher NOTIFY launcherChanged REQUIRED)
    Q_PROPERTY(bool checked READ checked NOTIFY stateChanged)
    // The button's catalogue key: the installed label until the check says otherwise.
    Q_PROPERTY(QString buttonKey READ buttonKey NOTIFY stateChanged)

public:
    explicit SpotifyAuthorizationController(QObject* parent = nullptr);

    DacExternalAppLauncher* launcher() const { return m_launcher; }
    void setLauncher(DacExternalAppLauncher* launcher);
    bool checked() const { return m_checked; }
    bool installed() const { return m_installed; }
    QString buttonKey() const;

    Q_INVOKABLE void check();
    Q_INVOKABLE void pressButton();
    Q_INVOKABLE void openDetails();

    // Layout over the available width: the content's scale and the logo's width.
    Q_INVOKABLE static double scale(double width);
    Q_INVOKABLE static double logoWidth(double width);

signals:
    void launcherChanged();
    void stateChanged();
    // A catalogue key on a snack bar of `color`.
    void messageRequested(const QString& key, const QString& color);

private:
    QCoro::Task<> runCheck();

    QPointer<DacExternalAppLauncher> m_launcher;
    bool m_checked = false;
    bool m_installed = false;
    quint64 m_checkGeneration = 0;
};
