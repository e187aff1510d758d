#pragma once
// The download list window: one row per item of the download manager, in its list order, with the camera,
// the range, the state, the progress and, while downloading, the speed; Retry, Open folder and Cancel per
// row and Clear All for finished and failed items. Run modally by the main frame.

#include <QPointer>
#include <QWidget>

#include "CloudStorageDownloadMgr.h"
#include "UIDlgPopupParentOwner.h"

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStackedWidget;

// One row, an item widget of the list pParent. Every row hears every manager signal and keeps those of its
// own key. Screen readers read the row as its camera, range and state (its item's Qt::AccessibleTextRole),
// and its buttons by what they do to that row.
class CListWidgetItemShowCloudStorageDownload : public QWidget {
    Q_OBJECT
public:
    explicit CListWidgetItemShowCloudStorageDownload(QListWidget* pParent);
    ~CListWidgetItemShowCloudStorageDownload() override;

    void SetItem(const STRU_CLOUDSTORAGEDOWNLOAD_CACHE& item);
    void ApplyState(const STRU_CLOUDSTORAGEDOWNLOAD_CACHE& item);
    // The rate text of n bytes written in iElapsedMs milliseconds (per second, whole units).
    static QString SpeedText(qint64 llBytes, qint64 llElapsedMs);

    QLabel* m_pLabelName = nullptr;
    QLabel* m_pLabelTime = nullptr;
    QLabel* m_pLabelState = nullptr;
    QLabel* m_pLabelSpeed = nullptr;
    QProgressBar* m_pProgressBar = nullptr;
    QPushButton* m_pBtnRetry = nullptr;
    QPushButton* m_pBtnOpenDir = nullptr;
    QPushButton* m_pBtnCancel = nullptr;

public slots:
    void slot_downloadItemCacheChagne(STRU_CLOUDSTORAGEDOWNLOAD_CACHE aoCacheInfoNew);
    void slot_downloadItemDownloadingChange(STRU_CLOUDSTORAGEDOWNLOAD_KEY aoKey,
                                            STRU_CLOUDSTORAGEDOWNLOAD_DOWNLOADING_INFO aoDownloadingNew);
    void slot_btnClickRetry();
    void slot_btnClickOpenDir();
    void slot_btnClickCancel();

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void timerEvent(QTimerEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    // The texts of the row in the current language: labels, tooltips and what screen readers read.
    void SetTexts();
    void StartSpeed();
    void StopSpeed();
    void ShowSpeed();

    QPointer<QListWidget> m_pList;
    STRU_CLOUDSTORAGEDOWNLOAD_CACHE m_item;  // as last applied
    STRU_CLOUDSTORAGEDOWNLOAD_KEY m_key;
    int m_iSpeedTimer = 0;
    qint64 m_llLastReading = 0;  // client clock of the previous reading
};

class CUICloudStorageDownload : public CUIDlgPopupParentOwner {
    Q_OBJECT
public:
    explicit CUICloudStorageDownload(QWidget* pParent);

    bool IsPointOnControl(const QPoint& pt) override;

    QPushButton* m_pBtnClose = nullptr;
    QStackedWidget* m_pStacked = nullptr;
    QWidget* m_pPageList = nullptr;
    QWidget* m_pPageEmpty = nullptr;
    QListWidget* m_pList = nullptr;
    QLabel* m_pLabelEmpty = nullptr;
    QPushButton* m_pBtnClearAll = nullptr;

public slots:
    void slot_btnClickClose();
    void slot_btnClickClearAll();

protected:
    void changeEvent(QEvent* pEvent) override;

private:
    void Fill();
    void SetTexts();
};
