#pragma once
// The range selector of the cloud time line: a band over the time line whose two edges the user drags,
// with a time label above each edge. It only reports the drags; the control bar owns the range, applies
// its limits and tells the selector where to stand and what the labels read.

#include <QDateTime>
#include <QString>
#include <QWidget>

#include "UIDlgPopupParentOwner.h"

class CUICloudStorageSelectTime;

// Told by the selector when the user drags one of its edges.
class IUICloudStorageSelectTimeCallBack {
public:
    virtual ~IUICloudStorageSelectTimeCallBack() = default;
    // iEdge 1 left, 2 right; iDelta the horizontal move in pixels (negative to the left).
    virtual void OnSelectTimeChange(int iEdge, int iDelta) = 0;
};

// Selection modes.
#define DEF_CLOUDSTORAGE_SELECTTIME_DELETE 0
#define DEF_CLOUDSTORAGE_SELECTTIME_DOWNLOAD 1

// One edge's time label: a frameless tool window placed in screen coordinates, 38 x 16 px, titled by its edge
// and time for screen readers.
class CUICloudStorageSelectTimeShow : public CUIDlgPopupParentOwner {
    Q_OBJECT
public:
    static constexpr int kWidth = 38;
    static constexpr int kHeight = 16;

    // iEdge 1 left, 2 right.
    CUICloudStorageSelectTimeShow(int iMode, int iEdge, CUICloudStorageSelectTime* pParent);

    // Centred: the pointer stands under the middle of the label; else at its inner side.
    void SetCentred(bool bCentred);
    void SetText(QString strText);
    bool IsCentred() const { return m_bCentred; }
    QString GetText() const { return m_strText; }
    // The resource path of the pointer image the label shows now.
    QString PointerImage() const;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    void SetTitle();

    int m_iMode;
    int m_iEdge;
    QString m_strText;
    bool m_bCentred = true;
    QWidget* m_pCanvas;
};

// Screen readers read the band as a slider named by its mode, with the range as its description.
class CUICloudStorageSelectTime : public QWidget {
    Q_OBJECT
public:
    // The band's left side stands this many pixels left of the selection's first time-line pixel, and the
    // band is this much wider than the selection.
    static constexpr int kBandMargin = 6;

    CUICloudStorageSelectTime(int iMode, IUICloudStorageSelectTimeCallBack* pCallBack, QWidget* pParent);

    // Places the selector and its labels from iSelectLeft and iSelectWidth.
    void UpdateGeometry();
    // The x of the time line's first pixel in the parent's coordinates.
    void SetOriginX(int iOriginX) { m_iOriginX = iOriginX; }
    // The labels read the times as "hh:mm:ss".
    void SetRangeTimes(QDateTime dtStart, QDateTime dtEnd);

    CUICloudStorageSelectTimeShow* GetLeftLabel() const { return m_pLeftLabel; }
    CUICloudStorageSelectTimeShow* GetRightLabel() const { return m_pRightLabel; }
    int GetDragEdge() const { return m_iDragEdge; }

    // Left edge and width of the selection in time-line pixels; set and read by the control bar.
    int iSelectLeft = 0;
    int iSelectWidth = 0;
    // DEF_CLOUDSTORAGE_SELECTTIME_DELETE or _DOWNLOAD.
    const int iSelectMode;

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseMoveEvent(QMouseEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    void SetTexts();

    IUICloudStorageSelectTimeCallBack* m_pCallBack;
    QWidget* m_pBand;
    CUICloudStorageSelectTimeShow* m_pLeftLabel;
    CUICloudStorageSelectTimeShow* m_pRightLabel;
    QPoint m_ptLast;
    int m_iDragEdge = 0;
    int m_iOriginX = 91;
};
