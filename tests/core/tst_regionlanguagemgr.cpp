/*
 * Exercises the region and language manager against the real Set.ini: stored keys become table
 * indexes, and those select the server addresses, the translators and the font. The manager is one
 * object for the whole process, as are the address globals and installed translators, so state
 * passes from one test to the next. Tests of stored values therefore delete Set.ini first, and
 * those that switch to Chinese end with English. The data tables rest on the row order: regions
 * run from 0, North America, to 6, Japan; languages are 0 for Chinese and 1 for English.
 */
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QSettings>
#include <QTest>
#include <QWidget>

#include "ClientConfig.h"
#include "GlobalSetting.h"
#include "RegionLanguageMgr.h"

namespace {

// Counts the LanguageChange events that reach a top-level widget, which Qt sends when a translator
// is installed or removed. It needs no Q_OBJECT, as it only overrides a virtual method.
class LanguageChangeCounter : public QWidget {
public:
    int m_iCount = 0;

protected:
    void changeEvent(QEvent* e) override {
        if (e->type() == QEvent::LanguageChange)
            ++m_iCount;
        QWidget::changeEvent(e);
    }
};

QString setIniPath() {
    return globalGetAppDataDir() + "Set.ini";
}

// A missing file makes the removal fail, which is ignored: either way no key is stored afterwards.
void clearSettings() {
    QFile::remove(setIniPath());
}

}  // namespace

class TestRegionLanguageMgr : public QObject {
    Q_OBJECT

private slots:
    void configHasThreeServerClasses() {
        const CClientConfig& c = CClientConfig::GetInstance();
        QVERIFY(c.IsLoaded());
        const QSet<QString> apis{c.GetApiBaseUrl(enum_server_class_US), c.GetApiBaseUrl(enum_server_class_EU),
                                 c.GetApiBaseUrl(enum_server_class_Asia)};
        // The set merges equal addresses, so a size of 3 proves that all three differ. An empty
        // string equals QString(), so the next check catches empty addresses as well as null ones.
        QCOMPARE(apis.size(), 3);
        QVERIFY(!apis.contains(QString()));
    }

    // The start applies what Set.ini holds and writes nothing; the keys are written back afterwards, with a
    // key that names no row replaced by the row used.
    void startupAppliesThenStores_data() {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("usedLanguage");
        QTest::addColumn<QString>("usedLocation");
        QTest::addColumn<int>("serverClass");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("first start") << QString() << QString() << "English" << "NorthAmerica"
                                     << int(enum_server_class_US) << "Cancel";
        QTest::newRow("Chinese in TW") << "SimpChinese" << "TW" << "SimpChinese" << "TW"
                                       << int(enum_server_class_Asia) << "取消";
        QTest::newRow("keys of no row") << "Klingon" << "Atlantis" << "English" << "NorthAmerica"
                                        << int(enum_server_class_US) << "Cancel";
    }
    void startupAppliesThenStores() {
        QFETCH(QString, language);
        QFETCH(QString, location);
        QFETCH(QString, usedLanguage);
        QFETCH(QString, usedLocation);
        QFETCH(int, serverClass);
        QFETCH(QString, cancel);
        clearSettings();
        // A null language stands for a first start, where Set.ini does not exist at all. The block
        // ends the life of the QSettings object, which writes the keys to disk before the manager
        // reads them.
        if (!language.isNull()) {
            QSettings ini(setIniPath(), QSettings::IniFormat);
            ini.setValue("CurLanguage", language);
            ini.setValue("CurLocation", location);
        }
        auto stored = [](const char* szKey) {
            return QSettings(setIniPath(), QSettings::IniFormat).value(szKey).toString();
        };
        CRegionLanguageMgr* mgr = CRegionLanguageMgr::GetInstance();
        mgr->ApplyStartupSettings(qApp);
        // Checked before the store: in the "keys of no row" case the file must still say Klingon
        // here, and English only after StoreStartupSettings.
        QCOMPARE(stored("CurLanguage"), language.isNull() ? QString() : language);
        QCOMPARE(stored("CurLocation"), location.isNull() ? QString() : location);
        const auto cls = enum_server_class(serverClass);
        QCOMPARE(g_strApiBaseUrl, CClientConfig::GetInstance().GetApiBaseUrl(cls));
        QCOMPARE(g_strLogBaseUrl, CClientConfig::GetInstance().GetLogBaseUrl(cls));
        // Without a translation translate() returns its source text, so the English rows expect
        // "Cancel" itself.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), cancel);
        // The first check is the family asked for, the second the one the font system resolves it
        // to on the machine running the test.
        QCOMPARE(QApplication::font().family(), QString("arial"));
        QCOMPARE(QFontInfo(QApplication::font()).family(), QString("Liberation Sans"));

        mgr->StoreStartupSettings();
        QCOMPARE(stored("CurLanguage"), usedLanguage);
        QCOMPARE(stored("CurLocation"), usedLocation);
        // Takes the Chinese translators out again, which would otherwise stay installed for the
        // tests that follow.
        mgr->SetCurLanguage(1);
    }

