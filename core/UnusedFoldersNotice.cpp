#include "UnusedFoldersNotice.h"

#include <QCoreApplication>
#include <QFile>

#include "interface/QZCommonDlg.h"

// The translation context of the box's sentences.
class CUnusedFoldersNotice {
    Q_DECLARE_TR_FUNCTIONS(CUnusedFoldersNotice)

public:
    static QString Sentence(const STRU_UNUSED_ROOT& root);
    // The box's last sentence: what the run does instead, for one folder or several.
    static QString ClosingSentence(bool bKeptNowhere, bool bSeveral);
};

namespace {

QString Decoded(const std::string& path) {
    return QFile::decodeName(path.c_str());
}

}  // namespace

// The sentence of the box for one folder, in the user's language.
QString CUnusedFoldersNotice::Sentence(const STRU_UNUSED_ROOT& root) {
    switch (root.eFault) {
    case platform::PlaceFault::unreachable:
        return tr("The folder %1 cannot be reached (is its disk mounted?).").arg(root.strShown);
    case platform::PlaceFault::cannotEnter:
        return tr("The folder %1 cannot be opened (is its disk or network share there, and open to you?).")
            .arg(root.strShown);
    case platform::PlaceFault::notAFolder:
        return tr("The folder %1 cannot be used: %2 is not a folder.").arg(root.strPlace, root.strShown);
    case platform::PlaceFault::othersFolder:
        return tr("The folder %1 cannot be used: %2 belongs to another user.").arg(root.strPlace, root.strShown);
    case platform::PlaceFault::sharedPlace:
        return tr("The folder %1 cannot be used: it leads to %2, a folder that other users may change.")
            .arg(root.strPlace, root.strShown);
    case platform::PlaceFault::systemPlace:
        return tr("The folder %1 cannot be used: it leads to %2, a folder of the system.")
            .arg(root.strPlace, root.strShown);
    case platform::PlaceFault::noHome:
        // No base folder at all (HOME "/" or not set, and no XDG variable), or a home named that is not there.
        return root.strShown.isEmpty()
                   ? tr("There is no home folder to keep the client's files in (HOME is \"/\" or not set). Set "
                        "HOME to your home folder, or XDG_DATA_HOME and XDG_CACHE_HOME to folders of your own.")
                   : tr("The home folder %1 does not exist, so there is nowhere to keep the client's files.")
                         .arg(root.strShown);
    case platform::PlaceFault::cannotMake:
        return tr("The folder %1 cannot be made or written (is the home folder read-only or full?).")
            .arg(root.strPlace);
    case platform::PlaceFault::notText:
        return tr("The folder %1 cannot be used: its name is not UTF-8 text.").arg(root.strPlace);
    case platform::PlaceFault::none:
        break;
    }
    return QString();
}

// The box's last sentence, in the user's language.
QString CUnusedFoldersNotice::ClosingSentence(bool bKeptNowhere, bool bSeveral) {
    if (bKeptNowhere) {
        return bSeveral ? tr("This time the client changes nothing there; no other folder could be made for its files "
                             "either, so this run keeps none of its settings and files. Start the client again once "
                             "the folders can be used.")
                        : tr("This time the client changes nothing there; no other folder could be made for its files "
                             "either, so this run keeps none of its settings and files. Start the client again once "
                             "the folder can be used.");
    }
    return bSeveral ? tr("This time the client runs without them and changes nothing there. Start the client again "
                         "once the folders can be used.")
                    : tr("This time the client runs without it and changes nothing there. Start the client again "
                         "once the folder can be used.");
}

QList<STRU_UNUSED_ROOT> globalUnusedRootFolders() {
    QList<STRU_UNUSED_ROOT> listRoots;
    const platform::RunPlaces places = platform::runPlaces();
    for (const platform::RootPlace* pRoot : {&places.data, &places.cache, &places.logs}) {
        if (pRoot->usable()) {
            continue;
        }
        listRoots << STRU_UNUSED_ROOT{Decoded(pRoot->place), Decoded(pRoot->shown),
                                      pRoot->keepsNothing() ? QString() : Decoded(pRoot->folder), pRoot->fault};
    }
    return listRoots;
}

void globalTellUnusedRootFolders() {
    QStringList listSentences;
    bool bKeptNowhere = false;
    const QList<STRU_UNUSED_ROOT> listRoots = globalUnusedRootFolders();
    for (const STRU_UNUSED_ROOT& root : listRoots) {
        listSentences << CUnusedFoldersNotice::Sentence(root);
        bKeptNowhere = bKeptNowhere || root.strStandIn.isEmpty();
    }
    if (listSentences.isEmpty()) {
        return;
    }
    // Roots at fault for one reason (no home for the data and the cache folders) are told of once.
    listSentences.removeDuplicates();
    listSentences << CUnusedFoldersNotice::ClosingSentence(bKeptNowhere, listRoots.size() > 1);
    // One sentence after another as the language writes them (Chinese without a space between).
    QString strText = listSentences.takeFirst();
    for (const QString& strSentence : listSentences) {
        strText = CUnusedFoldersNotice::tr("%1 %2", "one sentence of the box after another").arg(strText, strSentence);
    }
    globalShowCommonDlgInTurn(strText, DEF_COMMONDLG_BUTTON_OK);
}
