// Decoding of the camera answers: the camera information (SD-card state, the UTC rule by device type,
// model and region, camera off) and the two recording-list layouts, with invalid dates and short answers;
// the region of an answer arriving on an engine thread is the one the main thread set, not a file read.

#include <QTest>

#include <cstring>
#include <thread>

#include "CameraResultFunc.h"
#include "GlobalSetting.h"
#include "PBaseCameraStateMgr.h"
#include "RecordingPBase.h"
#include "RegionLanguageMgr.h"

namespace {

// Starts from zeros and sets only the bytes the decoder tests depend on. iSize must be at least
// 15, because bytes up to 14 are written without a check; the shorter answer in the table is
// therefore built by hand.
QByteArray cameraInfo(int iTF, int iDeviceType, int iByte9, int iByte14, int iOff, int iSize = 64) {
    QByteArray data(iSize, '\0');
    data[2] = char(iTF);
    data[8] = char(iDeviceType);
    data[9] = char(iByte9);
    data[14] = char(iByte14);
    // A 40-byte answer ends before byte 48, so iOff is dropped and the row tests a missing field.
    if (iSize > 48) {
        data[48] = char(iOff);
    }
    return data;
}

// Writes in the byte order of the host. memcpy has no alignment requirement, and the caller keeps
// the offset and its two bytes inside the array.
void put16(QByteArray& data, int iOffset, quint16 value) {
    std::memcpy(data.data() + iOffset, &value, 2);
}

void put32(QByteArray& data, int iOffset, quint32 value) {
    std::memcpy(data.data() + iOffset, &value, 4);
}

// The length is 32 bits wide here even though one of the two layouts carries only its lower 16
// bits.
struct Entry {
    int year, month, day, hour, minute, second;
    quint32 length;
};

// Builds a 12-byte header followed by 12 bytes for each entry, so two entries take 36 bytes. bEnd
// counts only for the layout that is not RAZ, as the RAZ header gets no end mark. An iCount of
// zero or more replaces the true count in the header without changing the payload, which lets a
// row claim more entries than it holds.
QByteArray recordList(bool bRaz, const QList<Entry>& entries, bool bEnd = true, int iCount = -1) {
    QByteArray data(12 + 12 * entries.size(), '\0');
    const int count = iCount < 0 ? entries.size() : iCount;
    if (bRaz) {
        // The RAZ header has a 16-bit count at its start; the other one has an end mark in byte 9
        // and an 8-bit count in byte 10.
        put16(data, 0, quint16(count));
    } else {
        data[9] = bEnd ? 1 : 0;
        data[10] = char(count);
    }
    for (int i = 0; i < entries.size(); ++i) {
        // The second entry starts at byte 24: year in 24 and 25, month 26, day 27, hour 29, minute
        // 30, second 31. Byte 28 stays zero.
        const int o = 12 + 12 * i;
        const Entry& e = entries[i];
        put16(data, o, quint16(e.year));
        data[o + 2] = char(e.month);
        data[o + 3] = char(e.day);
        data[o + 5] = char(e.hour);
        data[o + 6] = char(e.minute);
        data[o + 7] = char(e.second);
        if (bRaz) {
            // The RAZ length fills the last four bytes of the entry, the other layout's only the
            // last two.
            put32(data, o + 8, e.length);
        } else {
            put16(data, o + 10, quint16(e.length));
        }
    }
    return data;
}

}  // namespace

