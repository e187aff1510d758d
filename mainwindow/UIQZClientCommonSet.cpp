/*
 * Moves folder paths between the stored settings and the rows of a dialog. The constructor fills
 * the rows through LoadOrSaveSettings(true), the folder buttons change a row's text through
 * ChooseFolder, and OK writes the rows back with LoadOrSaveSettings(false). The text of the rows
 * is the one place where pending changes live, so closing without OK drops them. Where cloud
 * storage is not supported, its row is hidden and left out of both loading and saving.
 */
#include "UIQZClientCommonSet.h"

#include <QDir>
#include <QFileInfo>

#include "FileChooser.h"
#include "GlobalHelper.h"
#include "GlobalSetting.h"
#include "interface/QZCommonDlg.h"
#include "ui_UIQZClientCommonSet.h"

namespace {

// The folder buttons share one strip cut at 28 pixels: "0 28 0 0" leaves the left part for the
// normal state, "0 0 0 28" the right part for the hovered one.
const char* const kStyleSheet =
    "#widget_main{background-color:#FFFFFF;border:1px solid rgb(181,181,181);border-radius:3px;}"
    "#pushButton_close{border:none;border-image:url(:/QZClient/Resources/popwnd_btn_close.png) 0 18 0 0;}"
    "#pushButton_close:hover{border-image:url(:/QZClient/Resources/popwnd_btn_close.png) 0 0 0 18;}"
    "QLabel{color:rgb(80,80,80);font-family:\"微软雅黑\";font-size:14px;}"
    "QLineEdit{border:1px solid rgb(224,224,224);border-radius:3px;color:rgb(110,110,110);padding-left:6px;"
    "font-family:\"微软雅黑\";font-size:13px;background:rgb(250,250,250);}"
    "#pushButton_changeLiveLocalRecordVideoSavePath,#pushButton_changeAlertMsgVideoSavePath,"
    "#pushButton_changeCloudStorageVideoSavePath{border:none;"
    "border-image:url(:/QZClient/Resources/set_folder.png) 0 28 0 0;}"
    "#pushButton_changeLiveLocalRecordVideoSavePath:hover,#pushButton_changeAlertMsgVideoSavePath:hover,"
    "#pushButton_changeCloudStorageVideoSavePath:hover{border-image:url(:/QZClient/Resources/set_folder.png) 0 0 0 28;}"
    "#pushButton_OK{background-color:#30C67E;border:none;border-radius:5px;color:#FFFFFF;"
    "font-family:\"微软雅黑\";font-size:15px;}"
    "#pushButton_OK:hover{background-color:#38DA8C;}";

// The stored folder of the key; a folder that no longer exists is forgotten in the settings at once.
QString StoredFolder(const char* szKey) {
    QString value;
    // An empty result stands for "no folder", whether the key is missing or its folder is gone,
    // and makes LoadOrSaveSettings show the default. A folder on a drive that is not mounted at
    // this moment counts as gone too.
    if (globalReadSetting(QLatin1String(szKey), value) && !QFileInfo::exists(value)) {
        globalWriteSetting(QLatin1String(szKey), QString());
        value.clear();
    }
    return value;
}

}  // namespace

// The main frame makes this dialog on the stack and runs it with exec(), so WA_DeleteOnClose must
// stay unset: Qt would otherwise delete an object that was not made with new.
CUIQZClientCommonSet::CUIQZClientCommonSet(QWidget* pParent)
    : CUIDlgPopupParentOwner(pParent, Qt::FramelessWindowHint), m_pUi(new Ui::CUIQZClientCommonSet) {
    m_pUi->setupUi(this);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QString::fromUtf8(kStyleSheet));
    connect(m_pUi->pushButton_close, &QPushButton::clicked, this, &CUIQZClientCommonSet::slot_btnClickClose);
    connect(m_pUi->pushButton_OK, &QPushButton::clicked, this, &CUIQZClientCommonSet::slot_btnClickOK);
    connect(m_pUi->pushButton_changeAlertMsgVideoSavePath, &QPushButton::clicked, this,
            &CUIQZClientCommonSet::slot_btnClickChangeAlertMsgVideoPath);
    connect(m_pUi->pushButton_changeLiveLocalRecordVideoSavePath, &QPushButton::clicked, this,
            &CUIQZClientCommonSet::slot_btnClickChangeLiveLocalRecordPath);
    connect(m_pUi->pushButton_changeCloudStorageVideoSavePath, &QPushButton::clicked, this,
            &CUIQZClientCommonSet::slot_btnClickChangeCloudStorageVideoPath);
    if (!globalIsSupportCloudStorage()) {
        m_pUi->label_2->hide();
        m_pUi->lineEdit_CloudStorageVideoSavePath->hide();
        m_pUi->pushButton_changeCloudStorageVideoSavePath->hide();
    }
    // The microphone is chosen elsewhere: its row is never shown.
    m_pUi->label_Mic->hide();
    m_pUi->comboBox_microphoneName->hide();
    LoadOrSaveSettings(true);
}

// The widgets belong to the dialog; this frees just the form object.
CUIQZClientCommonSet::~CUIQZClientCommonSet() {
    delete m_pUi;
}

