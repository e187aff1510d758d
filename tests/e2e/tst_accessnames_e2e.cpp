// What a screen reader reads: the real client against the simulated service and cameras, walked place by
// place (the sign-in page and its QR code, the main frame with its title bar and navigation column, the
// camera list, the account popup, the feedback and settings dialogs, a cloud day playing and its speed
// menu). In each place every shown window, and every shown and enabled control a user reaches in it, has an
// accessible name made of words, not a class name; in English and again in Chinese (chosen on the sign-in
// page, as a user does), where each name that is words is another than the English one.

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "CameraShowOne.h"
#include "ControlCheck.h"
#include "E2EClient.h"
#include "ListWidgetShowDeviceList.h"
#include "ModalDialogs.h"
#include "RegionLanguageMgr.h"
#include "UICameraShowWidget.h"
#include "UICloudStorageWatchMain.h"
#include "UIQZClientCommonSet.h"
#include "UIUserInfoShow.h"
#include "interface/ILogicCameraShowCloudStorage.h"
#include "interface/IUIQZVideoShowMain.h"

namespace {

const char* const kFront = "RAZ-100001-DEMOA";
// The main window's title, the same in every language.
const char* const kProductName = "Nimbo Home Camera";

enum enum_place {
    enum_place_signin,
    enum_place_qrcode,
    enum_place_mainframe,
    enum_place_accountpopup,
    enum_place_feedback,
    enum_place_settings,
    enum_place_cloudwatch,
    enum_place_cloudspeed,
};

// The language of that key, as the sign-in page's language dialog sets it; every widget has seen the change
// on return.
void ChooseLanguage(const QString& strKey) {
    const auto& table = CRegionLanguageMgr::GetLanguageTable();
    for (int i = 0; i < table.size(); ++i) {
        if (table[i].strKey == strKey) {
            CRegionLanguageMgr::GetInstance()->SetCurLanguage(i);
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    QCoreApplication::processEvents();
}

}  // namespace

class TestAccessNamesE2E : public QObject {
    Q_OBJECT

    CE2EClient m_client;

    QZClient* Client() { return m_client.m_pClient; }
    template <typename T>
    T* Child(const char* szName) {
        return globalRequireLoginChild<T>(Client(), szName);
    }
    CUICloudStorageWatchMain* Watch() { return Client()->findChild<CUICloudStorageWatchMain*>(); }

    // What is wrong with the names of the place's windows and controls, seen in English and in Chinese.
    static QStringList NamesProblems(const QMap<QString, QString>& mapEnglish,
                                     const QMap<QString, QString>& mapChinese) {
        static const QRegularExpression kWords(QStringLiteral("[A-Za-z]{2}"));
        QStringList listProblems;
        for (auto it = mapEnglish.cbegin(); it != mapEnglish.cend(); ++it) {
            const QString strChinese = mapChinese.value(it.key());
            if (it.value().isEmpty() || globalIsClassLikeName(it.value())) {
                listProblems << QStringLiteral("%1: \"%2\"").arg(it.key(), it.value());
            } else if (strChinese.isEmpty() || globalIsClassLikeName(strChinese)) {
                listProblems << QStringLiteral("%1 in Chinese: \"%2\"").arg(it.key(), strChinese);
            } else if (strChinese == it.value() && kWords.match(it.value()).hasMatch() &&
                       it.value() != QLatin1String(kProductName)) {
                listProblems << QStringLiteral("%1: \"%2\" in both languages").arg(it.key(), it.value());
            }
        }
        return listProblems;
    }

    void SignOut() {
        if (Client()->IsMainPage() == 1) {
            Client()->Logout();
        }
        QTRY_VERIFY(Child<QWidget>("lineEdit_username")->isVisible());
    }
    void SignIn() {
        if (Client()->IsMainPage() == 1) {
            return;
        }
        QVERIFY(globalSignInE2E(Client(), kSimEmail, kSimPassword, 20000));
        QVERIFY(globalWaitCameraReady(Client(), kFront, 20000));
    }
    // Today's cloud recording of the front door playing, opened from its live view's cloud button.
    void OpenCloudDay() {
        SignIn();
        auto* pVideoArea = globalGetInterface<IUIQZVideoShowMain>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN);
        if (pVideoArea->GetCurrentPage() != DEF_VIDEOSHOW_PAGE_CLOUDSTORAGE) {
            auto* pList = Child<CUISetDeviceList>("page_set_devicelist");
            QListWidget* pRows = pList->GetListWidget();
            QListWidgetItem* pFront = nullptr;
            for (int i = 0; i < pRows->count(); ++i) {
                if (pList->RowOf(pRows->item(i))->GetKey() == kFront) {
                    pFront = pRows->item(i);
                }
            }
            QVERIFY(pFront);
            pRows->scrollToItem(pFront);
            QTest::mouseClick(pRows->viewport(), Qt::LeftButton, {}, pRows->visualItemRect(pFront).center());
            QPointer<CCameraShowOne> pView;
            QTRY_VERIFY((pView = Client()->findChild<CCameraShowOne*>()) && pView->isVisible());
            auto* pCloud = globalRequireChild<QPushButton>(pView.data(), "pushButton_CloudStorage");
            QTRY_VERIFY_WITH_TIMEOUT(pCloud->isVisible() && pCloud->isEnabled(), 30000);
            QTest::mouseClick(pCloud, Qt::LeftButton);
            QTRY_COMPARE(pVideoArea->GetCurrentPage(), DEF_VIDEOSHOW_PAGE_CLOUDSTORAGE);
        }
        auto* pLogic =
            globalGetInterface<ILogicCameraShowCloudStorage>(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGE);
        QTRY_VERIFY_WITH_TIMEOUT(
            pLogic->GetState() == enum_cloudstoragewatch_state_playing && Watch()->VideoWidget()->HasFrame(), 30000);
    }

    // Goes to the place as a user does, notes the names shown there and leaves it again.
    void Visit(int iPlace, QMap<QString, QString>* pNames) {
        const auto note = [pNames] { *pNames = globalShownControlNames(); };
        switch (iPlace) {
        case enum_place_signin:
            SignOut();
            note();
            break;
        case enum_place_qrcode:
            SignOut();
            QTest::mouseClick(Child<QPushButton>("pushButton_switchToQRCode"), Qt::LeftButton);
            QTRY_VERIFY(Child<QWidget>("pushButton_switchToAccount")->isVisible());
            note();
            QTest::mouseClick(Child<QPushButton>("pushButton_switchToAccount"), Qt::LeftButton);
            break;
        case enum_place_mainframe:
            SignIn();
            note();
            break;
        case enum_place_accountpopup:
            SignIn();
            QVERIFY(globalWithModalDialogs([this] { QTest::mouseClick(Child<QWidget>("label_photo"), Qt::LeftButton); },
                                           {[&note](QWidget* pModal) {
                                               QVERIFY(qobject_cast<CUIUserInfoShow*>(pModal));
                                               note();
                                               QMetaObject::invokeMethod(pModal, "reject");
                                           }}));
            break;
        case enum_place_feedback: {
            SignIn();
            QTest::mouseClick(Child<QPushButton>("pushButton_feedback"), Qt::LeftButton);
            QWidget* pFeedback = nullptr;
            QTRY_VERIFY((pFeedback = Client()->findChild<QWidget*>("CUIFeedBack")) && pFeedback->isVisible());
            note();
            QTest::mouseClick(globalRequireChild<QPushButton>(pFeedback, "pushButton_close"), Qt::LeftButton);
            QTRY_VERIFY(!pFeedback->isVisible());
            break;
        }
        case enum_place_settings:
            SignIn();
            QVERIFY(globalWithModalDialogs(
                [this] { QTest::mouseClick(Child<QPushButton>("pushButton_set"), Qt::LeftButton); },
                {[&note](QWidget* pModal) {
                    QVERIFY(qobject_cast<CUIQZClientCommonSet*>(pModal));
                    note();
                    QMetaObject::invokeMethod(pModal, "reject");
                }}));
            break;
        case enum_place_cloudwatch:
            OpenCloudDay();
            note();
            break;
        case enum_place_cloudspeed:
            OpenCloudDay();
            QTest::mouseClick(globalRequireChild<QPushButton>(Watch(), "pushButton_CloudStoragePlaySelectSpeed"),
                              Qt::LeftButton);
            QTRY_VERIFY(Watch()->SpeedMenu() && Watch()->SpeedMenu()->isVisible());
            note();
            QTest::mouseClick(Watch()->SpeedMenu()->findChild<QPushButton*>("pushButton_X1"), Qt::LeftButton);
            QTRY_VERIFY(!Watch()->SpeedMenu());
            break;
        }
    }

private slots:
    void initTestCase() {
        // A recording of today on the front door, which its live view's cloud button plays.
        QFile fixture(CSimService::DefaultFixture());
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        QJsonObject cloud = QJsonDocument::fromJson(fixture.readAll()).object().value("cloud").toObject();
        QJsonObject front = cloud.value(kFront).toObject();
        QJsonArray recordings = front.value("recordings").toArray();
        const QTime now = QTime::currentTime();
        recordings.append(QJsonObject{{"day", 0},
                                      {"start", now.addSecs(-600).toString("hh:mm:ss")},
                                      {"end", now.addSecs(-540).toString("hh:mm:ss")}});
        front.insert("recordings", recordings);
        cloud.insert(kFront, front);
        const QString error = m_client.StartSimulators(globalSimCameraFixture(), QJsonObject{{"cloud", cloud}});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(m_client.m_sim.DropSignInAdvert());
        const QString shown = m_client.ShowClient();
        QVERIFY2(shown.isEmpty(), qPrintable(shown));
    }

    void cleanupTestCase() { m_client.Stop(); }

    void placeIsNamed_data() {
        QTest::addColumn<int>("iPlace");
        QTest::newRow("sign-in") << int(enum_place_signin);
        QTest::newRow("QR code sign-in") << int(enum_place_qrcode);
        QTest::newRow("main frame") << int(enum_place_mainframe);
        QTest::newRow("account popup") << int(enum_place_accountpopup);
        QTest::newRow("feedback") << int(enum_place_feedback);
        QTest::newRow("settings") << int(enum_place_settings);
        QTest::newRow("cloud day") << int(enum_place_cloudwatch);
        QTest::newRow("cloud speed menu") << int(enum_place_cloudspeed);
    }

    // The place visited in English, then in Chinese, each chosen on the sign-in page as a user does (the
    // pages built before see the change), and English again for the next row.
    void placeIsNamed() {
        QFETCH(int, iPlace);
        QMap<QString, QString> mapEnglish;
        QMap<QString, QString> mapChinese;
        SignOut();
        ChooseLanguage("English");
        Visit(iPlace, &mapEnglish);
        SignOut();
        ChooseLanguage("SimpChinese");
        if (!QTest::currentTestFailed()) {
            Visit(iPlace, &mapChinese);
        }
        SignOut();
        ChooseLanguage("English");
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(!mapEnglish.isEmpty());
        const QStringList listProblems = NamesProblems(mapEnglish, mapChinese);
        QVERIFY2(listProblems.isEmpty(), qPrintable(QString::number(listProblems.size()) + " unnamed:\n" +
                                                    listProblems.join('\n')));
    }
};

QTEST_MAIN(TestAccessNamesE2E)
#include "tst_accessnames_e2e.moc"
