/*
 * Animates three loading dots by swapping their style-sheet images on a timer. The timer runs only
 * between showEvent and hideEvent, so a hidden widget costs no ticks.
 */
#include "QZCommonShowLoadingWidget.h"

#include <QTimer>

#include "ui_QZCommonShowLoadingWidget.h"

namespace {

const int kStepIntervalMs = 300;

QString DotStyle(int iImage) {
    // The image number, 1 to 3, is also the file name in the resources.
    return QStringLiteral("border-image: url(:/loadingstate_dot_imgs/Resources/loadingstate_dot_imgs/%1.png);")
        .arg(iImage);
}

}  // namespace

CQZCommonShowLoadingWidget::CQZCommonShowLoadingWidget(QWidget* pParent)
    : QWidget(pParent), m_pUi(new Ui::CQZCommonShowLoadingWidget), m_pTimer(new QTimer(this)) {
    m_pUi->setupUi(this);
    m_pTimer->setInterval(kStepIntervalMs);
    connect(m_pTimer, &QTimer::timeout, this, &CQZCommonShowLoadingWidget::slot_timeoutLoad);
}

CQZCommonShowLoadingWidget::~CQZCommonShowLoadingWidget() {
    delete m_pUi;
}

void CQZCommonShowLoadingWidget::SetDotImages(QWidget* pFirst, QWidget* pSecond, QWidget* pThird) {
    pFirst->setStyleSheet(DotStyle(1));
    pSecond->setStyleSheet(DotStyle(2));
    pThird->setStyleSheet(DotStyle(3));
}

void CQZCommonShowLoadingWidget::showEvent(QShowEvent* pEvent) {
    SetDotImages(m_pUi->widget_load1, m_pUi->widget_load2, m_pUi->widget_load3);
    // Each showing starts again from the first dot; the first tick, 300 ms later, therefore moves
    // on to step 1.
    m_iStep = 0;
    m_pTimer->start();
    QWidget::showEvent(pEvent);
}

void CQZCommonShowLoadingWidget::hideEvent(QHideEvent* pEvent) {
    m_pTimer->stop();
    QWidget::hideEvent(pEvent);
}

void CQZCommonShowLoadingWidget::slot_timeoutLoad() {
    // Steps run 0, 1, 2, 0, so a full round takes 900 ms. At step 1, for example, widget_load2
    // gets image 1, widget_load1 image 2 and widget_load3 image 3.
    m_iStep = (m_iStep + 1) % 3;
    switch (m_iStep) {
    case 0:
        SetDotImages(m_pUi->widget_load1, m_pUi->widget_load3, m_pUi->widget_load2);
        break;
    case 1:
        SetDotImages(m_pUi->widget_load2, m_pUi->widget_load1, m_pUi->widget_load3);
        break;
    default:
        SetDotImages(m_pUi->widget_load3, m_pUi->widget_load2, m_pUi->widget_load1);
        break;
    }
}
