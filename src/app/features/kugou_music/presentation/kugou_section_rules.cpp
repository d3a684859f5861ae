/*
 * Holds the section's fixed mappings and small calculations: tabs, dates, quality icons, picture
 * addresses, generated colours, card sizes and the tag filter. Functions take their input as
 * arguments and return new values, so a tag selection is replaced and not edited in place. Two
 * depend on more than that: imageSource looks into the bundled resources, and isActivityUrlAllowed
 * reads a flag that trustLoopbackPages sets for the whole process.
 */
#include "features/kugou_music/presentation/kugou_section_rules.h"
#include "domain/streaming/platform_address_policy.h"
#include <QHostAddress>
#include <QFile>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <cmath>

// The order is a contract: biPageOf and biElementOf switch on the index in this list, so moving a
// tab means changing both.
const QStringList& KugouSectionRules::tabIds() {
    static const QStringList ids{QStringLiteral("recommend"), QStringLiteral("category"), QStringLiteral("curated"),
                                 QStringLiteral("mine")};
    return ids;
}

// Index 0 and any index out of range, -1 included, land on the recommend tab.
KugouBiPage KugouSectionRules::biPageOf(int index) {
    switch (index) {
    case 1: return KugouBiPage::categoryTab;
    case 2: return KugouBiPage::curatedTab;
    case 3: return KugouBiPage::userCenter;
    default: return KugouBiPage::recomTab;
    }
}

KugouBiElement KugouSectionRules::biElementOf(int index) {
    switch (index) {
    case 1: return KugouBiElement::categoryTab;
    case 2: return KugouBiElement::curatedTab;
    case 3: return KugouBiElement::userCenter;
    default: return KugouBiElement::recomTab;
    }
}

// Gives yyyy/MM/dd when a date can be found, else the trimmed text unchanged. Only the digits'
// places count; whether they form a real day is not checked.
QString KugouSectionRules::formatPublishTime(const QString& text) {
    const QString value = text.trimmed();
    if (value.isEmpty()) return {};
    // The separators are optional, so "2023-04-05 10:00" and "20230405" both give 2023/04/05.
    // Month and day need two digits each.
    static const QRegularExpression date(QStringLiteral("(\\d{4})[./-]?(\\d{2})[./-]?(\\d{2})"));
    const QRegularExpressionMatch m = date.match(value);
    if (m.hasMatch()) return m.captured(1) + u'/' + m.captured(2) + u'/' + m.captured(3);
    QString digits;
    // Catches dates with other separators: "2023年04月05日" leaves 20230405 and gives 2023/04/05.
    // "2023年4月5日" leaves only six digits, too few to split, and is returned as it stands.
    for (const QChar c : value)
        if (c >= u'0' && c <= u'9') digits += c;
    if (digits.size() < 8) return value;
    return digits.left(4) + u'/' + digits.mid(4, 2) + u'/' + digits.mid(6, 2);
}

namespace {
// The four labels a quality icon stands for, its file and the badge that draws it.
struct KugouQualityIcon {
    const char16_t* label;
    const char* file;
    const char* badge;
};
constexpr KugouQualityIcon kQualityIcons[] = {
    {u"DSD", "kugou_quality_dsd", "dsd"},
    {u"母带", "kugou_quality_master", "master"},
    {u"Hi-Res", "kugou_quality_hi_res", "hiRes"},
    {u"超母带", "kugou_quality_super_master", "superMaster"},
};
// Both directions of the icon lookup build their address here; qualityBadgeOfIcon compares whole
// addresses, so it recognises only what this returns.
QString kugouQualityIconUrl(const char* file) {
    return QStringLiteral("qrc:/Vessany/assets/images/svg/") + QLatin1String(file) + QStringLiteral(".svg");
}
}  // namespace

// The whole label must match, case included, so "超母带" does not fall to the "母带" entry and "hi-res"
// finds no icon.
QString KugouSectionRules::qualityIconSource(const QString& label) {
    const QString key = label.trimmed();
    for (const KugouQualityIcon& icon : kQualityIcons)
        if (key == QStringView(icon.label)) return kugouQualityIconUrl(icon.file);
    return {};
}

QString KugouSectionRules::qualityBadgeOfIcon(const QString& source) {
    for (const KugouQualityIcon& icon : kQualityIcons)
        if (source == kugouQualityIconUrl(icon.file)) return QLatin1String(icon.badge);
    return {};
}

QString KugouSectionRules::imageSource(const QString& address) {
    const QString value = address.trimmed();
    if (value.startsWith(u"http://") || value.startsWith(u"https://")) return value;
    // A reply only names pictures the app ships; nothing outside the bundle.
    if (!value.startsWith(u"assets/") || value.contains(u"..") || value.contains(u'\\')) return {};
    // QFile wants the ":/" form and QML the "qrc:/" form, so the prefix is added after the check:
    // "assets/a.png" becomes "qrc:/Vessany/assets/a.png". A picture that is not bundled gives an
    // empty string.
    const QString bundled = QStringLiteral(":/Vessany/") + value;
    return QFile::exists(bundled) ? QStringLiteral("qrc") + bundled : QString();
}

// Unlike a seeded hash this gives the same value in each run, so a seed keeps its colours. It runs
// over the UTF-8 bytes, and the product wraps at 32 bits by design.
quint32 KugouSectionRules::fnv1a(const QString& text) {
    quint32 hash = 2166136261u;
    for (const char byte : text.toUtf8()) {
        // The cast matters for bytes from 0x80 up: where char is signed they would widen to
        // negative numbers and flip the upper 24 bits too.
        hash ^= quint8(byte);
        hash *= 16777619u;
    }
    return hash;
}

