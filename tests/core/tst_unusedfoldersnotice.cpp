// The box that tells of the client's folders a run does not use: the sentences of roots at fault for one reason
// are said once, with what the user can do about it, and the sentences follow one another as the language
// writes them (Simplified Chinese without a space between them).

#include <QApplication>
#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "RegionLanguageMgr.h"
#include "UnusedFoldersNotice.h"
#include "file/RunPlaces.h"
#include "interface/QZCommonDlg.h"

namespace {

// Filled by RecordingShowDlg() and shared by the tests, so each clears it just before the call
// whose boxes it counts.
QStringList g_listTexts;

// Takes the place of the real box: it keeps the text and answers OK at once, so no test waits for
// a click.
int RecordingShowDlg(const QString& strText, int) {
    g_listTexts << strText;
    return DEF_COMMONDLG_RESULT_OK;
}

// SetCurLanguage() takes a position in the table, so the key is looked up first. A key that is not
// in the table leaves the current language as it was.
void ChooseLanguage(const QString& strKey) {
    const auto& table = CRegionLanguageMgr::GetLanguageTable();
    for (int i = 0; i < table.size(); ++i) {
        if (table[i].strKey == strKey) {
            CRegionLanguageMgr::GetInstance()->SetCurLanguage(i);
        }
    }
}

}  // namespace

class TestUnusedFoldersNotice : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Must be in place before any test calls globalTellUnusedRootFolders(), whose boxes would
        // otherwise not reach g_listTexts.
        globalSetShowCommonDlgFunc(&RecordingShowDlg);
        CRegionLanguageMgr::GetInstance()->ApplyStartupSettings(qApp);
    }

    void noHomeSaidOnce_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("noHome");
        // Joined directly to the noHome text in the check, so it carries the separator itself: the
        // English value begins with a space, the Chinese one does not.
        QTest::addColumn<QString>("next");     // how the sentence after it begins
        QTest::addColumn<QString>("closing");  // the box's last sentence, for the two folders
        QTest::newRow("English") << "English"
                                 << "There is no home folder to keep the client's files in (HOME is \"/\" or not "
                                    "set). Set HOME to your home folder, or XDG_DATA_HOME and XDG_CACHE_HOME to "
                                    "folders of your own."
                                 << " This time the client"
                                 << "This time the client runs without them and changes nothing there. Start the "
                                    "client again once the folders can be used.";
        QTest::newRow("Simplified Chinese") << "SimpChinese"
                                            << QStringLiteral(
                                                   "没有可存放客户端文件的主文件夹（HOME 为“/”或未设置）。"
                                                   "请将 HOME 设为您的主文件夹，或将 XDG_DATA_HOME 和 "
                                                   "XDG_CACHE_HOME 设为您自己的文件夹。")
                                            << QStringLiteral("本次运行")
                                            << QStringLiteral("本次运行客户端不使用这些文件夹，也不会改动其中的任何内容。"
                                                              "请在这些文件夹可以使用后重新启动客户端。");
    }
    // HOME "/" and no XDG variable: neither the data folder nor the cache folder has a home to lie in.
    void noHomeSaidOnce() {
        QFETCH(QString, language);
        QFETCH(QString, noHome);
        QFETCH(QString, next);
        QFETCH(QString, closing);
        const QByteArray home = qgetenv("HOME");
        const QByteArray data = qgetenv("XDG_DATA_HOME");
        const QByteArray cache = qgetenv("XDG_CACHE_HOME");
        QStringList listStandIns;
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", home);
            qputenv("XDG_DATA_HOME", data);
            qputenv("XDG_CACHE_HOME", cache);
            platform::decideRunPlacesAndEnvironment();
            for (const QString& strStandIn : listStandIns) {
                QDir(strStandIn).removeRecursively();
            }
            // The other test compares English text, so the language must not stay on that of the
            // last row.
            ChooseLanguage("English");
        });
        qputenv("HOME", "/");
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CACHE_HOME");
        // Changing the variables is not enough by itself: the places are worked out in this call,
        // and the list of unused roots read next reflects it.
        platform::decideRunPlacesAndEnvironment();
        for (const STRU_UNUSED_ROOT& root : globalUnusedRootFolders()) {
            QCOMPARE(root.eFault, platform::PlaceFault::noHome);
            // Noted one by one, so that if a later root fails the check above, the guard still
            // removes the folders seen so far.
            listStandIns << root.strStandIn;
        }
        // Two roots share one fault here; with fewer, the check that the sentence is said once
        // would prove nothing.
        QCOMPARE(listStandIns.size(), 2);
        ChooseLanguage(language);
        g_listTexts.clear();
        globalTellUnusedRootFolders();
        QCOMPARE(g_listTexts.size(), 1);
        const QString strText = g_listTexts.first();
        // Two folders at fault for the same reason must give one sentence, not two.
        QVERIFY2(strText.count(noHome) == 1, qPrintable(strText));
        // The box opens with the reason and goes straight on to the closing sentence, with nothing
        // about a second folder between them.
        QVERIFY2(strText.startsWith(noHome + next), qPrintable(strText));
        QVERIFY2(strText.endsWith(closing), qPrintable(strText));
        // The expected sentence may hold brackets with text in them; only an empty pair fails.
        QVERIFY2(!strText.contains("()"), qPrintable(strText));
    }

    // One folder at fault (the cache folder's place is a file): the last sentence speaks of that one folder.
    void oneFolderSaidSingly() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // An ordinary file sits where the folder should be, so no folder can be made at that path
        // and the fault is notAFolder, not noHome.
        QFile file(dir.filePath("cache"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QByteArray cache = qgetenv("XDG_CACHE_HOME");
        QString strStandIn;
        // Declared after the temporary folder, so it runs first: the environment stops pointing
        // into that folder before the folder is deleted.
        const auto restore = qScopeGuard([&] {
            qputenv("XDG_CACHE_HOME", cache);
            platform::decideRunPlacesAndEnvironment();
            if (!strStandIn.isEmpty()) {
                QDir(strStandIn).removeRecursively();
            }
        });
        qputenv("XDG_CACHE_HOME", QFile::encodeName(file.fileName()));
        platform::decideRunPlacesAndEnvironment();
        const QList<STRU_UNUSED_ROOT> listRoots = globalUnusedRootFolders();
        QCOMPARE(listRoots.size(), 1);
        QCOMPARE(listRoots.first().eFault, platform::PlaceFault::notAFolder);
        strStandIn = listRoots.first().strStandIn;
        QVERIFY(!strStandIn.isEmpty());
        g_listTexts.clear();
        globalTellUnusedRootFolders();
        QCOMPARE(g_listTexts.size(), 1);
        // The singular form, "without it" and "the folder", against "without them" and "the
        // folders" for two. The leading space shows that another sentence, the reason, comes
        // before it.
        QVERIFY2(g_listTexts.first().endsWith(" This time the client runs without it and changes nothing there. Start "
                                              "the client again once the folder can be used."),
                 qPrintable(g_listTexts.first()));
    }
};

// Creates the application object before the tests run, which initTestCase() needs as it passes
// qApp on.
QTEST_MAIN(TestUnusedFoldersNotice)
#include "tst_unusedfoldersnotice.moc"
