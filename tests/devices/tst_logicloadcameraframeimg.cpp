// The last-frame image loader on its worker thread with real files in the user's folder: frames of both
// pixel kinds become a PNG and a 174 x 98 thumbnail and reach the rows; short frames are refused; the
// masked-frame cache keeps the last four cameras; requests for cameras without a frame answer nothing;
// the pictures of cameras that left the account are deleted; the built-in backgrounds.

#include <QFile>
#include <QList>
#include <QPair>
#include <QTest>

#include "GlobalSetting.h"
#include "LogicLoadCameraFrameImg.h"

namespace {

const qint64 kUserId = 4242;

QByteArray Rgb32Frame(int w, int h, QColor colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return QByteArray(reinterpret_cast<const char*>(image.constBits()), int(image.sizeInBytes()));
}

QByteArray I420Frame(int w, int h, uchar y) {
    QByteArray data(w * h * 3 / 2, char(128));
    std::fill(data.begin(), data.begin() + w * h, char(y));
    return data;
}

// The row pictures the loader sends, recorded on the test's thread. The loader sends them from its worker
// thread, where a QSignalSpy would append to its list while the test reads that list here.
class CRowPictures : public QObject {
public:
    explicit CRowPictures(CLogicLoadCameraFrameImg* pLogic) {
        connect(pLogic, &CLogicLoadCameraFrameImg::signal_updateDeviceListItemBKImg, this,
                [this](const QString& strUid, const QImage& image) { m_list.append({strUid, image}); });
    }
    int size() const { return m_list.size(); }
    const QPair<QString, QImage>& last() const { return m_list.last(); }
    // Waits for one more picture.
    bool wait(int iTimeoutMs) {
        const int iBefore = m_list.size();
        return QTest::qWaitFor([&] { return m_list.size() > iBefore; }, iTimeoutMs);
    }

private:
    QList<QPair<QString, QImage>> m_list;
};

}  // namespace

class TestLogicLoadCameraFrameImg : public QObject {
    Q_OBJECT

    CLogicLoadCameraFrameImg* m_pLogic = nullptr;

    // Saves a frame and waits for the row picture it brings.
    bool SaveAndWait(const QString& strUid, const QByteArray& data, int w, int h, bool bYuv) {
        CRowPictures pictures(m_pLogic);
        m_pLogic->SaveCameraOneFrame(strUid, data, w, h, bYuv);
        return pictures.wait(10000) && pictures.last().first == strUid;
    }

private slots:
    void init() {
        m_pLogic = new CLogicLoadCameraFrameImg;
        m_pLogic->Reload(kUserId);
    }
    void cleanup() {
        m_pLogic->StopThread();
        delete m_pLogic;
    }

    void framesBecomeFilesAndRowPictures_data() {
        QTest::addColumn<bool>("yuv");
        QTest::newRow("32-bit pixels") << false;
        QTest::newRow("I420") << true;
    }
    void framesBecomeFilesAndRowPictures() {
        QFETCH(bool, yuv);
        const QString uid = yuv ? "RAZ-1-YUV" : "RAZ-1-RGB";
        CRowPictures pictures(m_pLogic);
        m_pLogic->SaveCameraOneFrame(uid, yuv ? I420Frame(64, 36, 235) : Rgb32Frame(64, 36, Qt::white), 64, 36, yuv);
        QVERIFY(pictures.wait(10000));
        const QImage row = pictures.last().second;
        QCOMPARE(row.size(), QSize(174, 98));
        const QImage full(globalGetLastFrameImagePath(kUserId, uid));
        QCOMPARE(full.size(), QSize(64, 36));
        // The file holds the clean picture, the row the masked one.
        QVERIFY(full.pixelColor(10, 10).lightness() > 230);
        QVERIFY(row.pixelColor(87, 90).lightness() < full.pixelColor(10, 10).lightness());
        QCOMPARE(QImage(globalGetLastFrameThumbPath(kUserId, uid)).size(), QSize(174, 98));

        // A later request reads the thumbnail back (the answer may come before the call returns).
        const int iBefore = pictures.size();
        m_pLogic->RequestBkImg(DEF_FRAMEIMG_KIND_DEVICELISTITEM, uid);
        QTRY_VERIFY_WITH_TIMEOUT(pictures.size() > iBefore, 10000);
        QCOMPARE(pictures.last().first, uid);
        QImage masked;
        QVERIFY(m_pLogic->IsRequestPending(DEF_FRAMEIMG_KIND_CAMERASHOWFAIL, uid, &masked));
        QCOMPARE(masked.size(), QSize(64, 36));
        QVERIFY(!m_pLogic->IsRequestPending(DEF_FRAMEIMG_KIND_DEVICELISTITEM, uid, &masked));
    }

    void shortFramesAreRefused() {
        CRowPictures pictures(m_pLogic);
        m_pLogic->SaveCameraOneFrame("RAZ-2-SHORT", Rgb32Frame(64, 35, Qt::white), 64, 36, false);
        m_pLogic->SaveCameraOneFrame("RAZ-2-SHORTYUV", I420Frame(64, 36, 200).left(64 * 36), 64, 36, true);
        // Requests run in order: the picture of a good frame after them means both were handled.
        QVERIFY(SaveAndWait("RAZ-2-GOOD", Rgb32Frame(8, 8, Qt::red), 8, 8, false));
        QCOMPARE(pictures.size(), 1);
        QVERIFY(!QFile::exists(globalGetLastFrameImagePath(kUserId, "RAZ-2-SHORT")));
        QVERIFY(!QFile::exists(globalGetLastFrameImagePath(kUserId, "RAZ-2-SHORTYUV")));
    }

