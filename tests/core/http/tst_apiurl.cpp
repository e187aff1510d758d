// The address of a service request: the region's API base, the path and the query, with each item value
// percent-encoded once and the items in the order given.

#include <QTest>

#include "RegionLanguageMgr.h"
#include "http/ApiUrl.h"

// Each test builds an address from the global API base and compares it with the full expected
// text. There are two ways in: a list of raw items, whose values get encoded, and a ready query
// text, which must pass through as it is.
class TestApiUrl : public QObject {
    Q_OBJECT

private slots:
    // Runs before every data row; cleanup() empties the global again, so no test depends on a base
    // left by another.
    void init() { g_strApiBaseUrl = QStringLiteral("https://api.example.test:8443"); }
    void cleanup() { g_strApiBaseUrl.clear(); }

    void withItems_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<typeQueryItemList>("items");
        QTest::addColumn<QByteArray>("address");

        // Base and path carry no slash where they meet, so the join has to add it. Without items
        // there is no question mark either.
        QTest::newRow("no items") << "v4/users/validation_code" << typeQueryItemList()
                                  << QByteArray("https://api.example.test:8443/v4/users/validation_code");
        QTest::newRow("order kept") << "v4/users/register"
                                    << typeQueryItemList{{"seq", "1"}, {"name", "Ann"}, {"account", "a@b.cd"}}
                                    << QByteArray(
                                           "https://api.example.test:8443/v4/users/register"
                                           "?seq=1&name=Ann&account=a%40b.cd");
        // The percent sign becomes %25 just once, and the space becomes %20 rather than a plus,
        // since form decoding would read a bare plus as a space.
        QTest::newRow("reserved characters encoded")
            << "v4/users/reset_pwd" << typeQueryItemList{{"password", "a+b=c&d/e?f#g%h i"}}
            << QByteArray(
                   "https://api.example.test:8443/v4/users/reset_pwd?password=a%2Bb%3Dc%26d%2Fe%3Ff%23g%25h%20i");
        QTest::newRow("unreserved kept") << "p" << typeQueryItemList{{"v", "Az09-._~"}}
                                         << QByteArray("https://api.example.test:8443/p?v=Az09-._~");
        // Two characters of three UTF-8 bytes each give six escapes.
        QTest::newRow("utf-8") << "p" << typeQueryItemList{{"name", QString::fromUtf8("客厅")}}
                               << QByteArray("https://api.example.test:8443/p?name=%E5%AE%A2%E5%8E%85");
        // An empty value keeps its name and equals sign; the item is not skipped.
        QTest::newRow("empty value") << "p" << typeQueryItemList{{"img", ""}, {"seq", "1"}}
                                     << QByteArray("https://api.example.test:8443/p?img=&seq=1");
    }
    void withItems() {
        QFETCH(QString, path);
        QFETCH(typeQueryItemList, items);
        QFETCH(QByteArray, address);
        // Compared in encoded form because QUrl's readable form may show some escapes decoded.
        QCOMPARE(globalMakeApiUrl(path, items).toEncoded(), address);
    }

    void withQueryText_data() {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("address");
        QTest::newRow("none") << QString() << QByteArray("https://api.example.test:8443/v4/users/auth_token");
        // Encoding this text again would turn %2B into %252B and change the token.
        QTest::newRow("encoded text kept") << "token=a%2Bb&dev_id=&dev_name=windows"
                                           << QByteArray(
                                                  "https://api.example.test:8443/v4/users/auth_token"
                                                  "?token=a%2Bb&dev_id=&dev_name=windows");
    }
    void withQueryText() {
        QFETCH(QString, query);
        QFETCH(QByteArray, address);
        QCOMPARE(globalMakeApiUrlWithQuery(QStringLiteral("v4/users/auth_token"), query).toEncoded(), address);
    }

    void followsTheRegion() {
        // Replaces the base that init() set, which shows that the base is read at each call and
        // not kept from an earlier one.
        g_strApiBaseUrl = QStringLiteral("https://eu.example.test");
        QCOMPARE(globalMakeApiUrlWithQuery(QStringLiteral("v5/app/config")).toString(),
                 QStringLiteral("https://eu.example.test/v5/app/config"));
        QCOMPARE(globalJoinApiAddress(QStringLiteral("https://x.test/base"), QStringLiteral("op/pay")),
                 QStringLiteral("https://x.test/base/op/pay"));
    }
};

QTEST_GUILESS_MAIN(TestApiUrl)
#include "tst_apiurl.moc"
