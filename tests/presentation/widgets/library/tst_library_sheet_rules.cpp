/*
 * Pins the rule functions behind the library sheets as plain input and expected output: menu
 * entries, callback delays, durations, names, colours, default pictures, the folder preview and
 * scan statuses. Tests with a partner ending in _data are table driven: Qt Test calls the partner
 * first to fill the table, then runs the test once per row, and QFETCH reads that row's columns.
 * The tests share no state, so each can run alone or in any order.
 */
#include "presentation/widgets/library/folder_continuation_preview_rules.h"
#include "presentation/widgets/library/library_sheet_rules.h"
#include "presentation/widgets/library/local_default_artwork.h"
#include "presentation/widgets/library/scan_folder_rules.h"
#include "presentation/widgets/mini_player_rules.h"
#include <QTest>

using Flags = LibrarySheetRules::SongMenuFlags;
// Makes the struct known to Qt's meta-type system, through which addColumn and QFETCH store a
// column and match its type. The macro has to stay outside the class, at global scope, and name
// the type in full.
Q_DECLARE_METATYPE(LibrarySheetRules::SongMenuFlags)

class TestLibrarySheetRules : public QObject {
    Q_OBJECT

private slots:
    // Compares whole lists, so a swapped, missing or additional entry fails a row just as a wrong
    // key does. A row sets only the flags that differ from a default-constructed struct.
    void songMenuOffersItsEntriesInOrder_data() {
        QTest::addColumn<Flags>("flags");
        QTest::addColumn<QStringList>("keys");
        Flags defaults;
        QTest::newRow("defaults") << defaults
                                  << QStringList{"add_to_playlist", "add_to_custom_playlist", "toggle_favorite", "show_details"};
        Flags library;
        library.showLibraryActions = true;
        QTest::newRow("library mode")
            << library << QStringList{"play_next", "add_to_playlist", "add_to_custom_playlist", "toggle_favorite",
                                      "remove_from_library", "show_details"};
        // Copied from the row above so that a single flag differs: file deletion slots in between
        // remove_from_library and show_details.
        Flags libraryDelete = library;
        libraryDelete.showPhysicalDeleteAction = true;
        QTest::newRow("library mode with delete")
            << libraryDelete << QStringList{"play_next", "add_to_playlist", "add_to_custom_playlist", "toggle_favorite",
                                            "remove_from_library", "delete_local_file", "show_details"};
        // Both flags depend on showLibraryActions, which stays off here. The expected list is
        // therefore the same as in the defaults row, with neither play_next nor delete_local_file.
        Flags outside;
        outside.showPhysicalDeleteAction = true;
        outside.showPlayNextAction = true;
        QTest::newRow("library flags outside library mode")
            << outside << QStringList{"add_to_playlist", "add_to_custom_playlist", "toggle_favorite", "show_details"};
        // The playlist entry is on by default and has to be switched off, while editing is off by
        // default and appears just before the details.
        Flags nowPlaying;
        nowPlaying.showAddToPlaylist = false;
        nowPlaying.showEditSongAction = true;
        QTest::newRow("now playing") << nowPlaying
                                     << QStringList{"add_to_custom_playlist", "toggle_favorite", "edit_song_information",
                                                    "show_details"};
        // remove_recent comes after show_details, unlike remove_from_library, which comes before
        // it.
        Flags recent;
        recent.showFavoriteAction = false;
        recent.showRemoveRecentAction = true;
        QTest::newRow("recent plays")
            << recent << QStringList{"add_to_playlist", "add_to_custom_playlist", "show_details", "remove_recent"};
    }
    void songMenuOffersItsEntriesInOrder() {
        QFETCH(Flags, flags);
        QFETCH(QStringList, keys);
        QCOMPARE(LibrarySheetRules::songMenuKeys(flags), keys);
    }

    // Keys left out of the map must fall back to the struct's own defaults. In library mode
    // play_next leads the list when its flag is not given, so an explicit false is seen to count
    // because add_to_playlist moves up to first place.
    void qmlFlagsTakeTheirDefaults() {
        QCOMPARE(LibrarySheetRules::songMenuKeysFor({}), LibrarySheetRules::songMenuKeys({}));
        QCOMPARE(LibrarySheetRules::songMenuKeysFor({{"showLibraryActions", true}, {"showPlayNextAction", false}}).first(),
                 QString("add_to_playlist"));
    }

