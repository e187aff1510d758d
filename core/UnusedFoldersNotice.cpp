#include "UnusedFoldersNotice.h"

#include <QFile>
#include <QObject>

#include "interface/QZCommonDlg.h"

namespace {

QString Decoded(const std::string& path) {
    return QFile::decodeName(path.c_str());
}

// The sentence of the box for one folder, in the user's language.
QString Sentence(const STRU_UNUSED_ROOT& root) {
    switch (root.eFault) {
    case platform::PlaceFault::unreachable:
        return QObject::tr("The folder %1 cannot be reached (is its disk mounted?).").arg(root.strShown);
    case platform::PlaceFault::cannotEnter:
        return QObject::tr("The folder %1 cannot be opened (is its disk or network share there, and open to you?).")
            .arg(root.strShown);
    case platform::PlaceFault::notAFolder:
        return QObject::tr("The folder %1 cannot be used: %2 is not a folder.").arg(root.strPlace, root.strShown);
    case platform::PlaceFault::othersFolder:
        return QObject::tr("The folder %1 cannot be used: %2 belongs to another user.")
            .arg(root.strPlace, root.strShown);
    case platform::PlaceFault::sharedPlace:
        return QObject::tr("The folder %1 cannot be used: it leads to %2, a folder that other users may change.")
            .arg(root.strPlace, root.strShown);
    case platform::PlaceFault::systemPlace:
        return QObject::tr("The folder %1 cannot be used: it leads to %2, a folder of the system.")
            .arg(root.strPlace, root.strShown);
    case platform::PlaceFault::noHome:
        return QObject::tr("There is no home folder (%1) to keep the client's files in.").arg(root.strShown);
    case platform::PlaceFault::cannotMake:
        return QObject::tr("The folder %1 cannot be made or written (is the home folder read-only or full?).")
            .arg(root.strPlace);
    case platform::PlaceFault::notText:
        return QObject::tr("The folder %1 cannot be used: its name is not UTF-8 text.").arg(root.strPlace);
    case platform::PlaceFault::none:
        break;
    }
    return QString();
}

}  // namespace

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
    for (const STRU_UNUSED_ROOT& root : globalUnusedRootFolders()) {
        listSentences << Sentence(root);
        bKeptNowhere = bKeptNowhere || root.strStandIn.isEmpty();
    }
    if (listSentences.isEmpty()) {
        return;
    }
    listSentences << (bKeptNowhere ? QObject::tr("This time the client changes nothing there; no other folder could "
                                                 "be made for its files either, so this run keeps none of its "
                                                 "settings and files. Start the client again once the folder can be "
                                                 "used.")
                                   : QObject::tr("This time the client runs without it and changes nothing there. "
                                                 "Start the client again once the folder can be used."));
    const QString strText = listSentences.join(QLatin1Char(' '));
    globalShowCommonDlgInTurn(strText, DEF_COMMONDLG_BUTTON_OK);
}
