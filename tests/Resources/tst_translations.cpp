// The translation files against the sources, and the translations compiled into the resources.
#include <QApplication>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

#include "RegionLanguageMgr.h"

namespace {

struct TsMessage {
    QString strContext;
    QString strSource;
    QString strTranslation;
    QString strType;  // "", "unfinished", "vanished" or "obsolete"
};

QList<TsMessage> ReadTs(const QString& strPath, QString* pError) {
    QList<TsMessage> list;
    QFile file(strPath);
    if (!file.open(QIODevice::ReadOnly)) {
        *pError = file.errorString();
        return list;
    }
    QXmlStreamReader xml(&file);
    QString strContext;
    TsMessage message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
            list.append(message);
        } else if (!xml.isStartElement()) {
            continue;
        } else if (xml.name() == QLatin1String("name")) {
            strContext = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            message = TsMessage{strContext, {}, {}, {}};
        } else if (xml.name() == QLatin1String("source")) {
            message.strSource = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            message.strType = xml.attributes().value(QLatin1String("type")).toString();
            message.strTranslation = xml.readElementText();
        }
    }
    if (xml.hasError()) {
        *pError = xml.errorString();
    }
    return list;
}

// Texts written in Chinese in the sources are shown as they stand in every language.
bool IsChineseSource(const QString& strSource) {
    static const QRegularExpression re(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
    return strSource.contains(re);
}

// The sources name some texts by a key ("lang_keyword_..."), which only a translation turns into words.
bool IsKeySource(const QString& strSource) {
    static const QRegularExpression re(QStringLiteral("^[a-z][a-z0-9]*(_[a-z0-9]+)+$"));
    return re.match(strSource).hasMatch();
}

QStringList Placeholders(const QString& strText) {
    static const QRegularExpression re(QStringLiteral("%(\\d+)"));
    QStringList list;
    for (auto it = re.globalMatch(strText); it.hasNext();) {
        list.append(it.next().captured(0));
    }
    list.sort();
    list.removeDuplicates();
    return list;
}

enum class ECompleteness { Everything, KeysOnly, NothingRequired };

}  // namespace

Q_DECLARE_METATYPE(ECompleteness)

