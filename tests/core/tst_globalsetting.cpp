/*
 * Checks the client's settings file and the paths its getters give out, on a real data folder
 * below XDG_DATA_HOME. The settings tests write through the global functions and look at the
 * result through the matching read, a second QSettings on Set.ini or the file's inode. The path
 * tests compare getters with spelled-out paths and check that the folders were made. The tests
 * share that folder on disk, and QtTest runs them in the order declared, so the first one starts
 * from an empty place and the save tests at the end count temporary files in what the others left.
 */
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTest>

#include <sys/stat.h>

#include "GlobalSetting.h"
#include "SaveFile.h"
#include "TestFiles.h"

class TestGlobalSetting : public QObject {
    Q_OBJECT

private slots:
    void firstStartCreatesDataFolder() {
        QDir(dataRoot()).removeRecursively();
        QVERIFY(!QFileInfo::exists(dataRoot()));
        // Called for its side effect as well: the folder was just removed, so the checks below
        // find it only if this getter made it.
        QCOMPARE(globalGetAppDataDir(), dataRoot() + "/");
        QVERIFY(QFileInfo(dataRoot()).isDir());
        // An exact match, so a single permission bit for the group or others fails the test.
        QCOMPARE(testFileMode(dataRoot()), 0700);
        // A preset text shows that a read of a key not in the file leaves the caller's variable
        // alone, so callers can put their default in it first.
        QString value = "untouched";
        QVERIFY(!globalReadSetting(DEF_SETTING_KEY_CURLOCATION, value));
        QCOMPARE(value, QString("untouched"));
    }

    void settingRoundTrip_data() {
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << "NorthAmerica";
        QTest::newRow("windows path") << R"(C:\Users\Jane Doe\Videos\Nimbo)";
        QTest::newRow("linux path") << "/home/jane/Live";
        // In an INI file "=" ends a key, ";" starts a comment and quotes delimit a value, so this
        // text comes back whole only if it is escaped on the way out.
        QTest::newRow("ini syntax") << "a=b;c [d] \"e\" #f";
        QTest::newRow("non-ascii") << "视频 Vidéos";
        // An empty value still counts as found: the read must answer true, unlike for a key that
        // was never written.
        QTest::newRow("empty") << "";
    }
    void settingRoundTrip() {
        QFETCH(QString, value);
        globalWriteSetting(DEF_SETTING_KEY_CLOUDSTORAGEVIDEOSAVEPATH, value);
        QString read;
        QVERIFY(globalReadSetting(DEF_SETTING_KEY_CLOUDSTORAGEVIDEOSAVEPATH, read));
        QCOMPARE(read, value);
    }

