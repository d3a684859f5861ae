#pragma once
#include "app_export.h"
#include "features/qq_music/data/qq_music_pages.h"
#include "features/qq_music/presentation/qq_music_page_services.h"
#include "features/qq_music/presentation/qq_music_page_views.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <optional>
#include <qqmlregistration.h>

class StreamingLoadState;

// The QQ Music ranks in their groups, one row of cover tiles a group; a tile
// opens its rank's list. A load while one runs is ignored; an answer of an
// older load (or of another player) is dropped; shown ranks outlive a failed refresh.
// The load's fate is the kit's load state, worded as every streaming page words it.
class APP_EXPORT QqMusicRankController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("presentation/widgets/streaming/streaming_load_state.h")
    Q_PROPERTY(QqMusicPageServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY changed)
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY changed)
    Q_PROPERTY(double scale READ scale NOTIFY changed)
    Q_PROPERTY(StreamingLoadState* loadState READ loadState CONSTANT)
    // "loading", "error", "empty" or "content".
    Q_PROPERTY(QString state READ state NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(QQmlListProperty<QqMusicSection> sections READ sections NOTIFY changed)

public:
    explicit QqMusicRankController(QObject* parent = nullptr);

    QqMusicPageServices* services() const { return m_services; }
    void setServices(QqMusicPageServices* services);
    QString localeName() const { return m_localeName; }
    void setLocaleName(const QString& name);
    double windowWidth() const { return m_windowWidth; }
    void setWindowWidth(double width);
    double scale() const;
    StreamingLoadState* loadState() const { return m_state; }
    QString state() const;
    QString error() const;
    QQmlListProperty<QqMusicSection> sections() { return m_sections.property(this); }
    const QList<QqMusicSection*>& sectionList() const { return m_sections.sections(); }

    Q_INVOKABLE void load();
    Q_INVOKABLE void activate(int section, int index);

signals:
    void servicesChanged();
    void changed();
    void loadFinished();
    void openRoute(const QString& route, const QVariantMap& properties);

private:
    QCoro::Task<> runLoad();
    void rebuild();

    QPointer<QqMusicPageServices> m_services;
    QString m_localeName = QStringLiteral("zh_CN");
    double m_windowWidth = 402;
    StreamingLoadState* m_state;
    quint64 m_generation = 0;
    std::optional<QqMusicRankData> m_ranks;
    QqMusicSectionList m_sections;
};
