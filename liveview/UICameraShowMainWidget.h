#pragma once
// The live-view page of the video area: the single view, or a camera group's grid of four or nine cells
// under a top bar with the group's name and the full-screen, restore and close buttons. The camera-show
// manager makes the tiles and drives this area (registry id 15); the area owns what belongs to the group
// as a whole: the selection frame, the foldable top bar and its help strip, group full screen, and the
// pause of a relayed group watched for 30 minutes without user activity or hidden for a minute.

#include <QList>
#include <QPointer>

#include "TransparentWidgets.h"
#include "interface/IUIQZCameraVideoShowMain.h"

class QGridLayout;
class QLabel;
class QPropertyAnimation;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class CCameraShowGroupTopHelp;
class CLiveViewTileFactory;
class CUICameraShowNotifyPauseVideo;

class CUICameraShowMainWidget : public CWidgetBottomRightTransparent, public IUIQZCameraVideoShowMain {
    Q_OBJECT
public:
    explicit CUICameraShowMainWidget(QWidget* pParent = nullptr);
    ~CUICameraShowMainWidget() override;

    // The inactivity wait of a group and the countdown's tick.
    static constexpr int kInactivityMs = 1800000;
    static constexpr int kHiddenWindowMs = 60000;
    static constexpr int kCountdownTickMs = 1000;
    static constexpr int kCountdownTicks = 60;

    // IUIQZCameraVideoShowMain
    void SetFullScreen(bool bFullScreen) override;
    bool IsFullScreen() override;
    void SetCellHighlighted(QWidget* pCell, bool bAlone) override;
    void SetPage(int iPage) override;
    QWidget* GetPageWidget(int iPage) override;
    void ShowSingleView(QWidget* pTile) override;
    void BuildGroupGrid(const STRU_CAMERA_GROUP_INFO& group, QMap<int, QWidget*> mapCells) override;
    void RemoveGroupCell(int iShowMode, int iGridPosition, QWidget* pCell) override;
    void ClearCells() override;
    void SetSelectedCell(QWidget* pCell, bool bTakeFocus) override;
    void ShowAutoPauseNotice(QString strCountdown) override;
    bool IsAutoPauseNoticeShown() override { return m_pNotice != nullptr; }
    void CloseAutoPauseNotice() override;
    void HideTopHelpIfCursorOutside() override;
    void OnGlobalMouseMove(QPoint ptScreen) override;
    void SetMainWindowHidden(bool bHidden) override;
    void SetRelayWatching(bool bWatching) override;
    void OnUserActivity(bool bMousePress) override;

    // 15: this area; every other id: null.
    IQZInterface* GetInterface(int iId);
    // Re-places the notice, the help strip and every tile's floating windows.
    void UpdatePopupGeometry();

    // Read by tests and by the grid cells.
    QWidget* GetSelectedCell() const { return m_pSelectedCell; }
    const QList<QWidget*>& GetCells() const { return m_listCells; }
    const QList<QWidget*>& GetEmptyCells() const { return m_listEmptyCells; }
    bool IsOneCellMode() const { return m_bOneCell; }
    CUICameraShowNotifyPauseVideo* GetNotice() const { return m_pNotice; }
    CCameraShowGroupTopHelp* GetTopHelp() const { return m_pTopHelp; }
    int GetCountdownTicks() const { return m_iCountdownTicks; }
    bool IsInactivityTimerRunning() const { return m_iInactivityTimerId != 0; }
    bool IsHiddenWindowTimerRunning() const { return m_iHiddenWindowTimerId != 0; }
    bool IsCountdownRunning() const { return m_iCountdownTimerId != 0; }

public slots:
    void slot_btnClickGroupClose();
    void slot_btnClickGroupShowFullScreen();
    void slot_btnClickGroupShowNormal();
    void slot_notifypausegroupbtnClickPause();
    void slot_notifypausegroupbtnClickContinueWatch();
    void slot_cameraShowGroupTopHelpPressed(bool abShowOrHide);
    void slot_cameraShowGroupTopAniFinished();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void timerEvent(QTimerEvent* pEvent) override;
    void closeEvent(QCloseEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    void RetranslateUi();
    void SetFullScreenButtons(bool bFullScreen);
    void StopTimer(int& iTimerId);
    void RestartTimer(int& iTimerId, int iMilliseconds);
    void StopAllTimers();
    void PaintCellFrames();
    // The global rectangle where a popup of that size goes: centred on the grid's top edge.
    QRect PopupRectOverGrid(const QSize& size) const;
    void PlaceNotice();
    void PlaceTopHelp();
    bool IsGroupShown() const;
    void PauseGroup();
    QString CountdownText() const;

    // The form.
    QStackedWidget* m_pStackedVideo = nullptr;
    QWidget* m_pPageOneVideo = nullptr;
    QVBoxLayout* m_pOneVideoLayout = nullptr;
    QWidget* m_pPageMultiVideo = nullptr;
    QWidget* m_pMultiVideoMain = nullptr;
    QWidget* m_pGroupTop = nullptr;
    QLabel* m_pLabelGroupName = nullptr;
    QPushButton* m_pBtnShowFullScreen = nullptr;
    QPushButton* m_pBtnShowNormal = nullptr;
    QPushButton* m_pBtnGroupClose = nullptr;
    QWidget* m_pGroupMain = nullptr;
    QGridLayout* m_pGridLayout = nullptr;

    STRU_CAMERA_GROUP_INFO m_stGroup;
    QWidget* m_pSelectedCell = nullptr;
    QList<QWidget*> m_listEmptyCells;
    QList<QWidget*> m_listCells;
    CUICameraShowNotifyPauseVideo* m_pNotice = nullptr;
    QPropertyAnimation* m_pTopAnimation = nullptr;
    CCameraShowGroupTopHelp* m_pTopHelp = nullptr;
    bool m_bOneCell = false;
    int m_iHiddenWindowTimerId = 0;
    int m_iInactivityTimerId = 0;
    int m_iCountdownTimerId = 0;
    const int m_iInactivityMs = kInactivityMs;
    int m_iCountdownTicks = 0;
    bool m_bRelayWatching = false;
    bool m_bMainWindowHidden = false;
    CLiveViewTileFactory* m_pTileFactory = nullptr;
};
