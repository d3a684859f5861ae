#pragma once
#include "features/room_correction/application/room_correction_design_runner.h"
#include <QThread>
#include <atomic>
#include <memory>

// A design that answers at once with filters and curves a report can show,
// or, `hangs` times first, holds until the runner gives it up.
struct QuickRoomDesigner {
    // Shared with the returned callable, so a test can still set `hangs` or read `calls` after
    // handing the designer over.
    std::shared_ptr<std::atomic_int> hangs = std::make_shared<std::atomic_int>(0);
    std::shared_ptr<std::atomic_int> calls = std::make_shared<std::atomic_int>(0);

    RoomCorrectionDesignRunner::Designer designer() const {
        return [hangs = hangs, calls = calls](const RoomCorrectionDesignRequest& request, const RoomCorrectionDesignHooks& hooks) {
            using R = Expected<RoomCorrectionDesignResult, QString>;
            ++*calls;
            // With `hangs` at 1, the first call lowers it to 0 and spins until cancelled, and the
            // second answers at once. Without a cancel the loop never ends.
            if (*hangs > 0) {
                --*hangs;
                while (!hooks.cancelled->load()) QThread::yieldCurrentThread();
                return R::failure(RoomCorrectionDesign::kCancelled);
            }
            RoomCorrectionDesignResult r;
            r.leftTaps.assign(4096, 0.0);
            r.rightTaps.assign(4096, 0.0);
            // A single 1 followed by zeros is a unit impulse: as a filter it passes the signal
            // unchanged.
            r.leftTaps[0] = r.rightTaps[0] = 1.0;
            r.preampMillibels = -1250;
            r.leftSnrDb = 23.46;
            r.rightSnrDb = 19.04;
            r.measurementPointCount = int(request.leftPcms.size());
            r.leftStablePeakCount = 2;
            r.rightStablePeakCount = 1;
            for (auto* c : {&r.leftCurve, &r.rightCurve}) {
                c->frequencyHz = {20, 40, 80, 160, 315, 1000};
                c->beforeDb = {2, 4, 8, 3, 1, 0};
                c->minimumDb = {0, 2, 5, 1, -1, -1};
                c->maximumDb = {4, 6, 10, 5, 2, 1};
                c->predictedDb = {2, 1, 1, 0, 1, 0};
                c->correctionDb = {0, -3, -7, -3, 0, 0};
            }
            return R::success(r);
        };
    }
};
