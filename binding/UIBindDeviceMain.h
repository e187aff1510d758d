#pragma once
// The add-camera wizard (registry id 6), page 5 of the video area: make the camera ready, type the Wi-Fi
// name and password, show the QR code to the camera, wait for the service to report the binding, name
// the camera. Help pages cover a silent camera, a wrong password, a weak or filtered network and the
// reset; two more help pages open in the browser. All server work goes through the binding logic (id 5).
//
// The QR image (which holds the Wi-Fi password) lives in memory only; ResetWizard drops it and empties the
// Wi-Fi name and password fields (the page is left, or the user signs out).

#include <QImage>
#include <QTimer>
#include <QWidget>

#include "interface/IUIBindDevice.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

// What the next device-list commit does.
#define DEF_BINDDEVICE_STEP_NONE 0
#define DEF_BINDDEVICE_STEP_BOUND 1
#define DEF_BINDDEVICE_STEP_RENAMED 3

// Pages of the wizard's stack.
enum enum_binddevice_page {
    enum_binddevice_page_setupCamera = 0,
    enum_binddevice_page_inputWifiInfo,
    enum_binddevice_page_resetCamera,
    enum_binddevice_page_loading,
    enum_binddevice_page_scanQRCode,
    enum_binddevice_page_pollBindResult,
    enum_binddevice_page_bindSuccess,
    enum_binddevice_page_bindFail,
    enum_binddevice_page_pollBindResultFAQ1,
    enum_binddevice_page_bindResultSuggest1,
    enum_binddevice_page_bindResultSuggest2,
    enum_binddevice_page_bindResultSuggest3,
};

class CUIBindDeviceMain : public QWidget, public IUIBindDevice {
    Q_OBJECT
public:
    explicit CUIBindDeviceMain(QWidget* pParent = nullptr);
    ~CUIBindDeviceMain() override;

    IQZInterface* GetInterface(int iId);
    void ResetWizard();
    void Reset() { ResetWizard(); }

    // How long the wizard waits for the device list after a bind or rename before going on without it.
    static constexpr int kRefreshFallbackMs = 30000;

    int CurrentPage() const;
    int BindStep() const { return m_iBindStep; }
    const QImage& QRCodeImage() const { return m_imageQRCode; }
    bool IsQRCodeExpired() const { return m_bQRCodeExpired; }
    bool IsLoadingAnimationRunning() const { return m_timerLoading.isActive(); }
    bool IsBindWaitAnimationRunning() const { return m_timerPollBindResultGif.isActive(); }

    // IUIBindDevice
    void OnBindQRCodeResult(bool bOk, QImage imageQRCode) override;
    void OnBindQRCodeExpired() override;
    void OnCheckBindResult(int iResult, QString strUid) override;
    void OnDeviceListRefreshed() override;
    void OnRenameDeviceResult(bool bOk) override;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private slots:
    void on_stackedWidget_currentChanged(int iIndex);
    void on_pushButton_setupCameraFAQ_clicked();
    void on_pushButton_setupCameraNext_clicked();
    void on_pushButton_inputWifiInfoBack_clicked();
    void on_pushButton_inputWifiInfoFAQ_clicked();
    void on_pushButton_inputWifiInfoNext_clicked();
    void on_lineEdit_wifiPassword_returnPressed();
    void on_pushButton_scanQRCodeBack_clicked();
    void on_pushButton_scanQRCodeRefresh_clicked();
    void on_pushButton_scanQRCodeFAQ_clicked();
    void on_pushButton_scanQRCodeNext_clicked();
    void on_pushButton_pollBindResultBack_clicked();
    void on_pushButton_pollBindResultFAQ1_clicked();
    void on_pushButton_pollBindResultFAQ2_clicked();
    void on_pushButton_pollBindResultFAQ1Back_clicked();
    void on_pushButton_pollBindResultFAQ1InputWifiAgain_clicked();
    void on_pushButton_pollBindResultFAQ1Next_clicked();
    void on_pushButton_pollBindResultSuggest1Back_clicked();
    void on_pushButton_pollBindResultSuggest1Next_clicked();
    void on_pushButton_pollBindResultSuggest2Back_clicked();
    void on_pushButton_pollBindResultSuggest2Next_clicked();
    void on_pushButton_pollBindResultSuggest3Back_clicked();
    void on_pushButton_pollBindResultSuggest3Next_clicked();
    void on_pushButton_resetCameraBack_clicked();
    void on_pushButton_resetCameraNext_clicked();
    void on_pushButton_bindSuccessBack_clicked();
    void on_pushButton_bindSuccessSave_clicked();
    void on_pushButton_bindSuccessLivingRoom_clicked();
    void on_pushButton_bindSuccessBedroom_clicked();
    void on_pushButton_bindSuccessKitchen_clicked();
    void on_pushButton_bindSuccessGarden_clicked();
    void on_pushButton_bindSuccessFrontdoor_clicked();
    void on_pushButton_bindSuccessPatio_clicked();
    void on_pushButton_bindSuccessOffice_clicked();
    void on_pushButton_bindSuccessStorage_clicked();
    void on_pushButton_bindFailBack_clicked();
    void on_pushButton_bindFailNext_clicked();

private:
    // Sizes the code panel to the code and fits the code page's column into the page (at a resize and for
    // each new code).
    void FitCodePage();
    // Timer handlers, connected by pointer (not by name).
    void on_timeout_loading();
    void on_timeout_pollBindResult();
    void on_timeout_refreshFallback();
    struct Form;
    void SetupForm();
    void RetranslateForm();
    void ShowPage(int iPage);
    void DoWifiStep();
    void ShowBindSuccess();
    void CloseWizard();
    void StartDeviceListRefresh(int iStep);
    void SetLoadingDots(int a, int b, int c);
    void OpenHelpPage(const QString& strPath);

    Form* m_pUi;
    QTimer m_timerLoading;
    int m_iLoadingIndex = 0;
    QTimer m_timerPollBindResultGif;
    int m_iPollBindResultIndex = 0;
    // Waits for the device list after a bind or a rename; a refresh that never succeeds would leave the
    // wizard stuck otherwise.
    QTimer m_timerRefreshFallback;
    QImage m_imageQRCode;
    bool m_bQRCodeExpired = false;
    QString m_strBindDeviceUid;
    int m_iBindStep = DEF_BINDDEVICE_STEP_NONE;
};
