/*
 * Holds the page's decisions as free functions without changing state, so the same arguments give
 * the same answer. Free text from the DAC is first sorted into an InputKind, and labels, icons and
 * sheet rows follow from that kind. Outputs go the other way: a fixed list of kinds is mapped to
 * ports, and a reported port is searched for in that mapping. The last two functions convert
 * between volume values and pixels.
 */
#include "presentation/screens/dac/dac_home_rules.h"
#include <QRegularExpression>
#include <algorithm>

namespace DacHomeRules {
QString title(const DacPlaybackState& state, const std::optional<ServiceInfo>& device) {
    // Order is priority: the DAC's own identity, then the device's model, its attribute and its
    // name. Blank entries are skipped.
    QList<QString> candidates;
    if (state.identity) candidates << state.identity->modelName;
    if (device) candidates << device->model.value_or(QString()) << device->attributes.value(QStringLiteral("dacModelName")) << device->name;
    for (const QString& c : candidates)
        if (!c.trimmed().isEmpty()) return c.trimmed();
    return QStringLiteral("DAC");
}

std::optional<InputKind> inputKindFromText(const QString& text) {
    const QString l = text.toLower();
    // Letters and digits without separators, so that "I-2-S" is still found as "i2s".
    QString compact;
    for (QChar c : l)
        if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) compact += c;
    static const QRegularExpression cut(QStringLiteral("[^a-z0-9]+"));
    const QStringList pieces = l.split(cut, Qt::SkipEmptyParts);
    // Matches anywhere in the lower-cased text, so the words given must be lower case themselves.
    const auto has = [&](std::initializer_list<const char16_t*> words) {
        return std::any_of(words.begin(), words.end(), [&](const char16_t* w) { return l.contains(QStringView(w)); });
    };
    // The first match wins, so the order of these tests matters: "Coaxial SPDIF" is coa because
    // that test comes before the one for "spdif".
    if (has({u"bluetooth", u"blue tooth", u"蓝牙"})) return InputKind::bluetooth;
    if (has({u"coa"})) return InputKind::coa;
    if (has({u"wi-fi", u"wifi", u"wireless", u"spotify", u"tidal", u"airplay"})) return InputKind::wifi;
    if (has({u"opt", u"spdif"})) return InputKind::opt;
    // "setup" has to be a whole piece: "HD setup" matches, "setups" does not.
    if (compact.contains(QLatin1String("iis")) || compact.contains(QLatin1String("i2s")) || has({u"hdmi"}) ||
        pieces.contains(QStringLiteral("setup")))
        return InputKind::iis;
    if (has({u"usb"})) return InputKind::usb;
    return std::nullopt;
}

QString inputLabel(InputKind kind) {
    switch (kind) {
    case InputKind::usb: return QStringLiteral("USB-DAC");
    case InputKind::bluetooth: return QStringLiteral("蓝牙");
    case InputKind::coa: return QStringLiteral("COA");
    case InputKind::wifi: return QStringLiteral("Wi-Fi");
    case InputKind::opt: return QStringLiteral("OPT");
    case InputKind::iis: return QStringLiteral("IIS");
    }
    return {};
}

QString inputIcon(InputKind kind) {
    // Indexed by the enum's value, so the names must keep the order of InputKind.
    static const char* names[] = {"usb", "bluetooth", "coa", "wifi", "opt", "iis"};
    return QStringLiteral("qrc:/Vessany/assets/images/svg/dac_input_%1.svg").arg(QLatin1String(names[int(kind)]));
}

std::optional<InputKind> inputKindOf(const DacSourceMode& mode) { return inputKindFromText(mode.id + u' ' + mode.displayLabel()); }

std::pair<QString, std::optional<InputKind>> currentInput(const DacPlaybackState& state, const QList<DacSourceMode>& modes) {
    for (const DacSourceMode& m : modes) {
        if (m.key != state.sourceId) continue;
        const auto kind = inputKindOf(m);
        return {kind ? inputLabel(*kind) : m.displayLabel(), kind};
    }
    // Reached when no listed mode has the current source's key. "Optical 1" then gives "OPT" with
    // its kind, while "Phono" matches nothing and is kept as it is, without a kind.
    const QString label = state.sourceLabel.value_or(QString()).trimmed();
    if (label.isEmpty()) return {QStringLiteral("--"), std::nullopt};
    const auto kind = inputKindFromText(label);
    return {kind ? inputLabel(*kind) : label, kind};
}

QList<InputOption> inputOptions(const QList<DacSourceMode>& modes) {
    // Looked up beforehand because the first Wi-Fi mode, which sets the row's place, may come
    // before the one the row has to carry. Keys 5 (Wi-Fi), 3 (USB), 11 (Wi-Fi) give two rows:
    // Wi-Fi with key 11, then USB with key 3.
    std::optional<DacSourceMode> wifiMode;
    for (const DacSourceMode& m : modes)
        if (m.key == 11 && inputKindOf(m) == InputKind::wifi) {
            wifiMode = m;
            break;
        }
    QList<InputOption> out;
    QList<InputKind> seen;
    for (const DacSourceMode& m : modes) {
        const auto kind = inputKindOf(m);
        if (!kind || seen.contains(*kind)) continue;
        seen << *kind;
        if (*kind != InputKind::wifi) out.append({m, *kind});
        else if (wifiMode) out.append({*wifiMode, *kind});
    }
    return out;
}

QList<OutputKind> outputKinds() { return {OutputKind::rca, OutputKind::xlr, OutputKind::xlrRca}; }

DacOutputPort portOf(OutputKind kind) {
    switch (kind) {
    case OutputKind::rca: return DacOutputPort::aux;
    case OutputKind::xlr: return DacOutputPort::xlr;
    case OutputKind::xlrRca: return DacOutputPort::xlrAux;
    }
    return DacOutputPort::xlr;
}

// Searches portOf() rather than keeping a second table, so the two directions cannot drift apart.
// A port that no kind maps to gives none.
std::optional<OutputKind> outputKindOf(std::optional<DacOutputPort> port) {
    if (!port) return std::nullopt;
    for (OutputKind k : outputKinds())
        if (portOf(k) == *port) return k;
    return std::nullopt;
}

QString outputLabel(OutputKind kind) { return DacOutputPorts::label(portOf(kind)); }

QString outputIcon(OutputKind kind) {
    // Same order as OutputKind, whose value is the index.
    static const char* names[] = {"rca", "xlr", "xlr_rca"};
    return QStringLiteral("qrc:/Vessany/assets/images/svg/dac_output_%1.svg").arg(QLatin1String(names[int(kind)]));
}

double thumbLeft(double value, double width) {
    // Also keeps the upper bound below from going negative, which std::clamp does not allow. On a
    // width of 236 the thumb has 200 px to travel, so 0.25 puts it at 50.
    if (width < 36) return 0;
    return std::clamp(value * (width - 36), 0.0, width - 36);
}

std::optional<double> valueAt(double x, double width) {
    if (width <= 0) return std::nullopt;
    // A pointer dragged past an end stays at that end: x = 300 on a width of 200 gives 1.5, cut to
    // 1.
    return std::clamp(x / width, 0.0, 1.0);
}
}  // namespace DacHomeRules
