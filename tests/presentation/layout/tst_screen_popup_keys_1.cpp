#include "layout_popup_sweep.h"
#include <memory>

// Slice 1 of the keyboard check over the sheets and dialogs the routes open:
// one stage for all its rows, in English at the desktop size.
class TestScreenPopupKeys1 : public QObject {
    Q_OBJECT
    std::unique_ptr<LayoutRouteSweep::PopupStage> m_stage;
private slots:
    void initTestCase() {
        m_stage = std::make_unique<LayoutRouteSweep::PopupStage>();
        QVERIFY(m_stage->start(QStringLiteral("en"), QSize(1440, 900)));
    }
    void cleanupTestCase() { m_stage.reset(); }
    void theKeysStayInThePopup_data() { LayoutRouteSweep::addKeyRows(1, LayoutRouteSweep::kKeySlices); }
    void theKeysStayInThePopup() {
        const QStringList faults = LayoutRouteSweep::keyFaults(*m_stage);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

QTEST_MAIN(TestScreenPopupKeys1)
#include "tst_screen_popup_keys_1.moc"
