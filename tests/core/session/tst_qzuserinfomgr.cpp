/*
 * Exercises the single session store returned by CQZUserInfoMgr::GetInstance(): its device lists,
 * account kind, user record and login tokens. Device tests build records with device() and
 * mapOf(), add them to the pending map, commit, and then query the published map. The store
 * outlives each test and init() empties only the device maps, so account kind and user records
 * carry over from one test to the next. Qt Test runs the slots in declaration order, which is why
 * the check of the fresh store comes first. Tests that change the account kind set it back to none
 * before they end.
 */
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTest>

#include "FakeInterfaceMgr.h"
#include "GlobalSetting.h"
#include "QZRecordingDoubles.h"
#include "RecordingLogicLogin.h"
#include "session/QZUserInfoMgr.h"

namespace {

STRU_DEVICE_INFO device(const QString& uid, const QString& name, int source = 0, const QString& model = "1",
                        const QString& did = QString()) {
    STRU_DEVICE_INFO info;
    info.uid = uid;
    info.name = name;
    info.source = source;
    info.model = model;
    // Without an explicit did the uid serves as both, so device("u3", "own") can be looked up by
    // the DID "u3".
    info.did = did.isEmpty() ? uid : did;
    return info;
}

typeDeviceInfoMap mapOf(std::initializer_list<STRU_DEVICE_INFO> devices) {
    typeDeviceInfoMap map;
    // insert() keeps the entry already present, so of two records with one uid in the list the
    // first stays.
    for (const STRU_DEVICE_INFO& d : devices)
        map.insert({d.uid, d});
    return map;
}

// Returns the keys in the map's own order, and the expected lists rely on it: QString compares by
// code unit, so "C" comes before "a".
QStringList keysOf(const typeDeviceInfoMap& map) {
    QStringList keys;
    for (const auto& entry : map)
        keys << entry.first;
    return keys;
}

}  // namespace

class TestQZUserInfoMgr : public QObject {
    Q_OBJECT

    CQZUserInfoMgr* mgr() { return CQZUserInfoMgr::GetInstance(); }

    // Own cameras a (model 12), b (shared, not operable), C (partner), d (source 2).
    void commitSample() {
        STRU_DEVICE_INFO b = device("b", "Kitchen", 0, "3");
        b.category = 1;
        b.accessRight = 1;
        // Starts from an empty pending map, since AddPendingDevices adds to what is there; the two
        // calls below therefore end up in one commit of four devices.
        mgr()->ClearPendingDeviceMap();
        mgr()->AddPendingDevices(mapOf({device("a", "Front DOOR", 0, "12"), b, device("d", "Other", 2)}));
        mgr()->AddPendingDevices(mapOf({device("C", "garage door", 1, "tallow.camera.v1", "did-c")}));
        mgr()->CommitPendingDevices();
    }

private slots:
    void init() { mgr()->ClearDeviceMaps(); }

    // Must stay ahead of the tests that call SetUserInfo: they leave their record in the shared
    // store, and the empty email, tokens and zero userid expected here would no longer hold.
    void newStoreIsSignedOut() {
        QCOMPARE(mgr(), CQZUserInfoMgr::GetInstance());
        const STRU_USER_INFO user = mgr()->GetUserInfo();
        QVERIFY(!user.flag);
        QVERIFY(user.email.empty() && user.token.empty() && user.token_secret.empty());
        QCOMPARE(user.userid, 0);
        QCOMPARE(mgr()->GetAccountType(), int(enum_account_type_none));
        QVERIFY(mgr()->GetDeviceMap().empty());
    }

