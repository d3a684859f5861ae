#pragma once
#include "app_export.h"
#include "features/qq_music/data/qq_music_pages.h"
#include "features/qq_music/presentation/qq_music_page_services.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include <QHash>
#include <QObject>
#include <QPointer>
#include <qqmlregistration.h>

class Clock;

// QQ Music's newest songs or albums by one of the player's filters: every
// filter's answer kept (a filter seen before shows at once, with no request).
// A late answer selects its filter only while nothing, or that filter, is
// still selected: it never pulls the user off another. The shown filter's
// list, its load, marks and pending play are the kit's list page; a filter
// chosen is a reload of its source.
class APP_EXPORT QqMusicNewContentController : public QObject, private StreamingListRoad {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("presentation/widgets/streaming/streaming_row_model.h")
    Q_PROPERTY(QqMusicPageServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)
    // "songs" or "albums".
    Q_PROPERTY(QString contentType READ contentType WRITE setContentType NOTIFY contentTypeChanged REQUIRED)
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY contentTypeChanged)
    Q_PROPERTY(QString title READ title NOTIFY contentTypeChanged)
    // The player's filters: id and title (selectedFilterId says which is chosen).
    Q_PROPERTY(StreamingRowModel* filters READ filters CONSTANT)
    Q_PROPERTY(QString selectedFilterId READ selectedFilterId NOTIFY changed)
    Q_PROPERTY(StreamingListPage* list READ list CONSTANT)
    // The shown filter's rows and their load state.
    Q_PROPERTY(StreamingRowModel* model READ model CONSTANT)

public:
    // On the app's clock, as QML makes it; a test hands its own.
    explicit QqMusicNewContentController(QObject* parent = nullptr);
    explicit QqMusicNewContentController(Clock& clock, QObject* parent = nullptr);
    ~QqMusicNewContentController() override;

    QqMusicPageServices* services() const { return m_services; }
    void setServices(QqMusicPageServices* services);
    QString localeName() const { return m_localeName; }
    void setLocaleName(const QString& name);
    QString contentType() const { return m_contentType; }
    void setContentType(const QString& type);
    QString title() const;
    StreamingRowModel* filters() const { return m_filterRows; }
    QString selectedFilterId() const { return m_selected; }
    StreamingListPage* list() const { return m_list; }
    StreamingRowModel* model() const;
    QList<QqMusicItem> shownItems() const;

    Q_INVOKABLE void selectFilter(const QString& id);
    // Pull and retry: the shown filter asked again.
    Q_INVOKABLE void reload();
    Q_INVOKABLE void activate(int row);

signals:
    void servicesChanged();
    void contentTypeChanged();
    void changed();
    void toast(const QString& text);
    void openRoute(const QString& route, const QVariantMap& properties);

private:
    // The kit's road: the player's sign-in before a play, a song's play within the shown list.
    QCoro::Task<Outcome<>> checkSignIn() override;
    QCoro::Task<Outcome<>> playRow(StreamingRow row, int index) override;
    StreamingSongActions* songActions() const override;
    // The page has no Play All.
    QCoro::Task<Outcome<>> playList() override;
    // The shown filter's one page: its kept answer, else the player's.
    QCoro::Task<Outcome<StreamingPage>> fetchShown();
    QString ui(const QString& text) const;

    QPointer<QqMusicPageServices> m_services;
    QString m_contentType = QStringLiteral("songs");
    QString m_localeName = QStringLiteral("zh_CN");
    QHash<QString, QqMusicNewContentData> m_data;  // by the filter each answer named
    QList<QqMusicBrowseFilter> m_filters;
    QString m_selected;
    bool m_askAgain = false;  // the next load asks the player even for a kept filter
    StreamingListPage* m_list;
    RegistryRowMarks* m_marks;
    StreamingRowModel* m_filterRows;
};
