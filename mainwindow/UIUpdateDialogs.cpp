/*
 * Builds two frameless dialogs on Designer forms and gives them a common look, a fixed size and a
 * hit test for their controls. The question stores its answer and closes itself. The progress
 * dialog is driven from outside: its caller sets state, percentage or installer path, and its
 * buttons only send signals back. One label serves both as progress text and as installer path, so
 * each state change first restores its layout. On a language change both dialogs reload the form's
 * texts and then put back what was set at run time.
 */
#include "UIUpdateDialogs.h"

#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QStringList>

#include "GlobalWidgetHelper.h"
#include "QZHitTest.h"
#include "ui_UIUpdateAffirm.h"
#include "ui_UIUpdateDownload.h"

namespace {

// Both dialogs share these rules, matched by object name, so renaming a widget in a form drops its
// style. The second #pushButton_redownload rule must stay after the shared one: being later, it
// wins with 13px text and a 3px radius over 15px and 5px.
const char* const kStyleSheet =
    "#widget_main{background-color:#FFFFFF;border:1px solid rgb(181,181,181);border-radius:3px;}"
    "#pushButton_close{border:none;border-image:url(:/QZClient/Resources/popwnd_btn_close.png) 0 18 0 0;}"
    "#pushButton_close:hover{border-image:url(:/QZClient/Resources/popwnd_btn_close.png) 0 0 0 18;}"
    "#label{color:rgb(48,48,48);font-family:\"微软雅黑\";font-size:18px;}"
    "#label_2{color:rgb(115,115,115);font-family:\"微软雅黑\";font-size:13px;}"
    "#textEdit{border:1px solid rgb(233,233,233);color:rgb(110,110,110);font-family:\"微软雅黑\";font-size:13px;}"
    "#pushButton_download{background-color:#30C67E;border:none;border-radius:5px;color:#FFFFFF;"
    "font-family:\"微软雅黑\";font-size:15px;}"
    "#pushButton_download:hover{background-color:#38DA8C;}"
    "#pushButton_RemindLater,#pushButton_redownload{background-color:#FFFFFF;border:1px solid #38DA8C;"
    "border-radius:5px;color:#38DA8C;font-family:\"微软雅黑\";font-size:15px;}"
    "#pushButton_redownload{font-size:13px;border-radius:3px;}"
    "QProgressBar{border:none;background-color:rgb(233,233,233);border-radius:4px;}"
    "QProgressBar::chunk{background-color:#30C67E;border-radius:4px;}";

// Hidden controls don't count, so the place of a hidden "Remind me later" or "Try Again" is
// treated as bare dialog.
bool AnyControlAt(const QWidget* pDialog, std::initializer_list<const QWidget*> listControls, const QPoint& pt) {
    for (const QWidget* pControl : listControls) {
        if (pControl->isVisible() && globalIsPointOnWidget(pControl, pDialog, pt)) {
            return true;
        }
    }
    return false;
}

// The path in lines no wider than iWidth, broken after its separators (a path has no spaces to wrap at).
QString BreakPath(const QString& strPath, const QFontMetrics& metrics, int iWidth) {
    // Starts with one empty line so that last() is valid from the first piece on.
    QStringList listLines{QString()};
    const QStringList listParts = strPath.split(QLatin1Char('/'));
    for (int i = 0; i < listParts.size(); ++i) {
        // Each piece but the last gets its slash back: "/home/a/x.run" gives "/", "home/", "a/"
        // and "x.run".
        const QString strPiece = i + 1 < listParts.size() ? listParts[i] + QLatin1Char('/') : listParts[i];
        // The test for an empty line keeps a first piece that is too wide from leaving a blank
        // line above it. Such a piece is not split and stands wider than iWidth.
        if (!listLines.last().isEmpty() && metrics.horizontalAdvance(listLines.last() + strPiece) > iWidth) {
            listLines.append(QString());
        }
        listLines.last() += strPiece;
    }
    return listLines.join(QLatin1Char('\n'));
}

// Call after setupUi, because the size fixed here is the one the form has just set.
void SetUpWindow(QDialog* pDialog) {
    // Lets the corners outside the rounded border of widget_main show what lies behind the window.
    pDialog->setAttribute(Qt::WA_TranslucentBackground);
    pDialog->setFixedSize(pDialog->size());
    pDialog->setWindowIcon(QIcon(QStringLiteral(":/QZClient/Resources/qzlogo_nimbo.ico")));
    pDialog->setStyleSheet(QString::fromUtf8(kStyleSheet));
    // An offered update is the program's, whoever is signed in.
    globalSetOutlivesSignIn(pDialog);
}

}  // namespace

