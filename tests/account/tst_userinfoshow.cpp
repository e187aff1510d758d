// The account popup: what it shows of the session (name fallbacks, elision, photo, camera count,
// version), how it ends (Log out, close button, Esc) and where it can be dragged.

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "GlobalSetting.h"
#include "StartupGlobals.h"
#include "UIUserInfoShow.h"
#include "session/QZUserInfoMgr.h"

namespace {

// Replaces the session's user. Call it before building the popup, because the tests read the
// labels straight after construction.
void setUser(const std::wstring& name, const std::wstring& email, const std::wstring& mobile, qint64 id) {
    STRU_USER_INFO info;
    info.name = name;
    info.email = email;
    info.mobile = mobile;
    info.userid = id;
    CQZUserInfoMgr::GetInstance()->SetUserInfo(info);
}

// No separator is inserted, so the directory has to end with one; id 7003 gives the directory
// followed by 7003.png.
QString photoPath(qint64 id) {
    return QStringLiteral("%1%2.png").arg(globalGetUserPhotoDir("qz")).arg(id);
}

// Samples one pixel of the label's pixmap, which must therefore be larger than 67 pixels each way;
// outside the image pixelColor returns an invalid colour.
QColor photoCentre(CUIUserInfoShow& popup) {
    return popup.findChild<QLabel*>("label_photo")->pixmap().toImage().pixelColor(67, 67);
}

}  // namespace

// Each test puts a user into the session, builds a popup and reads its child labels or presses its
// buttons. The tests use separate user ids, so a photo file written for one account does not
// appear in another test.
class TestUserInfoShow : public QObject {
    Q_OBJECT

private slots:
    // Camera counts start from zero in each test. The user is not reset here, which is why each
    // test calls setUser itself.
    void init() { CQZUserInfoMgr::GetInstance()->ClearDeviceMaps(); }

