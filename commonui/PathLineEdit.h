#pragma once
// A read-only line edit for a file or folder path. A path wider than the field is drawn cut in the middle
// with "...", so that both its start (the drive or home) and its end (the folder itself) stay in sight; the
// tooltip holds the whole path. text() is always the whole path.

#include <QLineEdit>

class QFontMetrics;

class CPathLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CPathLineEdit(QWidget* pParent = nullptr);

    // The text as the field draws it at its current width.
    QString ShownText() const;

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    QRect TextArea() const;
};

// The text cut in the middle with "..." to fit the width: as many characters of its start and its end as
// fit, never splitting a character of two UTF-16 units; the text itself when it fits.
QString globalGetMiddleElidedText(const QFontMetrics& fontMetrics, const QString& strText, int iWidth);
