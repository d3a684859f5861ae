#pragma once
#include "features/qq_music/presentation/qq_music_page_rules.h"
#include "generated/l10n/message_catalogue.h"
#include "my_app.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include "presentation/navigation/app_navigator.h"
#include "presentation/shell/main_tab_controller.h"
#include "qq_music_shell_stage.h"
#include "quick_items.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTest>

// The QQ Music section over the real root and a loopback player whose QQ
// Music app answers the login, the home, the browse tabs and the account: the
// stage of the section's screen programs.
namespace qq_section_test {
const QString kEntry = QStringLiteral("com.vessany.qqmusic");

struct SectionStage : QqMusicShellStage {
    bool start() {
        screen.setDisplayRate(20);  // sheets and tabs slide in every step; no check looks at a single frame
        return startQq("SN-QQS");
    }
    QQuickItem* page() const { return item("qq-music-page"); }
    QString localeName() const { return page()->property("controller").value<QObject*>()->property("localeName").toString(); }
    // A text of the app as the page shows it in the stage's language.
    QString ui(const QString& text) const { return localizeHardcodedUiText(UiTextContext::forLocale(QLocale(localeName())), text); }
    QString message(const QString& key) const { return MessageCatalogue::lookup(QLocale(localeName())).message(key); }
    int tab() const { return page() ? page()->property("controller").value<QObject*>()->property("selectedTab").toInt() : -1; }
    QString lastRoute() const { return page() ? page()->property("lastRoute").toString() : QString(); }
    QVariantMap lastRouteProperties() const { return page()->property("lastRouteProperties").toMap(); }
    bool openSection() {
        if (!pushSection()) return false;
        return QTest::qWaitFor([&] { return page() != nullptr; }, 10'000);
    }
    // Presses `name` once no sheet slides any more, and says what took the press when it was not `name`.
    bool pressStill(const QString& name) {
        if (!QuickItems::waitAtRest(window) || !waitAtRest(name)) return false;
        QQuickItem* target = item(name);
        QQuickItem* hit = target ? QuickItems::pressTargetAt(window, QuickItems::sceneCentre(target)) : nullptr;
        if (hit && hit != target && !target->isAncestorOf(hit))
            qWarning().noquote() << "[qq section] a press on" << name << "reaches" << hit << hit->objectName();
        return pressAtRest(name);
    }
    // The section opened signed in over a home without a daily song or a
    // listener's name, the recommend tab's seventh song playing on the player:
    // where the login's and first tabs' cases leave it.
    bool openSignedIn() {
        qq.login = FakePlayerQqMusic::Login::signedIn;
        qq.home.remove("dailySong");
        qq.home.insert("userName", "");
        if (!openSection() || !waitFor("qq-tab-0") || !waitFor("qq-section-heading-rec:songs", 10'000)) return false;
        if (!scrollTo("qq-recommend-list", "qq-section-heading-rec:songs") || !pressAtRest("qq-tile-rec:songs-6")) return false;
        if (!QTest::qWaitFor([&] { return player.requestCount("/qq/music/playlist") == 1; }, 10'000)) return false;
        qq.startTakenSong();
        return QTest::qWaitFor([&] {
            QQuickItem* tile = item("qq-tile-rec:songs-6");
            return tile && tile->property("playbackState").toString() == u"playing";
        }, 15'000);
    }
    // The recommend tab at `size`, its first row shown and the window at rest.
    bool homeAtRest(QSize size) {
        return resizeTo(size) && pickTab(0) && waitFor("qq-tile-rec:treasures-0", 15'000) && QuickItems::waitAtRest(window);
    }
    // The section opened in `language` at `size`, in the app's window that mirrors for a right-to-left language.
    bool openIn(const QString& language, QSize size) {
        shellQml = QmlScreenStage::mirroringShellWindow(0);
        useLanguage(language);
        return start() && resizeTo(size) && openSection() && waitFor("qq-tab-0", 15'000);
    }
    bool pickTab(int index) { return pressStill(QStringLiteral("qq-tab-%1").arg(index)) && QTest::qWaitFor([&] { return tab() == index; }, 5000); }
};
}  // namespace qq_section_test

