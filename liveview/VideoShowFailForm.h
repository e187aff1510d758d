#pragma once
// Pieces shared by the failure layers that cover a video while it does not play (the single view's, the
// grid cells' and the cloud watch page's): the 40-frame connecting animation, the transparent pages with their
// centred column and grey texts, and the background of a camera. GUI thread only.

#include <QBasicTimer>
#include <QImage>
#include <QObject>
#include <QRectF>
#include <QString>

class QLabel;
class QPushButton;
class QObject;
class QVBoxLayout;
class QWidget;

// Why a camera shows no video on this computer, its media libraries missing: the sentence of a failure page and
// the words of a tile's state label (the engine's PB_ERROR_MEDIA_UNAVAILABLE), in the user's language.
QString globalMediaMissingText();
QString globalMediaMissingBadge();

// The style of the connecting animation's label showing frame iFrame (0 to 39).
QString globalConnectAnimationStyle(int iFrame);

// The connecting animation on a label: its 40 frames every 100 ms, running only while the label is shown.
class CConnectAnimation : public QObject {
public:
    static constexpr int kFrames = 40;
    static constexpr int kFrameMs = 100;

    // Child of the label; the label shows frame 0.
    explicit CConnectAnimation(QLabel* pLabel);

    // Back to frame 0 (a new connect).
    void Restart();
    int Frame() const { return m_iFrame; }
    bool IsRunning() const { return m_timer.isActive(); }

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void timerEvent(QTimerEvent* pEvent) override;

private:
    QLabel* m_pLabel;
    QBasicTimer m_timer;
    int m_iFrame = 0;
};
// The padlock of the PIN picture, in parts of the picture's width and height (274,36 to 365,146 of 639 x 360): a
// PIN page keeps its rows clear of it.
inline constexpr QRectF kPinPicturePadlock(274.0 / 639, 36.0 / 360, 92.0 / 639, 111.0 / 360);
// A page of the layer's stack with a transparent background.
QWidget* globalNewFailPage(const QString& strName);
// The page's layout: its widgets centred vertically (the caller ends it with addStretch).
QVBoxLayout* globalNewCentredColumn(QWidget* pPage);
// A centred grey text of a page.
QLabel* globalNewFailText(const QString& strName, QWidget* pParent);
// The round Retry button of a failure page, 80 x 80, named "Retry" for screen readers (and the camera's name
// once globalSetRetryCamera gave it one: the cells of a grid each have one).
QPushButton* globalNewRetryButton(const QString& strName, QWidget* pParent);
// Names the Retry button made by globalNewRetryButton after its camera, in the language of the moment.
void globalSetRetryCamera(QPushButton* pRetry, const QString& strCamera);
// A choice of a failure page that looks like a link (gold, underlined text): a flat button.
QPushButton* globalNewLinkButton(const QString& strName, QWidget* pParent);
// The message row of a PIN page, laid out in pRow: the message "label_pincode_msg" (plain text, centred) and on
// its left the orange warning mark "widget_pincode_flag", which the PIN page rule shows in a lockout and after a
// failed check, its middle on the message's first line; the two centred in the row.
struct STRU_PIN_MESSAGE_ROW {
    QWidget* pMark = nullptr;
    QLabel* pMessage = nullptr;
};
STRU_PIN_MESSAGE_ROW globalNewPinMessageRow(QWidget* pRow);
// The background of the layer for a camera: the PIN picture for a camera with a PIN, else the camera's
// cached last frame, else the default picture while the last frame is asked for (the answer goes to
// pReceiver's slot_updateCameraShowFailBkImg(QString,QImage), connected once). False, and the image left
// as it was, while the frame-image logic is missing.
bool globalLoadFailBackground(QObject* pReceiver, const QString& strUid, bool bHasPinCode, QImage* pImage);
// Ends that connection; for the receiver's destructor.
void globalDisconnectFailBackground(QObject* pReceiver);
