#pragma once
#include "connected_shell_stage.h"
#include "fake_favorites_routes.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <vector>

// What a streaming service adds to the shared layout sweep over every route: the fakes
// its pages read, what its detail pages open with, the rows that show they have come, its
// popups and the pages of the live language switch. Each service's part stands in its own
// `tests/support/<service>_layout_part.h`, which adds itself through `ServiceParts::add`; the
// tests' build includes every such header through one generated `service_layout_parts.h`,
// so the sweep names no service.
namespace LayoutRouteSweep {

// A route that fails the layout check today for a fault being mended where
// it is shared; the change that mends it takes its row out. Only findings
// that contain `finding` are excused: any other finding of the page still
// fails. An empty language or size stands for every one; an empty route for
// every page (a fault of the shell's chrome over them all).
struct KnownFault {
    const char* route;
    const char* language;
    const char* size;
    const char* finding;
    const char* reason;
};

// The connected shell the parts set up: the player's favourites and region among its routes.
struct PartStage : ConnectedShellStage {
    FakeFavoritesRoutes favorites;
};

// What a popup is to the keyboard: a sheet offers a list; a dialog asks for a
// value (its field or first button holds the focus); a confirmation asks yes
// or no: a destructive one (its yes deletes, removes, resets, clears, signs
// out or restarts) opens on Cancel, a plain one on its yes.
enum class PopupKind { Sheet, Dialog, Destructive, Plain };

// A sheet or dialog the routes open, and how a user opens it: on the page of
// `route`, the presses of `presses` in turn, separated by spaces. A press is
// an objectName ("playlist-songs-menu"), a name inside a named row
// ("playlist-song-row-0/song-row-more"), a long press ("hold:song-row-0"), or
// a field's text typed in place of what it holds ("type:name-input-field=Jazz").
// `shows` names the popup itself or an item only it draws.
struct PopupOpening {
    const char* name;
    const char* route;
    const char* presses;
    const char* shows;
    PopupKind kind;
};

// A sheet's choice made from the keyboard alone, read where the user meets what
// it does: the keys pressed in the sheet of the popup row `popup` as it opens
// (the last presses the choice then ringed), and either a request the player is
// then sent (`sent`: method and path) or a text the item `shownBy` then shows.
struct PopupChoice {
    const char* popup;
    const char* keys;
    const char* sent;
    const char* shownBy;
    const char* shows;
};

// A tab or inner view a page does not open on, as a user reaches it: `route`'s page
// opened and the item `press` pressed. `subject` names it in the sweep and its known
// faults (the route, a dot, the tab); `shows` names the items of which any one shown
// tells its first state has come (its first row, or its empty or failed view).
struct TabOpening {
    QString subject;
    QString route;
    QString press;
    QStringList shows;
};

// A part's fakes over one stage, each step in the order the stage starts.
class ServicePart {
public:
    virtual ~ServicePart() = default;
    // Before the player's handshake: its platform up, its catalogue served, the service pointed at it.
    virtual bool prepare() { return true; }
    // After the handshake is served, before the shell shows: its routes on the player.
    virtual bool served() { return true; }
    // Once the shell shows and the player is connected.
    virtual bool connected() { return true; }
};

// One service's part: its fakes' maker and what the sweep reads of its pages.
struct ServicePartKind {
    std::function<std::unique_ptr<ServicePart>(PartStage&)> make;
    // What an opener hands its page of `route` (empty: not its page, or one that finds its own).
    std::function<QVariantMap(const QString& route)> pageProperties;
    // The items that show its page's rows have come (empty: drawn at once).
    std::function<QStringList(const QString& route)> rowsShownBy;
    QList<PopupOpening> popups;
    // Its pages the live-switch pass opens besides its main page.
    QStringList liveSwitchRoutes;
    // What its sheets' choices do, made from the keyboard.
    QList<PopupChoice> choices;
    // The tabs of its pages besides the one each opens on.
    QList<TabOpening> tabs;
    // Its pages' known faults, as the sweep's own.
    QList<KnownFault> knownFaults;
    // Its pages that do not stand where the user left them (the return check's known faults).
    QList<KnownFault> returnFaults;
};

namespace ServiceParts {
inline std::vector<ServicePartKind>& all() {
    static std::vector<ServicePartKind> kinds;
    return kinds;
}
inline bool add(ServicePartKind kind) {
    all().push_back(std::move(kind));
    return true;
}
}  // namespace ServiceParts

}  // namespace LayoutRouteSweep
