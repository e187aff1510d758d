/*
 * Draws the range band with its two time labels and turns a drag into pixel steps for the
 * callback. A press picks the edge, each move sends that edge and a step, and the owner of the
 * range answers by writing iSelectLeft and iSelectWidth and calling UpdateGeometry and
 * SetRangeTimes. A step that the callback ignores leaves the band where it was. The labels are
 * windows of their own, so they must be placed again in screen coordinates whenever the band
 * moves.
 */
#include "UICloudStorageSelectTime.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include "GlobalWidgetHelper.h"

namespace {

const char* const kImageFolder = ":/QZClient/Resources/CloudStorage/";

// The mode's part of the image names. A mode other than download falls to "delete", so a new mode
// needs its own word here and its own images.
QString ModeName(int iMode) {
    return iMode == DEF_CLOUDSTORAGE_SELECTTIME_DOWNLOAD ? QStringLiteral("download") : QStringLiteral("delete");
}

}  // namespace

CUICloudStorageSelectTimeShow::CUICloudStorageSelectTimeShow(int iMode, int iEdge, CUICloudStorageSelectTime* pParent)
    : CUIDlgPopupParentOwner(pParent, Qt::Tool | Qt::FramelessWindowHint),
      m_iMode(iMode),
      m_iEdge(iEdge),
      m_pCanvas(new QWidget(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    // UpdateGeometry calls show() on the labels at each step of a drag; without this attribute,
    // showing one could take the activation from the window the user works in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(kWidth, kHeight);
    m_pCanvas->setGeometry(0, 0, kWidth, kHeight);
    // The canvas is a plain widget that eventFilter paints; without the filter the label would
    // stay blank.
    m_pCanvas->installEventFilter(this);
    SetTitle();
}

void CUICloudStorageSelectTimeShow::SetCentred(bool bCentred) {
    m_bCentred = bCentred;
    m_pCanvas->update();
}

void CUICloudStorageSelectTimeShow::SetText(QString strText) {
    m_strText = strText;
    SetTitle();
    m_pCanvas->update();
}

void CUICloudStorageSelectTimeShow::SetTitle() {
    setWindowTitle((m_iEdge == 1 ? tr("Start of the range %1") : tr("End of the range %1")).arg(m_strText));
}

void CUICloudStorageSelectTimeShow::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::LanguageChange) {
        SetTitle();
    }
    CUIDlgPopupParentOwner::changeEvent(pEvent);
}

// In delete mode the label of the right edge, when not centred, gives
// videoplay_cloudstorage_selecttime_delete_right.png under kImageFolder; when centred, both edges
// use the same "center" image.
QString CUICloudStorageSelectTimeShow::PointerImage() const {
    const QString strSide =
        m_bCentred ? QStringLiteral("center") : (m_iEdge == 1 ? QStringLiteral("left") : QStringLiteral("right"));
    return QString("%1videoplay_cloudstorage_selecttime_%2_%3.png").arg(kImageFolder, ModeName(m_iMode), strSide);
}

bool CUICloudStorageSelectTimeShow::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pWatched == m_pCanvas && pEvent->type() == QEvent::Paint) {
        QPainter painter(m_pCanvas);
        const QRect area = m_pCanvas->rect();
        painter.drawPixmap(area, QPixmap(PointerImage()));
        QFont font(QStringLiteral("arial"));
        font.setPixelSize(9);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(area.adjusted(0, 0, 0, -2), Qt::AlignCenter, m_strText);
        // True ends the paint event here, so the canvas's own handling does not run after this
        // drawing.
        return true;
    }
    return CUIDlgPopupParentOwner::eventFilter(pWatched, pEvent);
}

