/*
 * Turns the saved region and language keys into row indices of two fixed tables and puts the
 * chosen rows into effect: a region sets the two global base addresses, a language swaps the
 * installed translators. The index getters look the saved key up in a table, the setters store a
 * row's key and then apply that row, and the private apply functions write no setting. At start-up
 * the saved rows are applied first, and StoreStartupSettings later stores whichever rows are in
 * effect.
 */
#include "RegionLanguageMgr.h"

#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QTranslator>

#include "ClientConfig.h"
#include "GlobalSetting.h"

QString g_strApiBaseUrl;
QString g_strLogBaseUrl;

namespace {

const char* const kSimpChineseKey = "SimpChinese";

}  // namespace

CRegionLanguageMgr* CRegionLanguageMgr::GetInstance() {
    static CRegionLanguageMgr* s_pInstance = new CRegionLanguageMgr;  // lives until the process ends
    return s_pInstance;
}

// Built once, on the first call: the addresses the configuration gives at that moment stay in the
// table for the rest of the run. The first row doubles as the default region.
const QVector<STRU_REGION_INFO>& CRegionLanguageMgr::GetRegionTable() {
    static const QVector<STRU_REGION_INFO> s_table = [] {
        const CClientConfig& config = CClientConfig::GetInstance();
        auto row = [&config](const QString& name, const QString& key, enum_server_class eClass) {
            return STRU_REGION_INFO{name, key, config.GetApiBaseUrl(eClass), config.GetLogBaseUrl(eClass)};
        };
        return QVector<STRU_REGION_INFO>{
            row(QStringLiteral("North America"), QStringLiteral("NorthAmerica"), enum_server_class_US),
            row(QStringLiteral("Israel"), QStringLiteral("Israel"), enum_server_class_EU),
            row(QStringLiteral("대한민국"), QStringLiteral("Korea"), enum_server_class_Asia),
            row(QStringLiteral("台灣"), QStringLiteral("TW"), enum_server_class_Asia),
            row(QStringLiteral("Europe"), QStringLiteral("Europe"), enum_server_class_EU),
            row(QStringLiteral("Asia"), QStringLiteral("SoutheastAsia"), enum_server_class_Asia),
            row(QStringLiteral("日本"), QStringLiteral("Japan"), enum_server_class_Asia),
        };
    }();
    return s_table;
}

// The order of the rows matters: index 1 is the default language here and in the header, and
// IsCurLanguageChinese tests for index 0.
const QVector<STRU_LANGUAGE_INFO>& CRegionLanguageMgr::GetLanguageTable() {
    static const QVector<STRU_LANGUAGE_INFO> s_table{
        {QStringLiteral("简体中文"), QString::fromLatin1(kSimpChineseKey),
         QStringLiteral(":/QM/Resources/qm/zh-rCH.qm")},
        {QStringLiteral("English"), QStringLiteral("English"), QStringLiteral(":/QM/Resources/qm/EN.qm")},
    };
    return s_table;
}

void CRegionLanguageMgr::GetCurRegionIndex(int& iIndex) {
    // Set before the read, so a missing key and a key that matches no row both end as row 0.
    iIndex = 0;
    QString key;
    if (!globalReadSetting(QStringLiteral(DEF_SETTING_KEY_CURLOCATION), key)) {
        return;
    }
    const QVector<STRU_REGION_INFO>& table = GetRegionTable();
    for (int i = 0; i < table.size(); ++i) {
        if (table[i].strKey == key) {
            iIndex = i;
            return;
        }
    }
}

void CRegionLanguageMgr::SetCurRegion(int iIndex) {
    const QVector<STRU_REGION_INFO>& table = GetRegionTable();
    if (iIndex < 0 || iIndex >= table.size()) {
        return;
    }
    // The key is stored rather than the index, so a saved choice still finds its region when rows
    // are added or moved.
    globalWriteSetting(QStringLiteral(DEF_SETTING_KEY_CURLOCATION), table[iIndex].strKey);
    ApplyRegion(iIndex);
}

// The index is not checked here: callers pass one that SetCurRegion has tested or
// GetCurRegionIndex has produced.
void CRegionLanguageMgr::ApplyRegion(int iIndex) {
    const QVector<STRU_REGION_INFO>& table = GetRegionTable();
    m_iAppliedRegion = iIndex;
    g_strApiBaseUrl = table[iIndex].strApiUrl;
    g_strLogBaseUrl = table[iIndex].strLogUrl;
}

void CRegionLanguageMgr::GetCurLanguageIndex(int& iIndex) {
    // The fallback is English, row 1, unlike the region's row 0.
    iIndex = 1;
    QString key;
    if (!globalReadSetting(QStringLiteral(DEF_SETTING_KEY_CURLANGUAGE), key)) {
        return;
    }
    const QVector<STRU_LANGUAGE_INFO>& table = GetLanguageTable();
    for (int i = 0; i < table.size(); ++i) {
        if (table[i].strKey == key) {
            iIndex = i;
            return;
        }
    }
}

void CRegionLanguageMgr::SetCurLanguage(int iIndex) {
    const QVector<STRU_LANGUAGE_INFO>& table = GetLanguageTable();
    if (iIndex < 0 || iIndex >= table.size()) {
        return;
    }
    globalWriteSetting(QStringLiteral(DEF_SETTING_KEY_CURLANGUAGE), table[iIndex].strKey);
    ApplyLanguage(iIndex);
}

