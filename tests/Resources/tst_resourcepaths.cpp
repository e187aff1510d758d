// Every picture the client's sources name is in the compiled resources: full resource paths (":/...png",
// in code and in style sheets) and the file names that code joins to a resource folder ("kRes + name").
// Names put together from parts at run time are checked on the live pages by the journey test.

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <cstring>

class TestResourcePaths : public QObject {
    Q_OBJECT

    QSet<QString> m_setPaths;

private slots:
    void initTestCase() {
        for (QDirIterator it(":/", QDirIterator::Subdirectories); it.hasNext();) {
            m_setPaths.insert(it.next());
        }
        QVERIFY(m_setPaths.contains(":/QZClient/Resources/popwnd_btn_close.png"));
    }

    void everyNamedPictureExists() {
        static const QRegularExpression kFullPath(QStringLiteral(":/[\\w./-]+\\.(?:png|jpg|gif|ico)\\b"));
        // A picture's file name (or folder and name) as a whole literal; parts such as "_en.png" are left out.
        static const QRegularExpression kName(QStringLiteral("\"([A-Za-z][\\w./-]*\\.png)\""));
        const QStringList listFolders{"platform", "core",          "account",  "mainwindow", "devices",
                                      "pbase",    "camerasession", "liveview", "alerts",     "cloudstorage",
                                      "cloudbuy", "binding",       "analytics"};
        QStringList listMissing;
        int iFiles = 0;
        for (const QString& strFolder : listFolders) {
            for (QDirIterator it(QStringLiteral(SOURCE_DIR "/") + strFolder, {"*.cpp", "*.h", "*.ui"}, QDir::Files,
                                 QDirIterator::Subdirectories);
                 it.hasNext();) {
                QFile file(it.next());
                QVERIFY(file.open(QIODevice::ReadOnly));
                const QString strText = QString::fromUtf8(file.readAll());
                ++iFiles;
                const QString strWhere = it.filePath().mid(int(strlen(SOURCE_DIR)) + 1);
                for (auto match = kFullPath.globalMatch(strText); match.hasNext();) {
                    const QString strPath = match.next().captured(0);
                    if (!m_setPaths.contains(strPath)) {
                        listMissing << strWhere + ": " + strPath;
                    }
                }
                for (auto match = kName.globalMatch(strText); match.hasNext();) {
                    const QString strName = match.next().captured(1);
                    if (strName.startsWith(":/")) {
                        continue;  // a full path, checked above
                    }
                    const QString strEnding = "/" + strName;
                    if (std::none_of(m_setPaths.cbegin(), m_setPaths.cend(),
                                     [&](const QString& strPath) { return strPath.endsWith(strEnding); })) {
                        listMissing << strWhere + ": " + strName;
                    }
                }
            }
        }
        QVERIFY(iFiles > 100);
        listMissing.removeDuplicates();
        QVERIFY2(listMissing.isEmpty(), qPrintable(listMissing.join('\n')));
    }
};

QTEST_GUILESS_MAIN(TestResourcePaths)
#include "tst_resourcepaths.moc"
