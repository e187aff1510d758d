/*
 * Shows the cloud video downloads in a popup window with one row widget per entry, and lets the
 * user retry, cancel, open or clear them. CCloudStorageDownloadMgr owns the data: the window reads
 * its list in Fill, and each row then follows its own entry through two slots registered with the
 * manager. A row finds its entry by device, start time and end time, so SetItem must run before
 * the row is of use. Button clicks go only to the manager, and the row changes its look when the
 * manager reports a new state. The speed display runs on a timer tied to the visibility of its
 * label.
 */
#include "UICloudStorageDownload.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyleOption>
#include <QTimerEvent>
#include <QVBoxLayout>

#include "GlobalClock.h"
#include "GlobalHelper.h"
#include "GlobalWidgetHelper.h"
#include "session/QZUserInfoMgr.h"

namespace {

const QString kImages = QStringLiteral(":/QZClient/Resources/CloudStorage/");

// A 14 x 14 row button drawn from a strip of two states side by side: normal, and hovered or pressed.
QPushButton* IconButton(QWidget* pParent, const QString& strName, const QString& strImage) {
    // The strip is 28 px wide. A slice of 14 from the right leaves the left half as the centre
    // that fills the button, and a slice of 14 from the left leaves the right half.
    auto* pButton = new QPushButton(pParent);
    pButton->setObjectName(strName);
    pButton->setFixedSize(14, 14);
    pButton->setCursor(Qt::PointingHandCursor);
    pButton->setStyleSheet(QStringLiteral("QPushButton{border:none;border-image:url(%1%2) 0 14 0 0;}"
                                          "QPushButton:hover,QPushButton:pressed{border-image:url(%1%2) 0 0 0 14;}")
                               .arg(kImages, strImage));
    return pButton;
}

// The selectors match the object names set in the constructors, so renaming an object silently
// drops its style. The font name is not ASCII, which is why the text is read with fromUtf8.
const char* const kRowStyle =
    "#CListWidgetItemShowCloudStorageDownload{margin-left:10px;margin-right:10px;"
    "border-bottom:1px solid rgb(230,230,230);}"
    "#widget_videoflag{border-image:url(:/QZClient/Resources/CloudStorage/cloudstoragedownload_videoflag.png);}"
    "#label_downloadName{color:rgb(51,51,51);font-family:\"微软雅黑\";font-size:13px;}"
    "#label_time,#label_downloadState,#label_downloadSpeed{color:rgb(142,142,142);font-family:\"微软雅黑\";"
    "font-size:12px;}"
    "#progressBar{border:none;background-color:rgb(230,230,230);}"
    "#progressBar::chunk{background-color:#30C67E;}";

const char* const kWindowStyle =
    "#widget_background{background-color:#FFFFFF;border:1px solid rgb(181,181,181);border-radius:3px;}"
    "#pushButton_close{border:none;border-image:url(:/QZClient/Resources/popwnd_btn_close.png) 0 18 0 0;}"
    "#pushButton_close:hover{border-image:url(:/QZClient/Resources/popwnd_btn_close.png) 0 0 0 18;}"
    "#listWidget{border:none;background:transparent;}"
    "#label{color:rgb(150,150,150);font-family:\"微软雅黑\";font-size:14px;}"
    "#pushButton_ClearAll{background-color:#30C67E;border:none;border-radius:5px;color:#FFFFFF;"
    "font-family:\"微软雅黑\";font-size:15px;}"
    "#pushButton_ClearAll:hover{background-color:#38DA8C;}"
    "#pushButton_ClearAll:disabled{background-color:rgb(200,200,200);}";

}  // namespace

