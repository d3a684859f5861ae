#include "focus_walk_cases.h"

// The focus walk over the main pages in English at the narrow window, where the tabs scroll.
class TestScreenFocusWalkEn : public FocusWalkCases {
    Q_OBJECT
    QString language() const override { return QStringLiteral("en"); }
    QSize size() const override { return {720, 900}; }
};

QTEST_MAIN(TestScreenFocusWalkEn)
#include "tst_screen_focus_walk_en.moc"
// The shared cases' own meta-object, built once for the program.
#include "moc_focus_walk_cases.cpp"
