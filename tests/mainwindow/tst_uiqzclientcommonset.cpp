// The settings dialog: the defaults shown with nothing stored, in the home the run decided on (the Live folder
// made on disk only in the user's own home; Documents, Movies), a stored folder that vanished forgotten at once, folders picked in the client's folder chooser
// (the test answers it), refused when the client cannot write there, saved only by OK, the close button
// saving nothing, and the microphone row never shown.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <QScopeGuard>

#include "GlobalSetting.h"
#include "PathLineEdit.h"
#include "RecordingFileChooser.h"
#include "UIQZClientCommonSet.h"
#include "interface/QZCommonDlg.h"

namespace {
// Texts passed to the message dialog hook. init() empties the list before each test, so a test
// counts only the messages it caused itself.
QStringList g_listMessages;
// Takes the place of the client's message dialog: it notes the text and answers OK at once, so no
// test waits for somebody to press a button. initTestCase() installs it once for the whole run.
int RecordingShowDlg(const QString& strText, int) {
    g_listMessages << strText;
    return DEF_COMMONDLG_RESULT_OK;
}

// Reads one key straight from the ini file, past the dialog. A missing key and a key stored with
// an empty value both come back as an empty string; pExists tells them apart, which the microphone
// and vanished-folder tests depend on.
QString Stored(const char* szKey, bool* pExists = nullptr) {
    QSettings settings(globalGetAppDataDir() + "Set.ini", QSettings::IniFormat);
    if (pExists) {
        *pExists = settings.contains(szKey);
    }
    return settings.value(szKey).toString();
}
}  // namespace

// Each test starts from what init() leaves: no Set.ini and no Live folder. It then builds a
// dialog, drives it through its named child widgets, and compares the fields, the disk and the ini
// file. Settings a test wants to find must be written before the dialog is constructed, because
// the fields are checked straight after construction.
class TestUIQZClientCommonSet : public QObject {
    Q_OBJECT

    template <typename T>
    static T* Child(QWidget* pDialog, const char* szName) {
        // findChild also matches subclasses, so the same field can be asked for as a QLineEdit or
        // as a CPathLineEdit. A wrong name ends the run in qFatal, so callers use the result
        // without a null check.
        T* pChild = pDialog->findChild<T*>(szName);
        if (!pChild) {
            qFatal("no child %s", szName);
        }
        return pChild;
    }

    // One chooser serves all tests, so answers and recorded starts would carry over if
    // PickFolder() did not clear it first.
    CRecordingFileChooser m_chooser;

