// The alert type table and the four readers of server replies: success tests with their log lines,
// the type mapping, expiries in seconds and milliseconds, the paging time of each server, and the
// elements that are skipped.

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include "GlobalClock.h"
#include "LogicAlertMsgFun.h"
#include "log/QZLog.h"

namespace {

// 2023-11-14 22:13:20 UTC: the readers' "now".
const qint64 kNowMs = 1700000000000;
// initTestCase installs this in place of the real clock, so the readers' choice between seconds
// and milliseconds for an expiry compares with the same 1700000000000 on every run and the
// expected rows do not age.
qint64 FixedClock() {
    return kNowMs;
}

// "deviceId|type|messageOnly|time|videoExpire|timeOriginal"
QString Describe(const STRU_QZLOGIC_ALERTMSG_ROW& row) {
    // Each arg() fills the lowest marker still left, so the fields must follow the order of the
    // format. The flag is cast to print as 0 or 1: a type 1 alert of device a at second 5, with a
    // clip that expires at 9, reads "a|1|0|5|9|5".
    return QString("%1|%2|%3|%4|%5|%6")
        .arg(row.deviceId)
        .arg(row.type)
        .arg(int(row.isMessageType))
        .arg(row.time)
        .arg(row.videoExpire)
        .arg(row.timeOriginal);
}

// Keeps the order of the list, so one QCOMPARE of two string lists checks the number of rows,
// their order and their fields, and a failure prints the first text that differs.
QStringList Describe(const QList<STRU_QZLOGIC_ALERTMSG_ROW>& rows) {
    QStringList list;
    for (const auto& row : rows) {
        list << Describe(row);
    }
    return list;
}

// An own-server element.
QString Own(const QString& uid, int type, int subType, const QString& more = QString()) {
    // The extra text is pasted in before the closing brace and has to bring its own leading comma:
    // Own("a", 0, 1, R"(,"time":5000)") gives {"uid":"a","type":0,"sub_type":1,"time":5000}. It is
    // filled in last, so a percent sign inside it is not taken for a marker.
    return QString(R"({"uid":"%1","type":%2,"sub_type":%3%4})").arg(uid).arg(type).arg(subType).arg(more);
}

// The code is JSON text here, not a number, which the "numeric code" rows depend on. The items are
// joined unchecked, so a row can also pass a bare 1 or "x" as an element.
QString OwnReply(const QStringList& items) {
    return QString(R"({"code":"20000","data":[%1]})").arg(items.join(','));
}

// A partner element with a clip entry "v" and a picture entry "i".
QString Partner(const QString& did, const QString& time, const QString& value, const QString& urls) {
    // Time, value and urls are raw JSON, and an empty argument leaves its key out altogether. That
    // is how one helper builds both complete elements and those with a missing or wrongly typed
    // member, such as urls given as a JSON string.
    QString text = QString(R"({"did":"%1")").arg(did);
    if (!time.isEmpty()) {
        text += QString(R"(,"time":%1)").arg(time);
    }
    if (!value.isEmpty()) {
        text += QString(R"(,"value":%1)").arg(value);
    }
    if (!urls.isEmpty()) {
        text += QString(R"(,"urls":%1)").arg(urls);
    }
    return text + '}';
}

// "value" is JSON text inside JSON: the array written as a JSON string.
QString ValueText(const QString& strArray) {
    // Only the quotes are escaped, so the array must not contain backslashes: ["v","i"] becomes
    // "[\"v\",\"i\"]", which the reader has to parse a second time.
    return '"' + QString(strArray).replace('"', QLatin1String("\\\"")) + '"';
}
// The order carries the meaning: the name of the clip entry in "urls", the name of the picture
// entry, the clip password, the picture password. The first two must match the keys that Urls
// writes.
const QString kFourValues = ValueText(R"(["v","i","vpwd","ppwd"])");
// The arguments are out_time values as JSON numbers. An empty one leaves the entry out, while "0"
// keeps the entry with a time of 0; the readers treat the two differently, so rows must choose
// with care.
QString Urls(const QString& clipOut, const QString& pictureOut) {
    QStringList entries;
    if (!clipOut.isEmpty()) {
        entries << QString(R"("v":{"get_url":"web:h/c.mp4","out_time":%1})").arg(clipOut);
    }
    if (!pictureOut.isEmpty()) {
        entries << QString(R"("i":{"get_url":"web:h/p.jpg","out_time":%1})").arg(pictureOut);
    }
    QString text = '{' + entries.join(',') + '}';
    // Expanded here and not only in the test functions, because partnerAlertFields passes its
    // reply to the reader directly and compares the full address.
    return text.replace("web:", "https://");
}

// The partner's envelope differs from OwnReply in both respects the readers check: the code is the
// number 0 instead of a text, and the elements are under "result" instead of "data".
QString PartnerReply(const QStringList& items) {
    return QString(R"({"code":0,"result":[%1]})").arg(items.join(','));
}

}  // namespace