    void aCameraWithoutAFrameGetsNothing() {
        CRowPictures pictures(m_pLogic);
        m_pLogic->RequestBkImg(DEF_FRAMEIMG_KIND_DEVICELISTITEM, "RAZ-3-NEVER");
        QVERIFY(SaveAndWait("RAZ-3-BARRIER", Rgb32Frame(8, 8, Qt::red), 8, 8, false));
        QCOMPARE(pictures.size(), 1);
    }

    void maskedFrameCacheKeepsTheLastFour() {
        m_pLogic->ClearPendingRequests();
        for (int i = 1; i <= 5; ++i) {
            QVERIFY(SaveAndWait(QString("RAZ-4-CAM%1").arg(i), Rgb32Frame(8, 8, Qt::blue), 8, 8, false));
        }
        QImage image;
        QVERIFY(!m_pLogic->IsRequestPending(DEF_FRAMEIMG_KIND_CAMERASHOWFAIL, "RAZ-4-CAM1", &image));
        for (int i = 2; i <= 5; ++i) {
            QVERIFY(
                m_pLogic->IsRequestPending(DEF_FRAMEIMG_KIND_CAMERASHOWFAIL, QString("RAZ-4-CAM%1").arg(i), &image));
        }
        // A second frame of a cached camera replaces its picture and evicts nothing.
        QVERIFY(SaveAndWait("RAZ-4-CAM2", Rgb32Frame(16, 16, Qt::green), 16, 16, false));
        QVERIFY(m_pLogic->IsRequestPending(DEF_FRAMEIMG_KIND_CAMERASHOWFAIL, "RAZ-4-CAM2", &image));
        QCOMPARE(image.size(), QSize(16, 16));
        QVERIFY(m_pLogic->IsRequestPending(DEF_FRAMEIMG_KIND_CAMERASHOWFAIL, "RAZ-4-CAM3", &image));
        m_pLogic->ClearPendingRequests();
        QVERIFY(!m_pLogic->IsRequestPending(DEF_FRAMEIMG_KIND_CAMERASHOWFAIL, "RAZ-4-CAM5", &image));
    }

    // A picture kept in memory for one account is not handed to the next one, even for the same camera.
    void anotherAccountGetsNoPictureOfTheFirst() {
        QVERIFY(SaveAndWait("RAZ-6-SHARED", Rgb32Frame(8, 8, Qt::red), 8, 8, false));
        QImage image;
        QVERIFY(m_pLogic->IsRequestPending(DEF_FRAMEIMG_KIND_CAMERASHOWFAIL, "RAZ-6-SHARED", &image));
        m_pLogic->Reload(kUserId + 1);
        // Requests run in order: the barrier's picture means the account change was handled before it.
        QVERIFY(SaveAndWait("RAZ-6-BARRIER", Rgb32Frame(8, 8, Qt::red), 8, 8, false));
        QVERIFY(!m_pLogic->IsRequestPending(DEF_FRAMEIMG_KIND_CAMERASHOWFAIL, "RAZ-6-SHARED", &image));
    }

    void picturesOfCamerasThatLeftAreDeleted() {
        QVERIFY(SaveAndWait("RAZ-5-STAYS", Rgb32Frame(8, 8, Qt::red), 8, 8, false));
        QVERIFY(SaveAndWait("RAZ-5-GOES", Rgb32Frame(8, 8, Qt::red), 8, 8, false));
        m_pLogic->UpdateLastFrames({"RAZ-5-STAYS"});
        // Requests run in order: the barrier's picture means the clean-up, picture and thumbnail, was done.
        QVERIFY(SaveAndWait("RAZ-5-BARRIER", Rgb32Frame(8, 8, Qt::red), 8, 8, false));
        QVERIFY(!QFile::exists(globalGetLastFrameImagePath(kUserId, "RAZ-5-GOES")));
        QVERIFY(!QFile::exists(globalGetLastFrameThumbPath(kUserId, "RAZ-5-GOES")));
        QVERIFY(QFile::exists(globalGetLastFrameImagePath(kUserId, "RAZ-5-STAYS")));
    }

    void builtInBackgrounds() {
        for (int kind = 0; kind < 8; ++kind) {
            QVERIFY2(!m_pLogic->GetGroupBkImg(kind).isNull(), qPrintable(QString::number(kind)));
        }
        QVERIFY(m_pLogic->GetGroupBkImg(8).isNull());
        QVERIFY(m_pLogic->GetGroupBkImg(-1).isNull());
        // Kind 2 is kind 3 under the mask.
        const QImage masked = m_pLogic->GetGroupBkImg(2);
        const QImage clean = m_pLogic->GetGroupBkImg(3);
        QVERIFY(masked.pixelColor(10, 180).lightness() < clean.pixelColor(10, 180).lightness());
    }
};

QTEST_MAIN(TestLogicLoadCameraFrameImg)
#include "tst_logicloadcameraframeimg.moc"
