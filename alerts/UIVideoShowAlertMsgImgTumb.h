#pragma once
// The clip viewer's thumbnail strip: a frameless tool popup over the bottom of the viewer's video, one
// 92 x 60 tile per item (the first stands for the clip, the others for the alert's pictures), one of them
// selected. A press on another tile selects it and makes the viewer render the new selection.

#include <QImage>
#include <QList>
#include <QMap>
#include <QString>

#include "UIDlgPopupParentOwner.h"

class QHBoxLayout;

// States of the viewer and of the strip's items.
enum enum_alertvideo_state {
    enum_alertvideo_state_loading = 0,
    enum_alertvideo_state_downloadfail = 1,
    enum_alertvideo_state_playfail = 2,
    enum_alertvideo_state_expired = 3,
    enum_alertvideo_state_ready = 4,
};

struct STRU_ALERTMSG_IMGTUMB_ITEM {
    QString url;  // the picture's address; the item's key in results
    QString password;
    QImage image;  // a placeholder until the picture arrives
    bool selected = false;
    bool isVideo = false;  // the clip's tile (only the first)
    int index = 0;         // position in the alert's picture list
    int state = enum_alertvideo_state_loading;
};

class CUIVideoShowAlertMsgImgTumb : public CUIDlgPopupParentOwner {
    Q_OBJECT
public:
    explicit CUIVideoShowAlertMsgImgTumb(QWidget* pParent);

    void SetItems(const QList<STRU_ALERTMSG_IMGTUMB_ITEM>& listItems);
    // A copy of the selected item; a default item when none is.
    STRU_ALERTMSG_IMGTUMB_ITEM GetCurrentItem() const;
    // The clip's tile changes only when bForce is set; true when the item concerned is the selected one.
    bool SetItemState(const QString& strUrl, int iState, bool bForce);
    // The image always, the state unless it is the clip's tile; repaints the tile.
    bool SetItemImage(const QString& strUrl, int iState, const QImage& image);
    void SetCurrentItem(QWidget* pTile);
    // Writes "<base>_<index>.jpg" for every ready picture item (not the clip's), each replacing an existing
    // file only once complete; false when one could not be written.
    bool SaveImages(const QString& strBasePath);

    // Tests: the tiles in display order, and the first item of the address (a default item when none).
    QList<QWidget*> Tiles() const;
    STRU_ALERTMSG_IMGTUMB_ITEM GetItem(const QString& strUrl) const;

protected:
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void PaintTile(QWidget* pTile);

    QWidget* m_pMain = nullptr;
    QHBoxLayout* m_pRow = nullptr;
    QMap<QWidget*, STRU_ALERTMSG_IMGTUMB_ITEM> m_mapItems;
    QWidget* m_pCurItem = nullptr;
};
