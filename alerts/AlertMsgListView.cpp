/*
 * Holds the listed alerts as rows and paints each as a picture cell with name, time, type icon and
 * frame. Painting drives the loading: the delegate reads a row through data(), which asks the
 * alert controller for the row's first picture, and the answer comes back later to the model's
 * slot, matched by picture address. The slot stores the image and emits dataChanged, so the cell
 * is painted again, now with its picture. The watched mark takes the same way to the screen.
 */
#include "AlertMsgListView.h"

#include <QDateTime>
#include <QPainter>
#include <QPixmap>

#include "GlobalHelper.h"
#include "LogicAlertMsgFun.h"
#include "interface/ILogicAlertMsg.h"
#include "interface/ILogicLoadCameraFrameImg.h"
#include "interface/IUIQZVideoShowAlertMsg.h"
#include "session/QZUserInfoMgr.h"

namespace {

// The leading 1 is the code Qt's SLOT() macro puts before a slot's signature, needed because the
// controller hands this text to the string-based connect. It must match the slot's name and
// parameter types exactly; a mismatch shows up at run time, not when compiling.
const char* const kListThumbnailSlot = "1slot_loadAlertVideoImgResult(QString,int,QImage)";

// The key of each type code 1-10; "panoramaManually" (6) has no icon.
const char* const kTypeKeys[] = {"move",         "people",           "hand",          "babycry",
                                 "movetracking", "panoramaManually", "soundAbnormal", "qzphoto",
                                 "pirqzrecord",  "memomotion"};

ILogicAlertMsg* AlertLogic() {
    return globalGetInterface<ILogicAlertMsg>(DEF_QZ_INTERFACE_ID_LOGICALERTMSG);
}

// Camera, time and type together identify an alert here; removal and the viewer's match both rely
// on it. Two alerts equal in these three fields count as the same one.
bool SameAlert(const STRU_QZLOGIC_ALERTMSG_INFO_UI& row, const STRU_QZLOGIC_ALERTMSG_INFO& alert) {
    return row.deviceId == alert.deviceId && row.time == alert.time && row.type == alert.type;
}

}  // namespace

// Copies the alert's own fields; the name, the thumbnail and the request flag keep their defaults.
// A row built anew therefore asks for its picture again.
STRU_QZLOGIC_ALERTMSG_INFO_UI::STRU_QZLOGIC_ALERTMSG_INFO_UI(const STRU_QZLOGIC_ALERTMSG_INFO& info)
    : deviceId(info.deviceId),
      type(info.type),
      isMessageType(info.isMessageType),
      time(info.time),
      msg(info.msg),
      videoUrl(info.videoUrl),
      videoExpire(info.videoExpire),
      videoImageUrl(info.videoImageUrl),
      video_pwd(info.video_pwd),
      pic_pwd(info.pic_pwd),
      timeOriginal(info.timeOriginal),
      watched(info.watched) {}

QString globalGetAlertTypeKey(int iType) {
    if (iType < enum_alertmsg_type_move || iType > enum_alertmsg_type_memomotion) {
        return QStringLiteral("unkown");
    }
    // Type codes start at 1 and the array at 0, so type 2 reads kTypeKeys[1], "people". The range
    // check above keeps the index within the ten entries.
    return QLatin1String(kTypeKeys[iType - 1]);
}

QString globalGetAlertTypeIcon(int iType, bool bWatched) {
    if (iType < enum_alertmsg_type_move || iType > enum_alertmsg_type_memomotion ||
        iType == enum_alertmsg_type_panorama) {
        return QString();
    }
    // The unwatched icon carries a suffix: type 2 gives alertmsg_typeimg_people_unwatch.png before
    // watching and alertmsg_typeimg_people.png after.
    return QStringLiteral(":/QZClient/Resources/AlertMsg/alertmsg_typeimg_%1%2.png")
        .arg(globalGetAlertTypeKey(iType), bWatched ? QString() : QStringLiteral("_unwatch"));
}

// ---------------------------------------------------------------------------------------------------------

CAlertMsgListViewModel::CAlertMsgListViewModel(QObject* pParent) : QAbstractListModel(pParent) {
    qRegisterMetaType<STRU_QZLOGIC_ALERTMSG_INFO_UI>("STRU_QZLOGIC_ALERTMSG_INFO_UI");
    if (ILogicAlertMsg* pLogic = AlertLogic()) {
        pLogic->ConnectLoadAlertVideoImgResult(this, QLatin1String(kListThumbnailSlot), true);
    }
}

