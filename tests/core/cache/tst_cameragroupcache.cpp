/*
 * Exercises the camera group cache from outside: through its public calls, the bytes of the file
 * it keeps for the signed-in user, and the group counts it reports through a callback. Before a
 * test runs, user 5 is signed in, that user's file is deleted and the recorded counts are cleared.
 * A test then calls ReloadForCurrentUser before anything else on a cache, because that call picks
 * the file and starts the numbering. Hand-built files from groupBytes feed the loading tests, and
 * a second cache object or the raw bytes show what was saved.
 */
#include <QFile>
#include <QTest>

#include "DatBytes.h"
#include "GlobalSetting.h"
#include "cache/CameraGroupCache.h"
#include "session/QZUserInfoMgr.h"

namespace {

// The callback is a free function with no test object to write to, so the counts are kept at
// namespace scope. init() must clear them, or one test would see the reports of the test before
// it.
QList<int> g_sentCounts;

void recordGroupCount(int iCount) {
    g_sentCounts.append(iCount);
}

// The cache takes no user id. It looks up the signed-in user when ReloadForCurrentUser is called,
// so a test that switches users calls both, in this order.
void signIn(qint64 userId) {
    STRU_USER_INFO user;
    user.userid = userId;
    CQZUserInfoMgr::GetInstance()->SetUserInfo(user);
}

// Builds one group record as the file stores it: id, name, type, sequence, member count, then a
// number and a uid for each member. Members come as a list of pairs and not as a map, so that a
// record can hold the same member number twice.
QByteArray groupBytes(qint32 id, const QByteArray& name, qint32 type, qint32 sequence,
                      const QList<QPair<qint32, QByteArray>>& members) {
    QByteArray bytes = datInt32(id) + datText(name) + datInt32(type) + datInt32(sequence) + datInt32(members.size());
    for (const auto& member : members)
        bytes += datInt32(member.first) + datText(member.second);
    return bytes;
}

// Keeps the order of the list, so a comparison with the result checks the order of the groups as
// well as their names.
QStringList namesOf(const std::list<STRU_CAMERA_GROUP_INFO>& groups) {
    QStringList names;
    for (const auto& group : groups)
        names << group.strName;
    return names;
}

}  // namespace

class TestCameraGroupCache : public QObject {
    Q_OBJECT

    QString m_strPath;

private slots:
    // Registered once for the whole run, while init() below runs again before each test function
    // and each data row.
    void initTestCase() { globalSetSendUserCameraGroupCountFunc(recordGroupCount); }

    void init() {
        signIn(5);
        m_strPath = globalGetCameraGroupsPath(5);
        QFile::remove(m_strPath);
        g_sentCounts.clear();
    }

    void savedFileExactBytesAndLoad() {
        CCameraGroupCache cache;
        cache.ReloadForCurrentUser();
        // Loading reports a count even when there is no file, here 0.
        QCOMPARE(g_sentCounts, QList<int>({0}));
        QVERIFY(!QFile::exists(m_strPath));  // a missing file is not created by loading

        // The return value is the id of the new group. Ids start at 0, so the two calls give 0 and
        // 1, and each reports the new total.
        QCOMPARE(cache.AddCameraGroup("Living", 0, {{0, "cam-a"}, {3, "cam/../b"}}), 0);
        QCOMPARE(cache.AddCameraGroup("Yard", 1, {}), 1);
        QCOMPARE(g_sentCounts, QList<int>({0, 1, 2}));

        // Version 0 and count 2 come first, then the groups. Integers take 4 bytes, lowest byte
        // first, and a text is its byte length followed by its bytes: "Living" is 06000000 and six
        // bytes. The uid "cam/../b" must be stored as it is, all 8 bytes, with no path clean-up.
        const QByteArray expected = QByteArray::fromHex(
            "00000000"
            "02000000"
            "00000000"
            "06000000"
            "4c6976696e67"
            "00000000"
            "00000000"
            "02000000"
            "00000000"
            "05000000"
            "63616d2d61"
            "03000000"
            "08000000"
            "63616d2f2e2e2f62"
            "01000000"
            "04000000"
            "59617264"
            "01000000"
            "01000000"
            "00000000");
        QCOMPARE(readWholeFile(m_strPath).toHex(), expected.toHex());

        CCameraGroupCache loaded;
        loaded.ReloadForCurrentUser();
        // Both caches report into the same list, so only the last entry belongs to this load.
        QCOMPARE(g_sentCounts.last(), 2);
        const STRU_CAMERA_GROUP_INFO living = loaded.GetCameraGroup(0);
        QCOMPARE(living.strName, QString("Living"));
        QCOMPARE(living.iType, 0);
        QCOMPARE(living.mapMembers, typeCameraGroupMembers({{0, "cam-a"}, {3, "cam/../b"}}));
        QCOMPARE(loaded.GetCameraGroup(1).iType, 1);
        QCOMPARE(loaded.GetCameraGroupCount(), 2);
        // The counter continues above the largest stored sequence.
        QCOMPARE(loaded.AddCameraGroup("Third", 0, {}), 2);
        QCOMPARE(loaded.GetCameraGroup(2).iSequence, 2);
    }

