// The clip viewer's companions on the offscreen platform: the position slider (jump on click, the silent
// set), the thumbnail strip (selection, state and image rules, presses, writing pictures) and the state
// overlay (the cover rectangle, the cover without the frame-image logic, the loading animation).

#include <QDir>
#include <QLayout>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "FakeInterfaceMgr.h"
#include "QZRecordingDoubles.h"
#include "SliderVideoShowAlertMsg.h"
#include "UIVideoShowAlertMsgImgTumb.h"
#include "UIVideoShowAlertMsgState.h"

namespace {

// Every pixel has the same opaque colour, so a test can sample any point and compare it with a
// plain QColor.
QImage Plain(const QColor& colour, int iWidth = 32, int iHeight = 18) {
    QImage image(iWidth, iHeight, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// The index alone decides the role: item 0 is the clip's tile and starts selected, any other index
// is an unselected picture.
STRU_ALERTMSG_IMGTUMB_ITEM Item(const QString& strUrl, int iIndex, int iState, const QColor& colour) {
    STRU_ALERTMSG_IMGTUMB_ITEM item;
    item.url = strUrl;
    item.index = iIndex;
    item.state = iState;
    item.image = Plain(colour);
    item.isVideo = iIndex == 0;
    item.selected = iIndex == 0;
    return item;
}

class CBlueImages : public CRecordingFrameImages {
public:
    using CRecordingFrameImages::CRecordingFrameImages;
    // Only kind 6 yields a picture. Any other kind gets a null image, so the cover test also
    // checks which kind the overlay asks for.
    QImage GetGroupBkImg(int iKind) override { return iKind == 6 ? Plain(Qt::blue, 160, 90) : QImage(); }
};

}  // namespace

// The slider, the strip and the overlay are tested as separate widgets. Where one needs another
// part of the program, the test creates a registry double for its own duration; m_log is shared
// between tests and must be cleared before its entries are compared.
class TestAlertClipCompanions : public QObject {
    Q_OBJECT

    QStringList m_log;

    // A strip of the clip's tile ("clip", ready) and two pictures ("p1", "p2", loading).
    CUIVideoShowAlertMsgImgTumb* NewStrip() {
        // Created without a parent, so the caller owns the strip; the tests wrap it in a
        // unique_ptr.
        auto* pStrip = new CUIVideoShowAlertMsgImgTumb(nullptr);
        // Each of the three items starts in the loading state, which the tests below take as the
        // sign of an unchanged item. The different colours tell their images apart.
        pStrip->SetItems({Item("clip", 0, enum_alertvideo_state_loading, Qt::red),
                          Item("p1", 1, enum_alertvideo_state_loading, Qt::green),
                          Item("p2", 2, enum_alertvideo_state_loading, Qt::gray)});
        return pStrip;
    }
    static STRU_ALERTMSG_IMGTUMB_ITEM ItemOf(CUIVideoShowAlertMsgImgTumb* pStrip, const QString& strUrl) {
        return pStrip->GetItem(strUrl);
    }

private slots:
    // ---- slider ----

    void sliderJumpsToTheClick_data() {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("value");
        // The slider is 200 pixels wide with QSlider's default range 0 to 99. The middle fits 100
        // * 99 / 200 = 49.5, cut to 49; x 200 lies just past the last pixel, 199, and must still
        // give the maximum.
        QTest::newRow("left edge") << 0 << 0;
        QTest::newRow("middle") << 100 << 49;
        QTest::newRow("right edge") << 200 << 99;
    }
    void sliderJumpsToTheClick() {
        QFETCH(int, x);
        QFETCH(int, value);
        CSliderVideoShowAlertMsg slider;
        slider.resize(200, 20);
        slider.show();
        QVERIFY(QTest::qWaitForWindowExposed(&slider));
        // The start value has to differ from the expected one, or valueChanged would not fire. For
        // the middle click it is 10, because at 50 the handle would sit about where the click
        // lands.
        slider.setValue(value == 49 ? 10 : 50);
        QSignalSpy spy(&slider, &QSlider::valueChanged);
        QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(x, 10));
        QVERIFY(slider.IsMousePressed());
        QCOMPARE(slider.value(), value);
        QVERIFY(!spy.isEmpty());
        QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(x, 10));
        QVERIFY(!slider.IsMousePressed());
        // The release must not move the slider away from the value set by the press.
        QCOMPARE(slider.value(), value);
    }

