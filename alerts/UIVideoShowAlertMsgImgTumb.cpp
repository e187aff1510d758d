/*
 * Keeps a row of plain child widgets as tiles and, in a map keyed by tile, the item data behind
 * them. The strip's event filter does the tiles' work: it paints them on their paint events and
 * turns a mouse press into a selection. Results arrive by url through SetItemState and
 * SetItemImage, whose return value tells the caller whether the selected item was concerned. The
 * selection is held twice, in m_pCurItem and in the item's selected flag; SetCurrentItem moves
 * both before it calls back into the viewer.
 */
#include "UIVideoShowAlertMsgImgTumb.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>

#include "ReplaceFile.h"
#include "interface/IUIQZVideoShowAlertMsg.h"

namespace {
const int kTileWidth = 92;
const int kTileHeight = 60;
}  // namespace

CUIVideoShowAlertMsgImgTumb::CUIVideoShowAlertMsgImgTumb(QWidget* pParent)
    : CUIDlgPopupParentOwner(pParent, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("CUIVideoShowAlertMsgImgTumb"));
    setAttribute(Qt::WA_TranslucentBackground);
    // Closing the strip also destroys it, so a pointer kept elsewhere has to be a guarded one.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(703, 251);
    auto* pLayout = new QHBoxLayout(this);
    pLayout->setObjectName(QStringLiteral("horizontalLayout"));
    pLayout->setContentsMargins(0, 0, 0, 0);
    m_pMain = new QWidget(this);
    m_pMain->setObjectName(QStringLiteral("widget_main"));
    m_pMain->setAttribute(Qt::WA_StyledBackground);
    m_pMain->setStyleSheet(QStringLiteral("QWidget#widget_main\n{\n\tbackground-color: rgba(0, 0, 0, 100);\n}"));
    pLayout->addWidget(m_pMain);
    m_pRow = new QHBoxLayout(m_pMain);
    m_pRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    m_pRow->setContentsMargins(0, 0, 0, 0);
    m_pRow->setAlignment(Qt::AlignCenter);
}

// Appends to the row and leaves existing tiles in place. The selected flags are copied as given,
// so at most one item should arrive selected; the viewer is not notified here.
void CUIVideoShowAlertMsgImgTumb::SetItems(const QList<STRU_ALERTMSG_IMGTUMB_ITEM>& listItems) {
    for (const STRU_ALERTMSG_IMGTUMB_ITEM& item : listItems) {
        auto* pTile = new QWidget(m_pMain);
        pTile->setFixedSize(kTileWidth, kTileHeight);
        pTile->setCursor(Qt::PointingHandCursor);
        pTile->installEventFilter(this);
        m_pRow->addWidget(pTile);
        if (item.selected) {
            m_pCurItem = pTile;
        }
        m_mapItems.insert(pTile, item);
    }
    update();
}

// Walks the layout because the map is ordered by widget address, not by display position.
QList<QWidget*> CUIVideoShowAlertMsgImgTumb::Tiles() const {
    QList<QWidget*> listTiles;
    for (int i = 0; i < m_pRow->count(); ++i) {
        if (QWidget* pTile = m_pRow->itemAt(i)->widget()) {
            listTiles << pTile;
        }
    }
    return listTiles;
}

STRU_ALERTMSG_IMGTUMB_ITEM CUIVideoShowAlertMsgImgTumb::GetItem(const QString& strUrl) const {
    for (const STRU_ALERTMSG_IMGTUMB_ITEM& item : m_mapItems) {
        if (item.url == strUrl) {
            return item;
        }
    }
    return STRU_ALERTMSG_IMGTUMB_ITEM();
}

STRU_ALERTMSG_IMGTUMB_ITEM CUIVideoShowAlertMsgImgTumb::GetCurrentItem() const {
    for (const STRU_ALERTMSG_IMGTUMB_ITEM& item : m_mapItems) {
        if (item.selected) {
            return item;
        }
    }
    return STRU_ALERTMSG_IMGTUMB_ITEM();
}