    void smallestFreeIdIsReused() {
        CCameraGroupCache cache;
        cache.ReloadForCurrentUser();
        for (int i = 0; i < 4; ++i)
            cache.AddCameraGroup(QString("G%1").arg(i), 0, {});
        // Leaves ids 0, 1 and 3 in use, so the next group must take the gap at 2 and not 4.
        cache.RemoveCameraGroup(2);
        QCOMPARE(cache.AddCameraGroup("again", 0, {}), 2);
        // The new group is the youngest, whatever its id.
        std::list<STRU_CAMERA_GROUP_INFO> groups;
        // An empty name matches every group. The result follows the sequence and not the id: ids
        // 0, 1, 3, 2 carry sequences 0, 1, 3, 4, which puts "again" last.
        cache.FindCameraGroupsByName(QString(), groups);
        QCOMPARE(namesOf(groups), QStringList({"G0", "G1", "G3", "again"}));
    }

    void removeAndUpdate() {
        CCameraGroupCache cache;
        cache.ReloadForCurrentUser();
        cache.AddCameraGroup("A", 0, {{0, "x"}});
        cache.AddCameraGroup("B", 0, {});
        // Drops the reports made by loading and by the two additions, so that the checks below see
        // only what removing and updating send.
        g_sentCounts.clear();

        // An unknown id neither saves nor reports.
        QFile::remove(m_strPath);
        cache.RemoveCameraGroup(7);
        cache.UpdateCameraGroup(7, "nobody", 1, {});
        QVERIFY(!QFile::exists(m_strPath));
        QVERIFY(g_sentCounts.isEmpty());

        // Updating keeps the group's place in every list; no analytics.
        cache.UpdateCameraGroup(0, "A renamed", 1, {{8, "y"}});
        QVERIFY(QFile::exists(m_strPath));
        QVERIFY(g_sentCounts.isEmpty());
        std::list<STRU_CAMERA_GROUP_INFO> groups;
        cache.FindCameraGroupsByName(QString(), groups);
        QCOMPARE(namesOf(groups), QStringList({"A renamed", "B"}));
        // An update replaces the whole member map and does not merge: member 0 with "x" is gone.
        QCOMPARE(groups.front().mapMembers, typeCameraGroupMembers({{8, "y"}}));
        QCOMPARE(groups.front().iType, 1);

        cache.RemoveCameraGroup(0);
        // Removing does report, with the number of groups left.
        QCOMPARE(g_sentCounts, QList<int>({1}));
        // Asking for an id that no longer exists gives an empty group, not an error, so callers
        // have to look at the content to tell.
        const STRU_CAMERA_GROUP_INFO gone = cache.GetCameraGroup(0);
        QVERIFY(gone.strName.isEmpty());
        QVERIFY(gone.mapMembers.empty());
    }

    void findByName() {
        CCameraGroupCache cache;
        cache.ReloadForCurrentUser();
        cache.AddCameraGroup("MY CAM", 0, {});
        cache.AddCameraGroup("Yard", 0, {});
        cache.AddCameraGroup("Camera 1", 0, {});
        // One blank group is in the list beforehand to show that the search appends to the list
        // and does not clear it. That is why the expected names start with an empty string. The
        // search ignores case and matches anywhere in the name: "cam" finds "MY CAM" and "Camera
        // 1".
        std::list<STRU_CAMERA_GROUP_INFO> found = {STRU_CAMERA_GROUP_INFO()};
        cache.FindCameraGroupsByName("cam", found);
        QCOMPARE(namesOf(found), QStringList({"", "MY CAM", "Camera 1"}));
    }

