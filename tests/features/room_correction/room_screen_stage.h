#pragma once
#include "fake_player.h"
#include "fake_sound_processing_device.h"
#include "presentation/navigation/app_navigator.h"
#include "providers/home_shortcuts_provider.h"
#include "providers/toast_utils.h"
#include "quick_items.h"
#include "room_correction/fake_room_profiles_device.h"
#include "screen_capture.h"
#include "screen_probe.h"
#include "../../presentation/screens/sound/sound_screen_stage.h"
#include <QJsonDocument>
#include <QTest>

// The real app over a fake player with the room correction screen open,
// reached from the sound overview.
struct RoomScreenStage : SoundScreenStage {
    FakeRoomProfilesDevice room{sound};
    QSize size;
    // The scrolling list whose rows press() brings into view first.
    QString listName = QStringLiteral("room-calibration-list");

    bool open(QSize windowSize) {
        size = windowSize;
        if (!start(size)) return false;
        room.install(player);
        if (!pressSoundButton()) return false;
        return openFromOverview();
    }
    // The same from Home's sound shortcut, inside the Home tab.
    bool openFromHome(QSize windowSize) {
        size = windowSize;
        opensNowPlaying = false;
        if (!start(size)) return false;
        room.install(player);
        if (!app().homeShortcutsProvider().setVisible(QStringLiteral("roomCalibration"), true)) return false;
        QQuickItem* shortcut = nullptr;
        if (!QTest::qWaitFor([&] { return (shortcut = ScreenProbe::findVisible(content(), "home-feature-roomCalibration")); }, 15'000))
            return false;
        if (!QuickItems::waitAtRest(window)) return false;
        click(shortcut);
        return openFromOverview();
    }
    // From the sound overview, once it shows: its room card.
    bool openFromOverview() {
        if (!QTest::qWaitFor([&] { return ScreenProbe::findVisible(content(), "sound-room-card"); }, 30'000)) return false;
        QQuickItem* overview = ScreenProbe::findVisible(content(), "sound-overview");
        if (!QTest::qWaitFor([&] { return qAbs(overview->mapToScene(QPointF(0, 0)).x()) < 0.5 && settled(overview); }, 15'000))
            return false;
        click(ScreenProbe::findVisible(content(), "sound-room-card"));
        if (!QTest::qWaitFor([&] { return page() && qAbs(page()->mapToScene(QPointF(0, 0)).x()) < 0.5; }, 15'000)) return false;
        return QTest::qWaitFor([&] { return player.requestCount(FakeSoundProcessingDevice::path("/profiles")) >= 1; }, 10'000);
    }
    QQuickItem* page() const { return ScreenProbe::findVisible(content(), "room-calibration-home"); }
    // The page's navigator takes pushes again: its lock outlasts the slide by a timer, which a
    // loaded machine fires late, and a press before it opens nothing.
    bool takesPushes() {
        return QTest::qWaitFor([&] {
            QQuickItem* at = page();
            QQuickItem* navigator = at ? AppNavigator::nearestNavigator(at) : nullptr;
            return navigator && !app().appNavigator().isTransitionLocked(navigator);
        }, 10'000);
    }
    QStringList toasts() { return app().toasts().messages(); }
    QJsonObject lastBody(const char* route) const {
        const auto requests = player.requests(FakeSoundProcessingDevice::path(route));
        return requests.isEmpty() ? QJsonObject() : QJsonDocument::fromJson(requests.last().body).object();
    }
    // Presses `name` once it stands still (sheets slide in) and lies inside the list's view.
    bool press(const QString& name) {
        QQuickItem* target = nullptr;
        if (!QTest::qWaitFor([&] { return (target = ScreenProbe::findVisible(content(), name)) && target->isEnabled(); }, 10'000)) return false;
        if (QQuickItem* list = ScreenProbe::findVisible(content(), listName); list && list->isAncestorOf(target)) {
            const double y = target->mapToItem(list, QPointF(0, 0)).y();
            if (y < 0 || y + target->height() > list->height() - 90) {
                const double contentY = list->property("contentY").toDouble() + y - list->height() / 3;
                list->setProperty("contentY", std::max(0.0, contentY));
            }
        }
        QPointF last(-1, -1);
        if (!QTest::qWaitFor([&] {
                QuickItems::waitForFrame(window);
                const QPointF now = target->mapToScene(QPointF(0, 0));
                const bool still = now == last;
                last = now;
                return still;
            }, 10'000))
            return false;
        if (page() && page()->isAncestorOf(target) && !takesPushes()) return false;
        click(target);
        return true;
    }
    QString shot(const QString& name) const {
        return ScreenCapture::save(window, QStringLiteral("room_correction_%1_%2x%3").arg(name).arg(size.width()).arg(size.height()), 400);
    }
};