    void pendingThenCommit() {
        mgr()->AddPendingDevices(mapOf({device("old", "Old")}));
        mgr()->CommitPendingDevices();

        mgr()->ClearPendingDeviceMap();
        STRU_DEVICE_INFO own = device("x", "Own record");
        // Shares the uid "x" with the own record but has another name and source, so the name
        // found after the commit tells which of the two was kept.
        STRU_DEVICE_INFO partner = device("x", "Partner record", 1);
        mgr()->AddPendingDevices(mapOf({own, device("y", "Y")}));
        // Until the commit the pages keep the previous list.
        QCOMPARE(keysOf(mgr()->GetDeviceMap()), QStringList({"old"}));
        mgr()->AddPendingDevices(mapOf({partner, device("z", "Z", 1)}));
        mgr()->CommitPendingDevices();
        QCOMPARE(keysOf(mgr()->GetDeviceMap()), QStringList({"x", "y", "z"}));
        // The list added first keeps a uid both lists brought.
        QCOMPARE(mgr()->GetDeviceMap().at("x").name, QString("Own record"));

        // The commit emptied the pending map: committing again leaves no device.
        mgr()->CommitPendingDevices();
        QVERIFY(mgr()->GetDeviceMap().empty());
    }

    void clearDeviceMapsEmptiesBoth() {
        mgr()->AddPendingDevices(mapOf({device("p", "P")}));
        mgr()->CommitPendingDevices();
        mgr()->AddPendingDevices(mapOf({device("q", "Q")}));
        mgr()->ClearDeviceMaps();
        QVERIFY(mgr()->GetDeviceMap().empty());
        // Would publish "q" if ClearDeviceMaps had emptied only the committed map; the empty
        // result shows that the pending one went too.
        mgr()->CommitPendingDevices();
        QVERIFY(mgr()->GetDeviceMap().empty());
    }

    void lookupByUid() {
        commitSample();
        STRU_DEVICE_INFO info;
        QVERIFY(mgr()->GetCameraDeviceInfoByDeviceID("a", &info));
        QCOMPARE(info.name, QString("Front DOOR"));
        STRU_DEVICE_INFO untouched;
        untouched.name = "unchanged";
        // Uids are matched with their case: the sample holds "a", not "A". A failed lookup leaves
        // the caller's record as it was.
        QVERIFY(!mgr()->GetCameraDeviceInfoByDeviceID("A", &untouched));
        QCOMPARE(untouched.name, QString("unchanged"));
        QVERIFY(mgr()->IsDeviceExist("C"));
        QVERIFY(!mgr()->IsDeviceExist("c"));
    }

    void lookupByDid() {
        mgr()->ClearPendingDeviceMap();
        // Two devices share one DID, and "u2" is listed first on purpose. The lookup still has to
        // give "u1", the lower uid, so the order of the list handed in doesn't decide.
        mgr()->AddPendingDevices(mapOf({device("u2", "second", 1, "m", "shared-did"),
                                        device("u1", "first", 1, "m", "shared-did"), device("u3", "own")}));
        mgr()->CommitPendingDevices();

        STRU_DEVICE_INFO info;
        QVERIFY(mgr()->GetDeviceInfoByDID("shared-did", &info));
        QCOMPARE(info.uid, QString("u1"));
        QVERIFY(mgr()->GetDeviceInfoByDID("u3", &info));
        QCOMPARE(info.name, QString("own"));
        QVERIFY(!mgr()->GetDeviceInfoByDID("missing", &info));

        typeDeviceInfoMap byDid;
        mgr()->GetDeviceMapByDID(byDid);
        // The map keyed by DID has one entry per DID: three devices become two entries, and
        // "shared-did" holds the same device that GetDeviceInfoByDID picks.
        QCOMPARE(keysOf(byDid), QStringList({"shared-did", "u3"}));
        QCOMPARE(byDid.at("shared-did").uid, QString("u1"));
    }

    void findDevicesByName() {
        commitSample();
        typeDeviceInfoMap found;
        mgr()->FindDevicesByName("door", found);
        // The search matches part of a name and ignores case: "door" finds both "Front DOOR" and
        // "garage door".
        QCOMPARE(keysOf(found), QStringList({"C", "a"}));
        typeDeviceInfoMap all;
        // An empty search text matches every device, so the whole sample comes back.
        mgr()->FindDevicesByName(QString(), all);
        QCOMPARE(keysOf(all), QStringList({"C", "a", "b", "d"}));
        typeDeviceInfoMap none;
        mgr()->FindDevicesByName("attic", none);
        QVERIFY(none.empty());
    }

