#pragma once
// The strip at the top of the product page: the cloud service's promotional pictures, each standing for
// 3 s and then sliding out to the left while the next one comes in (50 steps of 10 ms), with one round
// indicator per picture at the bottom right. Hovering an indicator shows its picture and holds the
// rotation. The addresses come from the app-configuration reply at construction; the pictures from the
// web-image cache (id 24).

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QHBoxLayout;
class QPushButton;

// The desktop picture of a banner address: "_pc" inserted before the last "." of the address's last path
// segment ("…/spring.png" -> "…/spring_pc.png"); "" when that segment has no "." (no picture to show).
QString globalCloudStorageBannerPcUrl(const QString& strUrl);

#define DEF_BANNER_MODE_STILL 0
#define DEF_BANNER_MODE_SLIDING 1

class CUICloudStorageBuyProductsBanner : public QWidget {
    Q_OBJECT
public:
    explicit CUICloudStorageBuyProductsBanner(QWidget* pParent = nullptr);
    ~CUICloudStorageBuyProductsBanner() override;

    // For tests and the page: the items' addresses, the current index, the mode and the timers.
    QStringList GetItemUrls() const;
    QList<QPushButton*> GetIndicators() const;
    int GetCurrentIndex() const { return m_iCurrentIndex; }
    int GetMode() const { return m_iMode; }
    int GetSlideStep() const { return m_iSlideStep; }
    bool IsShowTimerRunning() const { return m_iShowTimerId != 0; }
    bool IsSlideTimerRunning() const { return m_iSlideTimerId != 0; }
    // What screen readers call the indicators, which show their picture when clicked: "Picture 1",
    // "Picture 2", ... The page names them again on a language change.
    void NameIndicators();

public slots:
    void slot_WebImageDownloadResult(bool abSuccess, QString astrUrl, QImage aoImg);

protected:
    void showEvent(QShowEvent* pEvent) override;
    void hideEvent(QHideEvent* pEvent) override;
    void timerEvent(QTimerEvent* pEvent) override;
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;

private:
    struct STRU_BANNER_ITEM {
        QString strUrl;
        QImage image;
        QPushButton* pIndicator = nullptr;
    };

    void LoadItems();
    void StartShowTimer();
    void StopTimer(int& iTimerId);
    void CheckIndicator(int iIndex);

    QList<STRU_BANNER_ITEM> m_listItems;
    QHBoxLayout* m_pLayout = nullptr;
    int m_iMode = DEF_BANNER_MODE_STILL;
    int m_iCurrentIndex = 0;
    int m_iShowTimerId = 0;
    int m_iSlideTimerId = 0;
    int m_iSlideStep = 0;
};
