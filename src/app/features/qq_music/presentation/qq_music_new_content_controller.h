#pragma once
#include "app_export.h"
#include "features/qq_music/presentation/qq_music_page_services.h"
#include "features/qq_music/presentation/qq_music_listing_rules.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <qqmlregistration.h>

// QQ Music's newest songs or albums by one of the player's filters: every
// filter's answer kept (a filter seen before shows at once), loading and
// errors per filter. A late answer selects its filter only while nothing,
// or that filter, is still selected: it never pulls the user off another.
class APP_EXPORT QqMusicNewContentController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QqMusicPageServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)
    // "songs" or "albums".
    Q_PROPERTY(QString contentType READ contentType WRITE setContentType NOTIFY contentTypeChanged REQUIRED)
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY contentTypeChanged)
    Q_PROPERTY(QString title READ title NOTIFY contentTypeChanged)
    // The player's filters: id and title (selectedFilterId says which is chosen).
    Q_PROPERTY(StreamingRowModel* filters READ filters CONSTANT)
    Q_PROPERTY(QString selectedFilterId READ selectedFilterId NOTIFY changed)
    // "loading", "error", "empty" or "items".
    Q_PROPERTY(QString view READ view NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(StreamingRowModel* model READ model CONSTANT)

public:
    static inline const QString kInitialKey = QStringLiteral("__initial__");
    explicit QqMusicNewContentController(QObject* parent = nullptr);

    QqMusicPageServices* services() const { return m_services; }
    void setServices(QqMusicPageServices* services);
    QString localeName() const { return m_localeName; }
    void setLocaleName(const QString& name) {
        if (m_localeName == name) return;
        m_localeName = name;
        emit contentTypeChanged();
        emit changed();
    }
    QString contentType() const { return m_contentType; }
    void setContentType(const QString& type);
    QString title() const;
    StreamingRowModel* filters() const { return m_filterRows; }
    QString selectedFilterId() const { return m_selected; }
    QString view() const;
    QString error() const { return m_errors.value(key(m_selected)); }
    StreamingRowModel* model() const;
    QList<QqMusicItem> shownItems() const;

    Q_INVOKABLE void start() { load(); }
    Q_INVOKABLE void selectFilter(const QString& id);
    // Pull and retry: the shown filter asked again.
    Q_INVOKABLE void reload();
    Q_INVOKABLE void activate(int row);
    Q_INVOKABLE void openSongSheet(int row);

signals:
    void servicesChanged();
    void contentTypeChanged();
    void changed();
    void toast(const QString& text);
    void openRoute(const QString& route, const QVariantMap& properties);

private:
    static QString key(const QString& id) { return id.isEmpty() ? kInitialKey : id; }
    void load(const QString& filterId = {}, bool force = false);
    QCoro::Task<> run(QString id, quint64 generation);
    QCoro::Task<> runPlay(QqMusicItem item, QList<QqMusicItem> queue, int index);
    void showRows();
    QString ui(const QString& text) const;

    QPointer<QqMusicPageServices> m_services;
    QString m_contentType = QStringLiteral("songs");
    QString m_localeName = QStringLiteral("zh_CN");
    QHash<QString, QqMusicNewContentData> m_data;
    QSet<QString> m_loading;
    QHash<QString, QString> m_errors;
    QHash<QString, quint64> m_generations;
    QList<QqMusicBrowseFilter> m_filters;
    QString m_selected;
    QString m_shownRowsFor;
    StreamingRowModel* m_model;
    StreamingRowModel* m_filterRows;
};