    void groupsOfCameras() {
        CCameraGroupCache cache;
        cache.ReloadForCurrentUser();
        cache.AddCameraGroup("older", 0, {{0, "c1"}, {1, "c2"}});
        cache.AddCameraGroup("newer", 1, {{5, "c1"}, {6, "c1"}});
        // Frees id 0 for the next group, so that id order and creation order differ: "newer" has
        // id 1 and "newest, id 0" is younger with the smaller id. It also takes away the only
        // group that held "c2".
        cache.RemoveCameraGroup(0);
        cache.AddCameraGroup("newest, id 0", 0, {{2, "c1"}});

        typeCameraGroupsOfCameras groups;
        cache.GetGroupsOfCameras(groups);
        QCOMPARE(groups.size(), size_t(1));
        // The groups of a camera come in order of creation, not of id. "newer" holds "c1" under
        // two member numbers, yet it is listed once.
        const std::list<std::pair<int, QString>> expected = {{1, "newer"}, {0, "newest, id 0"}};
        QVERIFY(groups.at("c1") == expected);
    }

    void renumberAfterLoad() {
        // The stored sequences have a large gap, 5 and 1000000000. Loading must keep their order
        // but close the gap: 5 becomes 0 and 1000000000 becomes 1.
        QVERIFY(writeWholeFile(m_strPath, datInt32(0) + datInt32(2) + groupBytes(0, "late", 0, 1000000000, {}) +
                                              groupBytes(4, "early", 1, 5, {{1, "c"}})));
        CCameraGroupCache cache;
        cache.ReloadForCurrentUser();
        QCOMPARE(cache.GetCameraGroup(4).iSequence, 0);
        QCOMPARE(cache.GetCameraGroup(0).iSequence, 1);
        // Loading itself writes the new numbers back, as no group has been added yet. Only the
        // sequences differ from the file written above.
        QCOMPARE(readWholeFile(m_strPath), datInt32(0) + datInt32(2) + groupBytes(0, "late", 0, 1, {}) +
                                               groupBytes(4, "early", 1, 0, {{1, "c"}}));
        // Id 1 is the smallest free one beside 0 and 4, and the sequence goes on at 2 after the
        // renumbered 0 and 1.
        QCOMPARE(cache.AddCameraGroup("next", 0, {}), 1);
        QCOMPARE(cache.GetCameraGroup(1).iSequence, 2);
    }

    // A file with more groups than a user can have: the oldest 200 are taken, the newest left out.
    void atMostTheLimitLoaded() {
        QByteArray bytes = datInt32(0) + datInt32(1801);
        for (int i = 0; i < 1801; ++i) {
            // Ids and creation order run against each other.
            bytes += groupBytes(i, "G" + QByteArray::number(1800 - i), 0, 1800 - i, {{0, "c"}});
        }
        QVERIFY(writeWholeFile(m_strPath, bytes));
        CCameraGroupCache cache;
        cache.ReloadForCurrentUser();
        QCOMPARE(cache.GetCameraGroupCount(), DEF_CAMERA_GROUP_MAX);
        // The reported count is the one after the limit was applied, not the 1801 in the file.
        QCOMPARE(g_sentCounts, QList<int>({DEF_CAMERA_GROUP_MAX}));
        std::list<STRU_CAMERA_GROUP_INFO> groups;
        cache.FindCameraGroupsByName(QString(), groups);
        QCOMPARE(groups.front().strName, QString("G0"));
        QCOMPARE(groups.back().strName, QString("G199"));
        // Id i has sequence 1800 - i. Id 1800 is therefore the oldest and is kept, while id 1600
        // has sequence 200 and is the first one left out. A limit applied in file order or by id
        // would keep the wrong end.
        QCOMPARE(cache.GetCameraGroup(1800).strName, QString("G0"));
        QVERIFY(cache.GetCameraGroup(1600).strName.isEmpty());
    }

    void sequenceAtTopOfRange() {
        // 2147483647 is the largest 32-bit signed value, so no larger sequence could follow it.
        // The load renumbers the group to 0, and the next one gets 1.
        QVERIFY(writeWholeFile(m_strPath, datInt32(0) + datInt32(1) + groupBytes(3, "max", 0, 2147483647, {})));
        CCameraGroupCache cache;
        cache.ReloadForCurrentUser();
        QCOMPARE(cache.GetCameraGroup(3).iSequence, 0);
        QCOMPARE(cache.AddCameraGroup("next", 0, {}), 0);
        QCOMPARE(cache.GetCameraGroup(0).iSequence, 1);
    }

