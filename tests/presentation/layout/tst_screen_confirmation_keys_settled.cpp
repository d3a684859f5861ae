#include "layout_popup_sweep.h"

// Each confirmation the routes open, keyed once it has come in and stands
// still: Enter or Space on a destructive one still presses only Cancel.
class TestScreenConfirmationKeysSettled : public QObject {
    Q_OBJECT
    LayoutRouteSweep::KeyStages m_stages;
private slots:
    void cleanupTestCase() { m_stages.reset(); }
    void aKeyAfterOpeningLosesNothing_data() { LayoutRouteSweep::addConfirmationKeyRows(); }
    void aKeyAfterOpeningLosesNothing() {
        LayoutRouteSweep::PopupStage* stage = m_stages.forRow();
        QVERIFY(stage);
        const QStringList faults = LayoutRouteSweep::confirmationKeyFaults(*stage, false);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

QTEST_MAIN(TestScreenConfirmationKeysSettled)
#include "tst_screen_confirmation_keys_settled.moc"
