/*
 * Checks the order in which MediaStorageLocation::resolve() picks a base folder: a given override,
 * then external storage, then documents, and otherwise none.
 */
#include "data/services/media_sync/media_storage_location.h"
#include "platform/path_provider_plugin.h"
#include <QTest>

namespace {
// Returns whatever the row sets; an empty string stands for a folder the platform does not offer.
class FixedPaths : public PathProviderPlugin {
public:
    QString external, documents;
    QString applicationDocumentsDirectory() const override { return documents; }
    QString externalStorageDirectory() const override { return external; }
};
}  // namespace

class TestMediaStorageLocation : public QObject {
    Q_OBJECT
private slots:
    void picksTheFolderFromWhatItIsGiven_data() {
        QTest::addColumn<bool>("hasPaths");
        QTest::addColumn<QString>("external");
        QTest::addColumn<QString>("documents");
        QTest::addColumn<QString>("overrideBase");
        QTest::addColumn<QString>("base");  // empty: none
        QTest::addColumn<bool>("isExternal");
        // An override is not reported as external, even where external storage exists and was
        // passed over.
        QTest::newRow("override wins") << true << "/ext" << "/docs" << "/mine" << "/mine" << false;
        QTest::newRow("override without paths") << false << "" << "" << "/mine" << "/mine" << false;
        QTest::newRow("external storage first") << true << "/ext" << "/docs" << "" << "/ext" << true;
        QTest::newRow("else documents") << true << "" << "/docs" << "" << "/docs" << false;
        QTest::newRow("no folder at all") << true << "" << "" << "" << "" << false;
        QTest::newRow("no path provider") << false << "" << "" << "" << "" << false;
    }
    void picksTheFolderFromWhatItIsGiven() {
        QFETCH(bool, hasPaths);
        QFETCH(QString, external);
        QFETCH(QString, documents);
        QFETCH(QString, overrideBase);
        QFETCH(QString, base);
        QFETCH(bool, isExternal);
        FixedPaths paths;
        paths.external = external;
        paths.documents = documents;
        // A null provider is a valid input: the override still works without one, and with neither
        // there is no location.
        const auto location = MediaStorageLocation::resolve(hasPaths ? &paths : nullptr, overrideBase);
        QCOMPARE(location.has_value(), !base.isEmpty());
        // Rows with an empty expected base end here, since the optional holds nothing to read.
        if (!location) return;
        QCOMPARE(location->base, base);
        QCOMPARE(location->external, isExternal);
    }
};

QTEST_GUILESS_MAIN(TestMediaStorageLocation)
#include "tst_media_storage_location.moc"