    void counterKeepsGrowingAcrossUsers() {
        CCameraGroupCache cache;
        cache.ReloadForCurrentUser();
        // Uses up sequences 0, 1 and 2. The same cache object then serves the second user, so its
        // counter is carried over.
        for (int i = 0; i < 3; ++i)
            cache.AddCameraGroup(QString("G%1").arg(i), 0, {});
        signIn(6);
        QFile::remove(globalGetCameraGroupsPath(6));
        QVERIFY(
            writeWholeFile(globalGetCameraGroupsPath(6), datInt32(0) + datInt32(1) + groupBytes(0, "other", 0, 0, {})));
        cache.ReloadForCurrentUser();
        QCOMPARE(g_sentCounts.last(), 1);
        // The counter was 3, above the stored 0: it continues at 3 + 1.
        QCOMPARE(cache.AddCameraGroup("new", 0, {}), 1);
        QCOMPARE(cache.GetCameraGroup(1).iSequence, 4);
        // The previous user's file is untouched.
        QCOMPARE(readWholeFile(m_strPath).mid(4, 4), datInt32(3));
    }

    // Each row gives a whole file. "loads" tells whether it is accepted, and a file that is not
    // accepted must also be gone afterwards.
    void damagedFileIsDiscarded_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("members");  // members of group 0

        // Member number 1 occurs twice. The first entry wins, so the members are "a" and "c",
        // without "b".
        const QByteArray g0 = groupBytes(0, "first", 0, 0, {{1, "a"}, {1, "b"}, {2, "c"}});
        // Has the id of g0. Here too the first record wins and the later one is skipped, without
        // failing the load.
        const QByteArray g0again = groupBytes(0, "repeated", 0, 1, {});
        const QByteArray g1 = groupBytes(1, "second", 1, 1, {});

        QTest::newRow("good") << datInt32(0) + datInt32(2) + g0 + g1 << true << QStringList({"first", "second"})
                              << QStringList({"a", "c"});
        QTest::newRow("repeated id") << datInt32(0) + datInt32(2) + g0 + g0again << true << QStringList({"first"})
                                     << QStringList({"a", "c"});
        QTest::newRow("bytes after the last record")
            << datInt32(0) + datInt32(1) + g0 + "x" << true << QStringList({"first"}) << QStringList({"a", "c"});
        // A negative count is read as no groups at all, and the file stays.
        QTest::newRow("count -1") << datInt32(0) + datInt32(-1) << true << QStringList() << QStringList();
        // 20000 bytes is the longest text accepted. One byte more, in a row below, rejects the
        // whole file, even though a good group comes before the long one.
        QTest::newRow("uid of 20000 bytes")
            << datInt32(0) + datInt32(1) + groupBytes(0, "long", 0, 0, {{0, QByteArray(20000, 'u')}}) << true
            << QStringList({"long"}) << QStringList({QString(20000, 'u')});
        QTest::newRow("version 1") << datInt32(1) + datInt32(1) + g0 << false << QStringList() << QStringList();
        QTest::newRow("uid of 20001 bytes")
            << datInt32(0) + datInt32(2) + g1 + groupBytes(0, "long", 0, 0, {{0, QByteArray(20001, 'u')}}) << false
            << QStringList() << QStringList();
        QTest::newRow("truncated member")
            << datInt32(0) + datInt32(1) + g0.left(g0.size() - 1) << false << QStringList() << QStringList();
        QTest::newRow("negative text length")
            << datInt32(0) + datInt32(1) + datInt32(0) + datInt32(-2) << false << QStringList() << QStringList();
    }

    void damagedFileIsDiscarded() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, loads);
        QFETCH(QStringList, names);
        QFETCH(QStringList, members);
        QVERIFY(writeWholeFile(m_strPath, bytes));

        CCameraGroupCache cache;
        cache.ReloadForCurrentUser();
        // Exactly one report per load, also for a rejected file, which counts as 0 groups.
        QCOMPARE(g_sentCounts, QList<int>({int(names.size())}));
        std::list<STRU_CAMERA_GROUP_INFO> groups;
        cache.FindCameraGroupsByName(QString(), groups);
        QCOMPARE(namesOf(groups), names);
        QStringList uids;
        // Where group 0 is absent, GetCameraGroup gives an empty group and the list stays empty,
        // so the rows without groups need no special case.
        for (const auto& member : cache.GetCameraGroup(0).mapMembers)
            uids << member.second;
        QCOMPARE(uids, members);
        QCOMPARE(QFile::exists(m_strPath), loads);
    }
};

QTEST_GUILESS_MAIN(TestCameraGroupCache)
#include "tst_cameragroupcache.moc"
