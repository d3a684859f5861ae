#pragma once
#include "app_export.h"
#include "presentation/screens/library/library_page_services.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <qqmlregistration.h>

// One recently-added list (songs, albums or new artists): the first 20 of
// the overview's list, and a pull that reads the overview again. When
// refreshes overlap, the newest request's answer is the one that counts.
class APP_EXPORT RecentlyAddedListController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LibraryPageServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(Kind kind READ kind WRITE setKind NOTIFY kindChanged)
    // The overview's whole list; the screen keeps its first 20.
    Q_PROPERTY(QVariantList source READ rows WRITE setSource NOTIFY rowsChanged)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY refreshingChanged)

public:
    enum class Kind { Songs, Albums, Artists };
    Q_ENUM(Kind)
    static constexpr int kMaxRows = 20;

    explicit RecentlyAddedListController(QObject* parent = nullptr);

    LibraryPageServices* services() const { return m_services; }
    void setServices(LibraryPageServices* services);
    Kind kind() const { return m_kind; }
    void setKind(Kind kind);
    QVariantList rows() const { return m_rows; }
    void setSource(const QVariantList& source);
    bool isRefreshing() const { return m_refreshing; }

    Q_INVOKABLE void refresh();

signals:
    void servicesChanged();
    void kindChanged();
    void rowsChanged();
    void refreshingChanged();
    // The device's failure text, as it came.
    void toastRequested(const QString& text);

private:
    QCoro::Task<> performRefresh(quint64 request);

    QPointer<LibraryPageServices> m_services;
    Kind m_kind = Kind::Songs;
    QVariantList m_rows;
    quint64 m_latestRequest = 0;
    bool m_refreshing = false;
};
