/*
 * Supplies the building blocks of the pages shown when a camera's video cannot be seen: texts,
 * buttons, the PIN message row, the connecting animation and the background picture. The builders
 * fix object names and styles, while the caller arranges the parts and connects the buttons. The
 * animation drives itself from its label's show and hide events. The background comes at once as a
 * picture to use now and, where a request is made, later through a slot of the receiver, which the
 * disconnect function ends.
 */
#include "VideoShowFailForm.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimerEvent>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

#include "GlobalWidgetHelper.h"
#include "interface/ILogicLoadCameraFrameImg.h"

namespace {

// The leading 1 is what Qt's SLOT() macro puts before a signature. The receiver needs a slot of
// exactly this name and these parameters, as a string connection is checked only at run time.
const char* const kBkImgSlot = "1slot_updateCameraShowFailBkImg(QString,QImage)";
// Picks the group picture for a camera with a PIN in globalLoadFailBackground.
const int kPinPictureKind = 7;

// Looked up at each use and not kept; the result can be null and both users test for it.
ILogicLoadCameraFrameImg* FrameImages() {
    return globalGetInterface<ILogicLoadCameraFrameImg>(DEF_QZ_INTERFACE_ID_LOGICLOADCAMERAFRAMEIMG);
}

// With no top border and one pixel at the bottom, the border serves as the link's underline.
const char* const kLinkStyle =
    "color:rgb(192,157,58);\nfont-family: \"微软雅黑\";\nfont-size: 16px;\nborder-top:none;\nborder-bottom:1px solid "
    "rgb(192,157,58);";

// The Retry button: a picture, named for screen readers in the language of the moment, with its camera's name
// when it has one.
class CRetryButton : public QPushButton {
public:
    explicit CRetryButton(QWidget* pParent) : QPushButton(pParent) { Retranslate(); }

    void SetCamera(const QString& strCamera) {
        m_strCamera = strCamera;
        Retranslate();
    }

protected:
    void changeEvent(QEvent* pEvent) override {
        // Runs the translation again with the stored camera name, so a language switch keeps the
        // name.
        if (pEvent->type() == QEvent::LanguageChange) {
            Retranslate();
        }
        QPushButton::changeEvent(pEvent);
    }

private:
    void Retranslate() {
        // The context is spelled out because this class has no Q_OBJECT: tr() would search under
        // the base class's name.
        globalSetControlWords(this,
                              m_strCamera.isEmpty()
                                  ? QCoreApplication::translate("CVideoShowFailForm", "Retry")
                                  : QCoreApplication::translate("CVideoShowFailForm", "Retry %1").arg(m_strCamera));
    }

    QString m_strCamera;
};

}  // namespace

// A free function has no tr(), so the context is given by name; it must match the one in the
// translation files.
QString globalMediaMissingText() {
    return QCoreApplication::translate(
        "CVideoShowFailForm", "Video cannot be shown on this computer\nbecause the media libraries are missing");
}

QString globalMediaMissingBadge() {
    return QCoreApplication::translate("CVideoShowFailForm", "Media libraries missing");
}

// The frame number is padded with zeros to five digits: frame 3 gives ob_jizai_00003.png.
QString globalConnectAnimationStyle(int iFrame) {
    return QString("border-image: url(:/camera_connect_imgs/Resources/camera_connect_imgs/ob_jizai_%1.png);")
        .arg(iFrame, 5, 10, QLatin1Char('0'));
}

// The label is also the parent, so the animation is deleted with it. Create it before the label is
// shown: the timer starts on a show event, and a label already visible sends none.
CConnectAnimation::CConnectAnimation(QLabel* pLabel) : QObject(pLabel), m_pLabel(pLabel) {
    m_pLabel->setStyleSheet(globalConnectAnimationStyle(0));
    m_pLabel->installEventFilter(this);
}

// Goes back to the first picture and leaves the timer as it is, running or stopped.
void CConnectAnimation::Restart() {
    m_iFrame = 0;
    m_pLabel->setStyleSheet(globalConnectAnimationStyle(0));
}

