// The thumbnail browser offscreen with the real thumbnail store against the simulated service: the
// periods of the day and the grid's layout, decrypted pictures at 92 x 52 and the placeholder of an
// expired one, pictures asked only for painted items, the day buttons at the ends of the valid range, the
// day picker, stale answers (another camera or day) and the two ways of closing.

#include <QAccessible>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QJsonArray>
#include <QJsonObject>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QUrl>

#include "CloudWatchDoubles.h"
#include "FakeInterfaceMgr.h"
#include "LogicCloudStorageImage.h"
#include "QZRecordingDoubles.h"
#include "ScreenShot.h"
#include "SimService.h"
#include "SimSession.h"
#include "UICalendarSelectValidDate.h"
#include "UICloudStorageImageShow.h"

namespace {

const qint64 kUserId = 1000001;
const char* const kCamera = "RAZ-100001-DEMOA";
const QColor kPlaceholderColour(10, 200, 30);

// The watch page as the store sees it: it hands out the browser under test.
class CBrowserWatch : public CRecordingCloudWatch {
public:
    using CRecordingCloudWatch::CRecordingCloudWatch;
    IUIQZCloudStorageImagesShow* GetImageBrowser() override { return m_pBrowser.data(); }
    QPointer<CUICloudStorageImageShow> m_pBrowser;
};

// The frame-image logic with a plain green default device picture.
class CPlaceholderFrames : public CRecordingFrameImages {
public:
    using CRecordingFrameImages::CRecordingFrameImages;
    QImage GetGroupBkImg(int) override {
        QImage image(92, 52, QImage::Format_RGB32);
        image.fill(kPlaceholderColour);
        return image;
    }
};

QDate dayOf(int iOffset) {
    return QDate::currentDate().addDays(iOffset);
}

QJsonObject thumbnail(int iDay, const QString& strTime, int iExpiresIn = 3600) {
    return QJsonObject{{"day", iDay}, {"time", strTime}, {"type", 1}, {"expires_in", iExpiresIn}};
}

uint secondsOf(int iDay, const QString& strTime) {
    return uint(QDateTime(dayOf(iDay), QTime::fromString(strTime, "hh:mm:ss")).toSecsSinceEpoch());
}

QList<CUICloudStorageImageShowItemImage*> imageItems(QGraphicsScene* pScene) {
    QList<CUICloudStorageImageShowItemImage*> list;
    for (QGraphicsItem* pItem : pScene->items(Qt::AscendingOrder)) {
        if (auto* pImage = dynamic_cast<CUICloudStorageImageShowItemImage*>(pItem)) {
            list << pImage;
        }
    }
    return list;
}

QList<CUICloudStorageImageShowItemTime*> headerItems(QGraphicsScene* pScene) {
    QList<CUICloudStorageImageShowItemTime*> list;
    for (QGraphicsItem* pItem : pScene->items(Qt::AscendingOrder)) {
        if (auto* pHeader = dynamic_cast<CUICloudStorageImageShowItemTime*>(pItem)) {
            list << pHeader;
        }
    }
    std::sort(list.begin(), list.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
    return list;
}

bool near(QColor a, QColor b) {
    return qAbs(a.red() - b.red()) <= 12 && qAbs(a.green() - b.green()) <= 12 && qAbs(a.blue() - b.blue()) <= 12;
}

// The box of what the widget shows over its ground (the colour of its top left pixel), in its coordinates;
// null for a blank widget.
QRect inkOverGround(QWidget* pWidget) {
    const QImage image = pWidget->grab().toImage();
    const QColor ground = image.pixelColor(0, 0);
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!near(image.pixelColor(x, y), ground)) {
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

}  // namespace

class TestUICloudStorageImageShow : public QObject {
    Q_OBJECT

    CSimService m_sim;
    QStringList m_log;
    CFakeInterfaceMgr* m_pRegistry = nullptr;
    CBrowserWatch* m_pWatch = nullptr;
    CPlaceholderFrames* m_pFrames = nullptr;
    CLogicCloudStorageImage* m_pImages = nullptr;
    CRecordingCloudHttp* m_pHttp = nullptr;

    // Opens a browser and waits until the store's first answer has built its page.
    CUICloudStorageImageShow* open(QDate firstDay, QDate lastDay, QDate day) {
        auto* pBrowser = new CUICloudStorageImageShow(kCamera, QString(), firstDay, lastDay, day, nullptr);
        m_pWatch->m_pBrowser = pBrowser;
        pBrowser->show();
        return pBrowser;
    }
    static bool shows(CUICloudStorageImageShow* pBrowser, int iPage) {
        return QTest::qWaitFor([&] { return pBrowser->Stacked()->currentIndex() == iPage; }, 20000);
    }
    // How often the service was asked for each picture of the items.
    QMap<QString, int> pictureRequests(const QList<CUICloudStorageImageShowItemImage*>& items) {
        QSet<QString> paths;
        for (CUICloudStorageImageShowItemImage* pItem : items) {
            paths.insert(QUrl(pItem->Row().imageUrl).path());
        }
        QMap<QString, int> map;
        for (const QJsonValue& request : m_sim.Requests()) {
            const QString strPath = request["path"].toString();
            if (paths.contains(strPath)) {
                ++map[strPath];
            }
        }
        return map;
    }

private slots:
    void initTestCase() {
        QVERIFY(m_sim.Start());
        QVERIFY(!m_sim.WriteClientConfig(3000).isEmpty());
        QCOMPARE(globalUseSimAccount(m_sim).userid, kUserId);
        // Day -1: 11 in the evening (from 18:00:00 to 23:59:59), 2 in the morning (one expired), one at
        // midnight; day -2: 40 in the evening, more lines than the view shows; day -3: one.
        QJsonArray thumbnails;
        for (const char* szTime : {"18:00:00", "18:30:00", "19:00:00", "19:30:00", "20:00:00", "20:30:00", "21:00:00",
                                   "21:30:00", "22:00:00", "23:00:00", "23:59:59"}) {
            thumbnails.append(thumbnail(-1, szTime));
        }
        thumbnails.append(thumbnail(-1, "08:00:05"));
        thumbnails.append(thumbnail(-1, "09:00:00", -10));
        thumbnails.append(thumbnail(-1, "00:00:00"));
        for (int i = 0; i < 40; ++i) {
            thumbnails.append(thumbnail(-2, QTime(18, 0).addSecs(i * 60).toString("hh:mm:ss")));
        }
        thumbnails.append(thumbnail(-3, "10:00:30"));
        QJsonObject cloud = m_sim.Section("cloud").toObject();
        QJsonObject camera = cloud[kCamera].toObject();
        camera["thumbnails"] = thumbnails;
        cloud[kCamera] = camera;
        QVERIFY(m_sim.SetSection("cloud", cloud));

        m_pRegistry = new CFakeInterfaceMgr;
        m_pWatch = new CBrowserWatch(&m_log);
        m_pFrames = new CPlaceholderFrames(&m_log);
        m_pImages = new CLogicCloudStorageImage;
        m_pImages->SetUserId(kUserId);
        m_pHttp = new CRecordingCloudHttp(&m_log, m_pImages);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEWATCH, static_cast<IUIQZCloudStorageWatch*>(m_pWatch));
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_LOGICLOADCAMERAFRAMEIMG, m_pFrames);
        m_pRegistry->Register(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGEHTTP, m_pHttp);
    }
    void cleanupTestCase() {
        delete m_pHttp;
        delete m_pImages;
        delete m_pRegistry;
        delete m_pFrames;
        delete m_pWatch;
    }
    void cleanup() {
        delete m_pWatch->m_pBrowser.data();
        // Nothing of the store runs into the next test.
        QVERIFY(QTest::qWaitFor([&] { return !m_pImages->IsBusy(); }, 20000));
    }