// Builds an empty row and registers it with the manager; SetItem fills it. The list is kept as a
// pointer besides being the parent, because ApplyState searches it for the item that carries this
// row.
CListWidgetItemShowCloudStorageDownload::CListWidgetItemShowCloudStorageDownload(QListWidget* pParent)
    : QWidget(pParent), m_pList(pParent) {
    setObjectName(QStringLiteral("CListWidgetItemShowCloudStorageDownload"));
    setStyleSheet(QString::fromUtf8(kRowStyle));
    auto* pIcon = new QWidget(this);
    pIcon->setObjectName(QStringLiteral("widget_videoflag"));
    pIcon->setAttribute(Qt::WA_StyledBackground);
    pIcon->setFixedSize(30, 30);
    m_pLabelName = new QLabel(this);
    m_pLabelName->setObjectName(QStringLiteral("label_downloadName"));
    m_pLabelTime = new QLabel(this);
    m_pLabelTime->setObjectName(QStringLiteral("label_time"));
    m_pLabelState = new QLabel(this);
    m_pLabelState->setObjectName(QStringLiteral("label_downloadState"));
    // At least 150 px, and more when a language's state text needs it: the row has room beside the speed.
    m_pLabelState->setMinimumWidth(150);
    m_pLabelSpeed = new QLabel(this);
    m_pLabelSpeed->setObjectName(QStringLiteral("label_downloadSpeed"));
    m_pLabelSpeed->setFixedWidth(50);
    m_pProgressBar = new QProgressBar(this);
    m_pProgressBar->setObjectName(QStringLiteral("progressBar"));
    m_pProgressBar->setFixedHeight(3);
    m_pProgressBar->setTextVisible(false);
    // Progress values go into the bar unscaled, so they are taken as 0 to 100.
    m_pProgressBar->setRange(0, 100);
    m_pBtnRetry =
        IconButton(this, QStringLiteral("pushButton_refresh"), QStringLiteral("cloudstoragedownload_retry.png"));
    m_pBtnOpenDir =
        IconButton(this, QStringLiteral("pushButton_openDir"), QStringLiteral("cloudstoragedownload_opendir.png"));
    m_pBtnCancel =
        IconButton(this, QStringLiteral("pushButton_cancel"), QStringLiteral("cloudstoragedownload_cancel.png"));

    auto* pTop = new QHBoxLayout;
    pTop->addWidget(m_pLabelName, 1);
    pTop->addWidget(m_pBtnRetry);
    pTop->addWidget(m_pBtnOpenDir);
    pTop->addWidget(m_pBtnCancel);
    auto* pBottom = new QHBoxLayout;
    pBottom->addWidget(m_pLabelState, 1);
    pBottom->addWidget(m_pLabelSpeed);
    auto* pText = new QVBoxLayout;
    pText->addLayout(pTop);
    pText->addWidget(m_pLabelTime);
    pText->addWidget(m_pProgressBar);
    pText->addLayout(pBottom);
    auto* pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(10, 4, 10, 4);
    pLayout->addWidget(pIcon);
    pLayout->addLayout(pText, 1);

    connect(m_pBtnRetry, &QPushButton::clicked, this, &CListWidgetItemShowCloudStorageDownload::slot_btnClickRetry);
    connect(m_pBtnOpenDir, &QPushButton::clicked, this, &CListWidgetItemShowCloudStorageDownload::slot_btnClickOpenDir);
    connect(m_pBtnCancel, &QPushButton::clicked, this, &CListWidgetItemShowCloudStorageDownload::slot_btnClickCancel);
    CCloudStorageDownloadMgr* pMgr = CCloudStorageDownloadMgr::Instance();
    // The leading "1" is what Qt's SLOT() macro puts before a signature. These strings are
    // resolved at run time, so a change to a slot's name or argument types must be repeated here
    // and in the destructor; the compiler does not notice a mismatch. The second argument picks
    // the signal: true for state changes, false for progress.
    pMgr->ConnectItemSignal(true, true, this,
                            QStringLiteral("1slot_downloadItemCacheChagne(STRU_CLOUDSTORAGEDOWNLOAD_CACHE)"));
    pMgr->ConnectItemSignal(true, false, this,
                            QStringLiteral("1slot_downloadItemDownloadingChange(STRU_CLOUDSTORAGEDOWNLOAD_KEY, "
                                           "STRU_CLOUDSTORAGEDOWNLOAD_DOWNLOADING_INFO)"));
    // Show and hide of the speed label start and stop the measuring; resizing the other two labels
    // cuts their texts anew.
    m_pLabelSpeed->installEventFilter(this);
    m_pLabelName->installEventFilter(this);
    m_pLabelTime->installEventFilter(this);
}

