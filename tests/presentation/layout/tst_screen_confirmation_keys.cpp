#include "layout_popup_sweep.h"

// Each confirmation the routes open, keyed the moment its first frame is
// drawn: one stray Enter or Space never gives away what a destructive one
// would lose.
class TestScreenConfirmationKeys : public QObject {
    Q_OBJECT
    LayoutRouteSweep::KeyStages m_stages;
private slots:
    void cleanupTestCase() { m_stages.reset(); }
    void aStrayKeyLosesNothing_data() { LayoutRouteSweep::addConfirmationKeyRows(); }
    void aStrayKeyLosesNothing() {
        LayoutRouteSweep::PopupStage* stage = m_stages.forRow();
        QVERIFY(stage);
        const QStringList faults = LayoutRouteSweep::confirmationKeyFaults(*stage, true);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

QTEST_MAIN(TestScreenConfirmationKeys)
#include "tst_screen_confirmation_keys.moc"