CUIUpdateAffirm::CUIUpdateAffirm(const QString& strNotes, bool bForced, QWidget* pParent)
    : CUIDlgPopupParentOwner(pParent, Qt::FramelessWindowHint), m_pUi(new Ui::CUIUpdateAffirm) {
    m_pUi->setupUi(this);
    SetUpWindow(this);
    m_pUi->textEdit->setPlainText(strNotes);
    // Without the second button, the download button takes one wide row at y 392, and the notes
    // end at 100 + 260 = 360, above it.
    if (bForced) {
        m_pUi->pushButton_RemindLater->hide();
        m_pUi->pushButton_download->setGeometry(47, 392, 290, 38);
        m_pUi->textEdit->setGeometry(26, 100, 331, 260);
    }
    connect(m_pUi->pushButton_close, &QPushButton::clicked, this, &CUIUpdateAffirm::slot_btnClickClose);
    connect(m_pUi->pushButton_download, &QPushButton::clicked, this, &CUIUpdateAffirm::slot_btnClickDownload);
    connect(m_pUi->pushButton_RemindLater, &QPushButton::clicked, this, &CUIUpdateAffirm::slot_btnClickRemindLater);
}

CUIUpdateAffirm::~CUIUpdateAffirm() {
    delete m_pUi;
}

void CUIUpdateAffirm::slot_btnClickClose() {
    // Each answer is stored before closing, so GetResult is already right when the dialog closes.
    m_iResult = DEF_UPDATE_AFFIRM_CLOSE;
    CloseDialog();
}

void CUIUpdateAffirm::slot_btnClickDownload() {
    m_iResult = DEF_UPDATE_AFFIRM_DOWNLOAD;
    CloseDialog();
}

void CUIUpdateAffirm::slot_btnClickRemindLater() {
    m_iResult = DEF_UPDATE_AFFIRM_LATER;
    CloseDialog();
}

bool CUIUpdateAffirm::IsPointOnControl(const QPoint& pt) {
    return AnyControlAt(
        this, {m_pUi->pushButton_close, m_pUi->textEdit, m_pUi->pushButton_download, m_pUi->pushButton_RemindLater},
        pt);
}

void CUIUpdateAffirm::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::LanguageChange) {
        // retranslateUi can overwrite the notes with the form's own text, so they are kept and set
        // again.
        const QString notes = m_pUi->textEdit->toPlainText();
        m_pUi->retranslateUi(this);
        m_pUi->textEdit->setPlainText(notes);
    }
    CUIDlgPopupParentOwner::changeEvent(pEvent);
}

CUIUpdateDownload::CUIUpdateDownload()
    : CUIDlgPopupParentOwner(nullptr, Qt::FramelessWindowHint), m_pUi(new Ui::CUIUpdateDownload) {
    m_pUi->setupUi(this);
    SetUpWindow(this);
    // Must be read before the first SetState, which places the label by this rectangle.
    m_rectProgressText = m_pUi->label_2->geometry();
    connect(m_pUi->pushButton_close, &QPushButton::clicked, this, &CUIUpdateDownload::slot_btnClickClose);
    connect(m_pUi->pushButton_redownload, &QPushButton::clicked, this, &CUIUpdateDownload::slot_btnClickReDownload);
    SetState(enum_state_downloading);
}

CUIUpdateDownload::~CUIUpdateDownload() {
    delete m_pUi;
}

void CUIUpdateDownload::ShowProgressText() {
    m_pUi->label_2->setText(QStringLiteral("%1...%2%").arg(tr("Downloading")).arg(m_iProgress));
}

