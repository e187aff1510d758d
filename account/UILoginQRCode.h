#pragma once
// The QR code of the sign-in window's QR page: fetches a one-time token through the sign-in logic, shows
// it as a QR code for the phone app to scan and asks the service, each time its check timer fires,
// whether the phone has confirmed it. The picture and the state texts are painted by the widget itself.

#include <QImage>
#include <QString>
#include <QWidget>

enum enum_qrcode_state {
    enum_qrcode_state_loading = 0,   // a token has been asked for
    enum_qrcode_state_loadfail = 1,  // the token could not be fetched
    enum_qrcode_state_show = 2,      // the code is shown and checked
    enum_qrcode_state_expired = 3,   // the code has expired: the user refreshes it
};

class CUILoginQRCode : public QWidget {
    Q_OBJECT
public:
    explicit CUILoginQRCode(QWidget* pParent = nullptr);

    // Loading asks the sign-in logic for a new token and stops the check timer, also when the state is
    // loading already; any state is then shown.
    void SetState(int iState);
    int GetState() const { return m_iState; }
    // The token and its picture; the first check goes out at once.
    void SetQRCode(QString strToken, QImage image);
    // While shown: a positive delay arms the check timer (replacing a running one), zero or less shows the
    // code as expired.
    void SetCheckDelay(int iSeconds);
    QString GetToken() const { return m_strToken; }
    bool IsCheckTimerRunning() const { return m_iTimerId != 0; }

public slots:
    void slot_btnClickRefresh();

protected:
    void timerEvent(QTimerEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;
    void changeEvent(QEvent* pEvent) override;

private:
    void StopCheckTimer();
    void DrawImageCentered(QPainter& painter, const QImage& image);

    int m_iState = enum_qrcode_state_loading;
    QString m_strToken;
    QImage m_image;
    int m_iTimerId = 0;
};
