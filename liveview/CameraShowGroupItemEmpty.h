#pragma once
// The placeholder of a grid position without a camera: the cells' dark background under an empty title bar.

#include <QWidget>

class CCameraShowGroupItemEmpty : public QWidget {
    Q_OBJECT
public:
    explicit CCameraShowGroupItemEmpty(QWidget* pParent);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
};
