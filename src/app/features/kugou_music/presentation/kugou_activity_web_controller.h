#pragma once
#include "app_export.h"
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <qqmlregistration.h>

class QQuickItem;

// One visit of a Kugou activity web page: which address it opens, what its
// bar shows (title, progress, loading, failure) and where back goes. The
// page draws this and hands on what its web view reports.
class APP_EXPORT KugouActivityWebController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE(<QQuickItem>)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY changed)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY changed)
    // The web page's own title, else the opener's; empty: the page's fallback.
    Q_PROPERTY(QString shownTitle READ shownTitle NOTIFY changed)
    Q_PROPERTY(int progress READ progress NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // No value to show: before the first report and at 100.
    Q_PROPERTY(bool indeterminate READ indeterminate NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    // The address was refused before anything loaded.
    Q_PROPERTY(bool invalidAddress READ invalidAddress NOTIFY changed)
    Q_PROPERTY(bool backBusy READ backBusy NOTIFY changed)
public:
    enum class BackStep { Ignore, InPage, Close };
    Q_ENUM(BackStep)
    // What loadingChanged reports: started, stopped, succeeded, failed.
    enum class LoadStatus { Started = 0, Stopped = 1, Succeeded = 2, Failed = 3 };
    Q_ENUM(LoadStatus)

    explicit KugouActivityWebController(QObject* parent = nullptr);

    QString url() const { return m_url; }
    void setUrl(const QString& url);
    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QString shownTitle() const;
    int progress() const { return m_progress; }
    bool loading() const { return m_loading; }
    bool indeterminate() const { return m_progress <= 0 || m_progress >= 100; }
    bool failed() const { return m_failed; }
    bool invalidAddress() const { return m_invalidAddress; }
    bool backBusy() const { return m_backBusy; }

    // The back action's next step; a back inside the page stays under way
    // until the page reports where it landed.
    static BackStep backStep(bool backUnderWay, bool canGoBack);

    // The address to load (http(s), a host, no user part), or an empty one
    // (the invalid-link tip said why).
    Q_INVOKABLE QUrl start();
    // An outside web view in `host`, null when the engine is missing (the page then fails).
    Q_INVOKABLE QQuickItem* createView(QQuickItem* host);
    Q_INVOKABLE void progressed(int value);
    // A main-frame load's end or start; `errorCode` -3 is a navigation stopped, not a failure.
    Q_INVOKABLE void loadingReported(int status, const QUrl& url, int errorCode);
    // The answer to the document's title, asked when a load has finished.
    Q_INVOKABLE void titleRead(const QVariant& answer);
    // The same answer asked when the title changed (a script, a page restored from
    // the history): only the title moves.
    Q_INVOKABLE void titleSeen(const QVariant& answer);
    Q_INVOKABLE void reloadStarted();
    // The engine's page process ended abnormally.
    Q_INVOKABLE void engineEnded(int status);
    // BackStep as an int for QML.
    Q_INVOKABLE int back(bool canGoBack);
    // The page's address moved (a back inside it has landed).
    Q_INVOKABLE void navigated();

signals:
    void changed();
    // A text to show, through the UI text gate.
    void hint(const QString& text);
    // A catalogue key to show.
    void catalogueHint(const QString& key);

private:
    void fail();

    QString m_url;
    QString m_title;
    QString m_pageTitle;
    int m_progress = 0;
    bool m_loading = true;
    bool m_failed = false;
    bool m_invalidAddress = false;
    bool m_backBusy = false;
    // A back whose landing is never reported (nothing to go back to after all) frees the button anyway.
    QTimer m_backRelease;
};
