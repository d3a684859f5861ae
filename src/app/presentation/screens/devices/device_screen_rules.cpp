/*
 * Turns stored records, discovery results and session state into what the Devices tab shows,
 * working on its arguments alone and keeping no device state. Saved players and DAC records are
 * parsed into ServiceInfo entries, merged into one managed list, refreshed against the discovered
 * devices and sorted for display. Those list steps lean on isSameDevice, so a change to its
 * matching order shifts merging, sorting and status updates together. mergeDiscovered returns a
 * list plus the entries still to probe, and holdOffline then filters that same update before it is
 * used. The rest picks option menus, volume labels, track texts and covers.
 */
#include "presentation/screens/devices/device_screen_rules.h"
#include "data/services/preferences/dac_device_state_store.h"
#include "domain/device/volume_display_utils.h"
#include "data/models/library/music_model.h"
#include "data/models/streaming/third_party_music_info.h"
#include "core/media/artwork_url_utils.h"
#include "presentation/widgets/library/local_default_artwork.h"
#include <QHash>
#include <QJsonValue>
#include <QRegularExpression>
#include <cmath>

namespace {
// Absent and blank text both come out empty, so callers need a single isEmpty test.
QString deviceRulesTrimmed(const std::optional<QString>& text) { return text ? text->trimmed() : QString(); }

// A missing key and a value of another type both give nothing, while an empty string is returned
// as it is.
std::optional<QString> deviceRulesText(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isString()) return v.toString();
    return std::nullopt;
}
}  // namespace

bool DeviceScreenRules::isDacDevice(const ServiceInfo& info) { return DacDeviceStateStore::isDacEntry(info); }

// The flag must be exactly the text "true". configuredDacEntry sets it and mergeDiscovered carries
// it over to the refreshed entry.
bool DeviceScreenRules::isConfiguredDac(const ServiceInfo& info) {
    return isDacDevice(info) && info.attributes.value(kDacConfiguredKey) == u"true";
}

std::optional<QString> DeviceScreenRules::normalizeDacIdentityName(const QString& name) {
    QString n = name.trimmed();
    if (n.isEmpty()) return std::nullopt;
    // The prefix is tested before lower-casing, so only "Control" in this spelling is cut:
    // "Control Abc" gives "abc". The bare word, seven characters long, stays and gives "control",
    // so a returned name is never empty.
    if (n.startsWith(u"Control") && n.size() > 7) n = n.mid(7).trimmed();
    return n.toLower();
}

// Evidence is tried from strongest to weakest: serials, then DAC names, then addresses. Two
// serials decide alone, so different serials at one address are different devices. Matches do not
// chain: an entry without a serial can match two players at its address that do not match each
// other. Two absent devices are not the same.
bool DeviceScreenRules::isSameDevice(const std::optional<ServiceInfo>& a, const std::optional<ServiceInfo>& b) {
    if (!a || !b) return false;
    const QString sa = DiscoveryKeys::trimmedSerial(*a), sb = DiscoveryKeys::trimmedSerial(*b);
    if (!sa.isEmpty() && !sb.isEmpty()) return sa == sb;
    if (isDacDevice(*a) && isDacDevice(*b)) {
        const auto na = normalizeDacIdentityName(a->name), nb = normalizeDacIdentityName(b->name);
        // Equal names settle it, but different names do not rule a match out; the addresses still
        // get compared.
        if (na && nb && *na == *nb) return true;
    }
    return a->address == b->address;
}

// Sorting the keys makes the signature independent of list order. Serial ab1 at host h, port 80,
// gives "sn:AB1@h:80", so a player that changes address or port changes the signature, while a new
// name or online state does not.
QString DeviceScreenRules::topologySignature(const QList<ServiceInfo>& devices) {
    QStringList keys;
    for (const ServiceInfo& d : devices) {
        const QString serial = DiscoveryKeys::trimmedSerial(d).toUpper();
        // The prefixes keep a serial from being mistaken for an address with the same text.
        const QString id = serial.isEmpty() ? QStringLiteral("ip:") + d.address.trimmed() : QStringLiteral("sn:") + serial;
        keys << id + u'@' + d.address.trimmed() + u':' + QString::number(d.port);
    }
    keys.sort();
    return keys.join(u'|');
}

