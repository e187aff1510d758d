#pragma once
// The automatic update. At start-up it asks the service whether a newer client exists (up to three
// tries); if so it asks the user (only "Download" or quit for a forced update; once another box of the start-up
// that is up is closed, globalShowInTurn), downloads the installer
// into the private update folder with a progress dialog, checks its MD5 against the announced one and
// only then hands it to the installer launcher with "/UPDATE=true"; the client ends once the desktop has
// said that a program took it, or once the opener still runs at its time limit. The download is written as it
// comes, in bounded pieces, up to the largest installer taken. A failed (a status other than 2xx or past that
// size too) or damaged download offers "Try Again"; a damaged file is deleted. An installer that no program
// took is kept, and the dialog says so and where it is. While the opener runs the dialog stays, without a
// close. A second start of the client while the main window is away brings the dialog forward (again, if the
// user had closed it while the download or the hand-over goes on). An update that ends without an installer
// started gives the main window back, or ends the client when the update was forced. It has its own network
// access (no common headers, nothing signed) with the same certificate checks, transfer timeout and reply size
// cap as the service requests; a check answered with a status other than 2xx, or whose connection closes
// before the answer, is a failed one. Lives on main()'s stack; main thread only.

#include <QFile>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QSslError>
#include <QString>

class QApplication;
class QNetworkAccessManager;
class QZClient;
class CUIUpdateDownload;

#define DEF_UPDATE_LOG_NAME L"checkupdate.log"
// Update checks made per run at most.
#define DEF_UPDATE_CHECK_MAX_ATTEMPTS 3
// The installer's name on the server and on disk, and the argument it is started with.
#define DEF_UPDATE_INSTALLER_NAME "NimboLumadeskIntl_UpdateSetup"
#define DEF_UPDATE_INSTALLER_SUFFIX ".exe"
#define DEF_UPDATE_INSTALLER_ARGUMENT "/UPDATE=true"
// How long the desktop may take to say whether a program took the installer. Openers that find no program
// answer at once; a desktop that starts one answers within a few seconds; an opener still running past it runs
// the program itself (the generic opener does, in the foreground): the installer is taken.
#define DEF_UPDATE_OPENER_ANSWER_MS 30000
// The largest installer taken: far above any real one (tens of MB), so that an answer without end cannot fill
// the disk. A download past it fails.
#define DEF_UPDATE_MAX_INSTALLER_BYTES (1024LL * 1024 * 1024)

// What a successful reply of the update check offers.
struct STRU_UPDATE_OFFER {
    bool bNeeded = false;  // "needUpdate" is "true"
    bool bForced = false;  // "forceUpdate" is "true"
    QString strNotes;      // "message", without a leading line break
    QString strMd5;
    QString strDownloadPath;
};

class CLogicUpdate : public QObject {
    Q_OBJECT
public:
    CLogicUpdate(QApplication* pApp, QZClient* pMainWindow);
    ~CLogicUpdate() override;

    void CheckUpdate();
    // Ends the flow for good before the main window goes at exit: the question not sent yet stays unsent,
    // replies still on their way are aborted and reach no step (a step would build a dialog on the
    // window), a download not finished is deleted.
    void Stop();

    // Reads the update check's reply body: false (logged) unless it is a success reply.
    static bool ReadUpgradeReply(const QByteArray& body, STRU_UPDATE_OFFER* pOffer);

    // The steps of the flow, in order.
    void DealResultUpgrade(QNetworkReply* pReply);
    void DealCompleteUpdate(bool bForced);
    void SendDownLoad();
    void DealResultDownload(QNetworkReply* pReply);
    void DealCompleteDownload(bool bOk, const QString& strFailure = QString());
    // The desktop's answer to the hand-over of the verified installer: taken, the client ends; otherwise the
    // installer stays and the dialog says where.
    void DealInstallerHandedOver(bool bTaken);

    QString GetLocalPath() const { return m_strLocalPath; }
    int GetCheckAttempts() const { return m_iCheckAttempts; }
    // The download dialog, null until a download has started and after the user closed it (tests).
    CUIUpdateDownload* GetDownloadDialog() const { return m_pDownloadDlg; }

signals:
    // The check has ended: no update, declined, or all attempts failed (tests and start-up ordering).
    void signal_checkFinished();

public slots:
    void slots_HttpReqReplyFinished(QNetworkReply* pReply);
    void slot_sslErrors(QNetworkReply* pReply, QList<QSslError> listErrors);
    void slot_HttpReadyRead();
    void slot_updateDataReadProgress(qint64 i64BytesRead, qint64 i64TotalBytes);
    void slot_downloaduiBtnClickClose();
    void slot_downloaduiBtnClickReDownload();
    // A second start of the client while the main window is away for the update.
    void slot_wakeUp();

private:
    QNetworkRequest MakeRequest(const QUrl& url) const;
    void RetryCheck();
    void DiscardLocalFile();
    // What became of the bytes of the installer that arrived.
    enum class enum_arrived { kept, too_large, not_saved };
    // Writes what has arrived of the installer to its file: too_large, writing nothing, once the installer has
    // passed its largest size; not_saved when the file did not take it all (a full disk, a file-size limit).
    enum_arrived KeepArrivedBytes(QNetworkReply* pReply);
    // Ends the download at once when its file cannot hold it: the file goes, and the dialog says so.
    void FailUnsaved();
    // The update ends with no installer started: nothing half-downloaded stays (a verified installer that
    // could not be opened does), closing the last window ends the client again, and a main window that was
    // closed for the download comes back, or for a forced update the client ends.
    void EndWithoutInstalling();
    // The download dialog, built (and placed over the main window) when the first download starts, or again
    // after the user closed it.
    CUIUpdateDownload* DownloadDialog();

    QNetworkAccessManager* m_pNetworkManager;
    QNetworkReply* m_pReplyDownload = nullptr;
    QFile m_localFile;
    qint64 m_i64InstallerBytes = 0;  // of the download under way, arrived so far
    QString m_strLocalPath;
    int m_iCheckAttempts = 0;
    QApplication* m_pApp;
    QPointer<QZClient> m_pMainWindow;
    bool m_bStopped = false;
    bool m_bForced = false;         // the update being downloaded may not be declined
    bool m_bInstallerKept = false;  // the verified installer could not be opened and stays
    // The installer's hand-over while the desktop has not answered.
    QObject* m_pHandOver = nullptr;
    CUIUpdateDownload* m_pDownloadDlg = nullptr;
    QString m_strDownloadUrl;
    QString m_strMd5;
    QString m_strNotes;
};