// Runs literal JSON replies through the static readers of CLogicAlertMsgFun and compares the rows,
// the paging time and the log lines. Most readers have a table function that adds the rows and a
// test function of the same name that runs once for each of them. The log file is shared by the
// whole run, so init() marks its end before every row and CheckLog looks only at what was written
// after that mark.
class TestLogicAlertMsgFun : public QObject {
    Q_OBJECT

    QTemporaryDir m_logDir;
    qint64 m_iLogOffset = 0;  // the log's size before the current test function

    // What the current test function logged (the logging layer keeps its files open: they only grow).
    QString ReadLog() const {
        // A log file that does not exist yet reads as an empty text, the same as "nothing logged".
        // Rows that expect no line therefore pass before the first error has created the file, and
        // rows that expect one fail.
        QFile file(m_logDir.filePath("alertmsglogic.log"));
        if (!file.open(QIODevice::ReadOnly) || !file.seek(m_iLogOffset)) {
            return QString();
        }
        return QString::fromUtf8(file.readAll());
    }
    // Each row reads only its own lines: a line the same as the previous row's is written again, not counted.
    void ClearLog() {
        // The flush must come before the size is taken. In the other order, whatever it writes
        // would lie behind the mark and be read as output of the next row.
        qzlog::FlushRepeatedLines();
        // QFileInfo reports 0 for a file that does not exist, so the first rows read from the
        // start. A new object is made each time because QFileInfo may keep an old size.
        m_iLogOffset = QFileInfo(m_logDir.filePath("alertmsglogic.log")).size();
    }

    // The common columns of the reader tables (addresses in them are written "web:" for "https://"); an oldest time of
    // 777 before the call shows "untouched".
    static void AddColumns() {
        // The order of the columns is the order of the << values in every row, and the types must
        // match exactly: the oldest time is a uint, hence the 777u and 0u in the tables.
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<uint>("oldest");
        QTest::addColumn<QString>("log");  // "" when nothing is logged
    }

    // A failed QVERIFY2 leaves only this helper, not the test function that called it. The callers
    // have it as their last statement, so nothing runs on after a failure.
    void CheckLog(const char* szReader, const QString& strLog) {
        const QString text = ReadLog();
        if (strLog.isEmpty()) {
            QVERIFY2(text.isEmpty(), qPrintable(text));
            return;
        }
        // The reader's name is part of the expected text, so a line logged by a different reader
        // does not count. For an error code the searched text is "[ERROR] alertmsglogic.log
        // CLogicAlertMsgFun::GetAlertMsgInfoByJsonQZ: lstrVal != 20000(40100)"; whatever stands
        // before or after it in the log is ignored.
        QVERIFY2(text.contains(QString("[ERROR] alertmsglogic.log CLogicAlertMsgFun::%1: %2").arg(szReader, strLog)),
                 qPrintable(text));
    }

private slots:
    // Both settings must be in place before the first reader runs: the clock decides how an expiry
    // is read, and the log directory must be the one ReadLog opens.
    void initTestCase() {
        globalSetClockFunc(&FixedClock);
        LogInit(m_logDir.path().toStdWString());
    }
    // Qt Test calls this before every data row, not just once per test function, so each row
    // starts with its own mark in the log.
    void init() { ClearLog(); }

