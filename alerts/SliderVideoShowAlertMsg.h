#pragma once
// The clip viewer's position slider: a click on the groove jumps there at once (and the viewer seeks on the
// resulting valueChanged); code moves it with SetValueSilently, which still emits valueChanged but flags it
// so that the viewer does not seek.

#include <QSlider>

class CSliderVideoShowAlertMsg : public QSlider {
    Q_OBJECT
public:
    explicit CSliderVideoShowAlertMsg(QWidget* pParent = nullptr);

    void SetValueSilently(int iValue);
    bool IsSettingValue() const { return m_bSettingValue; }
    bool IsMousePressed() const { return m_bMousePressed; }

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;

private:
    bool m_bSettingValue = false;
    bool m_bMousePressed = false;
};
