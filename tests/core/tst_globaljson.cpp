/*
 * Checks the readers that fetch typed members from a parsed cJSON reply and the functions that cut
 * a JSON double to whole numbers. Qt Test runs a slot ending in _data first and then calls the
 * slot of the same base name once per table row. One reply is parsed up front into m_root, and
 * several tests share it, so they only read from it. Tests that need another document shape parse
 * their own and free it on return.
 */
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>

#include "GlobalJson.h"

namespace {

// One reply of each server kind and a member of every JSON type.
const char* const kReply = R"({
    "code": "20000", "Code": "shadowed", "WQCode": -13, "count": 42, "ratio": 2.75, "big": 1e12,
    "neg": -7.9, "flag": true, "off": false, "none": null, "list": [1, 2], "obj": {"a": 1},
    "numtext": "5", "name": "Caméra 相机", "empty": ""
})";

// Selects which reader a table row calls, and with it the type in which the expected value is
// compared.
enum Kind { String, Int, Double, Bool };

// cJSON_Delete frees a whole tree, so this deleter belongs on parsed roots only. A member found
// inside a root is borrowed and must not be given to a unique_ptr of its own.
struct JsonDeleter {
    void operator()(cJSON* p) const { cJSON_Delete(p); }
};

}  // namespace

// Test table columns hold their values by meta type, so addColumn and QFETCH need Kind to be
// declared. The macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Kind)