// Withdraws the two registrations of the constructor, with the same strings and false as the first
// argument.
CListWidgetItemShowCloudStorageDownload::~CListWidgetItemShowCloudStorageDownload() {
    CCloudStorageDownloadMgr* pMgr = CCloudStorageDownloadMgr::Instance();
    pMgr->ConnectItemSignal(false, true, this,
                            QStringLiteral("1slot_downloadItemCacheChagne(STRU_CLOUDSTORAGEDOWNLOAD_CACHE)"));
    pMgr->ConnectItemSignal(false, false, this,
                            QStringLiteral("1slot_downloadItemDownloadingChange(STRU_CLOUDSTORAGEDOWNLOAD_KEY, "
                                           "STRU_CLOUDSTORAGEDOWNLOAD_DOWNLOADING_INFO)"));
}

// The key is set before SetTexts, because that ends in ApplyState, which asks the manager for
// progress by m_key and may show the speed label, whose StartSpeed also uses the key.
void CListWidgetItemShowCloudStorageDownload::SetItem(const STRU_CLOUDSTORAGEDOWNLOAD_CACHE& item) {
    m_key.strDeviceID = item.strDeviceId;
    m_key.uiStartTime = item.uiStartTime;
    m_key.uiEndTime = item.uiEndTime;
    m_item = item;
    SetTexts();
}

// Runs again on a language change, so it works from the stored m_item alone. It ends with
// ApplyState because the state text is translated too, and because the accessible text is put
// together there from the labels set here.
void CListWidgetItemShowCloudStorageDownload::SetTexts() {
    STRU_DEVICE_INFO device;
    QString strName;
    if (CQZUserInfoMgr::GetInstance()->GetCameraDeviceInfoByDeviceID(m_item.strDeviceId, &device)) {
        strName = QStringLiteral("%1").arg(device.name);
    }
    // Reached with an empty name both when the camera is not found and when it has no name.
    if (strName.isEmpty()) {
        strName = tr("lang_keyword_defaultcameraname");
    }
    globalSetLabelElidedText(m_pLabelName, strName, 0);
    const QString strFormat = QStringLiteral("MM/dd hh:mm:ss");
    // Local time without the year, for example "03/05 08:00:00-03/05 08:00:30" for a clip of
    // thirty seconds.
    const QString strRange =
        QStringLiteral("%1-%2").arg(QDateTime::fromSecsSinceEpoch(m_item.uiStartTime).toString(strFormat),
                                    QDateTime::fromSecsSinceEpoch(m_item.uiEndTime).toString(strFormat));
    globalSetLabelElidedText(m_pLabelTime, strRange, 0);
    // Every row has these buttons: each is named by its row's camera and range, so that a screen reader
    // tells them apart.
    const QString strRow = QStringLiteral("%1 %2").arg(strName, strRange);
    m_pBtnRetry->setToolTip(tr("Retry"));
    m_pBtnRetry->setAccessibleName(tr("Retry the download of %1").arg(strRow));
    m_pBtnOpenDir->setToolTip(tr("Open folder"));
    m_pBtnOpenDir->setAccessibleName(tr("Open the folder of %1").arg(strRow));
    m_pBtnCancel->setToolTip(tr("Cancel"));
    m_pBtnCancel->setAccessibleName(tr("Cancel the download of %1").arg(strRow));
    ApplyState(m_item);
}

