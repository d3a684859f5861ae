#pragma once
#include "connected_shell_stage.h"
#include "fake_player_qq_music.h"
#include "my_app.h"
#include "presentation/navigation/app_navigator.h"
#include "presentation/shell/main_tab_controller.h"
#include "quick_items.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// The real root over a loopback player whose QQ Music app answers: the QQ
// Music screens' common stage. A program calls `startQq`, then `pushSection`.
struct QqMusicShellStage : ConnectedShellStage {
    FakePlayerQqMusic qq;
    ~QqMusicShellStage() { player.stop(); }

    bool startQq(const char* serial) {
        if (!serveHandshake(serial, R"({"httpNowPlayingV2":true})")) return false;
        qq.install(player);
        return showAndConnect();
    }
    MainTabController* tabs() const { return qvariant_cast<MainTabController*>(item("shell")->property("controller")); }
    QString text(const QString& name) const {
        QQuickItem* i = item(name);
        return i ? i->property("text").toString() : QString();
    }
    QJsonObject body(const QString& path) const {
        const QList<RecordedRequest> r = player.requests(path);
        return r.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(r.last().body).object();
    }
    // The section pushed from the Discover tab once that page stands still, as a press of its row would.
    bool pushSection() {
        tabs()->tabTap(1);
        if (!waitFor("discoverScreen")) return false;
        if (!QTest::qWaitFor([&] { return settled("discoverScreen"); }, 10'000)) return false;
        return screen.app().appNavigator().push(item("discoverScreen"), QStringLiteral("QqMusicPage"));
    }
    // Scrolls the list `list` so that `target` stands in its upper part, as a user's swipe would.
    bool scrollTo(const QString& list, const QString& target) {
        QQuickItem* l = item(list);
        QQuickItem* t = item(target);
        if (!l || !t) return false;
        const qreal y = t->mapToItem(l->property("contentItem").value<QQuickItem*>(), QPointF(0, 0)).y();
        l->setProperty("contentY", qMax(0.0, y - 20));
        return QuickItems::waitForFrame(window);
    }
    // A screenshot at the phone and the tablet size, each once `waitName` shows.
    bool both(const QString& name, const QString& waitName) {
        if (!resizeTo(QSize(420, 860)) || !waitFor(waitName) || !QuickItems::waitForFrame(window) || shot(name + "_420x860").isEmpty())
            return false;
        return resizeTo(QSize(1180, 820)) && waitFor(waitName) && QuickItems::waitForFrame(window) &&
               !shot(name + "_1180x820").isEmpty();
    }
};
