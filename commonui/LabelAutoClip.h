#pragma once
// A label that cuts its text to its width with "...": a single line is elided on the right; of a text of
// several lines, either all lines fit and are drawn, or only the first line is drawn, cut, with "...".

#include <QLabel>

class QFontMetrics;

class CLabelAutoClip : public QLabel {
    Q_OBJECT
public:
    explicit CLabelAutoClip(QWidget* pParent = nullptr);

protected:
    void paintEvent(QPaintEvent* pEvent) override;
};

// The text CLabelAutoClip draws for that text in that width.
QString globalGetAutoClipText(const QFontMetrics& fontMetrics, const QString& strText, int iWidth);