void CUIUpdateDownload::SetProgress(int iPercent) {
    // Both values are compared because SetState zeroes m_iProgress but leaves the bar alone. After
    // a failure at 60, SetProgress(0) finds 0 equal to 0 but the bar at 60, and goes on to reset
    // it.
    if (iPercent == m_iProgress && m_pUi->progressBar->value() == iPercent) {
        return;
    }
    m_iProgress = iPercent;
    m_pUi->progressBar->setValue(iPercent);
    ShowProgressText();
}

int CUIUpdateDownload::GetProgress() const {
    return m_iProgress;
}

void CUIUpdateDownload::SetState(enum_state eState, const QString& strFailure) {
    m_eState = eState;
    // These lines undo what ShowInstallerPath did to the bar and the label, whatever state came
    // before.
    m_pUi->progressBar->show();
    m_pUi->label_2->setWordWrap(false);
    m_pUi->label_2->setGeometry(m_rectProgressText);
    m_pUi->pushButton_close->setVisible(eState != enum_state_opening);
    if (eState == enum_state_downloading || eState == enum_state_opening) {
        m_pUi->label->setText(tr("Downloading to the latest version"));
        m_pUi->pushButton_redownload->hide();
        m_iProgress = 0;
        ShowProgressText();
        m_pUi->label_2->show();
        if (eState == enum_state_opening) {
            // Gets past the early return because m_iProgress was just zeroed, and so replaces the
            // 0% text with 100%.
            SetProgress(100);
        }
    } else if (eState == enum_state_failed) {
        // With no reason given, the title stays as it was. The bar and m_iProgress also keep the
        // point reached.
        if (!strFailure.isEmpty()) {
            m_pUi->label->setText(strFailure);
        }
        m_pUi->pushButton_redownload->show();
        m_pUi->label_2->hide();
    } else {
        ShowInstallerPath();
    }
}

void CUIUpdateDownload::ShowInstallerNotOpened(const QString& strPath) {
    // Stored before SetState, which shows it at once, and kept for rebuilding the text in another
    // language.
    m_strInstallerPath = QDir::toNativeSeparators(strPath);
    SetState(enum_state_not_opened);
}

void CUIUpdateDownload::ShowInstallerPath() {
    m_pUi->label->setText(tr("The installer could not be opened"));
    m_pUi->pushButton_redownload->hide();
    m_pUi->progressBar->hide();
    // The path takes the progress bar's rows too (below the title, inside the border), on as many lines as
    // it needs.
    QLabel* pText = m_pUi->label_2;
    // Leaves 20 px free at the sides and the bottom: in a dialog 200 high the label is 100 high
    // and ends at 180.
    pText->setGeometry(20, 80, width() - 40, height() - 100);
    pText->setWordWrap(true);
    // Applies the style sheet's font now; otherwise, before the label is first shown, the path
    // could be measured in a different font.
    pText->ensurePolished();
    pText->setText(QStringLiteral("%1\n%2").arg(tr("It was saved as:"),
                                                BreakPath(m_strInstallerPath, pText->fontMetrics(), pText->width())));
    pText->show();
}

void CUIUpdateDownload::slot_btnClickClose() {
    emit signal_btnClickClose();
}

void CUIUpdateDownload::slot_btnClickReDownload() {
    // Hidden before the signal, so one failure gives one retry, and a receiver that sets the
    // failed state at once gets the button back.
    m_pUi->pushButton_redownload->hide();
    emit signal_btnClickReDownd();
}

bool CUIUpdateDownload::IsPointOnControl(const QPoint& pt) {
    return AnyControlAt(this, {m_pUi->pushButton_close, m_pUi->pushButton_redownload}, pt);
}

void CUIUpdateDownload::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::LanguageChange) {
        // The failure reason came from the caller and can't be translated here, so it is put back
        // as it was.
        const QString title = m_pUi->label->text();
        m_pUi->retranslateUi(this);
        if (m_eState == enum_state_failed) {
            m_pUi->label->setText(title);
        }
        if (m_eState == enum_state_not_opened) {
            // Builds the whole text again, since retranslateUi has reset the labels.
            ShowInstallerPath();
        } else {
            ShowProgressText();
        }
    }
    CUIDlgPopupParentOwner::changeEvent(pEvent);
}
