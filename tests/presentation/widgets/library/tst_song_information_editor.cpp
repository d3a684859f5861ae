/*
 * Checks the rules for editing a song's tags: what a stored tag looks like in its field, which
 * paths allow a genre, and what is submitted when fields are left empty. The first two are static
 * functions; the last test loads a song into an editor, changes the genre and submits.
 */
#include "presentation/widgets/library/song_information_editor.h"
#include <QTest>

class TestSongInformationEditor : public QObject {
    Q_OBJECT

private slots:
    void editableValueOfAStoredTag_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("editable");
        QTest::newRow("placeholder artist") << "未知艺术家" << "";
        // Placeholders are matched after trimming and without regard to case, and give an empty
        // field.
        QTest::newRow("placeholder in any case") << "  Unknown Album " << "";
        // The cut falls before the CR, so no stray character is left at the end of the first line.
        QTest::newRow("two lines keep the first") << "Naima\r\nlive take" << "Naima";
        QTest::newRow("trimmed, case kept") << "  John Coltrane  " << "John Coltrane";
        QTest::newRow("absent") << "" << "";
    }
    void editableValueOfAStoredTag() {
        QFETCH(QString, stored);
        QFETCH(QString, editable);
        QCOMPARE(SongInformationEditor::editableMetadata(stored), editable);
    }

    void genreOnlyForFilesTheDeviceCanRetag_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("genre");
        QTest::newRow("usb file") << "/mnt/usb/jazz/Naima.flac" << true;
        QTest::newRow("https in capitals after blanks") << "  HTTPS://example.com/a.flac" << false;
        QTest::newRow("http") << "http://10.0.0.2/a.mp3" << false;
        // Neither this row nor the next has a scheme, so the host name alone must rule them out,
        // also with a subdomain in front.
        QTest::newRow("cloud drive web host") << "pan.baidu.com/s/abc" << false;
        QTest::newRow("cloud drive file host") << "d.pcs.baidupcs.com/file/abc" << false;
        // The same name as a folder in a local path must not match, so searching the whole path
        // for it would be wrong.
        QTest::newRow("a folder named like it") << "/mnt/usb/baidupcs.com" << true;
    }
    void genreOnlyForFilesTheDeviceCanRetag() {
        QFETCH(QString, path);
        QFETCH(bool, genre);
        QCOMPARE(SongInformationEditor::supportsGenreEditing(path), genre);
    }

    void emptyFieldsKeepTheStoredValues() {
        SongInformationEditor editor;
        editor.setSong({{"name", "Naima.flac"}, {"artist", "未知艺术家"}, {"album", "Giant Steps\nremaster"},
                        {"genre", " Bebop "}, {"path", "/mnt/usb/Naima.flac"}});
        QCOMPARE(editor.initialTitle(), QString("Naima.flac"));  // no title: the name
        QCOMPARE(editor.initialArtist(), QString());
        QCOMPARE(editor.selectedGenre(), QString("Bebop"));  // not among the choices, still shown
        editor.setSelectedGenre("Jazz");
        // The genre is not an argument: it comes from the selection held by the editor. A title of
        // blanks counts as empty and falls back to the initial one.
        QVariantMap result = editor.submit("   ", "John Coltrane", "");
        QCOMPARE(result.value("title").toString(), QString("Naima.flac"));
        QCOMPARE(result.value("artist").toString(), QString("John Coltrane"));
        // The fallback is the editable form, the first line only, not the stored two-line text.
        QCOMPARE(result.value("album").toString(), QString("Giant Steps"));
        QCOMPARE(result.value("genre").toString(), QString("Jazz"));
        // Drops the chosen "Jazz" and returns to the song's own genre, trimmed.
        editor.resetGenre();
        QCOMPARE(editor.submit("", "", "").value("genre").toString(), QString("Bebop"));
    }
};

QTEST_GUILESS_MAIN(TestSongInformationEditor)
#include "tst_song_information_editor.moc"