CAlertMsgListViewModel::~CAlertMsgListViewModel() {
    if (ILogicAlertMsg* pLogic = AlertLogic()) {
        pLogic->ConnectLoadAlertVideoImgResult(this, QLatin1String(kListThumbnailSlot), false);
    }
}

int CAlertMsgListViewModel::rowCount(const QModelIndex&) const {
    return m_listRows.size();
}

QVariant CAlertMsgListViewModel::data(const QModelIndex& index, int role) const {
    // Other roles get an empty value, so the view's own queries for fonts, sizes or tooltips never
    // start a picture request.
    if ((role != Qt::UserRole && role != Qt::AccessibleTextRole) || !index.isValid() || index.row() < 0 ||
        index.row() >= m_listRows.size()) {
        return QVariant();
    }
    STRU_QZLOGIC_ALERTMSG_INFO_UI& row = m_listRows[index.row()];
    if (role == Qt::AccessibleTextRole) {
        // What the cell shows in words: the camera, the time of day and the type the icon stands for.
        QStringList listWords{row.deviceName,
                              QDateTime::fromSecsSinceEpoch(row.time).toString(QStringLiteral("hh:mm"))};
        const QString strType = CLogicAlertMsgFun::GetAlertMsgTypeName(row.type);
        if (!strType.isEmpty()) {
            listWords << strType;
        }
        return listWords.join(QStringLiteral(", "));
    }
    // The screen reader branch has returned by now, so reading a row's words loads nothing. An
    // alert without a picture address never sends a request and keeps the placeholder.
    if (row.thumbnailRequested == 0 && !row.videoImageUrl.isEmpty()) {
        if (ILogicAlertMsg* pLogic = AlertLogic()) {
            // Addresses and passwords are parallel lists; the first password goes with the first
            // picture, and an empty one is passed when there is none.
            const QString strPassword = row.pic_pwd.isEmpty() ? QString() : row.pic_pwd.first();
            pLogic->LoadAlertVideoImg(row.videoImageUrl.first(), strPassword, row.videoExpire, false);
            // Set only once the controller was found, so a paint without one leaves the row free
            // to ask at a later paint. The flag prevents a new request with each repaint while the
            // picture is on its way.
            row.thumbnailRequested = 1;
        }
    }
    return QVariant::fromValue(row);
}

void CAlertMsgListViewModel::SetAlertMsgList(const typeAlertMsgInfo& list) {
    // The rows are exchanged between the reset calls, so attached views drop their old indexes
    // instead of using them on the new list.
    beginResetModel();
    m_listRows.clear();
    typeDeviceInfoMap mapByDid;
    CQZUserInfoMgr::GetInstance()->GetDeviceMapByDID(mapByDid);
    for (const STRU_QZLOGIC_ALERTMSG_INFO& alert : list) {
        const auto it = mapByDid.find(alert.deviceId);
        // The map holds the account's cameras; without an entry there would be no name to show
        // either.
        if (it == mapByDid.end() || alert.type == enum_alertmsg_type_panorama) {
            continue;
        }
        STRU_QZLOGIC_ALERTMSG_INFO_UI row(alert);
        row.deviceName = it->second.name;
        m_listRows.append(row);
    }
    endResetModel();
}

void CAlertMsgListViewModel::ClearAlertMsgList() {
    beginResetModel();
    m_listRows.clear();
    endResetModel();
}

void CAlertMsgListViewModel::RemoveAlertMsg(const STRU_QZLOGIC_ALERTMSG_INFO& alert) {
    for (int i = 0; i < m_listRows.size(); ++i) {
        if (SameAlert(m_listRows.at(i), alert)) {
            // Qt's row range includes both ends, so i to i announces one row. The announcement has
            // to come before the removal and endRemoveRows() after it, or the view's indexes no
            // longer fit the list.
            beginRemoveRows(QModelIndex(), i, i);
            m_listRows.removeAt(i);
            endRemoveRows();
            return;
        }
    }
}

