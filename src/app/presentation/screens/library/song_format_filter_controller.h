#pragma once
#include "app_export.h"
#include "presentation/screens/library/library_page_services.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <qqmlregistration.h>

// The format filter sheet's state: the formats the player lists and the
// choice pending until Confirm. A choice the player no longer lists falls
// back to all formats once the list is in.
class APP_EXPORT SongFormatFilterController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LibraryPageServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)
    // {name, format} per category.
    Q_PROPERTY(QVariantList categories READ categories NOTIFY stateChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(bool loadFailed READ loadFailed NOTIFY stateChanged)
    // Empty for all formats.
    Q_PROPERTY(QString pendingFormat READ pendingFormat WRITE choose NOTIFY stateChanged)

public:
    explicit SongFormatFilterController(QObject* parent = nullptr);

    LibraryPageServices* services() const { return m_services; }
    void setServices(LibraryPageServices* services);
    QVariantList categories() const { return m_categories; }
    bool isLoading() const { return m_loading; }
    bool loadFailed() const { return m_failed; }
    QString pendingFormat() const { return m_pending; }

    Q_INVOKABLE void load();
    Q_INVOKABLE void choose(const QString& format);
    Q_INVOKABLE void reset() { choose({}); }

signals:
    void servicesChanged();
    void stateChanged();

private:
    QCoro::Task<> performLoad();

    QPointer<LibraryPageServices> m_services;
    QVariantList m_categories;
    bool m_loading = true;
    bool m_failed = false;
    QString m_pending;
};
