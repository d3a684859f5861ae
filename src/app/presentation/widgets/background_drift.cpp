/*
 * Turns a wrapping step counter into an eased position that runs out and back, read from a table
 * solved on first use.
 */
#include "presentation/widgets/background_drift.h"

double BackgroundDrift::easeInOut(double x) {
    double lo = 0, hi = 1;
    for (int i = 0; i < 12; ++i) {
        const double s = (lo + hi) / 2;
        // The curve's x rises steadily with s, so halving the interval closes in on the one match.
        const double bx = 3 * (1 - s) * (1 - s) * s * 0.42 + 3 * (1 - s) * s * s * 0.58 + s * s * s;
        if (bx < x) lo = s;
        else hi = s;
    }
    const double s = (lo + hi) / 2;
    return 3 * (1 - s) * s * s + s * s * s;
}

const std::array<double, BackgroundDrift::kStepsPerPass + 1>& BackgroundDrift::passTable() {
    static const auto table = [] {
        std::array<double, kStepsPerPass + 1> t{};
        for (int i = 0; i <= kStepsPerPass; ++i) t[i] = easeInOut(double(i) / kStepsPerPass);
        return t;
    }();
    return table;
}

void BackgroundDrift::setStep(int step) {
    step %= kStepsPerCycle;
    // The remainder keeps the sign: -1 stays -1 and becomes 69.
    if (step < 0) step += kStepsPerCycle;
    if (step == m_step) return;
    m_step = step;
    emit stepChanged();
}

double BackgroundDrift::eased() const {
    // Forwards over the first pass, back over the second.
    const int i = m_step <= kStepsPerPass ? m_step : kStepsPerCycle - m_step;
    // Step 35 is the turning point; step 36 reads index 34 and step 69 index 1.
    return passTable()[i];
}
#include "moc_background_drift.cpp"