std::optional<ServiceInfo> DeviceScreenRules::savedEntry(const QJsonObject& saved) {
    const auto name = deviceRulesText(saved, "name");
    const auto address = deviceRulesText(saved, "address");
    const QJsonValue port = saved.value(QLatin1String("port"));
    const auto when = deviceRulesText(saved, "lastConnectedTime");
    // One missing or wrongly typed required field refuses the whole record; name and address may
    // still be empty strings.
    if (!name || !address || !when || !port.isDouble()) return std::nullopt;
    const double p = port.toDouble();
    // JSON numbers arrive as doubles, so a fractional port such as 80.5 is refused here before the
    // cast to an integer would cut it to 80.
    if (p != std::floor(p)) return std::nullopt;
    const QDateTime lastSeen = QDateTime::fromString(*when, Qt::ISODateWithMs);
    if (!lastSeen.isValid()) return std::nullopt;
    const QJsonValue model = saved.value(QLatin1String("model")), sn = saved.value(QLatin1String("sn"));
    // Model and serial may be absent or null, but any other type, such as a number, refuses the
    // record instead of being dropped.
    if ((!model.isUndefined() && !model.isNull() && !model.isString()) || (!sn.isUndefined() && !sn.isNull() && !sn.isString()))
        return std::nullopt;
    return ServiceInfo({}, *name, kServiceType, *address, *address, qint64(p),
                       model.isString() ? std::optional<QString>(model.toString()) : std::nullopt,
                       sn.isString() ? std::optional<QString>(sn.toString()) : std::nullopt, lastSeen, false);
}

// Only an address is required. The name and model have fixed fallbacks, so a sparse record still
// yields an entry.
std::optional<ServiceInfo> DeviceScreenRules::configuredDacEntry(const QJsonObject& record, const QDateTime& seen) {
    // The key order is the priority, and blank values are skipped: with "ip" set to spaces and
    // "address" to "h", the result is "h".
    auto first = [&record](std::initializer_list<const char*> keys) -> std::optional<QString> {
        for (const char* k : keys)
            if (auto v = deviceRulesText(record, k); v && !v->trimmed().isEmpty()) return v->trimmed();
        return std::nullopt;
    };
    const auto address = first({"ip", "address", "host"});
    if (!address) return std::nullopt;
    const auto model = first({"model", "modelName"});
    QMap<QString, QString> attributes{{kDacConfiguredKey, QStringLiteral("true")}};
    if (auto alias = first({"alias"})) attributes.insert(QStringLiteral("alias"), *alias);
    if (auto modelName = first({"modelName"})) attributes.insert(QStringLiteral("modelName"), *modelName);
    // The attributes the DAC cards choose their name, model and picture from.
    if (auto alias = first({"displayAlias", "alias"})) attributes.insert(QStringLiteral("dacDisplayAlias"), *alias);
    if (auto modelName = first({"modelName"})) attributes.insert(QStringLiteral("dacModelName"), *modelName);
    if (auto family = first({"modelFamily", "model"})) attributes.insert(QStringLiteral("dacModelFamily"), *family);
    if (auto firmware = first({"firmwareVersion"})) attributes.insert(QStringLiteral("dacFirmwareVersion"), *firmware);
    const QString name = first({"displayAlias", "alias", "name", "modelName", "model"}).value_or(QStringLiteral("DAC"));
    // A missing or non-integer port becomes 0 and the record is kept, unlike in savedEntry.
    const qint64 port = record.value(QLatin1String("port")).toInteger(0);
    return ServiceInfo(attributes, name, kServiceType, *address, *address, port,
                       model ? model : std::optional<QString>(QStringLiteral("DAC-")), first({"sn", "serialNumber"}),
                       seen, false);
}

// A DAC takes over the first matching entry in place, so list positions hold; unmatched ones go to
// the end. The search covers entries added earlier in the loop, so two records of one DAC end as
// one entry holding the later record.
QList<ServiceInfo> DeviceScreenRules::mergeConfiguredDacs(QList<ServiceInfo> saved, const QList<ServiceInfo>& dacs) {
    for (const ServiceInfo& dac : dacs) {
        auto it = std::find_if(saved.begin(), saved.end(), [&dac](const ServiceInfo& e) { return isSameDevice(e, dac); });
        if (it != saved.end()) *it = dac;
        else saved.append(dac);
    }
    return saved;
}

// A player already listed keeps its own entry and position; nothing is copied from the session's
// version. Otherwise it goes first.
QList<ServiceInfo> DeviceScreenRules::includeCurrent(const QList<ServiceInfo>& list,
                                                     const std::optional<ServiceInfo>& onlinePlayer) {
    if (!onlinePlayer) return list;
    for (const ServiceInfo& e : list)
        if (isSameDevice(e, onlinePlayer)) return list;
    QList<ServiceInfo> out{*onlinePlayer};
    out.append(list);
    return out;
}