    void silentSetStillEmitsWithTheFlag() {
        CSliderVideoShowAlertMsg slider;
        QList<bool> listFlags;
        // Reads the flag during each emission, which is when a receiver has to tell a programmed
        // change from a user's.
        connect(&slider, &QSlider::valueChanged, this, [&] { listFlags << slider.IsSettingValue(); });
        // The value goes from 0 to 30 to 40. Both steps are real changes, since setting an equal
        // value emits nothing. The second flag is false only if the silent set clears it again
        // before returning.
        slider.SetValueSilently(30);
        slider.setValue(40);
        QCOMPARE(listFlags, (QList<bool>{true, false}));
        QVERIFY(!slider.IsSettingValue());
    }

    // ---- strip ----

    void stripSelectsTheClipTile() {
        std::unique_ptr<CUIVideoShowAlertMsgImgTumb> pStrip(NewStrip());
        QCOMPARE(pStrip->Tiles().size(), 3);
        for (QWidget* pTile : pStrip->Tiles()) {
            // The pixel positions sampled in pressesMoveTheSelectionAndRender() depend on this
            // tile size.
            QCOMPARE(pTile->size(), QSize(92, 60));
        }
        QVERIFY(pStrip->GetCurrentItem().isVideo);
        QCOMPARE(pStrip->GetCurrentItem().url, QString("clip"));
        QVERIFY(pStrip->windowFlags().testFlag(Qt::Tool));
        QVERIFY(pStrip->windowFlags().testFlag(Qt::FramelessWindowHint));
    }

