/*
 * Feeds literal and generated reply bodies to the DacNetRemoteXml readers and checks what they
 * return, then checks the static helpers of DacNetRemoteClient and the DacVolumeScale conversions
 * in the same way. The tests are pairs: a _data method fills a table of named rows, and the method
 * of the same name runs once per row, fetching the columns by name. The readers answer with a
 * result that holds either a value or an error, so a test looks at ok() before it reads one or the
 * other. No state passes from one row to the next and no connection is opened.
 */
#include "data/services/dac/dac_net_remote_client.h"
#include "data/services/dac/dac_net_remote_xml.h"
#include "data/services/dac/dac_volume_scale.h"
#include "hostile_dac_replies.h"
#include "test_metatypes.h"
#include <QTest>

using Endpoints = QList<DacNetRemoteClient::Endpoint>;
// QTest columns and QFETCH go through the Qt meta-type system, so the endpoint list has to be
// declared before addColumn<Endpoints> below will compile.
Q_DECLARE_METATYPE(Endpoints)

class TestDacNetRemoteXml : public QObject {
    Q_OBJECT
private slots:
    void readsTypedValues_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QVariant>("expected");
        // The element name picks the type. u8, u16 and u32 content becomes a qint64 whatever its
        // width, so callers need to handle one integer type only.
        QTest::newRow("u8 integer") << "<value><u8>7</u8></value>" << QVariant(qint64(7));
        // Tag names match in any case and integers may be hexadecimal: 0x1F is 1 * 16 + 15 = 31.
        QTest::newRow("upper-case tag, hex") << "<value><U16>0x1F</U16></value>" << QVariant(qint64(31));
        // A signed element is not converted: the caller gets the text "-3" and has to parse it.
        QTest::newRow("s8 stays text") << "<value><s8>-3</s8></value>" << QVariant(QStringLiteral("-3"));
        QTest::newRow("entity decoded") << "<value><c8_array>Tom &amp; Jerry</c8_array></value>"
                                        << QVariant(QStringLiteral("Tom & Jerry"));
        // Decoding must run once. The first pass turns &amp;lt; into &lt;, and a second one would
        // wrongly go on to produce a bare < character.
        QTest::newRow("escaped entity decoded once") << "<value><c8_array>&amp;lt;</c8_array></value>"
                                                     << QVariant(QStringLiteral("&lt;"));
        // A value that cannot be converted is an invalid QVariant inside a successful result. Only
        // a body of the wrong shape makes the read fail.
        QTest::newRow("u16 not a number") << "<value><u16>x</u16></value>" << QVariant();
        // Several typed elements in one value come back as a list in document order, and the types
        // may be mixed.
        QTest::newRow("two typed elements") << "<value><u8>1</u8><c8_array>a</c8_array></value>"
                                            << QVariant(QVariantList{qint64(1), QStringLiteral("a")});
        // Text outside typed elements is trimmed at both ends and its entities are decoded, so
        // &gt; comes out as >.
        QTest::newRow("untyped content") << "<value>  plain &gt; text </value>" << QVariant(QStringLiteral("plain > text"));
        // A reply without a value still fills its slot with an invalid QVariant, which is why the
        // test below can expect exactly one result for this row too.
        QTest::newRow("no value element") << "<status>FS_OK</status>" << QVariant();
        QTest::newRow("XML declaration") << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><value><u8>7</u8></value>" << QVariant(qint64(7));
        // The 9 stands inside a comment. Searching the raw text for tags would pick it up and
        // return two values or the wrong one.
        QTest::newRow("comment is not content") << "<value><!-- <u8>9</u8> --><u8>7</u8></value>" << QVariant(qint64(7));
    }
    void readsTypedValues() {
        QFETCH(QString, body);
        QFETCH(QVariant, expected);
        const auto values = DacNetRemoteXml::multipleValues(body, 1);
        // The message argument may be evaluated even when the check passes, so error() is asked
        // for only when the result holds an error.
        QVERIFY2(values.ok(), qPrintable(values.ok() ? QString() : values.error()));
        QCOMPARE(values->size(), 1);
        QCOMPARE(values->first(), expected);
    }

    // Any other shape is a failure, never a partial success; each of these
    // once read as success (some after quadratic time).
    void refusesMalformedAndForeignShapes_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("reason");
        // The 7 is complete and could be read, but the missing end of the value element makes the
        // whole body a failure.
        QTest::newRow("truncated value") << QByteArray("<value><u8>7</u8>") << "Malformed XML";
        // The first response is well formed and still nothing of it is returned: an unclosed
        // second one spoils the body as a whole.
        QTest::newRow("unclosed response") << QByteArray("<fsapiResponse><value><u8>1</u8></value></fsapiResponse>"
                                                         "<fsapiResponse><value><u8>2</u8></value>") << "Malformed XML";
        // The expected reason is the markup, not the missing end tags, so this refusal has to come
        // before the end of the body is reached.
        QTest::newRow("unclosed values") << HostileDacReplies::unclosedValues(200) << "Unexpected markup";
        // One response inside another is accepted, as a row of readsMultipleResponsesByPosition
        // shows; a third level is where reading stops.
        QTest::newRow("responses three deep") << HostileDacReplies::nestedResponses(3) << "Unexpected nesting";
        QTest::newRow("responses a thousand deep") << HostileDacReplies::nestedResponses(1000) << "Unexpected nesting";
        // The 3 in the reason is the node count that the test method passes to multipleValues.
        // Changing it there means changing this text as well.
        QTest::newRow("more responses than nodes") << HostileDacReplies::manyResponses(4) << "More responses than nodes asked (3)";
        // A typed element may hold text only. The inner b element is refused, not flattened to x.
        QTest::newRow("markup inside a typed element") << QByteArray("<value><c8_array><b>x</b></c8_array></value>")
                                                       << "Unexpected markup";
        // XML itself predefines only amp, lt, gt, quot and apos. The HTML name nbsp is undeclared
        // here and makes the body malformed.
        QTest::newRow("unknown entity") << QByteArray("<value><c8_array>&nbsp;</c8_array></value>") << "Malformed XML";
        // An entity declared in the body's own DOCTYPE is not expanded to aaaa; the body is
        // refused, so a reply cannot grow through its own declarations.
        QTest::newRow("entity declarations") << QByteArray("<!DOCTYPE r [<!ENTITY a \"aaaa\">]><value>&a;</value>") << "Malformed XML";
    }
    void refusesMalformedAndForeignShapes() {
        QFETCH(QByteArray, body);
        QFETCH(QString, reason);
        const auto values = DacNetRemoteXml::multipleValues(QString::fromUtf8(body), 3);
        QVERIFY(!values.ok());
        // Only the start of the error is compared, which leaves the reader free to append details
        // after the reason.
        QVERIFY2(values.error().startsWith(reason), qPrintable(values.error()));
    }

    // Results are matched to the nodes asked for by their index, so a response without a value
    // must keep its place. The method asks for 3 nodes while some rows deliver one or two
    // responses, which shows that fewer than asked is no error.
    void readsMultipleResponsesByPosition_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QVariantList>("expected");
        // The body has three top-level elements, which a single XML document may not have, yet it
        // is read. The refused node gives an invalid QVariant at index 1, so 3 stays at index 2,
        // and the attribute on the last response does no harm.
        QTest::newRow("flat") << "<fsapiResponse><value><u8>1</u8></value></fsapiResponse>"
                                 "<fsapiResponse><status>FS_NODE_DOES_NOT_EXIST</status></fsapiResponse>"
                                 "<fsapiResponse a=\"b\"><value><u32>3</u32></value></fsapiResponse>"
                              << QVariantList{qint64(1), QVariant(), qint64(3)};
        // The outer response only wraps the others: its own status adds no entry, so the result
        // has two values and not three.
        QTest::newRow("nested inside an outer response") << "<fsapiResponse><status>FS_OK</status>"
                                                            "<fsapiResponse><value><u8>4</u8></value></fsapiResponse>"
                                                            "<fsapiResponse><value><u8>5</u8></value></fsapiResponse>"
                                                            "</fsapiResponse>"
                                                         << QVariantList{qint64(4), qint64(5)};
        // The tag name has to match as a whole, not by its beginning. With no real response in the
        // body, the value found is taken as the single result.
        QTest::newRow("longer tag names are not responses") << "<fsapiResponseX><value><u8>9</u8></value></fsapiResponseX>"
                                                            << QVariantList{qint64(9)};
        // The wrapper element is not counted as a response, and the refused node inside it still
        // keeps its position.
        QTest::newRow("inside a list element") << "<fsapiGetMultipleResponse><fsapiResponse><value><u8>1</u8></value></fsapiResponse>"
                                                  "<fsapiResponse><status>FS_NODE_DOES_NOT_EXIST</status></fsapiResponse>"
                                                  "</fsapiGetMultipleResponse>"
                                               << QVariantList{qint64(1), QVariant()};
    }
    void readsMultipleResponsesByPosition() {
        QFETCH(QString, body);
        QFETCH(QVariantList, expected);
        const auto values = DacNetRemoteXml::multipleValues(body, 3);
        QVERIFY2(values.ok(), qPrintable(values.ok() ? QString() : values.error()));
        QCOMPARE(QVariantList(*values), expected);
    }

    // Three outcomes are kept apart: a status, a readable body without a usable status, and a body
    // that cannot be read at all. The last is a failed result, the second a successful one that
    // holds an empty optional.
    void readsStatusOnlyFromPlainElements_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("status");  // "<none>": no status; "<fails>": unreadable
        QTest::newRow("any case") << "<fsapiResponse><STATUS> FS_OK </STATUS></fsapiResponse>" << "FS_OK";
        // The first status is passed over because it carries an attribute, so the answer is FS_OK
        // from the plain element and not FS_FAIL.
        QTest::newRow("attributes skipped") << "<status x=\"1\">FS_FAIL</status><status> FS_OK </status>" << "FS_OK";
        // Markup inside the status element makes it unusable, but the body is well formed, so the
        // read itself succeeds.
        QTest::newRow("markup inside") << "<status><b>FS_OK</b></status>" << "<none>";
        // Plain text without any markup counts as a body that has no status, not as an unreadable
        // one.
        QTest::newRow("not xml") << "not xml at all" << "<none>";
        QTest::newRow("comment is not status") << QString::fromUtf8(HostileDacReplies::okInCommentThenFail()) << "FS_FAIL";
        // The status element itself is complete, but the missing end of the response still makes
        // the read fail.
        QTest::newRow("unclosed after the status") << "<fsapiResponse><status>FS_OK</status>" << "<fails>";
        // XML allows no blank between < and the name, so this is malformed, unlike the rows above
        // that merely yield no status.
        QTest::newRow("blank inside the tag") << "<fsapiResponse>< status >FS_OK</ status ></fsapiResponse>" << "<fails>";
    }
    void readsStatusOnlyFromPlainElements() {
        QFETCH(QString, body);
        QFETCH(QString, status);
        const auto read = DacNetRemoteXml::status(body);
        QCOMPARE(read.ok(), status != "<fails>");
        if (read.ok()) QCOMPARE(read->value_or("<none>"), status);
    }

    void readsListPages_data() {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("entries");  // key:field=value;... per entry, " | " between entries
        QTest::addColumn<bool>("isEnd");
        // Field names are folded to lower case, so ID is found under id. Typed values are unpacked
        // as well and print as USB and 1.
        QTest::newRow("page with fields") << "<fsapiResponse><status>FS_OK</status>"
                                             "<item key=\"0\"><field name=\"ID\"><c8_array>USB</c8_array></field>"
                                             "<field name=\"selectable\"><u8>1</u8></field></item>"
                                             "<item key=\"11\"><field name=\"label\"><c8_array>Wi-Fi</c8_array></field></item>"
                                             "</fsapiResponse>"
                                          << "FS_OK" << "0:id=USB;selectable=1 | 11:label=Wi-Fi" << false;
        // The listend element marks the last page even though the status is still FS_OK. An item
        // without fields is kept with its key and an empty field map.
        QTest::newRow("last page by listend") << "<fsapiResponse><status>FS_OK</status><item key=\"3\"></item><listend/></fsapiResponse>"
                                              << "FS_OK" << "3:" << true;
        // The status alone can end a list too; such a page is valid with no items.
        QTest::newRow("list end status") << "<fsapiResponse><status>FS_LIST_END</status></fsapiResponse>" << "FS_LIST_END" << "" << true;
        // One row covers four rules: an item whose key is no integer is dropped, 0x10 is read as
        // 16, the later of two fields with the same name wins (c over b), and a field with a blank
        // name is left out.
        QTest::newRow("key that is no integer is skipped")
            << "<fsapiResponse><status>FS_OK</status><item key=\"x\"><field name=\"id\">a</field></item>"
               "<item key=\"0x10\"><field name=\"id\">b</field><field name=\"id\">c</field><field name=\" \">d</field></item></fsapiResponse>"
            << "FS_OK" << "16:id=c" << false;
        // A refusal is a successful read with isEnd false. A caller that loops until isEnd must
        // also check the status, or it would ask again without end.
        QTest::newRow("refused node") << "<fsapiResponse><status>FS_NODE_DOES_NOT_EXIST</status></fsapiResponse>"
                                      << "FS_NODE_DOES_NOT_EXIST" << "" << false;
    }
    void readsListPages() {
        QFETCH(QString, body);
        QFETCH(QString, status);
        QFETCH(QString, entries);
        QFETCH(bool, isEnd);
        const auto page = DacNetRemoteXml::listPage(body);
        QVERIFY2(page.ok(), qPrintable(page.ok() ? QString() : page.error()));
        QCOMPARE(page->status, status);
        QStringList seen;
        for (const DacNetRemoteListItem& item : page->items) {
            QStringList fields;
            // Fields are joined in the container's iteration order, so the expected texts need id
            // to come before selectable.
            for (auto it = item.fields.cbegin(); it != item.fields.cend(); ++it) fields << it.key() + u'=' + it.value().toString();
            seen << QString::number(item.key) + u':' + fields.join(u';');
        }
        QCOMPARE(seen.join(QStringLiteral(" | ")), entries);
        QCOMPARE(page->isEnd, isEnd);
        // Runs with every row, though it depends on none: a page cut off inside a field fails as a
        // whole instead of returning the items read so far.
        QVERIFY(!DacNetRemoteXml::listPage("<fsapiResponse><item key=\"1\"><field name=\"id\"><u8>1</u8>").ok());
    }

    // The list is the order in which connections would be tried, so its sequence matters as much
    // as its content. No endpoint appears twice.
    void ordersCandidateEndpoints_data() {
        QTest::addColumn<int>("port");
        QTest::addColumn<std::optional<QString>>("scheme");
        QTest::addColumn<Endpoints>("expected");
        using E = DacNetRemoteClient::Endpoint;
        // A typed empty optional, so that << stores the same type as the column; a bare
        // std::nullopt would not match it.
        const std::optional<QString> none;
        // Without a preference, a well-known port is tried only with its own scheme, then the
        // other scheme on its own port. Plain http on 443 is not in the list.
        QTest::newRow("443") << 443 << none << Endpoints{E{"https", 443}, E{"http", 80}};
        QTest::newRow("80") << 80 << none << Endpoints{E{"http", 80}, E{"https", 443}};
        // An unusual port says nothing about the scheme, so both are tried on it, https first,
        // before falling back to 443 and 80.
        QTest::newRow("8080") << 8080 << none << Endpoints{E{"https", 8080}, E{"http", 8080}, E{"https", 443}, E{"http", 80}};
        // With a preference both schemes are tried on the given port, the preferred one first. The
        // fallback https on 443 is already in the list by then, so only http on 80 is added.
        QTest::newRow("http preferred on 443") << 443 << std::optional<QString>("http")
                                               << Endpoints{E{"http", 443}, E{"https", 443}, E{"http", 80}};
        QTest::newRow("https preferred on 80") << 80 << std::optional<QString>("https")
                                               << Endpoints{E{"https", 80}, E{"http", 80}, E{"https", 443}};
        QTest::newRow("blank preference ignored") << 443 << std::optional<QString>("  ") << Endpoints{E{"https", 443}, E{"http", 80}};
        // Port 0 cannot be connected to, so it drops out and only the two defaults remain.
        QTest::newRow("port 0") << 0 << none << Endpoints{E{"https", 443}, E{"http", 80}};
    }
    void ordersCandidateEndpoints() {
        QFETCH(int, port);
        QFETCH(std::optional<QString>, scheme);
        QFETCH(Endpoints, expected);
        QCOMPARE(DacNetRemoteClient::candidateEndpoints(port, scheme), expected);
    }

    // Whatever blanks or slashes surround the base, the result begins with one slash and has one
    // between base and operation.
    void buildsOperationPaths_data() {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("path");
        QTest::newRow("bare") << "fsapi" << "/fsapi/CREATE_SESSION";
        QTest::newRow("leading slash") << "/fsapi" << "/fsapi/CREATE_SESSION";
        QTest::newRow("both slashes") << " /fsapi/ " << "/fsapi/CREATE_SESSION";
        // An empty base must not leave an empty segment, which would give //CREATE_SESSION.
        QTest::newRow("empty") << "" << "/CREATE_SESSION";
    }
    void buildsOperationPaths() {
        QFETCH(QString, base);
        QFETCH(QString, path);
        QCOMPARE(DacNetRemoteClient::operationPath(base, "CREATE_SESSION"), path);
    }

    // Only a bare host may pass. The refused rows contain characters that would start another part
    // of a URL, such as the path, user info, port or query, or a blank.
    void acceptsOnlyAddressesAndHostNames_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("IPv4") << "192.168.1.20" << true;
        // Colons are fine when the whole text is an IPv6 address, so a check cannot simply refuse
        // the character; the row with :8080 must still fail.
        QTest::newRow("IPv6") << "fe80::1" << true;
        QTest::newRow("host name") << "dac-x1.local" << true;
        QTest::newRow("path injection") << "evil.example/x" << false;
        QTest::newRow("user info") << "user@192.168.1.2" << false;
        QTest::newRow("port smuggled") << "192.168.1.2:8080" << false;
        QTest::newRow("query smuggled") << "host?pin=1" << false;
        QTest::newRow("space") << "my dac" << false;
    }
    void acceptsOnlyAddressesAndHostNames() {
        QFETCH(QString, host);
        QFETCH(bool, accepted);
        QCOMPARE(DacNetRemoteClient::isAcceptableHost(host), accepted);
    }

    // The raw scale runs against the percentage: 100 % is 0 and 0 % is 600, so one percent is 6
    // raw steps. Input outside 0 to 100 is clamped to the nearer end.
    void mapsVolumeScales_data() {
        QTest::addColumn<double>("percent");
        QTest::addColumn<int>("raw");
        QTest::newRow("full") << 100.0 << 0;
        QTest::newRow("silent") << 0.0 << 600;
        QTest::newRow("half") << 50.0 << 300;
        // 600 - 12.3 * 6 = 526.2, and the nearest multiple of 5 is 525.
        QTest::newRow("snapped") << 12.3 << 525;
        QTest::newRow("above range") << 150.0 << 0;
        QTest::newRow("below range") << -5.0 << 600;
    }
    void mapsVolumeScales() {
        QFETCH(double, percent);
        QFETCH(int, raw);
        QCOMPARE(DacVolumeScale::percentToRaw(percent), raw);
    }

    void convertsOtherVolumeForms() {
        // The way back is (600 - 525) / 6 = 12.5, so the 12.3 percent of the table above does not
        // survive a round trip.
        QCOMPARE(DacVolumeScale::rawToPercent(525), 12.5);
        QCOMPARE(DacVolumeScale::rawToPercent(-20), 100.0);
        // After the leading 4 the raw value follows in two bytes, high byte first: 2 * 256 + 88 =
        // 600.
        QCOMPARE(DacVolumeScale::volumeSettingPayload(0.0), (QList<int>{4, 2, 88}));  // 600 = 0x258
        QCOMPARE(DacVolumeScale::snapProtocolVolume(3), 5);
        QCOMPARE(DacVolumeScale::snapProtocolVolume(598), 600);
        QCOMPARE(DacVolumeScale::legacyToProtocolRaw(255), 600);
        // The legacy scale ends at 255 and runs in the same direction as the raw one: 128 * 600 /
        // 255 is about 301.2, which snaps to 300. For 2 it is about 4.7, hence 5.
        QCOMPARE(DacVolumeScale::legacyToProtocolRaw(128), 300);
        QCOMPARE(DacVolumeScale::legacyToProtocolRaw(2), 5);
        // A missing legacy value stays missing; turning it into 0 would mean full volume.
        QVERIFY(!DacVolumeScale::legacyToProtocolRaw(std::nullopt).has_value());
    }
};

// Generates a main() with a QCoreApplication, so the test runs without a display. The moc include
// after it is needed because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestDacNetRemoteXml)
#include "tst_dac_net_remote_xml.moc"
