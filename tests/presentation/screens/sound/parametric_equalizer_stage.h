#pragma once
#include "data/services/session/device_session.h"
#include "fake_eq_editor_device.h"
#include "fake_player.h"
#include "fake_sound_processing_device.h"
#include "my_app.h"
#include "playing_player_routes.h"
#include "presentation/navigation/app_navigator.h"
#include "presentation/navigation/player_navigator.h"
#include "providers/music_provider.h"
#include "providers/toast_utils.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include "screen_capture.h"
#include "screen_probe.h"
#include "sound_screen_stage.h"
#include <QJsonArray>
#include <QObject>
#include <algorithm>
#include <memory>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// The real app's shared EQ editor over a fake player, reached from the
// now-playing page through the sound overview: what the editor's screen tests
// stand on, with the presses that reach its controls, menu and popups.
using namespace ScreenProbe;

struct EqualizerStage : SoundScreenStage {
    FakeEqEditorDevice editor;
    QSize size;

    QJsonObject firstStatus;

    // The first case builds the app; the next ones resize its window.
    bool start(QSize windowSize) {
        size = windowSize;
        if (window) {
            window->resize(size);
            return QTest::qWaitFor([&] { return window->size() == size; }, 10'000) && QuickItems::waitForFrame(window);
        }
        sound.status["peqSupported"] = true;
        sound.status["toneEqEnabled"] = true;
        sound.status["toneEqActive"] = true;
        sound.status["eqActiveMode"] = "parametric";
        firstStatus = sound.status;
        displayHz = 15;  // the response graph redraws with every step of a slide; no check looks at a single frame
        if (!SoundScreenStage::start(size)) return false;
        // Answered: the app sends at most four requests to a player at once, and
        // play-mode reads left hanging across the program's cases would hold all
        // four, so that the next case's reads wait behind them.
        player.setRoute("GET", "/music/play_mode", FakeReply::json(R"({"code":200,"playMode":0})"));
        editor.install(player);
        return true;
    }
    // Back on the now-playing page as a new case finds it, the player's
    // state as new: the sound pages are left as the back key leaves them.
    bool reset() {
        for (const char* name : {"peq-editor", "sound-overview"}) {
            QQuickItem* page = nullptr;
            if (!QTest::qWaitFor([&] { return !(page = findVisible(content(), name)) || settled(page); }, 15'000)) return false;
            if (page && !app().appNavigator().maybePopNestedNavigator(AppNavigator::nearestNavigator(page))) return false;
            if (!QTest::qWaitFor([&] { return !findVisible(content(), name); }, 15'000)) return false;
        }
        editor = FakeEqEditorDevice{};
        sound.status = firstStatus;
        player.clearLog();
        return true;
    }
    bool pageSettled(QQuickItem* page) { return page && settled(page) && qAbs(page->mapToScene(QPointF(0, 0)).x()) < 0.5; }
    // From the now-playing page to the overview, then through `card` to the editor.
    QQuickItem* openEditor(const char* card) {
        if (!pressSoundButton()) return nullptr;
        QQuickItem* overview = nullptr;
        if (!QTest::qWaitFor([&] { return (overview = findVisible(content(), "sound-overview")) && pageSettled(overview); }, 30'000))
            return nullptr;
        QQuickItem* entry = nullptr;
        if (!QTest::qWaitFor([&] { return (entry = findVisible(overview, card)); }, 10'000)) return nullptr;
        click(entry);
        // Pressed once the page holds what the player answered: the app keeps
        // the last editor it read, which an earlier case may have left.
        QQuickItem* page = nullptr;
        const auto loaded = [](QQuickItem* p) {
            auto* controller = p->property("controller").value<QObject*>();
            return controller && !controller->property("loading").toBool();
        };
        if (!QTest::qWaitFor([&] { return (page = findVisible(content(), "peq-editor")) && pageSettled(page) && loaded(page); }, 15'000))
            return nullptr;
        return page;
    }
    // Scrolls the editor's body so `name` is in view, then clicks it.
    void press(QQuickItem* page, const char* name) {
        QQuickItem* item = findVisible(page, name);
        QQuickItem* body = findVisible(page, "peq-body");
        QVERIFY(item && body);
        auto* content = body->property("contentItem").value<QQuickItem*>();
        const double top = item->mapToItem(content, QPointF(0, 0)).y();
        const double most = std::max(0.0, body->property("contentHeight").toDouble() - body->height());
        // Below the graph, which stays pinned at the top of the body.
        const double pinned = findVisible(page, "peq-response")->height();
        body->setProperty("contentY", std::clamp(top - pinned - 20, 0.0, most));
        QTest::qWait(0);
        QVERIFY(QuickItems::waitAtRest(window));  // a press on a fading dialog's overlay is lost
        click(item);
    }
    // The body scrolled to its end: the graph's caption still shows whole below the bar.
    bool captionInViewAtEnd(QQuickItem* page) {
        QQuickItem* body = findVisible(page, "peq-body");
        QQuickItem* caption = findVisible(page, "peq-graph-caption");
        QQuickItem* graph = findVisible(page, "peq-response-canvas");
        if (!body || !caption || !graph) return false;
        const double most = std::max(0.0, body->property("contentHeight").toDouble() - body->height());
        body->setProperty("contentY", most);
        QTest::qWait(0);
        const double barBottom = body->mapToScene(QPointF(0, 0)).y();
        const QRectF text = caption->mapRectToScene(QRectF(0, 0, caption->width(), caption->height()));
        const QRectF plot = graph->mapRectToScene(QRectF(0, 0, graph->width(), graph->height()));
        if (text.top() < barBottom - 0.5 || plot.bottom() > window->height() + 0.5) {
            qWarning() << "caption" << text << "graph" << plot << "below" << barBottom << "scrolled" << most;
            return false;
        }
        return true;
    }
    QList<QJsonObject> applies() const { return FakeEqEditorDevice::writes(player, "/eq-editor/apply"); }
    static QJsonObject band(const QJsonObject& apply, int i) {
        return apply.value("preset").toObject().value("bands").toArray()[i].toObject();
    }
    // Opens the editor menu and presses `item` in it.
    bool pressMenu(QQuickItem* page, const char* item) {
        if (!openMenu(page)) return false;
        QQuickItem* entry = findVisible(content(), item);
        if (!entry || !entry->isEnabled()) return false;
        click(entry);
        return QTest::qWaitFor([&] { return !findVisible(content(), item); }, 5000);
    }
    // Waits until the page's popup `name` has finished opening.
    static bool popupOpened(QQuickItem* page, const char* name) {
        auto* popup = page->findChild<QObject*>(name);
        return popup && QTest::qWaitFor([&] { return popup->property("opened").toBool(); }, 5000);
    }
    // Pressed once the last popup has faded out: a press on its overlay is lost.
    bool openMenu(QQuickItem* page) {
        if (!QuickItems::waitAtRest(window)) return false;
        click(findVisible(page, "eq_editor_menu"));
        return popupOpened(page, "eq-editor-menu");
    }
    QList<QJsonObject> writes(const char* route) const { return FakeEqEditorDevice::writes(player, route); }
    QString shot(const QString& name) const {
        return ScreenCapture::save(window, QStringLiteral("eq_editor_%1_%2x%3").arg(name).arg(size.width()).arg(size.height()), 400);
    }
};

// A program's cases on one app, window and fake player; a case that failed
// leaves them for the next case to build again.
class EqualizerCases : public QObject {
    Q_OBJECT

protected:
    // The stage as a new case finds it: back from the sound pages, or built anew.
    EqualizerStage& freshStage() {
        if (m_stage && m_stage->window && !m_stage->reset()) m_stage.reset();
        if (!m_stage) m_stage = std::make_unique<EqualizerStage>();
        return *m_stage;
    }

private slots:
    void cleanup() {
        if (QTest::currentTestFailed()) m_stage.reset();
    }
    void cleanupTestCase() { m_stage.reset(); }

private:
    std::unique_ptr<EqualizerStage> m_stage;
};