    void stripStateFollowsTheForceRules_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("force");
        QTest::addColumn<int>("state");      // the item's state afterwards
        QTest::addColumn<bool>("selected");  // the answer
        // Force matters only for the clip's tile: without it the state stays as it was. Pictures
        // take the new state either way. The answer is true only where the selected tile changed,
        // so both picture rows expect false.
        QTest::newRow("clip, not forced: unchanged") << "clip" << false << int(enum_alertvideo_state_loading) << false;
        QTest::newRow("clip, forced") << "clip" << true << int(enum_alertvideo_state_downloadfail) << true;
        QTest::newRow("picture, not forced") << "p1" << false << int(enum_alertvideo_state_downloadfail) << false;
        QTest::newRow("picture, forced") << "p1" << true << int(enum_alertvideo_state_downloadfail) << false;
    }
    void stripStateFollowsTheForceRules() {
        QFETCH(QString, url);
        QFETCH(bool, force);
        QFETCH(int, state);
        QFETCH(bool, selected);
        std::unique_ptr<CUIVideoShowAlertMsgImgTumb> pStrip(NewStrip());
        QCOMPARE(pStrip->SetItemState(url, enum_alertvideo_state_downloadfail, force), selected);
        QCOMPARE(ItemOf(pStrip.get(), url).state, state);
    }

    // For the clip's tile only the image is replaced, and the ready state passed along is ignored;
    // the answer is true because that tile is selected. A picture takes both image and state, and
    // p2 answers false because it is not selected.
    void stripImageOfTheClipTileKeepsItsState() {
        std::unique_ptr<CUIVideoShowAlertMsgImgTumb> pStrip(NewStrip());
        QVERIFY(pStrip->SetItemImage("clip", enum_alertvideo_state_ready, Plain(Qt::yellow)));
        QCOMPARE(pStrip->GetCurrentItem().state, int(enum_alertvideo_state_loading));
        QCOMPARE(pStrip->GetCurrentItem().image.pixelColor(0, 0), QColor(Qt::yellow));
        QVERIFY(!pStrip->SetItemImage("p2", enum_alertvideo_state_ready, Plain(Qt::cyan)));
        const STRU_ALERTMSG_IMGTUMB_ITEM p2 = ItemOf(pStrip.get(), "p2");
        QCOMPARE(p2.state, int(enum_alertvideo_state_ready));
        QCOMPARE(p2.image.pixelColor(0, 0), QColor(Qt::cyan));
    }

    void stripIgnoresUnknownAddresses() {
        std::unique_ptr<CUIVideoShowAlertMsgImgTumb> pStrip(NewStrip());
        // Forced on purpose, so the unknown address is the only reason left for refusing the
        // change.
        QVERIFY(!pStrip->SetItemState("other", enum_alertvideo_state_ready, true));
        QVERIFY(!pStrip->SetItemImage("other", enum_alertvideo_state_ready, Plain(Qt::black)));
        for (const char* szUrl : {"clip", "p1", "p2"}) {
            const STRU_ALERTMSG_IMGTUMB_ITEM item = ItemOf(pStrip.get(), szUrl);
            QCOMPARE(item.state, int(enum_alertvideo_state_loading));
            // No item was created in black, so finding it would mean the image had landed on the
            // wrong tile.
            QVERIFY(item.image.pixelColor(0, 0) != QColor(Qt::black));
        }
    }

    void pressesMoveTheSelectionAndRender() {
        m_log.clear();
        CFakeInterfaceMgr registry;
        CRecordingAlertClip viewer(&m_log);
        // Registered before the strip is built. Registry and viewer are also declared before it,
        // so they outlive the strip that calls them.
        registry.Register(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWALERTMSG, &viewer);
        std::unique_ptr<CUIVideoShowAlertMsgImgTumb> pStrip(NewStrip());
        pStrip->show();
        QVERIFY(QTest::qWaitForWindowExposed(pStrip.get()));
        const QList<QWidget*> listTiles = pStrip->Tiles();
        QTest::mousePress(listTiles.at(0), Qt::LeftButton);
        // Pressing the tile that is already selected must not ask the viewer to render again.
        QVERIFY(m_log.isEmpty());
        QVERIFY(pStrip->GetCurrentItem().isVideo);
        // Another tile in the same state still renders again.
        QTest::mousePress(listTiles.at(1), Qt::LeftButton);
        QCOMPARE(m_log, QStringList{"OnDownloadAlertVideoResult()"});
        QCOMPARE(pStrip->GetCurrentItem().url, QString("p1"));
        QTest::mousePress(listTiles.at(2), Qt::LeftButton);
        QCOMPARE(m_log.size(), 2);
        QCOMPARE(pStrip->GetCurrentItem().url, QString("p2"));
        // The selected tile has the orange frame, the clip's tile its play mark.
        const QImage tile = listTiles.at(2)->grab().toImage();
        // Column 1 at half the height of the 60 pixel tile lies on the left edge of the frame.
        QCOMPARE(tile.pixelColor(1, 30), QColor(255, 130, 1));
        const QImage clipTile = listTiles.at(0)->grab().toImage();
        // 46, 30 is the centre of the 92 by 60 tile, where the play mark covers the red picture.
        // 4, 4 lies clear of the mark and still shows red.
        QVERIFY(clipTile.pixelColor(46, 30) != QColor(Qt::red));
        QCOMPARE(clipTile.pixelColor(4, 4), QColor(Qt::red));
    }

    void saveImagesWritesOnlyReadyPictures() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        CUIVideoShowAlertMsgImgTumb strip(nullptr);
        // Ready but never written, because the clip's tile is not a picture to save.
        STRU_ALERTMSG_IMGTUMB_ITEM clip = Item("clip", 0, enum_alertvideo_state_ready, Qt::red);
        strip.SetItems({clip, Item("p1", 1, enum_alertvideo_state_ready, Qt::green),
                        Item("p2", 2, enum_alertvideo_state_loading, Qt::gray),
                        Item("p3", 3, enum_alertvideo_state_downloadfail, Qt::gray),
                        Item("p4", 4, enum_alertvideo_state_ready, Qt::blue)});
        const QString strBase = dir.filePath("Front door_20260101120000");
        strip.SaveImages(strBase);
        QStringList listFiles = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
        // The suffix is the item's own index, not a running count: p1 and p4 give _1 and _4, while
        // the loading p2 and the failed p3 leave gaps.
        QCOMPARE(listFiles, (QStringList{"Front door_20260101120000_1.jpg", "Front door_20260101120000_4.jpg"}));
        QVERIFY(!QImage(strBase + "_1.jpg").isNull());

        // Nothing arrived yet: nothing is written.
        QTemporaryDir empty;
        CUIVideoShowAlertMsgImgTumb fresh(nullptr);
        fresh.SetItems({clip, Item("p1", 1, enum_alertvideo_state_loading, Qt::green)});
        fresh.SaveImages(empty.filePath("x"));
        QVERIFY(QDir(empty.path()).entryList(QDir::Files).isEmpty());
    }

    // ---- overlay ----

    void coverRectangle_data() {
        QTest::addColumn<QSize>("overlay");
        QTest::addColumn<QSize>("cover");
        QTest::addColumn<QRect>("rect");
        // Scaled to width 400, the 160 by 90 cover is 400 * 90 / 160 = 225 high; the top is (300 -
        // 225) / 2 = 37.5, cut to 37.
        QTest::newRow("wider cover: full width, centred vertically")
            << QSize(400, 300) << QSize(160, 90) << QRect(0, 37, 400, 225);
        // Scaled to height 300, the cover is 300 * 90 / 160 = 168.75 wide, cut to 168; the left
        // edge is (400 - 168) / 2 = 116.
        QTest::newRow("taller cover: full height, centred horizontally")
            << QSize(400, 300) << QSize(90, 160) << QRect(116, 0, 168, 300);
        QTest::newRow("same ratio") << QSize(320, 180) << QSize(160, 90) << QRect(0, 0, 320, 180);
        // A side of zero gives a null rectangle rather than a scaled one.
        QTest::newRow("overlay of zero width: nothing") << QSize(0, 300) << QSize(160, 90) << QRect();
        QTest::newRow("overlay of zero height: nothing") << QSize(300, 0) << QSize(160, 90) << QRect();
    }
    void coverRectangle() {
        QFETCH(QSize, overlay);
        QFETCH(QSize, cover);
        QFETCH(QRect, rect);
        CUIVideoShowAlertMsgState state;
        // Both the minimum size and the layout's constraint are lifted, as either could keep the
        // overlay from shrinking to zero; the size comparison below confirms that the resize took
        // effect.
        state.setMinimumSize(0, 0);
        state.layout()->setSizeConstraint(QLayout::SetNoConstraint);
        state.resize(overlay);
        QCOMPARE(state.size(), overlay);
        state.SetCover(QPixmap::fromImage(Plain(Qt::red, cover.width(), cover.height())), true);
        QCOMPARE(state.GetCoverRect(), rect);
        QVERIFY(state.IsMaskShown());
    }

    void coverFollowsResize() {
        CUIVideoShowAlertMsgState state;
        state.resize(400, 300);
        state.show();
        QVERIFY(QTest::qWaitForWindowExposed(&state));
        state.SetCover(QPixmap::fromImage(Plain(Qt::red, 160, 90)), false);
        QCOMPARE(state.GetCoverRect(), QRect(0, 37, 400, 225));
        state.resize(800, 300);
        // The wider overlay changes the fit from full width to full height: 300 * 160 / 90 gives
        // 533, and (800 - 533) / 2 gives 133. Polled, because a shown widget may get its resize
        // later.
        QTRY_COMPARE(state.GetCoverRect(), QRect(133, 0, 533, 300));
    }

    void nullCoverNeedsTheFrameImageLogic() {
        m_log.clear();
        CUIVideoShowAlertMsgState state;
        state.resize(320, 180);
        // Starts with a red cover and the mask on, so the next call shows what a null pixmap
        // changes and what it keeps.
        state.SetCover(QPixmap::fromImage(Plain(Qt::red, 160, 90)), true);
        {
            CFakeInterfaceMgr registry;  // no id 10
            // With no source for a replacement the old cover stays, but the mask argument still
            // takes effect.
            state.SetCover(QPixmap(), false);
            QCOMPARE(state.GetCover().toImage().pixelColor(5, 5), QColor(Qt::red));
            QVERIFY(!state.IsMaskShown());
        }
        CFakeInterfaceMgr registry;
        CBlueImages images(&m_log);
        registry.Register(DEF_QZ_INTERFACE_ID_LOGICLOADCAMERAFRAMEIMG, &images);
        state.SetCover(QPixmap(), true);
        QCOMPARE(state.GetCover().toImage().pixelColor(5, 5), QColor(Qt::blue));
    }

    void saveCover() {
        QTemporaryDir dir;
        CUIVideoShowAlertMsgState state;
        // Without a cover the call answers false and creates no file. The path is given without an
        // extension; .jpg is added by the call.
        QVERIFY(!state.SaveCover(dir.filePath("none")));
        QVERIFY(!QFile::exists(dir.filePath("none.jpg")));
        state.SetCover(QPixmap::fromImage(Plain(Qt::red, 160, 90)), false);
        QVERIFY(state.SaveCover(dir.filePath("cover")));
        // The picture is saved in the cover's own size, not in the size drawn on the overlay.
        QCOMPARE(QImage(dir.filePath("cover.jpg")).size(), QSize(160, 90));
    }

    void loadingAnimationRestartsAtFrameZero() {
        CUIVideoShowAlertMsgState state;
        state.resize(300, 200);
        state.SetMode(DEF_ALERTMSGSTATE_MODE_TEXT, "x");
        state.show();
        QVERIFY(QTest::qWaitForWindowExposed(&state));
        QVERIFY(!state.IsLoadingTimerRunning());
        state.SetMode(DEF_ALERTMSGSTATE_MODE_LOADING, QString());
        QVERIFY(state.IsLoadingTimerRunning());
        // Lets the animation move on first; otherwise frame 0 after the restart would prove
        // nothing.
        QTRY_VERIFY(state.GetLoadingFrame() >= 2);
        state.SetMode(DEF_ALERTMSGSTATE_MODE_TEXTRETRY, "Unable to download");
        QVERIFY(!state.IsLoadingTimerRunning());
        // Leaving the loading mode stops the timer but keeps the frame. The reset happens on
        // entering the mode again.
        QVERIFY(state.GetLoadingFrame() >= 2);
        state.SetMode(DEF_ALERTMSGSTATE_MODE_LOADING, QString());
        // Compared without returning to the event loop, so the timer cannot have advanced the
        // frame yet.
        QCOMPARE(state.GetLoadingFrame(), 0);
        QVERIFY(state.IsLoadingTimerRunning());
        state.SetMode(DEF_ALERTMSGSTATE_MODE_HIDDEN, QString());
        QVERIFY(!state.IsLoadingTimerRunning());
    }

    void retryAndDoubleClickSignals() {
        CUIVideoShowAlertMsgState state;
        state.resize(300, 200);
        state.SetMode(DEF_ALERTMSGSTATE_MODE_TEXTRETRY, "Unable to download");
        state.show();
        QVERIFY(QTest::qWaitForWindowExposed(&state));
        // Both spies must exist before the clicks, since they record only later emissions.
        QSignalSpy retry(&state, &CUIVideoShowAlertMsgState::signal_videoshowStateBtnClickRetry);
        QSignalSpy doubleClick(&state, &CUIVideoShowAlertMsgState::signal_videoshowStateDoubleClick);
        QTest::mouseClick(state.findChild<QWidget*>("pushButton_retry"), Qt::LeftButton);
        QCOMPARE(retry.size(), 1);
        // Aims at the corner, away from the retry button, so the overlay itself receives the
        // double click.
        QTest::mouseDClick(&state, Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(doubleClick.size(), 1);
    }
};

QTEST_MAIN(TestAlertClipCompanions)
#include "tst_alertclipcompanions.moc"