    void regionIndex_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("index");
        QTest::newRow("absent") << QString() << 0;
        // Unlike the null string above, "" is not null, so the key is written with an empty value;
        // both must give row 0.
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("TW") << "TW" << 3;
        // Keys match by exact case: "tw" finds no row and falls back to 0 instead of giving 3.
        QTest::newRow("tw other case") << "tw" << 0;
        QTest::newRow("Israel") << "Israel" << 1;
        QTest::newRow("Japan") << "Japan" << 6;
        QTest::newRow("unknown") << "Atlantis" << 0;
    }
    void regionIndex() {
        QFETCH(QString, stored);
        QFETCH(int, index);
        clearSettings();
        if (!stored.isNull())
            globalWriteSetting("CurLocation", stored);
        // No row expects -1, so a call that leaves its output untouched fails the comparison.
        int got = -1;
        CRegionLanguageMgr::GetInstance()->GetCurRegionIndex(got);
        QCOMPARE(got, index);
    }

    void languageIndex_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("index");
        // The fallback for languages is row 1, English, not row 0 as for regions.
        QTest::newRow("absent") << QString() << 1;
        QTest::newRow("SimpChinese") << "SimpChinese" << 0;
        QTest::newRow("other case") << "simpchinese" << 1;
        QTest::newRow("English") << "English" << 1;
        QTest::newRow("unknown") << "Klingon" << 1;
    }
    void languageIndex() {
        QFETCH(QString, stored);
        QFETCH(int, index);
        clearSettings();
        if (!stored.isNull())
            globalWriteSetting("CurLanguage", stored);
        int got = -1;
        CRegionLanguageMgr::GetInstance()->GetCurLanguageIndex(got);
        QCOMPARE(got, index);
        QCOMPARE(CRegionLanguageMgr::IsCurLanguageChinese(), index == 0);
    }

    void setRegionChangesBothAddresses_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("serverClass");
        QTest::newRow("TW") << 3 << "TW" << int(enum_server_class_Asia);
        QTest::newRow("Israel") << 1 << "Israel" << int(enum_server_class_EU);
        // Israel and Europe share the EU addresses, so between these two rows only the stored key
        // shows that the region changed.
        QTest::newRow("Europe") << 4 << "Europe" << int(enum_server_class_EU);
        QTest::newRow("North America") << 0 << "NorthAmerica" << int(enum_server_class_US);
    }
    void setRegionChangesBothAddresses() {
        QFETCH(int, index);
        QFETCH(QString, key);
        QFETCH(int, serverClass);
        const CClientConfig& c = CClientConfig::GetInstance();
        const auto cls = enum_server_class(serverClass);
        CRegionLanguageMgr* mgr = CRegionLanguageMgr::GetInstance();
        mgr->SetCurRegion(index);
        QString stored;
        QVERIFY(globalReadSetting("CurLocation", stored));
        QCOMPARE(stored, key);
        QCOMPARE(g_strApiBaseUrl, c.GetApiBaseUrl(cls));
        QCOMPARE(g_strLogBaseUrl, c.GetLogBaseUrl(cls));
        QCOMPARE(mgr->GetCloudWebUrl(), c.GetCloudWebUrl(cls));
    }

    void indexOutsideTableChangesNothing() {
        CRegionLanguageMgr* mgr = CRegionLanguageMgr::GetInstance();
        mgr->SetCurRegion(4);
        const QString api = g_strApiBaseUrl;
        // The table has rows 0 to 6, so 7 is the first index past its end and -1 the last before
        // its start.
        for (int bad : {-1, 7, 100}) {
            mgr->SetCurRegion(bad);
            QCOMPARE(g_strApiBaseUrl, api);
            QCOMPARE(mgr->GetRegionName(bad), QString());
        }
        // The stored region is read back too: a refused index must leave both the addresses and
        // the key at 4, Europe.
        int index = -1;
        mgr->GetCurRegionIndex(index);
        QCOMPARE(index, 4);
        QCOMPARE(mgr->GetLanguageName(2), QString());
        QStringList regions, languages;
        mgr->GetRegionNameList(regions);
        mgr->GetLanguageNameList(languages);
        // The position in each list is the index the other calls take. These are display names,
        // apart from the stored keys: row 3 shows 台灣 but is stored as TW.
        QCOMPARE(regions, (QStringList{"North America", "Israel", "대한민국", "台灣", "Europe", "Asia", "日本"}));
        QCOMPARE(languages, (QStringList{"简体中文", "English"}));
    }

    void languageSwitchInstallsTranslators() {
        CRegionLanguageMgr* mgr = CRegionLanguageMgr::GetInstance();
        mgr->SetApplication(qApp);
        // Starts from English, so that the switch to 0 below is a real change whatever ran before.
        mgr->SetCurLanguage(1);
        LanguageChangeCounter widget;
        widget.show();
        QCoreApplication::processEvents();
        // Taken after the events of showing the widget are handled, so that only later changes
        // count.
        const int before = widget.m_iCount;

        mgr->SetCurLanguage(0);
        // The application posts the change to its top-level widgets, so the count grows only once
        // the event queue has run.
        QCoreApplication::processEvents();
        // Compared with "more than", as a switch that installs or removes several translators
        // sends several events.
        QVERIFY(widget.m_iCount > before);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("取消"));
        QString stored;
        QVERIFY(globalReadSetting("CurLanguage", stored));
        QCOMPARE(stored, QString("SimpChinese"));

        const int chinese = widget.m_iCount;
        mgr->SetCurLanguage(1);
        QCoreApplication::processEvents();
        QVERIFY(widget.m_iCount > chinese);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Cancel"));

        // A second switch to Chinese shows that translators removed once can be installed again.
        mgr->SetCurLanguage(0);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("取消"));
        mgr->SetCurLanguage(1);
    }
};

// Creates a QApplication, which the widget, the fonts and qApp need.
QTEST_MAIN(TestRegionLanguageMgr)
#include "tst_regionlanguagemgr.moc"
