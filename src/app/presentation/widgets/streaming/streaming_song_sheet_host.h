#pragma once
#include "app_export.h"
#include "data/services/streaming/capabilities/streaming_song_actions.h"
#include <QPointer>

class StreamingRowModel;

// A row's song sheet, opened through its service's song actions: the row is
// all a list hands over, so no list builds the sheet's request itself. A
// favourite press the platform took shows on the row at once; a refusal
// leaves the row as it was (the service's sheet says why).
struct APP_EXPORT StreamingSongSheetHost {
    static StreamingSongSheetRequest requestFor(const StreamingSongActions& actions, const StreamingRow& row,
                                                StreamingSongSheetPlace place = {});
    // How the sheet ended. `model`, when given, is the list the row stands in: the row is
    // found there by its id once the sheet ends and takes a new favourite state.
    static QCoro::Task<Outcome<StreamingSongSheetAnswer>> open(StreamingSongActions& actions, QPointer<QObject> page,
                                                               StreamingRow row, QPointer<StreamingRowModel> model = {},
                                                               StreamingSongSheetPlace place = {});
};