// The three output pointers are written without a check, so callers must pass valid ones. The
// thumbnail is a null image when the picture has not arrived yet.
bool CAlertMsgListViewModel::GetAlertMsg(int iRow, QString* pDeviceName, QImage* pThumbnail,
                                         STRU_QZLOGIC_ALERTMSG_INFO* pAlert) const {
    if (iRow < 0 || iRow >= m_listRows.size()) {
        return false;
    }
    const STRU_QZLOGIC_ALERTMSG_INFO_UI& row = m_listRows.at(iRow);
    *pDeviceName = row.deviceName;
    *pThumbnail = row.thumbnail;
    pAlert->deviceId = row.deviceId;
    pAlert->type = row.type;
    pAlert->isMessageType = row.isMessageType;
    pAlert->time = row.time;
    pAlert->msg = row.msg;
    pAlert->videoUrl = row.videoUrl;
    pAlert->videoExpire = row.videoExpire;
    pAlert->videoImageUrl = row.videoImageUrl;
    pAlert->video_pwd = row.video_pwd;
    pAlert->pic_pwd = row.pic_pwd;
    pAlert->timeOriginal = row.timeOriginal;
    return true;
}

bool CAlertMsgListViewModel::MarkWatched(int iRow) {
    if (iRow < 0 || iRow >= m_listRows.size()) {
        return true;
    }
    if (m_listRows.at(iRow).watched) {
        return false;
    }
    // Marks the row only; storing the mark in the database goes through the controller's
    // SetAlertMsgWatched().
    m_listRows[iRow].watched = true;
    const QModelIndex changed = index(iRow);
    emit dataChanged(changed, changed);
    return true;
}

// Receives the result of each picture the controller loads, including those asked for elsewhere,
// so the address decides which rows it concerns. A failed load changes nothing: the thumbnail
// stays null and the request flag stays 1.
void CAlertMsgListViewModel::slot_loadAlertVideoImgResult(QString astrImgUrl, int aiResult, QImage aoImg) {
    if (aiResult != enum_alertmsg_media_ok) {
        return;
    }
    // Every row whose first picture is this address takes it: two alerts may share a picture, and a row
    // left out would keep its placeholder for good (it is asked for only once).
    auto* pViewer = globalGetInterface<IUIQZVideoShowAlertMsg>(DEF_QZ_INTERFACE_ID_UIVIDEOSHOWALERTMSG);
    for (int i = 0; i < m_listRows.size(); ++i) {
        STRU_QZLOGIC_ALERTMSG_INFO_UI& row = m_listRows[i];
        if (row.videoImageUrl.isEmpty() || row.videoImageUrl.first() != astrImgUrl) {
            continue;
        }
        row.thumbnail = aoImg;
        if (pViewer) {
            // The viewer gets the picture too when its current alert is this row's. The full
            // identity is compared rather than the address, since another alert may share the
            // picture.
            const STRU_QZLOGIC_ALERTMSG_INFO shown = pViewer->GetCurrentAlertMsg();
            if (SameAlert(row, shown)) {
                pViewer->SetThumbnail(QPixmap::fromImage(aoImg));
            }
        }
        const QModelIndex changed = index(i);
        emit dataChanged(changed, changed);
    }
}

// ---------------------------------------------------------------------------------------------------------

CAlertMsgListView::CAlertMsgListView(QWidget* pParent) : QListView(pParent) {}

void CAlertMsgListView::currentChanged(const QModelIndex& current, const QModelIndex&) {
    // The index may be invalid when no row is current, and it is passed on as it is.
    emit signal_currentRowChanged(current);
}

void CAlertMsgListView::mouseMoveEvent(QMouseEvent*) {}

// ---------------------------------------------------------------------------------------------------------

CAlertMsgListViewDelegate::CAlertMsgListViewDelegate(QObject* pParent) : QStyledItemDelegate(pParent) {}

// The offsets in paint() are laid out for this size, so change both together.
QSize CAlertMsgListViewDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return QSize(178, 150);
}

