#pragma once
// Screenshots of end-to-end tests, saved only with LUMADESK_SHOTS_DIR=folder set: the screen area of a
// window (the video surfaces draw in native child windows, so the screen is grabbed), or a widget's own
// drawing.

#include <QDir>
#include <QScreen>
#include <QString>
#include <QWidget>

// The file for the shot, or empty when no shots are asked for.
inline QString globalTestShotPath(const QString& strName) {
    const QString dir = qEnvironmentVariable("LUMADESK_SHOTS_DIR");
    if (dir.isEmpty()) {
        return QString();
    }
    QDir().mkpath(dir);
    return QDir(dir).filePath(strName + ".png");
}

inline void globalSaveTestShot(QWidget* pWidget, const QString& strName) {
    const QString path = globalTestShotPath(strName);
    if (path.isEmpty() || !pWidget) {
        return;
    }
    const QRect rect = pWidget->frameGeometry();
    pWidget->screen()->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height()).save(path);
}

// A widget drawn by itself (no native children), e.g. a popup that is not yet on the screen.
inline void globalSaveTestWidgetShot(QWidget* pWidget, const QString& strName) {
    const QString path = globalTestShotPath(strName);
    if (!path.isEmpty() && pWidget) {
        pWidget->grab().save(path);
    }
}
