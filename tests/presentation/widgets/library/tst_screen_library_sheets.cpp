/*
 * Drives the library's sheets and dialogs in a real window with mouse clicks and key presses, and
 * checks what each one hands back. One QML scene holds them all, and its handlers write each
 * answer into window properties that the tests read. SheetsScene ties the scene to a fake clock
 * and a scripted playlist source, so delays pass only when a test advances the clock. The usual
 * path is to open a sheet through its QML function, wait until it is opened, find an entry by
 * object name, click it, and compare the log. Screen captures are saved along the way and need
 * only be non-empty.
 */
#include "fake_clock.h"
#include "shown_text.h"
#include "presentation/widgets/app_clock.h"
#include "presentation/widgets/library/playlist_list_source.h"
#include "presentation/widgets/library/playlist_selection_controller.h"
#include "providers/theme_provider.h"
#include "qml_screen_stage.h"
#include "screen_capture.h"
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <algorithm>
#include <functional>

namespace {
const QByteArray kSheetsScene = R"qml(
import QtQuick
import QtQuick.Controls
import Vessany

ApplicationWindow {
    visible: true
    color: "#101214"
    property string chosenLog: ""
    property string named: "-"
    function openOptions(libraryMode) {
        options.show({ title: "Naima", artist: "John Coltrane", favorite: true, cover: "" },
                     libraryMode ? { showLibraryActions: true, showPhysicalDeleteAction: true } : {})
    }
    Rectangle {
        anchors.fill: parent
        color: "#101214"
        Column {
            x: 20; y: 20; spacing: 12
            Repeater {
                model: ["Naima", "周杰伦", "Giant Steps", ""]
                Row {
                    spacing: 12
                    SharedMusicCover { size: 60; title: modelData }
                    Text { text: modelData === "" ? "(no title)" : modelData; color: "white"; anchors.verticalCenter: parent.verticalCenter }
                }
            }
        }
        ScanFolderCardWidget {
            objectName: "scan-card"
            x: 20; y: 330
            width: parent.width - 100
            folder: ({ folderName: "Music", folderPath: "/storage/emulated/0/Music", folderScanStatus: "已扫描", songCount: 1204 })
            onClicked: scanLog += "tap;"
            onOptionsTapped: scanSheet.show(folder)
        }
        AlphabetNavigation {
            objectName: "alphabet"
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.margins: 8
            currentLetter: "C"
        }
    }
    MusicOptionsBottomSheet {
        id: options
        objectName: "options"
        onChosen: (key, song) => chosenLog += key + "|" + song.title + ";"
    }
    property int pickedId: -1
    property string editLog: ""
    PlaylistSelectionBottomSheet {
        id: playlists
        objectName: "playlists"
        source: testPlaylists
        onPlaylistChosen: (playlist) => pickedId = playlist.playListId
    }
    EditSongInformationDialog {
        id: editor
        objectName: "editor"
        onEdited: (value) => editLog = [value.title, value.artist, value.album, value.genre].join("|")
    }
    MusicDetailBottomSheet { id: details; objectName: "details" }
    property string batchLog: ""
    SongBatchActionsSheet {
        objectName: "batch"
        onBatchActionChosen: (action) => batchLog += action + ";"
    }
    property string scanLog: ""
    ScanFolderOptionsBottomSheet {
        id: scanSheet
        objectName: "scan-sheet"
        onOptionSelected: (key, folder) => scanLog += key + "|" + folder.folderName + "|" + (scanSheet.visible ? "open" : "closed") + ";"
    }
    property string sortLog: ""
    SortOptionsPopup {
        id: sort
        objectName: "sort"
        onSortChosen: (value) => sortLog += value + ";"
    }
    LocalPlaylistCreator {
        id: creator
        objectName: "creator"
        onNameChosen: (name) => named = name
        onNameDeclined: named = "<none>"
    }
}
)qml";

// Answers each request with a copy of next, so a test can change the reply between two openings of
// the sheet. The flag for catalogue revisions is ignored.
class ScriptedSheetPlaylists final : public PlaylistListSource {
public:
    Reply next;
    QCoro::Task<Reply> playlists(bool) override {
        Reply copy = next;  // an lvalue co_return would move the script away
        co_return copy;
    }
    // An empty base URL leaves no device to load covers from, so the rows need no network.
    QString coverBaseUrl() const override { return {}; }
};

