/*
 * Paints a rotating strip of pictures with one round button for each. The constructor reads the
 * addresses once from the configuration JSON, takes each picture from the web-image cache or
 * requests it, and the download slot fills in what arrives later. Two timers take turns: the show
 * timer starts the slide timer, and the last slide step moves the index on and starts the show
 * timer again. Timers and hover filter write the index, mode and step that paintEvent reads.
 * Hiding stops both timers; showing starts over at the first picture.
 */
#include "CloudStorageBuyProductsBanner.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPushButton>
#include <QTimerEvent>

#include "GlobalClock.h"
#include "OwnFile.h"
#include "StartupGlobals.h"
#include "interface/ILogicWebImageCache.h"

namespace {

// Each picture stands this long before it slides.
const int kShowMs = 3000;
// The slide: this many steps, one per period.
const int kSlideSteps = 50;
// Together with kSlideSteps this makes a nominal slide of 50 * 10 = 500 ms.
const int kSlideStepMs = 10;

// The result can be null, so callers test it before use.
ILogicWebImageCache* WebImageCache() {
    return globalGetInterface<ILogicWebImageCache>(DEF_QZ_INTERFACE_ID_LOGICWEBIMAGECACHE);
}

}  // namespace

// Works on positions in the full address, so a query or fragment stays as it was. For
// "/p/a.png?v=1.2" the path runs from 0 to 8, its last dot is at 4, and the result is
// "/p/a_pc.png?v=1.2".
QString globalCloudStorageBannerPcUrl(const QString& strUrl) {
    // The path starts after "scheme://authority" and ends before a query or a fragment; a "." of the host
    // name or of the query is not the file's extension.
    int iPathStart = 0;
    const int iScheme = strUrl.indexOf(QLatin1String("://"));
    if (iScheme >= 0) {
        // A query or fragment may follow the host directly. Stopping there too leaves the path
        // empty, which ends in the "" result below.
        iPathStart = iScheme + 3;
        while (iPathStart < strUrl.size() && strUrl.at(iPathStart) != QLatin1Char('/') &&
               strUrl.at(iPathStart) != QLatin1Char('?') && strUrl.at(iPathStart) != QLatin1Char('#')) {
            ++iPathStart;
        }
    }
    int iPathEnd = iPathStart;
    while (iPathEnd < strUrl.size() && strUrl.at(iPathEnd) != QLatin1Char('?') &&
           strUrl.at(iPathEnd) != QLatin1Char('#')) {
        ++iPathEnd;
    }
    const QString strPath = strUrl.mid(iPathStart, iPathEnd - iPathStart);
    const int iDot = strPath.lastIndexOf(QLatin1Char('.'));
    // A dot before the last slash belongs to a folder: in "/v1.2/a" the dot is at 3 and the slash
    // at 5, so there is no extension. Without a slash lastIndexOf gives -1 and the dot counts.
    if (iDot < 0 || iDot < strPath.lastIndexOf(QLatin1Char('/'))) {
        return QString();
    }
    QString strResult = strUrl;
    strResult.insert(iPathStart + iDot, QLatin1String("_pc"));
    return strResult;
}

CUICloudStorageBuyProductsBanner::CUICloudStorageBuyProductsBanner(QWidget* pParent) : QWidget(pParent) {
    setObjectName(QStringLiteral("CUICloudStorageBuyProductsBanner"));
    resize(486, 247);
    m_pLayout = new QHBoxLayout(this);
    m_pLayout->setSpacing(10);
    m_pLayout->setContentsMargins(0, 0, 20, 10);
    m_pLayout->setAlignment(Qt::AlignRight | Qt::AlignBottom);
    // Connected before LoadItems, which may start downloads, so that a result finds the slot
    // listening. The slot is given as text: its signature here, in the destructor and in the class
    // must stay the same, and the compiler does not check it.
    if (ILogicWebImageCache* pCache = WebImageCache()) {
        pCache->ConnectResult(this, QStringLiteral(SLOT(slot_WebImageDownloadResult(bool, QString, QImage))), true);
    }
    LoadItems();
}

CUICloudStorageBuyProductsBanner::~CUICloudStorageBuyProductsBanner() {
    if (ILogicWebImageCache* pCache = WebImageCache()) {
        pCache->ConnectResult(this, QStringLiteral(SLOT(slot_WebImageDownloadResult(bool, QString, QImage))), false);
    }
}

