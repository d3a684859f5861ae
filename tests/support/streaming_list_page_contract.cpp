#include "streaming_list_page_contract.h"
#include "my_app.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "providers/toast_utils.h"
#include "quick_items.h"
#include "streaming_more_footer_check.h"
#include "toasts_seen.h"
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

namespace StreamingListPageContract {

StreamingLoadState* Driver::failedState(const Kind& kind) { return list(kind)->state(); }

QString Driver::drawnMark(const Kind&, int) { return {}; }

int Driver::told(const QString& words) {
    // A toast goes after two seconds of the app's real clock: on a busy machine the first of two asks
    // may be gone before the second shows, so the words are counted as they appear.
    ToastUtils& toasts = shell().screen.app().toasts();
    if (m_toldBy != &toasts) {
        QObject::disconnect(m_toldWatch);
        m_toldBy = &toasts;
        m_toldSoFar = toasts.messages();
        m_toldWatch = QObject::connect(&toasts, &ToastUtils::messagesChanged, [this, shown = toasts.messages().size()]() mutable {
            const QStringList now = m_toldBy->messages();
            // Each show appends its box; a box leaving takes one off the front.
            if (now.size() > shown) m_toldSoFar << now.last();
            shown = now.size();
        });
    }
    return int(m_toldSoFar.count(words));
}

QString Driver::signInWords(const QString& locale) {
    return StreamingFailureText::message(Failure{OutcomeKind::NotSignedIn, {}, 0}, locale);
}

QString markOf(StreamingListPage* list, int row) {
    return list->rows()->data(list->rows()->index(row), StreamingRowModel::MarkRole).toString();
}

void addRows(std::initializer_list<const char*> kinds) {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("locale");
    for (const char* kind : kinds)
        for (const QSize size : {QSize(1440, 900), QSize(720, 900)})
            for (const char* locale : {"en", "ar"})
                QTest::addRow("%s %dx%d %s", kind, size.width(), size.height(), locale)
                    << QString::fromLatin1(kind) << size << QString::fromLatin1(locale);
}

void runRow(Driver& driver) {
    QFETCH(QString, kind);
    QFETCH(QSize, size);
    QFETCH(QString, locale);
    run(driver, kind, size, locale);
}

namespace {
// One road's state between its steps.
struct Road {
    Driver& d;
    const Kind kind;
    const QString locale;
    QString suffix;
    StreamingListPage* list = nullptr;
    QString words;  // the kit's words for the first page's failure

    ConnectedShellStage& s() { return d.shell(); }
    bool shows(const QString& name) {
        QQuickItem* it = s().item(name);
        return it && it->isVisible();
    }
    QString text(const QString& name) {
        QQuickItem* it = s().item(name);
        return it ? it->property("text").toString() : QString();
    }
    bool shot(const char* what) { return !s().shot(kind.service + u"_list_"_qs + QLatin1String(what) + u'_' + suffix).isEmpty(); }
    QQuickItem* view() { return s().item(kind.list); }
    void toStart() { QMetaObject::invokeMethod(view(), "positionViewAtBeginning"); }
    void toEnd() { QMetaObject::invokeMethod(view(), "positionViewAtEnd"); }
    // The row's mark as the model holds it and, where the page draws it apart, as drawn.
    QString mark(int row) {
        const QString held = markOf(list, row);
        const QString drawn = d.drawnMark(kind, row);
        return drawn.isEmpty() || drawn == held ? held : held + u" (drawn "_qs + drawn + u')';
    }

