/*
 * Drives the client's log from outside: text goes in through QZ_LOG, WriteOwnLine or
 * RedactSecrets, and the files that result are read back and compared. Log calls share one target
 * folder, set by LogInit, so a test that needs files of its own points the log at a temporary
 * folder and hands it back to m_dir before that folder is removed. The order of the tests matters,
 * as the first one relies on no LogInit having run yet and on m_dir being empty. Covered are the
 * line format, the masking of secrets, threads, repeats, file and folder limits, and foreign
 * entries where a log should be.
 */
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <thread>
#include <vector>

#include "PlantedEntry.h"
#include "log/QZLog.h"

class TestQZLog : public QObject {
    Q_OBJECT

private slots:
    // Must stay the first test: Qt Test runs the slots in the order they are declared, and the
    // dropped line is only a line before LogInit while no other test has called it. The counts
    // below also need m_dir to hold no lines of another test.
    void lineFormat() {
        // Lines logged before LogInit are dropped without harm.
        QZ_LOG(L"Network.log", 0, "Test::Before", "%s", "dropped");
        QVERIFY(m_dir.isValid());
        LogInit(m_dir.path().toStdWString());
        QZ_LOG(L"Network.log", 2, "CLogicHttpBase::HandleHttpReplay", "reply %s(%d)", "v4/users/login", 7);
        QZ_LOG(L"logiclogin.log", 0, "CLogicLogin::OnLoginFinished", "two\nlines");
        // A QZ_LOG line lands in two files, the client's common log and the log it names, so both
        // calls show up here while each named log holds one. A count of 2 also proves that the
        // line logged before LogInit was not kept and written later.
        const QStringList client = readLines("NimboLumadeskIntl.log");
        QCOMPARE(client.size(), 2);
        // Pins the whole line from start to end: time with milliseconds, level, log name, place,
        // text. Level 2 must come out as WARN, and the format "reply %s(%d)" with its two
        // arguments as "reply v4/users/login(7)".
        const QRegularExpression format(
            R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[WARN\] Network\.log CLogicHttpBase::HandleHttpReplay: reply v4/users/login\(7\)$)");
        QVERIFY2(format.match(client[0]).hasMatch(), qPrintable(client[0]));
        // Level 0 is INFO, and the newline inside the text becomes a space. Without that, one
        // logged text would take two lines and break every reader here that splits the file at
        // newlines.
        QVERIFY(client[1].endsWith("[INFO] logiclogin.log CLogicLogin::OnLoginFinished: two lines"));
        QCOMPARE(readLines("Network.log").size(), 1);
        QCOMPARE(readLines("logiclogin.log").size(), 1);
    }