void CUIQZClientCommonSet::LoadOrSaveSettings(bool bLoad) {
    const bool cloud = globalIsSupportCloudStorage();
    // Saving takes the text of a row as it stands, so a default shown for lack of a stored folder
    // becomes the stored one once OK is pressed.
    if (!bLoad) {
        globalWriteSetting(QStringLiteral(DEF_SETTING_KEY_ALERTMSGVIDEOSAVEPATH),
                           m_pUi->lineEdit_AlertMsgVideoSavePath->text());
        // The hidden cloud row was not filled on loading; writing its text would replace the
        // stored folder with whatever the form holds.
        if (cloud) {
            globalWriteSetting(QStringLiteral(DEF_SETTING_KEY_CLOUDSTORAGEVIDEOSAVEPATH),
                               m_pUi->lineEdit_CloudStorageVideoSavePath->text());
        }
        globalWriteSetting(QStringLiteral(DEF_SETTING_KEY_LIVELOCALRECORDSAVEPATH),
                           m_pUi->lineEdit_LiveLocalRecordVideoSavePath->text());
        return;
    }
    QString alert = StoredFolder(DEF_SETTING_KEY_ALERTMSGVIDEOSAVEPATH);
    m_pUi->lineEdit_AlertMsgVideoSavePath->setText(
        alert.isEmpty() ? globalGetDefaultSaveFolder(ESaveFolder::AlertMsgVideo, false) : alert);
    if (cloud) {
        QString stored = StoredFolder(DEF_SETTING_KEY_CLOUDSTORAGEVIDEOSAVEPATH);
        m_pUi->lineEdit_CloudStorageVideoSavePath->setText(
            stored.isEmpty() ? globalGetDefaultSaveFolder(ESaveFolder::CloudStorageVideo, false) : stored);
    }
    QString live = StoredFolder(DEF_SETTING_KEY_LIVELOCALRECORDSAVEPATH);
    m_pUi->lineEdit_LiveLocalRecordVideoSavePath->setText(
        live.isEmpty() ? globalGetDefaultSaveFolder(ESaveFolder::LiveRecord, true) : live);
}

// Changes just the row's text; the settings stay as they are until OK. An empty answer leaves the
// row alone, and so does a folder that is refused.
void CUIQZClientCommonSet::ChooseFolder(QLineEdit* pEdit) {
    // A default folder the desktop never made (no Documents folder, say) is not a place to start from.
    const QString start = QFileInfo(pEdit->text()).isDir() ? pEdit->text() : QDir::homePath();
    const QString folder = globalFileChooser()->ChooseFolder(this, QString(), start);
    if (folder.isEmpty()) {
        return;
    }
    // Tested while the user can still pick another folder, not when a recording or a clip has to
    // be saved.
    const QFileInfo info(folder);
    if (!info.isDir() || !info.isWritable()) {
        globalShowCommonDlg(tr("The client cannot save files into this folder. Please choose another one."),
                            DEF_COMMONDLG_BUTTON_OK);
        return;
    }
    pEdit->setText(folder);
}

// The three folder buttons differ in the row they pass on; the choice, the checks and the message
// are shared in ChooseFolder.
void CUIQZClientCommonSet::slot_btnClickChangeAlertMsgVideoPath() {
    ChooseFolder(m_pUi->lineEdit_AlertMsgVideoSavePath);
}

void CUIQZClientCommonSet::slot_btnClickChangeLiveLocalRecordPath() {
    ChooseFolder(m_pUi->lineEdit_LiveLocalRecordVideoSavePath);
}

void CUIQZClientCommonSet::slot_btnClickChangeCloudStorageVideoPath() {
    ChooseFolder(m_pUi->lineEdit_CloudStorageVideoSavePath);
}

// Stores the rows, then closes. slot_btnClickClose leaves out the first step, which makes it the
// cancel.
void CUIQZClientCommonSet::slot_btnClickOK() {
    LoadOrSaveSettings(false);
    CloseDialog();
}

void CUIQZClientCommonSet::slot_btnClickClose() {
    CloseDialog();
}

// The isVisible test matters for the cloud row: its controls stay in the list when cloud storage
// is not supported, and without the test they would still claim their area.
bool CUIQZClientCommonSet::IsPointOnControl(const QPoint& pt) {
    const QWidget* controls[] = {m_pUi->pushButton_close,
                                 m_pUi->lineEdit_LiveLocalRecordVideoSavePath,
                                 m_pUi->lineEdit_AlertMsgVideoSavePath,
                                 m_pUi->lineEdit_CloudStorageVideoSavePath,
                                 m_pUi->pushButton_changeLiveLocalRecordVideoSavePath,
                                 m_pUi->pushButton_changeAlertMsgVideoSavePath,
                                 m_pUi->pushButton_changeCloudStorageVideoSavePath,
                                 m_pUi->pushButton_OK};
    for (const QWidget* pControl : controls) {
        if (pControl->isVisible() && globalIsPointOnWidget(pControl, this, pt)) {
            return true;
        }
    }
    return false;
}