// The seed "a" hashes to 3826002220, which modulo 6 is 4, so it gets the fifth pair. Adding or
// moving pairs recolours existing seeds.
std::pair<quint32, quint32> KugouSectionRules::generatedColors(const QString& seed) {
    static constexpr std::pair<quint32, quint32> kPairs[] = {
        {0xFF74B8E5, 0xFF1C557B}, {0xFFBAB6AE, 0xFF5D5850}, {0xFF8B4EEC, 0xFF311165},
        {0xFF5A55CC, 0xFF17143E}, {0xFF7AB0F9, 0xFF214F88}, {0xFF5B4450, 0xFF171417},
    };
    return kPairs[fnv1a(seed.trimmed()) % std::size(kPairs)];
}

// A side of 100 gives 28; from 200 up the size stays at 56.
double KugouSectionRules::generatedLabelSize(double side) { return std::clamp(0.28 * side, 18.0, 56.0); }

namespace {
bool g_loopbackPagesTrusted = false;
}  // namespace

void KugouSectionRules::trustLoopbackPages(bool trusted) { g_loopbackPagesTrusted = trusted; }
bool KugouSectionRules::loopbackPagesTrusted() { return g_loopbackPagesTrusted; }

bool KugouSectionRules::isActivityUrlAllowed(const QString& address) {
    // A page the platform names: https to the public web only, no login in the address.
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    if (!url.isValid()) return false;
    if (g_loopbackPagesTrusted && QHostAddress(url.host()).isLoopback() && url.userInfo().isEmpty()) return true;
    return PlatformAddressPolicy::isPublicWebUrl(url, PlatformAddressPolicy::Schemes::HttpsOnly);
}

KugouSectionRules::GridSpacing KugouSectionRules::categoryGrid(double width) {
    if (width >= 700) return {44, 30, 42, 30};
    return {22, 8, 20, 14};
}

// Two cards share what is left after 52: 400 gives 174 each. Below 324 the width stays at 136,
// above 428 at 188.
double KugouSectionRules::horizontalCardWidth(double available) { return std::clamp((available - 52) / 2, 136.0, 188.0); }

// "Album · 2023" gives "Album"; a blank subtitle gives a dash, so the line is not empty.
QString KugouSectionRules::curatedSecondLine(const QString& subtitle) {
    const QString value = subtitle.trimmed();
    if (value.isEmpty()) return QStringLiteral("-");
    for (const QString& part : value.split(QStringLiteral(" · "))) {
        const QString p = part.trimmed();
        if (!p.isEmpty()) return p;
    }
    return value;
}

// A group without an entry and a group with nothing chosen look the same to callers: an empty
// list.
QStringList KugouSectionRules::selectedOf(const KugouTagSelection& selection, const QString& typeId) {
    for (const auto& [group, ids] : selection)
        if (group == typeId) return ids;
    return {};
}

// Choosing a chosen tag again removes it. With tag 1 chosen, tapping 2 gives 1 and 2 in a
// multiple-choice group, but only 2 in a single-choice one.
KugouTagSelection KugouSectionRules::toggleSelection(const KugouTagSelection& selection,
                                                     const KugouFeaturedAlbumTagGroupDto& group, const QString& tagId) {
    const QString id = tagId.trimmed();
    if (id.isEmpty()) return selection;
    QStringList ids = selectedOf(selection, group.typeId);
    if (ids.contains(id)) {
        ids.removeAll(id);
    } else {
        if (!group.multipleChoice) ids.clear();
        ids << id;
    }
    // The rebuild keeps the groups in their order. A group left without tags loses its entry, and
    // one chosen for the first time goes to the end.
    KugouTagSelection out;
    bool placed = false;
    for (const auto& entry : selection) {
        if (entry.first != group.typeId) {
            out << entry;
        } else if (!ids.isEmpty()) {
            out << std::pair{group.typeId, ids};
            placed = true;
        } else {
            placed = true;
        }
    }
    if (!placed && !ids.isEmpty()) out << std::pair{group.typeId, ids};
    return out;
}

// Expands a group when a chosen tag would be hidden in its collapsed form. The size check also
// keeps the at() calls below within the list.
bool KugouSectionRules::shouldDefaultExpand(const KugouFeaturedAlbumTagGroupDto& group, const KugouTagSelection& selection) {
    if (group.tags.size() <= kCollapsedTagCount) return false;
    QStringList firstIds;
    for (int i = 0; i < kCollapsedTagCount; ++i) firstIds << group.tags.at(i).tagId;
    const QStringList chosen = selectedOf(selection, group.typeId);
    return std::any_of(chosen.begin(), chosen.end(), [&](const QString& id) { return !firstIds.contains(id); });
}

KugouSectionRules::CuratedGrid KugouSectionRules::curatedGrid(double width, double textScale) {
    CuratedGrid g;
    const double w = std::max(0.0, width);
    // Rounding up keeps a cell from growing wider than kCuratedMaxCell: a width of 2.5 such cells
    // gives 3 columns. The minimum of 2 also keeps the division below from dividing by zero at
    // width 0.
    g.columns = std::max(2, int(std::ceil(w / kCuratedMaxCell)));
    g.cellWidth = w / g.columns;
    g.cardWidth = std::max(0.0, g.cellWidth - kCuratedGap);
    const double scale = textScale > 0 ? textScale : 1.0;
    // The picture part is as high as the card is wide; only the last two terms follow the text
    // scale. At scale 1 they add 14.4 and 13.2, so the card is 43.6 higher than wide; at scale 2
    // it is 71.2.
    g.cardHeight = g.cardWidth + 16 + 1.2 * 12 * scale + 1.2 * 11 * scale;
    g.cellHeight = g.cardHeight + kCuratedGap;
    return g;
}
