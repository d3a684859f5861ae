#pragma once
#include "app_export.h"
#include "data/models/streaming/streaming_apps_response.h"
#include "domain/home/quick_app_rules.h"
#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The apps the user picked for the home row, stored for the whole app, and
// the apps the current player has, read again per player. Only the newest
// refresh for the current player writes the lists, the error and the
// loading flag.
class APP_EXPORT QuickAppsProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Each entry: id, appName, category, icon, darkTile.
    Q_PROPERTY(QVariantList visibleSelectedApps READ visibleSelectedAppsForQml NOTIFY changed)
    Q_PROPERTY(QVariantList streamingApps READ streamingAppsForQml NOTIFY changed)
    Q_PROPERTY(QVariantList apps READ appsForQml NOTIFY changed)
    Q_PROPERTY(QVariantList cloudApps READ cloudAppsForQml NOTIFY changed)
    Q_PROPERTY(QStringList selectedIds READ selectedIds NOTIFY changed)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)

public:
    struct FetchReply {
        std::optional<StreamingAppsResponse> apps;
        QString error;  // why there are none
    };
    struct Services {
        std::function<QCoro::Task<FetchReply>()> fetch;
        std::function<QStringList()> load;
        std::function<bool(const QStringList&)> save;
        // What the streaming services say of their quick apps; none: no app is a service's.
        std::shared_ptr<const QuickAppNaming> naming;
        // Why the last save did not go through, in the user's words.
        std::function<QString()> whyNotSaved;
    };

    explicit QuickAppsProvider(Services services, QObject* parent = nullptr);
    static QuickAppsProvider* create(QQmlEngine*, QJSEngine*);

    // Reads the stored picks once; later calls do nothing.
    void initialize();
    const QList<QuickAppOption>& selection() const { return m_selection; }
    const QuickAppRules::Installed& installed() const { return m_installed; }
    QList<QuickAppOption> visibleSelectedApps() const { return QuickAppRules::visibleSelected(m_selection, m_installed); }
    const QuickAppNaming& naming() const;
    bool isLoading() const { return m_isLoading; }
    QString errorMessage() const { return m_errorMessage; }
    std::optional<QuickAppOption> option(const QString& id) const;

    QVariantList visibleSelectedAppsForQml() const { return toQml(visibleSelectedApps()); }
    QVariantList streamingAppsForQml() const { return toQml(m_installed.streaming); }
    QVariantList appsForQml() const { return toQml(m_installed.apps); }
    QVariantList cloudAppsForQml() const { return toQml(m_installed.cloud); }

    QStringList selectedIds() const;
    Q_INVOKABLE bool isSelected(const QString& id) const;
    // Adds the app at the end of the picks, or takes it out, and stores them.
    // When they cannot be stored the picks stay as stored, and the answer is
    // what to tell the user (empty once stored).
    Q_INVOKABLE QString setSelected(const QString& id, bool selected);
    Q_INVOKABLE QString displayName(const QString& id, const QString& languageCode) const;
    Q_INVOKABLE void refreshInstalledApps();
    QCoro::Task<> refresh();
    // "sn:…" or "address:…" of the current player; empty while none is ready.
    void setActiveDevice(const QString& key);
    QString activeDevice() const { return m_activeDevice; }

signals:
    void changed();

private:
    QVariantList toQml(const QList<QuickAppOption>& options) const;
    bool save();

    Services m_services;
    bool m_initialized = false;
    QuickAppRules::Installed m_installed;
    QList<QuickAppOption> m_selection;
    QString m_activeDevice;
    quint64 m_generation = 0;
    bool m_isLoading = false;
    QString m_errorMessage;
};
