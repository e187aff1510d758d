#pragma once
// The alert list's model, view and cell painter: one row per listed alert of a known camera (type 6 left
// out), with the camera's name, the decoded thumbnail (asked of the alert controller the first time the row
// is painted) and the watched mark; the view reports its current row; the painter draws a 178 x 150 cell.

#include <QAbstractListModel>
#include <QImage>
#include <QListView>
#include <QMetaType>
#include <QStyledItemDelegate>

#include "interface/AlertMsgDefine.h"

// A row of the alert list: the listed alert, the camera's name and the thumbnail.
struct STRU_QZLOGIC_ALERTMSG_INFO_UI {
    QString deviceId;
    int type = enum_alertmsg_type_unknown;
    bool isMessageType = false;
    uint time = 0;
    QString msg;
    QString videoUrl;
    uint videoExpire = 0;
    QStringList videoImageUrl;
    QString video_pwd;
    QStringList pic_pwd;
    uint timeOriginal = 0;
    bool watched = false;
    QString deviceName;
    QImage thumbnail;               // null until the picture arrived
    qint32 thumbnailRequested = 0;  // 1 once the picture has been asked for

    STRU_QZLOGIC_ALERTMSG_INFO_UI() = default;
    explicit STRU_QZLOGIC_ALERTMSG_INFO_UI(const STRU_QZLOGIC_ALERTMSG_INFO& info);
};
Q_DECLARE_METATYPE(STRU_QZLOGIC_ALERTMSG_INFO_UI)

// The key of an alert type ("move", "people", ...; "unkown" outside 1-10) and its icon, watched or not
// (empty for a type without icon).
QString globalGetAlertTypeKey(int iType);
QString globalGetAlertTypeIcon(int iType, bool bWatched);

class CAlertMsgListViewModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit CAlertMsgListViewModel(QObject* pParent);
    ~CAlertMsgListViewModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // The row (Qt::UserRole) as STRU_QZLOGIC_ALERTMSG_INFO_UI, asking for its thumbnail on the first call; its
    // words for screen readers (Qt::AccessibleTextRole): the camera, the time of day and the type.
    QVariant data(const QModelIndex& index, int role) const override;

    // Replaces the rows: alerts of cameras of the account, type 6 left out, in the list's order.
    void SetAlertMsgList(const typeAlertMsgInfo& list);
    void ClearAlertMsgList();
    // Removes the first row of the same (deviceId, time, type).
    void RemoveAlertMsg(const STRU_QZLOGIC_ALERTMSG_INFO& alert);
    // False for a row outside the list; the alert's watched field is left as the caller set it.
    bool GetAlertMsg(int iRow, QString* pDeviceName, QImage* pThumbnail, STRU_QZLOGIC_ALERTMSG_INFO* pAlert) const;
    // False when the row is already watched; true (and nothing changes) for a row outside the list.
    bool MarkWatched(int iRow);

public slots:
    void slot_loadAlertVideoImgResult(QString astrImgUrl, int aiResult, QImage aoImg);

private:
    // Mutable: the thumbnail request flag is set while the view reads the row.
    mutable QList<STRU_QZLOGIC_ALERTMSG_INFO_UI> m_listRows;
};

class CAlertMsgListView : public QListView {
    Q_OBJECT
public:
    explicit CAlertMsgListView(QWidget* pParent = nullptr);

signals:
    void signal_currentRowChanged(const QModelIndex& currentRow);

protected:
    // Only reports the new current row.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    // Moving with a button held neither drags nor moves the selection.
    void mouseMoveEvent(QMouseEvent* pEvent) override;
};

class CAlertMsgListViewDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit CAlertMsgListViewDelegate(QObject* pParent = nullptr);

    void paint(QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