    void displayName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("shown");
        // Each further row blanks one more field, so the next fallback is shown: name, then email,
        // then mobile, then the user id 7001 passed by displayName().
        QTest::newRow("name") << "Ann"
                              << "ann@example.com"
                              << "555"
                              << "Ann";
        QTest::newRow("email") << ""
                               << "ann@example.com"
                               << "555"
                               << "ann@example.com";
        QTest::newRow("mobile") << ""
                                << ""
                                << "555"
                                << "555";
        QTest::newRow("user id") << ""
                                 << ""
                                 << ""
                                 << "7001";
    }
    void displayName() {
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(QString, mobile);
        QFETCH(QString, shown);
        setUser(name.toStdWString(), email.toStdWString(), mobile.toStdWString(), 7001);
        CUIUserInfoShow popup;
        QLabel* pName = popup.findChild<QLabel*>("label_nickname");
        QCOMPARE(pName->text(), shown);
        QCOMPARE(pName->toolTip(), shown);
        // The result is 0 before any button is pressed, the same value as for closing without
        // logging out.
        QCOMPARE(popup.GetResult(), 0);
    }

    void longNameIsElided() {
        // Eight times 12 characters, less the trailing blank, gives 95. Trimming keeps the exact
        // tooltip comparison free of a blank at the end.
        const QString name = QString("Bartholomew ").repeated(8).trimmed();
        setUser(name.toStdWString(), L"", L"", 7002);
        CUIUserInfoShow popup;
        QLabel* pName = popup.findChild<QLabel*>("label_nickname");
        // Expects three full stops, not the single ellipsis character. The full name stays
        // readable in the tooltip.
        QVERIFY(pName->text().endsWith("..."));
        QVERIFY(pName->text().size() < name.size());
        QCOMPARE(pName->toolTip(), name);
    }

    void photoAndCounts() {
        setUser(L"Ann", L"", L"", 7003);
        // The photo saved further down stays on disk, so a repeated run would otherwise find it
        // and miss the default picture.
        QFile::remove(photoPath(7003));
        {
            CUIUserInfoShow popup;
            // No stored photo: the default picture, the account's cameras and the version.
            QCOMPARE(photoCentre(popup), QImage(":/QZClient/Resources/userphoto_134.png").pixelColor(67, 67));
            QCOMPARE(popup.findChild<QLabel*>("label_devicecount")->text(), QString("0 Camera(s)"));
            QCOMPARE(popup.findChild<QLabel*>("label_ver")->text(),
                     QString("Version:%1Intl").arg(globalGetClientVersion()));
        }
        // Smaller than the sampled position 67, 67, so the check below passes only if the popup
        // enlarges the photo.
        QImage photo(40, 40, QImage::Format_RGB32);
        photo.fill(Qt::magenta);
        QVERIFY(photo.save(photoPath(7003)));
        typeDeviceInfoMap devices;
        for (const char* uid : {"CAM-1", "CAM-2", "CAM-3"}) {
            STRU_DEVICE_INFO device;
            device.uid = uid;
            devices[uid] = device;
        }
        // Cameras are handed over in two steps, pending and then committed, before the second
        // popup is built to count them.
        CQZUserInfoMgr::GetInstance()->AddPendingDevices(devices);
        CQZUserInfoMgr::GetInstance()->CommitPendingDevices();
        CUIUserInfoShow popup;
        QCOMPARE(photoCentre(popup), QColor(Qt::magenta));
        QCOMPARE(popup.findChild<QLabel*>("label_devicecount")->text(), QString("3 Camera(s)"));
    }

    void photoThatIsNotAnImage() {
        setUser(L"Ann", L"", L"", 7004);
        QFile file(photoPath(7004));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html>not a picture</html>");
        // Closing flushes the buffered text to disk before the popup tries to load it. The file
        // exists but does not decode, and must lead to the same default picture as a missing one.
        file.close();
        CUIUserInfoShow popup;
        QCOMPARE(photoCentre(popup), QImage(":/QZClient/Resources/userphoto_134.png").pixelColor(67, 67));
    }

    // Only Log out gives result 1; the close button and Esc both give 0. Each ending gets its own
    // popup, so neither visibility nor result carries over from the one before.
    void endings() {
        setUser(L"Ann", L"", L"", 7005);
        {
            CUIUserInfoShow popup;
            popup.show();
            QTest::mouseClick(popup.findChild<QPushButton*>("pushButton_logout"), Qt::LeftButton);
            QVERIFY(!popup.isVisible());
            QCOMPARE(popup.GetResult(), 1);
        }
        {
            CUIUserInfoShow popup;
            popup.show();
            QTest::mouseClick(popup.findChild<QPushButton*>("pushButton_close"), Qt::LeftButton);
            QVERIFY(!popup.isVisible());
            QCOMPARE(popup.GetResult(), 0);
        }
        {
            CUIUserInfoShow popup;
            popup.show();
            QTest::keyClick(&popup, Qt::Key_Escape);
            QVERIFY(!popup.isVisible());
            QCOMPARE(popup.GetResult(), 0);
        }
    }

    void dragAreas_data() {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<int>("hitTest");
        QTest::newRow("photo") << "label_photo" << int(enum_hit_test_caption);
        // The version label takes no input of its own, so it stands for the free area.
        QTest::newRow("empty area") << "label_ver" << int(enum_hit_test_caption);
        // A label like the photo, yet it belongs to the client area and does not drag the popup.
        QTest::newRow("name") << "label_nickname" << int(enum_hit_test_client);
        QTest::newRow("log out") << "pushButton_logout" << int(enum_hit_test_client);
        QTest::newRow("close") << "pushButton_close" << int(enum_hit_test_client);
    }
    void dragAreas() {
        QFETCH(QString, widget);
        QFETCH(int, hitTest);
        setUser(L"Ann", L"", L"", 7006);
        CUIUserInfoShow popup;
        // Showing the popup applies its layout; before that the centre of a child would not be its
        // final position.
        popup.show();
        QWidget* pWidget = popup.findChild<QWidget*>(widget);
        QCOMPARE(popup.NcHitTest(pWidget->mapToGlobal(pWidget->rect().center())), hitTest);
    }
};

QTEST_MAIN(TestUserInfoShow)
#include "tst_userinfoshow.moc"