class TestGlobalJson : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the other tests. If the check here fails, Qt Test skips them, which is why
    // they use m_root without testing it again.
    void initTestCase() {
        m_root.reset(cJSON_Parse(kReply));
        QVERIFY(m_root);
    }

    // Every reader against every member: only the member of the reader's own type is read.
    void readers_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QVariant>("value");

        QTest::newRow("string") << String << QByteArray("code") << true << QVariant("20000");
        // "CODE" matches both "code" and "Code" when case is ignored. Expecting 20000 and not
        // "shadowed" pins down that the earlier member wins.
        QTest::newRow("string, first match in member order")
            << String << QByteArray("CODE") << true << QVariant("20000");
        QTest::newRow("string utf-8") << String << QByteArray("name") << true
                                      << QVariant(QString::fromUtf8("Caméra 相机"));
        // An empty string counts as found, so the reader has to replace the sentinel with "".
        QTest::newRow("string empty") << String << QByteArray("empty") << true << QVariant(QString(""));
        QTest::newRow("string from number") << String << QByteArray("count") << false << QVariant();
        QTest::newRow("string from null") << String << QByteArray("none") << false << QVariant();
        QTest::newRow("string from array") << String << QByteArray("list") << false << QVariant();
        QTest::newRow("string from object") << String << QByteArray("obj") << false << QVariant();
        QTest::newRow("string missing") << String << QByteArray("absent") << false << QVariant();

        QTest::newRow("int") << Int << QByteArray("count") << true << QVariant(42);
        QTest::newRow("int partner code") << Int << QByteArray("wqcode") << true << QVariant(-13);
        // The fraction is dropped, not rounded: 2.75 gives 2, and in the next row -7.9 gives -7,
        // not -8.
        QTest::newRow("int integer part") << Int << QByteArray("ratio") << true << QVariant(2);
        QTest::newRow("int negative") << Int << QByteArray("neg") << true << QVariant(-7);
        // 1e12 does not fit an int. The read still succeeds and delivers the nearest limit.
        QTest::newRow("int saturates") << Int << QByteArray("big") << true << QVariant(INT_MAX);
        // Text is not converted, even when it holds digits: "5" here and "20000" in the next row
        // both count as not found.
        QTest::newRow("int from string") << Int << QByteArray("numtext") << false << QVariant();
        QTest::newRow("int from own code") << Int << QByteArray("code") << false << QVariant();
        QTest::newRow("int from bool") << Int << QByteArray("flag") << false << QVariant();
        QTest::newRow("int from null") << Int << QByteArray("none") << false << QVariant();
        QTest::newRow("int missing") << Int << QByteArray("absent") << false << QVariant();

        QTest::newRow("double") << Double << QByteArray("ratio") << true << QVariant(2.75);
        QTest::newRow("double large") << Double << QByteArray("big") << true << QVariant(1e12);
        QTest::newRow("double from string") << Double << QByteArray("numtext") << false << QVariant();
        QTest::newRow("double from array") << Double << QByteArray("list") << false << QVariant();
        QTest::newRow("double missing") << Double << QByteArray("absent") << false << QVariant();

        QTest::newRow("bool true") << Bool << QByteArray("flag") << true << QVariant(true);
        // The return value tells whether the member was found, not what it holds: a stored false
        // must still return true.
        QTest::newRow("bool false") << Bool << QByteArray("OFF") << true << QVariant(false);
        QTest::newRow("bool from number") << Bool << QByteArray("count") << false << QVariant();
        QTest::newRow("bool from null") << Bool << QByteArray("none") << false << QVariant();
        QTest::newRow("bool from string") << Bool << QByteArray("numtext") << false << QVariant();
        QTest::newRow("bool missing") << Bool << QByteArray("absent") << false << QVariant();
    }
    void readers() {
        QFETCH(Kind, kind);
        QFETCH(QByteArray, name);
        QFETCH(bool, found);
        QFETCH(QVariant, value);
        const char* n = name.constData();
        // Sentinels: a failed read must leave the out value alone.
        switch (kind) {
        case String: {
            QString v = "untouched";
            QCOMPARE(globalcJSON_GetString(m_root.get(), n, v), found);
            QCOMPARE(v, found ? value.toString() : QString("untouched"));
            break;
        }
        case Int: {
            int v = 12345;
            QCOMPARE(globalcJSON_GetInt(m_root.get(), n, v), found);
            QCOMPARE(v, found ? value.toInt() : 12345);
            break;
        }
        case Double: {
            double v = -1.5;
            QCOMPARE(globalcJSON_GetDouble(m_root.get(), n, v), found);
            QCOMPARE(v, found ? value.toDouble() : -1.5);
            break;
        }
        case Bool: {
            // A bool has no spare value to act as a sentinel, so v starts as the opposite of the
            // expected one. For "flag" it starts false and must become true. In rows that find
            // nothing the empty QVariant reads as false, so v starts true and must stay true.
            bool v = !value.toBool();
            const bool before = v;
            QCOMPARE(globalcJSON_GetBool(m_root.get(), n, v), found);
            QCOMPARE(v, found ? value.toBool() : before);
            break;
        }
        }
    }

    // Numbers of a reply cut to whole numbers: the extremes a hostile reply can send give defined values.
    void cuts_data() {
        // The three cuts treat numbers out of range differently: the 64-bit and unsigned ones give
        // 0, while the int one stops at the nearest limit.
        QTest::addColumn<double>("number");
        QTest::addColumn<qint64>("int64");
        QTest::addColumn<uint>("uint32");
        QTest::addColumn<int>("int32");
        const double inf = std::numeric_limits<double>::infinity();
        QTest::newRow("time") << 1700000000.9 << qint64(1700000000) << 1700000000u << 1700000000;
        QTest::newRow("negative, towards zero") << -7.9 << qint64(-7) << 0u << -7;
        QTest::newRow("minus one") << -1.0 << qint64(-1) << 0u << -1;
        QTest::newRow("2^32 - 1") << 4294967295.0 << qint64(4294967295) << 4294967295u << INT_MAX;
        // Tells the 0 for out of range apart from wrapping, which would give 1 here.
        QTest::newRow("2^32 + 1") << 4294967297.0 << qint64(4294967297) << 0u << INT_MAX;
        QTest::newRow("2^32") << 4294967296.0 << qint64(4294967296) << 0u << INT_MAX;
        // One past the largest qint64, so it gives 0, while -2^63 in the next row is exactly the
        // smallest qint64 and is kept.
        QTest::newRow("2^63") << 9223372036854775808.0 << qint64(0) << 0u << INT_MAX;
        QTest::newRow("-2^63") << -9223372036854775808.0 << std::numeric_limits<qint64>::min() << 0u << INT_MIN;
        QTest::newRow("1e300") << 1e300 << qint64(0) << 0u << INT_MAX;
        QTest::newRow("-1e30") << -1e30 << qint64(0) << 0u << INT_MIN;
        QTest::newRow("infinity") << inf << qint64(0) << 0u << INT_MAX;
        // NaN compares false with every number, so range checks alone don't settle it. The int cut
        // gives 0 here, not a limit as it does for infinity.
        QTest::newRow("not a number") << std::nan("") << qint64(0) << 0u << 0;
    }
    void cuts() {
        QFETCH(double, number);
        QFETCH(qint64, int64);
        QFETCH(uint, uint32);
        QFETCH(int, int32);
        QCOMPARE(globalJsonCutToInt64(number), int64);
        QCOMPARE(globalJsonCutToUInt(number), uint32);
        QCOMPARE(globalJsonCutToInt(number), int32);
    }

    void caseInsensitiveName() {
        std::unique_ptr<cJSON, JsonDeleter> root(cJSON_Parse(R"({"Code": "20202"})"));
        QString code;
        QVERIFY(globalcJSON_GetString(root.get(), "code", code));
        QCOMPARE(code, QString("20202"));
    }

    // The array's element does hold "code", but the readers do not search inside elements. A null
    // root or a null name also ends in a plain false.
    void notAnObject() {
        std::unique_ptr<cJSON, JsonDeleter> array(cJSON_Parse(R"([{"code": "1"}])"));
        QString s;
        int i = 0;
        QVERIFY(!globalcJSON_GetString(array.get(), "code", s));
        QVERIFY(!globalcJSON_GetString(nullptr, "code", s));
        QVERIFY(!globalcJSON_GetInt(m_root.get(), nullptr, i));
    }

    // The "data" member of a reply, as object and as array: the exact spelling wins over a differently
    // cased member that stands before it; the wrong type, a missing member or no object root give null.
    // The found member is named by its "id".
    void dataMember_data() {
        QTest::addColumn<QByteArray>("reply");
        // A null string means that no object is expected.
        QTest::addColumn<QString>("objectId");
        QTest::addColumn<bool>("array");

        QTest::newRow("object") << QByteArray(R"({"code":"20000","data":{"id":"a"}})") << "a" << false;
        QTest::newRow("array") << QByteArray(R"({"code":"20000","data":[{"id":"a"}]})") << QString() << true;
        QTest::newRow("other case only") << QByteArray(R"({"DATA":{"id":"upper"}})") << "upper" << false;
        // A search by member order alone would return "shadow" here.
        QTest::newRow("exact before other case")
            << QByteArray(R"({"Data":{"id":"shadow"},"data":{"id":"exact"}})") << "exact" << false;
        // The name is settled before the type: "data" is an array, so the object getter gives null
        // and does not fall back to "Data".
        QTest::newRow("exact array, other case object")
            << QByteArray(R"({"Data":{"id":"shadow"},"data":[1]})") << QString() << true;
        QTest::newRow("string") << QByteArray(R"({"data":"text"})") << QString() << false;
        QTest::newRow("null") << QByteArray(R"({"data":null})") << QString() << false;
        QTest::newRow("missing") << QByteArray(R"({"code":"20000"})") << QString() << false;
        QTest::newRow("root is an array") << QByteArray(R"([{"data":{"id":"a"}}])") << QString() << false;
    }
    void dataMember() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, objectId);
        QFETCH(bool, array);
        std::unique_ptr<cJSON, JsonDeleter> root(cJSON_Parse(reply.constData()));
        QVERIFY(root);
        // Points into the tree owned by root, so it is valid only while root lives and is not
        // freed here.
        const cJSON* pObject = globalcJSON_GetDataObject(root.get());
        QString id;
        QCOMPARE(pObject != nullptr, !objectId.isNull());
        if (pObject) {
            QVERIFY(globalcJSON_GetString(pObject, "id", id));
            QCOMPARE(id, objectId);
        }
        QCOMPARE(globalcJSON_GetDataArray(root.get()) != nullptr, array);
    }

    void objectMember() {
        // Compares addresses, so the getter must return the node inside the tree and not a copy.
        QCOMPARE(globalcJSON_GetObject(m_root.get(), "OBJ"), cJSON_GetObjectItem(m_root.get(), "obj"));
        QCOMPARE(globalcJSON_GetObject(m_root.get(), "list"), nullptr);
        QCOMPARE(globalcJSON_GetObject(m_root.get(), "none"), nullptr);
        QCOMPARE(globalcJSON_GetObject(m_root.get(), "absent"), nullptr);
        QCOMPARE(globalcJSON_GetObject(nullptr, "obj"), nullptr);
        QCOMPARE(globalcJSON_GetDataObject(nullptr), nullptr);
    }

private:
    // Owns the shared reply for the whole run. A test that changed it would affect those that run
    // later.
    std::unique_ptr<cJSON, JsonDeleter> m_root;
};

// Builds a main with QCoreApplication, so the test needs no display. The moc output is included
// after the class because Q_OBJECT is used in a source file.
QTEST_GUILESS_MAIN(TestGlobalJson)
#include "tst_globaljson.moc"