    void countsAndOperableIds() {
        commitSample();
        // Starting at -1 makes a count that was never written differ from a real zero.
        int own = -1;
        int partner = -1;
        mgr()->GetDeviceCount(&own, &partner);
        // Source 0 counts as own (a and b, shared or not) and source 1 as partner (C); d with
        // source 2 is in neither count.
        QCOMPARE(own, 2);
        QCOMPARE(partner, 1);

        // The entry already in the list must survive: GetOperableDeviceIDs appends to the caller's
        // lists and doesn't replace them.
        QStringList ownIds = {"kept"};
        QStringList partnerIds;
        mgr()->GetOperableDeviceIDs(&ownIds, &partnerIds);
        QCOMPARE(ownIds, QStringList({"kept", "a"}));
        // Partner cameras are reported by DID, not uid, hence "did-c" where the map key is "C". In
        // the own list b is missing, although GetDeviceCount counts it.
        QCOMPARE(partnerIds, QStringList({"did-c"}));

        QVERIFY(mgr()->HasDeviceWithAlertTypeFilter());
        mgr()->ClearPendingDeviceMap();
        // Splits the two conditions that camera a met together: "s" has model 12 but is shared,
        // "t" is own but has model 3. Neither is enough alone, so the filter check turns false.
        STRU_DEVICE_INFO shared12 = device("s", "shared 12", 0, "12");
        shared12.category = 1;
        mgr()->AddPendingDevices(mapOf({shared12, device("t", "own 3", 0, "3")}));
        mgr()->CommitPendingDevices();
        QVERIFY(!mgr()->HasDeviceWithAlertTypeFilter());
    }

    void pinCodeAndP2PId() {
        commitSample();
        // An unknown uid answers true, while a known device answers false until
        // SetDeviceHasPinCode says otherwise.
        QVERIFY(mgr()->GetDeviceHasPinCode("unknown"));
        QVERIFY(!mgr()->GetDeviceHasPinCode("a"));
        mgr()->SetDeviceHasPinCode("a", true);
        QVERIFY(mgr()->GetDeviceHasPinCode("a"));
        // Setting a value for an unknown uid must not create a device entry as a side effect.
        mgr()->SetDeviceHasPinCode("unknown", false);
        QVERIFY(!mgr()->IsDeviceExist("unknown"));

        QString p2pId = "untouched";
        // A device with no P2P id stored yet gives false and leaves the output string alone; only
        // a successful call writes it.
        QVERIFY(!mgr()->GetDeviceP2PID("a", &p2pId));
        QCOMPARE(p2pId, QString("untouched"));
        mgr()->SetDeviceP2PID("a", "P2P-A");
        QVERIFY(mgr()->GetDeviceP2PID("a", &p2pId));
        QCOMPARE(p2pId, QString("P2P-A"));
        mgr()->SetDeviceP2PID("unknown", "P2P-X");
        QVERIFY(!mgr()->GetDeviceP2PID("unknown", &p2pId));
    }

    void defaultCameraName_data() {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("name");
        QTest::newRow("1, class 0") << 1 << "Orbo Camera";
        QTest::newRow("99, class 0") << 99 << "Orbo Camera";
        QTest::newRow("2, class 1") << 2 << "Orbo Camera";
        QTest::newRow("12, class 9") << 12 << "Orbo Camera";
        // Class 13 goes back to the first name while 11 and 12 have the other, so the choice can't
        // be a plain "11 and above" test.
        QTest::newRow("15, class 13") << 15 << "Orbo Camera";
        QTest::newRow("17, class 11") << 17 << "Nimbo Camera";
        QTest::newRow("18, class 12") << 18 << "Nimbo Camera";
    }

