#pragma once
// The user's region (which servers the client talks to) and display language (which translations are
// installed). Both choices live in "Set.ini"; every query reads it again, except GetAppliedRegionIndex.

#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>

class QGuiApplication;
class QTranslator;

// Current region's API and analytics base addresses, set by CRegionLanguageMgr::SetCurRegion.
extern QString g_strApiBaseUrl;
extern QString g_strLogBaseUrl;

struct STRU_REGION_INFO {
    QString strName;    // display name
    QString strKey;     // value stored under "CurLocation"
    QString strApiUrl;  // API base address
    QString strLogUrl;  // analytics base address
};

struct STRU_LANGUAGE_INFO {
    QString strName;    // display name
    QString strKey;     // value stored under "CurLanguage"
    QString strQmFile;  // resource path of the program's translation
};

#define DEF_QT_TRANSLATION_ZH_CN ":/QM/Resources/qm/qt_zh_CN.qm"
#define DEF_APP_FONT_FILE ":/Fonts/Resources/Fonts/arial.ttf"

class CRegionLanguageMgr {
    Q_DISABLE_COPY_MOVE(CRegionLanguageMgr)
public:
    static CRegionLanguageMgr* GetInstance();

    // The fixed tables: 7 regions (addresses from the configuration) and 2 languages.
    static const QVector<STRU_REGION_INFO>& GetRegionTable();
    static const QVector<STRU_LANGUAGE_INFO>& GetLanguageTable();

    void GetCurRegionIndex(int& iIndex);
    void SetCurRegion(int iIndex);
    // The region of the last SetCurRegion (start-up or the user's choice; 0 before), for any thread:
    // without reading "Set.ini", so engine threads never wait on the file.
    int GetAppliedRegionIndex() const { return m_iAppliedRegion.load(); }
    void GetCurLanguageIndex(int& iIndex);
    void SetCurLanguage(int iIndex);
    void SetApplication(QGuiApplication* pApp);

    QString GetRegionName(int iIndex);
    QString GetLanguageName(int iIndex);
    void GetRegionNameList(QStringList& listNames);
    void GetLanguageNameList(QStringList& listNames);

    QString GetCloudWebUrl();
    static bool IsCurLanguageChinese();

    // Start-up: application font, the saved language and region. Nothing is written: StoreStartupSettings
    // writes the two keys back once the first window is on screen.
    void ApplyStartupSettings(QGuiApplication* pApp);
    // Writes the language and region in use back to "Set.ini", so that after the first start it holds both
    // and a key that named no row holds the row used instead. Called once the first window has been
    // painted: the write (a flushed rewrite of the file) is nothing that window needs.
    void StoreStartupSettings();

private:
    CRegionLanguageMgr() = default;
    void ApplyLanguage(int iIndex);
    void ApplyRegion(int iIndex);

    QGuiApplication* m_pApp = nullptr;
    QTranslator* m_pTranslator = nullptr;
    QTranslator* m_pQtTranslator = nullptr;
    std::atomic<int> m_iAppliedRegion{0};
    int m_iAppliedLanguage = 1;
};
