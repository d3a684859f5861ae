/*
 * Checks the rules that the section's tabs and cards decide by, together with the badge look, the
 * hub and wide-window rules, and the timed banner strip. In the table cases a _data slot fills
 * named columns, and the slot of the same name runs once for each row. The rules are plain
 * functions of their arguments, so those cases share nothing. The banner strip instead keeps a
 * count, an index and a timer, so its test is one fixed sequence of steps on a fake clock.
 */
#include "fake_clock.h"
#include "features/kugou_music/application/kugou_screen_models.h"
#include "features/kugou_music/presentation/kugou_banner_carousel.h"
#include "features/kugou_music/presentation/kugou_quality_badge_look.h"
#include "features/kugou_music/presentation/kugou_section_cards.h"
#include "features/kugou_music/presentation/kugou_screen_rules.h"
#include "features/kugou_music/presentation/kugou_section_rules.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/widgets/artwork_image_provider.h"
#include "presentation/l10n/ui_text_context.h"
#include <QSignalSpy>
#include <QtTest>

namespace {
using KgRules = KugouSectionRules;

// The number in a tag id is also the tag's place in the group, counted from 1. defaultExpanded
// relies on that when it names t6 or t8.
KugouFeaturedAlbumTagGroupDto kugouRulesGroup(const QString& typeId, int tags, bool multiple) {
    KugouFeaturedAlbumTagGroupDto g{typeId, QStringLiteral("Group ") + typeId, multiple, {}};
    for (int i = 1; i <= tags; ++i) g.tags << KugouFeaturedAlbumTagDto{QStringLiteral("t%1").arg(i), QStringLiteral("Tag %1").arg(i)};
    return g;
}
}  // namespace

