// The feedback popup on its own: the grey hint of the empty question box (never part of its text), the checks
// before anything is sent (no question, only blanks, no contact), the contact validator, the message strip and
// its timer, and closing after a success.

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTranslator>

#include <algorithm>

#include "FakeInterfaceMgr.h"
#include "GlobalClock.h"
#include "QZRecordingDoubles.h"
#include "UIFeedBack.h"

namespace {
const char* const kHint =
    "Thanks for your feedback. We are constantly improving our products and we appreciate your suggestions";
}  // namespace

class TestUIFeedBack : public QObject {
    Q_OBJECT

    CFakeInterfaceMgr m_registry;
    CRecordingUIMainFrame m_mainFrame;
    QPointer<CUIFeedBack> m_pDialog;

    template <typename T>
    T* C(const char* szName) {
        return m_pDialog->findChild<T*>(szName);
    }
    QString Tip() { return C<QWidget>("widget_feedback_msg")->isVisible() ? C<QLabel>("label")->text() : QString(); }
    // The darkest grey the box's page draws: the colour of its letters where they cover whole pixels.
    static int Darkest(QTextEdit* pText) {
        const QImage image = pText->viewport()->grab().toImage();
        int iDarkest = 255;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                iDarkest = std::min(iDarkest, qGray(image.pixel(x, y)));
            }
        }
        return iDarkest;
    }

private slots:
    void init() {
        m_registry.Register(DEF_QZ_INTERFACE_ID_UIMAINFRAME, &m_mainFrame);
        m_pDialog = new CUIFeedBack(nullptr);
        m_mainFrame.ClearCalls();
        // As the real frame does, its close ends the dialog.
        m_mainFrame.m_fnCloseFeedBack = [this] {
            if (m_pDialog) {
                m_pDialog->CloseDialog();
            }
        };
        m_pDialog->show();
        QApplication::setActiveWindow(m_pDialog);
        QVERIFY(QTest::qWaitForWindowExposed(m_pDialog));
    }
    void cleanup() {
        delete m_pDialog;
        globalSetTimerScale(1);
    }

    // The grey hint is drawn in the empty box and is never its text: not before the box has the keyboard,
    // nor after; typed text shows in its own grey; the hint follows the language.
    void hintIsNeverText() {
        QTextEdit* pText = C<QTextEdit>("textEdit");
        QCOMPARE(pText->placeholderText(), QString(kHint));
        QCOMPARE(pText->toPlainText(), QString());
        QCOMPARE(Darkest(pText), 202);
        QVERIFY(C<QCheckBox>("checkBox")->isChecked());
        pText->setFocus();
        QTRY_VERIFY(pText->hasFocus());
        QCOMPARE(pText->toPlainText(), QString());
        QTest::keyClicks(pText, "text");
        C<QLineEdit>("lineEdit")->setFocus();
        QTRY_VERIFY(!pText->hasFocus());
        QCOMPARE(pText->toPlainText(), QString("text"));
        QCOMPARE(Darkest(pText), 150);
        pText->clear();
        QTranslator translator;
        QVERIFY(translator.load(":/QM/Resources/qm/zh-rCH.qm"));
        QCoreApplication::installTranslator(&translator);
        QTRY_COMPARE(pText->placeholderText(), QString("感谢您的反馈。我们一直在改进产品，非常感谢您的建议"));
        QCoreApplication::removeTranslator(&translator);
        QTRY_COMPARE(pText->placeholderText(), QString(kHint));
    }

    void checksBeforeSending_data() {
        QTest::addColumn<QString>("question");  // "" leaves the hint
        QTest::addColumn<QString>("contact");
        QTest::addColumn<QString>("tip");
        QTest::newRow("hint only") << ""
                                   << "a@b.test"
                                   << "Please enter your questions or suggestions";
        QTest::newRow("blanks and breaks") << " \n  \n "
                                           << "a@b.test"
                                           << "Please enter your questions or suggestions";
        QTest::newRow("no contact") << "Why"
                                    << ""
                                    << "Contact info required!";
    }
    void checksBeforeSending() {
        QFETCH(QString, question);
        QFETCH(QString, contact);
        QFETCH(QString, tip);
        if (!question.isEmpty()) {
            C<QTextEdit>("textEdit")->setFocus();
            QTRY_VERIFY(C<QTextEdit>("textEdit")->hasFocus());
            C<QTextEdit>("textEdit")->setPlainText(question);
        }
        C<QLineEdit>("lineEdit")->setText(contact);
        C<QPushButton>("pushButton_feedback")->click();
        QCOMPARE(Tip(), tip);
        QVERIFY(C<QWidget>("widget_feedbackerrorflag")->isVisible());
    }

    void contactValidator() {
        QLineEdit* pContact = C<QLineEdit>("lineEdit");
        QTest::keyClicks(pContact, "a/b:c<d=e?f@g.h-i_j");
        QCOMPARE(pContact->text(), QString("abcdef@g.h-i_j"));
    }

    void successClosesAfterAMoment() {
        m_pDialog->OnSubmitResult(1);
        QCOMPARE(Tip(), QString("Submit successful, thank you!"));
        QVERIFY(!C<QWidget>("widget_feedbackerrorflag")->isVisible());
        QCOMPARE(m_mainFrame.Calls().count("CloseFeedBackDlg()"), 0);
        QTRY_COMPARE(m_mainFrame.Calls().count("CloseFeedBackDlg()"), 1);
        QTRY_VERIFY(!m_pDialog);  // deleted on close
    }

    void failureStaysAndTipGoes() {
        globalSetTimerScale(0.1);  // the tip's 5 s run in 500 ms
        m_pDialog->OnSubmitResult(0);
        QCOMPARE(Tip(), QString("Unable to submit"));
        QTRY_COMPARE(Tip(), QString());
        QCOMPARE(m_mainFrame.Calls().count("CloseFeedBackDlg()"), 0);
        QVERIFY(m_pDialog->isVisible());
    }
};

QTEST_MAIN(TestUIFeedBack)
#include "tst_uifeedback.moc"
