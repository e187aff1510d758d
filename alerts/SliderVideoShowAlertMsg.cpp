/*
 * Sets its flags before it changes the value, so valueChanged listeners can read how the change
 * came about.
 */
#include "SliderVideoShowAlertMsg.h"

#include <QMouseEvent>

CSliderVideoShowAlertMsg::CSliderVideoShowAlertMsg(QWidget* pParent) : QSlider(Qt::Horizontal, pParent) {}

void CSliderVideoShowAlertMsg::SetValueSilently(int iValue) {
    m_bSettingValue = true;
    setValue(iValue);
    m_bSettingValue = false;
}

void CSliderVideoShowAlertMsg::mousePressEvent(QMouseEvent* pEvent) {
    m_bMousePressed = true;
    QSlider::mousePressEvent(pEvent);
    if (width() <= 0) {
        return;
    }
    // With a range of 0 to 200 and a width of 400, a press at 100 gives 0.25 and value 50.
    const double dFraction = pEvent->position().x() / width();
    setValue(minimum() + static_cast<int>((maximum() - minimum()) * dFraction));
}

void CSliderVideoShowAlertMsg::mouseReleaseEvent(QMouseEvent* pEvent) {
    m_bMousePressed = false;
    QSlider::mouseReleaseEvent(pEvent);
}
