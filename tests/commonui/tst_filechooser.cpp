// The client's own file chooser (Qt's dialogs, not the desktop's), answered as a user would: the folder
// chooser opens in its start folder and returns the chosen folder or nothing on cancel; the save dialog
// proposes its file and, over a file the caller has confirmed, asks no second time.

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "FileChooser.h"
#include "ModalDialogs.h"

class TestFileChooser : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void folder_data() {
        QTest::addColumn<bool>("choose");
        QTest::newRow("chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void folder() {
        QFETCH(bool, choose);
        const QString strStart = m_dir.path();
        const QString strAnswer = choose ? m_dir.filePath("picked") : QString();
        QVERIFY(!choose || QDir().mkpath(strAnswer));
        QString strOpenedIn, strResult;
        QVERIFY(
            globalWithModalDialogs([&] { strResult = globalFileChooser()->ChooseFolder(nullptr, QString(), strStart); },
                                   {globalAnswerFolderChooser(strAnswer, &strOpenedIn)}));
        QCOMPARE(strOpenedIn, strStart);
        QCOMPARE(QDir::cleanPath(strResult), QDir::cleanPath(strAnswer));
    }

    // Over an existing file the caller has already confirmed: the dialog's answer comes back without a
    // second question.
    void saveOverConfirmedFile() {
        const QString strFile = m_dir.filePath("photo.jpg");
        QFile file(strFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QString strProposed, strResult;
        QVERIFY(globalWithModalDialogs(
            [&] { strResult = globalFileChooser()->ChooseSaveFile(nullptr, QString(), strFile, "*.jpg", false); },
            {globalAnswerSaveDialog(strFile, &strProposed)}));
        QCOMPARE(strProposed, strFile);
        QCOMPARE(strResult, strFile);
    }

    void saveCancelled() {
        QString strResult = "unset";
        QVERIFY(globalWithModalDialogs(
            [&] {
                strResult =
                    globalFileChooser()->ChooseSaveFile(nullptr, QString(), m_dir.filePath("new.jpg"), "*.jpg", true);
            },
            {globalAnswerSaveDialog(QString())}));
        QCOMPARE(strResult, QString());
    }
};

QTEST_MAIN(TestFileChooser)
#include "tst_filechooser.moc"
