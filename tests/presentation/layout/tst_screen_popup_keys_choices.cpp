#include "layout_popup_sweep.h"

// A sheet's choice made from the keyboard alone does what a press does: the
// language sheet's changes the shown language, a song sheet's reaches the player.
class TestScreenPopupKeysChoices : public QObject {
    Q_OBJECT
    LayoutRouteSweep::KeyStages m_stages;
private slots:
    void cleanupTestCase() { m_stages.reset(); }
    void theRingedChoiceActs_data() { LayoutRouteSweep::addChoiceRows(); }
    void theRingedChoiceActs() {
        LayoutRouteSweep::PopupStage* stage = m_stages.forRow();
        QVERIFY(stage);
        const QStringList faults = LayoutRouteSweep::choiceFaults(*stage);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

QTEST_MAIN(TestScreenPopupKeysChoices)
#include "tst_screen_popup_keys_choices.moc"