class TestCameraResultFunc : public QObject {
    Q_OBJECT

private slots:
    // The model and the region are inputs next to the bytes; the columns from "decoded" on are
    // expectations. When decoding must fail, the last three are not compared.
    void cameraInformation_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("model");
        QTest::addColumn<bool>("regionTW");
        QTest::addColumn<bool>("decoded");
        QTest::addColumn<int>("tf");
        QTest::addColumn<bool>("utc");
        QTest::addColumn<bool>("off");
        QTest::newRow("other region: always UTC")
            << cameraInfo(3, 7, 0, 0, 0) << 2 << false << true << 3 << true << false;
        QTest::newRow("other region, listed type: UTC")
            << cameraInfo(3, 14, 0, 0, 0) << 2 << false << true << 3 << true << false;
        // Byte 14 is set against byte 9, so a decoder that read the wrong one would answer UTC and
        // fail the row.
        QTest::newRow("TW, listed type, byte 9 clear")
            << cameraInfo(1, 20, 0, 1, 0) << 2 << true << true << 1 << false << false;
        QTest::newRow("TW, listed type, byte 9 set")
            << cameraInfo(1, 40, 1, 0, 0) << 2 << true << true << 1 << true << false;
        // Type 7 alone would read byte 14, which is clear here; model 1 makes byte 9 decide.
        QTest::newRow("TW, model 1 reads byte 9")
            << cameraInfo(1, 7, 1, 0, 0) << 1 << true << true << 1 << true << false;
        QTest::newRow("TW, type 0 reads byte 9")
            << cameraInfo(1, 0, 0, 1, 0) << 5 << true << true << 1 << false << false;
        // The reverse of the listed types: byte 9 is clear and byte 14 set, and the answer has to
        // be UTC.
        QTest::newRow("TW, other type reads byte 14")
            << cameraInfo(1, 7, 0, 1, 0) << 5 << true << true << 1 << true << false;
        QTest::newRow("camera off") << cameraInfo(5, 7, 0, 0, 1) << 2 << false << true << 5 << true << true;
        // Only the value 1 means off; 2 leaves the camera on.
        QTest::newRow("byte 48 another value") << cameraInfo(5, 7, 0, 0, 2) << 2 << false << true << 5 << true << false;
        QTest::newRow("no byte 48: not off")
            << cameraInfo(5, 7, 0, 0, 1, 40) << 2 << false << true << 5 << true << false;
        QTest::newRow("too short") << QByteArray(10, '\x01') << 2 << false << false << 0 << true << false;
    }
    void cameraInformation() {
        QFETCH(QByteArray, data);
        QFETCH(int, model);
        QFETCH(bool, regionTW);
        QFETCH(bool, decoded);
        STRU_CAMERA_INFO_ANSWER answer;
        QCOMPARE(globalDecodeCameraInfo(data.constData(), data.size(), model, regionTW, &answer), decoded);
        if (decoded) {
            // QTEST compares with the column of that name and needs the same type, hence the cast
            // to int.
            QTEST(int(answer.cTFState), "tf");
            QTEST(answer.bRecordTimeUTC, "utc");
            QTEST(answer.bCameraOff, "off");
        }
    }

    // The camera information answered on an engine thread follows the region the main thread set last,
    // without reading the settings file (which another program may have changed meanwhile).
    void cameraInformationOnTheEngineThread() {
        CRecordingPBase engine;
        CPBaseCameraStateMgr::CreateInstance(&engine);
        const std::string strCamera = "RAZ-100001-DEMOA";
        // The answer callback receives the id, a result and the bytes but no model, so the model
        // is stored for this id beforehand.
        globalSetCameraAnswerModel(strCamera, 2);
        // A listed device type with byte 9 clear: local times in Taiwan, UTC elsewhere.
        const QByteArray data = cameraInfo(1, 20, 0, 1, 0);
        // Decodes on a thread of its own and joins it before reading the flag, so the result
        // belongs to this answer and not to an earlier one.
        const auto answer = [&] {
            std::thread([&] {
                CCameraResultFunc::OnGetCameraInfoResultFunc(strCamera, 0, data.constData(), int(data.size()));
            }).join();
            return globalIsCameraRecordTimeUTC(strCamera);
        };
        CRegionLanguageMgr* pRegions = CRegionLanguageMgr::GetInstance();
        // An index into the region list; the name check on the next line fails if the list is
        // reordered.
        const int iTW = 3;
        QCOMPARE(pRegions->GetRegionName(iTW), QString("台灣"));
        pRegions->SetCurRegion(iTW);
        // The setting is written after SetCurRegion() so that the file contradicts the region in
        // memory. Here memory says Taiwan and the file Europe, and local time is expected; the
        // second half swaps them and expects UTC. Reading the file would turn both results round.
        globalWriteSetting(QStringLiteral(DEF_SETTING_KEY_CURLOCATION), QStringLiteral("Europe"));
        QVERIFY(!answer());
        pRegions->SetCurRegion(0);
        globalWriteSetting(QStringLiteral(DEF_SETTING_KEY_CURLOCATION), QStringLiteral("TW"));
        QVERIFY(answer());
    }

    void recordLists_data() {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("raz");
        QTest::addColumn<bool>("utc");
        QTest::addColumn<QStringList>("expected");  // "start(local, ISO)=length"
        QTest::addColumn<bool>("end");
        const auto local = [](int y, int mo, int d, int h, int mi, int s) {
            return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime).toString(Qt::ISODate);
        };
        // Converts the UTC start to local time, as recordLists() does with the map's keys, so the
        // rows hold in whatever time zone the test runs.
        const auto utc = [](int y, int mo, int d, int h, int mi, int s) {
            return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC).toLocalTime().toString(Qt::ISODate);
        };
        // The second length does not fit into 16 bits: the RAZ rows keep 70000, the TUTK row gets
        // 70000 - 65536 = 4464.
        const QList<Entry> two{{2017, 3, 1, 10, 0, 0, 600}, {2017, 3, 1, 11, 30, 15, 70000}};
        // The RAZ rows expect the end although their data carries no end mark: a RAZ answer counts
        // as the whole list.
        QTest::newRow("RAZ layout, local times")
            << recordList(true, two) << true << false
            << QStringList{local(2017, 3, 1, 10, 0, 0) + "=600", local(2017, 3, 1, 11, 30, 15) + "=70000"} << true;
        QTest::newRow("RAZ layout, UTC times")
            << recordList(true, two) << true << true
            << QStringList{utc(2017, 3, 1, 10, 0, 0) + "=600", utc(2017, 3, 1, 11, 30, 15) + "=70000"} << true;
        QTest::newRow("TUTK layout, 16-bit lengths, not the last part")
            << recordList(false, two, false) << false << false
            << QStringList{local(2017, 3, 1, 10, 0, 0) + "=600", local(2017, 3, 1, 11, 30, 15) + "=4464"} << false;
        // A bare 12-byte header is a valid answer, and its end mark still has to be reported.
        QTest::newRow("empty TUTK part that ends the list")
            << recordList(false, {}, true) << false << false << QStringList() << true;
        // An impossible date drops its own entry only; the one after it is still decoded.
        QTest::newRow("30 February left out")
            << recordList(true, {{2017, 2, 30, 10, 0, 0, 5}, {2017, 3, 2, 8, 0, 0, 9}}) << true << false
            << QStringList{local(2017, 3, 2, 8, 0, 0) + "=9"} << true;
        QTest::newRow("hour 24 and zero length left out")
            << recordList(false, {{2017, 3, 2, 24, 0, 0, 5}, {2017, 3, 2, 8, 0, 0, 0}, {2017, 3, 2, 9, 0, 0, 7}})
            << false << false << QStringList{local(2017, 3, 2, 9, 0, 0) + "=7"} << true;
        // The header claims 40 entries but the payload holds one, so decoding has to stop at the
        // end of the data.
        QTest::newRow("count beyond the payload") << recordList(true, {{2017, 3, 2, 8, 0, 0, 9}}, true, 40) << true
                                                  << false << QStringList{local(2017, 3, 2, 8, 0, 0) + "=9"} << true;
        // The map is keyed by start time, so the second entry replaces the first instead of adding
        // a recording.
        QTest::newRow("same start twice: the later length")
            << recordList(false, {{2017, 3, 2, 8, 0, 0, 9}, {2017, 3, 2, 8, 0, 0, 12}}) << false << false
            << QStringList{local(2017, 3, 2, 8, 0, 0) + "=12"} << true;
    }
    void recordLists() {
        QFETCH(QByteArray, data);
        QFETCH(bool, raz);
        QFETCH(bool, utc);
        QFETCH(QStringList, expected);
        QMap<QDateTime, uint> map;
        // Starts as false, so an expected true can come only from the decoder.
        bool bEnd = false;
        QVERIFY(globalDecodeVideoRecordList(data.constData(), data.size(), raz, utc, &map, &bEnd));
        QStringList got;
        // QMap iterates in ascending key order, so the expected lists are written by start time.
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            got << it.key().toLocalTime().toString(Qt::ISODate) + "=" + QString::number(it.value());
        }
        QCOMPARE(got, expected);
        QTEST(bEnd, "end");
    }

    void shortRecordListDropped() {
        QMap<QDateTime, uint> map;
        bool bEnd = false;
        // Eleven bytes are one short of the header. The temporary array lives until the call has
        // returned, so its pointer stays valid.
        QVERIFY(!globalDecodeVideoRecordList(QByteArray(11, '\0').constData(), 11, true, false, &map, &bEnd));
        QVERIFY(!globalDecodeVideoRecordList(nullptr, 0, false, false, &map, &bEnd));
    }

    // The UTC flag of one camera does not change another camera's.
    void utcFlagPerCamera() {
        // The two cameras get opposite values, so a single shared flag would fail one of the
        // checks. An id that was never set reads as false, meaning local times.
        globalSetCameraRecordTimeUTC("camA", true);
        globalSetCameraRecordTimeUTC("camB", false);
        QVERIFY(globalIsCameraRecordTimeUTC("camA"));
        QVERIFY(!globalIsCameraRecordTimeUTC("camB"));
        QVERIFY(!globalIsCameraRecordTimeUTC("unknown"));
    }
};

QTEST_MAIN(TestCameraResultFunc)
#include "tst_cameraresultfunc.moc"
