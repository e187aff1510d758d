#pragma once
// The two dialogs of the automatic update: the question (release notes; "Download" and, unless the
// update is forced, "Remind me later") and the download progress with "Try Again" after a failure, or the
// place of an installer that the desktop could not open.

#include <QRect>
#include <QString>

#include "UIDlgPopupParentOwner.h"

namespace Ui {
class CUIUpdateAffirm;
class CUIUpdateDownload;
}  // namespace Ui

// Answers of the question.
#define DEF_UPDATE_AFFIRM_CLOSE 0
#define DEF_UPDATE_AFFIRM_DOWNLOAD 1
#define DEF_UPDATE_AFFIRM_LATER 2

class CUIUpdateAffirm : public CUIDlgPopupParentOwner {
    Q_OBJECT
public:
    CUIUpdateAffirm(const QString& strNotes, bool bForced, QWidget* pParent);
    ~CUIUpdateAffirm() override;

    int GetResult() const { return m_iResult; }
    bool IsPointOnControl(const QPoint& pt) override;

public slots:
    void slot_btnClickClose();
    void slot_btnClickDownload();
    void slot_btnClickRemindLater();

protected:
    void changeEvent(QEvent* pEvent) override;

private:
    Ui::CUIUpdateAffirm* m_pUi;
    int m_iResult = DEF_UPDATE_AFFIRM_CLOSE;
};

class CUIUpdateDownload : public CUIDlgPopupParentOwner {
    Q_OBJECT
public:
    // Opening: the installer is downloaded and being handed over; the progress stays full and no close is
    // offered until the desktop answers.
    enum enum_state { enum_state_downloading, enum_state_failed, enum_state_not_opened, enum_state_opening };

    CUIUpdateDownload();
    ~CUIUpdateDownload() override;

    void SetProgress(int iPercent);
    // Failed: "Try Again" and the reason in place of the title.
    void SetState(enum_state eState, const QString& strFailure = QString());
    // The installer was saved but could not be opened: says so and where it is, with no "Try Again".
    void ShowInstallerNotOpened(const QString& strPath);
    int GetProgress() const;
    bool IsPointOnControl(const QPoint& pt) override;

signals:
    void signal_btnClickClose();
    void signal_btnClickReDownd();

public slots:
    void slot_btnClickClose();
    void slot_btnClickReDownload();

protected:
    void changeEvent(QEvent* pEvent) override;

private:
    void ShowProgressText();
    void ShowInstallerPath();

    Ui::CUIUpdateDownload* m_pUi;
    int m_iProgress = 0;
    enum_state m_eState = enum_state_downloading;
    QString m_strInstallerPath;
    QRect m_rectProgressText;  // the progress text's place, which the installer's path takes over
};