    void defaultCameraName() {
        QFETCH(int, model);
        QString name;
        QVERIFY(mgr()->GetDefaultCameraName(model, &name));
        QTEST(name, "name");
    }

    void accountTypeRefreshesPhoto() {
        CFakeInterfaceMgr registry;
        CRecordingUIMainFrame mainFrame;
        CRecordingLogicLogin logicLogin;
        registry.Register(DEF_QZ_INTERFACE_ID_UIMAINFRAME, &mainFrame);
        registry.Register(DEF_QZ_INTERFACE_ID_LOGICLOGIN, &logicLogin);

        STRU_USER_INFO user;
        user.userid = 4711;
        user.img = L"https://photos.example/u/4711.png";
        user.token = L"token";
        // The record has to be in the store before the account kind changes, because that change
        // reads the photo address and the userid from it.
        mgr()->SetUserInfo(user);

        // A stored photo of the user: a red square.
        QImage stored(80, 80, QImage::Format_ARGB32);
        stored.fill(Qt::red);
        // The stored photo is found by userid: 4711 gives "4711.png" in the "qz" photo folder.
        const QString photoPath = globalGetUserPhotoDir("qz") + "4711.png";
        QVERIFY(stored.save(photoPath));

        mgr()->SetAccountType(enum_account_type_quzen);
        QCOMPARE(mgr()->GetAccountType(), int(enum_account_type_quzen));
        QCOMPARE(mainFrame.m_listPhotos.size(), 1);
        // The 80x80 file arrives scaled to 52x52, and its centre pixel shows whether it is the
        // stored red photo or the built-in picture.
        QCOMPARE(mainFrame.m_listPhotos.at(0).size(), QSize(52, 52));
        QCOMPARE(mainFrame.m_listPhotos.at(0).pixelColor(26, 26), QColor(Qt::red));
        // Showing the stored photo doesn't replace the download: one change of kind gives one
        // picture and one request.
        QCOMPARE(logicLogin.m_listCalls.size(), 1);
        QCOMPARE(logicLogin.m_listCalls.at(0), QString("GetUserPhoto(https://photos.example/u/4711.png,0)"));

        // The same kind again: nothing.
        mgr()->SetAccountType(enum_account_type_quzen);
        QCOMPARE(mainFrame.m_listPhotos.size(), 1);
        QCOMPARE(logicLogin.m_listCalls.size(), 1);

        // Sign-out: the built-in picture, no download; the user record stays.
        mgr()->SetAccountType(enum_account_type_none);
        QCOMPARE(mainFrame.m_listPhotos.size(), 2);
        QVERIFY(mainFrame.m_listPhotos.at(1).pixelColor(26, 26) != QColor(Qt::red));
        QCOMPARE(logicLogin.m_listCalls.size(), 1);
        QCOMPARE(mgr()->GetUserInfo().userid, 4711);
        QCOMPARE(mgr()->GetUserInfo().token, std::wstring(L"token"));

        // A signed-in kind without a photo address and without a stored photo: built-in picture, no download.
        QVERIFY(QFile::remove(photoPath));
        user.img.clear();
        mgr()->SetUserInfo(user);
        mgr()->SetAccountType(enum_account_type_facebook);
        QCOMPARE(mainFrame.m_listPhotos.size(), 3);
        QCOMPARE(logicLogin.m_listCalls.size(), 1);
        // Signs out again because the store is shared: setting the kind it already has does
        // nothing, so a leftover kind would change what later tests see.
        mgr()->SetAccountType(enum_account_type_none);
    }

    // With no main frame or login logic registered in this test, the change of kind must still
    // take effect, even though the user record has a photo address.
    void accountTypeWithoutRegistry() {
        STRU_USER_INFO user;
        user.img = L"https://photos.example/u.png";
        mgr()->SetUserInfo(user);
        mgr()->SetAccountType(enum_account_type_morrow);
        QCOMPARE(mgr()->GetAccountType(), int(enum_account_type_morrow));
        mgr()->SetAccountType(enum_account_type_none);
        QCOMPARE(mgr()->GetAccountType(), int(enum_account_type_none));
    }

