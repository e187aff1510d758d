#pragma once
// Page 1 of the main frame's side panel ("Camera Settings"): what the device-list page has selected. For
// a camera its name and P2P id; for a camera group its name, the number of its feeds and one row (name
// and id) per camera; with nothing selected a hint. The page only shows.

#include <QMap>
#include <QString>
#include <QWidget>

namespace Ui {
class CUIDeviceInfo;
class CUIDeviceInfoCameraGroupItem;
}  // namespace Ui

class CUIDeviceInfoCameraGroupItem : public QWidget {
    Q_OBJECT
public:
    explicit CUIDeviceInfoCameraGroupItem(QWidget* pParent = nullptr);
    ~CUIDeviceInfoCameraGroupItem() override;

    void SetUid(const QString& strUid) { m_strUid = strUid; }
    QString GetUid() const { return m_strUid; }
    void SetName(const QString& strName);
    void SetId(const QString& strId);
    QString GetName() const;
    QString GetId() const;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;

private:
    Ui::CUIDeviceInfoCameraGroupItem* m_pUi;
    QString m_strUid;
};

class CUIDeviceInfo : public QWidget {
    Q_OBJECT
public:
    explicit CUIDeviceInfo(QWidget* pParent = nullptr);
    ~CUIDeviceInfo() override;

    // Rebuilds the page from the device-list page's current row.
    void RefreshDeviceInfo();
    // A camera's P2P id that has just arrived.
    void OnDeviceNameChanged(QString strUid, QString strP2PId);
    void ShowCameraInfo(QString strUid);
    void ShowCameraGroupInfo(QString strGroupKey);
    void ClearGroupItems();
    void SetGroupItemId(QString strUid, QString strP2PId);

    // For tests: the shown stack page and the rows of the group view.
    int GetCurrentPage() const;
    QList<CUIDeviceInfoCameraGroupItem*> GetGroupItems() const;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    QString IdTextOf(const QString& strUid, const QString& strP2PId) const;

    Ui::CUIDeviceInfo* m_pUi;
    QMap<QString, CUIDeviceInfoCameraGroupItem*> m_mapGroupItems;
    QList<CUIDeviceInfoCameraGroupItem*> m_listGroupItems;  // in grid order
};