    void periods_data() {
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("period");
        QTest::newRow("18:00:00 opens the evening") << 0 << "18:00:00" << 0;
        QTest::newRow("23:59:59 is still evening") << 0 << "23:59:59" << 0;
        QTest::newRow("17:59:59 afternoon") << 0 << "17:59:59" << 1;
        QTest::newRow("12:00:00 afternoon") << 0 << "12:00:00" << 1;
        QTest::newRow("06:00:00 morning") << 0 << "06:00:00" << 2;
        QTest::newRow("00:00:00 early morning") << 0 << "00:00:00" << 3;
        QTest::newRow("the next day's midnight") << 1 << "00:00:00" << -1;
        QTest::newRow("the day before") << -1 << "23:59:59" << -1;
    }
    void periods() {
        QFETCH(int, day);
        QFETCH(QString, time);
        QFETCH(int, period);
        QCOMPARE(globalCloudImagePeriodOf(dayOf(-1), secondsOf(-1 + day, time)), period);
    }

    // 11 evening thumbnails take lines of 5, 5 and 1; the next header starts 62 px below the last line's
    // top, and after a line of 2 again 62 px below.
    void gridLayout() {
        CUICloudStorageImageShow* pBrowser = open(dayOf(-5), dayOf(0), dayOf(-1));
        QVERIFY(shows(pBrowser, CUICloudStorageImageShow::kPageContent));
        QCOMPARE(pBrowser->SelectDateButton()->text(), dayOf(-1).toString("MM-dd"));
        const QList<CUICloudStorageImageShowItemTime*> headers = headerItems(pBrowser->Scene());
        QCOMPARE(headers.size(), 3);
        QCOMPARE(headers[0]->Name(), QString("Evening"));
        QCOMPARE(headers[0]->Range(), QString("18:00-24:00"));
        QCOMPARE(headers[1]->Name(), QString("Morning"));
        QCOMPARE(headers[1]->Range(), QString("06:00-12:00"));
        QCOMPARE(headers[2]->Name(), QString("Early morning"));
        QCOMPARE(headers[2]->Range(), QString("00:00-06:00"));
        QCOMPARE(headers[0]->pos(), QPointF(0, 0));
        QCOMPARE(headers[1]->pos(), QPointF(0, 149 + 62));
        QCOMPARE(headers[2]->pos(), QPointF(0, 246 + 62));

        QMap<int, QList<qreal>> lines;  // y -> x of the items in that line
        QMap<uint, QPointF> positions;
        for (CUICloudStorageImageShowItemImage* pItem : imageItems(pBrowser->Scene())) {
            lines[int(pItem->y())] << pItem->x();
            positions.insert(pItem->Row().time, pItem->pos());
        }
        QCOMPARE(lines.keys(), (QList<int>{35, 92, 149, 246, 343}));
        QCOMPARE(lines[35].size(), 5);
        QCOMPARE(lines[92].size(), 5);
        QCOMPARE(lines[149], QList<qreal>{0});
        QCOMPARE(lines[246].size(), 2);
        std::sort(lines[35].begin(), lines[35].end());
        QCOMPARE(lines[35], (QList<qreal>{0, 97, 194, 291, 388}));
        // Newest first: 23:59:59 opens the evening, 18:00:00 closes it; midnight is early morning.
        QCOMPARE(positions[secondsOf(-1, "23:59:59")], QPointF(0, 35));
        QCOMPARE(positions[secondsOf(-1, "18:00:00")], QPointF(0, 149));
        QCOMPARE(positions[secondsOf(-1, "00:00:00")], QPointF(0, 343));
        QCOMPARE(imageItems(pBrowser->Scene()).first()->boundingRect(), QRectF(0, 0, 92, 52));
        globalSaveTestWidgetShot(pBrowser, "cloud-image-browser");
    }