// Ids run from 100, so the second entry is id 101, Mix 1, with 4 songs.
PlaylistResponse sheetPlaylists(int count) {
    PlaylistResponse r;  // no code: a success
    for (int i = 0; i < count; ++i) {
        PlaylistItem item;
        item.playListId = 100 + i;
        item.playListName = i == 0 ? QStringLiteral("Late Night Jazz") : QStringLiteral("Mix %1").arg(i);
        item.songCount = 3 * i + 1;
        r.playlists << item;
    }
    return r;
}

// The sheets scene on a fake clock, its playlist source answering `first`.
struct SheetsScene {
    // Members are destroyed in reverse order, so the clock, declared first, outlives the stage
    // whose sheets take their time from it.
    FakeClock clock;
    QmlScreenStage stage;
    ScriptedSheetPlaylists source;
    // Each test checks this before using it and prints the stage's error string when it is null.
    QQuickWindow* window = nullptr;

    explicit SheetsScene(QSize size, PlaylistListSource::Reply first = {}) {
        source.next = std::move(first);
        // The scene binds testPlaylists and its sheets take up the clock while show builds them,
        // so the context property and the served clock both have to be in place before that call.
        stage.engine().rootContext()->setContextProperty("testPlaylists", &source);
        const AppClock served(clock);  // the sheets' resolutions on the scene's clock
        window = stage.show(kSheetsScene, size);
    }
};

// Depth-first search through the visual children. A hidden item is skipped with everything below
// it, so a hit is an entry the user could see, which findChild would not guarantee. A null start
// gives null, so the result of one search can be passed to the next.
QQuickItem* sheetsFind(QQuickItem* from, const QString& name) {
    if (!from) return nullptr;
    for (auto* child : from->childItems()) {
        if (!child->isVisible()) continue;
        if (child->objectName() == name) return child;
        if (auto* found = sheetsFind(child, name)) return found;
    }
    return nullptr;
}

// Scene coordinates are those of the window's content, so the mapped centre can be clicked
// directly. The item must not be null and must already be laid out.
void sheetsClick(QQuickWindow* window, QQuickItem* item) {
    const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(window, Qt::LeftButton, {}, at.toPoint());
}

// Each char is sent as a key of its own, so this is for plain ASCII text; the keys go to whatever
// has the focus in the window.
void sheetsType(QQuickWindow* window, const char* text) {
    for (const char* c = text; *c; ++c) QTest::keyClick(window, *c);
}

// The label and value of each details row, top to bottom.
QStringList detailRows(QQuickItem* content) {
    QList<QQuickItem*> rows;
    // A lambda cannot name itself while its type is being deduced; the std::function, captured by
    // reference, lets it recurse.
    std::function<void(QQuickItem*)> collect = [&](QQuickItem* from) {
        for (auto* child : from->childItems()) {
            if (!child->isVisible()) continue;
            // These share the prefix of the rows but are not rows. The search goes on inside a
            // row, so its value text has to be listed too, or it would be collected as a row of
            // its own. Another element with this prefix needs an entry here.
            static const QStringList header{"music-detail-value", "music-detail-title", "music-detail-cover",
                                            "music-detail-badge", "music-detail-header-artist"};
            if (child->objectName().startsWith("music-detail-") && !header.contains(child->objectName())) rows << child;
            collect(child);
        }
    };
    collect(content);
    // The order of the item tree need not be the order on screen, so the rows are sorted by their
    // height in the scene.
    std::sort(rows.begin(), rows.end(),
              [](QQuickItem* a, QQuickItem* b) { return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y(); });
    QStringList out;
    for (auto* row : rows) {
        // A row must keep its label as the first child and its value as the second. They are
        // joined to text such as "Album=Giant Steps".
        const auto texts = row->childItems();
        out << texts.at(0)->property("text").toString() + "=" + shownText(texts.at(1)->property("text").toString());
    }
    return out;
}

// Skipping empty parts drops the piece after the last semicolon, so an untouched log gives an
// empty list, not a list with one empty string.
QStringList chosenKeys(QObject* window) {
    return window->property("chosenLog").toString().split(u';', Qt::SkipEmptyParts);
}