// What the section's tabs and cards decide by: usage identities of the tabs,
// dates, quality icons, accepted pictures, fixed colours, banner links, the
// grid's spacing, the tag filter's edits and the banner strip's advance.
class TestKugouSectionRules : public QObject {
    Q_OBJECT
private slots:
    // Four tabs stand at indexes 0 to 3. An index outside them, such as -1 or 4, falls back to the
    // recommend identity, so a usage event still has a page to name.
    void tabIdentities_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("page");
        QTest::newRow("below the list") << -1 << "RecomTab";
        QTest::newRow("recommend") << 0 << "RecomTab";
        QTest::newRow("category") << 1 << "CategoryTab";
        QTest::newRow("curated") << 2 << "CuratedTab";
        QTest::newRow("mine") << 3 << "UserCenter";
        QTest::newRow("past the end") << 4 << "RecomTab";
    }
    void tabIdentities() {
        QFETCH(int, index);
        QFETCH(QString, page);
        QCOMPARE(KgRules::biPageOf(index).pageId, page);
        QCOMPARE(KgRules::biElementOf(index).elemId, page);
        QCOMPARE(KgRules::biPageOf(index).pageName, KgRules::biElementOf(index).elemName);
        // This ties mineTabIndex to the place of "mine" in the list of tabs, so changing one
        // without the other fails here.
        QCOMPARE(KgRules::tabIds().indexOf(QStringLiteral("mine")), KgRules::mineTabIndex());
    }

    // A full date comes out as 2023/05/01 whatever its marks, and a time after it is dropped.
    // Digits without marks are split as year, month and day. A lone year is just trimmed.
    void publishTime_data() {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("shown");
        QTest::newRow("date and time") << "2023-05-01 12:00:00" << "2023/05/01";
        QTest::newRow("chinese date") << "2023年05月01日" << "2023/05/01";
        QTest::newRow("dots") << "2023.05.01" << "2023/05/01";
        QTest::newRow("digits only") << "20230501" << "2023/05/01";
        QTest::newRow("bare year") << " 2023 " << "2023";
        QTest::newRow("empty") << "" << "";
    }
    void publishTime() {
        QFETCH(QString, raw);
        // QTEST fetches the expected value itself from the column named in the string, so there is
        // no QFETCH for it.
        QTEST(KgRules::formatPublishTime(raw), "shown");
    }

    // The label is trimmed but otherwise matched exactly: "Hi-Res" has an icon, "hi-res" and
    // "HiRes" do not. Raw keys therefore have to pass the quality normaliser first. 无损 is a normal
    // label that has no icon.
    void qualityIcon_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("file");
        QTest::newRow("Hi-Res padded") << " Hi-Res " << "kugou_quality_hi_res";
        QTest::newRow("hi-res lower") << "hi-res" << "";
        QTest::newRow("HiRes no hyphen") << "HiRes" << "";
        QTest::newRow("DSD") << "DSD" << "kugou_quality_dsd";
        QTest::newRow("master") << "母带" << "kugou_quality_master";
        QTest::newRow("super master") << "超母带" << "kugou_quality_super_master";
        QTest::newRow("lossless") << "无损" << "";
        QTest::newRow("empty") << "" << "";
    }
    void qualityIcon() {
        QFETCH(QString, label);
        QFETCH(QString, file);
        const QString source = KgRules::qualityIconSource(label);
        if (file.isEmpty()) {
            QVERIFY(source.isEmpty());
            return;
        }
        QVERIFY2(source.endsWith(u'/' + file + QStringLiteral(".svg")), qPrintable(source));
        // The source starts with qrc:/, and dropping its first three characters leaves a path that
        // starts with :/, the form in which QFile reads resources.
        QVERIFY(QFile::exists(source.mid(3)));  // the drawn icon is bundled
    }

    // A card's quality icon is drawn as the quality badge in the UI's language: in English
    // its words are the album page's for the same label, never the picture's Chinese.
    void qualityIconIsTheBadgeInEnglish_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("english");
        QTest::newRow("master") << "母带" << "master" << "Master";
        QTest::newRow("super master") << "超母带" << "superMaster" << "Ultra Master";
        QTest::newRow("DSD") << "DSD" << "dsd" << "DSD";
        QTest::newRow("Hi-Res") << "Hi-Res" << "hiRes" << "Hi-Res";
        QTest::newRow("no icon") << "无损" << "" << "";
    }
    void qualityIconIsTheBadgeInEnglish() {
        QFETCH(QString, label);
        QFETCH(QString, badge);
        QFETCH(QString, english);
        QCOMPARE(KgRules::qualityBadgeOfIcon(KgRules::qualityIconSource(label)), badge);
        QCOMPARE(KugouScreenRules::qualityBadgeOfIcon(KgRules::qualityIconSource(label)), badge);
        if (badge.isEmpty()) return;
        KugouQualityBadgeLook look;
        look.setType(badge);
        look.setLocaleName(QStringLiteral("en_US"));
        // In English the badge is drawn from words, so there is no picture. The words are then
        // compared with the general UI text for the same label, so that the two cannot drift
        // apart.
        QVERIFY(!look.picture());
        QCOMPARE(look.label(), english);
        QCOMPARE(look.label(), localizeHardcodedUiText(UiTextContext::forLocale(QLocale("en_US")), label));
    }
    // Pictures that are not quality icons stay pictures.
    void otherPicturesHaveNoBadge() {
        // This file's name starts like those of the quality icons, so matching on kugou_quality_
        // alone would wrongly give it a badge.
        QCOMPARE(KgRules::qualityBadgeOfIcon(QStringLiteral("qrc:/Vessany/assets/images/svg/kugou_quality_selected.svg")), QString());
        QCOMPARE(KgRules::qualityBadgeOfIcon(QString()), QString());
    }

    // A raw tape key reaches the icon through the quality normaliser.
    void tapeKeyShowsSuperMasterIcon() {
        const QString label = KugouScreenModels::normalizeQualityLabel(QStringLiteral("TAPE_192KHZ"));
        QCOMPARE(label, QStringLiteral("超母带"));
        QVERIFY(KgRules::qualityIconSource(label).endsWith(QStringLiteral("kugou_quality_super_master.svg")));
    }

    // Web addresses need their scheme in small letters and are passed on trimmed. An assets/ path
    // gets qrc:/Vessany/ put in front, provided that the file is bundled. Device paths, file
    // addresses and ready qrc addresses give an empty source, which means no picture.
    void imageSource_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("source");
        QTest::newRow("https") << " https://img.example/a.jpg " << "https://img.example/a.jpg";
        QTest::newRow("http") << "http://img.example/a.jpg" << "http://img.example/a.jpg";
        QTest::newRow("capital scheme") << "HTTPS://img.example/a.jpg" << "";
        QTest::newRow("bundled picture") << "assets/images/svg/kugou_quality_dsd.svg"
                                         << "qrc:/Vessany/assets/images/svg/kugou_quality_dsd.svg";
        // The path begins with assets/ but its .. steps lead out of that folder, so the beginning
        // alone must not decide.
        QTest::newRow("climbs out") << "assets/../../etc/passwd" << "";
        QTest::newRow("not bundled") << "assets/images/none_such.png" << "";
        QTest::newRow("local file") << "/home/u/a.png" << "";
        QTest::newRow("file url") << "file:///home/u/a.png" << "";
        QTest::newRow("qrc named") << "qrc:/Vessany/assets/images/svg/kugou_quality_dsd.svg" << "";
        QTest::newRow("empty") << "" << "";
    }
    void imageSource() {
        QFETCH(QString, address);
        QTEST(KgRules::imageSource(address), "source");
    }

    // The cover colours come from a fixed hash: the same in every run and process.
    void fixedColours() {
        // Empty text returns the hash's starting value untouched. A change in these results would
        // give names other colours than they had before.
        QCOMPARE(KgRules::fnv1a(QString()), 2166136261u);
        QCOMPARE(KgRules::fnv1a(QStringLiteral("a")), 0xE40C292Cu);
        QCOMPARE(KgRules::fnv1a(QStringLiteral("foobar")), 0xBF9CF968u);
        const auto first = KgRules::generatedColors(QStringLiteral("周杰伦"));
        // The name is trimmed before hashing, so blanks around it do not change its colours.
        QCOMPARE(KgRules::generatedColors(QStringLiteral(" 周杰伦 ")), first);
        QVERIFY(first.first != first.second);
    }

    // A hub card's picture: a protocol-relative address gets https and its size templates filled in;
    // what the section would not show, the hub does not either. Its colours are fixed by the name.
    void hubCardCover_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("image");
        // The leading // gets the https scheme, {w}, {h} and {size} each become 360, and {f}
        // becomes jpg, so the path ends as 360x360/360/a.jpg.
        QTest::newRow("templates") << "//img.example/{w}x{h}/{size}/a.{f}" << "https://img.example/360x360/360/a.jpg";
        QTest::newRow("https kept") << " https://img.example/b.jpg " << "https://img.example/b.jpg";
        QTest::newRow("capital scheme") << "HTTPS://img.example/b.jpg" << "";
        QTest::newRow("bundled") << "assets/images/svg/kugou_quality_dsd.svg" << "qrc:/Vessany/assets/images/svg/kugou_quality_dsd.svg";
        QTest::newRow("device path") << "/music/cover.jpg" << "";
        // What the hub itself makes of its entries' pictures: its bundled picture, the player's cover route.
        QTest::newRow("bundled by the hub") << "qrc:/Vessany/assets/images/svg/kugou_quality_dsd.svg"
                                            << "qrc:/Vessany/assets/images/svg/kugou_quality_dsd.svg";
        QTest::newRow("player's cover by the hub") << "http://192.168.1.20:5000/music/cover?path=%2Fa.jpg"
                                                   << "http://192.168.1.20:5000/music/cover?path=%2Fa.jpg";
        QTest::newRow("none") << "" << "";
    }
    void hubCardCover() {
        QFETCH(QString, address);
        QFETCH(QString, image);
        // The colours are checked for each address in the table, also where the image is empty, so
        // a card without a picture still has something to draw.
        const QVariantMap look = KugouScreenRules::hubCardCover(QStringLiteral(" Night Drive "), address);
        QCOMPARE(look.value("image").toString(), image);
        // The title went in with blanks around it and the colours are looked up for the trimmed
        // name, so trimming is checked too. The colours come back as text and are parsed to
        // compare them as numbers.
        const auto [start, end] = KgRules::generatedColors(QStringLiteral("Night Drive"));
        QCOMPARE(QColor(look.value("startColor").toString()).rgba(), start);
        QCOMPARE(QColor(look.value("endColor").toString()).rgba(), end);
        QCOMPARE(QColor(look.value("textColor").toString()).rgba(), 0xFFF7F2EBu);
    }

    // A cover's web picture comes through the app's one picture loader; a bundled one as it is.
    void pictureSource_data() {
        QTest::addColumn<QString>("image");
        QTest::addColumn<QString>("source");
        QTest::newRow("web") << "https://img.example/a.jpg" << ArtworkImageProvider::imageSource("https://img.example/a.jpg");
        QTest::newRow("bundled") << "qrc:/Vessany/assets/images/svg/kugou_quality_dsd.svg"
                                 << "qrc:/Vessany/assets/images/svg/kugou_quality_dsd.svg";
        QTest::newRow("none") << "" << "";
    }
    void pictureSource() {
        QFETCH(QString, image);
        QFETCH(QString, source);
        QCOMPARE(KugouScreenRules::pictureSource(image), source);
        // Whatever form the loader's address has, a web address must not come out as it went in,
        // or the picture would bypass the loader.
        QVERIFY(source.isEmpty() || !source.startsWith(u"http"));
    }

    // Two columns on a phone; a wide tab adds columns so no card grows past a phone's size.
    void curatedGrid_data() {
        // A cell is the width divided by the columns, and a card is the cell less 12. At 404 two
        // cells of 202 give cards of 190. At 472 the cells reach 236, the widest allowed, and one
        // point more brings a third column with cards of about 145.7.
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("textScale");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("cardWidth");
        QTest::addColumn<double>("cardHeight");
        // 14.4 and 13.2 make 27.6, the part of the height that grows with the text scale; the 16
        // stays fixed. At scale 1.5 the card is 190 + 16 + 41.4 = 247.4 high.
        const double lines = 1.2 * 12 + 1.2 * 11;
        QTest::newRow("phone") << 404.0 << 1.0 << 2 << 190.0 << 190.0 + 16 + lines;
        QTest::newRow("two cells' worth") << 472.0 << 1.0 << 2 << 224.0 << 224.0 + 16 + lines;
        QTest::newRow("one more point") << 473.0 << 1.0 << 3 << 473.0 / 3 - 12 << 473.0 / 3 - 12 + 16 + lines;
        QTest::newRow("wide window") << 1164.0 << 1.0 << 5 << 1164.0 / 5 - 12 << 1164.0 / 5 - 12 + 16 + lines;
        QTest::newRow("larger text") << 404.0 << 1.5 << 2 << 190.0 << 190.0 + 16 + 1.5 * lines;
        // Without a width there are still two columns, and the card width stops at 0 instead of
        // going to -12.
        QTest::newRow("no width") << 0.0 << 1.0 << 2 << 0.0 << 16 + lines;
    }
    void curatedGrid() {
        QFETCH(double, width);
        QFETCH(double, textScale);
        QFETCH(int, columns);
        QFETCH(double, cardWidth);
        QFETCH(double, cardHeight);
        const auto g = KgRules::curatedGrid(width, textScale);
        QCOMPARE(g.columns, columns);
        QCOMPARE(g.cardWidth, cardWidth);
        QCOMPARE(g.cardHeight, cardHeight);
        QCOMPARE(g.cellWidth, g.cardWidth + KgRules::kCuratedGap * (width > 0 ? 1 : 0));
        QCOMPARE(g.cellHeight, g.cardHeight + KgRules::kCuratedGap);
        QVERIFY(g.cardWidth <= KgRules::kCuratedMaxCell - KgRules::kCuratedGap || columns == 2);
    }

    // Wide windows: feature cards side by side, hot song columns sharing the width, a shorter hero.
    void wideWindowLayout_data() {
        // The column counts and widths follow the window's width alone; the hero also looks at its
        // height. At 1440 wide, a height of 900 gives a hero of 300 and a height of 600 gives 240,
        // while the columns stay the same.
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("featureColumns");
        QTest::addColumn<double>("songColumn");
        QTest::addColumn<double>("hero");
        // A phone: one card, one column with 20 of the next in view, the design's hero.
        QTest::newRow("phone") << 402.0 << 860.0 << 1 << 402.0 - 16 - 20 - 16 << 428.0;
        // Both song columns share the width less the 16 on each side and the gap.
        QTest::newRow("narrowest desktop") << 720.0 << 900.0 << 2 << (720.0 - 48) / 2 << 300.0;
        QTest::newRow("wide desktop") << 1440.0 << 900.0 << 4 << (1440.0 - 48) / 2 << 300.0;
        QTest::newRow("short window") << 1440.0 << 600.0 << 4 << (1440.0 - 48) / 2 << 240.0;
    }
    void wideWindowLayout() {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(int, featureColumns);
        QFETCH(double, songColumn);
        QFETCH(double, hero);
        QCOMPARE(KugouScreenRules::featureColumns(width), featureColumns);
        // The column count has to grow with the window so that a feature card does not pass its
        // widest size; the phone's single card is held to it too.
        QVERIFY(KugouScreenRules::featureWidth(width) <= KugouScreenRules::kFeatureMaxWidth);
        QCOMPARE(KugouScreenRules::songColumnWidth(width, 2), songColumn);
        QCOMPARE(KugouScreenRules::heroHeight(width, height), hero);
    }
    // More columns than fit: each keeps within its widest and the next one peeks in.
    void songColumnsScrollPastTheFit() {
        // Five columns are too many for 1440. Counting a margin of 16 and a gap of 16 after each
        // column, the fourth must start inside the window but not end there with its gap, which
        // puts the width between 340 and about 458.
        const double w = KugouScreenRules::songColumnWidth(1440, 5);
        QVERIFY(w <= KugouScreenRules::kSongColumnMax);
        QVERIFY(16 + 3 * (w + 16) < 1440);
        QVERIFY(16 + 4 * (w + 16) > 1440);
    }

    // The size shrinks by room over text width, is rounded down and is held at 11 or more: 16 ×
    // 211 / 230 is 14.7, so 14, while 16 × 211 / 600 is 5.6, so 11. Empty text keeps 16 even
    // without room, since nothing has to fit.
    void fittedPixelSize_data() {
        QTest::addColumn<double>("textWidth");
        QTest::addColumn<double>("room");
        QTest::addColumn<int>("pixelSize");
        QTest::newRow("fits") << 200.0 << 211.0 << 16;
        QTest::newRow("just fits") << 211.0 << 211.0 << 16;
        QTest::newRow("a little long") << 230.0 << 211.0 << 14;
        QTest::newRow("far too long") << 600.0 << 211.0 << 11;
        QTest::newRow("no room") << 230.0 << 0.0 << 11;
        QTest::newRow("no text") << 0.0 << 0.0 << 16;
    }
    void fittedPixelSize() {
        QFETCH(double, textWidth);
        QFETCH(double, room);
        QFETCH(int, pixelSize);
        QCOMPARE(KugouScreenRules::fittedPixelSize(16, 11, textWidth, room), pixelSize);
    }

    // A side of 100 gives 28, which is 0.28 of it. By that share 40 would give 11.2 and is raised
    // to 18, and 300 would give 84 and is held at 56.
    void labelSize_data() {
        QTest::addColumn<double>("side");
        QTest::addColumn<double>("size");
        QTest::newRow("40 clamps up") << 40.0 << 18.0;
        QTest::newRow("100") << 100.0 << 28.0;
        QTest::newRow("300 clamps down") << 300.0 << 56.0;
    }
    void labelSize() {
        QFETCH(double, side);
        QTEST(KgRules::generatedLabelSize(side), "size");
    }

    // An allowed address is https with a host and without a user part, and the host is not this
    // machine, a private address or a link-local one. Blanks around it are trimmed, and capitals
    // in the scheme are accepted, unlike in imageSource.
    void activityLink_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("script") << "javascript:x" << false;
        QTest::newRow("ftp") << "ftp://h" << false;
        QTest::newRow("user part") << "https://u@h/x" << false;
        QTest::newRow("no host") << "https:///x" << false;
        QTest::newRow("data") << "data:text/html,hi" << false;
        QTest::newRow("other app") << "kugou://open/x" << false;
        QTest::newRow("https") << " https://act.example/x?y=1 " << true;
        QTest::newRow("https capitals") << "HTTPS://act.example" << true;
        QTest::newRow("plain http") << "http://act.example/x" << false;
        QTest::newRow("loopback") << "https://127.0.0.1:5099/x" << false;
        QTest::newRow("loopback name") << "https://localhost/x" << false;
        QTest::newRow("[::1]") << "https://[::1]/x" << false;
        QTest::newRow("10.x") << "https://10.0.0.8/x" << false;
        QTest::newRow("172.16.x") << "https://172.16.4.1/x" << false;
        QTest::newRow("192.168.x") << "https://192.168.0.20/x" << false;
        QTest::newRow("169.254.x") << "https://169.254.1.1/x" << false;
        QTest::newRow("user and password") << "https://user:pw@act.example/" << false;
    }
    void activityLink() {
        QFETCH(QString, address);
        QTEST(KgRules::isActivityUrlAllowed(address), "allowed");
    }

    // The wide values start at 700 itself, so the comparison must include it: 699.9 still gives 22
    // and 20.
    void categoryGrid_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("side");
        QTest::addColumn<double>("row");
        QTest::newRow("narrow") << 420.0 << 22.0 << 20.0;
        QTest::newRow("just below") << 699.9 << 22.0 << 20.0;
        QTest::newRow("exactly 700") << 700.0 << 44.0 << 42.0;
    }
    void categoryGrid() {
        QFETCH(double, width);
        const auto g = KgRules::categoryGrid(width);
        QTEST(g.side, "side");
        QTEST(g.row, "row");
    }

    // The line is the text before the first " · ". Where the separator comes first there is
    // nothing before it, so the text is kept and just trimmed. A blank subtitle becomes "-".
    void secondLine_data() {
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("line");
        QTest::newRow("blank") << "  " << "-";
        QTest::newRow("singer and intro") << "Ann · A quiet album" << "Ann";
        QTest::newRow("several parts") << "Ann · Bo · Intro" << "Ann";
        QTest::newRow("leading separator kept whole") << " · Intro" << "· Intro";
        QTest::newRow("plain") << "Ann" << "Ann";
    }
    void secondLine() {
        QFETCH(QString, subtitle);
        QTEST(KgRules::curatedSecondLine(subtitle), "line");
    }

    // In a single-choice group a tap on another tag replaces the chosen one, and a tap on the same
    // tag clears it. A multiple-choice group adds at the end or removes. A blank tag id changes
    // nothing.
    void toggleTag_data() {
        QTest::addColumn<bool>("multiple");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("tap");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("single replaces") << false << QStringList{"t1"} << "t2" << QStringList{"t2"};
        QTest::newRow("single clears") << false << QStringList{"t1"} << "t1" << QStringList{};
        QTest::newRow("multiple appends") << true << QStringList{"t1"} << "t3" << QStringList{"t1", "t3"};
        QTest::newRow("multiple removes") << true << QStringList{"t1", "t3"} << "t1" << QStringList{"t3"};
        QTest::newRow("blank ignored") << true << QStringList{"t1"} << "  " << QStringList{"t1"};
    }
    void toggleTag() {
        QFETCH(bool, multiple);
        QFETCH(QStringList, before);
        QFETCH(QString, tap);
        QFETCH(QStringList, after);
        const auto group = kugouRulesGroup(QStringLiteral("2"), 4, multiple);
        // Group 1 is there to show that an edit of group 2 leaves other groups alone.
        KugouTagSelection selection{{QStringLiteral("1"), {QStringLiteral("x")}}};
        if (!before.isEmpty()) selection << std::pair{QStringLiteral("2"), before};
        const KugouTagSelection out = KgRules::toggleSelection(selection, group, tap);
        QCOMPARE(KgRules::selectedOf(out, QStringLiteral("1")), QStringList{QStringLiteral("x")});
        QCOMPARE(KgRules::selectedOf(out, QStringLiteral("2")), after);
        // A group left without tags is gone, not an empty entry.
        QCOMPARE(int(out.size()), after.isEmpty() ? 1 : 2);
    }

    // A group opens by itself when a chosen tag lies past the sixth, as t8 does. Size alone is not
    // enough: seven tags with nothing chosen stay closed.
    void defaultExpanded_data() {
        QTest::addColumn<int>("tags");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<bool>("expanded");
        QTest::newRow("six tags") << 6 << QStringList{"t6"} << false;
        QTest::newRow("eighth of ten") << 10 << QStringList{"t8"} << true;
        QTest::newRow("within the first six") << 10 << QStringList{"t2", "t6"} << false;
        QTest::newRow("nothing chosen") << 7 << QStringList{} << false;
    }
    void defaultExpanded() {
        QFETCH(int, tags);
        QFETCH(QStringList, selected);
        const auto group = kugouRulesGroup(QStringLiteral("g"), tags, true);
        KugouTagSelection selection;
        if (!selected.isEmpty()) selection << std::pair{QStringLiteral("g"), selected};
        QTEST(KgRules::shouldDefaultExpand(group, selection), "expanded");
    }

    // A pick's play: its playlist, else album, else singer; none without an id.
    void featurePlay_data() {
        // The resource type tells what the resource id names: 3 a playlist, 5 a singer. With type
        // 0 the album id is enough for an album. Type 4 without either id gives no play, as there
        // is nothing to ask for.
        QTest::addColumn<qint64>("type");
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QString>("albumId");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("id");
        QTest::newRow("curated album") << qint64(0) << "" << "a1" << "album" << "a1";
        QTest::newRow("playlist by resource") << qint64(3) << "p9" << "" << "playlist" << "p9";
        QTest::newRow("singer by resource") << qint64(5) << "s4" << "" << "singer" << "s4";
        QTest::newRow("album without ids") << qint64(4) << "" << "" << "" << "";
    }
    void featurePlay() {
        QFETCH(qint64, type);
        QFETCH(QString, resource);
        QFETCH(QString, albumId);
        QFETCH(QString, kind);
        QFETCH(QString, id);
        KugouCollectionItem item;
        item.title = QStringLiteral("T");
        item.resourceType = type;
        if (!resource.isEmpty()) item.resourceId = resource;
        if (!albumId.isEmpty()) item.albumId = albumId;
        const auto play = KugouSectionCards::featurePlay(item);
        QCOMPARE(play.has_value(), !kind.isEmpty());
        if (!play) return;
        QCOMPARE(play->card.resourceType, kind);
        // Card and source describe the same pick, so both have to name the same kind and id; an
        // album's card also carries the id as extAlbumId.
        QCOMPARE(play->source.type, kind);
        QCOMPARE(play->source.id, id);
        const QJsonObject card = play->card.toJson();
        QCOMPARE(card.value(QStringLiteral("id")).toString(), id);
        if (kind == u"album") QCOMPARE(card.value(QStringLiteral("extAlbumId")).toString(), id);
    }

    // Three banners shown on the third: the next period runs back to the first; a list of
    // another length starts again from the first mark with a fresh period.
    void bannerAdvance() {
        // The strip takes its time from this clock, so the test moves it by hand and does not
        // wait. The clock is declared first so that it outlives the strip.
        FakeClock clock;
        KugouBannerCarousel strip(clock);
        QSignalSpy advance(&strip, &KugouBannerCarousel::advance);
        // One banner has nowhere to move on to, so no timer runs until there are more.
        strip.setCount(1);
        QVERIFY(!strip.timerRunning());
        strip.setCount(3);
        QVERIFY(strip.timerRunning());
        // settled tells the strip which banner is in view, and the next advance is counted from
        // it: 2 + 1 passes the end of three, so the signal carries 0.
        strip.settled(2);
        clock.advance(KugouBannerCarousel::kPeriodMs - 1);
        QCOMPARE(int(advance.size()), 0);
        clock.advance(1);
        QCOMPARE(int(advance.size()), 1);
        QCOMPARE(advance.last().first().toInt(), 0);
        strip.settled(0);
        // Half of the period has passed when the count changes. The old tick would come 2000 ms
        // later, but the restart moves it to 4000 ms after setCount(4), and it then leads from 0
        // to 1.
        clock.advance(2000);
        strip.setCount(4);
        QCOMPARE(strip.currentIndex(), 0);
        clock.advance(2000);
        QCOMPARE(int(advance.size()), 1);  // restarted: no tick 4 s after the last one
        clock.advance(2000);
        QCOMPARE(int(advance.size()), 2);
        QCOMPARE(advance.last().first().toInt(), 1);
        // The same length keeps the mark shown.
        strip.settled(1);
        strip.setCount(4);
        QCOMPARE(strip.currentIndex(), 1);
    }
};

// This main makes a QCoreApplication, not a GUI one, so a slot added here cannot use windows or
// widgets.
QTEST_GUILESS_MAIN(TestKugouSectionRules)
#include "tst_kugou_section_rules.moc"
