// The alert list's model and row painter: which alerts become rows, thumbnails asked for only by rows that
// come into view and once each, a picture reaching every row of its address and the viewer's alert, the
// watched mark, removal by (device, time, type), and the cells as painted (picture, colours, icon, frames,
// elided name).

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "AlertListFixture.h"
#include "AlertMsgListView.h"
#include "GlobalHelper.h"
#include "UIMainFrameAlertMsgList.h"

namespace {

// Compares channel by channel and ignores alpha. With the default tolerance of 24, (255, 154, 0)
// is near (255, 130, 0), because green differs by exactly 24, while (255, 155, 0) is not.
bool Near(QColor a, QColor b, int iTolerance = 24) {
    return qAbs(a.red() - b.red()) <= iTolerance && qAbs(a.green() - b.green()) <= iTolerance &&
           qAbs(a.blue() - b.blue()) <= iTolerance;
}

// Whether any pixel of the rectangle is near the colour.
bool HasColour(const QImage& image, const QRect& rect, QColor colour, int iTolerance = 24) {
    // QRect::bottom() and right() name the last pixel inside the rectangle, hence the <= in both
    // loops. An empty rectangle has bottom() above top() and so yields false.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (Near(image.pixelColor(x, y), colour, iTolerance)) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace

// Each test builds its own fixture before its model, because the model connects to the picture
// logic in its constructor and the fixture has to be there to record that call. Alerts go in
// through SetAlertMsgList, pictures through slot_loadAlertVideoImgResult, and the effects are read
// from the fixture's list of calls, from dataChanged or from painted pixels. A slot ending in
// _data supplies the rows for the test of the same name.
class TestAlertMsgListView : public QObject {
    Q_OBJECT

    // Paints row 0 of the model into a white 178 x 150 image with the given state.
    QImage PaintCell(CAlertMsgListViewModel& model, QStyle::State state = QStyle::State_Enabled) {
        // Format_RGB32 has no alpha channel, so pixelColor() returns opaque colours that compare
        // equal to plain QColor values.
        QImage image(178, 150, QImage::Format_RGB32);
        // A new QImage holds undefined pixels. The white fill makes "nothing was drawn here"
        // testable as exactly white.
        image.fill(Qt::white);
        QPainter painter(&image);
        // No view takes part: the delegate sees only this rectangle and state, so hover and
        // selection depend on the argument alone.
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 178, 150);
        option.state = state;
        CAlertMsgListViewDelegate delegate;
        delegate.paint(&painter, option, model.index(0));
        // The return value is built before the local painter is destroyed, so painting has to be
        // ended here, while the image is still in place.
        painter.end();
        return image;
    }

private slots:
    void rowsOnlyForKnownCamerasAndNotPanorama() {
        CAlertListFixture fixture;
        CAlertMsgListViewModel model(nullptr);
        // The connection is made by the constructor alone, before a list is set. The "1" in front
        // of the slot's name is the prefix that Qt's SLOT() macro puts before a signature.
        QCOMPARE(fixture.Calls("ConnectLoadAlertVideoImgResult"),
                 QStringList{"ConnectLoadAlertVideoImgResult(1slot_loadAlertVideoImgResult(QString,int,QImage),1)"});
        // Five alerts give three rows: GONE is not a known camera, and type 6 is the panorama
        // type. Type 11 has no key of its own (see typeKeys_data) and still gets a row. The
        // remaining rows keep the order of the input.
        model.SetAlertMsgList({CAlertListFixture::Alert("CAM1", 300, 1), CAlertListFixture::Alert("GONE", 290, 1),
                               CAlertListFixture::Alert("CAM2", 280, 6), CAlertListFixture::Alert("P1", 270, 2),
                               CAlertListFixture::Alert("CAM2", 260, 11)});
        QCOMPARE(model.rowCount(), 3);
        QStringList listRows;
        for (int i = 0; i < model.rowCount(); ++i) {
            QString strName;
            QImage thumbnail;
            STRU_QZLOGIC_ALERTMSG_INFO alert;
            QVERIFY(model.GetAlertMsg(i, &strName, &thumbnail, &alert));
            listRows << QString("%1 %2 %3 %4").arg(strName, alert.deviceId).arg(alert.time).arg(alert.type);
        }
        QCOMPARE(listRows, (QStringList{"Front door CAM1 300 1", "Partner porch P1 270 2", "Garden CAM2 260 11"}));
        QString strName;
        QImage thumbnail;
        STRU_QZLOGIC_ALERTMSG_INFO alert;
        // With three rows the valid range is 0 to 2, so 3 and -1 are the nearest rows outside it
        // on either side.
        QVERIFY(!model.GetAlertMsg(3, &strName, &thumbnail, &alert));
        QVERIFY(!model.GetAlertMsg(-1, &strName, &thumbnail, &alert));
        // A valid row answers to Qt::UserRole but has no display text, and an invalid index gives
        // nothing even for Qt::UserRole.
        QVERIFY(!model.data(model.index(0), Qt::DisplayRole).isValid());
        QVERIFY(!model.data(QModelIndex(), Qt::UserRole).isValid());
    }

    void thumbnailsAskedOnlyForRowsInViewOnce() {
        CAlertListFixture fixture;
        CUIMainFrameAlertMsgList page;
        page.InitListView();
        page.resize(195, 579);
        typeAlertMsgInfo list;
        for (int i = 0; i < 30; ++i) {
            // Row 3 has no picture; row 4 has no password.
            const QStringList listPictures =
                i == 3 ? QStringList() : QStringList{QString("https://m/%1a.jpg").arg(i), "https://m/x.jpg"};
            // Each row has its own first address and password, so a request can be traced to its
            // row. The second pair, x.jpg and pwx, is the same everywhere and must not turn up in
            // the requests: the list asks for the first picture only.
            const QStringList listPasswords = i == 4 ? QStringList() : QStringList{QString("pw%1").arg(i), "pwx"};
            list << CAlertListFixture::Alert("CAM1", 1000 - i, 1, listPictures, listPasswords);
        }
        page.GetModel()->SetAlertMsgList(list);
        page.show();
        // Requests come from painting, and a window is painted only once it is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        CAlertMsgListView* pView = page.GetListView();

        // Collects the rows of which at least a part is visible. visualRect() is in viewport
        // coordinates, so it can be intersected with the viewport's rectangle directly, and a row
        // cut off by the edge counts because it is painted too.
        auto rowsInView = [pView]() {
            QSet<int> setRows;
            for (int i = 0; i < pView->model()->rowCount(); ++i) {
                if (pView->visualRect(pView->model()->index(i, 0)).intersects(pView->viewport()->rect())) {
                    setRows.insert(i);
                }
            }
            return setRows;
        };
        QSet<int> setSeen = rowsInView();
        // The bounds keep the test meaningful: several rows are in view, yet most of the 30 are
        // not.
        QVERIFY(setSeen.size() >= 2 && setSeen.size() < 10);
        // The count matches only while row 3, which has no picture to ask for, is still below the
        // view. With rows 0 to 2 visible, three requests are expected. The macro keeps the event
        // loop running until the paint events have come.
        QTRY_COMPARE(fixture.Calls("LoadAlertVideoImg").size(), setSeen.size());
        QCOMPARE(fixture.Calls("LoadAlertVideoImg").first(),
                 QString("LoadAlertVideoImg(https://m/0a.jpg,pw0,2000000000,0)"));

        // Scrolling down asks for the rows that come into view; repainting asks nothing again.
        for (int step = 0; step < 4; ++step) {
            // A step is one viewport height, and the scroll bar limits the value to its maximum by
            // itself.
            pView->verticalScrollBar()->setValue(pView->verticalScrollBar()->value() + pView->viewport()->height());
            QApplication::processEvents();
            // repaint() paints at once instead of queueing an event, so this position's requests
            // are recorded before the next step moves on.
            pView->viewport()->repaint();
            // A set union: a row visible at two positions is expected to be asked for once.
            setSeen += rowsInView();
        }
        pView->viewport()->repaint();
        QSet<int> setExpected = setSeen;
        // Row 3 has come into view by now but has no address, so no request may exist for it.
        setExpected.remove(3);
        QStringList listExpected;
        for (int i = 0; i < 30; ++i) {
            if (setExpected.contains(i)) {
                listExpected << QString("LoadAlertVideoImg(https://m/%1a.jpg,%2,2000000000,0)")
                                    .arg(i)
                                    .arg(i == 4 ? QString() : QString("pw%1").arg(i));
            }
        }
        QStringList listAsked = fixture.Calls("LoadAlertVideoImg");
        // The order of painting does not matter here, so both lists are sorted as text. Duplicates
        // survive sorting, so a row asked for twice makes the comparison fail.
        listAsked.sort();
        listExpected.sort();
        QCOMPARE(listAsked, listExpected);
        // Some rows must have stayed out of view to the end, or the test would not show that
        // unseen rows are left alone.
        QVERIFY(setSeen.size() < 30);
    }

    void noControllerAsksNothingUntilItIsThere() {
        CAlertListFixture fixture;
        CAlertMsgListViewModel model(nullptr);
        // The controller is taken away after the model was built but before a row is read, so the
        // first read finds nobody to ask.
        fixture.registry.Register(DEF_QZ_INTERFACE_ID_LOGICALERTMSG, nullptr);
        model.SetAlertMsgList({CAlertListFixture::Alert("CAM1", 300, 1, {"https://m/a.jpg"}, {"pa"})});
        // The row's data is still delivered without a controller. This read must not count as
        // having asked, or the picture would stay missing later.
        QVERIFY(model.data(model.index(0), Qt::UserRole).isValid());
        QVERIFY(fixture.Calls("LoadAlertVideoImg").isEmpty());
        fixture.registry.Register(DEF_QZ_INTERFACE_ID_LOGICALERTMSG, &fixture.logic);
        // Two reads after the controller is back give one request: the first asks, the second
        // finds the row already asked for.
        model.data(model.index(0), Qt::UserRole);
        model.data(model.index(0), Qt::UserRole);
        QCOMPARE(fixture.Calls("LoadAlertVideoImg"), QStringList{"LoadAlertVideoImg(https://m/a.jpg,pa,2000000000,0)"});
    }

    void pictureReachesEveryRowOfItsAddress() {
        CAlertListFixture fixture;
        CAlertMsgListViewModel model(nullptr);
        model.SetAlertMsgList({CAlertListFixture::Alert("CAM1", 300, 1, {"https://m/same.jpg"}),
                               CAlertListFixture::Alert("CAM2", 290, 1, {"https://m/other.jpg"}),
                               CAlertListFixture::Alert("CAM3", 280, 2, {"https://m/same.jpg", "https://m/b.jpg"})});
        // Created after the list is set, so it counts only the changes caused by deliveries.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::red);

        // A failed delivery leaves the placeholders.
        model.slot_loadAlertVideoImgResult("https://m/same.jpg", enum_alertmsg_media_failed, picture);
        // The failed delivery carried a real picture, so it is the result code that keeps it out
        // of the rows, not a null image.
        QCOMPARE(changed.size(), 0);

        model.slot_loadAlertVideoImgResult("https://m/same.jpg", enum_alertmsg_media_ok, picture);
        // same.jpg is the first picture of rows 0 and 2, so one delivery gives two signals, one
        // per row in row order. Row 1 has another address and is not reported.
        QCOMPARE(changed.size(), 2);
        // Argument 0 of dataChanged is the top left index of the changed range.
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), 0);
        QCOMPARE(changed.at(1).at(0).value<QModelIndex>().row(), 2);
        QList<bool> listHasPicture;
        for (int i = 0; i < 3; ++i) {
            QString strName;
            QImage thumbnail;
            STRU_QZLOGIC_ALERTMSG_INFO alert;
            model.GetAlertMsg(i, &strName, &thumbnail, &alert);
            // A row still waiting for its picture reports a null thumbnail; the placeholder is a
            // matter for the painter.
            listHasPicture << !thumbnail.isNull();
        }
        QCOMPARE(listHasPicture, (QList<bool>{true, false, true}));
    }

    void pictureOfTheViewersAlertGoesToTheViewer_data() {
        QTest::addColumn<QString>("device");
        QTest::addColumn<uint>("time");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("handed");
        // The model's alert is (CAM1, 300, 1). Each further row changes exactly one of the three
        // parts, so each part is shown to count. The "u" suffix is needed because the column was
        // declared as uint and QTest checks the type of each value.
        QTest::newRow("same alert") << "CAM1" << 300u << 1 << true;
        QTest::newRow("same second, other type") << "CAM1" << 300u << 2 << false;
        QTest::newRow("other time") << "CAM1" << 301u << 1 << false;
        QTest::newRow("other camera") << "CAM2" << 300u << 1 << false;
    }
    void pictureOfTheViewersAlertGoesToTheViewer() {
        QFETCH(QString, device);
        QFETCH(uint, time);
        QFETCH(int, type);
        QFETCH(bool, handed);
        CAlertListFixture fixture;
        CAlertMsgListViewModel model(nullptr);
        model.SetAlertMsgList({CAlertListFixture::Alert("CAM1", 300, 1, {"https://m/a.jpg"})});
        // The viewer's alert is set before the delivery, because the comparison takes place when
        // the picture arrives.
        fixture.viewer.m_alert = CAlertListFixture::Alert(device, time, type);
        QImage picture(40, 20, QImage::Format_RGB32);
        picture.fill(Qt::red);
        model.slot_loadAlertVideoImgResult("https://m/a.jpg", enum_alertmsg_media_ok, picture);
        // The recorded size equals that of the delivered picture, so the viewer gets it unscaled.
        QCOMPARE(fixture.Calls("SetThumbnail"), handed ? QStringList{"SetThumbnail(40x20)"} : QStringList());
    }

    void markWatchedOnceAndRemoveByDeviceTimeAndType() {
        CAlertListFixture fixture;
        CAlertMsgListViewModel model(nullptr);
        // The first two alerts share camera and second and differ only in type, which makes the
        // type decide in the removal below. The third starts out as watched.
        model.SetAlertMsgList({CAlertListFixture::Alert("CAM1", 300, 1), CAlertListFixture::Alert("CAM1", 300, 2),
                               CAlertListFixture::Alert("CAM2", 200, 1, {}, {}, true)});
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // The result tells whether the row was newly marked. A second call on row 0, and one on
        // row 2, which was watched from the start, give false and no signal.
        QVERIFY(model.MarkWatched(0));
        QCOMPARE(changed.size(), 1);
        QVERIFY(!model.MarkWatched(0));
        QVERIFY(!model.MarkWatched(2));
        // A row outside the list gives true but changes nothing: the count of signals stays at 1.
        QVERIFY(model.MarkWatched(7));
        QCOMPARE(changed.size(), 1);

        // Removes the second of the twin alerts. CAM2 moves up from row 2 to row 1, which the next
        // lines check.
        model.RemoveAlertMsg(CAlertListFixture::Alert("CAM1", 300, 2));
        QCOMPARE(model.rowCount(), 2);
        QString strName;
        QImage thumbnail;
        STRU_QZLOGIC_ALERTMSG_INFO alert;
        model.GetAlertMsg(1, &strName, &thumbnail, &alert);
        QCOMPARE(alert.deviceId, QString("CAM2"));
        // Camera and time match a row but type 9 does not, so nothing is removed.
        model.RemoveAlertMsg(CAlertListFixture::Alert("CAM1", 300, 9));
        QCOMPARE(model.rowCount(), 2);
        model.ClearAlertMsgList();
        QCOMPARE(model.rowCount(), 0);
    }

    void typeKeys_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("icon");
        QTest::newRow("1") << 1 << "move" << true;
        QTest::newRow("2") << 2 << "people" << true;
        QTest::newRow("3") << 3 << "hand" << true;
        QTest::newRow("4") << 4 << "babycry" << true;
        QTest::newRow("5") << 5 << "movetracking" << true;
        QTest::newRow("6") << 6 << "panoramaManually" << false;
        QTest::newRow("7") << 7 << "soundAbnormal" << true;
        QTest::newRow("8") << 8 << "qzphoto" << true;
        QTest::newRow("9") << 9 << "pirqzrecord" << true;
        QTest::newRow("10") << 10 << "memomotion" << true;
        // 0 and 11 lie just outside the range of 1 to 10 that has keys. The spelling "unkown" is
        // the value the function returns, so it has to be the same on both sides.
        QTest::newRow("0") << 0 << "unkown" << false;
        QTest::newRow("11") << 11 << "unkown" << false;
    }
    void typeKeys() {
        QFETCH(int, type);
        QFETCH(QString, key);
        QFETCH(bool, icon);
        QCOMPARE(CUIMainFrameAlertMsgList::GetAlertTypeKey(type), key);
        // Both icons of a type with icon are compiled in.
        QCOMPARE(!QPixmap(globalGetAlertTypeIcon(type, true)).isNull(), icon);
        // A pixmap is null when its file cannot be loaded. For types 0, 6 and 11 the comparison
        // therefore demands that neither state has an icon.
        QCOMPARE(!QPixmap(globalGetAlertTypeIcon(type, false)).isNull(), icon);
    }

    void paintsPlaceholderOrThumbnailIn178x98() {
        CAlertListFixture fixture;
        CAlertMsgListViewModel model(nullptr);
        model.SetAlertMsgList({CAlertListFixture::Alert("CAM1", 300, 1, {"https://m/a.jpg"})});
        QImage cell = PaintCell(model);
        // Blue is the fixture's placeholder. The picture area is 178 x 98, so (0, 0) and (177, 97)
        // are its outermost corners.
        QCOMPARE(cell.pixelColor(0, 0), QColor(0, 0, 255));
        QCOMPARE(cell.pixelColor(177, 97), QColor(0, 0, 255));
        // y = 98 is the first line below the picture, and the name starts only at 100, so this
        // pixel stays white.
        QCOMPARE(cell.pixelColor(60, 98), QColor(Qt::white));

        // 320 x 180 has a ratio of about 1.78 and the area one of about 1.82. Both corners must
        // still turn green, so the picture fills the area without bars.
        QImage picture(320, 180, QImage::Format_RGB32);
        picture.fill(QColor(0, 200, 0));
        model.slot_loadAlertVideoImgResult("https://m/a.jpg", enum_alertmsg_media_ok, picture);
        cell = PaintCell(model);
        QCOMPARE(cell.pixelColor(0, 0), QColor(0, 200, 0));
        QCOMPARE(cell.pixelColor(177, 97), QColor(0, 200, 0));
        QCOMPARE(cell.pixelColor(60, 98), QColor(Qt::white));

        // Without the frame-image logic no placeholder is drawn.
        fixture.registry.Register(DEF_QZ_INTERFACE_ID_LOGICLOADCAMERAFRAMEIMG, nullptr);
        // The list is set again without an address, because the old row still holds the green
        // picture and would show it instead of a placeholder.
        model.SetAlertMsgList({CAlertListFixture::Alert("CAM1", 300, 1)});
        cell = PaintCell(model);
        // (89, 49) is the middle of the 178 x 98 picture area.
        QCOMPARE(cell.pixelColor(89, 49), QColor(Qt::white));
    }

    void textsAndIconTurnGreyWhenWatched() {
        CAlertListFixture fixture;
        CAlertMsgListViewModel model(nullptr);
        model.SetAlertMsgList({CAlertListFixture::Alert("CAM1", 300, 1)});
        // Built from two corner points, both of which belong to the rectangle: x from 4 to 149 and
        // y from 100 to 121 make 146 x 22 pixels. The icon's rectangle is 22 x 22 in the same way.
        const QRect nameRect(QPoint(4, 100), QPoint(149, 121));
        const QRect timeRect(QPoint(4, 128), QPoint(146, 145));
        const QRect iconRect(QPoint(150, 122), QPoint(171, 143));
        QImage cell = PaintCell(model);
        // Smoothed edges mix the text colour with white, so one pixel close to the pure colour is
        // enough. The tolerance of 10 is narrow enough to tell the orange and grey tones apart.
        QVERIFY(HasColour(cell, nameRect, QColor(255, 130, 0), 10));
        QVERIFY(HasColour(cell, timeRect, QColor(255, 194, 131), 10));
        QVERIFY(!HasColour(cell, nameRect, QColor(89, 89, 89), 10));
        QVERIFY(HasColour(cell, iconRect, QColor(255, 130, 0), 10));
        QVERIFY(!HasColour(cell, iconRect, QColor(160, 160, 160), 10));

        // An earlier cell is a finished image, so the row has to be painted again to show the new
        // state.
        model.MarkWatched(0);
        cell = PaintCell(model);
        QVERIFY(HasColour(cell, nameRect, QColor(89, 89, 89), 10));
        QVERIFY(HasColour(cell, timeRect, QColor(154, 154, 154), 10));
        QVERIFY(!HasColour(cell, nameRect, QColor(255, 130, 0), 10));
        QVERIFY(HasColour(cell, iconRect, QColor(160, 160, 160), 10));
        QVERIFY(!HasColour(cell, iconRect, QColor(255, 130, 0), 10));

        // A type without icon draws nothing there.
        model.SetAlertMsgList({CAlertListFixture::Alert("CAM1", 300, 11)});
        cell = PaintCell(model);
        for (int y = iconRect.top(); y <= iconRect.bottom(); ++y) {
            for (int x = iconRect.left(); x <= iconRect.right(); ++x) {
                // Compared exactly, without a tolerance, so that even a faint trace of an icon
                // fails.
                QCOMPARE(cell.pixelColor(x, y), QColor(Qt::white));
            }
        }
    }

    void framesShowSelectionAndHover_data() {
        QTest::addColumn<int>("state");
        QTest::addColumn<QColor>("top");   // on the top edge, over the picture
        QTest::addColumn<QColor>("side");  // on the left edge beside the texts
        // The flags travel through the data table as an int and are turned back into QStyle::State
        // by the test.
        const int enabled = int(QStyle::State_Enabled);
        // In the plain state the grey frame does not cover the picture, so the top edge shows the
        // placeholder's blue and only the sides show grey. The hover and selection frames are
        // drawn over the picture as well.
        QTest::newRow("plain") << enabled << QColor(0, 0, 255) << QColor(214, 214, 214);
        QTest::newRow("hovered") << (enabled | int(QStyle::State_MouseOver)) << QColor(254, 211, 165)
                                 << QColor(254, 211, 165);
        QTest::newRow("selected") << (enabled | int(QStyle::State_Selected)) << QColor(255, 130, 1)
                                  << QColor(255, 130, 1);
        // Selection wins over hover: both together give the same colour as selection alone.
        QTest::newRow("selected and hovered") << (enabled | int(QStyle::State_Selected) | int(QStyle::State_MouseOver))
                                              << QColor(255, 130, 1) << QColor(255, 130, 1);
    }
    void framesShowSelectionAndHover() {
        QFETCH(int, state);
        QFETCH(QColor, top);
        QFETCH(QColor, side);
        CAlertListFixture fixture;
        CAlertMsgListViewModel model(nullptr);
        model.SetAlertMsgList({CAlertListFixture::Alert("CAM1", 300, 1)});
        const QImage cell = PaintCell(model, QStyle::State(state));
        // The samples lie on the four edges. The picture ends at y = 97, so the side samples at y
        // = 120 are beside the texts, where only the frame can colour them.
        QCOMPARE(cell.pixelColor(89, 1), top);
        QCOMPARE(cell.pixelColor(1, 120), side);
        QCOMPARE(cell.pixelColor(177, 120), side);
        QCOMPARE(cell.pixelColor(89, 148), side);
    }

    void longNameElidedToCellWidthLess8() {
        CAlertListFixture fixture;
        // The long name is committed before the model exists, so no row can have been built with
        // the short one.
        typeDeviceInfoMap devices = CAlertListFixture::StandardDevices();
        devices["CAM1"].name = "The camera over the back garden gate by the old shed";
        CAlertListFixture::CommitDevices(devices);
        CAlertMsgListViewModel model(nullptr);
        model.SetAlertMsgList({CAlertListFixture::Alert("CAM1", 300, 1)});
        const QImage cell = PaintCell(model);
        // Family and size have to match what the delegate draws with, because the expected end of
        // the text is measured with this font.
        QFont font(QStringLiteral("微软雅黑"));
        font.setPointSize(11);
        const QFontMetrics metrics(font);
        // The 8 pixels are a margin of 4 on each side: the text starts at x = 4 and has 178 - 8 =
        // 170 pixels, which takes it to 174 at most.
        const QString strElided = globalGetElidedText(metrics, devices["CAM1"].name, 178 - 8);
        QVERIFY(strElided.endsWith("...") && strElided.size() < devices["CAM1"].name.size());
        // The drawn text ends where the elided text ends, inside the cell less its margins.
        int iRightmost = -1;
        for (int x = 0; x < 178; ++x) {
            // Looks at one pixel column of the name's line at a time. The wide tolerance of 60
            // also catches the paler, smoothed edge of the last character.
            if (HasColour(cell, QRect(x, 100, 1, 22), QColor(255, 130, 0), 60)) {
                iRightmost = x;
            }
        }
        // Fails if no text was found (-1), and also if the name was cut far too short.
        QVERIFY(iRightmost > 100);
        // The text's start at 4 plus its measured width gives its end; one more pixel is allowed
        // for smoothing.
        QVERIFY2(iRightmost <= 4 + metrics.horizontalAdvance(strElided) + 1, qPrintable(QString::number(iRightmost)));
        QVERIFY(iRightmost <= 174);
    }
};

// Creates the application object that the pixmaps, fonts and the page need, then runs the private
// slots.
QTEST_MAIN(TestAlertMsgListView)
#include "tst_alertmsglistview.moc"