void CAlertMsgListViewDelegate::paint(QPainter* pPainter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    // This read goes through the model's data() and is what requests the thumbnail when the cell
    // is first painted.
    const QVariant value = index.data(Qt::UserRole);
    if (!value.canConvert<STRU_QZLOGIC_ALERTMSG_INFO_UI>()) {
        return;
    }
    const STRU_QZLOGIC_ALERTMSG_INFO_UI row = value.value<STRU_QZLOGIC_ALERTMSG_INFO_UI>();
    const QRect& rect = option.rect;
    const int x = rect.left();
    const int y = rect.top();
    const int x2 = rect.right();
    const int y2 = rect.bottom();

    // The view uses one painter for its cells, so pen, brush and font are put back by restore() at
    // the end.
    pPainter->save();
    // The picture: 178 x 98 at the top left.
    const QRect pictureRect(QPoint(x, y), QPoint(x + 177, y + 97));
    if (row.thumbnail.isNull()) {
        auto* pFrames = globalGetInterface<ILogicLoadCameraFrameImg>(DEF_QZ_INTERFACE_ID_LOGICLOADCAMERAFRAMEIMG);
        if (pFrames) {
            const QImage placeholder = pFrames->GetGroupBkImg(3);
            if (!placeholder.isNull()) {
                pPainter->drawImage(pictureRect, placeholder);
            }
        }
    } else {
        pPainter->drawImage(pictureRect,
                            row.thumbnail.scaled(174, 98, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }

    // The camera's name and the time of day: grey once watched, orange before.
    QPen pen(row.watched ? QColor(89, 89, 89) : QColor(255, 130, 0), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    pPainter->setPen(pen);
    QFont nameFont(QStringLiteral("微软雅黑"));
    nameFont.setPointSize(11);
    nameFont.setWeight(QFont::Normal);
    pPainter->setFont(nameFont);
    // The width limit equals that of the text rectangle: in a 178-wide cell x2 is x + 177, so the
    // limit is 170, and x + 4 to x2 - 4 also spans 170 pixels.
    const QString strName = globalGetElidedText(QFontMetrics(nameFont), row.deviceName, x2 - x - 7);
    pPainter->drawText(QRect(QPoint(x + 4, y + 100), QPoint(x2 - 4, y + 127)), Qt::AlignLeft | Qt::AlignVCenter,
                       strName);

    pen.setColor(row.watched ? QColor(154, 154, 154) : QColor(255, 194, 131));
    pPainter->setPen(pen);
    QFont timeFont(QStringLiteral("微软雅黑"));
    timeFont.setPointSize(9);
    pPainter->setFont(timeFont);
    const QString strTime = QDateTime::fromSecsSinceEpoch(row.time).toString(QStringLiteral("hh:mm"));
    pPainter->drawText(QRect(QPoint(x + 4, y + 128), QPoint(x + 146, y + 145)), Qt::AlignLeft | Qt::AlignVCenter,
                       strTime);

    // The type icon, 22 x 22 at the bottom right.
    const QString strIcon = globalGetAlertTypeIcon(row.type, row.watched);
    if (!strIcon.isEmpty()) {
        // With a 150-high cell y2 is y + 149, so the icon covers y + 122 to y + 143. Both corners
        // count, which makes it 22 pixels each way.
        pPainter->drawPixmap(QRect(QPoint(x + 150, y2 - 27), QPoint(x + 171, y2 - 6)), QPixmap(strIcon));
    }

    // The frame: selected wins over hovered; otherwise a grey frame round the text, open at the top.
    QPen framePen(QColor(214, 214, 214), 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    // The inset of one pixel keeps the 2-pixel pen within the cell, so a frame leaves no traces on
    // its neighbours.
    const QRect frameRect(QPoint(x + 1, y + 1), QPoint(x2 - 1, y2 - 1));
    if (option.state & QStyle::State_Selected) {
        framePen.setColor(QColor(255, 130, 1));
        pPainter->setPen(framePen);
        pPainter->setBrush(Qt::NoBrush);
        pPainter->drawRect(frameRect);
    } else if (option.state & QStyle::State_MouseOver) {
        framePen.setColor(QColor(254, 211, 165));
        pPainter->setPen(framePen);
        pPainter->setBrush(Qt::NoBrush);
        pPainter->drawRect(frameRect);
    } else {
        pPainter->setPen(framePen);
        // The sides begin at y + 99, just below the picture, whose last row is y + 97.
        pPainter->drawLine(QPoint(x + 1, y + 99), QPoint(x + 1, y2 - 1));
        pPainter->drawLine(QPoint(x + 1, y2 - 1), QPoint(x2, y2 - 1));
        pPainter->drawLine(QPoint(x2, y2 - 1), QPoint(x2, y + 99));
    }
    pPainter->restore();
}