    void typeOfPair_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("subType");
        QTest::addColumn<int>("code");
        // Each entry is type, sub_type and the expected code. The pairs (0,1) and (0,6) share code
        // 1, and pairs outside the known ones give 11. Code 10 has no pair in this table: it is
        // the type of the memomotion rows below.
        const int table[][3] = {{0, 1, 1},  {0, 6, 1},  {0, 2, 2},  {2, 1, 3},  {0, 3, 4},  {0, 4, 5},
                                {3, 1, 6},  {0, 5, 7},  {2, 3, 8},  {2, 4, 9},  {0, 0, 11}, {0, 7, 11},
                                {1, 1, 11}, {1, 5, 11}, {2, 2, 11}, {3, 2, 11}, {4, 1, 11}, {-1, 1, 11}};
        for (const auto& entry : table) {
            // The pair becomes the row's name, as in "(0,6)", so a failure shows which mapping
            // broke.
            QTest::addRow("(%d,%d)", entry[0], entry[1]) << entry[0] << entry[1] << entry[2];
        }
    }
    void typeOfPair() {
        QFETCH(int, type);
        QFETCH(int, subType);
        QFETCH(int, code);
        QCOMPARE(CLogicAlertMsgFun::GetAlertMsgType(type, subType), code);
    }

    void typeNames() {
        // The position is the code less one: names[0] belongs to code 1 and names[9] to code 10. A
        // new name must be added at the end, and the loops and the empty codes below adjusted with
        // it.
        const QStringList names{"Motion Detection", "Human Figure Detection",  "Gesture Recognition",
                                "Baby Crying",      "Motion Tracking Alerts",  "Panorama",
                                "Abnormal sound",   "Orbo Photo Notification", "Orbo Video Notification",
                                "Time Hourglass"};
        for (int code = 1; code <= 10; ++code) {
            QCOMPARE(CLogicAlertMsgFun::GetAlertMsgTypeName(code), names[code - 1]);
        }
        // Codes outside 1 to 10 have an empty name. That includes 11, the code of an unknown pair.
        QCOMPARE(CLogicAlertMsgFun::GetAlertMsgTypeName(0), QString());
        QCOMPARE(CLogicAlertMsgFun::GetAlertMsgTypeName(11), QString());
        QCOMPARE(CLogicAlertMsgFun::GetAlertMsgTypeName(12), QString());

        // Every name has its Simplified Chinese text.
        QTranslator translator;
        QVERIFY(translator.load(":/QM/Resources/qm/zh-rCH.qm"));
        // The translator is a local object, and its destructor takes it out of the application
        // again. A check that fails below and leaves the function early therefore does not turn
        // the later tests Chinese.
        QCoreApplication::installTranslator(&translator);
        QCOMPARE(CLogicAlertMsgFun::GetAlertMsgTypeName(1), QString("移动侦测"));
        for (int code = 1; code <= 10; ++code) {
            // A name without a translation comes back as its English source text, so being
            // different from that text shows that the translation file has an entry for it.
            QVERIFY2(CLogicAlertMsgFun::GetAlertMsgTypeName(code) != names[code - 1], qPrintable(names[code - 1]));
        }
        QCoreApplication::removeTranslator(&translator);
    }

    void ownAlerts_data() {
        AddColumns();
        // Text that cannot be parsed fails before anything is touched: no line is logged and the
        // oldest time keeps its 777. From the "numeric code" row on, the text is valid JSON and
        // the oldest time is reset to 0 even when the reader fails.
        QTest::newRow("empty text") << "" << false << QStringList() << 777u << "";
        QTest::newRow("not JSON") << "{\"code\":" << false << QStringList() << 777u << "";
        QTest::newRow("numeric code") << R"({"code":20000,"data":[]})" << false << QStringList() << 0u
                                      << "globalcJSON_GetString get code fail";
        QTest::newRow("error code") << R"({"code":"40100","data":[]})" << false << QStringList() << 0u
                                    << "lstrVal != 20000(40100)";
        // A good code without a data array logs an error but still counts as success with no rows.
        // The partner reader returns false in the same situation.
        QTest::newRow("code alone") << R"({"code":"20000"})" << true << QStringList() << 0u
                                    << "lpItemData == NULL && lpItemData->type != cJSON_Array";
        QTest::newRow("data not an array") << R"({"code":"20000","data":{"uid":"a"}})" << true << QStringList() << 0u
                                           << "lpItemData == NULL && lpItemData->type != cJSON_Array";
        // Elements b (1,3) and c (2,2) have no known type and are dropped, and their earlier times
        // 4 and 3 do not lower the oldest time of 5. Element a has a clip and is not message-only;
        // d has no address, so its flag is 1 and its expiry 0.
        QTest::newRow("types") << OwnReply({Own("a", 0, 6, R"(,"time":5000,"video_urls":"web:h/c?Expires=9")"),
                                            Own("b", 1, 3, R"(,"time":4000)"), Own("c", 2, 2, R"(,"time":3000)"),
                                            Own("d", 0, 2, R"(,"time":6000)")})
                               << true << QStringList{"a|1|0|5|9|5", "d|2|1|6|0|6"} << 5u << "";
        // Only a picture address is given, which makes other types message-only, as the row on the
        // expiry of the pictures shows. Type 6 keeps the flag at 0.
        QTest::newRow("panorama is never message-only")
            << OwnReply({Own("p", 3, 1, R"(,"time":7000,"pic_urls":"web:h/p?Expires=8")")}) << true
            << QStringList{"p|6|0|7|8|7"} << 7u << "";
        // 1500000000 is not above the clock's 1700000000000, so it is taken as seconds and kept.
        // The number ends at the "&" before the next parameter.
        QTest::newRow("expiry in seconds")
            << OwnReply({Own("a", 0, 1, R"(,"time":1000,"video_urls":"web:h/c.mp4?Expires=1500000000&Signature=x")")})
            << true << QStringList{"a|1|0|1|1500000000|1"} << 1u << "";
        // 1700003600123 is above the clock's 1700000000000, so it is taken as milliseconds and
        // divided: 1700003600.
        QTest::newRow("expiry in milliseconds")
            << OwnReply({Own("a", 0, 1, R"(,"time":1000,"video_urls":"web:h/c.mp4?Expires=1700003600123")")}) << true
            << QStringList{"a|1|0|1|1700003600|1"} << 1u << "";
        // Exactly now in milliseconds is not beyond it: taken as seconds, cut to 32 bits.
        QTest::newRow("expiry equal to now in milliseconds")
            << OwnReply({Own("a", 0, 1, R"(,"time":1000,"video_urls":"web:h/c.mp4?Expires=1700000000000")")}) << true
            << QStringList{"a|1|0|1|3487918080|1"} << 1u << "";
        // The picture addresses are a list joined by commas. The expiry comes from the first one,
        // 1600000000, and not from the 1 of the second.
        QTest::newRow("expiry of the pictures, message-only")
            << OwnReply({Own(
                   "a", 0, 1,
                   R"(,"time":1000,"pic_urls":"web:h/p.jpg?Expires=1600000000&Signature=y,web:h/q.jpg?Expires=1")")})
            << true << QStringList{"a|1|1|1|1600000000|1"} << 1u << "";
        // "12ab" gives 0, not the leading 12. The row is kept and still has its clip.
        QTest::newRow("expiry not a number")
            << OwnReply({Own("a", 0, 1, R"(,"time":1000,"video_urls":"web:h/c.mp4?Expires=12ab")")}) << true
            << QStringList{"a|1|0|1|0|1"} << 1u << "";
        QTest::newRow("clip expiry wins over the pictures'")
            << OwnReply({Own("a", 0, 1,
                             R"(,"time":1000,"video_urls":"web:h/c?Expires=20","pic_urls":"web:h/p?Expires=30")")})
            << true << QStringList{"a|1|0|1|20|1"} << 1u << "";
        // A missing category counts as 0. Category 0 has its oldest alert at 900 and category 1 at
        // 950, and the paging time is the later of the two, 950, not the overall minimum.
        QTest::newRow("category minima") << OwnReply({Own("a", 0, 1, R"(,"time":1000000,"category":0)"),
                                                      Own("a", 0, 1, R"(,"time":900000)"),
                                                      Own("s", 0, 1, R"(,"time":950000,"category":1)"),
                                                      Own("s", 0, 1, R"(,"time":980000,"category":1)")})
                                         << true
                                         << QStringList{"a|1|1|1000|0|1000", "a|1|1|900|0|900", "s|1|1|950|0|950",
                                                        "s|1|1|980|0|980"}
                                         << 950u << "";
        // With no other category in the reply, the minimum of category 0 stands alone: 900.
        QTest::newRow("category 0 only") << OwnReply({Own("a", 0, 1, R"(,"time":1000000)"),
                                                      Own("a", 0, 1, R"(,"time":900000)")})
                                         << true << QStringList{"a|1|1|1000|0|1000", "a|1|1|900|0|900"} << 900u << "";
        // Categories 1 and 2 are pooled: the result is their common minimum 950. Separate minima
        // of 980 and 950 with the later one taken would give 980.
        QTest::newRow("other categories only")
            << OwnReply(
                   {Own("s", 0, 1, R"(,"time":980000,"category":1)"), Own("t", 0, 1, R"(,"time":950000,"category":2)")})
            << true << QStringList{"s|1|1|980|0|980", "t|1|1|950|0|950"} << 950u << "";
        QTest::newRow("dropped types do not page")
            << OwnReply({Own("a", 0, 1, R"(,"time":5000)"), Own("b", 1, 1, R"(,"time":1000)")}) << true
            << QStringList{"a|1|1|5|0|5"} << 5u << "";
        // Skipped are the two elements that are not objects, those without sub_type or uid, the
        // numeric uid and the type given as text. The last element survives, and its 1234567
        // milliseconds become 1234 seconds.
        QTest::newRow("skipped elements")
            << OwnReply({"1", R"("x")", R"({"uid":"a","type":0})", R"({"type":0,"sub_type":1})",
                         R"({"uid":7,"type":0,"sub_type":1})", R"({"uid":"a","type":"0","sub_type":1})",
                         Own("b", 0, 1, R"(,"time":1234567)")})
            << true << QStringList{"b|1|1|1234|0|1234"} << 1234u << "";
        QTest::newRow("no time") << OwnReply({Own("a", 0, 1)}) << true << QStringList{"a|1|1|0|0|0"} << 0u << "";
        // 1500000000999.75 milliseconds is almost a full second more, and rounding would give
        // 1500000001.
        QTest::newRow("time cut towards zero") << OwnReply({Own("a", 0, 1, R"(,"time":1500000000999.75)")}) << true
                                               << QStringList{"a|1|1|1500000000|0|1500000000"} << 1500000000u << "";
        // A negative time does not wrap into one far ahead, and no time does not reset the paging minimum.
        QTest::newRow("negative time") << OwnReply(
                                              {Own("a", 0, 1, R"(,"time":-5000)"), Own("b", 0, 1, R"(,"time":900000)")})
                                       << true << QStringList{"a|1|1|0|0|0", "b|1|1|900|0|900"} << 900u << "";
        QTest::newRow("no time amid times")
            << OwnReply({Own("a", 0, 1, R"(,"time":900000)"), Own("b", 0, 1), Own("c", 0, 1, R"(,"time":1000000)")})
            << true << QStringList{"a|1|1|900|0|900", "b|1|1|0|0|0", "c|1|1|1000|0|1000"} << 900u << "";
    }
    void ownAlerts() {
        QFETCH(QString, json);
        json.replace("web:", "https://");
        QFETCH(bool, result);
        QFETCH(QStringList, rows);
        QFETCH(uint, oldest);
        QFETCH(QString, log);
        QList<STRU_QZLOGIC_ALERTMSG_ROW> list;
        uint oldestTime = 777;
        // The list is new for each row, so it holds just what this call appended. The result is
        // compared first, then the rows, the paging time and last the log.
        QCOMPARE(CLogicAlertMsgFun::GetAlertMsgInfoByJsonQZ(json, list, oldestTime), result);
        QCOMPARE(Describe(list), rows);
        QCOMPARE(oldestTime, oldest);
        CheckLog("GetAlertMsgInfoByJsonQZ", log);
    }

    // Texts are copied as they stand, and the list is appended to.
    void ownAlertFields() {
        // The list starts with one blank row. A reader that cleared it would leave a size of 1,
        // and one that inserted at the front would leave a device in list[0].
        QList<STRU_QZLOGIC_ALERTMSG_ROW> list{STRU_QZLOGIC_ALERTMSG_ROW()};
        uint oldestTime = 0;
        const QString json = OwnReply(
            {Own("RAZ-1", 0, 5,
                 R"(,"time":1600000000000,"message":"Abnormal \u58f0","video_urls":"web:h/c.mp4?Expires=1600086400",)"
                 R"("pic_urls":"web:h/a.jpg,web:h/b.jpg","video_pwd":"vpwd","pic_pwd":"p1,p2")")});
        QVERIFY(
            CLogicAlertMsgFun::GetAlertMsgInfoByJsonQZ(QString(json).replace("web:", "https://"), list, oldestTime));
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].deviceId, QString());
        const STRU_QZLOGIC_ALERTMSG_ROW& row = list[1];
        QCOMPARE(row.deviceId, QString("RAZ-1"));
        QCOMPARE(row.type, int(enum_alertmsg_type_soundabnormal));
        QCOMPARE(row.msg, QString("Abnormal 声"));
        QCOMPARE(row.videoUrl, QString("https://h/c.mp4?Expires=1600086400"));
        QCOMPARE(row.videoImageUrl, QString("https://h/a.jpg,https://h/b.jpg"));
        QCOMPARE(row.video_pwd, QString("vpwd"));
        QCOMPARE(row.pic_pwd, QString("p1,p2"));
        QCOMPARE(row.videoExpire, 1600086400u);
        QCOMPARE(row.timeOriginal, 1600000000u);
    }

    void partnerAlerts_data() {
        AddColumns();
        QTest::newRow("empty text") << "" << false << QStringList() << 777u << "";
        QTest::newRow("not JSON") << "[" << false << QStringList() << 777u << "";
        // Unlike the own server's reader, a reply without its array is a failure here.
        QTest::newRow("code alone") << R"({"code":0})" << false << QStringList() << 0u
                                    << "lpItemResult == NULL && lpItemResult->type != cJSON_Array";
        QTest::newRow("text code") << R"({"code":"0","result":[]})" << false << QStringList() << 0u
                                   << "globalcJSON_GetInt get code fail";
        QTest::newRow("expired token") << R"({"code":-13,"msg":"token expired"})" << false << QStringList() << 0u
                                       << "liErrorCode != 0(-13)";
        QTest::newRow("empty result") << R"({"code":0,"result":[]})" << true << QStringList() << 0u << "";
        // Partner times are already in seconds and are not divided. The clip's 1600000000 is used
        // although the picture lives longer, until 1700000000.
        QTest::newRow("clip and picture")
            << PartnerReply({Partner("MW-1", "1500000100", kFourValues, Urls("1600000000", "1700000000"))}) << true
            << QStringList{"MW-1|1|0|1500000100|1600000000|1500000100"} << 1500000100u << "";
        QTest::newRow("picture only") << PartnerReply(
                                             {Partner("MW-1", "1500000100", kFourValues, Urls("", "1700000000"))})
                                      << true << QStringList{"MW-1|1|1|1500000100|1700000000|1500000100"} << 1500000100u
                                      << "";
        // The clip entry exists, so the row is not message-only, but its out_time of 0 is no
        // expiry and the picture's 1700000000 takes its place.
        QTest::newRow("clip expiry 0 takes the picture's")
            << PartnerReply({Partner("MW-1", "1500000100", kFourValues, Urls("0", "1700000000"))}) << true
            << QStringList{"MW-1|1|0|1500000100|1700000000|1500000100"} << 1500000100u << "";
        // Dropped elements still move the next page.
        QTest::newRow("out_time 0 is dropped")
            << PartnerReply({Partner("MW-1", "1500000300", kFourValues, Urls("", "1700000000")),
                             Partner("MW-1", "1500000100", kFourValues, Urls("0", "0"))})
            << true << QStringList{"MW-1|1|1|1500000300|1700000000|1500000300"} << 1500000100u << "";
        // "abc1500000000" has thirteen characters, and the ten digits after the first three become
        // the original time. The alert's own time of 1500000100 stays in the row and in the paging
        // time.
        QTest::newRow("thirteen-character fifth value")
            << PartnerReply({Partner("MW-1", "1500000100", ValueText(R"(["v","i","a","b","abc1500000000"])"),
                                     Urls("1600000000", ""))})
            << true << QStringList{"MW-1|1|0|1500000100|1600000000|1500000000"} << 1500000100u << "";
        // A fifth value that is a number and not a text is ignored, so the original time falls
        // back to the alert's time.
        QTest::newRow("number at index 4")
            << PartnerReply({Partner("MW-1", "1500000100", ValueText(R"(["v","i","a","b",1400000000])"),
                                     Urls("1600000000", ""))})
            << true << QStringList{"MW-1|1|0|1500000100|1600000000|1500000100"} << 1500000100u << "";
        // Too few values, a value that is not text, text that is not JSON, and missing or wrongly
        // typed members each drop the element. Those with a "did" still count for paging, down to
        // 1500000400; the one without it does not, though its 1400000000 is older. MW-2 has no
        // time, is kept with 0 and leaves the paging time alone.
        QTest::newRow("skipped elements")
            << PartnerReply({"5", Partner("MW-1", "1500000900", ValueText(R"(["v","i","a"])"), Urls("1600000000", "")),
                             Partner("MW-1", "1500000800", ValueText(R"(["v","i","a",3])"), Urls("1600000000", "")),
                             Partner("MW-1", "1500000700", R"("not json")", Urls("1600000000", "")),
                             Partner("MW-1", "1500000600", kFourValues, ""),
                             Partner("MW-1", "1500000500", kFourValues, R"("urls")"),
                             Partner("MW-1", "1500000400", "", Urls("1600000000", "")),
                             R"({"time":1400000000,"value":"[]"})",
                             Partner("MW-2", "", kFourValues, Urls("1600000000", ""))})
            << true << QStringList{"MW-2|1|0|0|1600000000|0"} << 1500000400u << "";
        QTest::newRow("time cut towards zero")
            << PartnerReply({Partner("MW-1", "1500000100.9", kFourValues, Urls("1600000000.7", ""))}) << true
            << QStringList{"MW-1|1|0|1500000100|1600000000|1500000100"} << 1500000100u << "";
        // A time of -5 becomes 0 in the row and is left out of the paging time, which comes from
        // MW-2 alone.
        QTest::newRow("negative time")
            << PartnerReply({Partner("MW-1", "-5", kFourValues, Urls("1600000000", "")),
                             Partner("MW-2", "1500000100", kFourValues, Urls("1600000000", ""))})
            << true << QStringList{"MW-1|1|0|0|1600000000|0", "MW-2|1|0|1500000100|1600000000|1500000100"}
            << 1500000100u << "";
    }
    void partnerAlerts() {
        QFETCH(QString, json);
        json.replace("web:", "https://");
        QFETCH(bool, result);
        QFETCH(QStringList, rows);
        QFETCH(uint, oldest);
        QFETCH(QString, log);
        QList<STRU_QZLOGIC_ALERTMSG_ROW> list;
        uint oldestTime = 777;
        QCOMPARE(CLogicAlertMsgFun::GetAlertMsgInfoByJsonWQ(json, list, oldestTime), result);
        QCOMPARE(Describe(list), rows);
        QCOMPARE(oldestTime, oldest);
        CheckLog("GetAlertMsgInfoByJsonWQ", log);
    }

    void partnerAlertFields() {
        QList<STRU_QZLOGIC_ALERTMSG_ROW> list;
        uint oldestTime = 0;
        QVERIFY(CLogicAlertMsgFun::GetAlertMsgInfoByJsonWQ(
            PartnerReply({Partner("MW-1", "1500000100", kFourValues, Urls("1600000000", "1600000000"))}), list,
            oldestTime));
        QCOMPARE(list.size(), 1);
        QCOMPARE(list[0].videoUrl, QString("https://h/c.mp4"));
        QCOMPARE(list[0].videoImageUrl, QString("https://h/p.jpg"));
        // The passwords come from positions 2 and 3 of "value", and the addresses above from the
        // entries that positions 0 and 1 name. Swapped positions would show up here, since the
        // four texts differ.
        QCOMPARE(list[0].video_pwd, QString("vpwd"));
        QCOMPARE(list[0].pic_pwd, QString("ppwd"));
        QCOMPARE(list[0].msg, QString());
    }

    void deletedAlerts_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("rows");  // "deviceId|type|time|category"
        QTest::addColumn<uint>("oldest");
        QTest::addColumn<QString>("log");
        QTest::newRow("empty text") << "" << false << QStringList() << 777u << "";
        QTest::newRow("numeric code") << R"({"code":20000})" << false << QStringList() << 0u
                                      << "globalcJSON_GetString get code fail";
        QTest::newRow("code alone") << R"({"code":"20000"})" << true << QStringList() << 0u
                                    << "lpItemData == NULL && lpItemData->type != cJSON_Array";
        // Deleted alerts of an unknown type are kept as 11, where the alert list drops them, and
        // they count for paging. Category 0 has its minimum at 3 and category 1 at 2, and the
        // later one, 3, is the result. Element d has no sub_type and is skipped.
        QTest::newRow("unknown types are kept")
            << OwnReply({Own("a", 1, 4, R"(,"time":3000)"), Own("b", 2, 2, R"(,"time":2000,"category":1)"),
                         Own("c", 0, 6, R"(,"time":4000)"), R"({"uid":"d","type":0})"})
            << true << QStringList{"a|11|3|0", "b|11|2|1", "c|1|4|0"} << 3u << "";
        QTest::newRow("category minima") << OwnReply({Own("a", 0, 1, R"(,"time":1000000)"),
                                                      Own("a", 0, 1, R"(,"time":900000)"),
                                                      Own("s", 0, 1, R"(,"time":950000,"category":1)"),
                                                      Own("s", 0, 1, R"(,"time":980000,"category":1)")})
                                         << true << QStringList{"a|1|1000|0", "a|1|900|0", "s|1|950|1", "s|1|980|1"}
                                         << 950u << "";
    }
    void deletedAlerts() {
        QFETCH(QString, json);
        json.replace("web:", "https://");
        QFETCH(bool, result);
        QFETCH(QStringList, rows);
        QFETCH(uint, oldest);
        QFETCH(QString, log);
        QList<STRU_QZLOGIC_ALERTMSG_DEL_ROW> list;
        uint oldestTime = 777;
        QCOMPARE(CLogicAlertMsgFun::GetAlertMsgDelInfoByJsonQZ(json, list, oldestTime), result);
        // The rows of deleted alerts are a different struct with a category and no expiry, so
        // Describe does not fit and the texts are built here.
        QStringList described;
        for (const auto& row : list) {
            described << QString("%1|%2|%3|%4").arg(row.deviceId).arg(row.type).arg(row.time).arg(row.category);
        }
        QCOMPARE(described, rows);
        QCOMPARE(oldestTime, oldest);
        CheckLog("GetAlertMsgDelInfoByJsonQZ", log);
    }

    // The ten-year expiry is computed and not written as a number because local midnight depends
    // on the time zone of the machine that runs the test.
    void memomotion_data() {
        // Ten years ahead of the fixed today (2023-11-14 in any time zone near UTC), at local midnight.
        const uint tenYears =
            uint(QDateTime(QDateTime::fromMSecsSinceEpoch(kNowMs).date().addYears(10), QTime(0, 0)).toSecsSinceEpoch());
        AddColumns();
        QTest::newRow("empty text") << "" << false << QStringList() << 777u << "";
        QTest::newRow("numeric code") << R"({"code":20000})" << false << QStringList() << 0u
                                      << "globalcJSON_GetString get code fail";
        // The times are in seconds already. The start goes into the time and the end into the
        // original time, so the first row reads 300 and 310. The element without a devUid is
        // skipped, and its start of 50 does not lower the oldest time of 100.
        QTest::newRow("start times 300, 200, 100")
            << QString(R"({"code":"20000","data":[%1,%2,%3,{"startTime":50}]})")
                   .arg(
                       R"({"devUid":"a","startTime":300,"endTime":310,"videoPlayUrl":"web:h/m.m3u8?expire=1600000000"})",
                       R"({"devUid":"a","startTime":200,"endTime":210,"videoPlayUrl":"web:h/m.m3u8?expire=1600000001"})",
                       R"({"devUid":"b","startTime":100,"endTime":110,"videoPlayUrl":"web:h/m.m3u8?expire=1600000002"})")
            << true
            << QStringList{"a|10|0|300|1600000000|310", "a|10|0|200|1600000001|210", "b|10|0|100|1600000002|110"}
            << 100u << "";
        QTest::newRow("no address: ten years, message-only")
            << R"({"code":"20000","data":[{"devUid":"a","startTime":300,"endTime":310}]})" << true
            << QStringList{QString("a|10|1|300|%1|310").arg(tenYears)} << 300u << "";
        // The address is there, so the row is not message-only, but an empty "expire=" gives the
        // same ten-year expiry as no address at all.
        QTest::newRow("address without expiry")
            << R"({"code":"20000","data":[{"devUid":"a","startTime":300,"endTime":310,"videoPlayUrl":"web:h/m.m3u8?expire="}]})"
            << true << QStringList{QString("a|10|0|300|%1|310").arg(tenYears)} << 300u << "";
    }
    void memomotion() {
        QFETCH(QString, json);
        json.replace("web:", "https://");
        QFETCH(bool, result);
        QFETCH(QStringList, rows);
        QFETCH(uint, oldest);
        QFETCH(QString, log);
        QList<STRU_QZLOGIC_ALERTMSG_ROW> list;
        uint oldestTime = 777;
        QCOMPARE(CLogicAlertMsgFun::GetMemonotionInfoByJsonQZ(json, list, oldestTime), result);
        QCOMPARE(Describe(list), rows);
        QCOMPARE(oldestTime, oldest);
        CheckLog("GetMemonotionInfoByJsonQZ", log);
    }

    void memomotionId() {
        QList<STRU_QZLOGIC_ALERTMSG_ROW> list;
        uint oldestTime = 0;
        QVERIFY(CLogicAlertMsgFun::GetMemonotionInfoByJsonQZ(
            R"({"code":"20000","data":[{"devUid":"a","id":4711,"startTime":1},{"devUid":"b","startTime":2}]})", list,
            oldestTime));
        QCOMPARE(list.size(), 2);
        // The numeric id is stored as text in the message field. An element without an id gets
        // "0", not an empty text.
        QCOMPARE(list[0].msg, QString("4711"));
        QCOMPARE(list[1].msg, QString("0"));
        QVERIFY(list[0].videoImageUrl.isEmpty() && list[0].video_pwd.isEmpty() && list[0].pic_pwd.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLogicAlertMsgFun)
#include "tst_logicalertmsgfun.moc"