// Showing or hiding a page reaches the label as well, so frames change only while it is on screen.
// The base call returns false, which lets the label handle the event itself.
bool CConnectAnimation::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pWatched == m_pLabel) {
        if (pEvent->type() == QEvent::Show) {
            Restart();
            // A second show event without a hide between them restarts the pictures but not the
            // timer.
            if (!m_timer.isActive()) {
                m_timer.start(kFrameMs, this);
            }
        } else if (pEvent->type() == QEvent::Hide) {
            m_timer.stop();
        }
    }
    return QObject::eventFilter(pWatched, pEvent);
}

void CConnectAnimation::timerEvent(QTimerEvent* pEvent) {
    if (pEvent->timerId() != m_timer.timerId()) {
        QObject::timerEvent(pEvent);
        return;
    }
    // The remainder brings frame kFrames - 1 back to 0, so the pictures loop.
    m_iFrame = (m_iFrame + 1) % kFrames;
    m_pLabel->setStyleSheet(globalConnectAnimationStyle(m_iFrame));
}

// The page has no parent yet: the caller owns it until it is put into a layout or stack. Its name
// goes into the selector, which keeps the transparent background from being applied to child
// widgets.
QWidget* globalNewFailPage(const QString& strName) {
    auto* pPage = new QWidget;
    pPage->setObjectName(strName);
    pPage->setStyleSheet(QString("QWidget#%1\n{\n\tbackground-color: rgba(255, 255, 255, 0);\n}").arg(strName));
    return pPage;
}

// Adds only the stretch above. The rows end up in the middle once the caller adds an equal stretch
// below the last one.
QVBoxLayout* globalNewCentredColumn(QWidget* pPage) {
    auto* pLayout = new QVBoxLayout(pPage);
    pLayout->addStretch(1);
    return pLayout;
}

QLabel* globalNewFailText(const QString& strName, QWidget* pParent) {
    auto* pLabel = new QLabel(pParent);
    pLabel->setObjectName(strName);
    pLabel->setStyleSheet("color:rgb(210,210,210);\nfont-family: \"微软雅黑\";\nfont-size: 16px;");
    pLabel->setAlignment(Qt::AlignCenter);
    return pLabel;
}

QPushButton* globalNewRetryButton(const QString& strName, QWidget* pParent) {
    auto* pButton = new CRetryButton(pParent);
    pButton->setObjectName(strName);
    pButton->setFixedSize(80, 80);
    pButton->setCursor(Qt::PointingHandCursor);
    // One picture holds both looks: "0 80 0 0" cuts 80 pixels off its right side, "0 0 0 80" cuts
    // 80 off its left. Hover and pressed share the second.
    pButton->setStyleSheet(
        "QPushButton\n{\n\tborder-image: url(:/QZClient/Resources/camera_connectfail_btnrefresh.png) 0 80 0 0;\n}\n"
        "QPushButton:hover\n{\n\tborder-image: url(:/QZClient/Resources/camera_connectfail_btnrefresh.png) 0 0 0 "
        "80;\n}\n\n"
        "QPushButton:pressed\n{\n\tborder-image: url(:/QZClient/Resources/camera_connectfail_btnrefresh.png) 0 0 0 "
        "80;\n}");
    return pButton;
}

void globalSetRetryCamera(QPushButton* pRetry, const QString& strCamera) {
    // qobject_cast cannot tell this class from its base, as it has no Q_OBJECT. Null or a button
    // not made by globalNewRetryButton is left alone; an empty name brings back the plain "Retry".
    if (auto* pButton = dynamic_cast<CRetryButton*>(pRetry)) {
        pButton->SetCamera(strCamera);
    }
}

QPushButton* globalNewLinkButton(const QString& strName, QWidget* pParent) {
    auto* pButton = new QPushButton(pParent);
    pButton->setObjectName(strName);
    pButton->setStyleSheet(kLinkStyle);
    pButton->setCursor(Qt::PointingHandCursor);
    pButton->setFlat(true);
    return pButton;
}