// Runs once, from the constructor. The first loop completes the item list, the second asks for
// pictures and builds the indicators; the list does not change its length afterwards, which the
// timer and paint code rely on.
void CUICloudStorageBuyProductsBanner::LoadItems() {
    const QJsonDocument document = QJsonDocument::fromJson(g_strAppConfigJson.toUtf8());
    const QJsonValue images = document.object()
                                  .value(QLatin1String("data"))
                                  .toObject()
                                  .value(QLatin1String("cloud_storage"))
                                  .toObject()
                                  .value(QLatin1String("images"));
    // A missing or wrongly typed level above yields an empty object, so this one test covers every
    // way the array can be absent.
    if (!images.isArray()) {
        return;
    }
    for (const QJsonValue& value : images.toArray()) {
        const QJsonValue url = value.toObject().value(QLatin1String("url"));
        if (!url.isString()) {
            continue;
        }
        const QString strPcUrl = globalCloudStorageBannerPcUrl(url.toString());
        if (strPcUrl.isEmpty()) {
            continue;
        }
        STRU_BANNER_ITEM item;
        item.strUrl = strPcUrl;
        m_listItems.append(item);
    }
    ILogicWebImageCache* pCache = WebImageCache();
    // Without a cache the items remain but get no indicator, which is why the other methods test
    // pIndicator for null.
    if (!pCache) {
        return;
    }
    for (STRU_BANNER_ITEM& item : m_listItems) {
        QString strPath;
        if (pCache->GetCachedFile(item.strUrl, &strPath)) {
            item.image = globalReadOwnPicture(strPath);
        } else if (!pCache->IsDownloading(item.strUrl)) {
            // A picture already on its way is not requested twice. The result slot matches by
            // address, so it does not matter who asked.
            pCache->Download(item.strUrl);
        }
        auto* pButton = new QPushButton(this);
        pButton->setObjectName(QStringLiteral("pushButton"));
        pButton->setFixedSize(8, 8);
        pButton->setCheckable(true);
        // Auto-exclusive buttons with the same parent form one group, so checking one unchecks the
        // others. The widget, as parent, also deletes them.
        pButton->setAutoExclusive(true);
        pButton->setStyleSheet(
            QStringLiteral("QPushButton{border-image: "
                           "url(:/QZClient/Resources/CloudStorageBuy/cloudstoragebuy_banner_round_unchecked.png);}"
                           "QPushButton:checked{border-image: "
                           "url(:/QZClient/Resources/CloudStorageBuy/cloudstoragebuy_banner_round_checked.png);}"));
        // Hovering is noticed through eventFilter, as the enter and leave events go to the button
        // and not to this widget.
        pButton->installEventFilter(this);
        m_pLayout->addWidget(pButton);
        item.pIndicator = pButton;
    }
}

void CUICloudStorageBuyProductsBanner::NameIndicators() {
    for (int i = 0; i < m_listItems.size(); ++i) {
        if (m_listItems[i].pIndicator) {
            m_listItems[i].pIndicator->setAccessibleName(tr("Picture %1").arg(i + 1));
        }
    }
}

QStringList CUICloudStorageBuyProductsBanner::GetItemUrls() const {
    QStringList list;
    for (const STRU_BANNER_ITEM& item : m_listItems) {
        list << item.strUrl;
    }
    return list;
}

QList<QPushButton*> CUICloudStorageBuyProductsBanner::GetIndicators() const {
    QList<QPushButton*> list;
    for (const STRU_BANNER_ITEM& item : m_listItems) {
        if (item.pIndicator) {
            list << item.pIndicator;
        }
    }
    return list;
}

void CUICloudStorageBuyProductsBanner::slot_WebImageDownloadResult(bool abSuccess, QString astrUrl, QImage aoImg) {
    // A failed download leaves the item without a new picture; paintEvent copes with a null image.
    if (!abSuccess) {
        return;
    }
    for (STRU_BANNER_ITEM& item : m_listItems) {
        if (item.strUrl == astrUrl) {
            item.image = aoImg;
            update();
            return;
        }
    }
}

void CUICloudStorageBuyProductsBanner::StartShowTimer() {
    // Stopping first keeps at most one show timer alive, and a restart counts the full time again.
    StopTimer(m_iShowTimerId);
    if (m_listItems.isEmpty()) {
        return;  // nothing to slide to: no timer runs
    }
    m_iShowTimerId = startTimer(globalTimerInterval(kShowMs));
}

// Takes the id by reference to set it back to 0, the mark for "not running" that the header's
// getters and the next StopTimer call test.
void CUICloudStorageBuyProductsBanner::StopTimer(int& iTimerId) {
    if (iTimerId != 0) {
        killTimer(iTimerId);
        iTimerId = 0;
    }
}

void CUICloudStorageBuyProductsBanner::CheckIndicator(int iIndex) {
    for (int i = 0; i < m_listItems.size(); ++i) {
        if (QPushButton* pButton = m_listItems[i].pIndicator) {
            // Auto-exclusive buttons cannot be unchecked one by one: switch exclusivity off meanwhile.
            pButton->setAutoExclusive(false);
            pButton->setChecked(i == iIndex);
            pButton->setAutoExclusive(true);
        }
    }
}

void CUICloudStorageBuyProductsBanner::showEvent(QShowEvent* pEvent) {
    // Hiding may have cut a slide short, so the mode is put back before the first paint.
    m_iMode = DEF_BANNER_MODE_STILL;
    if (!m_listItems.isEmpty()) {
        m_iCurrentIndex = 0;
        CheckIndicator(0);
    }
    StartShowTimer();
    QWidget::showEvent(pEvent);
}