CUICloudStorageSelectTime::CUICloudStorageSelectTime(int iMode, IUICloudStorageSelectTimeCallBack* pCallBack,
                                                     QWidget* pParent)
    : QWidget(pParent), iSelectMode(iMode), m_pCallBack(pCallBack), m_pBand(new QWidget) {
    setFixedHeight(36);
    auto* pMain = new QWidget(this);
    pMain->setObjectName("widget_main");
    auto* pBottom = new QWidget(pMain);
    pBottom->setObjectName("widget_bottom");
    m_pBand->setObjectName("widget_bk");
    m_pBand->setMinimumSize(20, 36);
    m_pBand->setAttribute(Qt::WA_StyledBackground);
    m_pBand->setStyleSheet(QString("QWidget#widget_bk{border-image: url(%1videoplay_cloudstorage_selecttime_%2_bk.png) "
                                   "10 8 10 8;border-width:10 8 10 8;}")
                               .arg(kImageFolder, ModeName(iMode)));
    // Each pass lays the inner widget into the outer one without margins, so the band fills the
    // selector. The last layout also gives the band its parent, as it was created without one.
    for (auto [pOuter, pInner] : {std::pair<QWidget*, QWidget*>{this, pMain}, {pMain, pBottom}, {pBottom, m_pBand}}) {
        auto* pLayout = new QVBoxLayout(pOuter);
        pLayout->setContentsMargins(0, 0, 0, 0);
        pLayout->setSpacing(0);
        pLayout->addWidget(pInner);
    }
    m_pLeftLabel = new CUICloudStorageSelectTimeShow(iMode, 1, this);
    m_pRightLabel = new CUICloudStorageSelectTimeShow(iMode, 2, this);
    globalSetAccessibleRole(this, QAccessible::Slider);
    SetTexts();
}

void CUICloudStorageSelectTime::SetTexts() {
    setAccessibleName(iSelectMode == DEF_CLOUDSTORAGE_SELECTTIME_DOWNLOAD ? tr("Range to download")
                                                                          : tr("Range to delete"));
}

void CUICloudStorageSelectTime::changeEvent(QEvent* pEvent) {
    if (pEvent->type() == QEvent::LanguageChange) {
        SetTexts();
    }
    QWidget::changeEvent(pEvent);
}

void CUICloudStorageSelectTime::UpdateGeometry() {
    const int w = iSelectWidth + 2 * kBandMargin;
    m_pBand->setMinimumWidth(w);
    // Must come before the mapToGlobal calls below, which read the selector's new position.
    setGeometry(iSelectLeft + m_iOriginX - kBandMargin, 5, w, height());
    // A wide selection has room for both labels above its edges; a narrow one puts them outside the band
    // so that they do not overlap.
    const bool bWide = iSelectWidth + kBandMargin > 40;
    // With a selection of 35 pixels w is 47 and 35 + 6 passes 40: the left label spans -17 to 21
    // and the right one starts at 26. With 34 the left label ends at 7 and the right one starts at
    // 39.
    const QPoint ptLeft = bWide ? QPoint(-17, -16) : QPoint(-31, -16);
    const QPoint ptRight = bWide ? QPoint(w - 21, -16) : QPoint(w - 7, -16);
    m_pLeftLabel->SetCentred(bWide);
    m_pRightLabel->SetCentred(bWide);
    m_pLeftLabel->move(mapToGlobal(ptLeft));
    m_pRightLabel->move(mapToGlobal(ptRight));
    m_pLeftLabel->show();
    m_pRightLabel->show();
}

void CUICloudStorageSelectTime::SetRangeTimes(QDateTime dtStart, QDateTime dtEnd) {
    m_pLeftLabel->SetText(dtStart.toString("hh:mm:ss"));
    m_pRightLabel->SetText(dtEnd.toString("hh:mm:ss"));
    setAccessibleDescription(QStringLiteral("%1-%2").arg(m_pLeftLabel->GetText(), m_pRightLabel->GetText()));
}

void CUICloudStorageSelectTime::mousePressEvent(QMouseEvent* pEvent) {
    // The half of the band under the press decides the edge, which then stays the same for the
    // whole drag, even when the pointer crosses the middle.
    m_iDragEdge = pEvent->position().toPoint().x() < width() / 2 ? 1 : 2;
    m_ptLast = pEvent->globalPosition().toPoint();
}

void CUICloudStorageSelectTime::mouseMoveEvent(QMouseEvent* pEvent) {
    if (!pEvent->buttons()) {
        return;
    }
    // Steps are measured in screen coordinates, because the band itself moves under the pointer
    // during the drag.
    const QPoint pt = mapToGlobal(pEvent->position().toPoint());
    if (pt.x() == m_ptLast.x()) {
        return;
    }
    const int iDelta = pt.x() - m_ptLast.x();
    // Stored before the callback runs, so each step counts from the last move only: a press at x
    // 500 followed by moves to 503 and 501 reports 3 and then -2.
    m_ptLast = pt;
    if (m_pCallBack) {
        m_pCallBack->OnSelectTimeChange(m_iDragEdge, iDelta);
    }
}