// Sets every state-dependent widget in each case, so a row can go from any state to any other
// without leftovers. Cancel is offered while waiting or downloading, the folder when complete, and
// retry after a failure. An unknown state is stored but leaves the widgets as they were.
void CListWidgetItemShowCloudStorageDownload::ApplyState(const STRU_CLOUDSTORAGEDOWNLOAD_CACHE& item) {
    m_item = item;
    switch (item.iState) {
    case enum_cloudstoragedownload_state_waiting:
        m_pLabelState->setText(tr("Waiting for download"));
        m_pLabelSpeed->setVisible(false);
        m_pProgressBar->setVisible(true);
        m_pProgressBar->setValue(0);
        m_pBtnOpenDir->setVisible(false);
        m_pBtnRetry->setVisible(false);
        m_pBtnCancel->setVisible(true);
        break;
    case enum_cloudstoragedownload_state_downloading:
        m_pLabelState->setText(tr("Download in progress"));
        // Making the label visible is what starts the measuring, through eventFilter. If the
        // window is not on screen yet, the show event comes when it opens; a label already visible
        // gets no new event, so the measure goes on undisturbed.
        m_pLabelSpeed->setVisible(true);
        m_pProgressBar->setVisible(true);
        // Asked from the manager, so that a row built in the middle of a download does not start
        // at 0.
        m_pProgressBar->setValue(int(CCloudStorageDownloadMgr::Instance()->GetDownloadProgress(m_key)));
        m_pBtnOpenDir->setVisible(false);
        m_pBtnRetry->setVisible(false);
        m_pBtnCancel->setVisible(true);
        break;
    case enum_cloudstoragedownload_state_complete:
        m_pLabelState->setText(tr("Download complete"));
        m_pLabelSpeed->setVisible(false);
        m_pProgressBar->setVisible(false);
        m_pProgressBar->setValue(100);
        m_pBtnOpenDir->setVisible(true);
        m_pBtnRetry->setVisible(false);
        m_pBtnCancel->setVisible(false);
        break;
    case enum_cloudstoragedownload_state_failed:
        m_pLabelState->setText(tr("Download failed"));
        m_pLabelSpeed->setVisible(false);
        m_pProgressBar->setVisible(false);
        m_pProgressBar->setValue(0);
        m_pBtnOpenDir->setVisible(false);
        m_pBtnRetry->setVisible(true);
        m_pBtnCancel->setVisible(false);
        break;
    default:
        break;
    }
    // The row's item, looked up each time: a cleared list deletes its item widgets only later.
    for (int i = 0; m_pList && i < m_pList->count(); ++i) {
        // A match exists only once Fill has called setItemWidget, which is why Fill does that
        // before SetItem.
        if (m_pList->itemWidget(m_pList->item(i)) == this) {
            // Name and range are read from a property instead of text(), because the visible text
            // may be cut short. The state text is never cut here.
            m_pList->item(i)->setData(
                Qt::AccessibleTextRole,
                QStringLiteral("%1, %2, %3")
                    .arg(m_pLabelName->property("lumadesk_fulltext").toString(),
                         m_pLabelTime->property("lumadesk_fulltext").toString(), m_pLabelState->text()));
        }
    }
}

// Whole units, rounded down: 300000 bytes in 2000 ms are 150000 bytes a second, shown as
// "146KB/s". At the limits, 1023 gives "1023B/s", 1024 gives "1KB/s" and 1048575 still gives
// "1023KB/s". The product needs 64 bits, since a count above 2147483 times 1000 no longer fits an
// int. With no time elapsed, or a clock set back, the byte count itself serves as the rate, which
// also avoids a division by zero.
QString CListWidgetItemShowCloudStorageDownload::SpeedText(qint64 llBytes, qint64 llElapsedMs) {
    const qint64 n = llElapsedMs > 0 ? llBytes * 1000 / llElapsedMs : llBytes;
    if (n > 1048575) {
        return QStringLiteral("%1MB/s").arg(n / 1048576);
    }
    if (n > 1023) {
        return QStringLiteral("%1KB/s").arg(n / 1024);
    }
    return QStringLiteral("%1B/s").arg(n);
}

