#pragma once
#include "app_export.h"
#include <QObject>
#include <QUrl>
#include <qqmlregistration.h>

class QQuickItem;

// The privacy policy page's state: which official language is shown, whether
// it is loading or failed, and what the web view is asked to load or run.
class APP_EXPORT PrivacyPolicyController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The app's language code; a change replaces the user's choice.
    Q_PROPERTY(QString appLanguage READ appLanguage WRITE setAppLanguage NOTIFY changed)
    // Where the policy lives (a site root, or a local copy of the page).
    Q_PROPERTY(QUrl root READ root WRITE setRoot NOTIFY changed)
    Q_PROPERTY(QString language READ language NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(bool showNotice READ showNotice NOTIFY changed)

public:
    explicit PrivacyPolicyController(QObject* parent = nullptr);

    QString appLanguage() const { return m_appLanguage; }
    void setAppLanguage(const QString& code);
    QUrl root() const { return m_root; }
    void setRoot(const QUrl& root);
    QString language() const { return m_language; }
    bool loading() const { return m_loading; }
    bool failed() const { return m_failed; }
    bool showNotice() const;

    // The user's pick in the language selector ("zh" or "en").
    Q_INVOKABLE void chooseLanguage(const QString& language);
    Q_INVOKABLE void retry();
    // Page events of the web view.
    Q_INVOKABLE void pageStarted();
    Q_INVOKABLE void loadFailed();
    // The script to run on the finished page `url`; empty for pages elsewhere
    // (a followed link).
    Q_INVOKABLE QString pageFinished(const QUrl& url, const QString& title);
    Q_INVOKABLE void scriptFailed();
    // The embedded web view inside `host`; null when the web engine is missing.
    Q_INVOKABLE QQuickItem* createView(QQuickItem* host) const;

signals:
    void changed();
    // Load `url` with this Accept-Language.
    void loadRequested(const QUrl& url, const QString& acceptLanguage);

private:
    void load();
    void setFlags(bool loading, bool failed);

    QString m_appLanguage;
    QUrl m_root;
    QString m_language = QStringLiteral("en");
    bool m_loading = true;
    bool m_failed = false;
    bool m_started = false;
};
