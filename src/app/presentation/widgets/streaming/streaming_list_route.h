#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "data/services/streaming/capabilities/streaming_song_actions.h"
#include "data/services/streaming/platform/streaming_page_source.h"
#include "presentation/widgets/streaming/streaming_row_style.h"
#include <QCoroTask>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

class StreamingListController;
class StreamingListPage;

// What a plain list's parts are handed as its page opens: the service's page
// services its QML gave (its screens, its links), what the opener handed, and
// the controller the parts' own objects hang off (it also says the user's
// language and opens pages: `StreamingListController`). A route reads the first
// two through its own types (`servicesOf`, `values`): the page checked them
// against the route's `servicesType` and `givenType` as it opened.
struct APP_EXPORT StreamingListOpening {
    QPointer<QObject> services;
    QVariantMap given;
    StreamingListController* owner = nullptr;

    // The route's services; null when the page set none.
    template <class Services>
    Services* servicesOf() const {
        return static_cast<Services*>(Services::staticMetaObject.cast(services.data()));
    }
    // What the opener handed as the route's gadget: each of its fields read from the page's values.
    template <class Given>
    Given values() const {
        Given out;
        fill(Given::staticMetaObject, &out);
        return out;
    }

private:
    void fill(const QMetaObject& type, void* gadget) const;
};

// What a service hangs on a built list: the page's own helper its QML reads
// (a sheet with its snack) and the rows' song sheet. Both are optional.
struct StreamingListAside {
    QObject* helper = nullptr;  // owned by the controller
    std::shared_ptr<StreamingSongActions> songActions;
};

// A plain list page of a streaming service as a value: its words, its row
// style and tabs, its page sources and its play and sign-in roads. The kit's
// one `StreamingListController` builds the page from it; a page whose header
// adds to the list keeps a controller of its own.
struct StreamingListRoute {
    using Opening = StreamingListOpening;
    // The route's name, as the page's QML names it.
    QString name;
    // The services class the route reads (`&X::staticMetaObject`); a page handing another one opens nothing.
    const QMetaObject* servicesType = nullptr;
    // The gadget whose properties are all the opener may hand: a page handing a value it does not
    // declare, or of another type, opens nothing.
    const QMetaObject* givenType = nullptr;
    // The title and the empty list's words, as the page's text lookup reads them; blank: the page's own.
    QString titleKey;
    QString emptyKey;
    // How the page draws a row.
    StreamingRowStyle::Value rowStyle = StreamingRowStyle::Song;
    // The tabs' captions, one page source each; none: one list.
    QStringList tabKeys;
    // One source a tab (one for a page without tabs).
    std::function<std::vector<std::unique_ptr<StreamingPageSource>>(const Opening&)> sources;
    // The roads take the opening by value: a play may outlast its page.
    // The service's sign-in read before a play; null: none is asked.
    std::function<QCoro::Task<Outcome<>>(Opening)> signIn;
    // A row's play (the row at `index` of the shown list).
    std::function<QCoro::Task<Outcome<>>(Opening, StreamingRow row, int index)> playRow;
    // The whole list's; null: the page has no Play All.
    std::function<QCoro::Task<Outcome<>>(Opening)> playList;
    // The service's marks, shared pending play and sheet over the built list.
    std::function<StreamingListAside(StreamingListPage& list, const Opening&)> attach;

    // Words the page shows that depend on the opening, the language or the list (a count, a
    // failure's own words); each null: the page's keys above, or the kit's failure text.
    using Words = std::function<QString(const StreamingListController& page)>;
    Words title;
    Words emptyText;
    // The words over a list that failed or found the service signed out; blank: the kit's.
    Words errorText;
    // A tab's caption (a count beside it); null: its key.
    std::function<QString(const StreamingListController& page, int tab)> tabTitle;
    // A row's tap that opens a page of its own (an album, a playlist, a singer) instead of playing:
    // the road calls the page's `openPage` or `tell`. Null: a tap plays.
    std::function<void(StreamingListController& page, const StreamingRow& row, int index)> openRow;

    // The row's sheet: the row it opens over, and the page following its answer.
    std::function<StreamingRow(const Opening&, StreamingRow row)> sheetRow;
    std::function<QCoro::Task<>(Opening, StreamingRow row, StreamingSongSheetAnswer answer)> sheetAnswered;

    // Whether the list's end, `remaining` pixels below what the page shows (its `scrolled`), is
    // near enough to read the next page. Null: only the footer asks for more.
    std::function<bool(const StreamingListController& page, double remaining)> nearEnd;

    // The tab the page opens on (its opener may name one), the only one it loads then; null: the first.
    std::function<int(const Opening&)> firstTab;

    // Each tab's row style where the tabs draw their rows differently (songs beside a grid of
    // albums); none: `rowStyle` for every tab.
    QList<StreamingRowStyle::Value> tabRowStyles;
};

// The services' plain list routes, each service's listed once in its routes file as the library loads.
namespace StreamingListRoutes {
// Always true, so a service can keep its list in a static initializer.
APP_EXPORT bool add(std::initializer_list<StreamingListRoute> routes);
// The route of that name; none for a name no service listed.
APP_EXPORT const StreamingListRoute* find(const QString& name);
// Why a page cannot open `route` with these services and values, naming the route; blank when it can.
APP_EXPORT QString misfit(const StreamingListRoute& route, const QObject* services, const QVariantMap& given);
}  // namespace StreamingListRoutes