    void signOutKeepsUserAndClearsDevices() {
        commitSample();
        STRU_USER_INFO user;
        user.userid = 99;
        user.email = L"someone@example.com";
        mgr()->SetUserInfo(user);
        mgr()->SetAccountType(enum_account_type_quzen);
        mgr()->AddPendingDevices(mapOf({device("p", "pending")}));

        mgr()->SetAccountType(enum_account_type_none);
        mgr()->ClearDeviceMaps();
        QCOMPARE(mgr()->GetAccountType(), int(enum_account_type_none));
        QCOMPARE(mgr()->GetUserInfo().email, std::wstring(L"someone@example.com"));
        QVERIFY(mgr()->GetDeviceMap().empty());
        // Committing after the clear shows that the pending "p" is gone as well and can't turn up
        // in the next session's list.
        mgr()->CommitPendingDevices();
        QVERIFY(mgr()->GetDeviceMap().empty());
    }

    // Only a sign-out ends the sign-in, once; its holders already see the new generation, so anything they
    // send then belongs to the next sign-in and no reply of the ended one reaches them.
    void signOutEndsTheSignInOnce() {
        QList<quint64> listEnded;
        // The handler reads the generation while the signal is being delivered, which is how the
        // test sees that the number rises before the signal. It captures a local by reference and
        // the manager outlives this test, so it is disconnected below.
        const QMetaObject::Connection connection = connect(mgr(), &CQZUserInfoMgr::signal_SignInEnded, this,
                                                           [&] { listEnded << mgr()->GetSignInGeneration(); });
        mgr()->SetAccountType(enum_account_type_none);
        const quint64 uiBefore = mgr()->GetSignInGeneration();
        mgr()->SetAccountType(enum_account_type_quzen);
        mgr()->SetAccountType(enum_account_type_quzen);
        QVERIFY(listEnded.isEmpty());
        mgr()->SetAccountType(enum_account_type_none);
        mgr()->SetAccountType(enum_account_type_none);
        disconnect(connection);
        // Of the four calls after uiBefore was read, only quzen to none ends a sign-in: the
        // repeated quzen and the repeated none change nothing. One signal is recorded, carrying
        // uiBefore + 1, and the generation stays there.
        QCOMPARE(listEnded, QList<quint64>{uiBefore + 1});
        QCOMPARE(mgr()->GetSignInGeneration(), uiBefore + 1);
    }

    void recordsAreStoredAsCopies() {
        STRU_WQ_OAUTH_TOKEN token;
        token.access_token = L"access";
        token.mac_key = L"mac";
        mgr()->SetMWOAuthToken(token);
        QCOMPARE(mgr()->GetMWOAuthToken().mac_key, std::wstring(L"mac"));

        STRU_QZLOGIC_WQ_USER_PROFILE profile;
        profile.nick = L"nick";
        // Too large for 32 bits (the unsigned maximum is 4294967295), so a narrowing on the way
        // through the store would show.
        profile.userId = 12345678901LL;
        mgr()->SetThirdPartyAuthInfo(profile);
        QCOMPARE(mgr()->GetThirdPartyAuthInfo().userId, 12345678901LL);

        STRU_FACEBOOK_TOKEN fbToken;
        fbToken.access_token = L"fb";
        mgr()->SetFacebookToken(fbToken);
        QCOMPARE(mgr()->GetFacebookToken().access_token, std::wstring(L"fb"));

        STRU_QZLOGIC_FACEBOOK_USER_PROFILE fbProfile;
        fbProfile.id = L"fb-id";
        mgr()->SetFacebookUserInfo(fbProfile);
        QCOMPARE(mgr()->GetFacebookUserInfo().id, std::wstring(L"fb-id"));
    }
};

QTEST_MAIN(TestQZUserInfoMgr)
#include "tst_qzuserinfomgr.moc"