void CListWidgetItemShowCloudStorageDownload::slot_downloadItemCacheChagne(
    STRU_CLOUDSTORAGEDOWNLOAD_CACHE aoCacheInfoNew) {
    // Every row is registered for the same signal, so each must pick out its own entry. All three
    // fields count: one camera can have several ranges in the list.
    if (aoCacheInfoNew.strDeviceId == m_key.strDeviceID && aoCacheInfoNew.uiStartTime == m_key.uiStartTime &&
        aoCacheInfoNew.uiEndTime == m_key.uiEndTime) {
        ApplyState(aoCacheInfoNew);
    }
}

// Moves the bar only. Texts and buttons change with the state, through
// slot_downloadItemCacheChagne.
void CListWidgetItemShowCloudStorageDownload::slot_downloadItemDownloadingChange(
    STRU_CLOUDSTORAGEDOWNLOAD_KEY aoKey, STRU_CLOUDSTORAGEDOWNLOAD_DOWNLOADING_INFO aoDownloadingNew) {
    if (aoKey == m_key) {
        m_pProgressBar->setValue(int(aoDownloadingNew.uiProgress));
    }
}

// Like the other two button slots, this leaves the widgets alone; the new look comes with the
// manager's state signal.
void CListWidgetItemShowCloudStorageDownload::slot_btnClickRetry() {
    CCloudStorageDownloadMgr::Instance()->RetryDownload(m_key);
}

void CListWidgetItemShowCloudStorageDownload::slot_btnClickOpenDir() {
    CCloudStorageDownloadMgr::Instance()->OpenDownloadFolder(m_key);
}

void CListWidgetItemShowCloudStorageDownload::slot_btnClickCancel() {
    CCloudStorageDownloadMgr::Instance()->CancelDownload(m_key);
}

// Only observes: every event still goes to the base class, so the labels handle their own show,
// hide and resize as usual.
bool CListWidgetItemShowCloudStorageDownload::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pWatched == m_pLabelSpeed) {
        if (pEvent->type() == QEvent::Show) {
            StartSpeed();
        } else if (pEvent->type() == QEvent::Hide) {
            StopSpeed();
        }
    } else if ((pWatched == m_pLabelName || pWatched == m_pLabelTime) && pEvent->type() == QEvent::Resize) {
        // The room for the text is known only after the layout has run, and it changes when
        // buttons come and go, so the cut made in SetTexts has to be redone at the new width.
        globalResetLabelElidedText(static_cast<QWidget*>(pWatched), 0);
    }
    return QWidget::eventFilter(pWatched, pEvent);
}

void CListWidgetItemShowCloudStorageDownload::StartSpeed() {
    // The bytes counted before the label showed belong to no known time span: this reading only starts the
    // measure, and the first rate follows one period later.
    CCloudStorageDownloadMgr::Instance()->TakeDownloadedBytes(m_key);
    m_llLastReading = globalGetCurrentMSecsSinceEpoch();
    // Removes the rate left over from an earlier measure, which would otherwise stand until the
    // first tick.
    m_pLabelSpeed->clear();
    // A second show without a hide in between must not leave two timers: the older id would be
    // lost and its timer could no longer be stopped.
    if (m_iSpeedTimer) {
        killTimer(m_iSpeedTimer);
    }
    m_iSpeedTimer = startTimer(globalTimerInterval(1000));
}

void CListWidgetItemShowCloudStorageDownload::StopSpeed() {
    if (m_iSpeedTimer) {
        killTimer(m_iSpeedTimer);
        // Zero means that no timer runs; both StartSpeed and timerEvent rely on it.
        m_iSpeedTimer = 0;
    }
}

