// What a screen reader reads: the real client against the simulated service and cameras, walked place by place: the
// sign-in page, its QR code and its region and language popups; the main frame with its title bar and navigation
// column, the advert a sign-in shows and the download list; the account popup, the feedback and settings dialogs; the
// group's 4/9 choice and the group editor; a grid of nine with a PIN camera, a camera that never answers and a cell's
// control bar; the single view and the message of a snapshot saved, its SD-card playback with the speed menu and the
// date popup; a cloud day with its renew prompt, its speed menu, its date popup and the cloud picture browser; the
// Alerts list, its filter and an alert's clip; the purchase pages; the add-camera wizard; the update's offer and its
// download dialog (downloading, failed, installer not opened); the sign-up page and both password-reset pages; the
// single view's pan-tilt pad and recording tip; the cloud range bar with its time flags; the download list with two
// rows; the wizard's QR code; the message of a snapshot saved to a folder whose path is long. In each place every
// window shown on the way (as it shows: message boxes and popups too) and at each step, every shown and enabled control
// in them that takes a click or text and every row of the lists shown is named in words (not empty, not a class or
// object name, not markup, not half a sentence), a control reads as a control and is reached walking down from its
// window, no two buttons of a window share a name, and no description holds markup; in English and again in Chinese
// (chosen on the sign-in page, as a user does), where each name that is words is another than the English one unless
// it is a text from outside (a camera's name). The alert rows read their camera, time and type, the calendar's days
// their day, each cloud picture its time, the payment's and the wizard's QR codes read as pictures, the speed buttons
// keep their names as the speed changes, and the speed menus are where the screen has them, placed by no window
// manager.
// A screen reader walking down from the application reaches the open quality and speed menus and their items;
// the Recording control's action records and stops as a click does; the account photo's action returns before the
// popup it opens shows; the Retry buttons of a grid with two failed cameras name their cameras; the cloud day played
// to its end offers its choices as controls, not as links inside a text; and nothing that takes the focus reads as a
// mere filler.

#include <QAccessible>
#include <QCheckBox>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "AlertClipOverlay.h"
#include "AlertMsgListView.h"
#include "CameraShowGroupItem.h"
#include "CameraShowGroupItemBottomPanel.h"
#include "CameraShowMgr.h"
#include "CameraShowOne.h"
#include "CameraShowSDCardControl.h"
#include "ClientWindow.h"
#include "CloudStorageBuyPages.h"
#include "CloudStorageBuyProductItems.h"
#include "CloudStorageDownloadMgr.h"
#include "ControlCheck.h"
#include "E2EClient.h"
#include "GlobalApplication.h"
#include "GlobalSetting.h"
#include "ListWidgetShowDeviceList.h"
#include "ModalDialogs.h"
#include "PBaseCameraStateMgr.h"
#include "QRCodeDecode.h"
#include "RegionLanguageMgr.h"
#include "UIBindDeviceMain.h"
#include "UICalendarSelectValidDate.h"
#include "UICameraGroupCreate.h"
#include "UICameraShowMainWidget.h"
#include "UICameraShowLocalRecordTip.h"
#include "UICameraShowWidget.h"
#include "UICloudStorageBuy.h"
#include "UICloudStorageBuyProducts.h"
#include "UICloudStorageBuyScanQRCode.h"
#include "UICloudStorageImageShow.h"
#include "UICloudStorageSelectTime.h"
#include "UICloudStorageWatchMain.h"
#include "UIMainFrameAlertMsgList.h"
#include "UIQZClientCommonSet.h"
#include "UISelectLocation.h"
#include "UIUpdateDialogs.h"
#include "UIUserInfoShow.h"
#include "UIVideoShowAlertMsg.h"
#include "UIVideoShowMainWidget.h"
#include "VideoShowFailWidgetGroupItem.h"
#include "cache/CameraGroupCache.h"
#include "cache/CloudStorageTipBuyCache.h"
#include "interface/ILogicCameraShowCloudStorage.h"
#include "interface/ILogicCameraShowCloudStorageHttp.h"
#include "interface/IUICloudStorageBuy.h"
#include "interface/IUIDeviceList.h"
#include "interface/IUIQZVideoShowMain.h"