// Appends the visible entries in tree order and looks inside each match as well; sheetKeys puts
// them in screen order.
void collectOptions(QQuickItem* from, QList<QQuickItem*>& out) {
    for (auto* child : from->childItems()) {
        if (!child->isVisible()) continue;
        if (child->objectName().startsWith("song-option-")) out << child;
        collectOptions(child, out);
    }
}

// The entries of the sheet as shown, top to bottom.
QStringList sheetKeys(QObject* sheet) {
    QList<QQuickItem*> entries;
    collectOptions(qvariant_cast<QQuickItem*>(sheet->property("contentItem")), entries);
    std::sort(entries.begin(), entries.end(),
              [](QQuickItem* a, QQuickItem* b) { return a->mapToScene({0, 0}).y() < b->mapToScene({0, 0}).y(); });
    QStringList keys;
    // The prefix is cut off, so song-option-play_next is listed as play_next, the key the sheet
    // hands back.
    for (auto* entry : entries) keys << entry->objectName().mid(QStringLiteral("song-option-").size());
    return keys;
}
}  // namespace

// The shared sheets in a real window: the options sheet hands back only a
// chosen key, after the closing sheet for the keys that open another one; the
// playlist name dialog hands back a trimmed name or nothing.
class TestScreenLibrarySheets : public QObject {
    Q_OBJECT

private slots:
    // QTest calls this before the test of the same name. It supplies the size and suffix columns
    // fetched below, so the test runs once for each window size, and the suffix keeps the captures
    // apart.
    void optionsSheetHandsBackTheChosenKey_data() { QmlScreenStage::addWindowSizes(); }
    void optionsSheetHandsBackTheChosenKey() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        SheetsScene scene(size);
        QVERIFY2(scene.window, qPrintable(scene.stage.errorString()));
        QQuickWindow* window = scene.window;
        auto* sheet = window->findChild<QObject*>("options");
        QVERIFY(sheet);
        // The sheet is looked up as a plain QObject and its content read as a property; sheetsFind
        // needs this item to start from.
        auto* content = qvariant_cast<QQuickItem*>(sheet->property("contentItem"));

        // QML functions without declared parameter types take QVariant, so the argument has to be
        // wrapped in one for the call to find its method.
        QMetaObject::invokeMethod(window, "openOptions", Q_ARG(QVariant, true));
        QTRY_VERIFY(sheet->property("opened").toBool());
        // Library mode adds play_next, remove_from_library and delete_local_file; the plain
        // opening further down shows the other four.
        QCOMPARE(sheetKeys(sheet), (QStringList{"play_next", "add_to_playlist", "add_to_custom_playlist", "toggle_favorite",
                                                "remove_from_library", "delete_local_file", "show_details"}));
        QVERIFY(!ScreenCapture::save(window, "library_options_sheet_library_" + suffix).isEmpty());

        // "View Song Details" waits for the closing sheet before it is handed back.
        sheetsClick(window, sheetsFind(content, "song-option-show_details"));
        QTRY_VERIFY(!sheet->property("visible").toBool());
        // The sheet is already hidden, yet the key is held back for 250 ms of the fake clock:
        // nothing at 249, handed over one millisecond later.
        scene.clock.advance(249);
        QCOMPARE(chosenKeys(window), QStringList());
        scene.clock.advance(1);
        QCOMPARE(chosenKeys(window), QStringList{"show_details|Naima"});