// False can mean an unknown url, an unforced change to the clip's tile, or a stored change to an
// unselected item. No repaint is needed, since PaintTile does not draw the state.
bool CUIVideoShowAlertMsgImgTumb::SetItemState(const QString& strUrl, int iState, bool bForce) {
    for (STRU_ALERTMSG_IMGTUMB_ITEM& item : m_mapItems) {
        if (item.url != strUrl) {
            continue;
        }
        if (item.isVideo && !bForce) {
            return false;
        }
        item.state = iState;
        return item.selected;
    }
    return false;
}

bool CUIVideoShowAlertMsgImgTumb::SetItemImage(const QString& strUrl, int iState, const QImage& image) {
    for (auto it = m_mapItems.begin(); it != m_mapItems.end(); ++it) {
        if (it->url != strUrl) {
            continue;
        }
        it->image = image;
        if (!it->isVideo) {
            it->state = iState;
        }
        it.key()->update();
        return it->selected;
    }
    return false;
}

void CUIVideoShowAlertMsgImgTumb::SetCurrentItem(QWidget* pTile) {
    if (pTile == m_pCurItem) {
        return;
    }
    // The contains check matters because operator[] would insert a default item for an unknown
    // widget.
    if (m_pCurItem && m_mapItems.contains(m_pCurItem)) {
        m_mapItems[m_pCurItem].selected = false;
        m_pCurItem->update();
    }
    m_pCurItem = pTile;
    if (pTile && m_mapItems.contains(pTile)) {
        m_mapItems[pTile].selected = true;
        pTile->update();
    }
    // Comes after both flags have moved, so a viewer that asks for the current item gets the new
    // one.
    if (auto* pViewer = globalGetInterface<IUIQZVideoShowAlertMsg>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWALERTMSG)) {
        pViewer->OnDownloadAlertVideoResult();
    }
}

// The save stands left of "&& bAll", so a failure at index 1 still lets index 2 be written, and
// the result stays false. With nothing ready it returns true.
bool CUIVideoShowAlertMsgImgTumb::SaveImages(const QString& strBasePath) {
    bool bAll = true;
    for (const STRU_ALERTMSG_IMGTUMB_ITEM& item : m_mapItems) {
        if (item.index != 0 && item.state == enum_alertvideo_state_ready) {
            // A picture replaces one the user has only once it is written whole.
            bAll = globalSaveImageReplacing(item.image, QStringLiteral("%1_%2.jpg").arg(strBasePath).arg(item.index)) &&
                   bAll;
        }
    }
    return bAll;
}

bool CUIVideoShowAlertMsgImgTumb::eventFilter(QObject* pWatched, QEvent* pEvent) {
    auto* pTile = qobject_cast<QWidget*>(pWatched);
    if (pTile && m_mapItems.contains(pTile)) {
        if (pEvent->type() == QEvent::Paint) {
            PaintTile(pTile);
        } else if (pEvent->type() == QEvent::MouseButtonPress) {
            SetCurrentItem(pTile);
        }
    }
    return CUIDlgPopupParentOwner::eventFilter(pWatched, pEvent);
}

void CUIVideoShowAlertMsgImgTumb::PaintTile(QWidget* pTile) {
    const STRU_ALERTMSG_IMGTUMB_ITEM& item = m_mapItems[pTile];
    QPainter painter(pTile);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!item.image.isNull()) {
        painter.drawImage(QPoint(0, 0),
                          item.image.scaled(kTileWidth, kTileHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    if (item.selected) {
        painter.setPen(QPen(QColor(255, 130, 1), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        // On a 92 x 60 tile the outline runs from (1, 1) to (91, 59); the 2-pixel pen reaches one
        // pixel to either side and so ends exactly at the tile's edge.
        painter.drawRect(QRect(QPoint(1, 1), QPoint(pTile->width() - 2, pTile->height() - 2)));
    }
    if (item.isVideo) {
        const QPixmap icon(QStringLiteral(":/QZClient/Resources/AlertMsg/alertmsg_videoimgtumb_fist.png"));
        painter.drawPixmap((pTile->width() - icon.width()) / 2, (pTile->height() - icon.height()) / 2, icon);
    }
}