namespace {

const char* const kFront = "RAZ-100001-DEMOA";
const char* const kGarden = "RAZ-100002-DEMOB";  // asks for its PIN
const char* const kPorch = "RAZ-100004-DEMOD";
const char* const kHallway = "TKDM5A7Q3XWZ9C2B0005";
const char* const kAttic = "RAZ-100009-DEMOX";  // no camera answers for it
const char* const kGarage = "RAZ-100003-DEMOC";  // left out of the cameras started: it never answers either
// The name of the grid of nine the test makes.
const char* const kGroupName = "Nine";
// Texts the same in every language: the main window's title, the names of the cameras and of the group, and
// the regions and languages, each named in its own language.
QStringList OutsideTexts() {
    QStringList listTexts{"Nimbo Home Camera", "Front door", "Garden", "Garage", "Porch", "Attic",
                          "Hallway",           kGroupName};
    for (const STRU_REGION_INFO& region : CRegionLanguageMgr::GetRegionTable()) {
        listTexts << region.strName;
    }
    for (const STRU_LANGUAGE_INFO& language : CRegionLanguageMgr::GetLanguageTable()) {
        listTexts << language.strName;
    }
    return listTexts;
}
// The English words of the alert types the fixture's alerts have.
const QMap<int, QString> kAlertTypeWords{{enum_alertmsg_type_move, "Motion Detection"},
                                         {enum_alertmsg_type_people, "Human Figure Detection"},
                                         {enum_alertmsg_type_soundabnormal, "Abnormal sound"}};
// Widgets that take a click through a mouse-press handler of their own (those that a page's event filter
// makes take a click show the pointing hand): the calendar's days, the purchase cards, the grid's cells and
// its top bar's tab, the cloud list's cameras, the alert filter's rows, the cloud time choice and the
// adverts' title.
const QStringList kClickTakers{"CUIButtonSelectValidDate",
                               "CUICloudStorageBuyProductsDeviceItem",
                               "CUICloudStorageBuyProductsDayItem",
                               "CUICloudStorageBuyProductsPriceItem",
                               "CUICloudStorageBuyCouponItem",
                               "CCameraShowGroupItem",
                               "CCameraShowGroupTopHelp",
                               "CUIMainFrameCloudStorageListItemShow",
                               "CUIAlertMsgListFilterSetAllDeviceListItem",
                               "CUICloudStorageSelectTime",
                               "CUIADMainTitle"};

enum enum_place {
    enum_place_signin,
    enum_place_qrcode,
    enum_place_regionpopup,
    enum_place_languagepopup,
    enum_place_mainframe,
    enum_place_signinadvert,
    enum_place_downloads,
    enum_place_accountpopup,
    enum_place_feedback,
    enum_place_settings,
    enum_place_grouptype,
    enum_place_groupeditor,
    enum_place_grid9,
    enum_place_singleview,
    enum_place_snapshot,
    enum_place_sdcard,
    enum_place_sdcardspeed,
    enum_place_sdcarddate,
    enum_place_cloudwatch,
    enum_place_cloudspeed,
    enum_place_clouddate,
    enum_place_cloudpictures,
    enum_place_alerts,
    enum_place_alertfilter,
    enum_place_alertclip,
    enum_place_purchase,
    enum_place_wizard,
    enum_place_updateoffer,
    enum_place_updatedownload,
    // The sign-up and password-reset pages, the live view's pad and recording tip, the cloud range bar, the
    // download list with rows, the wizard's QR code and a snapshot saved to a long folder.
    enum_place_signup,
    enum_place_resetemail,
    enum_place_resetcode,
    enum_place_ptzpad,
    enum_place_recordtip,
    enum_place_rangebar,
    enum_place_downloadrows,
    enum_place_wizardqrcode,
    enum_place_longsavefolder,
    enum_place_qualitymenu,
    enum_place_recordaction,
    enum_place_cloudend,
};

// What a place showed in one language: the accessible texts, keyed by the step and the control, and what
// was wrong with the words of its rows, days and pictures or with the place of its menu.
struct STRU_PLACE_SEEN {
    QMap<QString, STRU_ACCESSIBLE_TEXT> mapTexts;
    QStringList listProblems;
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

// Whether the text is words a screen reader can read for the widget of that object name.
QString WordsProblem(const STRU_ACCESSIBLE_TEXT& text) {
    // A name that stops at a space or at a word that leads into more: the rest of its sentence stands elsewhere.
    static const QRegularExpression kOpenEnd(QStringLiteral("(\\s|\\b(the|a|an|to|of|and|or))$"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (text.strName.trimmed().isEmpty()) {
        return QStringLiteral("no name");
    }
    if (globalIsClassLikeName(text.strName) || text.strName == text.strObjectName) {
        return QStringLiteral("a class or object name \"%1\"").arg(text.strName);
    }
    if (Qt::mightBeRichText(text.strName)) {
        return QStringLiteral("markup \"%1\"").arg(text.strName);
    }
    if (Qt::mightBeRichText(text.strDescription)) {
        return QStringLiteral("a description with markup \"%1\"").arg(text.strDescription);
    }
    if (kOpenEnd.match(text.strName).hasMatch()) {
        return QStringLiteral("half a sentence \"%1\"").arg(text.strName);
    }
    if (text.bControl && !globalIsControlRole(text.eRole)) {
        return QStringLiteral("\"%1\" is no control to a screen reader (role %2)")
            .arg(text.strName)
            .arg(int(text.eRole));
    }
    if (text.bControl && !text.bReachable) {
        return QStringLiteral("\"%1\" is not reached from its window").arg(text.strName);
    }
    return QString();
}

// The buttons of one window that share a name: a screen reader cannot tell them apart.
QStringList SameNameProblems(const QMap<QString, STRU_ACCESSIBLE_TEXT>& mapTexts) {
    QMap<QString, QStringList> mapKeysByName;
    for (auto it = mapTexts.cbegin(); it != mapTexts.cend(); ++it) {
        if (it->bControl && it->eRole == QAccessible::Button && !it->strName.isEmpty()) {
            mapKeysByName[it.key().section('/', 0, 0) + '\n' + it->strName] << it.key();
        }
    }
    QStringList listProblems;
    for (auto it = mapKeysByName.cbegin(); it != mapKeysByName.cend(); ++it) {
        if (it->size() > 1) {
            listProblems << QStringLiteral("%1 share the name \"%2\"").arg(it->join(", "), it.key().section('\n', 1));
        }
    }
    return listProblems;
}

// While it lives, hands every window of the client that shows (message boxes and popups too, however briefly
// shown; not tooltips, nor Qt's file dialog, which names its own controls) to fnShown as it shows.
class CShownWindows : public QObject {
public:
    explicit CShownWindows(std::function<void(QWidget*)> fnShown) : m_fnShown(std::move(fnShown)) {
        qApp->installEventFilter(this);
    }
    ~CShownWindows() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override {
        if (pEvent->type() == QEvent::Show && pWatched->isWidgetType()) {
            auto* pWidget = static_cast<QWidget*>(pWatched);
            if (pWidget->isWindow() && pWidget->windowType() != Qt::ToolTip && !pWidget->inherits("QFileDialog")) {
                m_fnShown(pWidget);
            }
        }
        return QObject::eventFilter(pWatched, pEvent);
    }

private:
    std::function<void(QWidget*)> m_fnShown;
};

// The name with the texts from outside taken out.
QString WithoutOutsideTexts(QString strName) {
    for (const QString& strOutside : OutsideTexts()) {
        strName.remove(strOutside);
    }
    return strName;
}

QJsonObject SdRecording(const QDateTime& start, int iSeconds) {
    return QJsonObject{{"start", start.toUTC().toString(Qt::ISODate)}, {"length", iSeconds}};
}

}  // namespace

class TestAccessNamesE2E : public QObject {
    Q_OBJECT

    CE2EClient m_client;
    // The service's adverts with the one a sign-in shows, and the folder of the snapshots.
    QJsonValue m_signInAds;
    QTemporaryDir m_saveFolder;

    QZClient* Client() { return m_client.m_pClient; }
    template <typename T>
    T* Child(const char* szName) {
        return globalRequireLoginChild<T>(Client(), szName);
    }
    CUICloudStorageWatchMain* Watch() { return Client()->findChild<CUICloudStorageWatchMain*>(); }
    CUIVideoShowMainWidget* VideoArea() { return Client()->findChild<CUIVideoShowMainWidget*>("widget_videoshowmain"); }
    CUIMainFrameAlertMsgList* AlertsPage() { return Child<CUIMainFrameAlertMsgList>("page_alertmsglist"); }
    CCameraShowOne* View() { return Client()->findChild<CCameraShowOne*>(); }

    // What is wrong with the words of the place, seen in English and in Chinese: each language's own, and a name
    // of words (not a text from outside) that the other language shows unchanged. A control shown in one
    // language only (an advert still on its way) is judged in that language.
    static QStringList Problems(const STRU_PLACE_SEEN& english, const STRU_PLACE_SEEN& chinese) {
        static const QRegularExpression kLetters(QStringLiteral("[A-Za-z]{2}"));
        QStringList listProblems = english.listProblems + chinese.listProblems;
        for (auto it = english.mapTexts.cbegin(); it != english.mapTexts.cend(); ++it) {
            const QString strProblem = WordsProblem(it.value());
            const auto chineseText = chinese.mapTexts.constFind(it.key());
            if (!strProblem.isEmpty()) {
                listProblems << QStringLiteral("%1: %2").arg(it.key(), strProblem);
            } else if (chineseText != chinese.mapTexts.cend() && chineseText->strName == it.value().strName &&
                       kLetters.match(WithoutOutsideTexts(it.value().strName)).hasMatch()) {
                listProblems << QStringLiteral("%1: \"%2\" in both languages").arg(it.key(), it.value().strName);
            }
        }
        for (auto it = chinese.mapTexts.cbegin(); it != chinese.mapTexts.cend(); ++it) {
            const QString strProblem = WordsProblem(it.value());
            if (!strProblem.isEmpty()) {
                listProblems << QStringLiteral("%1 in Chinese: %2").arg(it.key(), strProblem);
            }
        }
        return listProblems;
    }

    // Before a sign-out, what the session still asks the service for: answers that a sign-out overtakes are
    // dropped, and a camera whose connection details or password were being asked, or the cloud pictures'
    // update, then stays without them for the rest of the run.
    void SettleSession() {
        for (const char* szUid : {kFront, kGarden, kPorch, kHallway}) {
            QVERIFY2(globalWaitCameraReady(Client(), szUid, 20000), szUid);
            QTRY_VERIFY_WITH_TIMEOUT(
                CPBaseCameraStateMgr::GetInstance()->GetCameraStateByDeviceID(szUid)->HasPassword(), 20000);
        }
        auto* pHttp =
            globalGetInterface<ILogicCameraShowCloudStorageHttp>(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGEHTTP);
        ILogicCloudStorageImage* pPictures = pHttp ? pHttp->GetCloudStorageImage() : nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(!pPictures || !pPictures->IsBusy(), 30000);
    }
    void SignOut() {
        if (Client()->IsMainPage() == 1) {
            SettleSession();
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
    // The camera's single view, opened by a click on its row of the device list.
    void OpenSingleView(const QString& strUid) {
        SignIn();
        auto* pList = Child<CUISetDeviceList>("page_set_devicelist");
        QListWidget* pRows = pList->GetListWidget();
        QListWidgetItem* pRow = nullptr;
        for (int i = 0; i < pRows->count(); ++i) {
            if (pList->RowOf(pRows->item(i))->GetKey() == strUid) {
                pRow = pRows->item(i);
            }
        }
        QVERIFY(pRow);
        pRows->scrollToItem(pRow);
        QTest::mouseClick(pRows->viewport(), Qt::LeftButton, {}, pRows->visualItemRect(pRow).center());
        QTRY_VERIFY(View() && View()->isVisible());
        auto* pCloud = globalRequireChild<QPushButton>(View(), "pushButton_CloudStorage");
        QTRY_VERIFY_WITH_TIMEOUT(pCloud->isVisible() && pCloud->isEnabled(), 30000);
    }
    // Today's recording on the front door's card playing back.
    void OpenSDCard() {
        OpenSingleView(kFront);
        auto* pSDCard = globalRequireChild<QPushButton>(View(), "pushButton_SDCard");
        QTRY_VERIFY_WITH_TIMEOUT(
            pSDCard->isVisible() && pSDCard->isEnabled() && !View()->SDCardControl()->IsRecordEmpty(), 30000);
        QTest::mouseClick(pSDCard, Qt::LeftButton);
        QTRY_COMPARE(View()->PlayMode(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(View()->SDCardControl()->isEnabled() && View()->VideoSurface()->HasFrame(), 30000);
    }
    // Today's cloud recording of the front door playing, opened from its live view's cloud button.
    void OpenCloudDay() {
        OpenSingleView(kFront);
        auto* pVideoArea = globalGetInterface<IUIQZVideoShowMain>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWMAIN);
        QTest::mouseClick(globalRequireChild<QPushButton>(View(), "pushButton_CloudStorage"), Qt::LeftButton);
        QTRY_COMPARE(pVideoArea->GetCurrentPage(), DEF_VIDEOSHOW_PAGE_CLOUDSTORAGE);
        auto* pLogic =
            globalGetInterface<ILogicCameraShowCloudStorage>(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGE);
        QTRY_VERIFY_WITH_TIMEOUT(
            pLogic->GetState() == enum_cloudstoragewatch_state_playing && Watch()->VideoWidget()->HasFrame(), 30000);
    }
    // The Alerts page with today's alerts listed.
    void OpenAlerts() {
        SignIn();
        QTest::mouseClick(Child<QPushButton>("pushButton_alertMsgList"), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(globalRequireChild<QStackedWidget>(AlertsPage(), "stackedWidget")->currentIndex(),
                                  DEF_ALERTMSGLIST_PAGE_LIST, 20000);
        QTRY_VERIFY(AlertsPage()->GetModel()->rowCount() > 0);
    }
    CUICloudStorageBuy* Buy() {
        return dynamic_cast<CUICloudStorageBuy*>(
            globalGetInterface<IUICloudStorageBuy>(DEF_QZ_INTERFACE_ID_UICLOUDSTORAGEBUY));
    }
    // The purchase page with its products.
    void OpenPurchase() {
        SignIn();
        VideoArea()->SetPage(DEF_VIDEOSHOW_PAGE_CLOUDSTORAGEBUY);
        CUICloudStorageBuyProducts* pProducts = Buy()->ProductsPage();
        QTRY_VERIFY_WITH_TIMEOUT(pProducts->isVisible() && !pProducts->GetPriceItems().isEmpty(), 15000);
    }
    // Runs start(), which opens a modal popup, notes the popup's step with note() and closes it with its
    // close button.
    static void NoteModal(const std::function<void()>& start, const std::function<void()>& note) {
        QVERIFY(globalWithModalDialogs(
            start, {[&note](QWidget* pModal) {
                note();
                QTest::mouseClick(globalRequireChild<QPushButton>(pModal, "pushButton_close"), Qt::LeftButton);
            }}));
    }

    // The menu reads its place as the screen has it, next to its button, and no window manager places it
    // (an override-redirect window: a window manager that placed it would trade moves with the client).
    static QStringList MenuPlaceProblems(QWidget* pMenu) {
        QAccessibleInterface* pInterface = QAccessible::queryAccessibleInterface(pMenu);
        QRect shown;
        if (!QTest::qWaitFor([&] { return (shown = globalTestScreenRect(pMenu->winId())) == pInterface->rect(); },
                             10000) ||
            shown.topLeft() == QPoint(0, 0)) {
            const QRect read = pInterface->rect();
            return {QStringLiteral("%1 reads its place as %2,%3 %4x%5, the screen has it at %6,%7 %8x%9")
                        .arg(pMenu->objectName())
                        .arg(read.x())
                        .arg(read.y())
                        .arg(read.width())
                        .arg(read.height())
                        .arg(shown.x())
                        .arg(shown.y())
                        .arg(shown.width())
                        .arg(shown.height())};
        }
        QProcess info;
        info.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(pMenu->winId())});
        info.waitForFinished(10000);
        const QString strInfo = QString::fromLatin1(info.readAllStandardOutput());
        if (!strInfo.contains(QLatin1String("Override Redirect State: yes"))) {
            return {pMenu->objectName() + " is placed by the window manager: " +
                    strInfo.section(QLatin1String("Override Redirect State:"), 1).section('\n', 0, 0).trimmed()};
        }
        return {};
    }
    // A speed button keeps its name when the speed changes, and reads the speed as its description.
    static QStringList SpeedButtonProblems(QPushButton* pButton, const QString& strNameBefore,
                                           const QString& strSpeed) {
        QAccessibleInterface* pInterface = QAccessible::queryAccessibleInterface(pButton);
        const QString strName = pInterface->text(QAccessible::Name);
        const QString strDescription = pInterface->text(QAccessible::Description);
        if (strName != strNameBefore || !strDescription.contains(strSpeed)) {
            return {QStringLiteral("%1 at %2 reads \"%3\" (\"%4\" before), described as \"%5\"")
                        .arg(pButton->objectName(), strSpeed, strName, strNameBefore, strDescription)};
        }
        return {};
    }
    // A painted picture reads as a picture with a name.
    static QStringList PictureRoleProblems(QWidget* pPicture) {
        QAccessibleInterface* pInterface = QAccessible::queryAccessibleInterface(pPicture);
        if (pInterface->role() != QAccessible::Graphic || pInterface->text(QAccessible::Name).trimmed().isEmpty()) {
            return {QStringLiteral("%1 reads \"%2\" with role %3, not as a picture")
                        .arg(pPicture->objectName(), pInterface->text(QAccessible::Name))
                        .arg(int(pInterface->role()))};
        }
        return {};
    }
    // Each alert row reads its camera's name, its time as the list shows it and, in English, its type.
    static QStringList AlertRowProblems(CUIMainFrameAlertMsgList* pPage, bool bEnglish) {
        QStringList listProblems;
        QAccessibleInterface* pView = globalFreshViewInterface(pPage->GetListView());
        for (int i = 0; i < pPage->GetModel()->rowCount(); ++i) {
            QString strCamera;
            QImage thumbnail;
            STRU_QZLOGIC_ALERTMSG_INFO alert;
            pPage->GetModel()->GetAlertMsg(i, &strCamera, &thumbnail, &alert);
            const QString strText = pView->child(i) ? pView->child(i)->text(QAccessible::Name) : QString();
            QStringList listWords{strCamera, QDateTime::fromSecsSinceEpoch(alert.time).toString("hh:mm")};
            if (bEnglish) {
                listWords << kAlertTypeWords.value(alert.type, QStringLiteral("type %1").arg(alert.type));
            }
            for (const QString& strWord : listWords) {
                if (!strText.contains(strWord)) {
                    listProblems << QStringLiteral("alert row %1 \"%2\" lacks \"%3\"").arg(i).arg(strText, strWord);
                }
            }
        }
        return listProblems;
    }
    // Each day of the calendar that can be chosen reads its day of the month.
    static QStringList DayProblems(QWidget* pPopup) {
        QStringList listProblems;
        for (CUIButtonSelectValidDate* pDay : pPopup->findChildren<CUIButtonSelectValidDate*>()) {
            const QString strName = globalAccessibleName(pDay);
            if (pDay->isVisible() && pDay->isEnabled() && pDay->GetDate().isValid() &&
                !strName.contains(QString::number(pDay->GetDate().day()))) {
                listProblems
                    << QStringLiteral("day %1 reads \"%2\"").arg(pDay->GetDate().toString(Qt::ISODate), strName);
            }
        }
        return listProblems;
    }
    // Each picture of the browser is a part of its view that a screen reader reaches, reading its time.
    static QStringList PictureProblems(CUICloudStorageImageShow* pBrowser) {
        QStringList listProblems;
        QAccessibleInterface* pView = QAccessible::queryAccessibleInterface(pBrowser->View());
        int iPictures = 0;
        for (QGraphicsItem* pItem : pBrowser->Scene()->items()) {
            auto* pPicture = dynamic_cast<CUICloudStorageImageShowItemImage*>(pItem);
            if (!pPicture) {
                continue;
            }
            ++iPictures;
            const QString strTime = QDateTime::fromSecsSinceEpoch(pPicture->Row().time).toString("hh:mm:ss");
            QAccessibleInterface* pInterface = QAccessible::queryAccessibleInterface(pPicture);
            const int iIndex = pInterface ? pView->indexOfChild(pInterface) : -1;
            const QString strName = pInterface ? pInterface->text(QAccessible::Name) : QString();
            if (iIndex < 0 || pView->child(iIndex) != pInterface || !strName.contains(strTime) ||
                !pInterface->rect().intersects(pView->rect())) {
                listProblems << QStringLiteral("picture %1: %2, \"%3\"")
                                    .arg(strTime, iIndex < 0 ? QStringLiteral("not in the view") : QString(), strName);
            }
        }
        if (iPictures == 0) {
            listProblems << QStringLiteral("no pictures shown");
        }
        return listProblems;
    }

    // The sign-in window's page behind the link of that name, with its captcha shown.
    void OpenAccountPage(const char* szLink, const char* szPage) {
        SignOut();
        QTest::mouseClick(Child<QPushButton>(szLink), Qt::LeftButton);
        QWidget* pPage = Child<QWidget>(szPage);
        QTRY_VERIFY(pPage->isVisible());
        auto* pCaptcha = globalRequireChild<QLabel>(pPage, "label_clientcodeshow");
        // The service's picture (96 x 36) in place of the grey placeholder.
        QTRY_COMPARE_WITH_TIMEOUT(pCaptcha->pixmap().size(), QSize(96, 36), 15000);
    }
    // Back to the sign-in page by the page's back arrows, as a user goes.
    void BackToSignIn(QWidget* pPage, const QStringList& listBacks) {
        for (const QString& strBack : listBacks) {
            auto* pBack = pPage->findChild<QPushButton*>(strBack);
            if (pBack && pBack->isVisible()) {
                QTest::mouseClick(pBack, Qt::LeftButton);
            }
        }
        QTRY_VERIFY(Child<QWidget>("lineEdit_username")->isVisible());
    }
    // Clicks the live view's button that saves into its folder; the folder chooser that the first save opens
    // is answered with the test's folder.
    void ClickSaving(QPushButton* pButton) {
        QString strFolder;
        if (globalReadSetting(DEF_SETTING_KEY_LIVELOCALRECORDSAVEPATH, strFolder) && QFileInfo(strFolder).isDir()) {
            QTest::mouseClick(pButton, Qt::LeftButton);
            return;
        }
        // Answered once on screen: an answer while the chooser is still being shown can go unheard.
        QVERIFY(globalWithModalDialogs([pButton] { QTest::mouseClick(pButton, Qt::LeftButton); },
                                       {[this](QWidget* pChooser) {
                                           QVERIFY(QTest::qWaitForWindowExposed(pChooser));
                                           globalAnswerFolderChooser(m_saveFolder.path())(pChooser);
                                       }},
                                       15000));
    }
    // The cloud day's range bar for a download, opened by the download button.
    void OpenRangeBar() {
        OpenCloudDay();
        auto* pSave = globalRequireChild<QPushButton>(Watch(), "pushButton_CloudStorageSave");
        QTRY_VERIFY_WITH_TIMEOUT(pSave->isVisible() && pSave->isEnabled(), 30000);
        QTest::mouseClick(pSave, Qt::LeftButton);
        CUICloudStorageSelectTime* pBar = nullptr;
        QTRY_VERIFY((pBar = Watch()->findChild<CUICloudStorageSelectTime*>()) && pBar->isVisible() &&
                    pBar->GetLeftLabel()->isVisible() && pBar->GetRightLabel()->isVisible());
    }
    // The range bar's left edge dragged further left the more downloads are listed (a range listed before
    // is not listed again), and the choice taken with its tip's OK: the recording under it joins the list.
    void DownloadRange() {
        QPointer<CUICloudStorageSelectTime> pBar = Watch()->findChild<CUICloudStorageSelectTime*>();
        QVERIFY(pBar);
        const size_t iBefore = CCloudStorageDownloadMgr::Instance()->GetDownloadList().size();
        const QPoint edge(2, pBar->height() / 2);
        QTest::mousePress(pBar, Qt::LeftButton, {}, edge);
        QTest::mouseMove(pBar, edge - QPoint(3 * int(iBefore + 1), 0));
        QTest::mouseRelease(pBar, Qt::LeftButton, {}, edge - QPoint(3 * int(iBefore + 1), 0));
        QPushButton* pOK = nullptr;
        for (QWidget* pWindow : QApplication::topLevelWidgets()) {
            if (pWindow->inherits("CUICameraShowCloudStorageSelectTimeTip") && pWindow->isVisible()) {
                pOK = pWindow->findChild<QPushButton*>("pushButton_OK");
            }
        }
        QVERIFY(pOK);
        // The downloads' folder chosen before.
        globalWriteSetting(QStringLiteral("CloudStorageVideoSavePath"), m_saveFolder.path());
        // A range listed before opens the list instead, which is closed again so that the test goes on.
        bool bListShown = false;
        CShownWindows list([&bListShown](QWidget* pWindow) {
            if (pWindow->inherits("CUICloudStorageDownload")) {
                bListShown = true;
                QTimer::singleShot(
                    0, pWindow, [pWindow] { globalRequireChild<QPushButton>(pWindow, "pushButton_close")->click(); });
            }
        });
        QTest::mouseClick(pOK, Qt::LeftButton);
        QVERIFY2(!bListShown, "the range was listed before");
        QTRY_VERIFY(pBar.isNull());
        QCOMPARE(CCloudStorageDownloadMgr::Instance()->GetDownloadList().size(), iBefore + 1);
    }
    // The shown window of that class.
    static QWidget* ShownWindow(const char* szClass) {
        for (QWidget* pWindow : QApplication::topLevelWidgets()) {
            if (pWindow->inherits(szClass) && pWindow->isVisible()) {
                return pWindow;
            }
        }
        return nullptr;
    }

    // The places of enum_place_signup and after (see Visit).
    void VisitMorePlace(int iPlace, const std::function<void(const QString&)>& note, STRU_PLACE_SEEN* pSeen) {
        switch (iPlace) {
        case enum_place_signup:
            OpenAccountPage("pushButton_login_register", "widget_registerMain");
            note("sign-up");
            BackToSignIn(Child<QWidget>("widget_registerMain"), {"pushButton_inputInfoBack"});
            break;
        case enum_place_resetemail:
            OpenAccountPage("pushButton_login_forgotPassword", "widget_forgotPasswordMain");
            note("email");
            BackToSignIn(Child<QWidget>("widget_forgotPasswordMain"), {"pushButton_inputEmailBack"});
            break;
        case enum_place_resetcode: {
            OpenAccountPage("pushButton_login_forgotPassword", "widget_forgotPasswordMain");
            auto* pPage = Child<QWidget>("widget_forgotPasswordMain");
            globalRequireChild<QLineEdit>(pPage, "lineEdit_email")->setText(kSimEmail);
            const QString strCaptcha = QJsonDocument::fromJson(m_client.m_sim.Call("GET", "/_control/captcha"))
                                           .object()
                                           .value("text")
                                           .toString();
            globalRequireChild<QLineEdit>(pPage, "lineEdit_clientcode")->setText(strCaptcha);
            QTest::mouseClick(globalRequireChild<QPushButton>(pPage, "pushButton_inputEmailNext"), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(globalRequireChild<QWidget>(pPage, "page_inputEmailCode")->isVisible(), 15000);
            note("code");
            BackToSignIn(pPage, {"pushButton_inputSecurityCodeBack", "pushButton_inputEmailBack"});
            break;
        }
        case enum_place_ptzpad: {
            OpenSingleView(kFront);
            auto* pPTZ = globalRequireChild<QPushButton>(View(), "pushButton_PTZDirection");
            QTRY_VERIFY_WITH_TIMEOUT(pPTZ->isVisible() && pPTZ->isEnabled(), 30000);
            QTest::mouseClick(pPTZ, Qt::LeftButton);
            QTRY_VERIFY(ShownWindow("CUICameraPTZDirection"));
            note("pad");
            QTest::mouseClick(pPTZ, Qt::LeftButton);
            QTRY_VERIFY(!ShownWindow("CUICameraPTZDirection"));
            break;
        }
        case enum_place_recordtip: {
            OpenSingleView(kFront);
            auto* pRecord = globalRequireChild<QPushButton>(View(), "pushButton_localRecord");
            QTRY_VERIFY_WITH_TIMEOUT(pRecord->isEnabled() && View()->VideoSurface()->HasFrame(), 30000);
            ClickSaving(pRecord);
            QTRY_VERIFY(ShownWindow("CUICameraShowLocalRecordTip"));
            note("recording");
            QTest::mouseClick(
                globalRequireChild<QPushButton>(ShownWindow("CUICameraShowLocalRecordTip"), "pushButton_cancel"),
                Qt::LeftButton);
            QTRY_VERIFY(!ShownWindow("CUICameraShowLocalRecordTip"));
            break;
        }
        case enum_place_rangebar:
            OpenRangeBar();
            note("range");
            DownloadRange();
            break;
        case enum_place_downloadrows: {
            // Two downloads at least: the buttons of their rows are told apart.
            while (!QTest::currentTestFailed() && CCloudStorageDownloadMgr::Instance()->GetDownloadList().size() < 2) {
                OpenRangeBar();
                DownloadRange();
            }
            NoteModal(
                [this] { QTest::mouseClick(Child<QPushButton>("pushButton_cloudstoragedownload"), Qt::LeftButton); },
                [&] {
                    QTRY_VERIFY(QApplication::activeModalWidget()->findChild<QListWidget*>("listWidget")->count() >= 2);
                    note("list");
                });
            break;
        }
        case enum_place_wizardqrcode: {
            SignIn();
            QTest::mouseClick(Child<QPushButton>("pushButton_bindDevice"), Qt::LeftButton);
            CUIBindDeviceMain* pWizard = nullptr;
            QTRY_VERIFY((pWizard = Client()->findChild<CUIBindDeviceMain*>()) && pWizard->isVisible());
            QTest::mouseClick(globalRequireChild<QPushButton>(pWizard, "pushButton_setupCameraNext"), Qt::LeftButton);
            QTRY_COMPARE(pWizard->CurrentPage(), int(enum_binddevice_page_inputWifiInfo));
            globalRequireChild<QLineEdit>(pWizard, "lineEdit_wifiName")->setText(QStringLiteral("Home"));
            globalRequireChild<QLineEdit>(pWizard, "lineEdit_wifiPassword")->setText(QStringLiteral("secret-wifi"));
            QTest::mouseClick(globalRequireChild<QPushButton>(pWizard, "pushButton_inputWifiInfoNext"), Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(pWizard->CurrentPage(), int(enum_binddevice_page_scanQRCode), 15000);
            note("QR code");
            pSeen->listProblems << PictureRoleProblems(globalRequireChild<QWidget>(pWizard, "widget_QRCode"));
            VideoArea()->SetPage(DEF_VIDEOSHOW_PAGE_WELCOME);
            break;
        }
        case enum_place_longsavefolder: {
            // A folder whose path is longer than the message's width: the message scrolls.
            const QString strLong = m_saveFolder.filePath(
                QStringLiteral("a folder with a rather long name for the snapshots of the front door camera"));
            QVERIFY(QDir().mkpath(strLong));
            QString strBefore;
            globalReadSetting(DEF_SETTING_KEY_LIVELOCALRECORDSAVEPATH, strBefore);
            globalWriteSetting(DEF_SETTING_KEY_LIVELOCALRECORDSAVEPATH, strLong);
            OpenSingleView(kFront);
            auto* pSnap = globalRequireChild<QPushButton>(View(), "pushButton_snapCamera");
            QTRY_VERIFY_WITH_TIMEOUT(pSnap->isEnabled() && View()->VideoSurface()->HasFrame(), 30000);
            for (const QString& strFile : QDir(strLong).entryList(QDir::Files)) {
                QVERIFY(QFile::remove(QDir(strLong).filePath(strFile)));
            }
            QVERIFY(globalWithModalDialogs([pSnap] { QTest::mouseClick(pSnap, Qt::LeftButton); },
                                           {[&note](QWidget* pMessage) {
                                               note("saved");
                                               globalClickCommonDlg("pushButton_Cancel")(pMessage);
                                           }},
                                           15000));
            globalWriteSetting(DEF_SETTING_KEY_LIVELOCALRECORDSAVEPATH, strBefore);
            break;
        }
        default:
            break;
        }
    }

    // The open menu is one of the application's windows, and each of its items is reached from the application.
    static QStringList MenuReachProblems(QWidget* pMenu) {
        QAccessibleInterface* pApplication = QAccessible::queryAccessibleInterface(qApp);
        QAccessibleInterface* pWindow = QAccessible::queryAccessibleInterface(pMenu);
        const int iIndex = pApplication->indexOfChild(pWindow);
        QStringList listProblems;
        if (iIndex < 0 || pApplication->child(iIndex) != pWindow) {
            listProblems << QStringLiteral("%1 is none of the application's %2 windows")
                                .arg(pMenu->objectName())
                                .arg(pApplication->childCount());
        }
        // Walked down from the application, as a screen reader walks.
        const QSet<QAccessibleInterface*> setReached = globalReachableInterfaces(pApplication);
        for (QPushButton* pItem : pMenu->findChildren<QPushButton*>()) {
            QAccessibleInterface* pInterface = QAccessible::queryAccessibleInterface(pItem);
            if (!setReached.contains(pInterface)) {
                listProblems << QStringLiteral("%1's item \"%2\" is not reached from the application")
                                    .arg(pMenu->objectName(), pInterface->text(QAccessible::Name));
            }
        }
        return listProblems;
    }
    // The labels shown in the window that hold links: a screen reader reads them as text it cannot press.
    static QStringList LinkLabelProblems(QWidget* pWindow) {
        QStringList listProblems;
        for (QLabel* pLabel : pWindow->findChildren<QLabel*>()) {
            if (pLabel->isVisible() && pLabel->text().contains(QLatin1String("<a "))) {
                listProblems << QStringLiteral("%1 holds links in its text \"%2\"").arg(pLabel->objectName(),
                                                                                      pLabel->text());
            }
        }
        return listProblems;
    }
    // The shown widgets under pRoot that take the focus themselves (not for another, as a view's viewport takes
    // it for its view) but read as no more than a filler: a screen reader stops on them and says nothing of what
    // they are.
    static QStringList FillerProblems(QWidget* pRoot) {
        QStringList listProblems;
        for (QWidget* pWidget : pRoot->findChildren<QWidget*>()) {
            QAccessibleInterface* pInterface = QAccessible::queryAccessibleInterface(pWidget);
            if (pWidget->isVisible() && pWidget->isEnabled() && (pWidget->focusPolicy() & Qt::TabFocus) &&
                !pWidget->focusProxy() && pInterface && pInterface->role() == QAccessible::Client) {
                listProblems << QStringLiteral("%1 \"%2\" takes the focus and reads as a filler")
                                    .arg(pWidget->objectName(), pInterface->text(QAccessible::Name));
            }
        }
        return listProblems;
    }
    // Runs the control's first action, the one a screen reader's activate runs.
    static void Activate(QWidget* pControl) {
        QAccessibleActionInterface* pActions = QAccessible::queryAccessibleInterface(pControl)->actionInterface();
        QVERIFY(pActions && !pActions->actionNames().isEmpty());
        pActions->doAction(pActions->actionNames().first());
    }

    // Goes to the place as a user does, notes what is shown there (pSeen) and leaves it again.
    void Visit(int iPlace, STRU_PLACE_SEEN* pSeen) {
        const auto note = [pSeen](const QString& strStep) {
            const QMap<QString, STRU_ACCESSIBLE_TEXT> mapTexts = globalShownAccessibleTexts(kClickTakers);
            for (auto it = mapTexts.cbegin(); it != mapTexts.cend(); ++it) {
                pSeen->mapTexts.insert(strStep + ": " + it.key(), it.value());
            }
            for (const QString& strProblem : SameNameProblems(mapTexts)) {
                pSeen->listProblems << strStep + ": " + strProblem;
            }
            for (QWidget* pWindow : QApplication::topLevelWidgets()) {
                for (const QString& strProblem : pWindow->isVisible() ? FillerProblems(pWindow) : QStringList()) {
                    pSeen->listProblems << strStep + ": " + strProblem;
                }
            }
        };
        // Every window shown on the way, as it shows, keyed by its class and the order of showing.
        int iShown = 0;
        CShownWindows shown([pSeen, &iShown](QWidget* pWindow) {
            QMap<QString, STRU_ACCESSIBLE_TEXT> mapTexts;
            globalWindowAccessibleTexts(pWindow, kClickTakers,
                                        [&mapTexts](const QString& strKey, const STRU_ACCESSIBLE_TEXT& text) {
                                            QString strUnique = strKey;
                                            for (int i = 2; mapTexts.contains(strUnique); ++i) {
                                                strUnique = QStringLiteral("%1#%2").arg(strKey).arg(i);
                                            }
                                            mapTexts.insert(strUnique, text);
                                        });
            const QString strStep = QStringLiteral("shown %1 %2")
                                        .arg(++iShown)
                                        .arg(QString::fromLatin1(pWindow->metaObject()->className()));
            for (auto it = mapTexts.cbegin(); it != mapTexts.cend(); ++it) {
                pSeen->mapTexts.insert(strStep + ": " + it.key(), it.value());
            }
            for (const QString& strProblem : SameNameProblems(mapTexts)) {
                pSeen->listProblems << strStep + ": " + strProblem;
            }
        });
        int iLanguage = 0;
        CRegionLanguageMgr::GetInstance()->GetCurLanguageIndex(iLanguage);
        const bool bEnglish =
            CRegionLanguageMgr::GetLanguageTable().value(iLanguage).strKey == QLatin1String("English");
        switch (iPlace) {
        case enum_place_signin:
            SignOut();
            note("sign-in");
            break;
        case enum_place_qrcode:
            SignOut();
            QTest::mouseClick(Child<QPushButton>("pushButton_switchToQRCode"), Qt::LeftButton);
            QTRY_VERIFY(Child<QWidget>("pushButton_switchToAccount")->isVisible());
            note("QR code");
            QTest::mouseClick(Child<QPushButton>("pushButton_switchToAccount"), Qt::LeftButton);
            break;
        case enum_place_regionpopup:
        case enum_place_languagepopup:
            SignOut();
            NoteModal(
                [&] {
                    QTest::mouseClick(
                        Child<QPushButton>(iPlace == enum_place_regionpopup ? "pushButton_selectLocation"
                                                                            : "pushButton_changelanguage"),
                        Qt::LeftButton);
                },
                [&] { note("popup"); });
            break;
        case enum_place_mainframe:
            SignIn();
            note("main frame");
            break;
        case enum_place_signinadvert: {
            // The advert a sign-in delivers, shown over the main frame (it closes by itself after a while).
            SignOut();
            QVERIFY(m_client.m_sim.SetSection(QStringLiteral("ads"), m_signInAds));
            bool bShown = false;
            CShownWindows advert(
                [&bShown](QWidget* pWindow) { bShown = bShown || pWindow->inherits("CUIADPopupBase"); });
            SignIn();
            QTRY_VERIFY_WITH_TIMEOUT(bShown, 30000);
            for (QWidget* pWindow : QApplication::topLevelWidgets()) {
                if (pWindow->inherits("CUIADPopupBase") && pWindow->isVisible()) {
                    note("advert");
                    globalRequireChild<QPushButton>(pWindow, "pushButton_close")->click();
                }
            }
            QVERIFY(m_client.m_sim.DropSignInAdvert());
            break;
        }
        case enum_place_downloads:
            SignIn();
            NoteModal(
                [this] { QTest::mouseClick(Child<QPushButton>("pushButton_cloudstoragedownload"), Qt::LeftButton); },
                [&] { note("list"); });
            break;
        case enum_place_accountpopup: {
            // Opened by the photo's action, as a screen reader opens it: the action returns before the popup
            // shows, so that the reader's call is answered while the popup is open.
            SignIn();
            bool bReturned = false;
            bool bReturnedFirst = false;
            QVERIFY(globalWithModalDialogs(
                [this, &bReturned] {
                    Activate(Child<QWidget>("label_photo"));
                    bReturned = true;
                },
                {[&](QWidget* pModal) {
                    bReturnedFirst = bReturned;
                    QVERIFY(qobject_cast<CUIUserInfoShow*>(pModal));
                    note("popup");
                    QMetaObject::invokeMethod(pModal, "reject");
                }}));
            QVERIFY2(bReturnedFirst, "the account photo's action returned only once its popup was closed");
            break;
        }
        case enum_place_feedback: {
            SignIn();
            QTest::mouseClick(Child<QPushButton>("pushButton_feedback"), Qt::LeftButton);
            QWidget* pFeedback = nullptr;
            QTRY_VERIFY((pFeedback = Client()->findChild<QWidget*>("CUIFeedBack")) && pFeedback->isVisible());
            note("dialog");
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
                    note("dialog");
                    QMetaObject::invokeMethod(pModal, "reject");
                }}));
            break;
        case enum_place_grouptype:
            SignIn();
            NoteModal([this] { QTest::mouseClick(Child<QPushButton>("pushButton_CreateCameraGroup"), Qt::LeftButton); },
                      [&] { note("4 or 9"); });
            break;
        case enum_place_groupeditor:
            SignIn();
            QVERIFY(globalWithModalDialogs(
                [this] { QTest::mouseClick(Child<QPushButton>("pushButton_CreateCameraGroup"), Qt::LeftButton); },
                {[](QWidget* pType) {
                     QTest::mouseClick(globalRequireChild<QWidget>(pType, "widget_3x3"), Qt::LeftButton);
                     QTest::mouseClick(globalRequireChild<QPushButton>(pType, "pushButton_OK"), Qt::LeftButton);
                 },
                 [&note](QWidget* pEditor) {
                     QVERIFY(qobject_cast<CUICameraGroupCreate*>(pEditor));
                     // A camera picked: its tile in the grid's list with its remove button.
                     auto* pCameras = globalRequireChild<QListWidget>(pEditor, "listWidget");
                     QTRY_VERIFY(pCameras->count() > 0);
                     QTest::mouseClick(pCameras->itemWidget(pCameras->item(0)), Qt::LeftButton);
                     QTRY_COMPARE(globalRequireChild<QListWidget>(pEditor, "listWidget_Group")->count(), 1);
                     note("editor");
                     QMetaObject::invokeMethod(pEditor, "reject");
                 }}));
            break;
        case enum_place_grid9: {
            SignIn();
            for (const char* szUid : {kGarden, kPorch, kHallway}) {
                QVERIFY2(globalWaitCameraReady(Client(), szUid, 20000), szUid);
            }
            const int iGroup = CCameraGroupCache::GetInstance()->AddCameraGroup(
                kGroupName, 1, {{0, kFront}, {1, kGarden}, {2, kPorch}, {3, kHallway}, {4, kAttic}, {5, kGarage}});
            auto* pDeviceList = globalGetInterface<IUIDeviceList>(DEF_QZ_INTERFACE_ID_UIDEVICELIST);
            pDeviceList->BuildDeviceList();
            QVERIFY(pDeviceList->SelectItemAndOpenWithMode(true, QString::number(iGroup), false, false));
            QTRY_COMPARE(CCameraShowMgr::GetInstance()->GetShowMode(), DEF_CAMERASHOW_MODE_GROUP9);
            const auto cell = [](const char* szUid) -> CCameraShowGroupItem* {
                STRU_CAMERASHOW_ITEM item;
                return CCameraShowMgr::GetInstance()->GetCameraShowItem(szUid, item)
                           ? dynamic_cast<CCameraShowGroupItem*>(item.m_pUIGroupItem)
                           : nullptr;
            };
            QTRY_VERIFY_WITH_TIMEOUT(cell(kFront) && cell(kFront)->GetSurface()->HasFrame(), 30000);
            QTRY_VERIFY_WITH_TIMEOUT(cell(kGarden) && cell(kGarden)->GetOverlay()->GetPageWidget(3) &&
                                         cell(kGarden)->GetOverlay()->GetPageWidget(3)->isVisible(),
                                     30000);
            // The cameras that never answer: their cells offer to try again, each naming its camera.
            for (const char* szUid : {kAttic, kGarage}) {
                QTRY_VERIFY2_WITH_TIMEOUT(cell(szUid) && cell(szUid)->findChild<QPushButton*>("pushButton_retry") &&
                                              cell(szUid)->findChild<QPushButton*>("pushButton_retry")->isVisible(),
                                          szUid, 90000);
            }
            // The pointer onto the front door's cell, from outside the grid: its bar shows, its controls enabled.
            CCameraShowGroupItem* pFrontCell = cell(kFront);
            QCursor::setPos(Client()->mapToGlobal(QPoint(1, 1)));
            QCursor::setPos(pFrontCell->mapToGlobal(pFrontCell->rect().center()));
            QTRY_VERIFY(pFrontCell->GetBottomPanel() && pFrontCell->GetBottomPanel()->isVisible());
            QTRY_VERIFY_WITH_TIMEOUT(
                globalRequireChild<QPushButton>(pFrontCell->GetBottomPanel(), "pushButton_videoPause")->isEnabled(),
                30000);
            note("grid");
            QTest::mouseClick(VideoArea()->GetCameraShowMain()->findChild<QPushButton*>("pushButton_groupclose"),
                              Qt::LeftButton);
            QTRY_COMPARE(VideoArea()->GetCurrentPage(), 0);
            CCameraGroupCache::GetInstance()->RemoveCameraGroup(iGroup);
            pDeviceList->BuildDeviceList();
            break;
        }
        case enum_place_singleview:
            OpenSingleView(kFront);
            note("view");
            break;
        case enum_place_snapshot: {
            // A snapshot (the first asks for the folder): the message that tells where it was saved.
            OpenSingleView(kFront);
            auto* pSnap = globalRequireChild<QPushButton>(View(), "pushButton_snapCamera");
            QTRY_VERIFY_WITH_TIMEOUT(pSnap->isEnabled() && View()->VideoSurface()->HasFrame(), 30000);
            QList<typeModalHandler> listDialogs{[&note](QWidget* pMessage) {
                note("saved");
                globalClickCommonDlg("pushButton_Cancel")(pMessage);
            }};
            // The folder emptied: a snapshot of the same second in the other language is not asked about.
            for (const QString& strFile : QDir(m_saveFolder.path()).entryList(QDir::Files)) {
                QVERIFY(QFile::remove(m_saveFolder.filePath(strFile)));
            }
            QString strFolder;
            if (!globalReadSetting(DEF_SETTING_KEY_LIVELOCALRECORDSAVEPATH, strFolder) ||
                !QFileInfo(strFolder).isDir()) {
                // Answered once on screen: an answer while the chooser is still being shown can go unheard.
                listDialogs.prepend([this](QWidget* pChooser) {
                    QVERIFY(QTest::qWaitForWindowExposed(pChooser));
                    globalAnswerFolderChooser(m_saveFolder.path())(pChooser);
                });
            }
            QVERIFY(globalWithModalDialogs([pSnap] { QTest::mouseClick(pSnap, Qt::LeftButton); }, listDialogs, 15000));
            break;
        }
        case enum_place_sdcard:
            OpenSDCard();
            note("playback");
            break;
        case enum_place_sdcardspeed: {
            OpenSDCard();
            auto* pSpeed = globalRequireChild<QPushButton>(View(), "pushButton_changeSpeed");
            QTRY_VERIFY(pSpeed->isVisible() && pSpeed->isEnabled());
            const QString strName = globalAccessibleName(pSpeed);
            QTest::mouseClick(pSpeed, Qt::LeftButton);
            QPointer<CMenuSelectSDCardPlaySpeed> pMenu = View()->SpeedMenu();
            QVERIFY(pMenu);
            QVERIFY(QTest::qWaitForWindowExposed(pMenu));
            note("menu");
            pSeen->listProblems << MenuPlaceProblems(pMenu) << MenuReachProblems(pMenu);
            QTest::mouseClick(pMenu->findChild<QPushButton*>("pushButton_X4"), Qt::LeftButton);
            QTRY_VERIFY(pMenu.isNull());
            pSeen->listProblems << SpeedButtonProblems(pSpeed, strName, "4X");
            QTest::mouseClick(pSpeed, Qt::LeftButton);
            QTRY_VERIFY(View()->SpeedMenu() && View()->SpeedMenu()->isVisible());
            QTest::mouseClick(View()->SpeedMenu()->findChild<QPushButton*>("pushButton_X1"), Qt::LeftButton);
            QTRY_VERIFY(!View()->SpeedMenu());
            break;
        }
        case enum_place_sdcarddate:
            OpenSDCard();
            NoteModal(
                [this] {
                    QTest::mouseClick(globalRequireChild<QPushButton>(View(), "pushButton_SDCard_Calendar"),
                                      Qt::LeftButton);
                },
                [&] {
                    note("date");
                    pSeen->listProblems << DayProblems(QApplication::activeModalWidget());
                });
            break;
        case enum_place_cloudwatch:
            // The front door's plan ends soon: the renew prompt, which shows once a day, shows again.
            SignIn();
            CCloudStorageTipBuyCache::GetInstance()->SetLastTipDate(kFront, QDate::currentDate().addDays(-1));
            OpenCloudDay();
            QTRY_VERIFY_WITH_TIMEOUT(Watch()->RenewPrompt() && Watch()->RenewPrompt()->isVisible(), 20000);
            note("cloud day");
            break;
        case enum_place_cloudspeed: {
            OpenCloudDay();
            auto* pSpeed = globalRequireChild<QPushButton>(Watch(), "pushButton_CloudStoragePlaySelectSpeed");
            const QString strName = globalAccessibleName(pSpeed);
            QTest::mouseClick(pSpeed, Qt::LeftButton);
            QTRY_VERIFY(Watch()->SpeedMenu() && Watch()->SpeedMenu()->isVisible());
            note("menu");
            pSeen->listProblems << MenuPlaceProblems(Watch()->SpeedMenu()) << MenuReachProblems(Watch()->SpeedMenu());
            QTest::mouseClick(Watch()->SpeedMenu()->findChild<QPushButton*>("pushButton_X4"), Qt::LeftButton);
            QTRY_VERIFY(!Watch()->SpeedMenu());
            pSeen->listProblems << SpeedButtonProblems(pSpeed, strName, "4X");
            QTRY_VERIFY_WITH_TIMEOUT(pSpeed->isVisible() && pSpeed->isEnabled(), 30000);
            QTest::mouseClick(pSpeed, Qt::LeftButton);
            QTRY_VERIFY(Watch()->SpeedMenu() && Watch()->SpeedMenu()->isVisible());
            QTest::mouseClick(Watch()->SpeedMenu()->findChild<QPushButton*>("pushButton_X1"), Qt::LeftButton);
            QTRY_VERIFY(!Watch()->SpeedMenu());
            break;
        }
        case enum_place_clouddate:
            OpenCloudDay();
            NoteModal(
                [this] {
                    QTest::mouseClick(globalRequireChild<QPushButton>(Watch(), "pushButton_CloudStorage_Calendar"),
                                      Qt::LeftButton);
                },
                [&] {
                    note("date");
                    pSeen->listProblems << DayProblems(QApplication::activeModalWidget());
                });
            break;
        case enum_place_cloudpictures: {
            OpenCloudDay();
            QPushButton* pButton = Watch()->ThumbnailButton();
            QTRY_VERIFY(pButton->isVisible() && pButton->isEnabled());
            QTest::mouseClick(pButton, Qt::LeftButton);
            QPointer<CUICloudStorageImageShow> pBrowser = Watch()->ImageBrowser();
            QVERIFY(pBrowser);
            QTRY_COMPARE_WITH_TIMEOUT(pBrowser->Stacked()->currentIndex(), int(CUICloudStorageImageShow::kPageContent),
                                      30000);
            note("pictures");
            pSeen->listProblems << PictureProblems(pBrowser);
            QTest::mouseClick(pBrowser->CloseButton(), Qt::LeftButton);
            QTRY_VERIFY(pBrowser.isNull());
            break;
        }
        case enum_place_alerts:
            OpenAlerts();
            note("list");
            pSeen->listProblems << AlertRowProblems(AlertsPage(), bEnglish);
            break;
        case enum_place_alertfilter: {
            OpenAlerts();
            QTest::mouseClick(globalRequireChild<QPushButton>(AlertsPage(), "pushButton_alertMsgListFilter"),
                              Qt::LeftButton);
            CUIAlertMsgListFilterSet* pPopup = AlertsPage()->GetFilterPopup();
            QVERIFY(pPopup);
            QTRY_VERIFY(pPopup->isVisible());
            note("filter");
            QTest::mouseClick(globalRequireChild<QPushButton>(pPopup, "pushButton_close"), Qt::LeftButton);
            QTRY_VERIFY(!pPopup->isVisible());
            break;
        }
        case enum_place_alertclip: {
            OpenAlerts();
            QVERIFY(globalClickFirstAlertWithClip(AlertsPage()->GetListView(), AlertsPage()->GetModel()));
            auto* pClip = Child<CUIVideoShowAlertMsg>("widget_alertMsgVideo");
            QTRY_VERIFY(pClip->isVisible());
            QTRY_VERIFY_WITH_TIMEOUT(globalRequireChild<QPushButton>(pClip, "pushButton_alertVideoPause")->isVisible(),
                                     30000);
            note("clip");
            QTest::mouseClick(Child<QPushButton>("pushButton_devicelist"), Qt::LeftButton);
            break;
        }
        case enum_place_purchase: {
            OpenPurchase();
            CUICloudStorageBuy* pBuy = Buy();
            CUICloudStorageBuyProducts* pProducts = pBuy->ProductsPage();
            note("products");
            pSeen->listProblems << FillerProblems(pBuy);
            QTest::mousePress(pProducts->GetPriceItems().first(), Qt::LeftButton);
            // Scrolled down to the agreement and "Next", as a user scrolls to them.
            auto* pAgree = globalRequireChild<QCheckBox>(pProducts, "checkBox");
            globalRequireChild<QScrollArea>(pBuy, "scrollArea_Products")->ensureWidgetVisible(pAgree);
            QTRY_VERIFY(!globalShownRect(pAgree).isEmpty());
            note("agreement");
            pAgree->click();
            QTest::mouseClick(globalRequireChild<QPushButton>(pProducts, "pushButton_pay"), Qt::LeftButton);
            CUICloudStorageBuyProductConfirm* pConfirm = pBuy->OrderConfirmPage();
            QTRY_VERIFY_WITH_TIMEOUT(pConfirm->isVisible() && !pConfirm->GetOrderInfo().order_code.isEmpty(), 15000);
            QTest::mouseClick(globalRequireChild<QPushButton>(pConfirm, "pushButton_showcoupon"), Qt::LeftButton);
            QTRY_VERIFY(!pConfirm->GetCouponItems().isEmpty() && pConfirm->GetCouponItems().first()->isVisible());
            note("order");
            pSeen->listProblems << FillerProblems(pBuy);
            const QString strOrderCode = pConfirm->GetOrderInfo().order_code;
            QVERIFY(globalWithModalDialogs(
                [&] { QTest::mouseClick(globalRequireChild<QPushButton>(pConfirm, "pushButton_pay"), Qt::LeftButton); },
                {[&](QWidget* pModal) {
                    auto* pQR = qobject_cast<CUICloudStorageBuyScanQRCode*>(pModal);
                    QVERIFY(pQR);
                    note("pay");
                    pSeen->listProblems << PictureRoleProblems(pQR->GetQRCodeArea());
                    const QString strUnpaid = m_client.m_sim.PayLikePhone(
                        globalTestDecodeQRCode(pQR->GetQRCodeArea()->grab().toImage()), strOrderCode);
                    QVERIFY2(strUnpaid.isEmpty(), qPrintable(strUnpaid));
                    QTest::mouseClick(globalRequireChild<QPushButton>(pQR, "pushButton_haspayed"), Qt::LeftButton);
                }},
                15000));
            QTRY_VERIFY_WITH_TIMEOUT(pBuy->SuccessPage()->isVisible(), 15000);
            note("paid");
            OpenPurchase();
            QTest::mouseClick(globalRequireChild<QPushButton>(Buy()->ProductsPage(), "pushButton_charge"),
                              Qt::LeftButton);
            QTRY_VERIFY(Buy()->ChargeConvertPage()->isVisible());
            note("service code");
            pSeen->listProblems << FillerProblems(Buy());
            VideoArea()->SetPage(DEF_VIDEOSHOW_PAGE_WELCOME);
            break;
        }
        case enum_place_wizard: {
            SignIn();
            QTest::mouseClick(Child<QPushButton>("pushButton_bindDevice"), Qt::LeftButton);
            CUIBindDeviceMain* pWizard = nullptr;
            QTRY_VERIFY((pWizard = Client()->findChild<CUIBindDeviceMain*>()) && pWizard->isVisible());
            note("setup");
            QTest::mouseClick(globalRequireChild<QPushButton>(pWizard, "pushButton_setupCameraNext"), Qt::LeftButton);
            QTRY_COMPARE(pWizard->CurrentPage(), int(enum_binddevice_page_inputWifiInfo));
            note("Wi-Fi");
            VideoArea()->SetPage(DEF_VIDEOSHOW_PAGE_WELCOME);
            break;
        }
        case enum_place_updateoffer: {
            SignIn();
            CUIUpdateAffirm offer(QStringLiteral("Faster video"), false, Client());
            offer.show();
            QVERIFY(QTest::qWaitForWindowExposed(&offer));
            note("offer");
            break;
        }
        case enum_place_updatedownload: {
            SignIn();
            CUIUpdateDownload download;
            download.SetProgress(40);
            download.show();
            QVERIFY(QTest::qWaitForWindowExposed(&download));
            note("downloading");
            download.SetState(CUIUpdateDownload::enum_state_failed,
                              QStringLiteral("Download failed, please try again"));
            note("failed");
            download.ShowInstallerNotOpened(QStringLiteral("/home/user/update/NimboLumadeskIntl_UpdateSetup"));
            note("not opened");
            break;
        }
        case enum_place_signup:
        case enum_place_resetemail:
        case enum_place_resetcode:
        case enum_place_ptzpad:
        case enum_place_recordtip:
        case enum_place_rangebar:
        case enum_place_downloadrows:
        case enum_place_wizardqrcode:
        case enum_place_longsavefolder:
            VisitMorePlace(iPlace, note, pSeen);
            break;
        case enum_place_qualitymenu: {
            // The menu reached from the application, and an item chosen through its action, as a reader does.
            OpenSingleView(kFront);
            auto* pQuality = globalRequireChild<QPushButton>(View(), "pushButton_videoResolution");
            QTRY_VERIFY_WITH_TIMEOUT(pQuality->isVisible() && pQuality->isEnabled(), 30000);
            QTest::mouseClick(pQuality, Qt::LeftButton);
            QPointer<CMenuSelectVideoResolution> pMenu = View()->QualityMenu();
            QVERIFY(pMenu);
            QVERIFY(QTest::qWaitForWindowExposed(pMenu));
            note("menu");
            pSeen->listProblems << MenuPlaceProblems(pMenu) << MenuReachProblems(pMenu);
            Activate(pMenu->findChild<QPushButton*>("pushButton_Auto"));
            QTRY_VERIFY2(pMenu.isNull(), "the quality menu stays open after its item's action");
            break;
        }
        case enum_place_recordaction: {
            // The Recording control pressed through its action, as a screen reader does: it records, and its
            // action again stops and saves the video.
            OpenSingleView(kFront);
            for (const QString& strFile : QDir(m_saveFolder.path()).entryList(QDir::Files)) {
                QVERIFY(QFile::remove(m_saveFolder.filePath(strFile)));
            }
            globalWriteSetting(DEF_SETTING_KEY_LIVELOCALRECORDSAVEPATH, m_saveFolder.path());
            auto* pRecord = globalRequireChild<QPushButton>(View(), "pushButton_localRecord");
            QTRY_VERIFY_WITH_TIMEOUT(pRecord->isEnabled() && View()->VideoSurface()->HasFrame(), 30000);
            Activate(pRecord);
            QTRY_VERIFY2_WITH_TIMEOUT(View()->LocalRecordTip() && View()->LocalRecordTip()->isVisible(),
                                      "the Recording control's action started no recording", 10000);
            note("recording");
            // Two seconds of video, then its action again: the video saved, which the message says.
            QTRY_VERIFY_WITH_TIMEOUT(
                View()->LocalRecordTip()->findChild<QLabel*>()->text().endsWith(QLatin1String("00:00:02")), 20000);
            QString strSaved;
            QVERIFY(globalWithModalDialogs([pRecord] { Activate(pRecord); },
                                           {[&note, &strSaved](QWidget* pMessage) {
                                               note("saved");
                                               globalClickCommonDlg("pushButton_Cancel", &strSaved)(pMessage);
                                           }},
                                           15000));
            QVERIFY2(strSaved.endsWith(m_saveFolder.path()), qPrintable(strSaved));
            QCOMPARE(QDir(m_saveFolder.path()).entryList({"*_Record.mp4"}, QDir::Files).size(), 1);
            break;
        }
        case enum_place_cloudend: {
            // Today's recording played to its end at 32X: the page offers another day or the live video.
            OpenCloudDay();
            auto* pSpeed = globalRequireChild<QPushButton>(Watch(), "pushButton_CloudStoragePlaySelectSpeed");
            QTest::mouseClick(pSpeed, Qt::LeftButton);
            QTRY_VERIFY(Watch()->SpeedMenu() && Watch()->SpeedMenu()->isVisible());
            QTest::mouseClick(Watch()->SpeedMenu()->findChild<QPushButton*>("pushButton_X32"), Qt::LeftButton);
            auto* pLogic =
                globalGetInterface<ILogicCameraShowCloudStorage>(DEF_QZ_INTERFACE_ID_LOGICCAMERASHOWCLOUDSTORAGE);
            QTRY_COMPARE_WITH_TIMEOUT(pLogic->GetState(), int(enum_cloudstoragewatch_state_finished), 60000);
            note("played");
            pSeen->listProblems << LinkLabelProblems(Watch());
            break;
        }
        }
    }

private slots:
    void initTestCase() {
        // Today (the service keeps local time a little after noon): a cloud recording ten minutes ago with a
        // picture on the front door, and ten minutes from midnight on its card; the alerts of the fixture.
        const QTime now = QTime::currentTime();
        QFile fixture(CSimService::DefaultFixture());
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        const QJsonObject service = QJsonDocument::fromJson(fixture.readAll()).object();
        m_signInAds = service.value("ads");
        QJsonObject cloud = service.value("cloud").toObject();
        QJsonObject front = cloud.value(kFront).toObject();
        QJsonArray recordings = front.value("recordings").toArray();
        recordings.append(QJsonObject{{"day", 0},
                                      {"start", now.addSecs(-600).toString("hh:mm:ss")},
                                      {"end", now.addSecs(-540).toString("hh:mm:ss")}});
        front.insert("recordings", recordings);
        QJsonArray thumbnails = front.value("thumbnails").toArray();
        thumbnails.append(QJsonObject{{"day", 0}, {"time", now.addSecs(-590).toString("hh:mm:ss")}, {"type", 1}});
        front.insert("thumbnails", thumbnails);
        // Its plan ends in five days: the cloud day shows the renew prompt.
        QJsonObject plan = front.value("plan").toObject();
        plan.insert("end_day", 5);
        front.insert("plan", plan);
        cloud.insert(kFront, front);
        QJsonObject cameras = globalSimCameraFixture();
        QJsonArray list = cameras.value("cameras").toArray();
        for (QJsonValueRef camera : list) {
            QJsonObject object = camera.toObject();
            if (object.value("did").toString() == kFront) {
                object.insert("recordings", QJsonArray{SdRecording(QDateTime(QDate::currentDate(), QTime(0, 0)), 600)});
            }
            camera = object;
        }
        for (int i = int(list.size()) - 1; i >= 0; --i) {
            if (list.at(i).toObject().value("did").toString() == kGarage) {
                list.removeAt(i);
            }
        }
        cameras.insert("cameras", list);
        const QString error = m_client.StartSimulators(cameras, QJsonObject{{"cloud", cloud}});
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
        QTest::newRow("region popup") << int(enum_place_regionpopup);
        QTest::newRow("language popup") << int(enum_place_languagepopup);
        QTest::newRow("main frame") << int(enum_place_mainframe);
        QTest::newRow("sign-in advert") << int(enum_place_signinadvert);
        QTest::newRow("download list") << int(enum_place_downloads);
        QTest::newRow("account popup") << int(enum_place_accountpopup);
        QTest::newRow("feedback") << int(enum_place_feedback);
        QTest::newRow("settings") << int(enum_place_settings);
        QTest::newRow("group 4/9 choice") << int(enum_place_grouptype);
        QTest::newRow("group editor") << int(enum_place_groupeditor);
        QTest::newRow("grid of nine") << int(enum_place_grid9);
        QTest::newRow("single view") << int(enum_place_singleview);
        QTest::newRow("snapshot saved") << int(enum_place_snapshot);
        QTest::newRow("SD card") << int(enum_place_sdcard);
        QTest::newRow("SD card speed menu") << int(enum_place_sdcardspeed);
        QTest::newRow("SD card date popup") << int(enum_place_sdcarddate);
        QTest::newRow("cloud day") << int(enum_place_cloudwatch);
        QTest::newRow("cloud speed menu") << int(enum_place_cloudspeed);
        QTest::newRow("cloud date popup") << int(enum_place_clouddate);
        QTest::newRow("cloud pictures") << int(enum_place_cloudpictures);
        QTest::newRow("alerts") << int(enum_place_alerts);
        QTest::newRow("alert filter") << int(enum_place_alertfilter);
        QTest::newRow("alert clip") << int(enum_place_alertclip);
        QTest::newRow("purchase") << int(enum_place_purchase);
        QTest::newRow("add-camera wizard") << int(enum_place_wizard);
        QTest::newRow("update offer") << int(enum_place_updateoffer);
        QTest::newRow("update download") << int(enum_place_updatedownload);
        QTest::newRow("sign-up") << int(enum_place_signup);
        QTest::newRow("password reset email") << int(enum_place_resetemail);
        QTest::newRow("password reset code") << int(enum_place_resetcode);
        QTest::newRow("PTZ pad") << int(enum_place_ptzpad);
        QTest::newRow("recording tip") << int(enum_place_recordtip);
        QTest::newRow("cloud range bar") << int(enum_place_rangebar);
        QTest::newRow("download list with rows") << int(enum_place_downloadrows);
        QTest::newRow("wizard QR code") << int(enum_place_wizardqrcode);
        QTest::newRow("snapshot saved to a long folder") << int(enum_place_longsavefolder);
        QTest::newRow("quality menu") << int(enum_place_qualitymenu);
        QTest::newRow("recording by its action") << int(enum_place_recordaction);
        QTest::newRow("cloud day played to its end") << int(enum_place_cloudend);
    }

    // The place visited in English, then in Chinese, each chosen on the sign-in page as a user does (the
    // pages built before see the change), and English again for the next row.
    void placeIsNamed() {
        QFETCH(int, iPlace);
        STRU_PLACE_SEEN english;
        STRU_PLACE_SEEN chinese;
        SignOut();
        ChooseLanguage("English");
        Visit(iPlace, &english);
        SignOut();
        ChooseLanguage("SimpChinese");
        if (!QTest::currentTestFailed()) {
            Visit(iPlace, &chinese);
        }
        SignOut();
        ChooseLanguage("English");
        QVERIFY(!QTest::currentTestFailed());
        QVERIFY(!english.mapTexts.isEmpty());
        const QStringList listProblems = Problems(english, chinese);
        for (const QString& strProblem : listProblems) {
            qWarning("%s", qPrintable(strProblem));
        }
        QVERIFY2(listProblems.isEmpty(), qPrintable(QString::number(listProblems.size()) + " problems, listed above"));
    }
};

int main(int argc, char** argv) {
    CGlobalApplication app(argc, argv);
    TestAccessNamesE2E test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_accessnames_e2e.moc"
