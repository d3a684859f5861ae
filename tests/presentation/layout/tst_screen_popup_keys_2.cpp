#include "layout_popup_sweep.h"

// Slice 2 of the keyboard check over the sheets and dialogs the routes open:
// one stage per language and size for all its rows.
class TestScreenPopupKeys2 : public QObject {
    Q_OBJECT
    LayoutRouteSweep::KeyStages m_stages;
private slots:
    void cleanupTestCase() { m_stages.reset(); }
    void theKeysStayInThePopup_data() { LayoutRouteSweep::addKeyRows(2, LayoutRouteSweep::kKeySlices); }
    void theKeysStayInThePopup() {
        LayoutRouteSweep::PopupStage* stage = m_stages.forRow();
        QVERIFY(stage);
        const QStringList faults = LayoutRouteSweep::keyFaults(*stage);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

QTEST_MAIN(TestScreenPopupKeys2)
#include "tst_screen_popup_keys_2.moc"
