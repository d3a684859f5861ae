#pragma once
#include "app_export.h"
#include "presentation/widgets/streaming/streaming_list_route.h"
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariantMap>
#include <limits>
#include <memory>
#include <qqmlregistration.h>

class Clock;
class StreamingListPage;

// The one controller of the services' plain list pages: the page's QML names
// its route (`StreamingListRoutes`) and hands the service's page
// services and what its opener gave; it builds the kit's list page from the
// route's value once all of that is set, and again when what was given changes.
// Its words follow the language, the shown list and its failure.
class APP_EXPORT StreamingListController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_MOC_INCLUDE("presentation/widgets/streaming/streaming_list_page.h")
    Q_PROPERTY(QString route READ route WRITE setRoute NOTIFY routeChanged REQUIRED)
    Q_PROPERTY(QObject* services READ services WRITE setServices NOTIFY servicesChanged)
    Q_PROPERTY(QVariantMap given READ given WRITE setGiven NOTIFY givenChanged)
    // The built page (null until the route and the page's own links are set) and the service's helper over it.
    Q_PROPERTY(StreamingListPage* list READ list NOTIFY listChanged)
    Q_PROPERTY(QObject* aside READ aside NOTIFY listChanged)
    Q_PROPERTY(QString titleKey READ titleKey NOTIFY routeChanged)
    Q_PROPERTY(QString emptyKey READ emptyKey NOTIFY routeChanged)
    Q_PROPERTY(StreamingRowStyle::Value rowStyle READ rowStyle NOTIFY routeChanged)
    Q_PROPERTY(QStringList tabKeys READ tabKeys NOTIFY routeChanged)
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY localeNameChanged)
    // The route's words (blank where the route has none: the page reads its keys).
    Q_PROPERTY(QString title READ title NOTIFY wordsChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY wordsChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY wordsChanged)
    Q_PROPERTY(QStringList tabTitles READ tabTitles NOTIFY wordsChanged)
    // The shown tab's rows.
    Q_PROPERTY(int count READ count NOTIFY wordsChanged)
    // How the shown tab draws its rows (the route's style of that tab, else its one style).
    Q_PROPERTY(StreamingRowStyle::Value shownRowStyle READ shownRowStyle NOTIFY wordsChanged)

public:
    explicit StreamingListController(QObject* parent = nullptr);
    explicit StreamingListController(Clock& clock, QObject* parent = nullptr);
    ~StreamingListController() override;

    QString route() const { return m_name; }
    void setRoute(const QString& name);
    QObject* services() const { return m_services; }
    void setServices(QObject* services);
    QVariantMap given() const { return m_given; }
    void setGiven(const QVariantMap& given);
    StreamingListPage* list() const { return m_list; }
    QObject* aside() const { return m_aside.helper; }
    QString titleKey() const { return m_route ? m_route->titleKey : QString(); }
    QString emptyKey() const { return m_route ? m_route->emptyKey : QString(); }
    StreamingRowStyle::Value rowStyle() const { return m_route ? m_route->rowStyle : StreamingRowStyle::Song; }
    QStringList tabKeys() const { return m_route ? m_route->tabKeys : QStringList(); }
    QString localeName() const { return m_localeName; }
    void setLocaleName(const QString& name);
    QString title() const;
    QString emptyText() const;
    QString errorText() const;
    QStringList tabTitles() const;
    int count() const;
    StreamingRowStyle::Value shownRowStyle() const;
    // What the page was built with (null before).
    const StreamingListOpening* opening() const;

    // The row's tap: its page where the route opens one, else its play.
    Q_INVOKABLE void open(int row);
    // The list moved: `remaining` pixels are left below what is shown. Near its end (the route's
    // `nearEnd`) the next page is read; a page that lands with the end still near asks again.
    Q_INVOKABLE void scrolled(double remaining);
    // For the route's roads: a page to open, words to tell once.
    void openPage(const QString& route, const QVariantMap& properties) { emit openRoute(route, properties); }
    void tell(const QString& text) { emit toast(text); }

    void classBegin() override {}
    void componentComplete() override;

signals:
    void routeChanged();
    void servicesChanged();
    void givenChanged();
    void listChanged();
    void localeNameChanged();
    void wordsChanged();
    void openRoute(const QString& route, const QVariantMap& properties);
    void toast(const QString& text);

private:
    class Road;
    // The page anew from the route's value, once the QML has set what it sets.
    void build();
    void drop();
    // The route's words into the list's states (its empty text), then to the page.
    void refreshWords();

    QString m_name;
    const StreamingListRoute* m_route = nullptr;
    Clock& m_clock;
    QPointer<QObject> m_services;
    QVariantMap m_given;
    QString m_localeName = QStringLiteral("en");
    bool m_complete = false;
    std::unique_ptr<Road> m_road;
    StreamingListPage* m_list = nullptr;
    StreamingListAside m_aside;
    double m_remaining = std::numeric_limits<double>::max();  // below what the view showed last
};