        // A dismissal by Escape hands back nothing.
        QMetaObject::invokeMethod(window, "openOptions", Q_ARG(QVariant, false));
        QTRY_VERIFY(sheet->property("opened").toBool());
        QCOMPARE(sheetKeys(sheet), (QStringList{"add_to_playlist", "add_to_custom_playlist", "toggle_favorite", "show_details"}));
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!sheet->property("visible").toBool());
        // Goes far past the 250 ms delay, so a key handed back late after Escape would be in the
        // log by now. It still holds only the earlier entry.
        scene.clock.advance(1000);
        QCOMPARE(chosenKeys(window).size(), 1);

        // The favourite toggle comes back at once.
        QMetaObject::invokeMethod(window, "openOptions", Q_ARG(QVariant, false));
        QTRY_VERIFY(sheet->property("opened").toBool());
        // The clock is not advanced after this click. A toggle that waited as show_details does
        // would never arrive, and the comparison would time out.
        sheetsClick(window, sheetsFind(content, "song-option-toggle_favorite"));
        QTRY_COMPARE(chosenKeys(window).size(), 2);
        QCOMPARE(chosenKeys(window).last(), QString("toggle_favorite|Naima"));

        // The white theme.
        scene.stage.app().themeProvider().setTheme(ThemeProvider::AppTheme::White);
        QMetaObject::invokeMethod(window, "openOptions", Q_ARG(QVariant, true));
        QTRY_VERIFY(sheet->property("opened").toBool());
        QVERIFY(!ScreenCapture::save(window, "library_options_sheet_white_" + suffix).isEmpty());
    }

    void playlistNameDialogHandsBackATrimmedName_data() { QmlScreenStage::addWindowSizes(); }
    void playlistNameDialogHandsBackATrimmedName() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        SheetsScene scene(size);
        QVERIFY2(scene.window, qPrintable(scene.stage.errorString()));
        QQuickWindow* window = scene.window;
        auto* creator = window->findChild<QObject*>("creator");
        // The scene declares only the creator; the dialog belongs to it and is found under its own
        // object name.
        auto* dialog = window->findChild<QObject*>("local-playlist-create-dialog");
        QVERIFY(creator && dialog);

        QMetaObject::invokeMethod(creator, "requestName");
        QTRY_VERIFY(dialog->property("opened").toBool());
        // Only blanks: the dialog stays open.
        sheetsType(window, "   ");
        QTest::keyClick(window, Qt::Key_Return);
        QVERIFY(dialog->property("visible").toBool());
        // The value is still the starting one, so the blanks were neither accepted as a name nor
        // treated as declining.
        QCOMPARE(window->property("named").toString(), QString("-"));
        // The three blanks typed before are still in the field, so the name has blanks on both
        // sides and the result below shows both ends trimmed.
        sheetsType(window, "Late Night  ");
        QVERIFY(!ScreenCapture::save(window, "playlist_name_dialog_" + suffix).isEmpty());
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_COMPARE(window->property("named").toString(), QString("Late Night"));
        QTRY_VERIFY(!dialog->property("visible").toBool());

        // Escape declines.
        QMetaObject::invokeMethod(creator, "requestName");
        QTRY_VERIFY(dialog->property("opened").toBool());
        sheetsType(window, "Ignored");
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_COMPARE(window->property("named").toString(), QString("<none>"));
    }

    void playlistSheetAndEditor_data() { QmlScreenStage::addWindowSizes(); }
    void playlistSheetAndEditor() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        SheetsScene scene(size, {sheetPlaylists(3), {}});
        QVERIFY2(scene.window, qPrintable(scene.stage.errorString()));
        QQuickWindow* window = scene.window;
        ScriptedSheetPlaylists& source = scene.source;
        auto* sheet = window->findChild<QObject*>("playlists");
        QVERIFY(sheet);
        auto* content = qvariant_cast<QQuickItem*>(sheet->property("contentItem"));

        QMetaObject::invokeMethod(sheet, "showForSong", Q_ARG(QVariant, "Naima"), Q_ARG(QVariant, ""));
        QTRY_VERIFY(sheet->property("opened").toBool());
        QQuickItem* row = nullptr;
        // The controller is found by its type, as it lives inside the sheet and the scene gives it
        // no name.
        auto* controller = window->findChild<PlaylistSelectionController*>();
        QVERIFY(controller);
        // The state turns to List when the reply is in, but the row exists only once the view has
        // created it, so each is awaited in turn.
        QTRY_COMPARE(controller->state(), PlaylistSelectionController::ViewState::List);
        QTRY_VERIFY((row = sheetsFind(content, "playlist-selection-101")));
        QVERIFY(!ScreenCapture::save(window, "playlist_selection_sheet_" + suffix).isEmpty());
        sheetsClick(window, row);
        QTRY_VERIFY(!sheet->property("visible").toBool());
        QTRY_COMPARE(window->property("pickedId").toInt(), 101);

        // A failed request shows the device's words and the reload button.
        source.next = {PlaylistResponse{-1, QStringLiteral("获取歌单列表失败"), std::nullopt, {}}, {}};
        QMetaObject::invokeMethod(sheet, "showForSelection", Q_ARG(QVariant, 4));
        QTRY_VERIFY(sheet->property("opened").toBool());
        QQuickItem* error = nullptr;
        QTRY_VERIFY((error = sheetsFind(content, "playlist-selection-error-text")));
        QCOMPARE(error->property("text").toString(), QString("获取歌单列表失败"));
        QVERIFY(sheetsFind(content, "playlist-selection-reload"));
        QVERIFY(!ScreenCapture::save(window, "playlist_selection_error_" + suffix).isEmpty());
        QTest::mouseClick(window, Qt::LeftButton, {}, QPoint(window->width() / 2, 10));  // outside the sheet
        QTRY_VERIFY(!sheet->property("visible").toBool());

        // The editor: a placeholder artist starts empty; confirm hands back the four values.
        auto* editor = window->findChild<QObject*>("editor");
        QVERIFY(editor);
        const QVariantMap song{{"title", "Naima"}, {"artist", "未知艺术家"}, {"album", "Giant Steps"},
                               {"genre", "Jazz"}, {"path", "/mnt/usb/Naima.flac"}};
        QMetaObject::invokeMethod(editor, "show", Q_ARG(QVariant, song));
        QTRY_VERIFY(editor->property("opened").toBool());
        auto* editorContent = qvariant_cast<QQuickItem*>(editor->property("contentItem"));
        auto* artist = sheetsFind(editorContent, "edit-song-artist");
        QVERIFY(artist);
        QCOMPARE(artist->property("text").toString(), QString());
        QVERIFY(sheetsFind(editorContent, "edit-song-genre-list"));
        QVERIFY(!ScreenCapture::save(window, "edit_song_information_sheet_" + suffix).isEmpty());
        sheetsClick(window, sheetsFind(editorContent, "edit-song-confirm"));
        // The second part is empty because the cleared artist field is handed back, not the
        // placeholder. The path is not among the values.
        QTRY_COMPARE(window->property("editLog").toString(), QString("Naima||Giant Steps|Jazz"));
    }

    // The details sheet reads the song's fields in a fixed order, with the
    // catalogue's words for what is missing; no duration, no row.
    void detailsSheetShowsTheSongsFields_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QVariantMap>("song");
        QTest::addColumn<QStringList>("rows");
        const auto sizes = QList<QPair<QSize, QString>>{{QSize(1180, 820), "1180x820"}, {QSize(420, 860), "420x860"}};
        for (const auto& [size, suffix] : sizes) {
            // The duration is in milliseconds: 3'723'000 is 3723 seconds, or 62 minutes and 3
            // seconds. The minutes run on past the hour, so the row reads 62:03, not 1:02:03. The
            // empty artist is replaced by the catalogue's words.
            QTest::newRow(qPrintable("full " + suffix))
                << size << suffix
                << QVariantMap{{"title", "Naima"}, {"artist", ""}, {"album", "Giant Steps"}, {"format", "FLAC"},
                               {"path", "/mnt/usb/Jazz/Naima.flac"}, {"duration", 3'723'000}}
                << QStringList{"Album=Giant Steps", "Artist=Unknown Artist", "Duration=62:03", "Format=FLAC",
                               "Audio Quality=Lossless", "File Path=/mnt/usb/Jazz/Naima.flac"};
        }
        // Without a format the quality row is left out as well, and the .mp3 in the path is not
        // used to fill either. An empty album counts as missing. The empty suffix makes the test
        // skip its capture.
        QTest::newRow("no format, no duration")
            << QSize(420, 860) << QString()
            << QVariantMap{{"title", "晴天"}, {"artist", "周杰伦"}, {"album", ""}, {"path", "/storage/emulated/0/a.mp3"}}
            << QStringList{"Album=Unknown Album", "Artist=周杰伦", "Format=Unknown Format",
                           "File Path=/storage/emulated/0/a.mp3"};
    }
    void detailsSheetShowsTheSongsFields() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        QFETCH(QVariantMap, song);
        QFETCH(QStringList, rows);
        SheetsScene scene(size);
        QVERIFY2(scene.window, qPrintable(scene.stage.errorString()));
        QQuickWindow* window = scene.window;
        auto* sheet = window->findChild<QObject*>("details");
        QVERIFY(sheet);
        // Keys reach the sheet only in the active window.
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QMetaObject::invokeMethod(sheet, "show", Q_ARG(QVariant, song));
        QTRY_VERIFY(sheet->property("opened").toBool());
        auto* content = qvariant_cast<QQuickItem*>(sheet->property("contentItem"));
        // Comparing the whole list catches a wrong order and a surplus row as well as a wrong
        // value.
        QCOMPARE(detailRows(content), rows);
        QCOMPARE(sheetsFind(content, "music-detail-title")->property("text").toString(), song.value("title").toString());
        if (!suffix.isEmpty()) QVERIFY(!ScreenCapture::save(window, "music_detail_sheet_" + suffix).isEmpty());
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!sheet->property("visible").toBool());
    }

    // The sort sheet marks the value in force and hands back the one tapped;
    // a dismissal hands back nothing.
    void sortSheetHandsBackTheTappedOrdering_data() { QmlScreenStage::addWindowSizes(); }
    void sortSheetHandsBackTheTappedOrdering() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        SheetsScene scene(size);
        QVERIFY2(scene.window, qPrintable(scene.stage.errorString()));
        QQuickWindow* window = scene.window;
        auto* sheet = window->findChild<QObject*>("sort");
        QVERIFY(sheet);
        auto* content = qvariant_cast<QQuickItem*>(sheet->property("contentItem"));
        const QStringList values{"addedTimeDesc", "addedTimeAsc", "nameAZ", "nameZA"};
        // The check item is present in each option and has text only where the value is in force,
        // so its text is tested and not its presence. All matches are collected, so two marked
        // options would show as two entries.
        const auto marked = [&] {
            QStringList out;
            for (const QString& value : values) {
                auto* option = sheetsFind(content, "sort-option-" + value);
                if (option && !sheetsFind(option, "sort-option-check")->property("text").toString().isEmpty()) out << value;
            }
            return out;
        };

        // The invalid QVariants reach QML as undefined, as if the last two arguments had been left
        // out; the title then reads File Sort.
        QMetaObject::invokeMethod(sheet, "show", Q_ARG(QVariant, "nameAZ"), Q_ARG(QVariant, QVariant()), Q_ARG(QVariant, QVariant()));
        QTRY_VERIFY(sheet->property("opened").toBool());
        QCOMPARE(sheetsFind(content, "sort-options-title")->property("text").toString(), QString("File Sort"));
        QCOMPARE(marked(), QStringList{"nameAZ"});
        QVERIFY(!ScreenCapture::save(window, "sort_options_sheet_" + suffix).isEmpty());
        sheetsClick(window, sheetsFind(content, "sort-option-addedTimeAsc"));
        QTRY_COMPARE(window->property("sortLog").toString(), QString("addedTimeAsc;"));
        QTRY_VERIFY(!sheet->property("visible").toBool());

        // A value that matches nothing marks nothing; Escape hands back nothing.
        QMetaObject::invokeMethod(sheet, "show", Q_ARG(QVariant, "byGenre"), Q_ARG(QVariant, QVariant()), Q_ARG(QVariant, QVariant()));
        QTRY_VERIFY(sheet->property("opened").toBool());
        QCOMPARE(marked(), QStringList());
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!sheet->property("visible").toBool());
        // Gives a late answer the time to arrive; the log must still hold only the first choice.
        scene.clock.advance(1000);
        QCOMPARE(window->property("sortLog").toString(), QString("addedTimeAsc;"));
    }

    // The batch sheet counts the selection in its title and hands back the
    // action chosen; Cancel and Escape hand back nothing.
    void batchActionsSheet_data() { QmlScreenStage::addWindowSizes(); }
    void batchActionsSheet() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        SheetsScene scene(size);
        QVERIFY2(scene.window, qPrintable(scene.stage.errorString()));
        QQuickWindow* window = scene.window;
        auto* sheet = window->findChild<QObject*>("batch");
        QVERIFY(sheet);
        auto* content = qvariant_cast<QQuickItem*>(sheet->property("contentItem"));
        // QTRY_VERIFY leaves the function with a bare return when it fails, so this lambda must
        // return void.
        const auto openWith = [&](int count) {
            QMetaObject::invokeMethod(sheet, "show", Q_ARG(QVariant, count));
            QTRY_VERIFY(sheet->property("opened").toBool());
        };

        openWith(3);
        QCOMPARE(sheetsFind(content, "song-batch-title")->property("text").toString(), QString("Selected 3 songs"));
        for (const char* key : {"song-batch-create-playlist", "song-batch-assign-playlist", "song-batch-favorite", "song-batch-delete"})
            QVERIFY2(sheetsFind(content, key), key);
        QVERIFY(!ScreenCapture::save(window, "song_batch_actions_sheet_" + suffix).isEmpty());
        sheetsClick(window, sheetsFind(content, "song-batch-favorite"));
        QTRY_COMPARE(window->property("batchLog").toString(), QString("favorite;"));
        QTRY_VERIFY(!sheet->property("visible").toBool());

        openWith(1);
        sheetsClick(window, sheetsFind(content, "song-batch-cancel"));
        QTRY_VERIFY(!sheet->property("visible").toBool());
        openWith(1);
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!sheet->property("visible").toBool());
        // Lets anything still pending after Cancel and Escape run before the sheet is opened
        // again.
        scene.clock.advance(1000);
        openWith(12);
        sheetsClick(window, sheetsFind(content, "song-batch-delete"));
        // The whole log is compared, so an action handed back by either dismissal would stand
        // between these two entries.
        QTRY_COMPARE(window->property("batchLog").toString(), QString("favorite;delete;"));
    }

    // The card's options button opens the folder sheet (and is not a tap on
    // the card); the sheet closes before it hands back the key and folder.
    void scanFolderOptionsSheet_data() { QmlScreenStage::addWindowSizes(); }
    void scanFolderOptionsSheet() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        SheetsScene scene(size);
        QVERIFY2(scene.window, qPrintable(scene.stage.errorString()));
        QQuickWindow* window = scene.window;
        auto* sheet = window->findChild<QObject*>("scan-sheet");
        // The card is an ordinary item in the window, so the search through visual children finds
        // it, and finding it also shows that it is visible.
        auto* card = sheetsFind(window->contentItem(), "scan-card");
        QVERIFY(sheet && card);
        auto* content = qvariant_cast<QQuickItem*>(sheet->property("contentItem"));

        sheetsClick(window, sheetsFind(card, "scan-folder-more"));
        QTRY_VERIFY(sheet->property("opened").toBool());
        // A click that also reached the card would have logged "tap;" here.
        QCOMPARE(window->property("scanLog").toString(), QString());
        QCOMPARE(sheetsFind(content, "scan-folder-sheet-title")->property("text").toString(), QString("Music"));
        QVERIFY(!ScreenCapture::save(window, "scan_folder_options_sheet_" + suffix).isEmpty());
        sheetsClick(window, sheetsFind(content, "scan-folder-option-play_all"));
        // The handler logs the sheet's visibility at the moment it runs, so "closed" proves the
        // order: the sheet was gone before the key came back.
        QTRY_COMPARE(window->property("scanLog").toString(), QString("play_all|Music|closed;"));

        // A dismissal hands back nothing; a tap on the card is the card's own.
        sheetsClick(window, sheetsFind(card, "scan-folder-more"));
        QTRY_VERIFY(sheet->property("opened").toBool());
        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!sheet->property("visible").toBool());
        scene.clock.advance(1000);
        // The point is 40 pixels in from the card's left edge, clear of the options button, which
        // would open the sheet and log no tap.
        QTest::mouseClick(window, Qt::LeftButton, {}, card->mapToScene({40, card->height() / 2}).toPoint());
        QTRY_COMPARE(window->property("scanLog").toString(), QString("play_all|Music|closed;tap;"));

        // The white theme.
        scene.stage.app().themeProvider().setTheme(ThemeProvider::AppTheme::White);
        sheetsClick(window, sheetsFind(card, "scan-folder-more"));
        QTRY_VERIFY(sheet->property("opened").toBool());
        QVERIFY(!ScreenCapture::save(window, "scan_folder_options_sheet_white_" + suffix).isEmpty());
    }
};

// The scene opens real windows and takes key and mouse events, so a GUI application is needed.
QTEST_MAIN(TestScreenLibrarySheets)
#include "tst_screen_library_sheets.moc"
