#pragma once
#include "app_export.h"
#include "features/qq_music/data/qq_music_pages.h"
#include "presentation/widgets/streaming/streaming_list_route.h"
#include <QHash>
#include <QObject>
#include <QPointer>

class QqMusicPageServices;
class StreamingListController;
class StreamingRowModel;

// What the newest-content page's opener hands: "songs" or "albums".
struct APP_EXPORT QqMusicNewContentGiven {
    Q_GADGET
    Q_PROPERTY(QString contentType MEMBER contentType)
public:
    QString contentType;
};

// The page's filters over its list: every filter's answer kept (a filter seen before shows at
// once, with no request); a filter chosen is a reload of the list's one source.
class APP_EXPORT QqMusicNewContentFilters : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("presentation/widgets/streaming/streaming_row_model.h")
    // The player's filters: id and title (selectedFilterId says which is chosen).
    Q_PROPERTY(StreamingRowModel* filters READ filters CONSTANT)
    Q_PROPERTY(QString selectedFilterId READ selectedFilterId NOTIFY changed)

public:
    QqMusicNewContentFilters(StreamingListPage& list, const StreamingListOpening& opening);

    // Where an answer for the filter `asked` (naming `named`, blank: none) is kept, and the filter
    // shown after it: it selects its filter only while nothing, or the asked one, is shown.
    struct FilterAnswer {
        QString keptAs;
        QString shown;
    };
    static FilterAnswer filterAnswer(const QString& shown, const QString& asked, const QString& named);

    StreamingRowModel* filters() const { return m_filterRows; }
    QString selectedFilterId() const { return m_selected; }
    bool albums() const { return m_albums; }
    QList<QqMusicItem> shownItems() const;
    // The shown filter's one page: its kept answer, else the player's.
    QCoro::Task<Outcome<StreamingPage>> fetchShown();

    Q_INVOKABLE void selectFilter(const QString& id);
    // Pull and retry: the shown filter asked again.
    Q_INVOKABLE void reload();

signals:
    void changed();

private:
    void refreshTitles();

    StreamingListPage& m_list;
    QPointer<QqMusicPageServices> m_services;
    QPointer<StreamingListController> m_page;
    bool m_albums;
    QHash<QString, QqMusicNewContentData> m_data;  // by the filter each answer named
    QList<QqMusicBrowseFilter> m_filters;
    QString m_selected;
    bool m_askAgain = false;  // the next load asks the player even for a kept filter
    StreamingRowModel* m_filterRows;
};
