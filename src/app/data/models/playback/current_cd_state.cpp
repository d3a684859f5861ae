/*
 * Converts the drive state from its wire text and into a name for display as text.
 */
#include "data/models/playback/current_cd_state.h"
#include "core/json/json_reader.h"

CurrentCdState currentCdStateFromWireValue(const QJsonValue& value) {
    const QString wire = JsonReader::text(value);
    if (wire == u"reading") return CurrentCdState::reading;
    if (wire == u"ready") return CurrentCdState::ready;
    if (wire == u"no_disc") return CurrentCdState::noDisc;
    if (wire == u"unsupported_disc") return CurrentCdState::unsupportedDisc;
    return CurrentCdState::error;
}

QString textOf(CurrentCdState state) {
    // Indexed by the enum's value, so the order must match CurrentCdState: noDisc is 2 and picks
    // the third name.
    static const char* names[] = {"reading", "ready", "noDisc", "unsupportedDisc", "error"};
    return QStringLiteral("CurrentCdState.") + QLatin1String(names[int(state)]);
}
