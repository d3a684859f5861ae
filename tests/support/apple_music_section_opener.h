#pragma once
#include "connected_shell_stage.h"
#include "fake_player_apple_music.h"
#include "layout_check.h"
#include <QTest>

// The Apple Music section reached as a user does: the hub's sign-in button
// opens it on a signed-out player; once the player answers `login` with the
// user signed in, the section's refresh shows its tabs.
namespace AppleMusicSectionOpener {
// Presses `name` until `done` holds: a press while a page still moves in is
// refused by design, so each press waits until it can take.
template <class Done>
bool pressUntil(ConnectedShellStage& s, const QString& name, Done done, int ms = 20'000) {
    return QTest::qWaitFor([&] {
        if (done()) return true;
        if (!s.readyForPress(name) || done()) return done();
        (void)s.click(name);
        return QTest::qWaitFor(done, 2000);
    }, ms);
}

// Scrolls to `name` as a user does: in a low window Home's favourites entry and the hub's
// sign-in button may lie below the fold.
inline bool scrolledTo(ConnectedShellStage& s, const QString& name) {
    QQuickItem* shown = nullptr;
    return QTest::qWaitFor([&] { return (shown = s.item(name)) != nullptr; }, 15'000) &&
           LayoutCheck::wheelIntoView(s.window, shown).isEmpty();
}

// The hub on Apple Music's tab of a signed-out player: its panel with the sign-in button.
inline bool openSignInPanel(ConnectedShellStage& s) {
    s.player.setRoute("GET", FakeAppleMusic::kLogin, FakeReply::json(R"({"code":200,"isLogin":"false","data":{}})"));
    return scrolledTo(s, "home-feature-favorite") && s.openAtRest("home-feature-favorite", "favorites-screen") &&
           s.waitAndClick("favorites-tab-appleMusic") && s.waitFor("favorites-panel-retry", 15'000);
}

// From that panel, signed in with `login`: the section's tabs.
inline bool signInFromPanel(ConnectedShellStage& s, const QByteArray& login) {
    if (!scrolledTo(s, "favorites-panel-retry") ||
        !pressUntil(s, "favorites-panel-retry", [&] { return s.item("am-refresh") != nullptr; }))
        return false;
    s.player.setRoute("GET", FakeAppleMusic::kLogin, FakeReply::json(login));
    return pressUntil(s, "am-refresh", [&] { return s.item("am-tabs-view") != nullptr; });
}

inline bool openSignedIn(ConnectedShellStage& s, const QByteArray& login = FakeAppleMusic::loginReply("dev-token", "user-token", "1.0.3")) {
    return openSignInPanel(s) && signInFromPanel(s, login);
}
}  // namespace AppleMusicSectionOpener