    // Presses the folder button and answers the folder chooser with the folder ("" cancels it).
    void PickFolder(QWidget* pDialog, const char* szButton, const QString& strFolder) {
        // Must come before the answer is queued and the button is clicked: the check below expects
        // exactly one start, also when a test picks twice on the same dialog.
        m_chooser.Clear();
        m_chooser.m_listFolders << strFolder;
        Child<QPushButton>(pDialog, szButton)->click();
        QCOMPARE(m_chooser.m_listFolderStarts.size(), 1);
    }

private slots:
    void initTestCase() {
        globalSetShowCommonDlgFunc(&RecordingShowDlg);
        // A desktop's Documents and Movies folders.
        QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::MoviesLocation));
    }

    // Runs before every data row too, not only once per test function, so one row's stored folder
    // cannot reach the next.
    void init() {
        QFile::remove(globalGetAppDataDir() + "Set.ini");
        QDir(QDir::homePath() + "/Live").removeRecursively();
        g_listMessages.clear();
    }

    void defaultsWithNothingStored() {
        CUIQZClientCommonSet dialog(nullptr);
        const QString live = QDir::homePath() + "/Live";
        QCOMPARE(Child<QLineEdit>(&dialog, "lineEdit_LiveLocalRecordVideoSavePath")->text(), live);
        // init() removed this folder, so finding it here shows that constructing the dialog made
        // it.
        QVERIFY(QFileInfo(live).isDir());
        QCOMPARE(Child<QLineEdit>(&dialog, "lineEdit_AlertMsgVideoSavePath")->text(),
                 QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        QCOMPARE(Child<QLineEdit>(&dialog, "lineEdit_CloudStorageVideoSavePath")->text(),
                 QStandardPaths::writableLocation(QStandardPaths::MoviesLocation));
        QVERIFY(Child<QLineEdit>(&dialog, "lineEdit_AlertMsgVideoSavePath")->isReadOnly());
        // Checked before OK is pressed: showing the defaults must not store them.
        QVERIFY(!QFile::exists(globalGetAppDataDir() + "Set.ini"));
        dialog.show();
        QVERIFY(!Child<QLabel>(&dialog, "label_Mic")->isVisible());
        QVERIFY(!Child<QComboBox>(&dialog, "comboBox_microphoneName")->isVisible());
        // Children of a hidden window all report invisible. This visible field shows that the two
        // microphone widgets above are hidden themselves, and not merely because the dialog is not
        // up.
        QVERIFY(Child<QLineEdit>(&dialog, "lineEdit_CloudStorageVideoSavePath")->isVisible());
        // OK stores what is shown, so the keys then name real folders; the microphone is not touched.
        Child<QPushButton>(&dialog, "pushButton_OK")->click();
        QCOMPARE(Stored(DEF_SETTING_KEY_LIVELOCALRECORDSAVEPATH), live);
        QCOMPARE(Stored(DEF_SETTING_KEY_ALERTMSGVIDEOSAVEPATH),
                 QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        // Starts as true so that the false checked below can only come from Stored().
        bool micStored = true;
        Stored(DEF_SETTING_KEY_MICROPHONENAME, &micStored);
        QVERIFY(!micStored);
    }

    void defaultsInTheDecidedHome_data() {
        // "home" selects a case and is a real path only for "/"; "made" says whether the Live
        // folder must exist on disk afterwards.
        QTest::addColumn<QString>("home");
        QTest::addColumn<bool>("made");
        QTest::newRow("the user's own home") << "own" << true;
        // No home: nothing is made at the root of the file system, and no path is shown with "//".
        QTest::newRow("HOME is /") << "/" << false;
        // Root with a user's HOME (sudo -E): nothing of root's is made in the user's home.
        QTest::newRow("another user's home") << "other" << false;
        QTest::newRow("a home that cannot be written") << "read-only" << false;
    }
    void defaultsInTheDecidedHome() {
        QFETCH(QString, home);
        QFETCH(bool, made);
        const QByteArray ownHome = qgetenv("HOME");
        QTemporaryDir area;
        // Runs on every way out, including a failed check or a skip. It is declared after area and
        // so runs before area's destructor: the folder is writable again by the time the temporary
        // tree is removed. If no "home" was made there, the chmod simply fails.
        const auto restore = qScopeGuard([&ownHome, &area] {
            qputenv("HOME", ownHome);
            ::chmod(QFile::encodeName(area.filePath("home")).constData(), 0700);
        });
        QString strHome = QDir::homePath();
        if (home == "/") {
            // Expected paths are built as strHome + "/Live". With an empty strHome this gives
            // "/Live", where "/" would give "//Live".
            strHome.clear();
            // A /Live that was already there would make the later check that none was made
            // meaningless.
            QVERIFY(!QFileInfo::exists("/Live"));
        } else if (home != "own") {
            const bool bOther = home == "other";
            // The two cases need opposite users. As root, "other" runs (true != true is false) and
            // "read-only" is skipped (false != true); as an ordinary user it is the other way
            // round.
            if (bOther != (::geteuid() == 0)) {
                QSKIP(bOther ? "another user's folder can only be made by root"
                             : "root may write into any folder of its own");
            }
            strHome = area.filePath("home");
            // Only Documents is made. Movies stays missing so that the last check can see that the
            // dialog did not create it. This has to happen before the chmod below, which may take
            // away the right to write.
            QVERIFY(QDir().mkpath(strHome + "/Documents"));
            // 0755 with a foreign owner leaves a home that others may read and enter; 0500 lets
            // the owner read and enter it but create nothing.
            QVERIFY(::chmod(QFile::encodeName(strHome).constData(), bOther ? 0755 : 0500) == 0);
            QVERIFY(!bOther || ::chown(QFile::encodeName(strHome).constData(), 65534, 65534) == 0);
        }
        // Has to be set before the dialog is constructed, since the default folders are derived
        // from HOME.
        qputenv("HOME", home == "/" ? QByteArray("/") : QFile::encodeName(strHome));
        CUIQZClientCommonSet dialog(nullptr);
        const QString live = Child<QLineEdit>(&dialog, "lineEdit_LiveLocalRecordVideoSavePath")->text();
        const QString alerts = Child<QLineEdit>(&dialog, "lineEdit_AlertMsgVideoSavePath")->text();
        const QString cloud = Child<QLineEdit>(&dialog, "lineEdit_CloudStorageVideoSavePath")->text();
        QCOMPARE(live, strHome + "/Live");
        QCOMPARE(QFileInfo(live).isDir(), made);
        // The desktop's folders by their names in that home.
        QCOMPARE(QFileInfo(alerts).dir().path(), home == "/" ? QString("/") : strHome);
        // The parent of "/Movies" is "/", not the empty strHome, hence the separate expectation
        // for that case.
        QCOMPARE(QFileInfo(cloud).dir().path(), home == "/" ? QString("/") : strHome);
        for (const QString& shown : {live, alerts, cloud}) {
            QVERIFY2(!shown.contains("//"), qPrintable(shown));
        }
        // The user's own home is left out because initTestCase() made its Movies folder.
        QVERIFY(home == "own" || !QFileInfo::exists(cloud));
    }

    void longFolderShowsBothEnds_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("key");
        QTest::newRow("live") << "lineEdit_LiveLocalRecordVideoSavePath" << DEF_SETTING_KEY_LIVELOCALRECORDSAVEPATH;
        QTest::newRow("alert") << "lineEdit_AlertMsgVideoSavePath" << DEF_SETTING_KEY_ALERTMSGVIDEOSAVEPATH;
        QTest::newRow("cloud") << "lineEdit_CloudStorageVideoSavePath" << DEF_SETTING_KEY_CLOUDSTORAGEVIDEOSAVEPATH;
    }
    // A folder too long for its field shows its start and its own name, cut in the middle; the tooltip and
    // what OK stores are the whole path.
    void longFolderShowsBothEnds() {
        QFETCH(QString, edit);
        QFETCH(QString, key);
        QTemporaryDir base;
        const QString lastName = QString::fromUtf8("Haustür 玄関");
        const QString path = base.path() +
                             QString::fromUtf8(
                                 "/Vidéos de la famille Dupont/监控 录像 二〇二六年/"
                                 "Камера у входа в дом/") +
                             lastName;
        // The folder must really exist: a stored folder that is gone is replaced by the default,
        // and the long path would never be shown.
        QVERIFY(QDir().mkpath(path));
        globalWriteSetting(key, path);
        CUIQZClientCommonSet dialog(nullptr);
        dialog.show();
        // The shortened text depends on the field's width, so it is read only once the window is
        // up and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* pEdit = Child<CPathLineEdit>(&dialog, qPrintable(edit));
        QCOMPARE(pEdit->text(), path);
        QCOMPARE(pEdit->toolTip(), path);
        const QString shown = pEdit->ShownText();
        QVERIFY2(shown.contains("..."), qPrintable(shown));
        // Only the first four characters are required, for example "/tmp" of a folder under /tmp,
        // because how much of the start survives depends on font and width.
        QVERIFY2(shown.startsWith(base.path().left(4)), qPrintable(shown));
        QVERIFY2(shown.endsWith("/" + lastName), qPrintable(shown));
        QVERIFY(pEdit->fontMetrics().horizontalAdvance(shown) < pEdit->width());
        Child<QPushButton>(&dialog, "pushButton_OK")->click();
        QCOMPARE(Stored(qPrintable(key)), path);
    }

    void middleElidedText_data() {
        QTest::addColumn<QString>("text");
        // The limit is given as a text whose measured width is used, not in pixels, so the rows do
        // not depend on the font. In "cut" there is room for "/hom...xyz": four characters of the
        // start and three of the end.
        QTest::addColumn<QString>("widthOf");
        QTest::addColumn<QString>("expected");
        QTest::newRow("fits") << "/home/a b"
                              << "/home/a b"
                              << "/home/a b";
        QTest::newRow("cut") << "/home/abcdefghij/xyz"
                             << "/hom...xyz"
                             << "/hom...xyz";
        QTest::newRow("only the dots fit") << "/home/abc"
                                           << "..."
                                           << "...";
    }
    // The start and the end around "...", as much of both as fits the width.
    void middleElidedText() {
        QFETCH(QString, text);
        QFETCH(QString, widthOf);
        QFETCH(QString, expected);
        const QFontMetrics metrics(QApplication::font());
        QCOMPARE(globalGetMiddleElidedText(metrics, text, metrics.horizontalAdvance(widthOf)), expected);
    }
    // At every width the text fits (or only the dots are left), and a character of two UTF-16 units
    // (outside the basic plane) stays whole or goes.
    void middleElidedTextKeepsCharactersWhole() {
        const QString text = QString::fromUtf8("/ab\U0001F600cd\U00020000ef\U0001F601gh");
        const QFontMetrics metrics(QApplication::font());
        // Steps through every pixel width from nothing to the full text, so each possible cut is
        // met. At the smallest widths the dots alone may be wider than the limit, which is why
        // "..." is accepted separately.
        for (int width = 0; width <= metrics.horizontalAdvance(text); ++width) {
            const QString shown = globalGetMiddleElidedText(metrics, text, width);
            QVERIFY(shown == "..." || metrics.horizontalAdvance(shown) <= width);
            for (int i = 0; i < shown.size(); ++i) {
                // U+1F600, for example, is the pair D83D DE00. A high half must be followed by its
                // low half, and the pair is then skipped together, so a low half reached in the
                // else branch has lost its partner.
                if (shown.at(i).isHighSurrogate()) {
                    QVERIFY2(i + 1 < shown.size() && shown.at(i + 1).isLowSurrogate(), qPrintable(shown));
                    ++i;
                } else {
                    QVERIFY2(!shown.at(i).isLowSurrogate(), qPrintable(shown));
                }
            }
        }
    }

    void vanishedFolderIsForgotten() {
        QTemporaryDir gone;
        const QString path = gone.path();
        globalWriteSetting(DEF_SETTING_KEY_ALERTMSGVIDEOSAVEPATH, path);
        // Removed after the setting was written and before the dialog is built, so the dialog
        // finds a key naming a folder that no longer exists.
        gone.remove();
        CUIQZClientCommonSet dialog(nullptr);
        QCOMPARE(Child<QLineEdit>(&dialog, "lineEdit_AlertMsgVideoSavePath")->text(),
                 QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
        bool exists = false;
        QCOMPARE(Stored(DEF_SETTING_KEY_ALERTMSGVIDEOSAVEPATH, &exists), QString());
        // Forgetting empties the value but keeps the key. No button has been pressed yet, so this
        // happened during construction.
        QVERIFY(exists);
        Child<QPushButton>(&dialog, "pushButton_close")->click();
        QCOMPARE(Stored(DEF_SETTING_KEY_ALERTMSGVIDEOSAVEPATH), QString());
    }

    void pickedFolderSavedOnlyByOK_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("key");
        QTest::newRow("live") << "pushButton_changeLiveLocalRecordVideoSavePath"
                              << "lineEdit_LiveLocalRecordVideoSavePath" << DEF_SETTING_KEY_LIVELOCALRECORDSAVEPATH;
        QTest::newRow("alerts") << "pushButton_changeAlertMsgVideoSavePath"
                                << "lineEdit_AlertMsgVideoSavePath" << DEF_SETTING_KEY_ALERTMSGVIDEOSAVEPATH;
        QTest::newRow("cloud") << "pushButton_changeCloudStorageVideoSavePath"
                               << "lineEdit_CloudStorageVideoSavePath" << DEF_SETTING_KEY_CLOUDSTORAGEVIDEOSAVEPATH;
    }
    void pickedFolderSavedOnlyByOK() {
        QFETCH(QString, button);
        QFETCH(QString, edit);
        QFETCH(QString, key);
        QTemporaryDir chosen;
        {
            // The block destroys the first dialog before the file is checked, so writing on
            // destruction would be noticed as well.
            CUIQZClientCommonSet dialog(nullptr);
            dialog.show();
            const QString before = Child<QLineEdit>(&dialog, qPrintable(edit))->text();
            PickFolder(&dialog, qPrintable(button), QString());  // cancelled: nothing changes
            QCOMPARE(Child<QLineEdit>(&dialog, qPrintable(edit))->text(), before);
            PickFolder(&dialog, qPrintable(button), chosen.path());
            QCOMPARE(Child<QLineEdit>(&dialog, qPrintable(edit))->text(), chosen.path());
            Child<QPushButton>(&dialog, "pushButton_close")->click();
        }
        // init() removed the file, so its absence covers the construction, both picks and the
        // close button together.
        QVERIFY(!QFile::exists(globalGetAppDataDir() + "Set.ini"));
        {
            CUIQZClientCommonSet dialog(nullptr);
            dialog.show();
            PickFolder(&dialog, qPrintable(button), chosen.path());
            Child<QPushButton>(&dialog, "pushButton_OK")->click();
        }
        QCOMPARE(Stored(qPrintable(key)), chosen.path());
        // A fresh dialog must read the folder back from the settings, which shows that saving and
        // loading use the same key for this field.
        CUIQZClientCommonSet again(nullptr);
        QCOMPARE(Child<QLineEdit>(&again, qPrintable(edit))->text(), chosen.path());
    }

    void unwritableFolderRefused() {
        QTemporaryDir parent;
        QString locked = parent.filePath("locked");
        QVERIFY(QDir().mkdir(locked));
        QVERIFY(QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        if (::geteuid() == 0) {
            // The superuser may write into any folder of its own; a process folder refuses everybody.
            locked = QFileInfo("/proc/self").canonicalFilePath();
        }
        // Makes sure of the precondition for either user; with a writable folder the refusal below
        // would prove nothing.
        QVERIFY(!QFileInfo(locked).isWritable());
        CUIQZClientCommonSet dialog(nullptr);
        dialog.show();
        const QString before = Child<QLineEdit>(&dialog, "lineEdit_AlertMsgVideoSavePath")->text();
        PickFolder(&dialog, "pushButton_changeAlertMsgVideoSavePath", locked);
        QCOMPARE(Child<QLineEdit>(&dialog, "lineEdit_AlertMsgVideoSavePath")->text(), before);
        // The refusal is told to the user exactly once, through the hook installed in
        // initTestCase().
        QCOMPARE(g_listMessages.size(), 1);
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
};

// Supplies a main() with a QApplication, which the widgets and font metrics need, and runs the
// private slots in the order they are declared; a slot ending in _data only feeds the test of the
// same name.
QTEST_MAIN(TestUIQZClientCommonSet)
#include "tst_uiqzclientcommonset.moc"