// Entries keep their relative order inside each of the three groups. With A offline, B online and
// C connected, the result is C, B, A.
QList<ServiceInfo> DeviceScreenRules::sortManaged(const QList<ServiceInfo>& list,
                                                  const std::optional<ServiceInfo>& onlinePlayer,
                                                  const std::function<bool(const ServiceInfo&)>& dacConnected) {
    QList<ServiceInfo> connected, online, offline;
    for (const ServiceInfo& e : list) {
        const bool dac = isDacDevice(e);
        // A DAC counts as connected only while no player is online, and an unset callback means
        // not connected. A player needs no such test, as isSameDevice is false when there is no
        // online player.
        const bool isConnected = dac ? (!onlinePlayer && dacConnected && dacConnected(e)) : isSameDevice(e, onlinePlayer);
        (isConnected ? connected : e.isOnline ? online : offline).append(e);
    }
    return connected + online + offline;
}

// Compares position by position, so a swap of two different devices counts as a change. A new
// name, model or port alone does not.
bool DeviceScreenRules::orderChanged(const QList<ServiceInfo>& before, const QList<ServiceInfo>& after) {
    if (before.size() != after.size()) return true;
    for (qsizetype i = 0; i < before.size(); ++i)
        if (before[i].address != after[i].address || before[i].sn != after[i].sn || before[i].isOnline != after[i].isOnline)
            return true;
    return false;
}

// The session's own record replaces the discovered copy, and its online flag comes from the caller
// rather than from being seen on the network.
QList<ServiceInfo> DeviceScreenRules::withCurrentDevice(QList<ServiceInfo> discovered,
                                                        const std::optional<ServiceInfo>& current, bool currentOnline) {
    if (!current) return discovered;
    ServiceInfo flagged = *current;
    flagged.isOnline = currentOnline;
    auto it = std::find_if(discovered.begin(), discovered.end(),
                           [&](const ServiceInfo& d) { return isSameDevice(d, flagged); });
    if (it != discovered.end()) *it = flagged;
    else discovered.prepend(flagged);
    return discovered;
}

// The result has one entry per managed entry, in the same order; discovered devices that are not
// managed are not added. Nothing is probed here: toProbe only names the entries whose state the
// caller still has to check.
DeviceScreenRules::StatusUpdate DeviceScreenRules::mergeDiscovered(const QList<ServiceInfo>& managed,
                                                                   const QList<ServiceInfo>& discovered,
                                                                   const std::optional<ServiceInfo>& current,
                                                                   bool currentOnline, bool probe) {
    StatusUpdate out;
    QHash<QString, ServiceInfo> bySerial, byAddress;
    for (const ServiceInfo& d : discovered) {
        const QString serial = DiscoveryKeys::trimmedSerial(d);
        // A later device with the same serial or address replaces the earlier one in these tables.
        if (!serial.isEmpty()) bySerial.insert(serial, d);
        byAddress.insert(d.address, d);
    }
    for (const ServiceInfo& entry : managed) {
        const QString serial = DiscoveryKeys::trimmedSerial(entry);
        std::optional<ServiceInfo> match;
        // Serial comes first, so a player whose address changed is still found. Without a serial,
        // or when that serial was not discovered, the address decides.
        if (!serial.isEmpty() && bySerial.contains(serial)) match = bySerial.value(serial);
        else if (byAddress.contains(entry.address)) match = byAddress.value(entry.address);
        // Not being discovered does not turn an entry offline: it keeps its last state, and a
        // probe may follow unless it is a DAC.
        if (!match) {
            out.list << entry;
            if (probe && !isDacDevice(entry)) out.toProbe << entry;
            continue;
        }
        const bool matchIsCurrent = isSameDevice(match, current);
        ServiceInfo merged = *match;
        // Being discovered does not prove a device online. Only the current player gets a new
        // state here; an offline entry that was discovered stays offline and goes to toProbe when
        // probing is asked for.
        merged.isOnline = matchIsCurrent ? currentOnline : entry.isOnline;
        if (match->name.trimmed().isEmpty()) merged.name = entry.name;
        // The merged entry starts from the discovered attributes, so without this copy a
        // configured DAC would lose its mark and its options.
        if (entry.attributes.value(kDacConfiguredKey) == u"true") merged.attributes.insert(kDacConfiguredKey, QStringLiteral("true"));
        // Managed model and serial win; the discovered ones only fill a gap. An empty but present
        // string counts as set.
        merged.model = entry.model ? entry.model : match->model;
        merged.sn = entry.sn ? entry.sn : match->sn;
        // Port and other attributes are not compared, so a change in those reaches the list
        // without raising entryChanged.
        if (merged.isOnline != entry.isOnline || merged.address != entry.address || merged.name != entry.name ||
            merged.model != entry.model || merged.sn != entry.sn)
            out.entryChanged = true;
        if (probe && !matchIsCurrent && !isDacDevice(merged)) out.toProbe << merged;
        out.list << merged;
    }
    return out;
}

