#include "presentation/widgets/streaming/streaming_row_style.h"
#include <QDirIterator>
#include <QFile>
#include <QMetaEnum>
#include <QRegularExpression>
#include <QtTest>

// A list page's QML reads its rows' style by name. QML takes a misspelt enum value for undefined
// and a string for no style at all, so either would draw every row the fallback way without a word:
// the app's QML names only the styles the enum has, and compares a style with no string.
class TestStreamingRowStyle : public QObject {
    Q_OBJECT

    // Each match of `pattern` in the app's QML, as "file:line: the match's first group".
    static QStringList found(const QRegularExpression& pattern) {
        QStringList out;
        const QString app = QStringLiteral(VSN_TEST_SOURCE_DIR "/../src/app");
        QDirIterator files(app, {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly)) continue;
            int no = 0;
            while (!file.atEnd()) {
                ++no;
                const QString line = QString::fromUtf8(file.readLine()).section(u"//"_qs, 0, 0);
                for (const QRegularExpressionMatch& m : pattern.globalMatch(line))
                    out << u"%1:%2: %3"_qs.arg(QDir(app).relativeFilePath(file.fileName())).arg(no).arg(m.captured(1));
            }
        }
        return out;
    }

private slots:
    void theQmlNamesOnlyStylesTheEnumHas() {
        const QMetaEnum styles = QMetaEnum::fromType<StreamingRowStyle::Value>();
        const QStringList named = found(QRegularExpression(u"\\bStreamingRowStyle\\.(\\w+)"_qs));
        // The list pages of several services read it: none found means the search looked in the wrong place.
        QVERIFY(named.size() > 10);
        QStringList unknown;
        for (const QString& at : named) {
            bool known = false;
            styles.keyToValue(at.section(u": "_qs, -1).toLatin1().constData(), &known);
            if (!known) unknown << at;
        }
        QVERIFY2(unknown.isEmpty(), qPrintable(unknown.join(u'\n')));
    }

    void noStyleIsComparedWithAString() {
        const QStringList strings = found(QRegularExpression(u"([rR]owStyle\\s*[!=]==?\\s*[\"'])"_qs));
        QVERIFY2(strings.isEmpty(), qPrintable(strings.join(u'\n')));
    }
};

QTEST_MAIN(TestStreamingRowStyle)
#include "tst_streaming_row_style.moc"
