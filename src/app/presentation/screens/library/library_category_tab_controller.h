#pragma once
#include "app_export.h"
#include "core/async/cancel_token.h"
#include "presentation/screens/library/library_page_services.h"
#include "presentation/widgets/library/paged_list_model.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <qqmlregistration.h>

// The player's albums or artists, a page at a time: 200 a page with the
// letter-paging protocol, 500 without it. The next page only when the view
// nears its end; a name already listed (any case) is not listed again. A
// failed reload keeps the entries on screen.
class APP_EXPORT LibraryCategoryTabController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LibraryPageServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY kindChanged)
    Q_PROPERTY(PagedListModel* model READ model CONSTANT)
    Q_PROPERTY(QString deviceSn READ deviceSn WRITE setDeviceSn NOTIFY deviceSnChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(int refreshCounter READ refreshCounter WRITE setRefreshCounter NOTIFY refreshCounterChanged)
    Q_PROPERTY(ContentState contentState READ contentState NOTIFY stateChanged)
    // The last failed load: a catalogue key when errorIsKey, else the device's or transport's text.
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(bool errorIsKey READ errorIsKey NOTIFY stateChanged)
    Q_PROPERTY(bool isLoadingMore READ isLoadingMore NOTIFY stateChanged)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY stateChanged)

public:
    enum class Kind { Albums, Artists };
    Q_ENUM(Kind)
    enum class ContentState { Loading, Content, Empty, Error };
    Q_ENUM(ContentState)
    static constexpr int kLetterPageSize = 200;
    static constexpr int kLegacyPageSize = 500;

    explicit LibraryCategoryTabController(QObject* parent = nullptr);
    ~LibraryCategoryTabController() override;

    LibraryPageServices* services() const { return m_services; }
    void setServices(LibraryPageServices* services);
    Kind kind() const { return m_kind; }
    void setKind(Kind kind);
    PagedListModel* model() const { return m_model; }
    QString deviceSn() const { return m_deviceSn; }
    void setDeviceSn(const QString& sn);
    bool active() const { return m_active; }
    void setActive(bool active);
    int refreshCounter() const { return m_refreshCounter; }
    void setRefreshCounter(int counter);
    ContentState contentState() const;
    QString errorText() const { return m_errorText; }
    bool errorIsKey() const { return m_errorIsKey; }
    bool isLoadingMore() const { return m_model->loading() && m_model->rowCount() > 0; }
    bool hasMore() const { return m_model->hasMore(); }
    int pageSize() const { return m_pageSize; }

    // Whether a reply of `count` entries asked with `pageSize` has pages after it:
    // the device's hasMore, else offset + count < total, else a full page.
    static bool replyHasMore(std::optional<bool> hasMore, std::optional<qint64> total, std::optional<qint64> offset,
                             int count, int pageSize);

    // Loads the first page once the tab is shown.
    Q_INVOKABLE void start();
    // The view is within 360 px of its end.
    Q_INVOKABLE void nearEnd();
    // Pull to refresh and the error view's retry.
    Q_INVOKABLE void refresh();

signals:
    void servicesChanged();
    void kindChanged();
    void deviceSnChanged();
    void activeChanged();
    void refreshCounterChanged();
    void stateChanged();
    // A reload the user asked for ended with the list read.
    void libraryChanged();

private:
    struct Page {
        bool ok = false;
        qint64 code = 0;
        QString message;
        QList<QVariantMap> rows;
        std::optional<bool> hasMore;
        std::optional<qint64> total;
        std::optional<qint64> offset;
    };
    QString tag() const;
    void loadFirstPage();
    void onPageRequested(int offset, int limit, quint64 generation);
    QCoro::Task<> loadPage(int offset, quint64 generation, CancelToken token);
    QCoro::Task<Page> fetch(int page, CancelToken token);
    void cancelRunning(const QString& reason);
    void setErrorText(const QString& text, bool isKey = false);

    QPointer<LibraryPageServices> m_services;
    Kind m_kind = Kind::Albums;
    PagedListModel* m_model;
    QString m_deviceSn;
    bool m_active = false;
    bool m_started = false;
    bool m_pendingReload = false;
    bool m_notifyAfterReload = false;
    int m_refreshCounter = 0;
    QString m_errorText;
    bool m_errorIsKey = false;
    bool m_hasAnswered = false;
    bool m_usesCategoryPaging = false;
    int m_pageSize = kLetterPageSize;
    int m_nextPage = 0;
    // Lower-cased names listed in the current load.
    QSet<QString> m_names;
    CancelToken m_activeRequest;
};