    // The "stored" column fixes the exact text in the file. A change that still decrypts its own
    // output would pass a plain round trip, yet could no longer read settings saved before it;
    // this column makes it fail.
    void encryptedSetting_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("stored");
        QTest::newRow("account") << "user@example.com"
                                 << "cecZO8lB0dO1fMUswfIJ5g==";
        QTest::newRow("empty stays empty") << ""
                                           << "";
    }
    void encryptedSetting() {
        QFETCH(QString, value);
        QFETCH(QString, stored);
        globalWriteEncryptedSetting("SecretValue", value);
        // The plain read skips decryption and so shows what the file really holds.
        QString raw;
        QVERIFY(globalReadSetting("SecretValue", raw));
        QCOMPARE(raw, stored);
        // Starts as "x" so that the empty row proves the read assigns the empty value and does not
        // just leave the variable untouched.
        QString read = "x";
        QVERIFY(globalReadEncryptedSetting("SecretValue", read));
        QCOMPARE(read, value);
        // A missing key answers false and keeps the text of the read before it.
        QVERIFY(!globalReadEncryptedSetting("NoSuchKey", read));
        QCOMPARE(read, value);
    }

    void settingWrittenIsOnDiskAtOnce() {
        globalWriteSetting(DEF_SETTING_KEY_SNAPSHOTSUCCESSNOTSHOWTIP, "1");
        // Another reader of the file sees it without any flush by the client.
        QSettings other(dataRoot() + "/Set.ini", QSettings::IniFormat);
        QCOMPARE(other.value(DEF_SETTING_KEY_SNAPSHOTSUCCESSNOTSHOWTIP).toString(), QString("1"));
    }

    // Storing the value the file already holds leaves the file as it is; another value replaces it.
    void unchangedValueLeavesTheFile() {
        const QString strFile = dataRoot() + "/Set.ini";
        globalWriteSetting(DEF_SETTING_KEY_CURLOCATION, "Europe");
        // The inode number tells whether the file was replaced: a save that renames a new file
        // over the old one brings a new number, a skipped save keeps the old. 0 stands for a
        // failed stat.
        const auto inode = [&strFile] {
            struct stat st {};
            return ::stat(QFile::encodeName(strFile).constData(), &st) == 0 ? st.st_ino : ino_t(0);
        };
        const ino_t written = inode();
        // Without this check two failed stats would compare as 0 and 0 below and pass for an
        // unchanged file.
        QVERIFY(written != 0);
        globalWriteSetting(DEF_SETTING_KEY_CURLOCATION, "Europe");
        QCOMPARE(inode(), written);
        globalWriteSetting(DEF_SETTING_KEY_CURLOCATION, "Asia");
        QVERIFY(inode() != written);
        QString read;
        QVERIFY(globalReadSetting(DEF_SETTING_KEY_CURLOCATION, read));
        QCOMPARE(read, QString("Asia"));
    }

    void settingChangedOutsideIsSeen() {
        globalWriteSetting(DEF_SETTING_KEY_CURLANGUAGE, "English");
        {
            // The block ends this object before the client reads: the destructor of QSettings
            // writes out a value still pending.
            QSettings other(dataRoot() + "/Set.ini", QSettings::IniFormat);
            other.setValue(DEF_SETTING_KEY_CURLANGUAGE, "SimpChinese");
        }
        QString read;
        // The client itself wrote "English" last, so an answer from a remembered value instead of
        // the file would fail here.
        QVERIFY(globalReadSetting(DEF_SETTING_KEY_CURLANGUAGE, read));
        QCOMPARE(read, QString("SimpChinese"));
    }

    // The getters run while the table is built, so the folders they make are there before the
    // first row is checked.
    void pathGetters_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        const QString d = dataRoot();
        QTest::newRow("user dir") << globalGetUserDir(42) << d + "/users/42/";
        QTest::newRow("photos") << globalGetUserPhotoDir("qz") << d + "/users/photos/qz/";
        QTest::newRow("lastframes index")
            << globalGetLastFramesIndexPath(42) << d + "/users/42/lastframes/lastframes.dat";
        QTest::newRow("last frame") << globalGetLastFrameImagePath(42, "CAM-1")
                                    << d + "/users/42/lastframes/imgs/CAM-1.png";
        // Names are compared letter by letter, with "_tumb" here and "videoresulotion" below as
        // they stand: under another spelling the client would not find the files it already has on
        // disk.
        QTest::newRow("last thumb") << globalGetLastFrameThumbPath(42, "CAM-1")
                                    << d + "/users/42/lastframes/imgs/CAM-1_tumb.png";
        QTest::newRow("pin count") << globalGetPinCodeErrorCountPath() << d + "/pincodeerrorcount.dat";
        QTest::newRow("update") << globalGetUpdateDir() << d + "/update/";
        QTest::newRow("raz info") << globalGetCameraRazInfoPath() << d + "/cameratnpinfo.dat";
        QTest::newRow("resolution") << globalGetVideoResolutionPath() << d + "/videoresulotion.dat";
        QTest::newRow("ads") << globalGetAdsDataPath() << d + "/ADS/ADS.dat";
        QTest::newRow("ads images") << globalGetAdsImagesDir() << d + "/ADS/Images/";
        QTest::newRow("alert db") << globalGetAlertMsgDbPath(42) << d + "/users/42/alertmsg/alertmsg.db";
        QTest::newRow("alert video") << globalGetAlertVideoPath(42) << d + "/users/42/alertmsg/alertvideo.mp4";
        QTest::newRow("groups user 0") << globalGetCameraGroupsPath(0) << d + "/users/cameragroups/0.dat";
        QTest::newRow("download info") << globalGetCloudStorageDownloadInfoPath(42)
                                       << d + "/users/42/CloudStorageDownloadInfo.dat";
        QTest::newRow("web images") << globalGetWebImageDownloadDir() << d + "/WebImageDownload/";
        QTest::newRow("tip buy") << globalGetCloudStorageLastTipBuyPath(42)
                                 << d + "/users/42/CloudStorageLastTipBuy.dat";
        QTest::newRow("cloud images db") << globalGetCloudImagesDbPath(42)
                                         << d + "/users/42/CloudStorage/cloudimages.db";
        // The one row that lies below the cache folder and not the data folder.
        QTest::newRow("logs") << globalGetLogsDir() << cacheRoot() + "/logs/";
    }
    void pathGetters() {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(path, expected);
        // Every folder on the way exists, so the caller can open the file at once.
        const QString folder = path.endsWith('/') ? path : QFileInfo(path).absolutePath();
        QVERIFY2(QFileInfo(folder).isDir(), qPrintable(folder));
        // On Linux a backslash is an ordinary character of a file name, so a Windows separator
        // would name one odd file instead of a folder and a file in it.
        QVERIFY(!path.contains('\\'));
    }

    void privateTempFolders() {
        // Asked for before the loop because the getter makes the folder, and a mode can be read
        // only from a folder that exists.
        const QString logs = globalGetLogsDir();
        for (const QString& folder : {cacheRoot(), logs}) {
            QCOMPARE(testFileMode(folder), 0700);
        }
    }

    void uidStaysInsideItsFolder_data() {
        QTest::addColumn<QString>("uid");
        QTest::addColumn<QString>("stem");
        QTest::newRow("plain") << "ABCD-123456-EFGH"
                               << "ABCD-123456-EFGH";
        // Encoding the first dot is enough: "%2E." is a plain name and no longer means the folder
        // above.
        QTest::newRow("parent") << ".."
                                << "%2E.";
        // The slashes are encoded too, so the whole uid stays one file name; dots after the first
        // character are left as they are.
        QTest::newRow("slash") << "../../etc/passwd"
                               << "%2E.%2F..%2Fetc%2Fpasswd";
        QTest::newRow("backslash") << R"(..\x)"
                                   << "%2E.%5Cx";
        QTest::newRow("nul") << QString("a") + QChar(0) + "b"
                             << "a%00b";
        // The percent sign is itself encoded, which keeps this uid apart from "a/b": that one
        // gives "a%2Fb", this one "a%252Fb".
        QTest::newRow("percent") << "a%2Fb"
                                 << "a%252Fb";
        QTest::newRow("hidden") << ".profile"
                                << "%2Eprofile";
        // An empty uid still gets a stem, so the picture is "%00.png" and not a hidden file named
        // just ".png".
        QTest::newRow("empty") << ""
                               << "%00";
    }
    void uidStaysInsideItsFolder() {
        QFETCH(QString, uid);
        QFETCH(QString, stem);
        QCOMPARE(globalSafeFileStem(uid), stem);
        const QString imgs = dataRoot() + "/users/7/lastframes/imgs";
        const QString path = globalGetLastFrameImagePath(7, uid);
        // This compares the path as text; the canonical check further down asks the file system
        // where the file really landed.
        QCOMPARE(QFileInfo(path).absolutePath(), imgs);
        QCOMPARE(QFileInfo(path).fileName(), stem + ".png");
        // Writing the file really creates it inside the folder.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // Both sides are resolved, so a link somewhere above the data folder does not make them
        // differ. The file must still exist here, as a missing one resolves to an empty path.
        QCOMPARE(QFileInfo(QFileInfo(path).canonicalFilePath()).absolutePath(), QFileInfo(imgs).canonicalFilePath());
        QVERIFY(f.remove());
    }

    // The temporary file of a save cut short before its rename goes; every other file stays, the user's
    // own copies under names like a save's among them.
    void leftoverSavesAreRemoved_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("removed");
        // A name that goes is a dot, the target's name, a dot, six letters or digits and
        // ".saving". The rows to be kept each break this pattern somewhere.
        QTest::newRow("settings save") << ".Set.ini.Ab12Cd.saving" << true;
        QTest::newRow("record file save") << "users/7/.CloudStorageDownloadInfo.dat.x9Y8z7.saving" << true;
        QTest::newRow("group file save") << "users/cameragroups/.7.dat.000000.saving" << true;
        QTest::newRow("picture save") << "users/photos/qz/.7.png.QWERTY.saving" << true;
        QTest::newRow("user's settings copy") << "Set.ini.backup" << false;
        QTest::newRow("user's record file copy") << "cameratnpinfo.dat.backup" << false;
        QTest::newRow("user's copy, six letters and digits") << "Set.ini.bakup1" << false;
        QTest::newRow("user's copy in a user folder") << "users/cameragroups/7.dat.backup" << false;
        QTest::newRow("another program's save") << "Set.ini.Ab12Cd" << false;
        QTest::newRow("settings") << "Set.ini" << false;
        QTest::newRow("settings lock") << "Set.ini.lock" << false;
        QTest::newRow("record file") << "cameratnpinfo.dat" << false;
        QTest::newRow("not hidden") << "Set.ini.Ab12Cd.saving" << false;
        QTest::newRow("five characters") << ".Set.ini.Ab12C.saving" << false;
        QTest::newRow("seven characters") << ".Set.ini.Ab12Cde.saving" << false;
        QTest::newRow("not a character of the name") << ".Set.ini.Ab-2Cd.saving" << false;
        QTest::newRow("more after the ending") << ".Set.ini.Ab12Cd.saving.old" << false;
    }
    void leftoverSavesAreRemoved() {
        QFETCH(QString, path);
        QFETCH(bool, removed);
        const QString full = globalGetAppDataDir() + path;
        QVERIFY(QDir().mkpath(QFileInfo(full).absolutePath()));
        QFile file(full);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[General]\n");
        file.close();
        // The count covers the whole data folder, so a temporary file left by an earlier test or
        // row would fail this one too.
        QCOMPARE(globalRemoveLeftoverSaveFiles(), removed ? 1 : 0);
        QCOMPARE(QFileInfo::exists(full), !removed);
        // Clears the kept files. The "settings" row wrote over the client's real Set.ini, so
        // settings from the earlier tests end here.
        QFile::remove(full);
    }

    // A save under way has its temporary file beside the target, under the name the clean-up removes; the
    // target keeps its old content until the save is committed, and a save that is not committed leaves
    // nothing.
    void saveWritesBesideTheTargetUntilCommitted() {
        const QString target = globalGetAppDataDir() + "users/cameragroups/9.dat";
        QVERIFY(QDir().mkpath(QFileInfo(target).absolutePath()));
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        // The leading dot in the pattern leaves out the target 9.dat itself, and QDir::Hidden is
        // needed because names that start with a dot are otherwise not listed.
        const auto temporaries = [&] {
            return QDir(QFileInfo(target).absolutePath())
                .entryList(QStringList{".9.dat.*"}, QDir::Files | QDir::Hidden);
        };
        {
            CSaveFile save(target);
            QVERIFY(save.open(QIODevice::WriteOnly));
            QVERIFY(save.write("new") == 3);
            QVERIFY(save.flush());
            QCOMPARE(temporaries().size(), 1);
            QVERIFY(CSaveFile::IsTemporaryName(temporaries().first()));
            QVERIFY(save.Commit());
        }
        QCOMPARE(temporaries(), QStringList());
        // Opens by path again, so it reads the file that the commit put in the target's place.
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("new"));
        old.close();
        {
            CSaveFile save(target);
            QVERIFY(save.open(QIODevice::WriteOnly));
            // The block ends without Commit(), so the destructor has to drop the temporary file;
            // the last read below also shows that "dropped" never reached the target.
            save.write("dropped");
        }
        QCOMPARE(temporaries(), QStringList());
        // The process ends inside a save: the next start's clean-up finds the temporary file.
        CSaveFile cut(target);
        // The save stays open over the clean-up, which leaves its temporary file on disk just as a
        // process ending at this point would.
        QVERIFY(cut.open(QIODevice::WriteOnly));
        cut.write("cut");
        QVERIFY(cut.flush());
        QCOMPARE(globalRemoveLeftoverSaveFiles(), 1);
        QCOMPARE(temporaries(), QStringList());
        // The temporary file is gone, so the commit must report failure and leave the target with
        // "new".
        QVERIFY(!cut.Commit());
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("new"));
        old.close();
        QVERIFY(old.remove());
    }

private:
    // The environment must point both XDG variables at folders made for the test: the first test
    // deletes this folder with all it holds, and an unset variable would give a path directly
    // below "/".
    static QString dataRoot() { return qEnvironmentVariable("XDG_DATA_HOME") + "/NimboLumadeskIntl"; }
    static QString cacheRoot() { return qEnvironmentVariable("XDG_CACHE_HOME") + "/NimboLumadeskIntl"; }
};

QTEST_GUILESS_MAIN(TestGlobalSetting)
#include "tst_globalsetting.moc"
