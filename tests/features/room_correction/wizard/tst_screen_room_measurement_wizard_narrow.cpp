#include "wizard_walk_stage.h"

// The measurement wizard's whole walk, as in the default window's program, in
// the narrow window.
class TestScreenRoomMeasurementWizardNarrow : public QObject {
    Q_OBJECT
    // One app, window and fake player for the program.
    WizardStageHolder m_stages;
private slots:
    void cleanup() { m_stages.cleanup(); }
    void cleanupTestCase() { m_stages.stage.reset(); }
    void walksEveryStage() { walkEveryStage(m_stages.fresh(), QSize(420, 860)); }
};

QTEST_MAIN(TestScreenRoomMeasurementWizardNarrow)
#include "tst_screen_room_measurement_wizard_narrow.moc"
