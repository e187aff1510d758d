#pragma once
// The device list's widgets: the list (left button only, rows re-laid out when the scroll bar comes or
// goes), its delegate (row geometry), the proxy style that draws no focus rectangles on lists, and the row
// widget of a camera or camera group (background picture, name, PIN mark, menu button).

#include <QImage>
#include <QList>
#include <QListWidget>
#include <QMenu>
#include <QPair>
#include <QPointer>
#include <QProxyStyle>
#include <QStyledItemDelegate>
#include <QWidget>

class QAbstractScrollArea;

namespace Ui {
class CListWidgetItemShowDevice;
}

enum enum_devicelist_item {
    enum_devicelist_item_camera = 1,
    enum_devicelist_item_group4 = 2,
    enum_devicelist_item_group9 = 3,
};

#define DEF_DEVICELIST_ITEM_WIDTH 178
#define DEF_DEVICELIST_ITEM_HEIGHT 102
#define DEF_DEVICELIST_NAME_WIDTH 174

typedef QList<QPair<int, QString>> typeGroupMarks;  // {group id, group name}, oldest group first

class CListWidgetItemShowDevice : public QWidget {
    Q_OBJECT
public:
    explicit CListWidgetItemShowDevice(QAbstractScrollArea* pList);
    ~CListWidgetItemShowDevice() override;

    void SetKind(int iKind);
    int GetKind() const { return m_iKind; }
    // The label shows the name elided to the row's width in the font of the list page's style sheet, so a
    // row without its place in the list yet only keeps the name: the next SetName, once it has it, shows it.
    void SetName(const QString& strName);
    QString GetName() const { return m_strName; }
    void SetKey(const QString& strKey) { m_strKey = strKey; }
    QString GetKey() const { return m_strKey; }
    void SetNeedPinCode(bool bHasPin, bool bReload);
    bool IsNeedPinCode() const { return m_bNeedPinCode; }
    // The built-in background of the row's kind; a camera without PIN also asks for its thumbnail.
    void LoadBkImage();
    void AddGroupMark(int iId, const QString& strName);
    void RemoveGroupMark(int iId);
    void SetGroupMarks(const typeGroupMarks& listMarks);
    const typeGroupMarks& GetGroupMarks() const { return m_listGroupMarks; }
    bool IsMoreButtonVisible() const;
    const QImage& GetBkImage() const { return m_bkImage; }
    // The menu of the row: a group's edit and cancel actions, or a camera's groups.
    void ShowMoreMenu();
    // True while the row's menu runs or its chosen action is being handled.
    bool IsMenuRunning() const { return m_bMenuRunning; }
    // The list let go of the row while its menu runs: the row is hidden, the menu closed and its choice
    // dropped, and the row deletes itself once the menu and what it led to have returned.
    void DiscardAfterMenu();

signals:
    void signal_RemoveMe();
    void signal_EditMeGroup();

public slots:
    void slot_btnClickMore();
    void slot_updateDeviceListItemBKImg(QString astrDeviceID, QImage aoImg);

protected:
    bool event(QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void contextMenuEvent(QContextMenuEvent* pEvent) override;

private:
    void SetButtonImage(const char* szMark);
    void RunMoreMenu();

    Ui::CListWidgetItemShowDevice* m_pUi;
    QAbstractScrollArea* m_pList;
    int m_iKind = enum_devicelist_item_camera;
    QString m_strKey;
    QString m_strName;
    QImage m_bkImage;
    bool m_bNeedPinCode = false;
    bool m_bConnected = false;
    bool m_bMenuRunning = false;
    bool m_bDiscarded = false;
    QPointer<QMenu> m_pMenu;
    typeGroupMarks m_listGroupMarks;
};

class CListWidgetShowDeviceList : public QListWidget {
    Q_OBJECT
public:
    explicit CListWidgetShowDeviceList(QWidget* pParent = nullptr);

protected:
    // Only the left button selects and clicks rows.
    void mousePressEvent(QMouseEvent* pEvent) override;
    void mouseReleaseEvent(QMouseEvent* pEvent) override;
    void resizeEvent(QResizeEvent* pEvent) override;

private:
    bool m_bScrollBarVisible = false;
    bool m_bNeedRelayout = false;
};

class CListWidgetDeviceListStyledItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    CListWidgetDeviceListStyledItemDelegate(QAbstractScrollArea* pList, QObject* pParent);
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    QAbstractScrollArea* m_pList;
};

// Wraps a base style (without owning it) and draws no keyboard-focus frames on list views.
class CNoFocusRectangleStyle : public QProxyStyle {
    Q_OBJECT
public:
    explicit CNoFocusRectangleStyle(QStyle* pBaseStyle);
    void drawPrimitive(PrimitiveElement element, const QStyleOption* pOption, QPainter* pPainter,
                       const QWidget* pWidget = nullptr) const override;
};

// Gives the widget a CNoFocusRectangleStyle around its current style, owned by the widget.
void globalSetNoFocusRectangleStyle(QWidget* pWidget);