// Needs a valid index, as ApplyRegion does. The index is recorded even when no application is set,
// but the translators are then left as they are.
void CRegionLanguageMgr::ApplyLanguage(int iIndex) {
    const STRU_LANGUAGE_INFO& row = GetLanguageTable()[iIndex];
    m_iAppliedLanguage = iIndex;
    if (!m_pApp) {
        return;
    }
    // Both old translators go before new ones are made, and the pointers are cleared because the
    // steps below may not fill them again: going from Chinese to English installs a new program
    // translation and leaves m_pQtTranslator null.
    for (QTranslator** ppTranslator : {&m_pTranslator, &m_pQtTranslator}) {
        if (*ppTranslator) {
            QCoreApplication::removeTranslator(*ppTranslator);
            delete *ppTranslator;
            *ppTranslator = nullptr;
        }
    }
    // A translation that fails to load is installed all the same: its texts show untranslated.
    if (!row.strQmFile.isEmpty()) {
        m_pTranslator = new QTranslator;
        (void)m_pTranslator->load(row.strQmFile);
        QCoreApplication::installTranslator(m_pTranslator);
    }
    // Only Chinese needs Qt's own texts translated. This translator is installed last, so Qt
    // searches it before the program's translation.
    if (row.strKey == QLatin1String(kSimpChineseKey)) {
        m_pQtTranslator = new QTranslator;
        (void)m_pQtTranslator->load(QStringLiteral(DEF_QT_TRANSLATION_ZH_CN));
        QCoreApplication::installTranslator(m_pQtTranslator);
    }
}

void CRegionLanguageMgr::SetApplication(QGuiApplication* pApp) {
    m_pApp = pApp;
}

QString CRegionLanguageMgr::GetRegionName(int iIndex) {
    const QVector<STRU_REGION_INFO>& table = GetRegionTable();
    return (iIndex >= 0 && iIndex < table.size()) ? table[iIndex].strName : QString();
}

QString CRegionLanguageMgr::GetLanguageName(int iIndex) {
    const QVector<STRU_LANGUAGE_INFO>& table = GetLanguageTable();
    return (iIndex >= 0 && iIndex < table.size()) ? table[iIndex].strName : QString();
}

// Names are appended in table order, so in a list that was empty a name's position is the index
// SetCurRegion takes.
void CRegionLanguageMgr::GetRegionNameList(QStringList& listNames) {
    for (const STRU_REGION_INFO& row : GetRegionTable()) {
        listNames.append(row.strName);
    }
}

void CRegionLanguageMgr::GetLanguageNameList(QStringList& listNames) {
    for (const STRU_LANGUAGE_INFO& row : GetLanguageTable()) {
        listNames.append(row.strName);
    }
}

// A region row does not keep its server class, so the class is found by comparing API addresses.
// Japan's row carries the Asia address: it fails the EU test, passes the Asia one and gets the
// Asia web address. Whatever matches neither gets the US one.
QString CRegionLanguageMgr::GetCloudWebUrl() {
    const CClientConfig& config = CClientConfig::GetInstance();
    int index = 0;
    GetCurRegionIndex(index);
    const QString api = GetRegionTable()[index].strApiUrl;
    if (api == config.GetApiBaseUrl(enum_server_class_EU)) {
        return config.GetCloudWebUrl(enum_server_class_EU);
    }
    if (api == config.GetApiBaseUrl(enum_server_class_Asia)) {
        return config.GetCloudWebUrl(enum_server_class_Asia);
    }
    return config.GetCloudWebUrl(enum_server_class_US);
}

bool CRegionLanguageMgr::IsCurLanguageChinese() {
    int index = 1;
    GetInstance()->GetCurLanguageIndex(index);
    return index == 0;
}

// Nothing is installed for a language until the application is set, so SetApplication has to come
// before ApplyLanguage. The font comes first and depends on neither choice.
void CRegionLanguageMgr::ApplyStartupSettings(QGuiApplication* pApp) {
    const int fontId = QFontDatabase::addApplicationFont(QStringLiteral(DEF_APP_FONT_FILE));
    const QStringList families = QFontDatabase::applicationFontFamilies(fontId);
    // The bundled font is metric-compatible with Arial; "arial" names it throughout the style sheets.
    if (!families.isEmpty()) {
        QFont::insertSubstitution(QStringLiteral("arial"), families.first());
    }
    // The forms' Chinese UI font is not on Linux; Noto Sans CJK covers the same scripts.
    QFont::insertSubstitution(QStringLiteral("微软雅黑"), QStringLiteral("Noto Sans CJK SC"));
    QFont font(QStringLiteral("arial"));
    font.setWeight(QFont::Normal);
    QGuiApplication::setFont(font);

    SetApplication(pApp);
    int language = 1;
    GetCurLanguageIndex(language);
    ApplyLanguage(language);
    int region = 0;
    GetCurRegionIndex(region);
    ApplyRegion(region);
}

// Takes the applied indices, not the saved keys, so it must follow ApplyStartupSettings: before
// that the members still name English and the first region, and those would overwrite the user's
// choices.
void CRegionLanguageMgr::StoreStartupSettings() {
    globalWriteSetting(QStringLiteral(DEF_SETTING_KEY_CURLANGUAGE), GetLanguageTable()[m_iAppliedLanguage].strKey);
    globalWriteSetting(QStringLiteral(DEF_SETTING_KEY_CURLOCATION), GetRegionTable()[m_iAppliedRegion].strKey);
}
