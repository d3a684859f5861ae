#include "layout_popup_sweep.h"

// Slice 7 of the keyboard check over the sheets and dialogs the routes open:
// one stage per language and size for all its rows.
class TestScreenPopupKeys7 : public QObject {
    Q_OBJECT
    LayoutRouteSweep::KeyStages m_stages;
private slots:
    void cleanupTestCase() { m_stages.reset(); }
    void theKeysStayInThePopup_data() { LayoutRouteSweep::addKeyRows(7, LayoutRouteSweep::kKeySlices); }
    void theKeysStayInThePopup() {
        LayoutRouteSweep::PopupStage* stage = m_stages.forRow();
        QVERIFY(stage);
        const QStringList faults = LayoutRouteSweep::keyFaults(*stage);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

QTEST_MAIN(TestScreenPopupKeys7)
#include "tst_screen_popup_keys_7.moc"