// The callback is called without a null test, so it must be set; an empty std::function would
// throw.
DeviceScreenRules::StatusUpdate DeviceScreenRules::holdOffline(StatusUpdate update,
                                                               const std::function<bool(const ServiceInfo&)>& held) {
    for (ServiceInfo& e : update.list) {
        if (!e.isOnline || !held(e)) continue;
        e.isOnline = false;
        update.entryChanged = true;
    }
    // Held entries leave the probe list whatever their online flag, otherwise an answer at the
    // address could bring a held player back online.
    update.toProbe.removeIf([&](const ServiceInfo& e) { return held(e); });
    return update;
}

bool DeviceScreenRules::matchesSaved(const ServiceInfo& entry, const QJsonObject& saved) {
    const bool sameEndpoint = saved.value(QLatin1String("address")).toString() == entry.address &&
                              saved.value(QLatin1String("port")).toInteger(-1) == entry.port;
    // With no serial on the entry, address and port decide alone.
    if (!entry.sn || entry.sn->isEmpty()) return sameEndpoint;
    const QJsonValue sn = saved.value(QLatin1String("sn"));
    // Two serials settle the match, so a different player saved at the same address and port is
    // left alone.
    if (sn.isString() && !sn.toString().isEmpty()) return sn.toString() == *entry.sn;
    if (sameEndpoint) return true;
    // Reached when the record has no serial and the endpoint differs: name and model together
    // still find a player that moved. An entry without a model cannot match this way.
    if (entry.model && !entry.model->isEmpty())
        return saved.value(QLatin1String("name")).toString() == entry.name &&
               saved.value(QLatin1String("model")).toString() == *entry.model;
    return false;
}

std::optional<QString> DeviceScreenRules::normalizeWifiSsid(const QVariant& value) {
    // An invalid or non-text value means no known name; numbers are not converted.
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    QString s = value.toString().trimmed();
    // Removes one enclosing pair of quotes. The size test keeps a lone quote character from
    // counting as both ends, and a name of just two quotes becomes empty and gives nothing.
    if (s.size() >= 2 && s.startsWith(u'"') && s.endsWith(u'"')) s = s.mid(1, s.size() - 2);
    if (s.isEmpty()) return std::nullopt;
    return s;
}

// A connected entry gets a fixed menu, whatever the other flags say. Otherwise the menu is built
// up: an offline configured DAC gets connect, reconfigureNetwork and deleteDevice, an offline
// player only deleteDevice.
QList<DeviceScreenRules::Option> DeviceScreenRules::optionsFor(bool isDac, bool configuredDac, bool connected,
                                                              bool connecting, bool online) {
    if (connected && isDac) return {Option::disconnect, Option::rename, Option::reconfigureNetwork, Option::deleteDevice};
    if (connected)
        return {Option::restart, Option::shutdown, Option::screenMirroring, Option::disconnect,
                Option::rename, Option::networkDetection, Option::deleteDevice};
    QList<Option> out;
    // A configured DAC may be connected while shown offline, since mergeDiscovered does not put
    // DACs up for probing.
    if ((online || configuredDac) && !connecting) out << Option::connect;
    if (configuredDac) out << Option::reconfigureNetwork;
    if (online) out << Option::networkDetection;
    out << Option::deleteDevice;
    return out;
}

QString DeviceScreenRules::optionKey(Option option) {
    switch (option) {
    case Option::connect: return QStringLiteral("buttonConnectDevice");
    case Option::reconfigureNetwork: return QStringLiteral("reconfigureNetwork");
    case Option::networkDetection: return QStringLiteral("buttonNetworkDetection");
    case Option::deleteDevice: return QStringLiteral("buttonDeleteDevice");
    case Option::rename: return QStringLiteral("buttonRename");
    case Option::disconnect: return QStringLiteral("buttonDisconnect");
    case Option::restart: return QStringLiteral("buttonRestartDevice");
    case Option::shutdown: return QStringLiteral("buttonShutdownDevice");
    case Option::screenMirroring: return QStringLiteral("buttonScreenMirroringDevice");
    }
    // Reached only for a value outside the enum. With no default case, compilers can warn when a
    // new option has no key.
    return {};
}