    // The first page fails: the kit's words and Retry, no rows, and Play All held back.
    void failedFirst() {
        d.failFirstPage(kind);
        QVERIFY(d.openFailing(kind));
        QTRY_VERIFY_WITH_TIMEOUT(shows(kind.retry), 20'000);
        list = d.list(kind);
        QVERIFY(list);
        StreamingLoadState* failed = d.failedState(kind);
        QVERIFY(failed);
        QTRY_VERIFY_WITH_TIMEOUT(failed->failed(), 10'000);
        if (kind.failedAs != OutcomeKind::None) QCOMPARE(failed->failure().kind, kind.failedAs);
        QCOMPARE(list->rows()->rowCount(), 0);
        QVERIFY(!shows(kind.row(0)));
        // The kit's words for what failed, inside the page's own sentence where it has one.
        words = StreamingFailureText::message(failed->failure(), locale);
        QVERIFY(!words.isEmpty());
        QTRY_VERIFY2(text(kind.message).contains(words), qPrintable(text(kind.message) + u" / "_qs + words));
        QVERIFY(!list->canPlayAll());
        if (!kind.playAll.isEmpty()) QVERIFY(!s().item(kind.playAll)->isEnabled());
        // Play All asked of the page itself sends nothing.
        const int sent = d.playsSent();
        list->playAll();
        QCOMPARE(d.playsSent(), sent);
        QVERIFY(s().waitAtRest(kind.retry));
        QVERIFY(shot("failed"));
        d.extra(Driver::Step::FailedFirst, kind, locale);
    }

    // Retry asks the first page once more and shows it, under the kind's tab once that is chosen;
    // Play All comes back.
    void retried() {
        d.answerPages(kind);
        const int asked = d.firstPageAsks(kind);
        QVERIFY(d.press(kind.retry));
        QTRY_VERIFY_WITH_TIMEOUT(shows(kind.tab.isEmpty() ? kind.row(0) : kind.tab), 20'000);
        QCOMPARE(d.firstPageAsks(kind), asked + 1);
        if (!kind.tab.isEmpty()) QVERIFY(d.press(kind.tab));
        QTRY_VERIFY_WITH_TIMEOUT(shows(kind.row(0)), 20'000);
        QTRY_COMPARE_WITH_TIMEOUT(list->rows()->rowCount(), kind.firstRows, 10'000);
        QVERIFY(!shows(kind.retry));
        QVERIFY(list->state()->loaded());
        if (kind.plays) QVERIFY(list->canPlayAll());
        if (!kind.playAll.isEmpty()) QTRY_VERIFY(s().item(kind.playAll)->isEnabled());
        QVERIFY(s().waitAtRest(kind.row(0)));
        QVERIFY(shot("loaded"));
        d.extra(Driver::Step::Loaded, kind, locale);
    }

    // A reload that fails over the rows: they stay where they stand, no Retry over them, said as the
    // kind says it; the reload ends. A full load of the library empties for its Retry instead.
    void failedReload() {
        QQuickItem* list_ = view();
        QVERIFY(list_);
        const bool pulls = kind.reloadCall.isEmpty();
        toStart();
        // A page with no pull reloads from rows scrolled down the list: they stay where they were.
        if (!pulls) list_->setProperty("contentY", list_->property("contentY").toReal() + 300);
        QVERIFY(s().waitAtRest(kind.list));
        const qreal place = list_->property("contentY").toReal();
        d.failFirstPage(kind);
        const int asked = d.firstPageAsks(kind);
        const ToastsSeen toasted(s().screen.app().toasts());
        if (pulls) QVERIFY(QuickItems::pullDown(s().window, kind.list));
        else QVERIFY(QMetaObject::invokeMethod(d.controller(kind), kind.reloadCall.constData()));
        QTRY_VERIFY_WITH_TIMEOUT(d.firstPageAsks(kind) > asked && !list->state()->loading(), 20'000);
        if (kind.failedReload == FailedReload::EmptiesForRetry) {
            QVERIFY(list->state()->failed());
            QCOMPARE(list->rows()->rowCount(), 0);
            QTRY_VERIFY(shows(kind.message) && shows(kind.retry));
            QVERIFY(text(kind.message).contains(words));
            QVERIFY(QuickItems::waitAtRest(s().window));
            QVERIFY(shot("reload_failed"));
            d.extra(Driver::Step::ReloadFailed, kind, locale);
            d.answerPages(kind);
            QVERIFY(d.press(kind.retry));
            QTRY_COMPARE_WITH_TIMEOUT(list->rows()->rowCount(), kind.firstRows, 10'000);
            QTRY_VERIFY(shows(kind.row(0)));
            return;
        }
        QCOMPARE(list->rows()->rowCount(), kind.firstRows);
        QVERIFY(list->state()->loaded());
        QVERIFY(!shows(kind.retry));
        if (kind.plays) QVERIFY(list->canPlayAll());
        QVERIFY(s().waitAtRest(kind.list));
        QVERIFY(QuickItems::waitAtRest(s().window));
        if (kind.failedReload == FailedReload::KeepsRowsToast) QCOMPARE(toasted.seen(), QStringList{words});
        else QVERIFY2(toasted.seen().isEmpty(), qPrintable(toasted.seen().join(u" | "_qs)));
        if (kind.failedReload == FailedReload::KeepsRowsBar) {
            QVERIFY(shows(kind.errorBar));
            QCOMPARE(text(kind.errorBar), words);
        } else if (kind.message != kind.errorBar) {
            QVERIFY(!shows(kind.message));
        }
        if (!pulls) QCOMPARE(list_->property("contentY").toReal(), place);
        QVERIFY(shot("reload_failed"));
        d.extra(Driver::Step::ReloadFailed, kind, locale);
        d.answerPages(kind);
        toStart();
        QVERIFY(s().waitAtRest(kind.list));
        QVERIFY(shows(kind.row(0)));
    }

    // The next page fails: the rows stay, the footer says why; its Retry asks that page alone again.
    void failedNextPage() {
        QVERIFY(view());
        d.failNextPage(kind);
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     toEnd();
                                     return !list->rows()->moreFailure().isEmpty();
                                 }()),
                                 20'000);
        QCOMPARE(list->rows()->rowCount(), kind.firstRows);
        QVERIFY(list->state()->loaded());
        const QString moreRetry = kind.footer + u"-more-retry"_qs;
        toEnd();
        QTRY_VERIFY_WITH_TIMEOUT(shows(moreRetry), 10'000);
        // Scrolled on to the end the footer grew to.
        toEnd();
        QVERIFY(s().waitAtRest(moreRetry));
        QVERIFY(shot("more_failed"));
        // The footer says why in the kit's words over its Retry, both whole in the window, the Retry
        // clear of the volume button.
        const QString why = kind.nextFailedAs == OutcomeKind::None
                                ? words
                                : StreamingFailureText::message(Failure{kind.nextFailedAs, {}, 0}, locale);
        QCOMPARE(list->rows()->moreFailure(), why);
        const QString footer = StreamingMoreFooterCheck::fault(s().window, kind.footer, why, locale);
        QVERIFY2(footer.isEmpty(), qPrintable(footer));
        const QString covered = QuickItems::notClearOf(s().window, s().item(moreRetry), QuickItems::volumeButtonAtRest(s().window));
        QVERIFY2(covered.isEmpty(), qPrintable(covered));
        d.extra(Driver::Step::MoreFailed, kind, locale);
        if (QTest::currentTestFailed()) return;
        d.answerPages(kind);
        const int asked = d.nextPageAsks(kind);
        QVERIFY(d.press(moreRetry));
        QTRY_VERIFY_WITH_TIMEOUT(list->rows()->moreFailure().isEmpty() && !list->rows()->loadingMore(), 20'000);
        // That page alone, not the list from its start.
        QCOMPARE(d.nextPageAsks(kind), asked + 1);
        QCOMPARE(d.nextPageAsked(kind), kind.nextPage);
        if (kind.wholeRows > 0) QTRY_COMPARE_WITH_TIMEOUT(list->rows()->rowCount(), kind.wholeRows, 10'000);
        else QVERIFY(list->rows()->rowCount() >= kind.firstRows);
        QVERIFY(list->state()->loaded());
        QTRY_VERIFY(!shows(moreRetry));
        d.extra(Driver::Step::MoreRetried, kind, locale);
        toStart();
    }

    // The player never answers a row's play: the row prepares through the 30 s on the app's clock,
    // then one failure word and the mark goes; the late answer adds nothing.
    void silentPlay() {
        toStart();
        d.holdPlays();
        const int row = kind.pendingRow;
        const int sent = d.playsSent();
        QSignalSpy said(list, &StreamingListPage::said);
        const qint64 tapped = d.clock().nowMs();
        QVERIFY(d.pressRow(kind, row));
        QTRY_COMPARE_WITH_TIMEOUT(d.heldCount(), 1, 10'000);
        QCOMPARE(d.playsSent(), sent + 1);
        QTRY_COMPARE(mark(row), u"preparing"_qs);
        for (int other : {0, 1, 2})
            if (other != row && other < kind.firstRows) QCOMPARE(mark(other), u"idle"_qs);
        QVERIFY(shot("preparing"));
        const QString notStarted = StreamingFailureText::catalogueText(u"streamingPlayNotStarted"_qs, locale);
        const int before = d.told(notStarted);
        d.clock().advanceTo(tapped + StreamingPlayFeedback::kPendingLimitMs - LiveClock::kShortOfEndMs);
        QCoreApplication::processEvents();
        QCOMPARE(mark(row), u"preparing"_qs);
        QCOMPARE(said.count(), 0);
        QCOMPARE(d.told(notStarted), before);
        d.clock().advance(LiveClock::kShortOfEndMs);
        QTRY_COMPARE_WITH_TIMEOUT(said.count(), 1, LiveClock::kCatchUpMs);
        QCOMPARE(said.first().first().toString(), notStarted);
        QTRY_COMPARE(d.told(notStarted), before + 1);
        QTRY_COMPARE(mark(row), u"idle"_qs);
        d.answerPlays();
        d.releaseHeld();
        QTRY_COMPARE_WITH_TIMEOUT(d.heldCount(), 0, 10'000);
        QCOMPARE(said.count(), 1);
        QCOMPARE(d.told(notStarted), before + 1);
        d.extra(Driver::Step::LateAnswer, kind, locale);
    }

    // The player reports a row's song: that row plays, not the one of the same title.
    void namesake() {
        const int played = kind.reportedRow;
        if (kind.namesakeRow >= 0) QCOMPARE(list->rows()->rowAt(kind.namesakeRow)->title, list->rows()->rowAt(played)->title);
        d.reportPlaying(kind, played);
        QTRY_COMPARE_WITH_TIMEOUT(mark(played), u"playing"_qs, 15'000);
        for (int row : {0, 1, 2, 3})
            if (row != played && row < kind.firstRows) QCOMPARE(mark(row), u"idle"_qs);
        QVERIFY(shot("playing"));
        d.extra(Driver::Step::Namesake, kind, locale);
    }

    // Signed out on the player: a row's tap and Play All ask to sign in as the service does and send nothing.
    void signedOut() {
        d.signOut();
        const QString signIn = d.signInWords(locale);
        const int sent = d.playsSent();
        const int asks = d.told(signIn);
        const int reads = d.signInReads();
        const int row = kind.signedOutRow;
        QSignalSpy askedToSignIn(list, &StreamingListPage::signInAsked);
        QVERIFY(d.pressRow(kind, row));
        QTRY_COMPARE_WITH_TIMEOUT(d.told(signIn), asks + 1, 10'000);
        QCOMPARE(askedToSignIn.count(), 1);
        // A read of the sign-in told it.
        if (kind.signInRead) QVERIFY(d.signInReads() > reads);
        d.extra(Driver::Step::SignedOut, kind, locale);
        if (QTest::currentTestFailed()) return;
        if (!kind.playAll.isEmpty()) {
            QVERIFY(d.press(kind.playAll));
            QTRY_COMPARE_WITH_TIMEOUT(d.told(signIn), asks + 2, 10'000);
        }
        QCOMPARE(d.playsSent(), sent);
        QCOMPARE(mark(row), u"idle"_qs);
    }

    // The sign-in read fails: that says nothing of the sign-in, so the play goes. It stays silent:
    // the play waits the read's few seconds on the app's clock, then goes; the row prepares
    // through the player's 30 s counted from that send, then one word.
    void signInReads() {
        d.failSignInRead();
        d.answerPlays();
        const int sent = d.playsSent();
        const int reads = d.signInReads();
        QSignalSpy askedToSignIn(list, &StreamingListPage::signInAsked);
        QVERIFY(d.pressRow(kind, kind.readRow));
        QTRY_COMPARE_WITH_TIMEOUT(d.playsSent(), sent + 1, 10'000);
        QVERIFY(d.signInReads() > reads);
        QCOMPARE(askedToSignIn.count(), 0);

        d.silenceSignInRead();
        QSignalSpy said(list, &StreamingListPage::said);
        const int row = kind.silentReadRow;
        const qint64 tapped = d.clock().nowMs();
        QVERIFY(d.pressRow(kind, row));
        QTRY_COMPARE_WITH_TIMEOUT(d.heldCount(), 1, 10'000);
        QTRY_COMPARE(mark(row), u"preparing"_qs);
        d.clock().advanceTo(tapped + StreamingListPage::kSignInLimitMs - LiveClock::kShortOfEndMs);
        QCoreApplication::processEvents();
        QCOMPARE(d.playsSent(), sent + 1);
        d.holdPlays();
        d.clock().advance(LiveClock::kShortOfEndMs);
        QTRY_COMPARE_WITH_TIMEOUT(d.playsSent(), sent + 2, 10'000);
        // The window counts from that send, no sooner than the read's limit after the tap.
        d.clock().advanceTo(tapped + StreamingListPage::kSignInLimitMs + StreamingPlayFeedback::kPendingLimitMs -
                            LiveClock::kShortOfEndMs);
        QCoreApplication::processEvents();
        QCOMPARE(mark(row), u"preparing"_qs);
        QCOMPARE(said.count(), 0);
        d.clock().advance(LiveClock::kShortOfEndMs);
        QTRY_COMPARE_WITH_TIMEOUT(said.count(), 1, LiveClock::kCatchUpMs);
        QCOMPARE(said.first().first().toString(), StreamingFailureText::catalogueText(u"streamingPlayNotStarted"_qs, locale));
        QTRY_COMPARE(mark(row), u"idle"_qs);
        QCOMPARE(askedToSignIn.count(), 0);
        d.releaseHeld();
    }
};
}  // namespace

void run(Driver& driver, const QString& kindName, QSize size, const QString& locale) {
    Road road{driver, driver.kind(kindName), locale};
    road.suffix = QStringLiteral("%1_%2x%3_%4").arg(QString(kindName).replace(u' ', u'_')).arg(size.width()).arg(size.height()).arg(locale);
    QVERIFY2(driver.start(size, locale), qPrintable(driver.errorString()));
    const Kind& kind = road.kind;
    const auto step = [](bool applies, auto&& body) {
        if (applies && !QTest::currentTestFailed()) body();
    };
    step(true, [&] { road.failedFirst(); });
    step(true, [&] { road.retried(); });
    step(kind.reloads, [&] { road.failedReload(); });
    step(kind.pages, [&] { road.failedNextPage(); });
    step(kind.plays, [&] { road.silentPlay(); });
    step(kind.plays, [&] { road.namesake(); });
    step(kind.plays && kind.signsOut, [&] { road.signedOut(); });
    step(kind.plays && kind.signInRead, [&] { road.signInReads(); });
    step(true, [&] { driver.extra(Driver::Step::Done, kind, locale); });
    step(true, [&] { driver.end(kind); });
}
}  // namespace StreamingListPageContract