    // Pictures are decrypted and drawn at 92 x 52 with the fixture's colours; an expired address keeps
    // the placeholder.
    void pictures() {
        CUICloudStorageImageShow* pBrowser = open(dayOf(-5), dayOf(0), dayOf(-1));
        QVERIFY(shows(pBrowser, CUICloudStorageImageShow::kPageContent));
        CUICloudStorageImageShowItemImage* pGood = nullptr;
        CUICloudStorageImageShowItemImage* pExpired = nullptr;
        for (CUICloudStorageImageShowItemImage* pItem : imageItems(pBrowser->Scene())) {
            if (pItem->Row().time == secondsOf(-1, "20:00:00")) {
                pGood = pItem;
            } else if (pItem->Row().time == secondsOf(-1, "09:00:00")) {
                pExpired = pItem;
            }
        }
        QVERIFY(pGood && pExpired);
        QTRY_COMPARE_WITH_TIMEOUT(pGood->LoadState(), int(CUICloudStorageImageShowItemImage::kAnswered), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(pExpired->LoadState(), int(CUICloudStorageImageShowItemImage::kAnswered), 20000);
        QCOMPARE(pGood->Picture().size(), QSize(92, 52));
        QVERIFY(pExpired->Picture().isNull());

        const QImage fixture = QImage(CSimService::ProgramFolder() + "/sim-fixtures/media/user_photo.png")
                                   .scaled(92, 52, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QVERIFY(!fixture.isNull());
        QGraphicsView* pView = pBrowser->View();
        const auto shown = [&](CUICloudStorageImageShowItemImage* pItem, QPoint ptInItem) {
            const QImage grab = pView->viewport()->grab().toImage();
            return grab.pixelColor(pView->mapFromScene(pItem->mapToScene(QPointF(ptInItem))));
        };
        for (const QPoint& pt : {QPoint(20, 15), QPoint(46, 26), QPoint(80, 45)}) {
            QVERIFY2(near(shown(pGood, pt), fixture.pixelColor(pt)),
                     qPrintable(QString("at %1,%2: %3 against %4")
                                    .arg(pt.x())
                                    .arg(pt.y())
                                    .arg(shown(pGood, pt).name(), fixture.pixelColor(pt).name())));
            QVERIFY(near(shown(pExpired, pt), kPlaceholderColour));
        }
        globalSaveTestWidgetShot(pBrowser, "cloud-image-browser-pictures");
    }

    // Only the items the view painted are asked for; scrolling down asks for the rest, each once.
    void picturesOnlyForPaintedItems() {
        QVERIFY(m_sim.ClearRequests());
        CUICloudStorageImageShow* pBrowser = open(dayOf(-5), dayOf(0), dayOf(-2));
        QVERIFY(shows(pBrowser, CUICloudStorageImageShow::kPageContent));
        const QList<CUICloudStorageImageShowItemImage*> items = imageItems(pBrowser->Scene());
        QCOMPARE(items.size(), 40);
        // Every asked item's picture was fetched once, and no other.
        const auto asked = [&] {
            QMap<QString, int> map;
            for (CUICloudStorageImageShowItemImage* pItem : items) {
                if (pItem->LoadState() != CUICloudStorageImageShowItemImage::kNotAsked) {
                    map.insert(QUrl(pItem->Row().imageUrl).path(), 1);
                }
            }
            return map;
        };
        QTRY_VERIFY_WITH_TIMEOUT(!asked().isEmpty() && pictureRequests(items) == asked(), 20000);
        const int iFirstView = int(asked().size());
        QVERIFY2(iFirstView < 40, qPrintable(QString::number(iFirstView)));
        // Items wholly in the view were asked for, items clear of it (beyond the view's few pixels of
        // painting margin) were not.
        const QRectF shown = pBrowser->View()->mapToScene(pBrowser->View()->viewport()->rect()).boundingRect();
        for (CUICloudStorageImageShowItemImage* pItem : items) {
            const bool bAsked = pItem->LoadState() != CUICloudStorageImageShowItemImage::kNotAsked;
            if (shown.contains(pItem->sceneBoundingRect())) {
                QVERIFY(bAsked);
            } else if (!shown.adjusted(-4, -4, 4, 4).intersects(pItem->sceneBoundingRect())) {
                QVERIFY(!bAsked);
            }
        }
        QScrollBar* pBar = pBrowser->View()->verticalScrollBar();
        pBar->setValue(pBar->maximum());
        QTRY_VERIFY_WITH_TIMEOUT(asked().size() == 40 && pictureRequests(items) == asked(), 20000);
    }

    // The previous-day button is disabled at the first valid day, the next-day button at the last, and
    // both while a day loads.
    void dayButtons() {
        CUICloudStorageImageShow* pBrowser = open(dayOf(-3), dayOf(-1), dayOf(-1));
        QVERIFY(!pBrowser->PreDayButton()->isEnabled());
        QVERIFY(!pBrowser->SelectDateButton()->isEnabled());
        QVERIFY(shows(pBrowser, CUICloudStorageImageShow::kPageContent));
        QVERIFY(pBrowser->PreDayButton()->isEnabled());
        QVERIFY(!pBrowser->NextDayButton()->isEnabled());
        QTest::mouseClick(pBrowser->PreDayButton(), Qt::LeftButton);
        QCOMPARE(pBrowser->CurrentDay(), dayOf(-2));
        QCOMPARE(pBrowser->SelectDateButton()->text(), dayOf(-2).toString("MM-dd"));
        QCOMPARE(pBrowser->Stacked()->currentIndex(), int(CUICloudStorageImageShow::kPageLoading));
        QVERIFY(!pBrowser->PreDayButton()->isEnabled());
        QVERIFY(!pBrowser->NextDayButton()->isEnabled());
        QVERIFY(shows(pBrowser, CUICloudStorageImageShow::kPageContent));
        QTRY_COMPARE(imageItems(pBrowser->Scene()).size(), 40);
        QVERIFY(pBrowser->NextDayButton()->isEnabled());
        QTest::mouseClick(pBrowser->PreDayButton(), Qt::LeftButton);
        QTRY_COMPARE(imageItems(pBrowser->Scene()).size(), 1);
        QVERIFY(!pBrowser->PreDayButton()->isEnabled());
        QVERIFY(pBrowser->NextDayButton()->isEnabled());
        // A day without thumbnails inside the range shows "empty".
        pBrowser->slot_clickOneDay(dayOf(-4));
        QVERIFY(shows(pBrowser, CUICloudStorageImageShow::kPageEmpty));
    }

    // The picker offers the days with thumbnails; a day chosen there is shown, a press beside the
    // calendar closes it and keeps the day.
    void datePicker() {
        CUICloudStorageImageShow* pBrowser = open(dayOf(-5), dayOf(0), dayOf(-1));
        QVERIFY(shows(pBrowser, CUICloudStorageImageShow::kPageContent));
        QTest::mouseClick(pBrowser->SelectDateButton(), Qt::LeftButton);
        QTRY_VERIFY(pBrowser->DatePicker() && pBrowser->DatePicker()->isVisible());
        CUICalendarSelectValidDate* pCalendar = pBrowser->DatePicker()->Calendar();
        QSet<QDate> marked;
        CUIButtonSelectValidDate* pDayMinus3 = nullptr;
        for (int i = 0; i < 42; ++i) {
            CUIButtonSelectValidDate* pCell = pCalendar->DayCell(i);
            if (pCell->HasRecord() && pCell->IsInMonth()) {
                marked.insert(pCell->GetDate());
            }
            if (pCell->GetDate() == dayOf(-3) && pCell->IsInMonth()) {
                pDayMinus3 = pCell;
            }
        }
        QSet<QDate> expected;
        for (int i : {-1, -2, -3}) {
            if (dayOf(i).month() == pCalendar->GetShownMonth().month()) {
                expected.insert(dayOf(i));
            }
        }
        QCOMPARE(marked, expected);
        globalSaveTestWidgetShot(pBrowser, "cloud-image-browser-picker");

        // A press on the dimmed layer closes the picker with no day.
        QTest::mouseClick(pBrowser->DatePicker(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTRY_VERIFY(!pBrowser->DatePicker());
        QCOMPARE(pBrowser->CurrentDay(), dayOf(-1));

        if (pDayMinus3) {
            QTest::mouseClick(pBrowser->SelectDateButton(), Qt::LeftButton);
            QTRY_VERIFY(pBrowser->DatePicker());
            pCalendar = pBrowser->DatePicker()->Calendar();
            for (int i = 0; i < 42; ++i) {
                if (pCalendar->DayCell(i)->GetDate() == dayOf(-3) && pCalendar->DayCell(i)->IsInMonth()) {
                    QTest::mouseClick(pCalendar->DayCell(i), Qt::LeftButton);
                }
            }
            QTRY_VERIFY(!pBrowser->DatePicker());
            QCOMPARE(pBrowser->CurrentDay(), dayOf(-3));
            QTRY_COMPARE(imageItems(pBrowser->Scene()).size(), 1);
        }
    }

    // An answer for another camera or day makes the browser synchronise again; a late list of the day it
    // left, or of another camera, is dropped.
    void staleAnswers() {
        CUICloudStorageImageShow* pBrowser = open(dayOf(-5), dayOf(0), dayOf(-1));
        QVERIFY(shows(pBrowser, CUICloudStorageImageShow::kPageContent));
        QCOMPARE(imageItems(pBrowser->Scene()).size(), 14);

        STRU_CLOUDIMAGE_INFO row;
        row.deviceId = kCamera;
        row.time = secondsOf(-2, "20:00:00");
        row.imageUrl = "https://127.0.0.1/other.jpg";
        pBrowser->OnCloudImageListResult(kCamera, dayOf(-2), typeCloudImageInfoDatabase{row});
        pBrowser->OnCloudImageListResult("RAZ-100002-DEMOB", dayOf(-1), typeCloudImageInfoDatabase{row});
        QCOMPARE(imageItems(pBrowser->Scene()).size(), 14);
        QCOMPARE(pBrowser->Stacked()->currentIndex(), int(CUICloudStorageImageShow::kPageContent));

        // Stepping back and forth at once: the answer for the day left arrives first and is not shown.
        QTest::mouseClick(pBrowser->PreDayButton(), Qt::LeftButton);
        pBrowser->slot_btnClickNextDate();
        QVERIFY(shows(pBrowser, CUICloudStorageImageShow::kPageContent));
        QCOMPARE(pBrowser->CurrentDay(), dayOf(-1));
        QCOMPARE(imageItems(pBrowser->Scene()).size(), 14);

        QVERIFY(m_sim.ClearRequests());
        pBrowser->OnCloudImageUpdateResult("RAZ-100002-DEMOB", QString(), false, dayOf(-1));
        QCOMPARE(pBrowser->Stacked()->currentIndex(), int(CUICloudStorageImageShow::kPageLoading));
        QVERIFY(shows(pBrowser, CUICloudStorageImageShow::kPageContent));
        QVERIFY(!m_sim.Requests("/us/v5/cloud/images").isEmpty());
        QVERIFY(m_sim.ClearRequests());
        pBrowser->OnCloudImageUpdateResult(kCamera, QString(), false, dayOf(-3));
        QVERIFY(shows(pBrowser, CUICloudStorageImageShow::kPageContent));
        QVERIFY(!m_sim.Requests("/us/v5/cloud/images").isEmpty());
        QCOMPARE(imageItems(pBrowser->Scene()).size(), 14);
    }

    // While a day's list loads, the page says so in its middle: it is not blank.
    void loadingShows() {
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/us/v5/cloud/images"}, {"delay_ms", 2000}, {"count", 1}}));
        CUICloudStorageImageShow* pBrowser = open(dayOf(-5), dayOf(0), dayOf(-2));
        QCOMPARE(pBrowser->Stacked()->currentIndex(), int(CUICloudStorageImageShow::kPageLoading));
        QWidget* pPage = pBrowser->Stacked()->currentWidget();
        QTRY_VERIFY(pPage->isVisible());
        const QRect ink = inkOverGround(pPage);
        globalSaveTestWidgetShot(pBrowser, "thumbnail browser, loading");
        const QString strInk = QString("ink %1,%2 %3x%4 in a page of %5x%6")
                                   .arg(ink.x())
                                   .arg(ink.y())
                                   .arg(ink.width())
                                   .arg(ink.height())
                                   .arg(pPage->width())
                                   .arg(pPage->height());
        QVERIFY2(!ink.isNull(), qPrintable(strInk));
        QVERIFY2((ink.center() - pPage->rect().center()).manhattanLength() <= 20, qPrintable(strInk));
        QVERIFY(shows(pBrowser, CUICloudStorageImageShow::kPageContent));
    }

    // A failed synchronisation shows "load fail"; the day buttons stay usable.
    void loadFail() {
        QVERIFY(m_sim.Inject(QJsonObject{{"path", "/us/v5/cloud/images"}, {"drop", true}}));
        CUICloudStorageImageShow* pBrowser = open(dayOf(-5), dayOf(0), dayOf(-1));
        QVERIFY(shows(pBrowser, CUICloudStorageImageShow::kPageLoadFail));
        QVERIFY(m_sim.ClearInjections());
        QVERIFY(pBrowser->PreDayButton()->isEnabled());
        QTest::mouseClick(pBrowser->PreDayButton(), Qt::LeftButton);
        QVERIFY(shows(pBrowser, CUICloudStorageImageShow::kPageContent));
        QCOMPARE(imageItems(pBrowser->Scene()).size(), 40);
    }

    // The close button closes with 0, a thumbnail (clicked, or pressed by a screen reader) with its time; the
    // browser never closes itself.
    void closing() {
        CUICloudStorageImageShow* pBrowser = open(dayOf(-5), dayOf(0), dayOf(-1));
        QVERIFY(shows(pBrowser, CUICloudStorageImageShow::kPageContent));
        QSignalSpy spy(pBrowser, &CUICloudStorageImageShow::signal_closeMe);
        QTest::mouseClick(pBrowser->CloseButton(), Qt::LeftButton);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.takeFirst().first().toUInt(), 0u);
        CUICloudStorageImageShowItemImage* pItem = imageItems(pBrowser->Scene()).first();
        const QPoint pt = pBrowser->View()->mapFromScene(pItem->mapToScene(QPointF(46, 26)));
        QTest::mouseClick(pBrowser->View()->viewport(), Qt::LeftButton, Qt::NoModifier, pt);
        QCOMPARE(spy.size(), 1);
        QCOMPARE(spy.takeFirst().first().toUInt(), pItem->Row().time);
        // A screen reader's press: its call returns first, then the thumbnail closes with its time.
        QAccessibleInterface* pPicture = QAccessible::queryAccessibleInterface(pItem);
        QVERIFY(pPicture && pPicture->actionInterface());
        pPicture->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(spy.size(), 0);
        QTRY_COMPARE(spy.size(), 1);
        QCOMPARE(spy.takeFirst().first().toUInt(), pItem->Row().time);
        QVERIFY(pBrowser->isVisible());
        QVERIFY(!pBrowser->IsPointOnControl(QPoint(5, 5)));
        QVERIFY(pBrowser->IsPointOnControl(pBrowser->CloseButton()->mapTo(pBrowser, QPoint(2, 2))));
    }
};

QTEST_MAIN(TestUICloudStorageImageShow)
#include "tst_uicloudstorageimageshow.moc"