void CUICloudStorageBuyProductsBanner::hideEvent(QHideEvent* pEvent) {
    StopTimer(m_iShowTimerId);
    StopTimer(m_iSlideTimerId);
    QWidget::hideEvent(pEvent);
}

// The show timer serves as a one-shot: it is stopped at its first tick and hands over to the slide
// timer. StartShowTimer begins the next round after the last step.
void CUICloudStorageBuyProductsBanner::timerEvent(QTimerEvent* pEvent) {
    if (pEvent->timerId() == m_iShowTimerId) {
        StopTimer(m_iShowTimerId);
        m_iMode = DEF_BANNER_MODE_SLIDING;
        m_iSlideStep = 0;
        StopTimer(m_iSlideTimerId);
        m_iSlideTimerId = startTimer(globalTimerInterval(kSlideStepMs));
        return;
    }
    if (pEvent->timerId() == m_iSlideTimerId) {
        ++m_iSlideStep;
        // Only schedules a paint. On the last step the code below has already set the still mode
        // and the new index when the paint comes.
        update();
        if (m_iSlideStep >= kSlideSteps) {
            StopTimer(m_iSlideTimerId);
            m_iMode = DEF_BANNER_MODE_STILL;
            StartShowTimer();
            // The divisor cannot be 0: a slide follows only a show timer, and that is not started
            // for an empty list. With a single picture the index stays 0.
            m_iCurrentIndex = (m_iCurrentIndex + 1) % m_listItems.size();
            CheckIndicator(m_iCurrentIndex);
        }
        return;
    }
    QWidget::timerEvent(pEvent);
}

bool CUICloudStorageBuyProductsBanner::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (qobject_cast<QPushButton*>(pWatched)) {
        if (pEvent->type() == QEvent::Enter) {
            // Both timers stop, so a hover in the middle of a slide jumps straight to the hovered
            // picture and holds it until the leave event.
            StopTimer(m_iShowTimerId);
            StopTimer(m_iSlideTimerId);
            m_iMode = DEF_BANNER_MODE_STILL;
            for (int i = 0; i < m_listItems.size(); ++i) {
                if (m_listItems[i].pIndicator == pWatched) {
                    m_iCurrentIndex = i;
                }
            }
            CheckIndicator(m_iCurrentIndex);
            update();
        } else if (pEvent->type() == QEvent::Leave) {
            m_iMode = DEF_BANNER_MODE_STILL;
            StartShowTimer();
        }
    }
    // The base class does not swallow the event, so the button still gets it and can show its own
    // hover behaviour.
    return QWidget::eventFilter(pWatched, pEvent);
}

// The inner block ends the painter before the base class's handler runs. With an empty list, or
// while the current picture is not loaded, nothing is drawn and the strip is filled white.
void CUICloudStorageBuyProductsBanner::paintEvent(QPaintEvent* pEvent) {
    {
        QPainter painter(this);
        bool bDrawn = false;
        const int iCount = m_listItems.size();
        if (m_iCurrentIndex >= 0 && m_iCurrentIndex < iCount) {
            const QImage& current = m_listItems[m_iCurrentIndex].image;
            if (m_iMode == DEF_BANNER_MODE_STILL) {
                if (!current.isNull()) {
                    painter.drawImage(rect(), current);
                    bDrawn = true;
                }
            } else if (!current.isNull()) {
                const QImage& next = m_listItems[(m_iCurrentIndex + 1) % iCount].image;
                const int W = width();
                const int H = height();
                const int s = m_iSlideStep;
                if (!next.isNull()) {
                    // The current picture moves out to the left while the next one comes in from the right.
                    const int w1 = current.width();
                    const int w2 = next.width();
                    // The part of the current picture still visible, in its own pixels, as the
                    // picture's size may differ from the widget's. At step 10 with a width of 972
                    // the left edge is 972 - 972 * 40 / 50 = 195.
                    const int iSourceX = w1 - w1 * (kSlideSteps - s) / kSlideSteps;
                    // Where the two pictures meet, in widget pixels: 486 * 40 / 50 = 388 at step
                    // 10. The next picture gets the remaining W - iSplit = 98, so rounding leaves
                    // no gap between them.
                    const int iSplit = W * (kSlideSteps - s) / kSlideSteps;
                    painter.drawImage(QRect(0, 0, iSplit, H), current,
                                      QRect(iSourceX, 0, w1 - iSourceX, current.height()));
                    painter.drawImage(QRect(iSplit, 0, W - iSplit, H), next,
                                      QRect(0, 0, w2 * s / kSlideSteps, next.height()));
                } else {
                    painter.drawImage(0, 0, current);
                }
                bDrawn = true;
            }
        }
        if (!bDrawn) {
            painter.fillRect(rect(), Qt::white);
        }
    }
    QWidget::paintEvent(pEvent);
}