class TestTranslations : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Runs lupdate over the sources into copies of the .ts files, with the options the update script uses.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LUPDATE"), QStringLiteral(LUPDATE_PATH));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QStringLiteral(SOURCE_DIR "/scripts/update-translations"), {m_dir.path()});
        QVERIFY(process.waitForFinished(120000));
        QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
                 process.readAll().constData());
    }

    void sourcesAndTranslationsAgree_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<ECompleteness>("completeness");
        QTest::newRow("Simplified Chinese") << "zh-rCH.ts" << ECompleteness::Everything;
        QTest::newRow("English") << "EN.ts" << ECompleteness::KeysOnly;
        QTest::newRow("German") << "DE.ts" << ECompleteness::NothingRequired;
        QTest::newRow("Spanish") << "ES.ts" << ECompleteness::NothingRequired;
        QTest::newRow("French") << "FR.ts" << ECompleteness::NothingRequired;
        QTest::newRow("Italian") << "IT.ts" << ECompleteness::NothingRequired;
        QTest::newRow("Traditional Chinese") << "zh-rTW.ts" << ECompleteness::NothingRequired;
    }

    // Every file: no entry whose text left the sources, every translation with its source's placeholders.
    // Simplified Chinese: every text the user sees translated; English: every key given its words.
    void sourcesAndTranslationsAgree() {
        QFETCH(QString, file);
        QFETCH(ECompleteness, completeness);
        QString strError;
        const QList<TsMessage> list = ReadTs(m_dir.filePath(file), &strError);
        QVERIFY2(strError.isEmpty(), qPrintable(strError));
        QVERIFY(!list.isEmpty());

        QStringList listFaults;
        for (const TsMessage& m : list) {
            const QString strWhere = QStringLiteral("%1 \"%2\": ").arg(m.strContext, m.strSource);
            if (m.strType == QLatin1String("vanished") || m.strType == QLatin1String("obsolete")) {
                listFaults.append(strWhere + QStringLiteral("no longer in the sources"));
                continue;
            }
            const bool bFinished = m.strType.isEmpty() && !m.strTranslation.isEmpty();
            bool bRequired = false;
            if (completeness == ECompleteness::Everything) {
                bRequired = !IsChineseSource(m.strSource);
            } else if (completeness == ECompleteness::KeysOnly) {
                bRequired = IsKeySource(m.strSource);
            }
            if (bRequired && !bFinished) {
                listFaults.append(strWhere + QStringLiteral("not translated"));
            }
            if (bFinished && !IsKeySource(m.strSource) && Placeholders(m.strSource) != Placeholders(m.strTranslation)) {
                listFaults.append(strWhere + QStringLiteral("placeholders differ in \"%1\"").arg(m.strTranslation));
            }
        }
        QVERIFY2(listFaults.isEmpty(), qPrintable(listFaults.join(QLatin1Char('\n'))));
    }

    // The sound buttons of the live view, its grid's cells, the cloud videos and the alert clips read the same
    // word for the same thing in each language.
    void soundButtonsReadAlike_data() {
        QTest::addColumn<QString>("qmFile");
        for (const char* szFile : {"zh-rCH", "zh-rTW", "DE", "ES", "FR", "IT"}) {
            QTest::newRow(szFile) << QStringLiteral(":/QM/Resources/qm/%1.qm").arg(QLatin1String(szFile));
        }
    }
    void soundButtonsReadAlike() {
        QFETCH(QString, qmFile);
        QTranslator translator;
        QVERIFY(translator.load(qmFile));
        for (const char* szSource : {"Mute", "Unmute"}) {
            const QString strLive = translator.translate("CCameraShowOne", szSource);
            QVERIFY(!strLive.isEmpty());
            for (const char* szContext :
                 {"CCameraShowGroupItemBottomPanel", "CUICloudStorageWatchMain", "CUIVideoShowAlertMsg"}) {
                const QString strWords = translator.translate(szContext, szSource);
                QVERIFY2(strWords == strLive,
                         qPrintable(QStringLiteral("%1 reads \"%2\" for \"%3\", the live view \"%4\"")
                                        .arg(QLatin1String(szContext), strWords, QLatin1String(szSource), strLive)));
            }
        }
    }

    // The buttons that go back to the live video read alike in each language: the SD card's and the cloud day's
    // buttons beside the player as the live view's, and the end pages of both players the same words. (The
    // cloud day shows its end page's button beside its own: the two keep apart, as in English.)
    void backToLiveReadsAlike_data() {
        QTest::addColumn<QString>("qmFile");
        for (const char* szFile : {"zh-rCH", "zh-rTW", "DE", "ES", "FR", "IT"}) {
            QTest::newRow(szFile) << QStringLiteral(":/QM/Resources/qm/%1.qm").arg(QLatin1String(szFile));
        }
    }
    void backToLiveReadsAlike() {
        QFETCH(QString, qmFile);
        QTranslator translator;
        QVERIFY(translator.load(qmFile));
        // Each source text: the context whose words the others follow, then those others.
        const QList<QStringList> listGroups{
            {"Go back to live", "CCameraShowOne", "CUICloudStorageWatchMain"},
            {"Back to the live video", "CVideoShowFailWidgetOne", "CCloudStorageWatchFailWidget"}};
        for (const QStringList& group : listGroups) {
            const QByteArray source = group.at(0).toUtf8();
            const QString strFirst = translator.translate(qPrintable(group.at(1)), source.constData());
            QVERIFY(!strFirst.isEmpty());
            for (int i = 2; i < group.size(); ++i) {
                const QString strWords = translator.translate(qPrintable(group.at(i)), source.constData());
                QVERIFY2(strWords == strFirst, qPrintable(QStringLiteral("%1 reads \"%2\" for \"%3\", %4 \"%5\"")
                                                              .arg(group.at(i), strWords, group.at(0),
                                                                   group.at(1), strFirst)));
            }
        }
    }

    void extraTranslations_data() {
        QTest::addColumn<QString>("qmFile");
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("expected");
        QTest::newRow("German") << ":/QM/Resources/qm/DE.qm"
                                << "CCameraShowGroupItem"
                                << "Unable to connect"
                                << "Verbindung nicht möglich";
        QTest::newRow("German, a key") << ":/QM/Resources/qm/DE.qm"
                                       << "CUICloudStorageBuy"
                                       << "lang_keyword_cloudstoragebuypayfail"
                                       << "Zahlung fehlgeschlagen";
        QTest::newRow("Spanish") << ":/QM/Resources/qm/ES.qm"
                                 << "CCameraShowGroupItem"
                                 << "Offline"
                                 << "Sin conexión";
        QTest::newRow("French") << ":/QM/Resources/qm/FR.qm"
                                << "CCameraShowGroupItem"
                                << "Offline"
                                << "Hors ligne";
        QTest::newRow("Italian") << ":/QM/Resources/qm/IT.qm"
                                 << "CCameraShowGroupItem"
                                 << "Offline"
                                 << "Non in linea";
        QTest::newRow("Traditional Chinese") << ":/QM/Resources/qm/zh-rTW.qm"
                                             << "CCameraShowGroupItem"
                                             << "Offline"
                                             << "離線";
    }

    // The five translations no language row names are compiled in and load, and no row offers them.
    void extraTranslations() {
        QFETCH(QString, qmFile);
        QFETCH(QString, context);
        QFETCH(QString, source);
        QFETCH(QString, expected);
        QVERIFY(QFile::exists(qmFile));
        QTranslator translator;
        QVERIFY(translator.load(qmFile));
        QCOMPARE(translator.translate(context.toUtf8().constData(), source.toUtf8().constData()), expected);

        for (const STRU_LANGUAGE_INFO& row : CRegionLanguageMgr::GetLanguageTable()) {
            QVERIFY2(row.strQmFile != qmFile, qPrintable(row.strName));
        }
        QStringList listNames;
        CRegionLanguageMgr::GetInstance()->GetLanguageNameList(listNames);
        QCOMPARE(listNames, QStringList({QStringLiteral("简体中文"), QStringLiteral("English")}));
    }
};

QTEST_MAIN(TestTranslations)
#include "tst_translations.moc"