    // Qt Test pairs this with redaction() by the _data suffix and runs that test once per row.
    // Many rows hold both a value to mask and a neighbour that must survive, so masking too much
    // fails as surely as masking too little.
    void redaction_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");
        // The value ends at the next "&", and its percent escapes go with it: "q%2Bw%3D" becomes
        // "***" as a whole. The account is not a secret here and stays.
        QTest::newRow("query") << "https://h/us/v4/users/login?seq=1&account=a@b.c&password=q%2Bw%3D&hmac=AbC%2F"
                               << "https://h/us/v4/users/login?seq=1&account=a@b.c&password=***&hmac=***";
        QTest::newRow("token pair") << "url=x?token=abc&token_secret=def&userid=5"
                                    << "url=x?token=***&token_secret=***&userid=5";
        QTest::newRow("pin and bind key") << "pincode=1234&BindKey=zz&ok=1"
                                          << "pincode=***&BindKey=***&ok=1";
        // (No raw string here: a backslash before a quote inside one hides the test functions from moc.)
        QTest::newRow("json")
            << "{\"code\":\"20000\",\"data\":{\"token\":\"t1\",\"token_secret\":\"s\\\"2\",\"userid\":7}}"
            << R"({"code":"20000","data":{"token":"***","token_secret":"***","userid":7}})";
        // A bare number is replaced by a quoted "***", so the text remains valid JSON. The space
        // after the colon is kept.
        QTest::newRow("json number") << R"({"pincode": 1234, "name":"cam"})"
                                     << R"({"pincode": "***", "name":"cam"})";
        QTest::newRow("access token") << "access_token=ya29.x-y_z end"
                                      << "access_token=*** end";
        // Three forms in one line: the query value has to end at the space, or it would swallow
        // the JSON after it, and the JSON value at its closing quote, leaving the last pair to be
        // matched by itself.
        QTest::newRow("picture address and password")
            << R"(https://h/a.jpg?Expires=17&Signature=Zx%2B {"image_pwd":"k1"} image_pwd=k2)"
            << R"(https://h/a.jpg?Expires=17&Signature=*** {"image_pwd":"***"} image_pwd=***)";
        QTest::newRow("no secret") << "code=20000 topic=pin"
                                   << "code=20000 topic=pin";
        // camelCase, prefixed and header-style names of the same secrets.
        QTest::newRow("camelCase token") << "openapp/user/x?accessToken=ab%2Bc&clientId=lumadesk"
                                         << "openapp/user/x?accessToken=***&clientId=lumadesk";
        QTest::newRow("clip password") << "video_pwd=Vk3p9QmZ&type=1"
                                       << "video_pwd=***&type=1";
        // A comma directly followed by more text belongs to the value, so the whole list "a1,b2"
        // goes. In the "name: value" row further down, the comma before a space ends the value and
        // stays.
        QTest::newRow("picture passwords") << "pic_pwd=a1,b2 next"
                                           << "pic_pwd=*** next";
        QTest::newRow("camelCase password") << "picPwd=a1&videoPwd=b2"
                                            << "picPwd=***&videoPwd=***";
        QTest::newRow("json passwords") << R"({"video_pwd":"Vk3p","pic_pwd": "a,b","type":1})"
                                        << R"({"video_pwd":"***","pic_pwd": "***","type":1})";
        QTest::newRow("json camelCase token") << R"({"accessToken":"t+/=","uid":"RAZ-1"})"
                                              << R"({"accessToken":"***","uid":"RAZ-1"})";
        QTest::newRow("media signature") << "https://h/media/alerts/a.jpg?Expires=1700000000&Signature=Zm9v_-x"
                                         << "https://h/media/alerts/a.jpg?Expires=1700000000&Signature=***";
        QTest::newRow("header signature") << "X-Amz-Signature=abc&X-Amz-Date=1"
                                          << "X-Amz-Signature=***&X-Amz-Date=1";
        // Keys are matched by the name they end with, in any case, camelCase and snake_case alike.
        QTest::newRow("query, camelCase") << "https://h/x?accessToken=ya29.a&uid=c1"
                                          << "https://h/x?accessToken=***&uid=c1";
        QTest::newRow("query, snake_case") << "?uid=c1&video_pwd=123456&pic_pwd=654321"
                                           << "?uid=c1&video_pwd=***&pic_pwd=***";
        QTest::newRow("query, upper case") << "https://s3/x.log?Expires=1&Signature=Ab%2Bc&X-Amz-Credential=k"
                                           << "https://s3/x.log?Expires=1&Signature=***&X-Amz-Credential=***";
        // The "+" and the closing "==" are part of a Base64 value. Stopping at the first "=" would
        // leave the end of it in the log.
        QTest::newRow("query, Base64 value") << "a?hmac=AbC+d==&seq=1"
                                             << "a?hmac=***&seq=1";
        QTest::newRow("form body") << "body: account=a%40b.c&Password=q&PinCode=1234&lang=en"
                                   << "body: account=a%40b.c&Password=***&PinCode=***&lang=en";
        QTest::newRow("json, camelCase") << R"({"accessToken":"t1","tokenType":"bearer"})"
                                         << R"({"accessToken":"***","tokenType":"bearer"})";
        QTest::newRow("json, snake_case") << R"({"video_pwd": "123456", "pic_pwd":"654321", "uid":"c1"})"
                                          << R"({"video_pwd": "***", "pic_pwd":"***", "uid":"c1"})";
        QTest::newRow("json, upper case") << R"({"Token_Secret" : "s1", "HMAC":"h"})"
                                          << R"({"Token_Secret" : "***", "HMAC":"***"})";
        QTest::newRow("json inside text") << R"(reply {"data":{"bind_key":"k9"}} end)"
                                          << R"(reply {"data":{"bind_key":"***"}} end)";
        // A name that only begins with a secret's name, such as token_type or pinned, is left
        // alone, and so is spin, which ends in "pin" as part of an ordinary word.
        QTest::newRow("names inside words") << "token_type=bearer&pinned=1&spin=2 \"expires_in\":3"
                                            << "token_type=bearer&pinned=1&spin=2 \"expires_in\":3";
        // Headers, texts and encoded forms of the same items.
        QTest::newRow("authorization header") << "Authorization: Bearer eyJ.abc-_ next"
                                              << "Authorization: Bearer *** next";
        // The scheme word stays, since it tells how the request was authorized, and only the
        // credentials after it are masked.
        QTest::newRow("basic authorization") << "authorization:Basic dXNlcjpwdw== x" << "authorization:Basic *** x";
        QTest::newRow("name = value") << "password = hunter2 next" << "password = *** next";
        QTest::newRow("name: value") << "login with password: hunter2, again" << "login with password: ***, again";
        // Here the quotes are "%22" and the colon "%3A", so the value "abc" ends at the next
        // "%22". The encoded uid behind it must come through unchanged.
        QTest::newRow("percent-encoded json") << "q=%7B%22token%22%3A%22abc%22%2C%22uid%22%3A%22c1%22%7D"
                                              << "q=%7B%22token%22%3A%22***%22%2C%22uid%22%3A%22c1%22%7D";
        QTest::newRow("percent-encoded query") << "next=%2Fx%3Ftoken%3Dabc%26uid%3Dc1"
                                               << "next=%2Fx%3Ftoken%3D***%26uid%3Dc1";
        // The whole list shrinks to a single "***", which hides the number of entries too. The
        // escaped quote inside the second entry must not be taken for its end.
        QTest::newRow("json array") << "{\"pwd\":[\"a1\", \"b\\\"2\"],\"type\":1}" << R"({"pwd":["***"],"type":1})";
        QTest::newRow("single-quoted json") << "{'token':'abc','uid':'c1'}" << "{'token':'***','uid':'c1'}";
        // Inside a JSON string the quotes carry a backslash. They have to be kept exactly, or the
        // outer text would no longer parse.
        QTest::newRow("json inside a json text") << "{\"msg\":\"{\\\"token\\\":\\\"abc\\\"}\"}"
                                                 << "{\"msg\":\"{\\\"token\\\":\\\"***\\\"}\"}";
        QTest::newRow("key names") << "key=a1&sign=b2&secret_key=c3&aes_key=d4&authkey=e5&keyword=f6"
                                   << "key=***&sign=***&secret_key=***&aes_key=***&authkey=***&keyword=f6";
        QTest::newRow("json key names") << R"({"aesKey":"k","AuthKey":"a","sign":"s","monkey":"m"})"
                                        << R"({"aesKey":"***","AuthKey":"***","sign":"***","monkey":"m"})";
        // "SetPin: started" looks like a name, a colon and a value, yet it is the place a line was
        // logged from. Masking it would make ordinary log lines unreadable.
        QTest::newRow("source names stay") << "[INFO] a.log CUIPinCode::SetPin: started"
                                           << "[INFO] a.log CUIPinCode::SetPin: started";
        // Names run together without a separator or a change of case.
        QTest::newRow("compound query names")
            << "apikey=a1&newpassword=b2&OLDPWD=c3&csrftoken=d4&clientsecret=e5&x=1"
            << "apikey=***&newpassword=***&OLDPWD=***&csrftoken=***&clientsecret=***&x=1";
        QTest::newRow("compound json names")
            << R"({"apikey":"a","NewPassword":"b","wifipwd":"c","userpin":"d"})"
            << R"({"apikey":"***","NewPassword":"***","wifipwd":"***","userpin":"***"})";
        QTest::newRow("signature names") << "a.jpg?sig=Zm9v&url_sig=YmFy&urlSig=cXV4&expires=1"
                                         << "a.jpg?sig=***&url_sig=***&urlSig=***&expires=1";
        // A cookie header is masked to the end of the line, beyond the first ";", because any of
        // its pairs may identify the session. In the JSON row below, the closing quote ends the
        // value instead, so uid stays.
        QTest::newRow("cookie header") << "Cookie: sid=abc123; theme=dark" << "Cookie: ***";
        QTest::newRow("set-cookie header") << "reply Set-Cookie: sid=abc123; Path=/; HttpOnly"
                                           << "reply Set-Cookie: ***";
        QTest::newRow("json cookie") << R"({"cookie":"sid=abc; x=1","uid":"c1"})" << R"({"cookie":"***","uid":"c1"})";
        // The counterpart of the compound names above: userpin and apikey are masked, while spin
        // and monkey, which end in the same letters, are not. Widening the match by the ending
        // alone breaks this row.
        QTest::newRow("words ending in a short name stay") << "monkey=1&spin=2&design=3&keyword=4&turnpike=5"
                                                           << "monkey=1&spin=2&design=3&keyword=4&turnpike=5";
    }
    void redaction() {
        QFETCH(QString, line);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(qzlog::RedactSecrets(line.toStdString())), expected);
    }

    // Checks the path through the macro rather than RedactSecrets alone: the secret arrives as an
    // argument of "%s", so it has to be masked in the finished text. It looks for substrings and
    // not for counts, because m_dir still holds the lines of lineFormat.
    void secretsNeverReachTheFile() {
        LogInit(m_dir.path().toStdWString());
        QZ_LOG(L"Network.log", 0, "CQZHttpManager::Send", "url=%s",
               "https://h/v5/app/config?seq=1&userid=9&hmac=SECRETHMAC");
        const QString all = readLines("NimboLumadeskIntl.log").join('\n') + readLines("Network.log").join('\n');
        QVERIFY(!all.contains("SECRETHMAC"));
        QVERIFY(all.contains("hmac=***"));
    }

    // The log writes into the folder it is handed and makes none: the client's folders are made by the decision
    // of where the run keeps its files alone, and a folder that is not there is not made again behind it.
    void missingFolderIsNotMade() {
        QTemporaryDir dir;
        LogInit(dir.filePath("logs").toStdWString());
        QZ_LOG(L"Network.log", 0, "Test::Missing", "%s", "lost");
        QVERIFY(!QFileInfo::exists(dir.filePath("logs")));
        // Later tests share the log's target, so it is pointed back to a folder that lasts as long
        // as the test object.
        LogInit(m_dir.path().toStdWString());
    }

    void threadsWriteWholeLinesInOrder() {
        QTemporaryDir dir;
        LogInit(dir.path().toStdWString());
        // Both are constants known at compile time, which is why the lambda can use lines without
        // capturing it.
        const int threads = 6, lines = 400;
        std::vector<std::thread> workers;
        for (int t = 0; t < threads; ++t) {
            // t is captured by value, so each worker keeps its own number. By reference, the
            // workers would read the loop's variable while it changes.
            workers.emplace_back([t] {
                for (int i = 0; i < lines; ++i) {
                    QZ_LOG(t % 2 ? L"a.log" : L"b.log", 0, "Worker::Run", "thread=%d seq=%d %s", t, i,
                           "padding-padding-padding-padding-padding-padding-padding");
                }
            });
        }
        // All workers must have finished before the file is read, or the count of 6 * 400 = 2400
        // lines could come up short. A std::thread destroyed without being joined would also end
        // the program.
        for (std::thread& w : workers)
            w.join();

        QFile f(dir.filePath("NimboLumadeskIntl.log"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QStringList all = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(all.size(), threads * lines);
        // Tied to the end of the line and to all seven paddings, so a line cut short or mixed with
        // another thread's text does not match. The start is left open for the time stamp.
        const QRegularExpression whole(
            R"(\[INFO\] [ab]\.log Worker::Run: thread=(\d+) seq=(\d+) (padding-){6}padding$)");
        // The next number expected from each thread; a missing key reads as 0, which is where each
        // thread begins. Lines of different threads may interleave freely, but within one thread
        // 0, 1, 2 and so on must follow without a gap.
        QMap<int, int> next;
        for (const QString& line : all) {
            const QRegularExpressionMatch m = whole.match(line);
            QVERIFY2(m.hasMatch(), qPrintable(line));
            const int t = m.captured(1).toInt();
            QCOMPARE(m.captured(2).toInt(), next[t]);
            next[t] += 1;
        }
        LogInit(m_dir.path().toStdWString());
    }

    // A burst of the same line from one place is written once, then counted; other lines end the burst.
    void repeatedLinesAreCounted() {
        QTemporaryDir dir;
        LogInit(dir.path().toStdWString());
        // 20001 equal lines make one written line and a count of 20000, which is written ahead of
        // the line that ends the burst.
        for (int i = 0; i < 20001; ++i) {
            QZ_LOG(L"devicelist.log", 3, "CLogicDeviceList::Parse", "%s", "item without model");
        }
        QZ_LOG(L"devicelist.log", 3, "CLogicDeviceList::Parse", "%s", "done");
        QZ_LOG(L"devicelist.log", 3, "CLogicDeviceList::Parse", "%s", "done");
        // The same text from another place is no repeat: it ends the burst of "done", whose single
        // repetition is then reported as "repeated 1 more times".
        QZ_LOG(L"devicelist.log", 3, "CLogicDeviceList::Other", "%s", "done");
        for (const QString& name : QStringList{"NimboLumadeskIntl.log", "devicelist.log"}) {
            QStringList lines = ReadLines(dir.filePath(name));
            QCOMPARE(lines.size(), 5);
            for (QString& line : lines) {
                // Drops the time stamp, which differs from run to run: the first " [" stands right
                // before the level, so the line now begins with "[ERROR]".
                line = line.mid(line.indexOf(" [") + 1);
            }
            QCOMPARE(lines,
                     (QStringList{
                         "[ERROR] devicelist.log CLogicDeviceList::Parse: item without model",
                         "[ERROR] devicelist.log CLogicDeviceList::Parse: (the line before repeated 20000 more times)",
                         "[ERROR] devicelist.log CLogicDeviceList::Parse: done",
                         "[ERROR] devicelist.log CLogicDeviceList::Parse: (the line before repeated 1 more times)",
                         "[ERROR] devicelist.log CLogicDeviceList::Other: done"}));
        }
        LogInit(m_dir.path().toStdWString());
    }

    // A file never grows past its cap: it is set aside as "<name>.1" and started anew, keeping every line.
    void filesAreSetAsideAtTheirCap() {
        QTemporaryDir dir;
        LogInit(dir.path().toStdWString());
        const QByteArray pad(400, 'x');
        // A line takes a little over 460 bytes (400 of padding, the rest time, level, names and
        // number), so this writes at least about 2.5 caps. That forces the file to be set aside
        // twice, and the second time has to replace the first ".1".
        const int lines = int(2.5 * qzlog::kMaxLogFileBytes / 460);
        for (int i = 0; i < lines; ++i) {
            QZ_LOG(L"Network.log", 0, "Test::Fill", "seq=%d %s", i, pad.constData());
        }
        for (const QString& name : QStringList{"NimboLumadeskIntl.log", "Network.log"}) {
            const QFileInfo current(dir.filePath(name)), old(dir.filePath(name + ".1"));
            QVERIFY(current.size() <= qzlog::kMaxLogFileBytes);
            QVERIFY(old.size() <= qzlog::kMaxLogFileBytes);
            // The file set aside must be nearly full: 1000 bytes is about two lines, so setting it
            // aside much too early fails here.
            QVERIFY(old.size() > qzlog::kMaxLogFileBytes - 1000);
            QVERIFY(!QFileInfo::exists(dir.filePath(name + ".1.1")));
            // The newest lines are whole and follow each other across the two files.
            const QStringList all = ReadLines(old.filePath()) + ReadLines(current.filePath());
            QVERIFY(all.last().contains(QString("seq=%1 ").arg(lines - 1)));
            // The oldest lines went with the replaced ".1", so the kept ones do not start at 0. If
            // the first kept number were 100 of 250 lines, exactly 150 lines would have to be
            // left; a line lost in between makes the count fall short.
            const int first = all.first().section("seq=", 1).section(' ', 0, 0).toInt();
            QCOMPARE(all.size(), lines - first);
        }
        LogInit(m_dir.path().toStdWString());
    }

    // A log whose place holds what is not a file of the client's own (a link, a FIFO, a second name of a file
    // elsewhere, a folder) is set aside as it is and a new log begun, which says so; nothing elsewhere is
    // written and no line waits on the FIFO. So is what holds the name a full log is renamed to.
    void logThatIsNoFileIsSetAside_data() {
        QTest::addColumn<bool>("rotated");
        QTest::addColumn<QString>("kind");
        // Two places times five kinds make ten rows, named like "FIFO at the log" or "link at the
        // full log's new name".
        for (bool bRotated : {false, true}) {
            for (const char* szKind : {"link", "dangling link", "FIFO", "hard link", "folder"}) {
                QTest::addRow("%s at the %s", szKind, bRotated ? "full log's new name" : "log")
                    << bRotated << QString(szKind);
            }
        }
    }
    void logThatIsNoFileIsSetAside() {
        QFETCH(bool, rotated);
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QTemporaryDir outside;
        const QString strLog = dir.filePath("Network.log");
        CPlantedEntry planted;
        QVERIFY(planted.Plant(kind, rotated ? strLog + ".1" : strLog, outside.path()));
        LogInit(dir.path().toStdWString());
        const QByteArray pad(400, 'x');
        // For the rename case, 1.5 caps fill the log once and so reach the planted entry at ".1".
        // Otherwise one line is enough, and its number is 0.
        const int lines = rotated ? int(1.5 * qzlog::kMaxLogFileBytes / 460) : 1;
        // On POSIX, opening a FIFO to write normally blocks until a reader opens it, and none does
        // here. The writing therefore runs under a time limit, so that such a wait shows as a
        // failure rather than a hanging test.
        QVERIFY2(testReturnsInTime(
                     [&] {
                         for (int i = 0; i < lines; ++i) {
                             QZ_LOG(L"Network.log", 0, "Test::Fill", "seq=%d %s", i, pad.constData());
                         }
                     },
                     {strLog}),
                 "waited on the FIFO");
        QVERIFY(testIsOwnEntry(strLog, false));
        QVERIFY(ReadLines(strLog).last().contains(QString("seq=%1 ").arg(lines - 1)));
        if (rotated) {
            QVERIFY(testIsOwnEntry(strLog + ".1", false));
        } else {
            // The notice is the first line of the new log and the logged text comes after it. It
            // is looked for only when the entry stood in the log's own place.
            QVERIFY(ReadLines(strLog).first().contains("set aside as " + strLog + ".damaged-"));
        }
        QVERIFY(planted.KeptAside());
        QVERIFY(planted.OutsideUnchanged());
        LogInit(m_dir.path().toStdWString());
    }

    // Many logs written past their caps, the browser's among them, beside the logs of an earlier run and beside
    // files that are not the client's (the logs folder is a link to a folder of the user's, which holds 14 MB of
    // their own, older than any log): the client's logs never hold more than their bound together, the oldest go
    // first and the client's log stays whole; the user's files are neither removed nor changed, nor counted.
    void folderStaysWithinItsBound() {
        QTemporaryDir dir;
        const QByteArray pad(400, 'x');
        // Makes a file of exactly one cap with a chosen age. The flush comes before setFileTime
        // because bytes still buffered would be written afterwards and set the modification time
        // to now.
        const auto writeFile = [&dir](const QString& name, char fill, const QDateTime& modified) {
            QFile file(dir.filePath(name));
            return file.open(QIODevice::WriteOnly) &&
                   file.write(QByteArray(qzlog::kMaxLogFileBytes, fill)) == qzlog::kMaxLogFileBytes && file.flush() &&
                   file.setFileTime(modified, QFileDevice::FileModificationTime);
        };
        for (const QString& name : {QStringLiteral("checkupdate.log"), QStringLiteral("checkupdate.log.1")}) {
            QVERIFY(writeFile(name, 'o', QDateTime::currentDateTime().addDays(-3)));
        }
        QStringList listUsers;
        // Fourteen files, numbered 01 to 14, alternately .log and .bin: a name ending in .log must
        // not be enough to count as the client's. They are older than the client's logs, so
        // removal by age alone would take them first.
        for (int i = 1; i <= 7; ++i) {
            for (const QString& name : {QString("camera-export-%1.log").arg(2 * i - 1, 2, 10, QChar('0')),
                                        QString("camera-export-%1.bin").arg(2 * i, 2, 10, QChar('0'))}) {
                QVERIFY(writeFile(name, char('a' + i), QDateTime(QDate(2025, 1, 2 * i - 1), QTime(12, 0))));
                listUsers << name;
            }
        }
        // Joins name, fingerprint and modification time, so a file that was rewritten with the
        // same bytes at a later time is noticed as well.
        const auto usersFingerprints = [&dir, &listUsers] {
            QStringList listPrints;
            for (const QString& name : listUsers) {
                listPrints << name + " " + testFingerprint(dir.filePath(name)) + " " +
                                  QFileInfo(dir.filePath(name)).lastModified().toString(Qt::ISODate);
            }
            return listPrints;
        };
        const QStringList listUsersBefore = usersFingerprints();
        // Everything in the folder but the user's files counts as the client's, including what was
        // set aside under another name.
        const auto clientsBytes = [&dir, &listUsers] { return folderBytes(dir.path(), listUsers); };

        LogInit(dir.path().toStdWString());
        const int lines = int(1.5 * qzlog::kMaxLogFileBytes / 460);
        long long written = 2 * qzlog::kMaxLogFileBytes;
        for (int log = 0; log < 8; ++log) {
            const std::wstring name = QStringLiteral("part%1.log").arg(log).toStdWString();
            for (int i = 0; i < lines; ++i) {
                QZ_LOG(name, 0, "Test::Fill", "seq=%d %s", i, pad.constData());
                // The bound must hold while writing and not just at the end. Looking every 64
                // lines, about 59 KB over the two files, spares a folder listing per line.
                if (i % 64 == 0) {
                    QVERIFY(clientsBytes() <= qzlog::kMaxLogFolderBytes);
                }
            }
            // Each line goes to its own log and to the common one, hence the 2. Eight logs of 1.5
            // caps come to about 24 caps, on top of the 2 caps from the earlier run.
            written += 2LL * lines * 460;
        }
        for (int i = 0; i < lines; ++i) {
            qzlog::WriteOwnLine(L"cefdebug.log", QStringLiteral("[js] seq=%1 %2").arg(i).arg(pad).toStdString());
            if (i % 64 == 0) {
                QVERIFY(clientsBytes() <= qzlog::kMaxLogFolderBytes);
            }
        }
        QVERIFY(clientsBytes() <= qzlog::kMaxLogFolderBytes);
        // Guards the test itself: with less written than the bound, the checks above would pass
        // even if nothing were ever removed.
        QVERIFY(written > 2 * qzlog::kMaxLogFolderBytes);
        QVERIFY(!QFileInfo::exists(dir.filePath("checkupdate.log")));
        QVERIFY(!QFileInfo::exists(dir.filePath("checkupdate.log.1")));
        QVERIFY(!QFileInfo::exists(dir.filePath("part0.log")));
        QCOMPARE(usersFingerprints(), listUsersBefore);
        // The newest lines of each kind are there.
        QVERIFY(ReadLines(dir.filePath("NimboLumadeskIntl.log")).last().contains(QString("seq=%1 ").arg(lines - 1)));
        QVERIFY(ReadLines(dir.filePath("cefdebug.log")).last().endsWith(QString("seq=%1 %2").arg(lines - 1).arg(pad)));
        LogInit(m_dir.path().toStdWString());
    }

    // Another part's own log gets its lines alone, cut and without secrets like every line.
    void ownLinesAreCleanAndApart() {
        QTemporaryDir dir;
        LogInit(dir.path().toStdWString());
        // Masking and joining of lines meet here: the token ends at the newline, which then turns
        // into a space, so "next" survives on the same line. The parameter code=1 is left as it
        // is.
        qzlog::WriteOwnLine(L"cefdebug.log", "[js] GET https://h/cb?code=1&access_token=SECRETTOKEN\nnext");
        qzlog::WriteOwnLine(L"cefdebug.log", "Cookie: sid=SECRETCOOKIE");
        qzlog::WriteOwnLine(L"cefdebug.log", std::string(200 * 1024, 'c'));
        const QStringList lines = ReadLines(dir.filePath("cefdebug.log"));
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0], QString("[js] GET https://h/cb?code=1&access_token=*** next"));
        QCOMPARE(lines[1], QString("Cookie: ***"));
        // The text is cut at 64 KB, so of 204800 bytes the notice must report 204800 - 65536 =
        // 139264 as left out.
        QVERIFY(lines[2].endsWith(" ... (" + QString::number(200 * 1024 - 64 * 1024) + " more bytes)"));
        QVERIFY(!QFileInfo::exists(dir.filePath("NimboLumadeskIntl.log")));
        LogInit(m_dir.path().toStdWString());
    }

    // One huge text (a hostile reply logged whole) keeps its beginning and says how much was cut.
    void longTextsAreCut() {
        QTemporaryDir dir;
        LogInit(dir.path().toStdWString());
        // The two bytes of "é" are placed across the 64 KB limit: 65535 times "a", then bytes
        // 65536 and 65537. The cut has to step back before the character, which leaves out 2 +
        // 300000 = 300002 bytes; cutting in its middle would report 300001 and leave broken UTF-8.
        const QByteArray huge = QByteArray(64 * 1024 - 1, 'a') + "\xc3\xa9" + QByteArray(300000, 'b');
        QZ_LOG(L"Network.log", 0, "Test::Reply", "%s", huge.constData());
        const QStringList lines = ReadLines(dir.filePath("Network.log"));
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].endsWith(QString(64 * 1024 - 1, 'a') + " ... (300002 more bytes)"),
                 qPrintable(lines[0].right(40)));
        LogInit(m_dir.path().toStdWString());
    }

private:
    // What the files of the folder hold, but those named.
    static long long folderBytes(const QString& path, const QStringList& listLeftOut) {
        // Looks at the folder itself and not into subfolders. Hidden files are included, so
        // nothing the log leaves there under a dotted name escapes the sum.
        long long total = 0;
        for (const QFileInfo& info : QDir(path).entryInfoList(QDir::Files | QDir::Hidden)) {
            total += listLeftOut.contains(info.fileName()) ? 0 : info.size();
        }
        return total;
    }

    // Takes a full path, for tests with a folder of their own. A file that cannot be opened gives
    // an empty list, just like an empty file, so first() and last() need a line to be there. The
    // newline at the end of the file adds no entry.
    static QStringList ReadLines(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    // The same for a log in m_dir, given by name alone.
    QStringList readLines(const QString& name) {
        QFile f(m_dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    // Created with the test object and removed with it, so it outlives the temporary folders of
    // the single tests and is where the log points between them. Lines gather here from test to
    // test.
    QTemporaryDir m_dir;
};

// Supplies a main() with a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TestQZLog)
#include "tst_qzlog.moc"