QString DeviceScreenRules::playerVolumeLabel(bool numeric, const QString& currentVolume, const QString& maxVolumeLimit) {
    if (currentVolume.isEmpty()) return QStringLiteral("-");
    bool ok = false;
    double raw = currentVolume.toDouble(&ok);
    if (!ok || !std::isfinite(raw)) raw = 0;
    double limit = (maxVolumeLimit.isEmpty() ? QStringLiteral("0") : maxVolumeLimit).toDouble(&ok);
    if (!ok || !std::isfinite(limit)) limit = 0;
    const double shown = VolumeDisplayUtils::displayValueFromRawVolume(numeric, raw);
    // The limit is in dB and the current volume is raw, so each needs its own conversion before
    // they can be compared.
    const double upper = VolumeDisplayUtils::displayValueFromDbValue(numeric, limit);
    const double lower = numeric ? 0 : -64;
    // std::clamp is undefined when its upper bound is below the lower one. Should the upper bound
    // come out at -70 with a lower bound of -64, std::max lifts it to -64 and the label shows -64.
    return VolumeDisplayUtils::formatDisplayValue(numeric, std::clamp(shown, lower, std::max(lower, upper)));
}

// A local track without a title falls through to the remote one. The unknown text replaces a
// missing remote title, not an empty one.
QString DeviceScreenRules::nowPlayingTitle(const std::optional<MusicModel>& local,
                                           const std::optional<ThirdPartyMusicInfo>& remote, const QString& unknownSong) {
    if (local && !local->displayTitle().isEmpty()) return local->displayTitle();
    if (remote) return remote->title.value_or(unknownSong);
    return unknownSong;
}

QString DeviceScreenRules::nowPlayingArtist(const std::optional<MusicModel>& local,
                                            const std::optional<ThirdPartyMusicInfo>& remote,
                                            const QString& unknownArtist) {
    // Unlike the title, a local track ends the search: without an artist it gives the unknown text
    // even when a remote artist exists.
    if (local) return local->artist && !local->artist->isEmpty() ? *local->artist : unknownArtist;
    if (remote && remote->artist) return *remote->artist;
    if (remote && remote->albumArtist) return *remote->albumArtist;
    return unknownArtist;
}

// Gives nothing when there is no titled local track and no remote one, which defaultCover answers
// with the fallback cover.
std::optional<QString> DeviceScreenRules::coverTitle(const std::optional<MusicModel>& local,
                                                     const std::optional<ThirdPartyMusicInfo>& remote) {
    if (local && !local->displayTitle().isEmpty()) return local->displayTitle();
    // This is a fixed text, not the caller's translated one, so an untitled remote track yields
    // the same cover title in every language.
    if (remote) return remote->title.value_or(QStringLiteral("未知歌曲"));
    return std::nullopt;
}

std::optional<QString> DeviceScreenRules::preferredThirdPartyArtwork(const std::optional<ThirdPartyMusicInfo>& remote) {
    if (!remote) return std::nullopt;
    const QString art = deviceRulesTrimmed(remote->artworkUrl), thumb = deviceRulesTrimmed(remote->artworkThumbnailUrl);
    // The thumbnail can win over a present full-size picture here; after this test it is only the
    // second choice.
    if (ArtworkUrlUtils::prefersDeviceThumbnail(art, thumb)) return thumb;
    if (!art.isEmpty()) return art;
    if (!thumb.isEmpty()) return thumb;
    return std::nullopt;
}

const QStringList& DeviceScreenRules::placeholderCovers() {
    // Built once on the first call, so the returned reference stays valid for later callers.
    static const QStringList covers{
        QStringLiteral("assets/images/icon_single_one.svg"),   QStringLiteral("assets/images/icon_single_twe.svg"),
        QStringLiteral("assets/images/icon_single_three.svg"), QStringLiteral("assets/images/icon_single_four.svg"),
        QStringLiteral("assets/images/icon_single_five.svg"),  QStringLiteral("assets/images/icon_single_sex.svg")};
    return covers;
}

QString DeviceScreenRules::defaultCover(const std::optional<QString>& title) {
    if (!title || title->isEmpty()) return kFallbackCover;
    return LocalDefaultArtwork::songPath(*title);
}
