#pragma once
// CUIPinCodeInputWidget: the four-box PIN entry of the PIN pages (single view, grid cell, cloud playback).
// Digits only, never drawn (each filled box shows a dot); the fourth digit, and every further digit while
// all four are filled, emits signal_PinCodeInputComplete with the four digits.
//
// The PIN page rule that every overlay with such an entry applies (globalApplyPinCodePageRule): the
// prompt, the attempts left, or the 30-minute lockout after five wrong PINs, read from the camera's record
// in CPinCodeErrorCountCache. GUI thread only.

#include <QString>
#include <QWidget>

#include "cache/PinCodeErrorCountCache.h"

class QLabel;

class CUIPinCodeInputWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kCellCount = 4;
    static constexpr unsigned char kEmptyCell = 10;

    explicit CUIPinCodeInputWidget(QWidget* parent = nullptr);

    void ClearPinCode();
    // The filled cells' digits, left to right.
    QString GetPinCode() const;

signals:
    void signal_PinCodeInputComplete(QString astrPinCode);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void AddDigit(int iDigit);

    unsigned char m_cells[kCellCount] = {kEmptyCell, kEmptyCell, kEmptyCell, kEmptyCell};
};

// The minutes of "Please try again in %1 minutes" for a lock that runs iMilliseconds more: whole minutes,
// rounded up from 50 leftover seconds, and at least 1 while any lock time remains.
QString globalPinLockMinutesText(qint64 i64Milliseconds);

enum enum_pincode_page_result {
    enum_pincode_page_prompt = 0,    // prompt or attempts left: entry enabled and focused
    enum_pincode_page_unlocked = 1,  // the lock ran out just now: record removed, entry enabled, focus kept
    enum_pincode_page_locked = 2,    // five wrong PINs within 30 minutes: entry disabled, error mark shown
};

// Constants of the rule (the attempts and the lock time are the failure store's, cache/PinCodeErrorCountCache.h).
constexpr int kPinCodeLockRefreshMs = 60000;

// Applies the PIN page rule of the camera strUid to a PIN page: message, error mark, entry state and focus.
// While it answers enum_pincode_page_locked the caller runs its refresh timer (kPinCodeLockRefreshMs through
// globalTimerInterval) and applies the rule again on every tick; otherwise it stops that timer.
int globalApplyPinCodePageRule(const QString& strUid, QWidget* pErrorFlag, QLabel* pMessage,
                               CUIPinCodeInputWidget* pEntry);