// pRow must not have a layout yet, since one is installed here. It becomes the parent of mark and
// message, so the returned pointers last only as long as it does.
STRU_PIN_MESSAGE_ROW globalNewPinMessageRow(QWidget* pRow) {
    STRU_PIN_MESSAGE_ROW row;
    row.pMark = new QWidget(pRow);
    row.pMark->setObjectName("widget_pincode_flag");
    row.pMark->setFixedSize(18, 16);
    row.pMark->setAttribute(Qt::WA_StyledBackground);
    row.pMark->setStyleSheet("image: url(:/QZClient/Resources/mainlogin_errorshow_flag.png);");
    row.pMessage = new QLabel(pRow);
    row.pMessage->setObjectName("label_pincode_msg");
    row.pMessage->setStyleSheet("color:rgb(240,240,240);\nfont-family:\"微软雅黑\";\nfont-size:14px;");
    row.pMessage->setAlignment(Qt::AlignCenter);
    // Otherwise the label would guess from the text whether it is rich text. Line breaks in the
    // message still work.
    row.pMessage->setTextFormat(Qt::PlainText);
    // The mark in a column of its own, at the top of the row (the message's lines begin there), lowered to the
    // middle of the first line.
    row.pMessage->ensurePolished();
    const int iMarkTop = std::max(0, (row.pMessage->fontMetrics().height() - row.pMark->height()) / 2);
    auto* pMarkColumn = new QVBoxLayout;
    pMarkColumn->setContentsMargins(0, iMarkTop, 0, 0);
    pMarkColumn->addWidget(row.pMark);
    pMarkColumn->addStretch(1);
    auto* pLayout = new QHBoxLayout(pRow);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addStretch(1);
    pLayout->addLayout(pMarkColumn);
    pLayout->addWidget(row.pMessage);
    pLayout->addStretch(1);
    return row;
}

// Returns false and leaves *pImage alone when the picture service is absent. A camera with a PIN
// gets a group picture and no request for its own. Otherwise the image IsRequestPending hands out
// is used when it answers true; failing that, the group picture serves until the requested one
// arrives at the receiver's slot. pImage must not be null.
bool globalLoadFailBackground(QObject* pReceiver, const QString& strUid, bool bHasPinCode, QImage* pImage) {
    ILogicLoadCameraFrameImg* pFrames = FrameImages();
    if (!pFrames) {
        return false;
    }
    QImage image;
    if (bHasPinCode) {
        *pImage = pFrames->GetGroupBkImg(kPinPictureKind);
    } else if (pFrames->IsRequestPending(DEF_FRAMEIMG_KIND_CAMERASHOWFAIL, strUid, &image)) {
        *pImage = image;
    } else {
        *pImage = pFrames->GetGroupBkImg(DEF_FRAMEIMG_KIND_CAMERASHOWFAIL);
        // Connected once however often a camera starts, so one answer gives one repaint.
        pFrames->DisconnectResult(DEF_FRAMEIMG_KIND_CAMERASHOWFAIL, pReceiver, kBkImgSlot);
        // Connected before the request, so that an answer given straight away is not missed.
        pFrames->ConnectResult(DEF_FRAMEIMG_KIND_CAMERASHOWFAIL, pReceiver, kBkImgSlot);
        pFrames->RequestBkImg(DEF_FRAMEIMG_KIND_CAMERASHOWFAIL, strUid);
    }
    return true;
}

// Kind, receiver and slot string must be the same as in the connect above for the connection to be
// found.
void globalDisconnectFailBackground(QObject* pReceiver) {
    if (ILogicLoadCameraFrameImg* pFrames = FrameImages()) {
        pFrames->DisconnectResult(DEF_FRAMEIMG_KIND_CAMERASHOWFAIL, pReceiver, kBkImgSlot);
    }
}
