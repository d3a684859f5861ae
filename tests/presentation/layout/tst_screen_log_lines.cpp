#include "core/log/diagnostic_log_service.h"
#include "layout_route_sweep.h"
#include "presentation/navigation/app_route_table.h"
#include "presentation/shell/main_tab_controller.h"
#include <QFile>
#include <QMap>
#include <QRegularExpression>

namespace {
// One line as the log's handler hands it on: its category, where it was written, its text.
struct Line {
    QByteArray category;
    QString file;
    QString text;
};
QList<Line>& seen() {
    static QList<Line> lines;
    return lines;
}
QtMessageHandler& passedOn() {
    static QtMessageHandler next = nullptr;
    return next;
}
// Installed before the root: the log's handler passes every line on to it.
void record(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    seen().append({QByteArray(context.category ? context.category : ""), QString::fromUtf8(context.file ? context.file : ""), text});
    if (passedOn()) passedOn()(type, context, text);
}

// One page of each area the route table reaches, by the folder of its page:
// the first route of each, but those that need hardware this run has none of.
QStringList onePageOfEachArea() {
    QMap<QString, QString> byArea;
    for (const QString& route : AppRouteTable::names()) {
        const QString url = AppRouteTable::pageUrl(route).toString();
        if (url.isEmpty() || route.endsWith(u"WindowLayer") || route == u"SplashScreen") continue;
        if (url.contains(u"/remote_screen/") || url.contains(u"/room_correction/")) continue;
        const QString area = url.section(u'/', 0, -2);
        if (!byArea.contains(area)) byArea.insert(area, route);
    }
    return byArea.values();
}
}  // namespace

// The log of one run (start, connect, a page of each area, Search and
// Settings) is the one docs/layout.md describes: every line the app writes
// goes through its area's category, and every entry of the file starts with
// its component's [Tag] (Qt's own lines with their category's).
class TestScreenLogLines : public QObject {
    Q_OBJECT

private slots:
    void everyLineNamesItsAreaAndComponent() {
        seen().clear();
        passedOn() = qInstallMessageHandler(record);
        QStringList opened;
        QString logFile;
        qsizetype written = 0;
        {
            LayoutRouteSweep::Stage s;
            QVERIFY(s.start(QStringLiteral("en"), QSize(1440, 900)));
            QQuickItem* home = s.item(QStringLiteral("home-screen"));
            QVERIFY(home);
            for (const QString& route : onePageOfEachArea()) {
                LayoutRouteSweep::Stage::OpenPage open;
                const QString shown = s.openPage(route, home, open);
                QVERIFY2(shown.isEmpty(), qPrintable(route + QStringLiteral(": ") + shown));
                QVERIFY(QuickItems::waitAtRest(s.window));
                const QString closed = s.closePage(open);
                QVERIFY2(closed.isEmpty(), qPrintable(route + QStringLiteral(": ") + closed));
                opened << route;
            }
            QVERIFY(s.ConnectedShellStage::searchResults(QStringLiteral("Blue")));
            auto* tabs = qvariant_cast<MainTabController*>(s.item(QStringLiteral("shell"))->property("controller"));
            QVERIFY(tabs);
            tabs->tabTap(4);
            QVERIFY(s.waitFor(QStringLiteral("settingsScreen")));
            QVERIFY(QuickItems::waitAtRest(s.window));
            // The lines so far are all in the file once it is flushed.
            written = seen().size();
            QVERIFY(s.screen.app().diagnosticLog().flush());
            logFile = s.screen.app().diagnosticLog().logDirectory() + QStringLiteral("/app.log");
            QFile log(logFile);
            QVERIFY(log.open(QIODevice::ReadOnly));
            logFile = QString::fromUtf8(log.readAll());
        }
        qInstallMessageHandler(passedOn());
        QVERIFY2(opened.size() >= 15, qPrintable(opened.join(u' ')));

        // The app's own lines: C++ under src/ and the QML of its module.
        QStringList faults;
        int own = 0;
        for (const Line& line : seen().mid(0, written)) {
            const bool cpp = line.file.contains(u"/src/");
            const bool qml = line.file.startsWith(u"qrc:/Vessany/");
            if (!cpp && !qml) continue;
            ++own;
            const QString where = line.file.section(u'/', -2) + QStringLiteral(": ") + line.text.left(100);
            if (cpp && !line.category.startsWith("vessany.")) faults << QStringLiteral("no category: ") + where;
            // Qt Quick's own warnings about a QML item start with where it stands.
            if (!line.text.startsWith(u'[') && !(qml && line.text.startsWith(u"qrc:/")))
                faults << QStringLiteral("no [Tag]: ") + where;
        }
        QVERIFY2(own > 100, qPrintable(QString::number(own)));
        // Every entry of the file, Qt's own lines and the tests' fakes' among them.
        static const QRegularExpression entry(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT[\\d:.]+ \\[(DEBUG|INFO|WARN|ERROR)\\] (.*)$"));
        // This run's: a run appends to what the runs before it wrote.
        const qsizetype runStart = logFile.lastIndexOf(QStringLiteral("[DiagnosticLog] logging initialized"));
        QVERIFY(runStart >= 0);
        const qsizetype from = logFile.lastIndexOf(u'\n', runStart) + 1;
        int entries = 0;
        for (const QString& text : logFile.mid(from).split(u'\n')) {
            const QRegularExpressionMatch m = entry.match(text);
            if (!m.hasMatch()) continue;  // the next lines of an entry that holds line feeds
            ++entries;
            if (!m.captured(2).startsWith(u'[')) faults << QStringLiteral("an entry without a [Tag]: ") + text.left(160);
        }
        faults.removeDuplicates();
        QVERIFY2(entries >= own, qPrintable(QStringLiteral("%1 entries, %2 lines").arg(entries).arg(own)));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

QTEST_MAIN(TestScreenLogLines)
#include "tst_screen_log_lines.moc"