// Divides by the time really passed since the last reading, not by the nominal second, so a late
// tick does not inflate the rate: 2048000 bytes after 2000 ms give "1000KB/s". The reading time
// moves on with each call, so every span is counted once.
void CListWidgetItemShowCloudStorageDownload::ShowSpeed() {
    const qint64 llNow = globalGetCurrentMSecsSinceEpoch();
    const int iBytes = CCloudStorageDownloadMgr::Instance()->TakeDownloadedBytes(m_key);
    m_pLabelSpeed->setText(SpeedText(iBytes, llNow - m_llLastReading));
    m_llLastReading = llNow;
}

void CListWidgetItemShowCloudStorageDownload::timerEvent(QTimerEvent* pEvent) {
    // The base class gets the ticks of any other timer.
    if (pEvent->timerId() == m_iSpeedTimer) {
        ShowSpeed();
        return;
    }
    QWidget::timerEvent(pEvent);
}

// A QWidget subclass does not draw its style sheet box by itself. Without this the row would lose
// the bottom line that kRowStyle gives it.
void CListWidgetItemShowCloudStorageDownload::paintEvent(QPaintEvent*) {
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void CListWidgetItemShowCloudStorageDownload::changeEvent(QEvent* pEvent) {
    // Texts set from tr() do not follow a new language by themselves, so they are set again. The
    // row does this for itself, apart from the window.
    if (pEvent->type() == QEvent::LanguageChange) {
        SetTexts();
    }
    QWidget::changeEvent(pEvent);
}

CUICloudStorageDownload::CUICloudStorageDownload(QWidget* pParent)
    : CUIDlgPopupParentOwner(pParent, Qt::FramelessWindowHint | Qt::Dialog) {
    setObjectName(QStringLiteral("CUICloudStorageDownload"));
    // The window itself stays transparent and pFrame paints the visible box, so that the rounded
    // corners of the frame show what lies behind them.
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(384, 480);
    auto* pFrame = new QWidget(this);
    pFrame->setObjectName(QStringLiteral("widget_background"));
    pFrame->setAttribute(Qt::WA_StyledBackground);
    pFrame->setStyleSheet(QString::fromUtf8(kWindowStyle));
    m_pBtnClose = new QPushButton(pFrame);
    m_pBtnClose->setObjectName(QStringLiteral("pushButton_close"));
    m_pBtnClose->setFixedSize(18, 18);
    m_pBtnClose->setCursor(Qt::PointingHandCursor);
    m_pStacked = new QStackedWidget(pFrame);
    m_pStacked->setObjectName(QStringLiteral("stackedWidget"));
    // Made without a parent; the stacked widget takes ownership when the page is added below.
    m_pPageList = new QWidget;
    m_pPageList->setObjectName(QStringLiteral("page"));
    m_pList = new QListWidget(m_pPageList);
    m_pList->setObjectName(QStringLiteral("listWidget"));
    m_pList->setFixedSize(300, 350);
    globalSetItemWidgetList(m_pList);
    auto* pListLayout = new QHBoxLayout(m_pPageList);
    pListLayout->addWidget(m_pList, 0, Qt::AlignCenter);
    m_pPageEmpty = new QWidget;
    m_pPageEmpty->setObjectName(QStringLiteral("page_empty"));
    m_pLabelEmpty = new QLabel(m_pPageEmpty);
    m_pLabelEmpty->setObjectName(QStringLiteral("label"));
    m_pLabelEmpty->setAlignment(Qt::AlignCenter);
    m_pLabelEmpty->setWordWrap(true);
    auto* pEmptyLayout = new QVBoxLayout(m_pPageEmpty);
    pEmptyLayout->addWidget(m_pLabelEmpty);
    m_pStacked->addWidget(m_pPageList);
    m_pStacked->addWidget(m_pPageEmpty);
    m_pBtnClearAll = new QPushButton(pFrame);
    m_pBtnClearAll->setObjectName(QStringLiteral("pushButton_ClearAll"));
    m_pBtnClearAll->setFixedSize(290, 38);
    m_pBtnClearAll->setCursor(Qt::PointingHandCursor);

    auto* pTitle = new QHBoxLayout;
    pTitle->addStretch(1);
    pTitle->addWidget(m_pBtnClose);
    auto* pLayout = new QVBoxLayout(pFrame);
    pLayout->addLayout(pTitle);
    pLayout->addWidget(m_pStacked, 1);
    pLayout->addWidget(m_pBtnClearAll, 0, Qt::AlignHCenter);
    auto* pOuter = new QVBoxLayout(this);
    pOuter->setContentsMargins(0, 0, 0, 0);
    pOuter->addWidget(pFrame);

    connect(m_pBtnClose, &QPushButton::clicked, this, &CUICloudStorageDownload::slot_btnClickClose);
    connect(m_pBtnClearAll, &QPushButton::clicked, this, &CUICloudStorageDownload::slot_btnClickClearAll);
    SetTexts();
    // Also picks the first page shown and whether the clear button is enabled.
    Fill();
}

// Covers the window's own texts only, since each row renews its own in its changeEvent. It touches
// no entries, so it can run at any time after the widgets exist.
void CUICloudStorageDownload::SetTexts() {
    setWindowTitle(tr("Downloads"));
    globalSetControlWords(m_pBtnClose, tr("Close"));
    m_pList->setAccessibleName(tr("Downloads"));
    globalSetScrollBarWords(m_pList);
    m_pLabelEmpty->setText(tr("No video waiting to be downloaded"));
    m_pBtnClearAll->setText(tr("Empty download records"));
}

// Appends one row per entry and does not empty the list first, so the caller must hand it an empty
// one: the constructor has just made it, and slot_btnClickClearAll clears it. Rows are created
// nowhere else.
void CUICloudStorageDownload::Fill() {
    const std::list<STRU_CLOUDSTORAGEDOWNLOAD_CACHE>& list = CCloudStorageDownloadMgr::Instance()->GetDownloadList();
    if (list.empty()) {
        m_pStacked->setCurrentWidget(m_pPageEmpty);
        m_pBtnClearAll->setEnabled(false);
        return;
    }
    for (const STRU_CLOUDSTORAGEDOWNLOAD_CACHE& item : list) {
        auto* pItem = new QListWidgetItem(m_pList);
        // The view sizes an item by its hint, not by the widget laid over it, so the row height of
        // 80 has to be given here.
        pItem->setSizeHint(QSize(10, 80));
        auto* pRow = new CListWidgetItemShowCloudStorageDownload(m_pList);
        // The list owns the row from here on. SetItem must follow, as it looks up this link to set
        // the item's accessible text.
        m_pList->setItemWidget(pItem, pRow);
        pRow->SetItem(item);
    }
    m_pStacked->setCurrentWidget(m_pPageList);
    m_pBtnClearAll->setEnabled(true);
}

void CUICloudStorageDownload::slot_btnClickClose() {
    CloseDialog();
}

// The order matters: the manager drops its records first, then the old rows go, and Fill builds
// new rows from whatever the manager still holds. With nothing left, Fill switches to the empty
// page and disables the button.
void CUICloudStorageDownload::slot_btnClickClearAll() {
    CCloudStorageDownloadMgr::Instance()->ClearFinishedDownloads();
    m_pList->clear();
    Fill();
}

// Takes pt in window coordinates and moves each control's rectangle into them, since the controls
// sit at different depths below the frame. A hidden control does not count: with the empty page
// up, the area of the list gives false.
bool CUICloudStorageDownload::IsPointOnControl(const QPoint& pt) {
    for (QWidget* pControl :
         {static_cast<QWidget*>(m_pBtnClose), static_cast<QWidget*>(m_pList), static_cast<QWidget*>(m_pBtnClearAll)}) {
        if (pControl->isVisible() && QRect(pControl->mapTo(this, QPoint(0, 0)), pControl->size()).contains(pt)) {
            return true;
        }
    }
    return false;
}

void CUICloudStorageDownload::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::LanguageChange) {
        SetTexts();
    }
    CUIDlgPopupParentOwner::changeEvent(pEvent);
}