    void onlyKeysThatOpenAnotherSheetWait() {
        QCOMPARE(LibrarySheetRules::callbackDelayMs("add_to_custom_playlist"), 250);
        QCOMPARE(LibrarySheetRules::callbackDelayMs("show_details"), 250);
        QCOMPARE(LibrarySheetRules::callbackDelayMs("toggle_favorite"), 0);
        QCOMPARE(LibrarySheetRules::callbackDelayMs("delete_local_file"), 0);
    }

    // Minutes run on past 59: 3,723,000 ms is 3,723 s, or 62 min 3 s. Part seconds are cut, not
    // rounded, so 9,999 ms gives 00:09. Two digits are a minimum, as 6,000,000 ms gives 100:00.
    // The qint64 casts are needed because a value's type must match its column.
    void durationHasNoHourField_data() {
        QTest::addColumn<qint64>("ms");
        QTest::addColumn<QString>("text");
        QTest::newRow("62:03") << qint64(3'723'000) << "62:03";
        QTest::newRow("under a minute") << qint64(9'999) << "00:09";
        QTest::newRow("zero") << qint64(0) << "00:00";
        QTest::newRow("over 99 minutes") << qint64(6'000'000) << "100:00";
    }
    void durationHasNoHourField() {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        QCOMPARE(LibrarySheetRules::formatDuration(ms), text);
    }

    // Trimming comes before the length check: 100 letters plus two spaces is 102 characters and
    // still passes. A name over the limit is refused with an empty string instead of being
    // shortened, so blank and too long look the same to the caller.
    void nameDialogHandsBackTheTrimmedName() {
        QCOMPARE(LibrarySheetRules::submittedName("  Late Night Jazz  ", 100), QString("Late Night Jazz"));
        QCOMPARE(LibrarySheetRules::submittedName(" \t ", 100), QString());
        QCOMPARE(LibrarySheetRules::submittedName(QString(101, u'x'), 100), QString());
        QCOMPARE(LibrarySheetRules::submittedName(QString(100, u'x') + "  ", 100), QString(100, u'x'));
    }

    // The numbers are alpha, red, green, blue, so the leading FF means each background is fully
    // opaque. The u suffix keeps both sides of the comparison unsigned.
    void sheetsTakeTheThemeBackground() {
        QCOMPARE(LibrarySheetRules::sheetColor(0).rgba(), 0xFF15313Du);
        QCOMPARE(LibrarySheetRules::sheetColor(1).rgba(), 0xFFF4F6FAu);
        QCOMPARE(LibrarySheetRules::sheetColor(2).rgba(), 0xFF17181Au);
    }

    // Pinned: a change of hash would move every default picture between runs.
    void defaultPicturesArePinnedPerName_data() {
        // The suffixes become part of the asset path, so their exact spelling counts. Different
        // names may share a picture, as Blue and 周杰伦 do, and an empty album name still gets one of
        // the six.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("Blue") << "Blue" << "sex";
        QTest::newRow("Kind of Blue") << "Kind of Blue" << "one";
        QTest::newRow("Giant Steps") << "Giant Steps" << "four";
        QTest::newRow("周杰伦") << "周杰伦" << "sex";
        QTest::newRow("empty") << "" << "twe";
    }
    void defaultPicturesArePinnedPerName() {
        QFETCH(QString, name);
        QFETCH(QString, suffix);
        const int index = LocalDefaultArtwork::suffixFor(name);
        // Must come before at(), which asserts on an index out of range; a failed QVERIFY leaves
        // the function first.
        QVERIFY(index >= 0 && index < 6);
        QCOMPARE(LocalDefaultArtwork::suffixes().at(index), suffix);
        QCOMPARE(LocalDefaultArtwork::path(LocalDefaultArtwork::LocalArtworkKind::Album, name),
                 "assets/images/svg/local_album_" + suffix + ".svg");
    }

    void defaultPicturePathsAndColours() {
        using Kind = LocalDefaultArtwork::LocalArtworkKind;
        // For a playlist the suffix "seven" resolves to the "one" picture instead of being pasted
        // into the path.
        QCOMPARE(LocalDefaultArtwork::pathForSuffix(Kind::Playlist, "seven"), QString("assets/images/svg/local_playlist_one.svg"));
        QCOMPARE(LocalDefaultArtwork::pathForSuffix(Kind::Artist, "sex"), QString("assets/images/svg/local_artist_sex.svg"));
        // The colour is looked up from the picture's path. A cover fetched from the device is not
        // one of the built-in pictures and gets the dark grey 0xFF242424.
        QCOMPARE(LocalDefaultArtwork::gradientColor("assets/images/svg/local_playlist_twe.svg").rgba(), 0xFF4D52D1u);
        QCOMPARE(LocalDefaultArtwork::gradientColor("http://192.168.1.5:5000/music/cover?path=a.jpg").rgba(), 0xFF242424u);
        // An empty song name gets the general cover, whereas an empty album name is still given a
        // numbered picture.
        QCOMPARE(LocalDefaultArtwork::songPath(""), QString("assets/images/icon_music_cover.svg"));
        QVERIFY(LocalDefaultArtwork::songPath("Naima").startsWith("assets/images/icon_single_"));
        // The mini player picks the same picture as every other surface.
        QCOMPARE(MiniPlayerRules::defaultCoverAsset("Naima"), LocalDefaultArtwork::songPath("Naima"));
    }

    // The folder continuation footer: three rows collapsed, all sent when
    // expanded, the note when the device sent fewer than its total.
    void folderPreviewShowsWhatTheDeviceSent_data() {
        // The collapsed count is the smaller of files and three, and the toggle appears from the
        // fourth file on. With 100 of 250, expanding shows 100 rows because the other 150 never
        // arrived, and that gap is what brings up the note.
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("collapsed");
        QTest::addColumn<int>("expanded");
        QTest::addColumn<bool>("note");
        QTest::addColumn<bool>("toggle");
        QTest::newRow("3 of 3") << 3 << 3 << 3 << 3 << false << false;
        QTest::newRow("4 of 4") << 4 << 4 << 3 << 4 << false << true;
        QTest::newRow("100 of 250") << 100 << 250 << 3 << 100 << true << true;
        QTest::newRow("1 of 1") << 1 << 1 << 1 << 1 << false << false;
    }
    void folderPreviewShowsWhatTheDeviceSent() {
        QFETCH(int, files);
        QFETCH(int, total);
        QFETCH(int, collapsed);
        QFETCH(int, expanded);
        QFETCH(bool, note);
        QFETCH(bool, toggle);
        QCOMPARE(FolderContinuationPreviewRules::rowCount(files, false), collapsed);
        QCOMPARE(FolderContinuationPreviewRules::rowCount(files, true), expanded);
        // The total comes first here, while rowCount takes the number of files first. Both are
        // ints, so swapped arguments would still compile.
        QCOMPARE(FolderContinuationPreviewRules::showsTruncatedNote(total, files), note);
        QCOMPARE(FolderContinuationPreviewRules::showsToggle(files), toggle);
    }

    // The device's literals map to texts and colours; a value its producer
    // already translated is shown as it came, in grey.
    void scanStatusesReadAsTheirTextsAndColours_data() {
        // Matching is on the whole string. "扫描中断" (interrupted) begins with "扫描中" (scanning), so a
        // prefix test would confuse the two, and one leading space is enough to miss a match. An
        // empty key means there is no text to look up. Grey alone does not show that, since the
        // invalid status has a key and the same colour.
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QRgb>("colour");
        QTest::newRow("scanned") << "已扫描" << "scanned" << ScanFolderRules::kScanned;
        QTest::newRow("scanning") << "扫描中" << "scanStatusScanning" << ScanFolderRules::kScanning;
        QTest::newRow("interrupted") << "扫描中断" << "scanStatusFailed" << ScanFolderRules::kFailed;
        QTest::newRow("failed") << "扫描失败" << "scanStatusFailed" << ScanFolderRules::kFailed;
        QTest::newRow("invalid") << "已失效" << "scanStatusInvalid" << ScanFolderRules::kOther;
        QTest::newRow("already translated") << "Scanning" << "" << ScanFolderRules::kOther;
        QTest::newRow("padded literal") << " 已扫描" << "" << ScanFolderRules::kOther;
        QTest::newRow("empty") << "" << "" << ScanFolderRules::kOther;
    }
    void scanStatusesReadAsTheirTextsAndColours() {
        QFETCH(QString, status);
        QFETCH(QString, key);
        QFETCH(QRgb, colour);
        QCOMPARE(ScanFolderRules::statusMessageKey(status), key);
        QCOMPARE(ScanFolderRules::statusColor(status).rgba(), colour);
    }

    // The argument counts from zero and the text from one: 0 gives 01 and 9 gives 10. Padding
    // never cuts digits, so 99 gives 100.
    void folderPreviewPositionsHaveAtLeastTwoDigits() {
        QCOMPARE(FolderContinuationPreviewRules::positionText(0), QString("01"));
        QCOMPARE(FolderContinuationPreviewRules::positionText(9), QString("10"));
        QCOMPARE(FolderContinuationPreviewRules::positionText(99), QString("100"));
    }
};

// Builds a main with a QCoreApplication, so no display is needed. The .moc include below is
// required because a class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestLibrarySheetRules)
#include "tst_library_sheet_rules.moc"
