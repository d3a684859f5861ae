#include "focus_walk_cases.h"

// The focus walk over the main pages in Arabic, mirrored, at the narrow window, where the tabs scroll.
class TestScreenFocusWalkAr : public FocusWalkCases {
    Q_OBJECT
    QString language() const override { return QStringLiteral("ar"); }
    QSize size() const override { return {720, 900}; }
};

QTEST_MAIN(TestScreenFocusWalkAr)
#include "tst_screen_focus_walk_ar.moc"
